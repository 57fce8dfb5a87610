// One byte as a one-character code page 1251 text (a NUL byte gives a text
// holding one NUL). Shared by the modem protocol and the calibration pages.
#pragma once

#include <cstdint>
#include <string>

inline std::string CharToText(uint8_t byte) {
    return std::string(1, static_cast<char>(byte));
}
