/*
 * Turns what one poll left in the device object into what the monitor page shows.
 * BuildMonitorSample first decides whether the poll counts. It then collects the raw values either
 * from the command-9 slots or from commands 3 and 2. It drops the "not used" values, then formats,
 * colours and scales the rest. The other functions give the status hint, the report table's
 * captions and row cells, and the clamped poll period. No function keeps state, so each result
 * depends only on its arguments.
 */
#include "MonitorSample.h"

#include "NumberFormat.h"

#include <charconv>
#include <cstring>

namespace ombrel {

namespace {

// A poll with a nonzero error code still counts when its response code equals this, but only for
// the types Accepted names.
constexpr uint8_t kAcceptedWithResponseCode = 6;
// The same bounds as the range that BuildMonitorPage gives TudPeriodOfPolling.
constexpr int kMinPeriod = 1;
constexpr int kMaxPeriod = 32767;

// Compares bit patterns rather than floats because the "not used" marker 0x7FA00000 is an IEEE 754
// NaN, and a NaN never compares equal to anything, itself included.
uint32_t BitsOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The display format of each value: fixed, precision, digits.
struct Format {
    bool fixed;
    int precision;
    int digits;
};
// Rows follow MonitorValue order, so PV is the only value in the general form and the other five
// are fixed.
constexpr Format kFormats[kMonitorValueCount] = {
    {false, 6, 6}, {true, 15, 1}, {true, 15, 0}, {true, 15, 3}, {true, 15, 1}, {true, 15, 3},
};

// An error code of zero accepts every type, whatever the response code.
bool Accepted(const MonitorSnapshot& poll) {
    if (poll.errorCode == 0)
        return true;
    if (poll.responseCode != kAcceptedWithResponseCode)
        return false;
    return poll.type == kTypeE330 || poll.type == kTypeE0E8 ||
           (poll.type == kTypeE0E7 && IsRevisionVariant2(poll.type, poll.revisions));
}

// The types whose command-9 values are coloured by their status.
bool ColouredType(const MonitorSnapshot& poll) {
    // Only the caller decides to colour, and only in the command-9 layout (see coloured below).
    switch (poll.type) {
    case kTypeE30E:
    case kTypeF95F:
    case kTypeE330:
    case kTypeE0CB:
        return true;
    case kTypeE0E7:
        return IsRevisionVariant3(poll.type, poll.revisions);
    default:
        return false;
    }
}

// The types whose percent of range comes a hundred times too large from
// software revisions below 7.
bool PercentInHundredths(const MonitorSnapshot& poll) {
    // For these types the percent is scaled by 0.01, so a raw 5000 is shown as 50.
    switch (poll.type) {
    case kTypeE0CA:
    case kTypeE1F1:
    case kTypeE1F2:
    case kTypeE199:
    case kTypeE19A:
    case kTypeE19B:
    case kTypeE30E:
    case kTypeF95F:
        return poll.revisions.software < 7;
    default:
        return false;
    }
}

// One raw value of the layout before the rules are applied.
struct Raw {
    // A slot with inLayout false keeps shown false. With hasUnit false the unit code is one this
    // file sets rather than one the device sent, so the "not used" check looks at the bits alone.
    bool inLayout = false;
    float value = 0.0f;
    bool hasUnit = false;
    uint8_t unitCode = 0;
    uint8_t status = 0;
};

// A command-9 slot brings its own unit code and status byte.
Raw FromSlot(const S_DeviceVariableWithStatus& slot) {
    return {true, slot.value, true, slot.unitsCode, slot.status};
}

} // namespace

// For example, universal revision 7 on any type but kTypeF962 uses command 9. kTypeE330 already
// uses it from revision 5. kTypeF962 never uses it, and other types up to revision 6 use commands
// 3 and 2.
bool UsesCommand9Layout(uint32_t type, uint8_t universalRevision) {
    return (universalRevision > 6 && type != kTypeF962) ||
           (type == kTypeE330 && universalRevision >= 5);
}

MonitorSample BuildMonitorSample(const MonitorSnapshot& poll) {
    MonitorSample out;
    // Only the low byte is kept, so an error code of 0x1213 gives "13h".
    out.errorCell = ByteToHex(static_cast<uint8_t>(poll.errorCode & 0xFF)) + "h";
    out.statusCell = ByteToHex(poll.fieldDeviceStatus) + "h";
    out.accepted = Accepted(poll);
    // A refused sample keeps its error and status cells, but none of its values are shown.
    if (!out.accepted)
        return out;

    std::array<Raw, kMonitorValueCount> raw{};
    out.command9 = UsesCommand9Layout(poll.type, poll.revisions.hart);
    if (out.command9) {
        // kTypeE330 maps all six slots in order. The other types put slot 3 into the percent and
        // slot 4 into the current, so their QV stays out of the layout.
        if (poll.type == kTypeE330) {
            for (std::size_t i = 0; i < kMonitorValueCount; ++i)
                raw[i] = FromSlot(poll.variables[i]);
        } else {
            raw[kMonitorPV] = FromSlot(poll.variables[0]);
            raw[kMonitorSV] = FromSlot(poll.variables[1]);
            raw[kMonitorTV] = FromSlot(poll.variables[2]);
            raw[kMonitorPercent] = FromSlot(poll.variables[3]);
            raw[kMonitorCurrent] = FromSlot(poll.variables[4]);
        }
    } else {
        // The status is 0 in this layout, and it is never used here because colouring needs
        // command 9.
        const S_DynamicVariables& d = poll.dynamic;
        raw[kMonitorPV] = {true, d.primaryValue, true, d.primaryUnitsCode, 0};
        raw[kMonitorSV] = {true, d.secondaryValue, true, d.secondaryUnitsCode, 0};
        // Leaves TV out of the layout for kTypeF962.
        if (poll.type == kTypeF962) {
            // No command 2: the percent is the third value of command 3, the
            // current its loop current; both go by the percent's bits.
            raw[kMonitorPercent] = {true, d.tertiaryValue, false, kPercentUnitCode, 0};
            raw[kMonitorCurrent] = {true, d.loopCurrent, false, kMilliampereUnitCode, 0};
        } else {
            raw[kMonitorTV] = {true, d.tertiaryValue, true, d.tertiaryUnitsCode, 0};
            raw[kMonitorPercent] = {true, poll.percentOfRange, false, kPercentUnitCode, 0};
            raw[kMonitorCurrent] = {true, poll.loopCurrent, false, kMilliampereUnitCode, 0};
        }
    }

    const bool coloured = out.command9 && ColouredType(poll);
    const bool f962Pair = !out.command9 && poll.type == kTypeF962;
    for (std::size_t i = 0; i < kMonitorValueCount; ++i) {
        const Raw& r = raw[i];
        if (!r.inLayout)
            continue;
        // "Not used" is told by the bits the device sent, before any scaling.
        const Raw& judged = f962Pair && i == kMonitorCurrent ? raw[kMonitorPercent] : r;
        // A value with a unit needs both the marker bits and unit code 250 to count as "not used".
        const bool notUsed = BitsOf(judged.value) == kNotUsedValueBits &&
                             (!judged.hasUnit || judged.unitCode == kNotUsedUnitCode);
        if (notUsed)
            continue;
        float value = r.value;
        // The scaling comes after the "not used" check, so that check always sees the device's raw
        // bits.
        if (i == kMonitorPercent && PercentInHundredths(poll))
            value = static_cast<float>(value * 0.01);
        MonitorShownValue& v = out.values[i];
        v.shown = true;
        v.value = value;
        v.text =
            FormatFloatValue(kFormats[i].fixed, kFormats[i].precision, kFormats[i].digits, value);
        // QV is never coloured, even for a coloured type.
        if (coloured && i != kMonitorQV)
            v.colour = MonitorStatusColour(r.status);
        v.unitCode = r.unitCode;
    }
    return out;
}

// Bit 7 and bit 6 of the status byte are tested independently, and either one alone gives the
// middle colour.
uint32_t MonitorStatusColour(uint8_t status) {
    const bool good = status & 0x80;
    const bool notLimited = status & 0x40;
    if (good && notLimited)
        return 0xCCFFCC;
    if (good || notLimited)
        return 0xAAFFFF;
    return 0x7280FA;
}

std::string MeasurementStatusHint(uint32_t type, uint8_t status) {
    // Every other type gets an empty hint, whatever its status.
    if (type != kTypeE30E && type != kTypeF95F)
        return {};
    const bool a = status & 0x80;
    const bool b = status & 0x40;
    if (a && b)
        return "Статус измерений: нормальный";
    if (a || b)
        return "Статус измерений: низкая точность";
    return "Статус измерений: плохой";
}

std::array<std::string, 6> MonitorColumnCaptions(const std::array<std::string, 6>& unitLabels) {
    // PV, the percent and the current keep their bare unit labels, while SV, TV and QV get the
    // variable's number as a prefix.
    return {unitLabels[kMonitorPV],          "2-я/" + unitLabels[kMonitorSV],
            "3-я/" + unitLabels[kMonitorTV], "4-я/" + unitLabels[kMonitorQV],
            unitLabels[kMonitorPercent],     unitLabels[kMonitorCurrent]};
}

std::vector<std::string> MonitorRowCells(uint32_t type, const std::string& time,
                                         const std::array<std::string, 6>& editTexts,
                                         const std::string& errorCell,
                                         const std::string& statusCell) {
    const std::string none = "---";
    // noSV implies noTV, and QV is shown only for kTypeE330.
    const bool noSV = type == kTypeE30E || type == kTypeF95F;
    const bool noTV = noSV || type == kTypeF962;
    return {time,
            editTexts[kMonitorPV],
            noSV ? none : editTexts[kMonitorSV],
            noTV ? none : editTexts[kMonitorTV],
            type == kTypeE330 ? editTexts[kMonitorQV] : none,
            editTexts[kMonitorPercent],
            editTexts[kMonitorCurrent],
            errorCell,
            statusCell};
}

// The whole text must be an integer: "10s" or " 10" gives nothing. "-5" is clamped to 1 and
// "99999" to 32767, but a number beyond long long's range fails in from_chars and gives nothing.
std::optional<int> PollPeriodOfText(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    long long number = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    if (number > kMaxPeriod)
        return kMaxPeriod;
    if (number < kMinPeriod)
        return kMinPeriod;
    return static_cast<int>(number);
}

} // namespace ombrel
