// State of a simulated device behind the maker's commands 122 to 135 and the pressure calibration
// write.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace hartsim {

// What command 122 answers.
enum class Layout122 : uint8_t {
    CalibrK,   // the two current-output coefficients A and B (8 bytes)
    AdcCodes4, // four ADC codes (16 bytes): 0xF962
    AdcCodes5, // five ADC codes (20 bytes); no expanded type is known to answer so, a test
               // chooses it
};

// How commands 125 and 126 select what they carry.
enum class Layout125 : uint8_t {
    CoefficientBlocks,    // a block number, then the block (lengths by block number)
    CoefficientRecord,    // 125 without data: sensor type and nine words; 126 with 52 bytes:
                          // 0xE30E, 0xF95F
    PressureCalibration,  // a page number, then 240 bytes: 0xE330 and the revision variants 1
                          // and 3 (0xE0CB of device revision 2 and up, 0xE0E7 of device
                          // revision 3 with hardware revision 2 and up)
    CalibrationDataPages, // a page number, then up to a page of data: 0xF962
};

// The layout of commands 132 to 135.
enum class IndicationLayout : uint8_t {
    ThreeBytes, // byte 0, digits, display mode
    TwoBytes,   // digits, display mode: revision variants 1 and 3
};
enum class ProtectionLayout : uint8_t {
    ThreeBytes, // keypad password (16 bits), access byte
    TwoBytes,   // reed-switch access, button access: revision variants 1 and 3
    OneByte,    // button access: 0xE330
};

// Lengths of the coefficient blocks of commands 125 and 126 by block number; block 8 can only be
// written.
inline constexpr std::array<uint8_t, 9> kCoefficientBlockLength = {89, 26, 240, 20, 1,
                                                                   28, 16, 16,  4};
inline constexpr uint8_t kReadableCoefficientBlocks = 8;
// Pages of the pressure calibration parameters (240 bytes each) and of the calibration data of
// 0xF962 (64 bytes each).
inline constexpr uint8_t kPressurePages = 4;
inline constexpr std::size_t kPressurePageLength = 240;
inline constexpr uint8_t kCalibrationDataPages = 3;
inline constexpr std::size_t kCalibrationDataPageLength = 64;

struct StoreMaker122 {
    Layout122 layout122 = Layout122::CalibrK;
    Layout125 layout125 = Layout125::CoefficientBlocks;
    // Command 128 answers an eleventh byte, the output kind (0xE330).
    bool currentOutputKind = false;
    // Commands 129 and 131 refuse values with the codes of the family of 0xE30E and 0xF95F.
    bool lumqCodes = false;
    IndicationLayout indication = IndicationLayout::ThreeBytes;
    // Display modes 0 to 5 (0xE330, which has process profiles) instead of 0 to 2.
    bool extendedDisplayModes = false;
    ProtectionLayout protection = ProtectionLayout::ThreeBytes;

    // Commands 122 and 123: the current-output coefficients and the ADC codes.
    float calibrA = 1.0f;
    float calibrB = 0.0f;
    std::array<uint32_t, 5> adcCodes = {0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F, 0x10111213};
    // Command 123 with one byte: the factory parameters were stored with this guard byte.
    unsigned factoryParameterWrites = 0;
    uint8_t lastFactoryGuard = 0;

    // Commands 125 and 126.
    std::array<std::vector<uint8_t>, 9> coefficientBlocks;
    uint8_t sensorType = 0;
    std::array<uint32_t, 9> coefficients = {};
    std::array<uint8_t, 3> sensorSerial = {}; // most significant first, as on the wire
    float lowerLimit = 0.0f;
    float upperLimit = 0.0f;
    float minimumSpan = 0.0f;
    std::map<uint8_t, std::vector<uint8_t>> pressurePages;
    std::map<uint8_t, std::vector<uint8_t>> calibrationDataPages;

    // Commands 128 and 129.
    uint8_t outputType = 1; // 4-20 mA
    uint8_t alarmLevel = 0;
    float lowAlarmCurrent = 3.6f;
    float highAlarmCurrent = 22.0f;
    uint8_t outputKind = 0;

    // Commands 130 and 131.
    float linearisation = 0.0f;
    float cutoffThreshold = 0.0f;
    float hysteresisWidth = 0.0f;

    // Commands 132 and 133.
    uint8_t indicationByte0 = 0;
    uint8_t digits = 2;
    uint8_t displayMode = 0;

    // Commands 134 and 135.
    uint16_t keypadPassword = 0;
    uint8_t access = 0;
    uint8_t reedAccess = 0;
    uint8_t buttonAccess = 0;
};

} // namespace hartsim
