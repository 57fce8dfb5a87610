// The command wrappers on their own: what each hands to the library, and what
// it does with the answer, against a stand-in library that records its calls.
#include "Chartdevice.h"
#include "DeviceTestSupport.h"
#include "FakeWrapperHart.h"
#include "WrapperList.h"

#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

using devicetest::IsolatedDataFolder;

namespace {

// Builds the four bytes of the float's bit pattern lowest first, whatever the host's byte order.
// For example, 1.0f has bits 0x3F800000 and gives {0x00, 0x00, 0x80, 0x3F}, the layout expected in
// the page.
std::vector<uint8_t> LittleEndian(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
}

// Copies size raw bytes starting at data, so structures and fake buffers can be compared as byte
// vectors.
std::vector<uint8_t> Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    return {p, p + size};
}

} // namespace

// The plain fixture's data folder is empty, so no library can be loaded. Every wrapper listed by
// AllWrappers must then return 0 and leave HART_ERR_LIBRARY_NOT_LOADED as the last error.
TEST_F(IsolatedDataFolder, EveryWrapperFailsWithoutTheLibrary) {
    CHARTDevice device;
    std::vector<testsupport::WrapperCall> wrappers = testsupport::AllWrappers();
    // Fixes the list's length, so adding or removing a wrapper entry requires changing this
    // number.
    EXPECT_EQ(wrappers.size(), 86u);
    for (const testsupport::WrapperCall& w : wrappers) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.call(device), 0);
        EXPECT_EQ(device.GetLastErrorCode(), HART_ERR_LIBRARY_NOT_LOADED);
    }
    // No wrapper left a response text behind.
    EXPECT_EQ(device.FResponseMessage.textLength, 0u);

    // The caller's variables of a password wrapper stay as they were.
    uint8_t state = 1;
    // The password wrappers take these by reference and write answers back only on success, so
    // here both must keep their values.
    uint32_t password = 0x12345678;
    EXPECT_EQ(device.ChangeWriteProtectState(state, password), 0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(password, 0x12345678u);
}

// Copies the fake library into the data folder before constructing the device, so the constructor
// finds and loads it. The test reaches the fake's shared state through its exported
// FakeWrapperHart_State function.
class Wrappers : public IsolatedDataFolder {
protected:
    void SetUp() override {
        IsolatedDataFolder::SetUp();
        // The install must come before the device is made. This load gives the test its own handle
        // to the same file, which it needs for the symbol lookup.
        module_ = platform::LoadModule(InstallLibrary(OMBREL_FAKE_WRAPPER_HART));
        ASSERT_NE(module_, nullptr) << platform::LastLoadError();
        auto fn = reinterpret_cast<FakeWrapperHartStateFn>(
            platform::FindSymbol(module_, "FakeWrapperHart_State"));
        ASSERT_NE(fn, nullptr);
        fake_ = fn();
        *fake_ = FakeWrapperHartState{};
        device_ = std::make_unique<CHARTDevice>();
        // A zero handle would mean construction did not set up a handle, and the later tests would
        // silently run the no-library path.
        ASSERT_NE(device_->FHandle, 0u);
    }
    void TearDown() override {
        // The device is destroyed before FreeModule, so its own teardown runs while the library is
        // still loaded.
        device_.reset();
        if (module_)
            platform::FreeModule(module_);
        IsolatedDataFolder::TearDown();
    }

    // The fake records each call as a tag followed by a space, in call order, for example "C1 C79
    // ".
    std::string Calls() const { return fake_->calls; }

    void* module_ = nullptr;
    FakeWrapperHartState* fake_ = nullptr;
    std::unique_ptr<CHARTDevice> device_;
};

// With result 0 the earlier values 1.5 and 2.5 stay in FLoopCurrent and FPercentOfRange. Only
// result 1 takes the fake's 12 and 50.
TEST_F(Wrappers, LoopCurrentIsTakenOnlyOnSuccess) {
    CHARTDevice& d = *device_;
    d.FLoopCurrent = 1.5f;
    d.FPercentOfRange = 2.5f;
    fake_->c2LoopCurrent = 12.0f;
    fake_->c2Percent = 50.0f;

    fake_->c2Result = 0;
    EXPECT_EQ(d.ReadCurrentInLoop(), 0);
    EXPECT_EQ(d.FLoopCurrent, 1.5f);
    EXPECT_EQ(d.FPercentOfRange, 2.5f);

    fake_->c2Result = 1;
    EXPECT_EQ(d.ReadCurrentInLoop(), 1);
    EXPECT_EQ(d.FLoopCurrent, 12.0f);
    EXPECT_EQ(d.FPercentOfRange, 50.0f);
}

// The length written by the library reaches the caller: the reference argument goes from 77 to 9,
// and FAdditionalDeviceStatusLength becomes 6.
TEST_F(Wrappers, ReportedLengthsOfCommands3And48AreKept) {
    CHARTDevice& d = *device_;
    uint32_t length = 77;
    fake_->c3Result = 1;
    fake_->c3Length = 9;
    EXPECT_EQ(d.ReadDynamicVariablesAndLoopCurrent(length), 1);
    EXPECT_EQ(length, 9u);

    fake_->c48Result = 1;
    fake_->c48Length = 6;
    EXPECT_EQ(d.ReadAdditionalDeviceStatus(), 1);
    EXPECT_EQ(d.FAdditionalDeviceStatusLength, 6u);
}

// Four wrappers share command 9. Each must send its own list of variable codes with a buffer of 8
// bytes per code, and fill only its own target structure.
TEST_F(Wrappers, Command9SendsItsCodesAndFillsItsBuffer) {
    struct Case {
        const char* name;
        int32_t (*call)(CHARTDevice&);
        std::vector<uint8_t> codes;
        bool monitor; // FMonitorVariables, else FDeviceVariables
    };
    const Case cases[] = {
        {"ReadDeviceVariables",
         [](CHARTDevice& d) { return d.ReadDeviceVariables(3, 0, 1, 2); },
         {3, 0, 1, 2},
         false},
        {"ReadDeviceVariables0123",
         [](CHARTDevice& d) { return d.ReadDeviceVariables0123(); },
         {0, 1, 2, 3},
         false},
        {"ReadMonitorDynamicVariables",
         [](CHARTDevice& d) { return d.ReadMonitorDynamicVariables(); },
         {246, 247, 248, 249, 244, 245},
         true},
        {"ReadMonitorDeviceVariables",
         [](CHARTDevice& d) { return d.ReadMonitorDeviceVariables(); },
         {0, 1, 2, 244, 245},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both buffers are cleared so zeros show which one was left unwritten.
        device_->FDeviceVariables = {};
        device_->FMonitorVariables = {};
        fake_->c9Result = 1;
        ASSERT_EQ(c.call(*device_), 1);
        ASSERT_EQ(fake_->c9Count, c.codes.size());
        EXPECT_EQ(std::vector<uint8_t>(fake_->c9Codes, fake_->c9Codes + c.codes.size()), c.codes);
        // 8 bytes per code, so the six monitor codes give 48 and the four device codes give 32.
        EXPECT_EQ(fake_->c9Size, 8 * c.codes.size());

        const uint8_t status = c.monitor ? device_->FMonitorVariables.ExtendedStatus
                                         : device_->FDeviceVariables.ExtendedStatus;
        const uint32_t stamp =
            c.monitor ? device_->FMonitorVariables.TimeStamp : device_->FDeviceVariables.TimeStamp;
        const S_DeviceVariableWithStatus* slots =
            c.monitor ? device_->FMonitorVariables.Variables : device_->FDeviceVariables.Variables;
        // The status 0x5E, the time stamp 0x01020304 and the values 100 + i are what the fake
        // answers with. Finding them shows the answer was copied into the matching structure.
        EXPECT_EQ(status, 0x5E);
        EXPECT_EQ(stamp, 0x01020304u);
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(slots[i].variableCode, c.codes[i]);
            const float value = slots[i].value;
            EXPECT_EQ(value, 100.0f + static_cast<float>(i));
        }
        // The other buffer is not touched.
        const S_DeviceVariableWithStatus* other =
            c.monitor ? device_->FDeviceVariables.Variables : device_->FMonitorVariables.Variables;
        // A zero code and a zero status in the other buffer show it was not written.
        EXPECT_EQ(other[0].variableCode, 0);
        EXPECT_EQ(c.monitor ? device_->FDeviceVariables.ExtendedStatus
                            : device_->FMonitorVariables.ExtendedStatus,
                  0);
    }
}

// The wrapper reads command 1 first and sends command 79 with the unit from that answer. The
// status byte follows the call's arguments: (0, 0) gives 0xC0 and (2, 1) gives 0x40.
TEST_F(Wrappers, WriteDeviceVariableSendsTheUnitJustReadAndTheStatusByCode) {
    CHARTDevice& d = *device_;
    fake_->c1Result = 1;
    fake_->c1Units = 32;
    fake_->c1Value = 21.5f;
    fake_->c79Result = 1;

    EXPECT_EQ(d.WriteDeviceVariable(0, 0, 4.0f), 1);
    EXPECT_EQ(Calls(), "C1 C79 ");
    EXPECT_EQ(fake_->c79Code, 0);
    EXPECT_EQ(fake_->c79WriteCommand, 0);
    EXPECT_EQ(fake_->c79Units, 32);
    EXPECT_EQ(fake_->c79Value, 4.0f);
    EXPECT_EQ(fake_->c79Status, 0xC0);
    // The command 1 answer is also kept in FPrimaryVariableUnits and FPrimaryVariable.
    EXPECT_EQ(d.FPrimaryVariableUnits, 32);
    EXPECT_EQ(d.FPrimaryVariable, 21.5f);

    fake_->c1Units = 33;
    // The unit sent now is 33, the value the new command 1 answer returns. A failing command 79
    // makes the wrapper return 0.
    fake_->c79Result = 0;
    EXPECT_EQ(d.WriteDeviceVariable(2, 1, 7.0f), 0);
    EXPECT_EQ(fake_->c79Code, 2);
    EXPECT_EQ(fake_->c79WriteCommand, 1);
    EXPECT_EQ(fake_->c79Units, 33);
    EXPECT_EQ(fake_->c79Status, 0x40);

    // Without a good command 1 nothing is written.
    std::memset(fake_->calls, 0, sizeof fake_->calls);
    fake_->c1Result = 0;
    fake_->c79Result = 1;
    EXPECT_EQ(d.WriteDeviceVariable(0, 0, 4.0f), 0);
    // Only C1 is recorded: a failed command 1 stops the wrapper before command 79.
    EXPECT_EQ(Calls(), "C1 ");
}

// Only the low three bytes of the 32-bit value are sent, least significant first: 0xAB123456 gives
// 56 34 12, and 0xAB is dropped.
TEST_F(Wrappers, WriteLongAddrGivesTheLowThreeBytesLeastSignificantFirst) {
    fake_->c124Result = 1;
    EXPECT_EQ(device_->WriteLongAddr(0xAB123456), 1);
    EXPECT_EQ(Bytes(fake_->c124Bytes, 3), (std::vector<uint8_t>{0x56, 0x34, 0x12}));
}

// After the alarm level, the first float is the low alarm current and the second the high one.
TEST_F(Wrappers, AlarmCurrentsGoLowFirst) {
    CHARTDevice& d = *device_;
    d.FParamCurrentOutLUMQ.AlarmLevel = 2;
    d.FParamCurrentOutLUMQ.LowAlarmCurrent = 3.6f;
    d.FParamCurrentOutLUMQ.HighAlarmCurrent = 21.0f;
    fake_->c173Result = 1;
    EXPECT_EQ(d.WriteAlarmCurrentParameters(), 1);
    EXPECT_EQ(fake_->c173Level, 2);
    EXPECT_EQ(fake_->c173First, 3.6f);
    EXPECT_EQ(fake_->c173Second, 21.0f);
}

namespace {

// A page 1 with a distinct value in every byte, its page byte as the device echoes it.
void FillPage(uint8_t (&page)[241]) {
    // 7 is odd, so i*7+3 taken modulo 256 differs at all 241 positions. A float copied from the
    // wrong offset therefore cannot match by chance.
    for (std::size_t i = 0; i < 241; ++i)
        page[i] = static_cast<uint8_t>(i * 7 + 3);
    // Byte 0 holds the page number, set to 1 as the device echoes it.
    page[0] = 1;
}

// Reads four bytes at offset as a little-endian float. The loop shifts in the bytes from highest
// to lowest, so page[offset] ends up in the low bits.
float FloatAt(const uint8_t* page, std::size_t offset) {
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = bits << 8 | page[offset + static_cast<std::size_t>(i)];
    return std::bit_cast<float>(bits);
}

} // namespace

// The output type chooses where A and B come from: types 0 and 2 read offsets 31 and 27, types 1,
// 3, 5, 9 and 12 read 39 and 35, and types 4, 13 and 255 leave FCalibrK alone. The whole 241-byte
// page 1 is copied every time.
TEST_F(Wrappers, PressureCalibrationReadTakesTheCoefficientsByOutputType) {
    CHARTDevice& d = *device_;
    FillPage(fake_->pressurePage);
    fake_->pressureReadResult = 1;
    struct Case {
        uint8_t outputType;
        int first; // offsets in the page; -1: FCalibrK unchanged
        int second;
    };
    const Case cases[] = {{0, 31, 27}, {2, 31, 27},  {1, 39, 35}, {3, 39, 35},  {5, 39, 35},
                          {9, 39, 35}, {12, 39, 35}, {4, -1, -1}, {13, -1, -1}, {255, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outputType));
        // Sentinel values, so an unchanged pair can be told apart from values taken from the page.
        d.FCalibrK = {-1.0f, -2.0f};
        ASSERT_EQ(d.ReadPressureCalibration(c.outputType), 1);
        EXPECT_EQ(fake_->pressureReadBlock, 1);
        EXPECT_EQ(fake_->pressureReadSize, 241u);
        EXPECT_EQ(Bytes(&d.FCalibrationParametersPressure, 241), Bytes(fake_->pressurePage, 241));
        if (c.first < 0) {
            EXPECT_EQ(d.FCalibrK.A, -1.0f);
            EXPECT_EQ(d.FCalibrK.B, -2.0f);
        } else {
            // Compared as bit patterns because arbitrary page bytes may form a NaN, which never
            // compares equal as a float.
            EXPECT_EQ(std::bit_cast<uint32_t>(d.FCalibrK.A),
                      std::bit_cast<uint32_t>(FloatAt(fake_->pressurePage, c.first)));
            EXPECT_EQ(std::bit_cast<uint32_t>(d.FCalibrK.B),
                      std::bit_cast<uint32_t>(FloatAt(fake_->pressurePage, c.second)));
        }
    }
    // Reading must never issue a page write.
    EXPECT_EQ(Calls().find("W126P"), std::string::npos);
}

// A failed read zeroes the page copy, so the 0xEE fill becomes all zeros, while FCalibrK keeps
// 1.25 and 2.5.
TEST_F(Wrappers, PressureCalibrationReadFailureLeavesTheCoefficientsAndAZeroPage) {
    CHARTDevice& d = *device_;
    std::memset(&d.FCalibrationParametersPressure, 0xEE, 241);
    d.FCalibrK = {1.25f, 2.5f};
    fake_->pressureReadResult = 0;
    EXPECT_EQ(d.ReadPressureCalibration(0), 0);
    EXPECT_EQ(d.FCalibrK.A, 1.25f);
    EXPECT_EQ(d.FCalibrK.B, 2.5f);
    EXPECT_EQ(Bytes(&d.FCalibrationParametersPressure, 241), std::vector<uint8_t>(241, 0));

    // The write then sends nothing.
    EXPECT_EQ(d.WritePressureCalibration(0), 0);
    // The write begins with its own page read. With that read failing it returns 0 without
    // writing, so only the two C125P reads are recorded.
    EXPECT_EQ(Calls(), "C125P C125P ");
}

// The write reads page 1, sets byte 0 to 1 even though the echo said 2, stores A and B
// little-endian at the same offsets the read uses, and sends the page. Types 4 and 13 send the
// page unchanged apart from byte 0.
TEST_F(Wrappers, PressureCalibrationWritePutsTheCoefficientsIntoThePageAsRead) {
    CHARTDevice& d = *device_;
    FillPage(fake_->pressurePage);
    fake_->pressurePage[0] = 2; // an echo of another page number
    fake_->pressureReadResult = 1;
    const float a = 0.123f, b = -4.5f;
    struct Case {
        uint8_t outputType;
        int first; // -1: the page goes back as read
        int second;
    };
    const Case cases[] = {{4, -1, -1}, {13, -1, -1}, {5, 39, 35},
                          {1, 39, 35}, {0, 31, 27},  {2, 31, 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outputType));
        d.FCalibrK = {a, b};
        // The wrapper returns the write's result; both 1 and 0 are tried, and the bytes checked
        // are those of the last write.
        for (int32_t result : {1, 0}) {
            fake_->pressureWriteResult = result;
            EXPECT_EQ(d.WritePressureCalibration(c.outputType), result);
        }
        EXPECT_EQ(fake_->pressureWriteBlock, 1);
        EXPECT_EQ(fake_->pressureWriteSize, 241u);

        std::vector<uint8_t> expected = Bytes(fake_->pressurePage, 241);
        expected[0] = 1;
        if (c.first >= 0) {
            const std::vector<uint8_t> first = LittleEndian(a), second = LittleEndian(b);
            std::copy(first.begin(), first.end(), expected.begin() + c.first);
            std::copy(second.begin(), second.end(), expected.begin() + c.second);
        }
        EXPECT_EQ(Bytes(fake_->pressureWritten, 241), expected);
        // The coefficients themselves stay.
        EXPECT_EQ(d.FCalibrK.A, a);
        EXPECT_EQ(d.FCalibrK.B, b);
    }
}

// Each password wrapper sends its state byte, if it has one, and then its passwords little-endian.
// On success it overwrites its reference arguments from the reply read little-endian; on failure
// they stay. Example: state 0 with 0xA1B2C3D4 is sent as 00 D4 C3 B2 A1, and success gives state
// 0x01 and password bytes 11 22 33 44, which read as 0x44332211.
TEST_F(Wrappers, PasswordWrappersGiveBackTheAnswerOnlyOnSuccess) {
    CHARTDevice& d = *device_;
    const uint8_t reply[8] = {0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    std::memcpy(fake_->passwordReply, reply, sizeof reply);

    {
        uint8_t state = 0;
        uint32_t password = 0xA1B2C3D4;
        fake_->passwordResult = 0;
        EXPECT_EQ(d.ChangeWriteProtectState(state, password), 0);
        EXPECT_EQ(fake_->passwordSize, 5u);
        EXPECT_EQ(Bytes(fake_->passwordSent, 5),
                  (std::vector<uint8_t>{0x00, 0xD4, 0xC3, 0xB2, 0xA1}));
        EXPECT_EQ(state, 0);
        EXPECT_EQ(password, 0xA1B2C3D4u);
        fake_->passwordResult = 1;
        EXPECT_EQ(d.ChangeWriteProtectState(state, password), 1);
        EXPECT_EQ(state, 0x01);
        EXPECT_EQ(password, 0x44332211u);
    }
    {
        uint32_t oldPassword = 0x01020304, newPassword = 0x05060708;
        fake_->passwordResult = 0;
        EXPECT_EQ(d.WriteHartPassword(oldPassword, newPassword), 0);
        EXPECT_EQ(fake_->passwordSize, 8u);
        EXPECT_EQ(Bytes(fake_->passwordSent, 8),
                  (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05}));
        EXPECT_EQ(oldPassword, 0x01020304u);
        EXPECT_EQ(newPassword, 0x05060708u);
        fake_->passwordResult = 1;
        EXPECT_EQ(d.WriteHartPassword(oldPassword, newPassword), 1);
        // Reply bytes 01 11 22 33 read as 0x33221101, and bytes 44 55 66 77 read as 0x77665544.
        EXPECT_EQ(oldPassword, 0x33221101u);
        EXPECT_EQ(newPassword, 0x77665544u);
    }
    {
        uint8_t state = 1;
        uint16_t password = 0x1234;
        fake_->passwordResult = 0;
        EXPECT_EQ(d.ChangeWriteProtectState_LUMQ(state, password), 0);
        EXPECT_EQ(fake_->passwordSize, 3u);
        EXPECT_EQ(Bytes(fake_->passwordSent, 3), (std::vector<uint8_t>{0x01, 0x34, 0x12}));
        EXPECT_EQ(state, 1);
        EXPECT_EQ(password, 0x1234);
        fake_->passwordResult = 1;
        EXPECT_EQ(d.ChangeWriteProtectState_LUMQ(state, password), 1);
        EXPECT_EQ(state, 0x01);
        // The 16-bit form takes the state from reply byte 0 and the password from bytes 11 22,
        // giving 0x2211.
        EXPECT_EQ(password, 0x2211);
    }
    {
        uint16_t oldPassword = 0x0102, newPassword = 0x0304;
        fake_->passwordResult = 0;
        EXPECT_EQ(d.WriteHartPassword_LUMQ(oldPassword, newPassword), 0);
        EXPECT_EQ(fake_->passwordSize, 4u);
        EXPECT_EQ(Bytes(fake_->passwordSent, 4), (std::vector<uint8_t>{0x02, 0x01, 0x04, 0x03}));
        EXPECT_EQ(oldPassword, 0x0102);
        EXPECT_EQ(newPassword, 0x0304);
        fake_->passwordResult = 1;
        EXPECT_EQ(d.WriteHartPassword_LUMQ(oldPassword, newPassword), 1);
        // Reply bytes 01 11 give 0x1101, and bytes 22 33 give 0x3322.
        EXPECT_EQ(oldPassword, 0x1101);
        EXPECT_EQ(newPassword, 0x3322);
    }
    // Each of the eight calls, failing or succeeding, made exactly one library call, and the plain
    // and _LUMQ forms are recorded under different tags.
    EXPECT_EQ(Calls(), "C162 C162 C163 C163 C162L C162L C163L C163L ");
}
