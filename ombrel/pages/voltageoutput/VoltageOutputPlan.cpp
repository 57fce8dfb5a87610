/*
 * Implements the page's decisions as plain functions of their arguments and the constant tables
 * below, with no state of their own. An output type code picks one of three range rows; the row
 * gives the presets to enable (those at the range's quarters), the trim points and the button
 * captions. The write plan compares what the page shows with the stored output values, and
 * ValuesAfterWrite keeps only what the device accepted. The calibration's new A and B and the
 * procedures' prompt texts are built here too.
 */
#include "VoltageOutputPlan.h"

#include "NumberFormat.h"

#include <cmath>
#include <limits>

namespace ombrel::voltageoutput {

namespace {

// PresetsEnabledFor returns flags in this order, so enabled[i] belongs to kPresets[i] and to the
// i-th radio button.
const std::array<PresetRow, kPresetCount> kPresets = {{
    {"Trdbtnm_0_5V", "0.5 В", 0.5f},
    {"Trdbtnm_0_8V", "0.8 В", 0.8f},
    {"Trdbtnm_1_0V", "1.0 В", 1.0f},
    {"Trdbtnm_1_4V", "1.4 В", 1.4f},
    {"Trdbtnm_1_5V", "1.5 В", 1.5f},
    {"Trdbtnm_2_0V", "2.0 В", 2.0f},
    {"Trdbtnm_2_5V", "2.5 В", 2.5f},
    {"Trdbtnm_2_6V", "2.6 В", 2.6f},
    {"Trdbtnm_3_0V", "3.0 В", 3.0f},
    {"Trdbtnm_3_2V", "3.2 В", 3.2f},
    {"Trdbtnm_3_5V", "3.5 В", 3.5f},
    {"Trdbtnm_4_0V", "4.0 В", 4.0f},
    {"Trdbtnm_4_5V", "4.5 В", 4.5f},
    {"Trdbtnm_5_0V", "5.0 В", 5.0f},
}};

// Only the 1–5 V row names calibration captions; the nullptr of the other two rows leaves the
// calibration buttons' captions as they are.
constexpr RangeRow k08_32 = {0.8f, 3.2f, {1.0f, 3.0f}, "1 В", "3 В", nullptr, nullptr};
constexpr RangeRow k10_50 = {1.0f, 5.0f, {1.0f, 4.0f}, "1 В", "4 В", "1 В", "5 В"};
constexpr RangeRow k05_45 = {0.5f, 4.5f, {1.0f, 4.0f}, "1 В", "4 В", nullptr, nullptr};

constexpr Points kCalibrationPoints = {1.0f, 5.0f};

// Guards the cast from long double to float: a NaN, an infinity or a magnitude beyond the largest
// float is refused rather than turned into an infinite float.
bool FitsFloat(long double v) {
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

} // namespace

const std::array<PresetRow, kPresetCount>& Presets() {
    return kPresets;
}

std::optional<RangeRow> RangeOf(uint8_t outputType) {
    // Two codes share each range: 7 and 10 give 0.8–3.2 V, 8 and 11 give 1–5 V, and 9 and 12 give
    // 0.5–4.5 V.
    switch (outputType) {
    case 7:
    case 10:
        return k08_32;
    case 8:
    case 11:
        return k10_50;
    case 9:
    case 12:
        return k05_45;
    default:
        return std::nullopt;
    }
}

// A preset is enabled when it lies within 1e-4 V of low + span × quarter / 4, which absorbs float
// rounding. For code 7 (0.8–3.2 V, span 2.4) that is 0.8, 1.4, 2.0, 2.6 and 3.2 V. For code 9 it
// is 0.5, 1.5, 2.5, 3.5 and 4.5 V.
std::optional<std::array<bool, kPresetCount>> PresetsEnabledFor(uint8_t outputType) {
    const std::optional<RangeRow> range = RangeOf(outputType);
    if (!range)
        return std::nullopt;
    std::array<bool, kPresetCount> enabled{};
    const float span = range->high - range->low;
    for (std::size_t i = 0; i < kPresetCount; ++i)
        for (int quarter = 0; quarter <= 4; ++quarter)
            if (std::fabs(kPresets[i].volts - (range->low + span * quarter / 4.0f)) < 1e-4f)
                enabled[i] = true;
    return enabled;
}

std::optional<Points> TrimPointsOf(uint8_t storedType) {
    const std::optional<RangeRow> range = RangeOf(storedType);
    if (!range)
        return std::nullopt;
    return range->trim;
}

std::optional<Points> CalibrationPointsOf(uint8_t shownType) {
    if (shownType != kCalibrationType)
        return std::nullopt;
    return kCalibrationPoints;
}

// When any input is unknown, the plan stays invalid: it sends nothing, and its values are the
// stored ones. An unchanged voltage keeps the stored float rather than the parsed text, so that
// rounding to 3 decimals never alters it.
WritePlan PlanOutputWrite(const OutputValues& stored, const PageValues& page) {
    WritePlan plan;
    plan.values = stored;
    if (page.type == kNoCode || page.level == kNoCode || !page.low || !page.high)
        return plan;
    plan.valid = true;
    plan.sendType = page.type != stored.type;
    const bool lowChanged = ChangedAsShown(*page.low, stored.low, kErrorVoltageDecimals);
    const bool highChanged = ChangedAsShown(*page.high, stored.high, kErrorVoltageDecimals);
    plan.sendAlarm = page.level != stored.level || lowChanged || highChanged;
    plan.values.type = page.type;
    plan.values.level = page.level;
    if (lowChanged)
        plan.values.low = *page.low;
    if (highChanged)
        plan.values.high = *page.high;
    return plan;
}

// Example: the plan sends both commands, 129 passes and 173 is refused, so the stored values are
// returned with only the new type. When 129 fails, the stored values come back unchanged even if
// 173 passed.
OutputValues ValuesAfterWrite(const OutputValues& stored, const WritePlan& plan, bool typePassed,
                              bool alarmPassed) {
    const bool typeDone = !plan.sendType || typePassed;
    const bool alarmDone = !plan.sendAlarm || alarmPassed;
    if (typeDone && alarmDone)
        return plan.values;
    OutputValues values = stored;
    if (plan.sendType && typePassed)
        values.type = plan.values.type;
    return values;
}

std::string ErrorVoltageText(float volts) {
    return FixedText(volts, kErrorVoltageDecimals);
}

std::optional<Coefficients> CalibratedCoefficients(float a, float b, Points points,
                                                   float measuredFirst, float measuredSecond) {
    // Equal measured values would make the division by measuredSpan a division by zero.
    if (measuredFirst == measuredSecond)
        return std::nullopt;
    using X = long double;
    const X pointSpan = static_cast<X>(points.second) - static_cast<X>(points.first);
    const X measuredSpan = static_cast<X>(measuredSecond) - static_cast<X>(measuredFirst);
    const X newA = pointSpan / measuredSpan * static_cast<X>(a);
    if (!FitsFloat(newA))
        return std::nullopt;
    const float roundedA = static_cast<float>(newA);
    // B is computed from the already rounded A, so the pair stored is consistent. Example: points
    // 1 and 5, A = 1, B = 0, measured 1.1 and 5.3. Then A' = 4 / 4.2 ≈ 0.952381, and B' = 5 − 5.3
    // × 0.952381 ≈ −0.047619.
    const X newB = static_cast<X>(points.second) * static_cast<X>(a) -
                   static_cast<X>(measuredSecond) * static_cast<X>(roundedA) + static_cast<X>(b);
    if (!FitsFloat(newB))
        return std::nullopt;
    return Coefficients{roundedA, static_cast<float>(newB)};
}

std::string VoltsText(float volts) {
    return FormatGeneral(static_cast<double>(volts), 15, 0);
}

// The "set" and "enter" lines are repeated once for each point, and the prompt ends by naming the
// button to press next.
std::string ProcedurePrompt(Points points, const char* closingWord) {
    const std::string set = "Установите фиксированное напряжение с помощью кнопки:\n";
    const std::string enter = "Введите истинное значение напряжения в соответствующее поле.\n";
    return set + "\"=> " + VoltsText(points.first) + " В\".\n" + enter + "\n" + set + "\"=> " +
           VoltsText(points.second) + " В\".\n" + enter + "\n" + "Нажмите кнопку \"" + closingWord +
           "\".";
}

std::string FixedPointText(float volts) {
    return "Установлено фиксированное напряжение " + VoltsText(volts) + " В.";
}

} // namespace ombrel::voltageoutput
