// The maker's commands 122 to 135 and the pressure calibration write.
//
// The families lay some of these commands out differently; a device takes
// its layouts from its expanded device type (and revisions) in
// InitMaker122, and the handlers follow its store:
// - 0xE330: pressure calibration pages (125, 126), command 128 with the
//   output kind, one-byte protection, display modes 0 to 5;
// - revision variants 1 (0xE0CB of device revision 2 and up) and 3 (0xE0E7
//   of device revision 3 with hardware revision 2 and up): pressure
//   calibration pages, two-byte indication and protection;
// - 0xE30E, 0xF95F: the 37-byte coefficient record of 125 and the 52-byte
//   write of 126, and their own refusal codes of 129 and 131;
// - 0xF962: four ADC codes (122) and calibration-data pages (125, 126);
// - every other type: the current-output coefficients (122), coefficient
//   blocks by number (125, 126), three-byte indication and protection.
// Five ADC codes (122) belong to no known type; a test chooses them.
#include "CommandTable.h"
#include "Device.h"
#include "Families.h"
#include "OutputRange.h"

#include <algorithm>
#include <cmath>

namespace hartsim {

namespace {

// Refusal codes of these commands.
namespace code {
// 125, 126: no such coefficient block or page.
constexpr uint8_t InvalidBlock = 11;
// 125, 126 of the pressure calibration pages: no such page.
constexpr uint8_t InvalidPage = 2;
// 129.
constexpr uint8_t InvalidOutputType = 2;
constexpr uint8_t InvalidAlarmLevel = 13;
constexpr uint8_t LowAlarmTooSmall = 14;
constexpr uint8_t LowAlarmTooLarge = 15;
constexpr uint8_t HighAlarmTooSmall = 16;
constexpr uint8_t HighAlarmTooLarge = 17;
// 129 of the family of 0xE30E and 0xF95F.
constexpr uint8_t LumqInvalidOutputType = 9;
constexpr uint8_t LumqInvalidAlarmLevel = 10;
constexpr uint8_t LumqLowAlarmTooSmall = 12;
constexpr uint8_t LumqLowAlarmTooLarge = 13;
constexpr uint8_t LumqHighAlarmTooSmall = 15;
constexpr uint8_t LumqHighAlarmTooLarge = 28;
constexpr uint8_t LumqBothAlarmsOutOfRange = 29;
// 133.
constexpr uint8_t TooManyDigits = 9;
constexpr uint8_t InvalidDisplayMode = 10;
constexpr uint8_t InvalidDigitsAndMode = 11;
// 135.
constexpr uint8_t InvalidReedAccess = 9;
constexpr uint8_t InvalidButtonAccess = 10;
constexpr uint8_t InvalidReedAndButtonAccess = 11;
} // namespace code

// What the device accepts.
constexpr uint8_t kMaxOutputType = 12;
constexpr std::array<uint8_t, 5> kAlarmLevels = {0, 1, 240, 241, 242};
constexpr float kLinearisationMax = 100.0f;
constexpr float kCutoffMax = 20.0f;
constexpr float kHysteresisMax = 10.0f;
constexpr uint8_t kMaxDigits = 3;
constexpr uint16_t kMaxKeypadPassword = 9999;

// Whether v lies in [low, high] (a NaN does not).
bool Within(float v, float low, float high) {
    return v >= low && v <= high;
}

// Command 122: the current-output coefficients A and B, or the ADC codes.
Reply ReadCalibration122(Device& device, const Request&) {
    const StoreMaker122& s = device.maker122;
    DataWriter out;
    switch (s.layout122) {
    case Layout122::CalibrK:
        out.Float(s.calibrA).Float(s.calibrB);
        break;
    case Layout122::AdcCodes4:
    case Layout122::AdcCodes5: {
        const std::size_t n = s.layout122 == Layout122::AdcCodes4 ? 4 : 5;
        for (std::size_t i = 0; i < n; ++i)
            out.U32(s.adcCodes[i]);
        break;
    }
    }
    return out.Ok();
}

// Command 123 with one byte (store the factory parameters; the byte is the
// caller's guard) or with the two coefficients A and B. The factory-settings
// requests of the command (no data, or a two-byte password) belong to the
// Factory family.
Reply Write123(Device& device, const Request& request) {
    StoreMaker122& s = device.maker122;
    const std::size_t n = request.data.size();
    if (n == 0 || n == 2)
        return Reply::Pass();
    if (n == 1) {
        const std::optional<uint8_t>& guard = device.factory.guard;
        if (guard && request.data[0] != *guard)
            return Reply::Error(rc::UpdateFailure);
        ++s.factoryParameterWrites;
        s.lastFactoryGuard = request.data[0];
        return Reply::Ok();
    }
    if (auto refused = RequireData(request, 8))
        return *refused;
    DataReader in(request);
    s.calibrA = in.Float();
    s.calibrB = in.Float();
    return DataWriter().Float(s.calibrA).Float(s.calibrB).Ok();
}

// Command 124: a new device identifier, which is also the low three bytes of
// the device's unique address. The answer goes out on the address the
// request came to; from then on the device answers only at its new address.
Reply WriteDeviceId(Device& device, const Request& request) {
    if (auto refused = RequireData(request, 3))
        return *refused;
    const uint32_t id = DataReader(request).U24();
    device.profile.deviceId = id;
    return DataWriter().U24(id).Ok();
}

// The pressure calibration page of a page number, or null.
std::vector<uint8_t>* PressurePage(StoreMaker122& s, uint8_t page) {
    auto it = s.pressurePages.find(page);
    return it == s.pressurePages.end() ? nullptr : &it->second;
}

std::vector<uint8_t>* CalibrationDataPage(StoreMaker122& s, uint8_t page) {
    auto it = s.calibrationDataPages.find(page);
    return it == s.calibrationDataPages.end() ? nullptr : &it->second;
}

DataWriter CoefficientRecord(const StoreMaker122& s) {
    DataWriter out;
    out.U8(s.sensorType);
    for (uint32_t w : s.coefficients)
        out.U32(w);
    return out;
}

// Command 125: a coefficient block, the coefficient record, a pressure
// calibration page or a calibration-data page.
Reply Read125(Device& device, const Request& request) {
    StoreMaker122& s = device.maker122;
    if (s.layout125 == Layout125::CoefficientRecord)
        return CoefficientRecord(s).Ok();
    if (auto refused = RequireData(request, 1))
        return *refused;
    const uint8_t number = request.data[0];
    switch (s.layout125) {
    case Layout125::PressureCalibration: {
        const std::vector<uint8_t>* page = PressurePage(s, number);
        if (!page)
            return Reply::Error(code::InvalidPage);
        return DataWriter().U8(number).Bytes(*page).Ok();
    }
    case Layout125::CalibrationDataPages: {
        // The page's positions in reverse order: position 63 first.
        const std::vector<uint8_t>* page = CalibrationDataPage(s, number);
        if (!page)
            return Reply::Error(code::InvalidBlock);
        const std::vector<uint8_t> reversed(page->rbegin(), page->rend());
        return DataWriter().U8(number).Bytes(reversed).Ok();
    }
    case Layout125::CoefficientBlocks:
    case Layout125::CoefficientRecord:
        break;
    }
    if (number >= kReadableCoefficientBlocks)
        return Reply::Error(code::InvalidBlock);
    return DataWriter().U8(number).Bytes(s.coefficientBlocks[number]).Ok();
}

// Command 126: writes what command 125 reads. A coefficient block and the
// coefficient record are echoed as stored, a pressure calibration page
// likewise (page number first); a calibration-data page gets no data back.
Reply Write126(Device& device, const Request& request) {
    StoreMaker122& s = device.maker122;
    if (s.layout125 == Layout125::CoefficientRecord) {
        if (auto refused = RequireData(request, 52))
            return *refused;
        DataReader in(request);
        s.sensorType = in.U8();
        for (uint32_t& w : s.coefficients)
            w = in.U32();
        for (uint8_t& b : s.sensorSerial)
            b = in.U8();
        s.lowerLimit = in.Float();
        s.upperLimit = in.Float();
        s.minimumSpan = in.Float();
        DataWriter out = CoefficientRecord(s);
        out.Bytes(s.sensorSerial).Float(s.lowerLimit).Float(s.upperLimit).Float(s.minimumSpan);
        return out.Ok();
    }
    if (auto refused = RequireData(request, 1))
        return *refused;
    const uint8_t number = request.data[0];
    const std::span<const uint8_t> content(request.data.data() + 1, request.data.size() - 1);
    switch (s.layout125) {
    case Layout125::PressureCalibration: {
        if (auto refused = RequireData(request, 1 + kPressurePageLength))
            return *refused;
        std::vector<uint8_t>* page = PressurePage(s, number);
        if (!page)
            return Reply::Error(code::InvalidPage);
        std::copy_n(content.begin(), kPressurePageLength, page->begin());
        return DataWriter().U8(number).Bytes(*page).Ok();
    }
    case Layout125::CalibrationDataPages: {
        std::vector<uint8_t>* page = CalibrationDataPage(s, number);
        if (!page)
            return Reply::Error(code::InvalidBlock);
        if (content.size() > page->size())
            return Reply::Error(rc::DeviceSpecificError);
        std::copy(content.begin(), content.end(), page->begin());
        return Reply::Ok();
    }
    case Layout125::CoefficientBlocks:
    case Layout125::CoefficientRecord:
        break;
    }
    if (number >= kCoefficientBlockLength.size())
        return Reply::Error(code::InvalidBlock);
    const std::size_t length = kCoefficientBlockLength[number];
    if (auto refused = RequireData(request, 1 + length))
        return *refused;
    std::vector<uint8_t>& block = s.coefficientBlocks[number];
    block.assign(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(length));
    return DataWriter().U8(number).Bytes(block).Ok();
}

// Command 128: output type, alarm level, low and high alarm current (and the
// output kind on 0xE330).
Reply ReadCurrentOutput(Device& device, const Request&) {
    const StoreMaker122& s = device.maker122;
    DataWriter out;
    out.U8(s.outputType).U8(s.alarmLevel).Float(s.lowAlarmCurrent).Float(s.highAlarmCurrent);
    if (s.currentOutputKind)
        out.U8(s.outputKind);
    return out.Ok();
}

// Command 129: the output type alone (one byte, echoed), or the four
// current-output parameters (ten bytes, echoed).
Reply WriteCurrentOutput(Device& device, const Request& request) {
    StoreMaker122& s = device.maker122;
    const bool lumq = s.lumqCodes;
    if (auto refused = RequireData(request, 1))
        return *refused;
    DataReader in(request);
    const uint8_t type = in.U8();
    const uint8_t invalidType = lumq ? code::LumqInvalidOutputType : code::InvalidOutputType;
    if (request.data.size() == 1) {
        if (type > kMaxOutputType)
            return Reply::Error(invalidType);
        s.outputType = type;
        return DataWriter().U8(type).Ok();
    }
    if (auto refused = RequireData(request, 10))
        return *refused;
    const uint8_t level = in.U8();
    const float low = in.Float();
    const float high = in.Float();
    if (type > kMaxOutputType)
        return Reply::Error(invalidType);
    if (std::find(kAlarmLevels.begin(), kAlarmLevels.end(), level) == kAlarmLevels.end())
        return Reply::Error(lumq ? code::LumqInvalidAlarmLevel : code::InvalidAlarmLevel);
    // The alarm currents (a voltage output's error voltages) are judged in
    // the range of the output type written.
    const std::optional<VoltageRange> voltage = VoltageRangeOf(s.outputKind, type);
    const AlarmLimits limits = voltage ? voltage->errors : Alarm129LimitsOf(OutputRangeOf(type));
    const bool lowOk = Within(low, limits.low.low, limits.low.high);
    const bool highOk = Within(high, limits.high.low, limits.high.high);
    if (lumq && !lowOk && !highOk)
        return Reply::Error(code::LumqBothAlarmsOutOfRange);
    if (!lowOk) {
        const bool small = !(low > limits.low.high);
        if (lumq)
            return Reply::Error(small ? code::LumqLowAlarmTooSmall : code::LumqLowAlarmTooLarge);
        return Reply::Error(small ? code::LowAlarmTooSmall : code::LowAlarmTooLarge);
    }
    if (!highOk) {
        const bool small = !(high > limits.high.high);
        if (lumq)
            return Reply::Error(small ? code::LumqHighAlarmTooSmall : code::LumqHighAlarmTooLarge);
        return Reply::Error(small ? code::HighAlarmTooSmall : code::HighAlarmTooLarge);
    }
    s.outputType = type;
    s.alarmLevel = level;
    s.lowAlarmCurrent = low;
    s.highAlarmCurrent = high;
    return DataWriter().U8(type).U8(level).Float(low).Float(high).Ok();
}

// Command 130: linearisation, cut-off threshold, hysteresis width.
Reply ReadSqrtRelation(Device& device, const Request&) {
    const StoreMaker122& s = device.maker122;
    return DataWriter()
        .Float(s.linearisation)
        .Float(s.cutoffThreshold)
        .Float(s.hysteresisWidth)
        .Ok();
}

// The refusal of command 131 for the values out of range (0 when all fit).
uint8_t SqrtRelationRefusal(bool lumq, float lin, float cutoff, float hysteresis) {
    const bool linOk = Within(lin, 0.0f, kLinearisationMax);
    const bool cutoffOk = Within(cutoff, 0.0f, kCutoffMax);
    const bool hysteresisOk = Within(hysteresis, 0.0f, kHysteresisMax);
    // Too small unless greater than the maximum (a NaN counts as too small).
    const bool linSmall = !(lin > kLinearisationMax);
    const bool cutoffSmall = !(cutoff > kCutoffMax);
    const bool hysteresisSmall = !(hysteresis > kHysteresisMax);
    if (!lumq) {
        if (!linOk)
            return linSmall ? 8 : 9;
        if (!cutoffOk)
            return cutoffSmall ? 10 : 11;
        if (!hysteresisOk)
            return hysteresisSmall ? 12 : 13;
        return 0;
    }
    const int wrong = !linOk + !cutoffOk + !hysteresisOk;
    if (wrong == 3)
        return 66;
    if (wrong == 2)
        return linOk ? 65 : (cutoffOk ? 29 : 28);
    if (!linOk)
        return linSmall ? 9 : 10;
    if (!cutoffOk)
        return cutoffSmall ? 11 : 12;
    if (!hysteresisOk)
        return hysteresisSmall ? 13 : 15;
    return 0;
}

// Command 131: the three values of command 130, echoed.
Reply WriteSqrtRelation(Device& device, const Request& request) {
    StoreMaker122& s = device.maker122;
    if (auto refused = RequireData(request, 12))
        return *refused;
    DataReader in(request);
    const float lin = in.Float();
    const float cutoff = in.Float();
    const float hysteresis = in.Float();
    if (uint8_t refusal = SqrtRelationRefusal(s.lumqCodes, lin, cutoff, hysteresis))
        return Reply::Error(refusal);
    s.linearisation = lin;
    s.cutoffThreshold = cutoff;
    s.hysteresisWidth = hysteresis;
    return ReadSqrtRelation(device, request);
}

DataWriter Indication(const StoreMaker122& s) {
    DataWriter out;
    if (s.indication == IndicationLayout::ThreeBytes)
        out.U8(s.indicationByte0);
    out.U8(s.digits).U8(s.displayMode);
    return out;
}

// Command 132: (byte 0,) digits, display mode.
Reply ReadIndication(Device& device, const Request&) {
    return Indication(device.maker122).Ok();
}

// Command 133: the bytes of command 132, echoed.
Reply WriteIndication(Device& device, const Request& request) {
    StoreMaker122& s = device.maker122;
    const bool three = s.indication == IndicationLayout::ThreeBytes;
    if (auto refused = RequireData(request, three ? 3 : 2))
        return *refused;
    DataReader in(request);
    const uint8_t byte0 = three ? in.U8() : s.indicationByte0;
    const uint8_t digits = in.U8();
    const uint8_t mode = in.U8();
    const bool digitsOk = digits <= kMaxDigits;
    const bool modeOk = mode <= (s.extendedDisplayModes ? 5 : 2);
    if (!digitsOk && !modeOk)
        return Reply::Error(code::InvalidDigitsAndMode);
    if (!digitsOk)
        return Reply::Error(code::TooManyDigits);
    if (!modeOk)
        return Reply::Error(code::InvalidDisplayMode);
    s.indicationByte0 = byte0;
    s.digits = digits;
    s.displayMode = mode;
    return Indication(s).Ok();
}

DataWriter Protection(const StoreMaker122& s) {
    DataWriter out;
    switch (s.protection) {
    case ProtectionLayout::ThreeBytes:
        out.U16(s.keypadPassword).U8(s.access);
        break;
    case ProtectionLayout::TwoBytes:
        out.U8(s.reedAccess).U8(s.buttonAccess);
        break;
    case ProtectionLayout::OneByte:
        out.U8(s.buttonAccess);
        break;
    }
    return out;
}

// Command 134: the protection settings in the device's layout.
Reply ReadProtection(Device& device, const Request&) {
    return Protection(device.maker122).Ok();
}

uint8_t AccessRefusal(bool reedOk, bool buttonOk) {
    if (!reedOk && !buttonOk)
        return code::InvalidReedAndButtonAccess;
    if (!reedOk)
        return code::InvalidReedAccess;
    return buttonOk ? 0 : code::InvalidButtonAccess;
}

// Command 135: the bytes of command 134, echoed. Each access is 0 (not
// allowed) or 1 (allowed); the keypad password has four decimal digits.
Reply WriteProtection(Device& device, const Request& request) {
    StoreMaker122& s = device.maker122;
    DataReader in(request);
    switch (s.protection) {
    case ProtectionLayout::ThreeBytes: {
        if (auto refused = RequireData(request, 3))
            return *refused;
        const uint16_t password = in.U16();
        const uint8_t access = in.U8();
        if (password > kMaxKeypadPassword)
            return Reply::Error(rc::DeviceSpecificError);
        if (uint8_t refusal = AccessRefusal(true, (access >> 1) <= 1))
            return Reply::Error(refusal);
        s.keypadPassword = password;
        s.access = access;
        break;
    }
    case ProtectionLayout::TwoBytes: {
        if (auto refused = RequireData(request, 2))
            return *refused;
        const uint8_t reed = in.U8();
        const uint8_t button = in.U8();
        if (uint8_t refusal = AccessRefusal(reed <= 1, button <= 1))
            return Reply::Error(refusal);
        s.reedAccess = reed;
        s.buttonAccess = button;
        break;
    }
    case ProtectionLayout::OneByte: {
        if (auto refused = RequireData(request, 1))
            return *refused;
        const uint8_t button = in.U8();
        if (uint8_t refusal = AccessRefusal(true, button <= 1))
            return Reply::Error(refusal);
        s.buttonAccess = button;
        break;
    }
    }
    return Protection(s).Ok();
}

// Content that shows where each byte came from: byte i of block b is
// b * 16 + i (mod 256).
std::vector<uint8_t> Pattern(uint8_t block, std::size_t length) {
    std::vector<uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(block * 16 + i);
    return bytes;
}

// Little-endian fields of the calibration pages.
void PutLE(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value, std::size_t width) {
    platform::PutLE(bytes.data() + at, value, width);
}

void PutLEFloat(std::vector<uint8_t>& bytes, std::size_t at, float value) {
    platform::PutLEFloat(bytes.data() + at, value);
}

// The complement of the 8-bit sum of the first count bytes.
uint8_t Checksum(const std::vector<uint8_t>& bytes, std::size_t from, std::size_t count) {
    unsigned sum = 0;
    for (std::size_t i = from; i < from + count; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>(~sum);
}

// The pressure calibration pages of the revision variants 1 and 3 as a
// sensor holds them; stored without the page number (page position p is
// byte p - 1). The bytes that no field names keep the pattern.
void PlausiblePressurePages(StoreMaker122& s) {
    std::vector<uint8_t>& p0 = s.pressurePages[0];
    PutLEFloat(p0, 1 - 1, -100.0f); // minimum pressure
    PutLEFloat(p0, 5 - 1, 1600.0f); // maximum upper limit
    PutLEFloat(p0, 9 - 1, 0.16f);   // minimum range
    p0[14 - 1] = 1;                 // capacitive
    PutLE(p0, 15 - 1, 2, 2);        // differential pressure
    const char materials[] = "316L";
    std::fill_n(p0.begin() + 16, 63, uint8_t{0});
    std::copy_n(materials, 4, p0.begin() + 16);
    PutLE(p0, 80 - 1, static_cast<uint16_t>(-40), 2);
    PutLE(p0, 82 - 1, 85, 2);
    PutLE(p0, 88 - 1, 1234567, 3); // sensor serial number

    std::vector<uint8_t>& p1 = s.pressurePages[1];
    const float coefficients[] = {0.5f, -1.25f, 0.001f, 1.0f, 2.5e-5f, -3.0f};
    for (std::size_t i = 0; i < 6; ++i)
        PutLEFloat(p1, 4 * i, coefficients[i]);
    p1[25 - 1] = 0xB3; // gain 8, 420 uA, bits 4..5 set
    p1[26 - 1] = 0x24; // gain 16, high bits set
    const float outputs[] = {0.0f, 1.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < 4; ++i)
        PutLEFloat(p1, 27 - 1 + 4 * i, outputs[i]);

    std::vector<uint8_t>& p2 = s.pressurePages[2];
    for (std::size_t r = 0; r < 10; ++r)
        for (std::size_t c = 0; c < 6; ++c)
            PutLEFloat(p2, 24 * r + 4 * c, static_cast<float>(r) + static_cast<float>(c) / 7.0f);
}

// The calibration-data pages of the 0xF962 in page order, with their
// checksums; positions that no write covers keep the pattern.
void PlausibleCalibrationData(StoreMaker122& s) {
    std::vector<uint8_t>& p0 = s.calibrationDataPages[0];
    const float page0[] = {1.0f, 1.0f, 0.0f, 160.0f, 0.0f, 160.0f, 0.0f, 1.0f, 0.0f, 2621.0f, 0.5f};
    for (std::size_t i = 0; i < 11; ++i)
        PutLEFloat(p0, 4 * i, page0[i]);
    PutLE(p0, 44, 123456, 3); // device serial number
    PutLE(p0, 47, 654321, 3); // sensor serial number
    p0[50] = 1;               // kPa
    p0[51] = 1;               // reed switch locked
    p0[52] = Checksum(p0, 0, 52);

    // Pages 1 and 2 as one record of 128 positions.
    std::vector<uint8_t> record(s.calibrationDataPages[1]);
    record.insert(record.end(), s.calibrationDataPages[2].begin(), s.calibrationDataPages[2].end());
    const float coefficients[] = {0.5f, -1.25f, 0.001f, 1.0f, 2.5e-5f, -3.0f};
    for (std::size_t i = 0; i < 6; ++i)
        PutLEFloat(record, 4 * i, coefficients[i]);
    record[24] = 0x23; // gain 8, high bits set
    record[25] = 0x00; // gain 1
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 4; ++c)
            PutLEFloat(record, 26 + 16 * r + 4 * c,
                       1.5f * static_cast<float>(r) - static_cast<float>(c));
    record[90] = Checksum(record, 0, 90);
    std::copy_n(record.begin(), 64, s.calibrationDataPages[1].begin());
    std::copy_n(record.begin() + 64, 64, s.calibrationDataPages[2].begin());
}

} // namespace

void RegisterMaker122(CommandTable& table) {
    table.Add(122, ReadCalibration122);
    table.Add(123, Write123);
    table.Add(124, WriteDeviceId);
    table.Add(125, Read125);
    table.Add(126, Write126);
    table.Add(128, ReadCurrentOutput);
    table.Add(129, WriteCurrentOutput);
    table.Add(130, ReadSqrtRelation);
    table.Add(131, WriteSqrtRelation);
    table.Add(132, ReadIndication);
    table.Add(133, WriteIndication);
    table.Add(134, ReadProtection);
    table.Add(135, WriteProtection);
}

void InitMaker122(Device& device) {
    const DeviceProfile& p = device.profile;
    StoreMaker122& s = device.maker122;
    const bool variant1 = p.expandedType == 0xE0CB && p.deviceRevision >= 2;
    const bool variant3 =
        p.expandedType == 0xE0E7 && p.deviceRevision == 3 && p.hardwareRevision >= 2;
    const bool twoRelay = p.expandedType == 0xE330;
    const bool lumq = p.expandedType == 0xE30E || p.expandedType == 0xF95F;
    const bool dataPages = p.expandedType == 0xF962;

    if (dataPages)
        s.layout122 = Layout122::AdcCodes4;
    if (twoRelay || variant1 || variant3)
        s.layout125 = Layout125::PressureCalibration;
    else if (lumq)
        s.layout125 = Layout125::CoefficientRecord;
    else if (dataPages)
        s.layout125 = Layout125::CalibrationDataPages;
    s.currentOutputKind = twoRelay;
    s.lumqCodes = lumq;
    s.extendedDisplayModes = twoRelay;
    if (variant1 || variant3) {
        s.indication = IndicationLayout::TwoBytes;
        s.protection = ProtectionLayout::TwoBytes;
    } else if (twoRelay) {
        s.protection = ProtectionLayout::OneByte;
    }

    for (uint8_t b = 0; b < s.coefficientBlocks.size(); ++b)
        s.coefficientBlocks[b] = Pattern(b, kCoefficientBlockLength[b]);
    for (uint8_t page = 0; page < kPressurePages; ++page)
        s.pressurePages[page] = Pattern(page, kPressurePageLength);
    for (uint8_t page = 0; page < kCalibrationDataPages; ++page)
        s.calibrationDataPages[page] = Pattern(page, kCalibrationDataPageLength);
    if (variant1 || variant3)
        PlausiblePressurePages(s);
    if (dataPages)
        PlausibleCalibrationData(s);
    for (std::size_t i = 0; i < s.coefficients.size(); ++i)
        s.coefficients[i] = 0x01000000u * static_cast<uint32_t>(i + 1) + static_cast<uint32_t>(i);
}

} // namespace hartsim
