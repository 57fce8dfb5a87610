/*
 * Implements the page-block accessors and the write-side byte builders. Each field is read or
 * stored little-endian at its byte offset in a 241-byte block. The materials text sits zero-padded
 * in its 63-byte field. The ADC bytes are rebuilt from the list selections, and a list left
 * unselected falls back to the bits the device gave.
 */
#include "CalibrationPages.h"

#include "platform/BigEndian.h"
#include "platform/Cp1251.h"

#include <algorithm>

namespace ombrel::verill {

float FloatAt(const PageBlock& page, std::size_t at) {
    return platform::GetLEFloat(page.data() + at);
}

void SetFloatAt(PageBlock& page, std::size_t at, float value) {
    platform::PutLEFloat(page.data() + at, value);
}

uint16_t U16At(const PageBlock& page, std::size_t at) {
    return static_cast<uint16_t>(platform::GetLE(page.data() + at, 2));
}

void SetU16At(PageBlock& page, std::size_t at, uint16_t value) {
    platform::PutLE(page.data() + at, value, 2);
}

uint32_t U24At(const PageBlock& page, std::size_t at) {
    return platform::GetLE(page.data() + at, 3);
}

void SetU24At(PageBlock& page, std::size_t at, uint32_t value) {
    platform::PutLE(page.data() + at, value, 3);
}

std::string MaterialsOf(const PageBlock& page) {
    const auto* begin = page.data() + kMaterials;
    const auto* end = std::find(begin, begin + kMaterialsSize, uint8_t{0});
    return std::string(begin, end);
}

// A text of exactly 63 bytes fills the field with no zero byte, and MaterialsOf then returns all
// 63.
bool SetMaterials(PageBlock& page, std::string_view cp1251) {
    if (cp1251.size() > kMaterialsSize)
        return false;
    std::fill_n(page.begin() + kMaterials, kMaterialsSize, uint8_t{0});
    std::copy(cp1251.begin(), cp1251.end(), page.begin() + kMaterials);
    return true;
}

// Example: read 0xC3, gain 5 selected, current unselected. The current code stays 3, which gives
// 0x05 | 0xC0 = 0xC5.
uint8_t AdcControlByte(uint8_t read, std::optional<uint8_t> gain, std::optional<uint8_t> current) {
    const uint8_t gainCode = gain ? *gain : Gain0Code(read);
    const uint8_t currentCode = current ? *current : CurrentControlCode(read);
    return static_cast<uint8_t>((gainCode & 0x0F) | (currentCode & 0x03) << 6);
}

uint8_t AdcGainWsByte(uint8_t read, std::optional<uint8_t> gain) {
    return gain ? *gain : GainWsCode(read);
}

// A character outside the code page does not come back unchanged from the round trip to UTF-8, and
// that mismatch is what rejects it.
std::optional<std::string> ExactCp1251(std::string_view utf8) {
    std::string bytes = platform::Utf8ToCp1251(utf8);
    if (platform::Cp1251ToUtf8(bytes) != utf8)
        return std::nullopt;
    return bytes;
}

} // namespace ombrel::verill
