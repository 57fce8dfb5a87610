#include "platform/SystemError.h"

#include <cstring>

namespace platform {
namespace {
thread_local uint32_t tLastError = 0;
}

uint32_t GetLastSystemError() { return tLastError; }
void SetLastSystemError(uint32_t code) { tLastError = code; }

std::string SystemErrorText(uint32_t code) {
    char buf[256] = {};
    // GNU strerror_r returns the text (possibly a static string).
    const char* text = ::strerror_r(static_cast<int>(code), buf, sizeof buf);
    return text ? std::string(text) : std::string();
}

} // namespace platform
