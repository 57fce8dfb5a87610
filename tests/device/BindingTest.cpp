// The library binding: loading from the data folder, the once-per-run notice,
// exports looked up by name at each call, the binding's own error codes.
#include "Chartdevice.h"
#include "DeviceTestSupport.h"
#include "FakeHart.h"

#include "platform/Cp1251.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using devicetest::IsolatedDataFolder;

namespace {

// The fake library's state, through a reference of the test's own to the same
// loaded copy that the binding uses.
class FakeLibrary {
public:
    // Takes a reference of its own to the library at path, so the test reads the same fake state
    // the binding's calls change. The destructor releases only this reference.
    explicit FakeLibrary(const std::string& path) : module_(platform::LoadModule(path)) {}
    ~FakeLibrary() { platform::FreeModule(module_); }
    FakeLibrary(const FakeLibrary&) = delete;
    FakeLibrary& operator=(const FakeLibrary&) = delete;

    // The state export is looked up anew on each access and yields null when it is absent, so
    // every test checks Loaded() before using ->.
    FakeHartState* operator->() const {
        auto fn =
            reinterpret_cast<FakeHartStateFn>(platform::FindSymbol(module_, "FakeHart_State"));
        return fn ? fn() : nullptr;
    }
    bool Loaded() const { return module_ != nullptr; }

private:
    void* module_;
};

// Stored in the int64_t Call::missing as 4294967295, so it matches an all-ones uint32_t result,
// not -1.
constexpr uint32_t kMissing = 0xFFFFFFFF;

// One call of each kind of method, with the result it gives when its export
// cannot be reached.
struct Call {
    const char* name;
    std::function<int64_t(CHARTDevice&)> call;
    // This is kMissing for the getters and 0 for the other methods.
    int64_t missing;
    bool inFake = false; // the fake library exports it
};

// The arguments are statics, so every lambda points at storage that outlives the returned vector;
// all calls and tests share that storage.
std::vector<Call> CallsOfEveryKind() {
    static uint8_t byte = 0;
    static float value = 0;
    static uint32_t length = 0;
    static S_UniqueIdentifier identity{};
    static S_TagDescriptorDate tdd{};
    static S_DeviceVariableWithStatus slots[4]{};
    static const uint8_t codes[4] = {0, 1, 2, 3};
    static char text[8] = "keep";
    return {
        {"GetLastCommand", [](CHARTDevice& d) { return d.GetLastCommand(); }, kMissing},
        {"GetResponseCode", [](CHARTDevice& d) { return d.GetResponseCode(); }, kMissing},
        {"GetFieldDeviceStatus", [](CHARTDevice& d) { return d.GetFieldDeviceStatus(); }, kMissing},
        {"GetDevID", [](CHARTDevice& d) { return d.GetDevID(); }, kMissing, true},
        {"GetResponseCodeMessage",
         [](CHARTDevice& d) { return d.GetResponseCodeMessage(0, 0, sizeof text, text); }, 0},
        {"ConnectMEx", [](CHARTDevice& d) { return d.ConnectMEx("\\\\.\\ttyS0", 0, 1); }, 0, true},
        {"ConnectMExFast", [](CHARTDevice& d) { return d.ConnectMExFast("\\\\.\\ttyS0", 0, 1); },
         0},
        {"Disconnect", [](CHARTDevice& d) { return d.Disconnect(); }, 0, true},
        {"ReloadINI", [](CHARTDevice& d) { return d.ReloadINI(); }, 0},
        {"C0", [](CHARTDevice& d) { return d.C0_ReadUniqueIdentifier(0, &identity, 22, &length); },
         0},
        {"C13", [](CHARTDevice& d) { return d.C13_ReadTagDescriptorDate(&tdd, 21, &length); }, 0},
        {"C9",
         [](CHARTDevice& d) {
             return d.C9_ReadDeviceVariablesWStatus(4, codes, &byte, &length, 32, slots);
         },
         0},
        {"C35", [](CHARTDevice& d) { return d.C35_WritePrimaryVariableRangeValues(12, 0, 100); }, 0,
         true},
        {"C42", [](CHARTDevice& d) { return d.C42_PerformDeviceReset(); }, 0},
        {"C38", [](CHARTDevice& d) { return d.C38_ResetConfigurationChangedFlag(7); }, 0},
        {"C40", [](CHARTDevice& d) { return d.C40_SetCurrent(4.0f); }, 0},
        {"C72", [](CHARTDevice& d) { return d.C72_Squawk(1); }, 0, true},
        {"C145", [](CHARTDevice& d) { return d.C145_ReadOffsetScale(&value); }, 0},
        {"ResetToFactorySettings_PASS",
         [](CHARTDevice& d) { return d.ResetToFactorySettings_PASS(1234); }, 0},
    };
}

} // namespace

// The tests use the fixture's notices_, folder_, InstallLibrary, env_ and temp_.
class Binding : public IsolatedDataFolder {};

// Sixty-four objects are built with no library in the data folder, and they must raise the
// missing-file notice only once per run. The notice joins folder_ straight to the file name, so
// folder_ ends in a separator, as DataFolder's result does.
TEST_F(Binding, MissingLibraryGivesOneNoticeAndEveryCallFails) {
    {
        std::vector<std::unique_ptr<CHARTDevice>> devices;
        for (int i = 0; i < 64; ++i)
            devices.push_back(std::make_unique<CHARTDevice>());
        ASSERT_EQ(notices_.size(), 1u);
        EXPECT_EQ(notices_[0].caption, "Ошибка");
        EXPECT_EQ(notices_[0].text, "Файл библиотеки " + folder_ + "libHART.so не обнаружен.");
        EXPECT_EQ(DataFolder, folder_);

        CHARTDevice& device = *devices[5];
        // A failed load leaves both the library and the handle empty.
        EXPECT_EQ(device.FLibrary, nullptr);
        EXPECT_EQ(device.FHandle, 0u);
        EXPECT_EQ(device.GetLastErrorCode(), HART_ERR_LIBRARY_NOT_LOADED);
        // Every kind of method, getter or command, gives its missing result and leaves
        // HART_ERR_LIBRARY_NOT_LOADED in place.
        for (const Call& c : CallsOfEveryKind()) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.call(device), c.missing);
            EXPECT_EQ(device.GetLastErrorCode(), HART_ERR_LIBRARY_NOT_LOADED);
        }
        // Error texts come back in CP1251, so each is compared with its converted UTF-8 literal.
        EXPECT_EQ(device.GetLastErrorText(), platform::Utf8ToCp1251("Библиотека не найдена."));
        EXPECT_EQ(device.GetResponseCodeText(), "");
        EXPECT_EQ(device.FResponseMessage.textLength, 0u);
        // The object is usable all the same: its tables are built.
        EXPECT_EQ(device.FUnits.size(), 22u);
        EXPECT_EQ(device.FSensorTypes.size(), 11u);
    }
    // Destroying them tries the load once more each, without another notice.
    EXPECT_EQ(notices_.size(), 1u);
}

// Construction fails and shows the notice. Once the library is installed, the next call loads it,
// creates one HART object with the fake's handle and calls through, with no second notice.
TEST_F(Binding, LibraryPutInPlaceWhileRunningIsLoadedByTheNextCall) {
    CHART binding;
    ASSERT_EQ(notices_.size(), 1u);
    FakeLibrary fake(InstallLibrary(OMBREL_FAKE_HART));
    ASSERT_TRUE(fake.Loaded());

    EXPECT_EQ(binding.GetDevID(), kFakeDeviceType);
    EXPECT_EQ(binding.FHandle, 0x5A5Au);
    EXPECT_EQ(fake->creates, 1);
    // After a successful call, the code is the one the library left, not one cleared by the
    // binding.
    EXPECT_EQ(binding.GetLastErrorCode(), kFakeLibraryError);
    EXPECT_EQ(notices_.size(), 1u);
}

// With the library in place before construction, one HART object is created and no notice is
// shown.
TEST_F(Binding, PresentExportsAreCalledAndMissingOnesReported) {
    FakeLibrary fake(InstallLibrary(OMBREL_FAKE_HART));
    ASSERT_TRUE(fake.Loaded());
    {
        CHARTDevice device;
        EXPECT_TRUE(notices_.empty());
        EXPECT_EQ(device.FHandle, 0x5A5Au);
        EXPECT_EQ(fake->creates, 1);

        // A command export gets the handle first and the object's record last.
        EXPECT_EQ(device.C72_Squawk(2), 1);
        // squawkCode and lastHandle show that both the argument and the handle arrived; the record
        // the fake filled is then readable through the object.
        EXPECT_EQ(fake->squawkCode, 2);
        EXPECT_EQ(fake->lastHandle, 0x5A5Au);
        EXPECT_EQ(device.GetResponseRecordText(), kFakeRecordText);

        // The range method takes lower, upper; the export gets upper, lower.
        EXPECT_EQ(device.C35_WritePrimaryVariableRangeValues(12, 0.0f, 100.0f), 1);
        EXPECT_EQ(fake->unitsCode, 12);
        EXPECT_EQ(fake->upper, 100.0f);
        EXPECT_EQ(fake->lower, 0.0f);

        // Connect clears the exit flag first, disconnect sets it first.
        EXPECT_EQ(device.ConnectMEx("\\\\.\\ttyS0", 3, 1), 1);
        EXPECT_EQ(device.Disconnect(), 1);
        // The fake's log must hold exactly these four entries, in this order.
        EXPECT_STREQ(fake->calls, "XCYD");

        // Missing exports: their missing result, the record untouched, the
        // binding's code until a call whose export exists.
        for (const Call& c : CallsOfEveryKind()) {
            if (c.inFake)
                continue;
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.call(device), c.missing);
            // Each missing export sets HART_ERR_EXPORT_NOT_FOUND and returns its missing result,
            // without reaching the fake.
            EXPECT_EQ(device.GetLastErrorCode(), HART_ERR_EXPORT_NOT_FOUND);
        }
        EXPECT_EQ(device.GetLastErrorText(),
                  platform::Utf8ToCp1251("В библиотеке нет функции с указанным именем"));
        EXPECT_EQ(device.GetResponseRecordText(), kFakeRecordText);
        EXPECT_EQ(device.GetResponseCodeText(), "");

        // A call whose export exists replaces the export error with the library's own code.
        EXPECT_EQ(device.GetDevID(), kFakeDeviceType);
        EXPECT_EQ(device.GetLastErrorCode(), kFakeLibraryError);
        EXPECT_EQ(fake->deletes, 0);
    }
    // The HART object is deleted once, with its own handle, and only when the object is destroyed.
    EXPECT_EQ(fake->deletes, 1);
    EXPECT_EQ(fake->deletedHandle, 0x5A5Au);
}

namespace {

// Without a HART object (Create_HART missing, or it gave none) the binding calls
// no export with handle 0.
void ExpectNoExportCalledWithoutHartObject(const FakeLibrary& fake, uint32_t errorAfterLoad) {
    {
        CHART binding;
        EXPECT_NE(binding.FLibrary, nullptr);
        EXPECT_EQ(binding.FHandle, 0u);
        // The code left after construction differs with the way the HART object failed to appear.
        EXPECT_EQ(binding.GetLastErrorCode(), errorAfterLoad);

        // With handle 0, a command gives 0, GetDevID gives kMissing, and the code becomes
        // HART_ERR_BAD_OBJECT.
        EXPECT_EQ(binding.C72_Squawk(1), 0);
        EXPECT_EQ(binding.GetLastErrorCode(), HART_ERR_BAD_OBJECT);
        EXPECT_EQ(binding.GetDevID(), kMissing);
        EXPECT_EQ(binding.ConnectMEx("\\\\.\\ttyS0", 0, 1), 0);
        EXPECT_EQ(binding.Disconnect(), 0);
        EXPECT_EQ(binding.GetLastErrorCode(), HART_ERR_BAD_OBJECT);
        // A second load still yields no object, so it reports 0.
        EXPECT_EQ(binding.LoadLibrary(), 0);
    }
    // The empty counters and log show that no export, delete included, was entered with handle 0.
    EXPECT_EQ(fake->squawks, 0);
    EXPECT_STREQ(fake->calls, "");
    EXPECT_EQ(fake->deletes, 0);
}

} // namespace

TEST_F(Binding, CreateHartGivingNoObject) {
    FakeLibrary fake(InstallLibrary(OMBREL_FAKE_HART));
    ASSERT_TRUE(fake.Loaded());
    // A zero nextHandle makes the fake's Create_HART return no object. The library itself loads,
    // so no notice appears.
    fake->nextHandle = 0;
    ExpectNoExportCalledWithoutHartObject(fake, HART_ERR_BAD_OBJECT);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(Binding, CreateHartMissing) {
    // This fake variant lacks Create_HART, so the load succeeds but the create lookup leaves
    // HART_ERR_EXPORT_NOT_FOUND.
    FakeLibrary fake(InstallLibrary(OMBREL_FAKE_HART_NO_CREATE));
    ASSERT_TRUE(fake.Loaded());
    ExpectNoExportCalledWithoutHartObject(fake, HART_ERR_EXPORT_NOT_FOUND);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(Binding, AHeldHartObjectIsKeptByAnotherLoad) {
    FakeLibrary fake(InstallLibrary(OMBREL_FAKE_HART));
    ASSERT_TRUE(fake.Loaded());
    {
        CHART binding;
        // LoadLibrary on an object that already holds a handle returns 1 without creating a second
        // HART object.
        EXPECT_EQ(binding.LoadLibrary(), 1);
        EXPECT_EQ(fake->creates, 1);
    }
    EXPECT_EQ(fake->deletes, 1);
}

// Two objects get different handles. Destroying one deletes only its own handle and keeps the
// library loaded for the other.
TEST_F(Binding, ATemporaryObjectLeavesTheOthersUntouched) {
    const std::string path = InstallLibrary(OMBREL_FAKE_HART);
    CHART kept;
    HHART temporaryHandle = 0;
    {
        CHARTDevice temporary;
        temporaryHandle = temporary.FHandle;
        EXPECT_NE(temporaryHandle, kept.FHandle);
    }
    // kept's own library reference is still there.
    EXPECT_EQ(kept.GetDevID(), kFakeDeviceType);
    // This load comes after kept's call, so the state shows kept's handle as the last one used and
    // the temporary's handle as the one deletion.
    FakeLibrary fake(path);
    EXPECT_EQ(fake->lastHandle, kept.FHandle);
    EXPECT_EQ(fake->deletes, 1);
    EXPECT_EQ(fake->deletedHandle, temporaryHandle);
}

// LOCALAPPDATA is relative and the other variables are unset, so DataFolder must stay empty. The
// copies in the working folder and under the relative path must not be found.
TEST_F(Binding, NoAbsoluteDataFolderLoadsNothing) {
    // A library in the working folder and under the relative folder path must
    // stay untouched.
    std::filesystem::create_directories(temp_.path() + "/TANVOR/Ombrel");
    std::filesystem::copy_file(OMBREL_FAKE_HART, temp_.file("libHART.so"));
    std::filesystem::copy_file(OMBREL_FAKE_HART, temp_.file("TANVOR/Ombrel/libHART.so"));
    env_.Set("LOCALAPPDATA", "relative");
    env_.Set("XDG_DATA_HOME", nullptr);
    env_.Set("HOME", nullptr);
    // The working folder is restored on scope exit, even when an assertion ends the test early.
    struct WorkingFolder {
        std::filesystem::path saved = std::filesystem::current_path();
        ~WorkingFolder() { std::filesystem::current_path(saved); }
    } restore;
    std::filesystem::current_path(temp_.path());

    CHART binding;
    EXPECT_EQ(binding.FLibrary, nullptr);
    EXPECT_EQ(binding.GetLastErrorCode(), HART_ERR_LIBRARY_NOT_LOADED);
    EXPECT_EQ(DataFolder, "");
    ASSERT_EQ(notices_.size(), 1u);
    // With no folder resolved, the notice shows the default location with a literal $HOME instead
    // of an empty prefix.
    EXPECT_EQ(notices_[0].text,
              "Файл библиотеки $HOME/.local/share/TANVOR/Ombrel/libHART.so не обнаружен.");
}

TEST_F(Binding, RealLibraryLoadsFromTheDataFolder) {
    // The probe load is freed before the object loads the library itself, and the test is skipped
    // when Create_HART is absent.
    void* module = platform::LoadModule(InstallLibrary(OMBREL_HART_LIBRARY));
    ASSERT_NE(module, nullptr) << platform::LastLoadError();
    const bool hasCreate = platform::FindSymbol(module, "Create_HART") != nullptr;
    platform::FreeModule(module);
    if (!hasCreate)
        GTEST_SKIP() << "the library has no Create_HART yet";

    CHARTDevice device;
    EXPECT_TRUE(notices_.empty());
    EXPECT_NE(device.FHandle, 0u);
    EXPECT_EQ(device.GetLastErrorCode(), 0u);
}

// The name starts empty, SetName copies the text, and a null pointer resets the name to empty.
TEST(DeviceName, AssignedCopiedAndEmptyAtStart) {
    CDevice device;
    EXPECT_STREQ(device.GetName(), "");
    device.SetName("HART device");
    EXPECT_STREQ(device.GetName(), "HART device");
    // The source points into the current name, so SetName must take the text before it gives up
    // the old storage; the result is "device".
    device.SetName(device.GetName() + 5); // from inside the name itself
    EXPECT_STREQ(device.GetName(), "device");
    device.SetName(nullptr);
    EXPECT_STREQ(device.GetName(), "");
}
