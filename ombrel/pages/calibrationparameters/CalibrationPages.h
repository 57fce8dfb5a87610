// The calibration-parameter pages of the pressure transmitters (commands 125
// and 126): the 241-byte page blocks, their fields, the code texts of the
// page's lists and the number formats. No Qt.
//
// A page block is what command 125 gives and command 126 takes: byte 0 the
// page number, bytes 1..240 the page. Multi-byte integers and floats are
// little-endian.
#pragma once

#include "NumberFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ombrel::verill {

inline constexpr std::size_t kPageSize = 241;
using PageBlock = std::array<uint8_t, kPageSize>;

// Page 0, the sensor description.
inline constexpr std::size_t kMinPressure = 1;
inline constexpr std::size_t kMaxUpLimit = 5;
inline constexpr std::size_t kMinValueRange = 9;
inline constexpr std::size_t kSensorType = 14;
inline constexpr std::size_t kPressureKind = 15;
inline constexpr std::size_t kMaterials = 17;
inline constexpr std::size_t kMaterialsSize = 63;
inline constexpr std::size_t kTempMin = 80;
inline constexpr std::size_t kTempMax = 82;
inline constexpr std::size_t kSensorSerial = 88;
// Page 1, the T(Ws) coefficients and the ADC settings.
inline constexpr std::size_t kM0 = 1; // M0, M1, S0..S3: six floats
inline constexpr std::size_t kAdcControl = 25;
inline constexpr std::size_t kAdcGainWs = 26;
// Page 2, the P(U) table.
inline constexpr int kTableRows = 10;
inline constexpr int kTableColumns = 6;
constexpr std::size_t TablePosition(int row, int column) {
    return 1 + 24 * static_cast<std::size_t>(row) + 4 * static_cast<std::size_t>(column);
}

// The three page-0 floats in the order the write checks them.
inline constexpr std::array<std::size_t, 3> kPage0Floats = {kMinPressure, kMaxUpLimit,
                                                            kMinValueRange};
// The six page-1 floats: M0, M1, S0..S3.
constexpr std::size_t Page1Float(int index) {
    return kM0 + 4 * static_cast<std::size_t>(index);
}

float FloatAt(const PageBlock& page, std::size_t at);
void SetFloatAt(PageBlock& page, std::size_t at, float value);
uint16_t U16At(const PageBlock& page, std::size_t at);
void SetU16At(PageBlock& page, std::size_t at, uint16_t value);
uint32_t U24At(const PageBlock& page, std::size_t at);
void SetU24At(PageBlock& page, std::size_t at, uint32_t value);

// The materials text: the bytes up to the first zero byte (all 63 when none
// is), code page 1251.
std::string MaterialsOf(const PageBlock& page);
// Zeroes the field and stores the text; false, the page untouched, when it
// takes more than 63 bytes.
bool SetMaterials(PageBlock& page, std::string_view cp1251);

// The code texts of the lists; the index is the code.
inline constexpr std::array<const char*, 2> kSensorTypeTexts = {"Резистивный", "Емкостной"};
inline constexpr std::array<const char*, 6> kPressureKindTexts = {"ДА",  "ДИ", "ДД",
                                                                  "ДИВ", "ДВ", "ДГ"};
inline constexpr std::array<const char*, 7> kGainTexts = {"1", "2", "4", "8", "16", "32", "64"};
inline constexpr std::array<const char*, 3> kCurrentControlTexts = {"Выключен", "210 мкА",
                                                                    "420 мкА"};

// The text of a code; empty when no item stands for it.
template <std::size_t N>
std::string TextOfCode(const std::array<const char*, N>& texts, unsigned code) {
    return code < N ? texts[code] : "";
}
// The code of an item text; nothing for any other text (no selection).
template <std::size_t N>
std::optional<uint8_t> CodeOfText(const std::array<const char*, N>& texts, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == texts[i])
            return static_cast<uint8_t>(i);
    return std::nullopt;
}

// What the ADC lists show of bytes 25 and 26.
inline uint8_t Gain0Code(uint8_t adcControl) {
    return adcControl & 0x0F;
}
inline uint8_t GainWsCode(uint8_t adcGainWs) {
    return adcGainWs & 0x0F;
}
inline uint8_t CurrentControlCode(uint8_t adcControl) {
    return adcControl >> 6;
}
// Byte 25 for a write: the gain code in bits 0..3, the current-control code
// in bits 6..7, bits 4..5 clear. A list without a selection keeps the code
// that the device's byte holds.
uint8_t AdcControlByte(uint8_t read, std::optional<uint8_t> gain, std::optional<uint8_t> current);
// Byte 26 for a write: the gain code (the whole byte); without a selection
// the code that the device's byte holds.
uint8_t AdcGainWsByte(uint8_t read, std::optional<uint8_t> gain);

// The code page 1251 bytes of a UTF-8 text; nothing when a character has no
// place in the code page.
std::optional<std::string> ExactCp1251(std::string_view utf8);

} // namespace ombrel::verill
