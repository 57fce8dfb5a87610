/*
 * Implements the loop-current page's decisions as stateless functions over two constant tables.
 * The first is a per-range table of output codes, alarm currents, calibration points and names,
 * indexed by the range enum. The second is a preset table whose bit masks say which output type
 * codes enable each fixed current. Callers build a PageIdentity once with IdentityOf and pass it
 * to the visibility, switch, restore and coefficient-storage planners. The LUMQ helpers move A and
 * B as raw float bits in slots 7 and 8 of a record and its write block, and CalibratedCoefficients
 * derives new A and B from two measured currents.
 */
#include "LoopCurrentPlan.h"

#include <bit>
#include <cmath>
#include <limits>

namespace ombrel::loopcurrent {

namespace {

// Sets bit c of a 16-bit mask for each listed code c, so codes must be below 16 to land in it. For
// example, Codes({1, 3}) gives 0b1010, which is 10.
constexpr uint16_t Codes(std::initializer_list<uint8_t> codes) {
    uint16_t mask = 0;
    for (uint8_t c : codes)
        mask = static_cast<uint16_t>(mask | (1u << c));
    return mask;
}

// Rows follow the enum order 4-20, 0-5, 0-20, because RangeOf indexes by IndexOf(range). Each row
// gives the two codes that already count as in range, the code a switch writes, the alarm
// currents, the two points and the name.
constexpr std::array<RangeInfo, kRangeCount> kRangeTable = {{
    {{1, 3}, kOutputType4_20, 3.7f, 22.5f, 4.0f, 20.0f, "4-20"},
    {{0, 2}, kOutputType0_5, 0.04f, 5.9f, 0.1f, 5.0f, "0-5"},
    {{5, 6}, kOutputType0_20, -0.1f, 22.5f, 4.0f, 20.0f, "0-20"},
}};

// "0.0 мА" sends a current just above 0: 0 would leave fixed-current mode.
constexpr float kNearZero = 1.0E-7f;

// Bit c of codes enables the preset for output type code c. For example, 8.0 mA has Codes({1, 3}),
// so it is offered only when the type is 1 or 3. No mask contains code 4.
const std::array<PresetRow, kPresetCount> kPresets = {{
    {"Trdbtnm_0_1mA", "-0.1 мА", -0.1f, Codes({0, 2})},
    {"Trdbtn3_8mA", "3.8 мА", 3.8f, Codes({0, 1, 2, 3})},
    {"Trdbtn4_0mA", "4.0 мА", 4.0f, Codes({0, 1, 2, 3})},
    {"Trdbtn8_0mA", "8.0 мА", 8.0f, Codes({1, 3})},
    {"Trdbtn10_0mA", "10 мА ", 10.0f, Codes({5, 6})},
    {"Trdbtn12_0mA", "12.0 мА", 12.0f, Codes({1, 3})},
    {"Trdbtn15_0mA", "15 мА", 15.0f, Codes({5, 6})},
    {"Trdbtn16_0mA", "16.0 мА", 16.0f, Codes({1, 3})},
    {"Trdbtn20_0mA", "20.0 мА", 20.0f, Codes({1, 3, 5, 6})},
    {"Trdbtn20_8mA", "20.8 мА", 20.8f, Codes({1, 3})},
    {"Trdbtn22_5mA", "22.5 мА", 22.5f, Codes({5, 6})},
    {"Trdbtn0_0mA", "0.0 мА", kNearZero, Codes({0, 2, 5, 6})},
    {"Trdbtn1_25mA", "1.25 мА", 1.25f, Codes({0, 2})},
    {"Trdbtn2_5mA", "2.5 мА", 2.5f, Codes({0, 2})},
    {"Trdbtn3_75mA", "3.75 мА", 3.75f, Codes({0, 2})},
    {"Trdbtn5_0mA", "5.0 мА", 5.0f, Codes({0, 2, 5, 6})},
    {"Trdbtn5_25mA", "5.25 мА", 5.25f, Codes({0, 2})},
}};

bool IsLumqType(uint32_t type) {
    return type == kTypeE30E || type == kTypeF95F;
}

} // namespace

// Requires one of the three enumerators, because IndexOf casts the value straight to an array
// index.
const RangeInfo& RangeOf(CurrentRange range) {
    return kRangeTable[IndexOf(range)];
}

// Compares against both codes of the row. For Range0_20 these are 5 and 6, so a device already at
// 6 counts as in range and needs no switch.
bool IsCodeOfRange(CurrentRange range, uint8_t code) {
    const RangeInfo& r = RangeOf(range);
    return code == r.codes[0] || code == r.codes[1];
}

const std::array<PresetRow, kPresetCount>& Presets() {
    return kPresets;
}

// Codes of 16 or more return all false, since the mask has no bit for them. Code 4 appears in no
// mask and so also disables everything. Example: type 5 enables exactly six presets, which are 10,
// 15, 20, 22.5, 0.0 and 5.0 mA.
std::array<bool, kPresetCount> PresetsEnabledFor(uint8_t outputType) {
    std::array<bool, kPresetCount> enabled{};
    if (outputType >= 16)
        return enabled;
    for (std::size_t i = 0; i < kPresetCount; ++i)
        enabled[i] = (kPresets[i].codes >> outputType) & 1u;
    return enabled;
}

// The type and rev fields are filled first because the variant predicates called on d read them.
// Both flags are computed once here so the later planners only read them.
PageIdentity IdentityOf(uint32_t type, const DeviceRevisions& rev) {
    PageIdentity d;
    d.type = type;
    d.rev = rev;
    d.tanvor = IsTanvorDevice(type, rev.hart, d.variant2(), d.variant3());
    d.trimSupported = SupportsLoopCurrentTrim(type, rev, d.variant2(), d.variant3());
    return d;
}

// An unset field means the page leaves that group as it is. The output groups are decided only in
// service mode, while the adjustment groups are decided always. For 0xE330 with outputKind 0 or 1,
// both 0-5 groups are then overridden, even outside service mode: kind 0 shows them and kind 1
// hides them.
GroupVisibility PlanGroupVisibility(const PageIdentity& device, bool serviceMode,
                                    uint8_t outputKind) {
    GroupVisibility v;
    const uint32_t type = device.type;
    // A 0-5 mA output is assumed on 0xE0CB unless its hardware revision is 2 or it is variant 1.
    // It is also assumed on 0xE0E7 in variant 2.
    const bool orn0_5 = type == kTypeE0CB && device.rev.hardware != 2 && !device.variant1();
    const bool variant2 = type == kTypeE0E7 && device.variant2();
    if (serviceMode) {
        v.output0_5 = orn0_5 || variant2 || (type == kTypeE0E8 && device.rev.software < 27);
        v.output4_20 = (device.rev.hart >= 6 || type == kTypeE330) && type != kTypeF962;
    }
    v.adjustment0_5 = orn0_5 || variant2;
    // The 4-20 trim group shows whenever trim is supported or the device is not one of the maker's
    // own. It always shows for 0xF962.
    v.adjustment4_20 = device.trimSupported || !device.tanvor || type == kTypeF962;
    if (type == kTypeE330 && (outputKind == 0 || outputKind == 1)) {
        v.adjustment0_5 = outputKind == 0;
        v.output0_5 = outputKind == 0;
    }
    return v;
}

OutputBuffer OutputBufferOf(uint32_t type) {
    return type == kTypeE330 ? OutputBuffer::WithKind : OutputBuffer::Plain;
}

// The plan starts as a copy of the current settings, so the level carries over unchanged. When the
// type is already one of the range's codes, write stays None and nothing is sent. Otherwise type,
// low and high come from the range table. For example, switching from type 0 into 4-20 writes type
// 1, low 3.7 mA and high 22.5 mA.
SwitchPlan PlanOutputSwitch(CurrentRange range, const PageIdentity& device,
                            const OutputParams& current) {
    SwitchPlan plan;
    plan.written = current;
    if (IsCodeOfRange(range, current.type))
        return plan;
    const RangeInfo& r = RangeOf(range);
    plan.written.type = r.switchCode;
    plan.written.low = r.lowAlarm;
    plan.written.high = r.highAlarm;
    // The tests run in order. 0xE330, or any 0-20 switch, uses the two-command write. Next, the
    // LUMQ types, or a 4-20 switch on variant 1 or 3, take ParamLumq. Everything else gets one
    // plain 129.
    if (device.type == kTypeE330 || range == CurrentRange::Range0_20)
        plan.write = OutputWrite::TypeThenAlarm;
    else if (IsLumqType(device.type) ||
             (range == CurrentRange::Range4_20 && (device.variant1() || device.variant3())))
        plan.write = OutputWrite::ParamLumq;
    else
        plan.write = OutputWrite::Param;
    return plan;
}

// No range is considered here. Variant 1 or 3 selects ParamLumq for any range, and 0-20 does not
// force TypeThenAlarm as it does in the switch.
OutputWrite RestoreWriteOf(const PageIdentity& device) {
    if (device.type == kTypeE330)
        return OutputWrite::TypeThenAlarm;
    if (IsLumqType(device.type) || device.variant1() || device.variant3())
        return OutputWrite::ParamLumq;
    return OutputWrite::Param;
}

// The order matters: 0xE330 always uses the pressure block, then every range other than 4-20 uses
// CalibrK. Only a 4-20 range reaches the variant and LUMQ tests.
CoeffStorage CoeffStorageOf(CurrentRange range, const PageIdentity& device) {
    if (device.type == kTypeE330)
        return CoeffStorage::PressureBlock;
    if (range != CurrentRange::Range4_20)
        return CoeffStorage::CalibrK;
    if (device.variant1() || device.variant3())
        return CoeffStorage::PressureBlock;
    if (IsLumqType(device.type))
        return CoeffStorage::LumqRecord;
    return CoeffStorage::CalibrK;
}

// The range's coefficients sit at the block positions of the code its switch writes. For example,
// that code is 5 for 0-20.
uint8_t PressureCodeOf(CurrentRange range) {
    return RangeOf(range).switchCode;
}

// (The record is packed: its values are copied out before they are read.)
float RecordA(const S_CalibrCoeff_LUMQ& record) {
    // bit_cast reinterprets the 32-bit slot as a float with no numeric conversion.
    const uint32_t bits = record.coefficients[7];
    return std::bit_cast<float>(bits);
}

float RecordB(const S_CalibrCoeff_LUMQ& record) {
    const uint32_t bits = record.coefficients[8];
    return std::bit_cast<float>(bits);
}

S_CalibrCoeffWrite_LUMQ BuildCoeffWriteBlock(const S_CalibrCoeff_LUMQ& record,
                                             const S_TransducerInformation& transducer) {
    // The block is zero-initialised, so any field not set below goes out as zero.
    S_CalibrCoeffWrite_LUMQ block{};
    block.sensorType = record.sensorType;
    for (std::size_t i = 0; i < 9; ++i)
        block.coefficients[i] = record.coefficients[i];
    // The block holds the serial number least significant byte first.
    block.serialNumber[0] = transducer.serialNumber[2];
    block.serialNumber[1] = transducer.serialNumber[1];
    block.serialNumber[2] = transducer.serialNumber[0];
    block.lowerLimit = transducer.lowerLimit;
    block.upperLimit = transducer.upperLimit;
    block.minimumSpan = transducer.minimumSpan;
    return block;
}

// The same bits go into slots 7 and 8 of both the record and the block, so the two stay identical.
void SetRecordCoefficients(S_CalibrCoeff_LUMQ& record, S_CalibrCoeffWrite_LUMQ& block, float a,
                           float b) {
    const uint32_t bitsA = std::bit_cast<uint32_t>(a);
    const uint32_t bitsB = std::bit_cast<uint32_t>(b);
    record.coefficients[7] = bitsA;
    block.coefficients[7] = bitsA;
    record.coefficients[8] = bitsB;
    block.coefficients[8] = bitsB;
}

std::optional<Coefficients> CalibratedCoefficients(CurrentRange range, float a, float b,
                                                   float measuredLow, float measuredHigh) {
    // Equal currents would make the span zero and the division below undefined.
    if (measuredHigh == measuredLow)
        return std::nullopt;
    // K = Phi - Plo and P = Phi, held as the device's own firmware holds
    // them: 16.0 and 20.0 as floats, 4.9 as a double and 5.0 as a float.
    const double k = range == CurrentRange::Range0_5 ? 4.9 : static_cast<double>(16.0f);
    const double p =
        range == CurrentRange::Range0_5 ? static_cast<double>(5.0f) : static_cast<double>(20.0f);
    const double span = static_cast<double>(measuredHigh) - static_cast<double>(measuredLow);
    // Worked example for 4-20: a=1, b=0, measuredLow 4.1 and measuredHigh 20.1 give a span of 16,
    // so A' = 1 × 16 / 16 = 1. Then B' = 20 × 1 − 20.1 × 1 + 0 = −0.1.
    const double newA = static_cast<double>(a) * k / span;
    if (!std::isfinite(newA) || std::fabs(newA) > std::numeric_limits<float>::max())
        return std::nullopt;
    const float roundedA = static_cast<float>(newA);
    // B is computed from the already-rounded A, so it matches the float A the device will actually
    // store.
    const double newB = p * static_cast<double>(a) -
                        static_cast<double>(measuredHigh) * static_cast<double>(roundedA) +
                        static_cast<double>(b);
    if (!std::isfinite(newB) || std::fabs(newB) > std::numeric_limits<float>::max())
        return std::nullopt;
    return Coefficients{roundedA, static_cast<float>(newB)};
}

// Returns the other two ranges. 0-20 breaks out of the switch to the final return, as would any
// value outside the enum.
std::array<CurrentRange, 2> CalibrationGuardOrder(CurrentRange own) {
    switch (own) {
    case CurrentRange::Range4_20:
        return {CurrentRange::Range0_5, CurrentRange::Range0_20};
    case CurrentRange::Range0_5:
        return {CurrentRange::Range4_20, CurrentRange::Range0_20};
    case CurrentRange::Range0_20:
        break;
    }
    return {CurrentRange::Range0_5, CurrentRange::Range4_20};
}

// The range name comes from the range table and appears in both sentences.
std::string CalibrationArmedText(CurrentRange armed) {
    const std::string name = RangeOf(armed).name;
    return "Идет градуирвока токового выхода " + name + " мА.\n" +
           "Завершите или прервите градуировку токового выхода " + name + " мА.";
}

// Only 0-5 gets the 0.1 and 5 mA captions; 4-20 and 0-20 both get 4 and 20 mA. The set-current and
// enter-value lines repeat once per point, and closingWord names the button to press last.
std::string ProcedurePrompt(CurrentRange range, const char* closingWord) {
    const bool low0_5 = range == CurrentRange::Range0_5;
    const std::string lower = low0_5 ? "=> 0.1 mA" : "=> 4 mA";
    const std::string upper = low0_5 ? "=> 5 mA" : "=> 20 mA";
    const std::string set = "Установите фиксированный ток с помощью кнопки:\n";
    const std::string enter = "Введите истинное значение тока в соответствующее поле.\n";
    return set + "\"" + lower + "\".\n" + enter + "\n" + set + "\"" + upper + "\".\n" + enter +
           "\n" + "Нажмите кнопку \"" + closingWord + "\".";
}

} // namespace ombrel::loopcurrent
