// Connection exports, the raw exchange and the address query by identification.
#include "HandleRegistry.h"
#include "HartProtocol.h"
#include "hart/HARTErrors.h"
#include "hart/HARTExports.h"

#include <algorithm>
#include <cstring>

using hart::CHartProtocol;
using hart::FindObject;
using hart::Guarded;

namespace {

// Opens the port and identifies the device at the polling address; on any
// failure the port is closed again and the failure's code is kept.
int32_t ConnectAndIdentify(HHART handle, const char* portName, uint8_t pollingAddress,
                           int32_t rtsMode) {
    // Returns 1 only when OpenPort and then Identify both succeed. The && skips Identify when the
    // port fails to open, and an unknown handle gives 0 without touching any object.
    return Guarded<int32_t>(0, [&]() -> int32_t {
        CHartProtocol* o = FindObject(handle);
        if (!o)
            return 0;
        if (o->OpenPort(portName, rtsMode) && o->Identify(pollingAddress))
            return 1;
        // ClosePort runs after a failed open or identify, so the code is saved first and written
        // back afterwards. The caller then reads why the connect failed rather than whatever
        // closing leaves in lastErrorCode.
        const uint32_t code = o->lastErrorCode;
        o->ClosePort();
        o->lastErrorCode = code;
        return 0;
    });
}

// Any nonzero rtsAuto selects toggle mode, so 1 and 255 behave the same; only 0 selects software
// control.
int32_t RtsModeOf(int32_t rtsAuto) {
    return rtsAuto != 0 ? hart::RTS_MODE_TOGGLE : hart::RTS_MODE_SOFTWARE;
}

} // namespace

HART_EXPORT int32_t HART_CALL ConnectEx(HHART handle, const char* portName,
                                        uint8_t pollingAddress) {
    // The caller does not choose the RTS mode here; RTS_MODE_FROM_INI is passed through to
    // OpenPort.
    return ConnectAndIdentify(handle, portName, pollingAddress, hart::RTS_MODE_FROM_INI);
}

HART_EXPORT int32_t HART_CALL Connect(HHART handle, const char* portName) {
    // Same as ConnectEx, with the device identified at polling address 0.
    return ConnectEx(handle, portName, 0);
}

HART_EXPORT int32_t HART_CALL ConnectMEx(HHART handle, const char* portName, uint8_t pollingAddress,
                                         int32_t rtsAuto) {
    return ConnectAndIdentify(handle, portName, pollingAddress, RtsModeOf(rtsAuto));
}

HART_EXPORT int32_t HART_CALL ConnectM(HHART handle, const char* portName, int32_t rtsAuto) {
    // Polling address 0, with the RTS mode taken from rtsAuto as in ConnectMEx.
    return ConnectMEx(handle, portName, 0, rtsAuto);
}

HART_EXPORT int32_t HART_CALL ConnectMExFast(HHART handle, const char* portName,
                                             int32_t /*pollingAddress*/, int32_t rtsAuto) {
    // Opens the port only and runs no Identify, so the polling address argument plays no part. On
    // failure the port is closed and the error code kept, as in ConnectAndIdentify.
    return Guarded<int32_t>(0, [&]() -> int32_t {
        CHartProtocol* o = FindObject(handle);
        if (!o)
            return 0;
        if (o->OpenPort(portName, RtsModeOf(rtsAuto)))
            return 1;
        const uint32_t code = o->lastErrorCode;
        o->ClosePort();
        o->lastErrorCode = code;
        return 0;
    });
}

HART_EXPORT int32_t HART_CALL Disconnect(HHART handle) {
    return Guarded<int32_t>(0, [&]() -> int32_t {
        CHartProtocol* o = FindObject(handle);
        return o ? o->Disconnect() : 0;
    });
}

// Reports only whether the port is open, not whether a device was identified, so a successful
// ConnectMExFast also gives 1. Unlike the other exports it is not wrapped in Guarded.
HART_EXPORT int32_t HART_CALL IsConnected(HHART handle) {
    CHartProtocol* o = FindObject(handle);
    return o && o->port.IsOpen() ? 1 : 0;
}

HART_EXPORT int32_t HART_CALL Command(HHART handle, const uint8_t* request, uint32_t requestLength,
                                      uint8_t* answer, uint32_t answerSize,
                                      uint32_t* answerLength) {
    return Guarded<int32_t>(0, [&]() -> int32_t {
        CHartProtocol* o = FindObject(handle);
        if (!o)
            return 0;
        // The raw hint is stored before the argument check, so even a rejected request leaves
        // lastCommand marking a raw exchange.
        o->lastCommand = hart::kRawCommandHint;
        // A null request or one shorter than four bytes is refused with HART_ERR_BAD_ARGUMENT and
        // a zero answer length, without any exchange.
        if (!request || requestLength < 4) {
            o->lastErrorCode = HART_ERR_BAD_ARGUMENT;
            if (answerLength)
                *answerLength = 0;
            return 0;
        }
        // A request longer than the exchange buffer is refused by the
        // exchange whatever its tail holds, so no more of it is copied.
        const uint32_t taken = std::min(requestLength, hart::kExchangeBufferSize + 1);
        // The frame holds at most kExchangeBufferSize + 1 bytes of the request; a 10-byte request,
        // for instance, is copied whole.
        hart::ByteArray frame(request, taken);
        hart::ByteArray reply;
        const int32_t result = o->TransactWithRetry(frame, reply);
        if (answer) {
            // The reply is cut to the caller's buffer: a 20-byte reply into answerSize 16 copies
            // 16 bytes and reports 16. TransactWithRetry's result is returned whether or not the
            // reply was cut, and with a null answer nothing is copied and answerLength is left
            // unwritten.
            const uint32_t n = std::min(answerSize, reply.size());
            if (n > 0)
                std::memcpy(answer, reply.data(), n);
            if (answerLength)
                *answerLength = n;
        }
        return result;
    });
}

HART_EXPORT int32_t HART_CALL C0_ReceiveFullAddr(HHART handle, uint32_t size, uint8_t* buffer,
                                                 int32_t /*ignored*/) {
    return Guarded<int32_t>(0, [&]() -> int32_t {
        CHartProtocol* o = FindObject(handle);
        if (!o)
            return 0;
        hart::ByteArray address;
        // Identification uses polling address 0 here, and the last argument plays no part.
        if (!o->Identify(0, &address))
            return 0;
        if (size > 0 && buffer) {
            // At most five address bytes are copied, and a zero follows them when there is room.
            // Size 8 gives five bytes plus a zero at index 5, size 3 gives only three bytes, and a
            // null buffer or size 0 still returns 1 after the Identify.
            std::memcpy(buffer, address.data(), std::min<uint32_t>(size, 5));
            if (size > 5)
                buffer[5] = 0;
        }
        return 1;
    });
}
