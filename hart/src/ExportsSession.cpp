// Session and query exports: creating and deleting HART objects, the getters,
// the address queries, the settings paths and the exit flag.
#include "HandleRegistry.h"
#include "HartProtocol.h"
#include "Options.h"
#include "hart/HARTExports.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

using hart::CHartProtocol;
using hart::FindObject;
using hart::Guarded;

namespace {

// Copies the smaller of size and the address bytes, with a 0 byte after them
// when the buffer has room for it.
int32_t CopyAddress(const uint8_t* bytes, uint32_t count, uint32_t size, uint8_t* buffer) {
    // A null buffer is refused only when bytes would be written to it; size 0 with a null buffer
    // copies nothing and still returns 1.
    if (size > 0 && !buffer)
        return 0;
    // A buffer smaller than the address gets a cut copy with no 0 byte: size 3 for the 5-byte full
    // address yields its first three bytes and result 1.
    const uint32_t n = std::min(size, count);
    if (n > 0)
        std::memcpy(buffer, bytes, n);
    // The terminator goes right after the address, so it needs size count + 1 or more, e.g. 6 for
    // the full address or 4 for the long one.
    if (size > count)
        buffer[count] = 0;
    return 1;
}

// Fills size bytes with 0 and copies the path, cut to the buffer. 0 when the
// whole path was copied.
int32_t CopyPathOut(const char* path, char* buffer, int32_t size) {
    // A missing buffer or a non-positive size writes nothing and gives EINVAL, the same result the
    // two path getters give for an unknown handle.
    if (!buffer || size <= 0)
        return EINVAL;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    // The length is capped at kIniPathSize bytes, so the path is read no further than that even
    // without a 0 byte inside the cap.
    const std::size_t length = ::strnlen(path, hart::kIniPathSize);
    // One byte is always kept for the 0 left by the memset: with size 8 and a 20-byte path, 7
    // bytes are copied and ERANGE is returned.
    const std::size_t n = std::min(length, static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, path, n);
    return n == length ? 0 : ERANGE;
}

} // namespace

HART_EXPORT HHART HART_CALL Create_HART() {
    return Guarded<HHART>(0, [] {
        // The nothrow new turns an allocation failure into handle 0 instead of an exception, so 0
        // is the failure value callers test for.
        auto* object = new (std::nothrow) CHartProtocol();
        return object ? hart::RegisterObject(object) : HHART{0};
    });
}

HART_EXPORT void HART_CALL Delete_HART(HHART handle) {
    // delete runs on whatever UnregisterObject returns; a null result is a no-op under C++ rules.
    hart::GuardedVoid([&] { delete hart::UnregisterObject(handle); });
}

// These getters have no Guarded wrapper and answer 0 for an unknown handle, so 0 does not tell a
// missing object from a stored 0.
HART_EXPORT uint32_t HART_CALL GetLastErrorCode(HHART handle) {
    CHartProtocol* o = FindObject(handle);
    return o ? o->lastErrorCode : 0;
}

HART_EXPORT uint32_t HART_CALL GetLastCommand(HHART handle) {
    CHartProtocol* o = FindObject(handle);
    return o ? o->lastCommand : 0;
}

HART_EXPORT uint32_t HART_CALL GetResponseCode(HHART handle) {
    CHartProtocol* o = FindObject(handle);
    return o ? o->responseCode : 0;
}

HART_EXPORT uint32_t HART_CALL GetFieldDeviceStatus(HHART handle) {
    CHartProtocol* o = FindObject(handle);
    return o ? o->fieldDeviceStatus : 0;
}

HART_EXPORT uint32_t HART_CALL GetDevID(HHART handle) {
    CHartProtocol* o = FindObject(handle);
    return o ? o->devID : 0;
}

HART_EXPORT int32_t HART_CALL GetFullAddr(HHART handle, uint32_t size, uint8_t* buffer) {
    CHartProtocol* o = FindObject(handle);
    if (!o || !o->HasAddress())
        return 0;
    return CopyAddress(o->uniqueAddress.data(), 5, size, buffer);
}

HART_EXPORT int32_t HART_CALL GetLongAddr(HHART handle, uint32_t size, uint8_t* buffer) {
    CHartProtocol* o = FindObject(handle);
    if (!o || !o->HasAddress())
        return 0;
    // The long form is the last three bytes of uniqueAddress; the full form also includes the two
    // bytes before them.
    return CopyAddress(o->uniqueAddress.data() + 2, 3, size, buffer);
}

HART_EXPORT int32_t HART_CALL HasFullAddr(HHART handle) {
    CHartProtocol* o = FindObject(handle);
    return o && o->HasAddress() ? 1 : 0;
}

HART_EXPORT int32_t HART_CALL SetINIPath(HHART handle, const char* path, int32_t capacity) {
    return Guarded<int32_t>(EINVAL, [&]() -> int32_t {
        CHartProtocol* o = FindObject(handle);
        if (!o)
            return EINVAL;
        // Both paths take the new file, or neither does.
        char checked[hart::kIniPathSize];
        if (int r = hart::CopyIniPath(checked, path, capacity))
            return r;
        // optionsRead is cleared only after the new path passed CopyIniPath, so a refused path
        // leaves this state as it was.
        o->optionsRead = 0;
        hart::CopyIniPath(o->iniPath, checked, hart::kIniPathSize);
        // The port's SetIniFile result becomes the export's result, though the object's own copy
        // of the path is already stored by then.
        return o->port.SetIniFile(checked, static_cast<int32_t>(hart::kIniPathSize));
    });
}

HART_EXPORT int32_t HART_CALL GetINIPath(HHART handle, char* buffer, int32_t size) {
    CHartProtocol* o = FindObject(handle);
    return o ? CopyPathOut(o->iniPath, buffer, size) : EINVAL;
}

HART_EXPORT int32_t HART_CALL GetINIPathCOMPort(HHART handle, char* buffer, int32_t size) {
    CHartProtocol* o = FindObject(handle);
    return o ? CopyPathOut(o->port.IniPath(), buffer, size) : EINVAL;
}

HART_EXPORT int32_t HART_CALL ReloadINI(HHART handle) {
    return Guarded<int32_t>(-1, [&]() -> int32_t {
        CHartProtocol* o = FindObject(handle);
        if (!o)
            return -1;
        o->ReadOptions();
        // The reply is the preamble count held in Options after reading; -1 means either no object
        // for the handle or the fallback handed to Guarded.
        return hart::Options().preamblesNum.load();
    });
}

HART_EXPORT void HART_CALL setExitTransmit(HHART handle, int32_t flag) {
    // The flag is written with an atomic store, so another thread may read exitTransmit while this
    // one sets it.
    if (CHartProtocol* o = FindObject(handle))
        o->exitTransmit.store(flag);
}
