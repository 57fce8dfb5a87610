// The calibration-data pages of the 0xF962 (commands 125 and 126): three
// pages of 64 positions, page 0 the sensor and device parameters, pages 1
// and 2 one record of 128 positions with the T(Ws) and P(U) coefficients.
// Command 125 answers a page's positions in reverse order; command 126
// takes them in page order. No Qt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ombrel::orn47kr {

inline constexpr std::size_t kPageSize = 64;
using Page = std::array<uint8_t, kPageSize>;
using Record12 = std::array<uint8_t, 2 * kPageSize>;

// What command 126 sends of each page.
inline constexpr std::size_t kPage0WriteLength = 53;
inline constexpr std::size_t kPage1WriteLength = 64;
inline constexpr std::size_t kPage2WriteLength = 27;

// The complement of the 8-bit sum of count bytes.
uint8_t CalibrationDataChecksum(const uint8_t* data, uint8_t count);

// A page as command 125 gives it, in page order.
Page ReversedPage(const uint8_t* answer);

float FloatAt(const uint8_t* data, std::size_t at);
void SetFloatAt(uint8_t* data, std::size_t at, float value);

// Page 0.
inline constexpr int kPage0Floats = 11; // at 0, 4, .., 40
inline constexpr std::size_t kDeviceSerial = 44;
inline constexpr std::size_t kSensorSerial = 47;
inline constexpr std::size_t kUnitCode = 50;
inline constexpr std::size_t kReedSwitch = 51;
inline constexpr std::size_t kPage0Checksum = 52;

struct Page0Fields {
    std::array<float, kPage0Floats> floats{};
    uint32_t deviceSerial = 0;
    uint32_t sensorSerial = 0;
    uint8_t unitCode = 0;
    uint8_t reedSwitch = 0;
};
Page0Fields DecodePage0(const Page& page);
// The page as written: the fields, the checksum at 52, zeros after it.
Page EncodePage0(const Page0Fields& fields);

// Pages 1 and 2.
inline constexpr int kCoefficients = 6; // M0, M1, S0..S3 at 0, 4, .., 20
inline constexpr std::size_t kGain0 = 24;
inline constexpr std::size_t kGain1 = 25;
inline constexpr int kTableSize = 4;
constexpr std::size_t TablePosition(int row, int column) {
    return 26 + 16 * static_cast<std::size_t>(row) + 4 * static_cast<std::size_t>(column);
}
inline constexpr std::size_t kRecordChecksum = 90;

struct Record12Fields {
    std::array<float, kCoefficients> coefficients{};
    uint8_t gain0 = 0; // the gain codes (bits 0..3 of their bytes when read)
    uint8_t gain1 = 0;
    std::array<float, kTableSize * kTableSize> table{}; // row by row
};
// The record of the two pages as read (each reversed by itself).
Record12 RecordOfPages(const Page& page1, const Page& page2);
Record12Fields DecodeRecord12(const Record12& record);
// The record as written: the fields, the checksum at 90, zeros after it.
Record12 EncodeRecord12(const Record12Fields& fields);

// The transmitter's unit codes 0..9 and their texts.
inline constexpr std::array<const char*, 10> kUnitTexts = {
    "Па", "кПа", "МПа", "кгс/см2", "кгс/м2", "мм рт. ст.", "мм вод. ст.", "Бар", "мБар", "Атм"};
std::string UnitText(uint8_t code);
std::optional<uint8_t> UnitCodeOfText(const std::string& text);

inline constexpr std::array<const char*, 2> kReedSwitchTexts = {"Разблокирован", "Заблокирован"};
// The gains 2^k of the codes 0..5.
inline constexpr std::array<const char*, 6> kGainTexts = {"1", "2", "4", "8", "16", "32"};

} // namespace ombrel::orn47kr
