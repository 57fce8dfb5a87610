// The error codes of both deliverables, one 32-bit numbering. Codes of the
// system (errno values here, Windows error codes there) pass through unchanged;
// every code of our own has bit 29 set, so none collides with a system code.
#pragma once

#include <cstdint>

// Serial-port errors.
constexpr uint32_t HART_ERR_PORT_WRITE_TIMEOUT = 0x20001001;
constexpr uint32_t HART_ERR_PORT_WRITE = 0x20001002;
constexpr uint32_t HART_ERR_PORT_READ = 0x20001003;
constexpr uint32_t HART_ERR_PORT_READ_TIMEOUT = 0x20001004;
constexpr uint32_t HART_ERR_PORT_MASK = 0x20001005;
constexpr uint32_t HART_ERR_PORT_OPEN = 0x20001006;

// HART link and command errors.
constexpr uint32_t HART_ERR_BAD_OBJECT = 0x20002000;
constexpr uint32_t HART_ERR_SEND = 0x20002001;
constexpr uint32_t HART_ERR_NO_ANSWER = 0x20002002;
constexpr uint32_t HART_ERR_RECEIVE_BUFFER_SMALL = 0x20002003;
constexpr uint32_t HART_ERR_NO_DATA = 0x20002004;
constexpr uint32_t HART_ERR_FRAME_TOO_SHORT = 0x20002005;
constexpr uint32_t HART_ERR_ADDRESS_MISMATCH = 0x20002006;
constexpr uint32_t HART_ERR_COMMAND_MISMATCH = 0x20002007;
constexpr uint32_t HART_ERR_BYTE_COUNT = 0x20002008;
constexpr uint32_t HART_ERR_CHECKSUM = 0x20002009;
constexpr uint32_t HART_ERR_DELIMITER = 0x2000200A;
constexpr uint32_t HART_ERR_ANSWER_TOO_LONG = 0x2000200B;
constexpr uint32_t HART_ERR_REQUEST_TOO_LONG = 0x2000200C;
constexpr uint32_t HART_ERR_NO_ADDRESS = 0x2000200D;
constexpr uint32_t HART_ERR_DATA_BUFFER_SMALL = 0x2000200E;
constexpr uint32_t HART_ERR_BAD_REQUEST = 0x2000200F;
constexpr uint32_t HART_ERR_BAD_ARGUMENT = 0x20002010;
constexpr uint32_t HART_ERR_NOT_CONNECTED = 0x20002011;
constexpr uint32_t HART_ERR_BAD_ANSWER = 0x20002012;
constexpr uint32_t HART_ERR_DEVICE_RESPONSE = 0x20002013;
constexpr uint32_t HART_ERR_TOO_MANY_PREAMBLES = 0x20002014;
constexpr uint32_t HART_ERR_TOO_FEW_PREAMBLES = 0x20002015;
constexpr uint32_t HART_ERR_BAD_SIZE = 0x20002016;

// Settings and library-binding errors.
constexpr uint32_t HART_ERR_CALCULATION = 0x20010001;
constexpr uint32_t HART_ERR_LIBRARY_NOT_LOADED = 0x20010002;
constexpr uint32_t HART_ERR_EXPORT_NOT_FOUND = 0x20010003;
constexpr uint32_t HART_ERR_NO_INI = 0x20010004;
constexpr uint32_t HART_ERR_BAD_INI = 0x20010005;

// Bit 29: the codes of our own numbering.
constexpr uint32_t HART_ERR_APPLICATION_BIT = 0x20000000;

inline constexpr bool IsHartErrorCode(uint32_t code) { return (code & HART_ERR_APPLICATION_BIT) != 0; }
