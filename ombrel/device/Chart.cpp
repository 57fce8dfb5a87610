#include "Chart.h"

#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"

#include <cstdio>
#include <mutex>
#include <utility>

std::string DataFolder;
std::atomic<bool> LibraryNoticePending{true};

namespace {

// Where the library would stand when no per-user folder can be determined: the
// notice then tells the user which folder the program looks in.
constexpr const char* kUnknownDataFolder = "$HOME/.local/share/TANVOR/Ombrel/";

void WriteNoticeToStandardError(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

std::mutex& NotifierMutex() {
    static std::mutex mutex;
    return mutex;
}

LibraryNotifier& Notifier() {
    static LibraryNotifier notifier = WriteNoticeToStandardError;
    return notifier;
}

void RaiseLibraryNotice(const std::string& path) {
    LibraryNotifier notifier;
    {
        std::lock_guard<std::mutex> lock(NotifierMutex());
        notifier = Notifier();
    }
    if (notifier)
        notifier("Ошибка", "Файл библиотеки " + path + " не обнаружен.");
}

} // namespace

LibraryNotifier SetLibraryNotifier(LibraryNotifier notifier) {
    std::lock_guard<std::mutex> lock(NotifierMutex());
    return std::exchange(Notifier(), std::move(notifier));
}

CHART::CHART() {
    LoadLibrary();
}

CHART::~CHART() {
    // Looked up like every call, so an object whose library never loaded makes
    // one more attempt here (without a second notice).
    using DeleteFn = decltype(&::Delete_HART);
    if (void* address = GetProc("Delete_HART"); address && FHandle != 0) {
        reinterpret_cast<DeleteFn>(address)(FHandle);
        FHandle = 0;
    }
    if (FLibrary) {
        platform::FreeModule(FLibrary);
        FLibrary = nullptr;
    }
}

int32_t CHART::LoadLibrary() {
    FLastError = 0;

    // Every device object rewrites the folder with the same value; writing only
    // a changed value keeps readers on other threads safe after the first load.
    std::string folder = platform::DataFolder();
    if (DataFolder != folder)
        DataFolder = folder;

    // Only an absolute per-user folder is used: without one nothing is loaded,
    // so the library can never come from the working folder or the loader's
    // search path.
    const std::string path = (folder.empty() ? std::string(kUnknownDataFolder) : folder) +
                             platform::HartLibraryFileName();
    if (!FLibrary && !folder.empty())
        FLibrary = platform::LoadModule(path);

    if (FLibrary) {
        // A held HART object is kept: a second one would be lost with its port.
        if (FHandle != 0)
            return 1;
        if (void* address = GetProc("Create_HART")) {
            FHandle = reinterpret_cast<decltype(&::Create_HART)>(address)();
            if (FHandle == 0)
                FLastError = HART_ERR_BAD_OBJECT;
        }
        return FHandle != 0 ? 1 : 0;
    }

    if (LibraryNoticePending.exchange(false))
        RaiseLibraryNotice(path);
    FLastError = HART_ERR_LIBRARY_NOT_LOADED;
    return 0;
}

void* CHART::GetProc(const char* name) {
    if (!FLibrary && LoadLibrary() == 0)
        return nullptr;
    FLastError = 0;
    void* address = platform::FindSymbol(FLibrary, name);
    if (!address)
        FLastError = HART_ERR_EXPORT_NOT_FOUND;
    return address;
}

uint32_t CHART::GetLastErrorCode() {
    if (FLastError != 0)
        return FLastError;
    auto fn = Resolve<decltype(&::GetLastErrorCode)>("GetLastErrorCode");
    if (!fn)
        return FLastError;
    return fn(FHandle);
}

uint32_t CHART::GetLastCommand() {
    return Query<decltype(&::GetLastCommand)>("GetLastCommand", 0xFFFFFFFFu);
}

uint32_t CHART::GetResponseCode() {
    return Query<decltype(&::GetResponseCode)>("GetResponseCode", 0xFFFFFFFFu);
}

uint32_t CHART::GetFieldDeviceStatus() {
    return Query<decltype(&::GetFieldDeviceStatus)>("GetFieldDeviceStatus", 0xFFFFFFFFu);
}

uint32_t CHART::GetDevID() {
    return Query<decltype(&::GetDevID)>("GetDevID", 0xFFFFFFFFu);
}

int32_t CHART::GetResponseCodeMessage(uint32_t command, uint32_t responseCode, int32_t maxLen,
                                      char* buffer) {
    return Query<decltype(&::GetResponseCodeMessage)>("GetResponseCodeMessage", int32_t{0}, command,
                                                      responseCode, maxLen, buffer);
}

int32_t CHART::ConnectMEx(const char* portName, uint8_t pollingAddress, int32_t rtsAuto) {
    setExitTransmit(0);
    return Query<decltype(&::ConnectMEx)>("ConnectMEx", int32_t{0}, portName, pollingAddress,
                                          rtsAuto);
}

int32_t CHART::ConnectMExFast(const char* portName, uint8_t pollingAddress, int32_t rtsAuto) {
    setExitTransmit(0);
    return Query<decltype(&::ConnectMExFast)>("ConnectMExFast", int32_t{0}, portName,
                                              int32_t{pollingAddress}, rtsAuto);
}

int32_t CHART::Disconnect() {
    setExitTransmit(1);
    return Query<decltype(&::Disconnect)>("Disconnect", int32_t{0});
}

void CHART::setExitTransmit(int32_t flag) {
    // Without a library or a HART object no exchange can be running, so there
    // is nothing to stop.
    void* library = FLibrary;
    HHART handle = FHandle;
    if (!library || handle == 0)
        return;
    if (void* address = platform::FindSymbol(library, "setExitTransmit"))
        reinterpret_cast<decltype(&::setExitTransmit)>(address)(handle, flag);
}

int32_t CHART::ReloadINI() {
    return Query<decltype(&::ReloadINI)>("ReloadINI", int32_t{0});
}
