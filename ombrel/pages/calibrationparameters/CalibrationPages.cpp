#include "CalibrationPages.h"

#include "platform/Cp1251.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ombrel::verill {

float FloatAt(const PageBlock& page, std::size_t at) {
    const uint32_t bits = static_cast<uint32_t>(page[at]) | static_cast<uint32_t>(page[at + 1]) << 8 |
                          static_cast<uint32_t>(page[at + 2]) << 16 |
                          static_cast<uint32_t>(page[at + 3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void SetFloatAt(PageBlock& page, std::size_t at, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (std::size_t i = 0; i < 4; ++i)
        page[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

uint16_t U16At(const PageBlock& page, std::size_t at) {
    return static_cast<uint16_t>(page[at] | page[at + 1] << 8);
}

void SetU16At(PageBlock& page, std::size_t at, uint16_t value) {
    page[at] = static_cast<uint8_t>(value);
    page[at + 1] = static_cast<uint8_t>(value >> 8);
}

uint32_t U24At(const PageBlock& page, std::size_t at) {
    return static_cast<uint32_t>(page[at]) | static_cast<uint32_t>(page[at + 1]) << 8 |
           static_cast<uint32_t>(page[at + 2]) << 16;
}

void SetU24At(PageBlock& page, std::size_t at, uint32_t value) {
    for (std::size_t i = 0; i < 3; ++i)
        page[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::string MaterialsOf(const PageBlock& page) {
    const auto* begin = page.data() + kMaterials;
    const auto* end = std::find(begin, begin + kMaterialsSize, uint8_t{0});
    return std::string(begin, end);
}

bool SetMaterials(PageBlock& page, std::string_view cp1251) {
    if (cp1251.size() > kMaterialsSize)
        return false;
    std::fill_n(page.begin() + kMaterials, kMaterialsSize, uint8_t{0});
    std::copy(cp1251.begin(), cp1251.end(), page.begin() + kMaterials);
    return true;
}

uint8_t AdcControlByte(uint8_t read, std::optional<uint8_t> gain, std::optional<uint8_t> current) {
    const uint8_t gainCode = gain ? *gain : Gain0Code(read);
    const uint8_t currentCode = current ? *current : CurrentControlCode(read);
    return static_cast<uint8_t>((gainCode & 0x0F) | (currentCode & 0x03) << 6);
}

uint8_t AdcGainWsByte(uint8_t read, std::optional<uint8_t> gain) {
    return gain ? *gain : GainWsCode(read);
}

std::optional<int64_t> ParseWholeNumber(std::string_view text, int64_t low, int64_t high) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<std::string> ExactCp1251(std::string_view utf8) {
    std::string bytes = platform::Utf8ToCp1251(utf8);
    if (platform::Cp1251ToUtf8(bytes) != utf8)
        return std::nullopt;
    return bytes;
}

} // namespace ombrel::verill
