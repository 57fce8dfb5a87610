/*
 * Converts the calibration pages between raw bytes and fields. A page read by command 125 is put
 * back in page order, and pages 1 and 2 are joined into one 128-byte record. The decoders read
 * little-endian floats and three-byte serials at the header's fixed positions. The encoders start
 * from zeros, store the fields at the same positions and end with a checksum over every byte
 * before it.
 */
#include "CalibrationData.h"

#include "platform/BigEndian.h"

#include <algorithm>

namespace ombrel::orn47kr {

// The sum wraps at 256 before the complement. Bytes 0xFF and 0x02 sum to 0x01, which gives 0xFE. A
// count of 0 gives 0xFF.
uint8_t CalibrationDataChecksum(const uint8_t* data, uint8_t count) {
    uint8_t sum = 0;
    for (uint8_t i = 0; i < count; ++i)
        sum = static_cast<uint8_t>(sum + data[i]);
    return static_cast<uint8_t>(~sum);
}

Page ReversedPage(const uint8_t* answer) {
    Page page;
    // Reads exactly kPageSize bytes of answer, and its last byte becomes page[0].
    std::reverse_copy(answer, answer + kPageSize, page.begin());
    return page;
}

float FloatAt(const uint8_t* data, std::size_t at) {
    return platform::GetLEFloat(data + at);
}

void SetFloatAt(uint8_t* data, std::size_t at, float value) {
    platform::PutLEFloat(data + at, value);
}

Page0Fields DecodePage0(const Page& page) {
    Page0Fields f;
    for (int i = 0; i < kPage0Floats; ++i)
        f.floats[static_cast<std::size_t>(i)] =
            FloatAt(page.data(), 4 * static_cast<std::size_t>(i));
    // Three bytes each, at 44..46 and 47..49, so a serial reads as at most 0xFFFFFF.
    f.deviceSerial = platform::GetLE(page.data() + kDeviceSerial, 3);
    f.sensorSerial = platform::GetLE(page.data() + kSensorSerial, 3);
    f.unitCode = page[kUnitCode];
    f.reedSwitch = page[kReedSwitch];
    return f;
}

Page EncodePage0(const Page0Fields& f) {
    // Zero-initialised, so bytes 53..63 after the checksum stay zero.
    Page page{};
    for (int i = 0; i < kPage0Floats; ++i)
        SetFloatAt(page.data(), 4 * static_cast<std::size_t>(i),
                   f.floats[static_cast<std::size_t>(i)]);
    platform::PutLE(page.data() + kDeviceSerial, f.deviceSerial, 3);
    platform::PutLE(page.data() + kSensorSerial, f.sensorSerial, 3);
    page[kUnitCode] = f.unitCode;
    page[kReedSwitch] = f.reedSwitch;
    // Covers bytes 0..51. Together with the checksum at 52, that makes the 53 bytes of
    // kPage0WriteLength.
    page[kPage0Checksum] = CalibrationDataChecksum(page.data(), kPage0Checksum);
    return page;
}

Record12 RecordOfPages(const Page& page1, const Page& page2) {
    Record12 record;
    std::copy(page1.begin(), page1.end(), record.begin());
    std::copy(page2.begin(), page2.end(), record.begin() + kPageSize);
    return record;
}

Record12Fields DecodeRecord12(const Record12& record) {
    Record12Fields f;
    for (int i = 0; i < kCoefficients; ++i)
        f.coefficients[static_cast<std::size_t>(i)] =
            FloatAt(record.data(), 4 * static_cast<std::size_t>(i));
    // Only the low four bits are kept on read, while EncodeRecord12 stores the whole byte.
    f.gain0 = record[kGain0] & 0x0F;
    f.gain1 = record[kGain1] & 0x0F;
    for (int r = 0; r < kTableSize; ++r)
        for (int c = 0; c < kTableSize; ++c)
            f.table[static_cast<std::size_t>(r * kTableSize + c)] =
                FloatAt(record.data(), TablePosition(r, c));
    return f;
}

Record12 EncodeRecord12(const Record12Fields& f) {
    Record12 record{};
    for (int i = 0; i < kCoefficients; ++i)
        SetFloatAt(record.data(), 4 * static_cast<std::size_t>(i),
                   f.coefficients[static_cast<std::size_t>(i)]);
    record[kGain0] = f.gain0;
    record[kGain1] = f.gain1;
    for (int r = 0; r < kTableSize; ++r)
        for (int c = 0; c < kTableSize; ++c)
            SetFloatAt(record.data(), TablePosition(r, c),
                       f.table[static_cast<std::size_t>(r * kTableSize + c)]);
    // Covers record bytes 0..89. Page 2's 27 written bytes are record bytes 64..90, checksum
    // included.
    record[kRecordChecksum] = CalibrationDataChecksum(record.data(), kRecordChecksum);
    return record;
}

std::string UnitText(uint8_t code) {
    return code < kUnitTexts.size() ? kUnitTexts[code] : "";
}

std::optional<uint8_t> UnitCodeOfText(const std::string& text) {
    for (std::size_t i = 0; i < kUnitTexts.size(); ++i)
        if (text == kUnitTexts[i])
            return static_cast<uint8_t>(i);
    return std::nullopt;
}

} // namespace ombrel::orn47kr
