// Types that cross the boundary of the HART library: the handle, the calling
// convention, the response-message record and the named constants of the
// protocol. Both the library and the program include this header; the program
// never links the library, it resolves the exports by name.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define HART_CALL __stdcall
#define HART_EXPORT extern "C" __declspec(dllexport)
#else
#define HART_CALL
#define HART_EXPORT extern "C"
#endif

// The opaque handle of one HART object; 0 means none. It is pointer-sized but
// never dereferenced by a caller: the library looks it up among its live
// objects, so a null, stale or foreign handle is refused.
typedef uintptr_t HHART;

// Command keys: the HART command number, a 16-bit extended command number, or
// a command number with a device family's variant bit.
constexpr uint32_t COMMAND_KEY_VARIANT_A = 0x10000;
constexpr uint32_t COMMAND_KEY_VARIANT_B = 0x20000;

// Message kinds of ResponseMessageRecord::kind (1 is not used).
constexpr uint32_t MESSAGE_KIND_SUCCESS = 0;
constexpr uint32_t MESSAGE_KIND_ERROR = 2;
constexpr uint32_t MESSAGE_KIND_WARNING = 3;
constexpr uint32_t MESSAGE_KIND_NOT_FOUND = 4;

// Response codes that callers meet.
constexpr uint32_t RC_SUCCESS = 0;
constexpr uint32_t RC_UPDATE_FAILURE = 8;
constexpr uint32_t RC_DR_INITIATED = 33;
constexpr uint32_t RC_DR_RUNNING = 34;
constexpr uint32_t RC_COMM_ERROR_FLAG = 0x80;

// Field-device status bits (second status byte of an answer).
constexpr uint32_t FDS_DEVICE_MALFUNCTION = 0x80;
constexpr uint32_t FDS_CONFIG_CHANGED = 0x40;
constexpr uint32_t FDS_COLD_START = 0x20;
constexpr uint32_t FDS_MORE_STATUS_AVAILABLE = 0x10;
constexpr uint32_t FDS_LOOP_CURRENT_FIXED = 0x08;
constexpr uint32_t FDS_LOOP_CURRENT_SATURATED = 0x04;
constexpr uint32_t FDS_NON_PV_OUT_OF_LIMITS = 0x02;
constexpr uint32_t FDS_PV_OUT_OF_LIMITS = 0x01;

#pragma pack(push, 1)

// The caller-owned record that every command export fills with the message
// for its command and the device's response code. Little-endian, 1040 bytes.
struct ResponseMessageRecord {
    uint32_t command;      // command key of the row found, bits 16..23 cleared; 0xFF: none
    uint32_t responseCode; // response code of the message; 0 when none was found
    uint32_t kind;         // MESSAGE_KIND_
    char text[1024];       // code page 1251, NUL-terminated
    uint16_t textLength;   // bytes of text with its NUL; 0 when none was found
    uint8_t reserved[2];   // never written by the library
};

#pragma pack(pop)

static_assert(sizeof(ResponseMessageRecord) == 1040);
static_assert(offsetof(ResponseMessageRecord, command) == 0);
static_assert(offsetof(ResponseMessageRecord, responseCode) == 4);
static_assert(offsetof(ResponseMessageRecord, kind) == 8);
static_assert(offsetof(ResponseMessageRecord, text) == 12);
static_assert(offsetof(ResponseMessageRecord, textLength) == 1036);
static_assert(offsetof(ResponseMessageRecord, reserved) == 1038);
