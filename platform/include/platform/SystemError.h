// The calling thread's last system error, through which the serial port
// reports its failures (an error code of the system, or one of the HART_ERR_
// codes); callers copy it right after the failing call.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

uint32_t GetLastSystemError();
void SetLastSystemError(uint32_t code);

// The system's own text for a system error code (errno value).
std::string SystemErrorText(uint32_t code);

// System codes that the serial port names.
constexpr uint32_t kErrorInvalidHandle = 9;      // EBADF
constexpr uint32_t kErrorNotEnoughMemory = 12;   // ENOMEM
constexpr uint32_t kErrorInvalidParameter = 22;  // EINVAL
constexpr uint32_t kErrorOperationAborted = 125; // ECANCELED

} // namespace platform
