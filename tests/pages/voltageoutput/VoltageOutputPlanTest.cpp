// The voltage-output page's decisions, without widgets.
#include "VoltageOutputPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vo = ombrel::voltageoutput;

namespace {

// Collects the captions of the presets that PresetsEnabledFor marks for a range code, in the order
// of Presets(). A code with no mask gives an empty list, and the table rows are compared against
// that list directly.
std::vector<std::string> EnabledPresets(uint8_t code) {
    std::vector<std::string> out;
    const auto enabled = vo::PresetsEnabledFor(code);
    if (!enabled)
        return out;
    for (std::size_t i = 0; i < vo::kPresetCount; ++i)
        if ((*enabled)[i])
            out.push_back(vo::Presets()[i].caption);
    return out;
}

TEST(VoltageOutputPlanTest, RangeTable) {
    // One row per output code: the five preset captions it enables, the caption and value of its
    // second trim point, and whether it carries calibration captions.
    struct Case {
        uint8_t code;
        std::vector<std::string> presets;
        const char* trimSecond;
        float trimPoint;
        bool calibrationCaptions;
    };
    const std::vector<std::string> r08 = {"0.8 В", "1.4 В", "2.0 В", "2.6 В", "3.2 В"};
    const std::vector<std::string> r10 = {"1.0 В", "2.0 В", "3.0 В", "4.0 В", "5.0 В"};
    const std::vector<std::string> r05 = {"0.5 В", "1.5 В", "2.5 В", "3.5 В", "4.5 В"};
    // Codes pair up: 7 and 10 share the 0.8 В presets, 8 and 11 the 1.0 В presets, and 9 and 12
    // the 0.5 В presets. Only 8 and 11 carry calibration captions, and every row's first trim
    // point is 1 В.
    const Case cases[] = {
        {7, r08, "3 В", 3.0f, false}, {10, r08, "3 В", 3.0f, false}, {8, r10, "4 В", 4.0f, true},
        {11, r10, "4 В", 4.0f, true}, {9, r05, "4 В", 4.0f, false},  {12, r05, "4 В", 4.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        EXPECT_EQ(EnabledPresets(c.code), c.presets);
        const auto row = vo::RangeOf(c.code);
        ASSERT_TRUE(row);
        EXPECT_STREQ(row->trimFirst, "1 В");
        EXPECT_STREQ(row->trimSecond, c.trimSecond);
        // calFirst is null on rows without calibration, so whether it is set is the whole flag.
        EXPECT_EQ(row->calFirst != nullptr, c.calibrationCaptions);
        if (c.calibrationCaptions) {
            EXPECT_STREQ(row->calFirst, "1 В");
            EXPECT_STREQ(row->calSecond, "5 В");
        }
        const auto trim = vo::TrimPointsOf(c.code);
        ASSERT_TRUE(trim);
        EXPECT_EQ(trim->first, 1.0f);
        EXPECT_EQ(trim->second, c.trimPoint);
    }
    // Current codes, the output off and unknown codes: nothing (the page's
    // presets and captions then stay, and the trim refuses).
    for (uint8_t code : {0, 1, 4, 6, 13, 255}) {
        EXPECT_FALSE(vo::RangeOf(code)) << int(code);
        EXPECT_FALSE(vo::PresetsEnabledFor(code)) << int(code);
        EXPECT_FALSE(vo::TrimPointsOf(code)) << int(code);
    }
    // CalibrationPointsOf follows the same rows as the calibration captions: code 8 has points
    // with a second value of 5, and code 9 has none.
    ASSERT_TRUE(vo::CalibrationPointsOf(8));
    EXPECT_EQ(vo::CalibrationPointsOf(8)->second, 5.0f);
    EXPECT_FALSE(vo::CalibrationPointsOf(9));
}

TEST(VoltageOutputPlanTest, WritePlan) {
    // The stored low value 2.0004 is finer than the page shows (2.000), so a page value of 2.0
    // counts as untouched.
    const vo::OutputValues stored{8, 0, 2.0004f, 5.2f};
    struct Case {
        const char* name;
        vo::PageValues page;
        bool valid, type, alarm;
    };
    // valid, type and alarm say whether a plan exists, whether the type is sent and whether the
    // remaining values are sent. Typing 2.0004 counts as a change because it differs from the text
    // shown (2.000), even though it equals the stored float.
    const Case cases[] = {
        {"untouched (2.0004 shown as 2.000)", {8, 0, 2.0f, 5.2f}, true, false, false},
        {"level only", {8, 1, 2.0f, 5.2f}, true, false, true},
        {"type only", {9, 0, 2.0f, 5.2f}, true, true, false},
        {"2.0004 typed over its text", {8, 0, 2.0004f, 5.2f}, true, false, true},
        {"high value changed", {8, 0, 2.0f, 5.25f}, true, false, true},
        {"invalid high value with a new type", {9, 0, 2.0f, std::nullopt}, false, false, false},
        {"no type selected", {vo::kNoCode, 1, 2.0f, 5.2f}, false, false, false},
        {"a stored level not in the list", {9, vo::kNoCode, 2.0f, 5.2f}, false, false, false},
    };
    for (const Case& c : cases) {
        const vo::WritePlan plan = vo::PlanOutputWrite(stored, c.page);
        EXPECT_EQ(plan.valid, c.valid) << c.name;
        EXPECT_EQ(plan.sendType, c.type) << c.name;
        EXPECT_EQ(plan.sendAlarm, c.alarm) << c.name;
        // A refused plan keeps the stored values, so nothing from the page replaces them.
        if (!c.valid) {
            EXPECT_EQ(plan.values, stored) << c.name;
        }
    }
    // An untouched value keeps its finer stored value; a typed one is taken.
    EXPECT_EQ(vo::PlanOutputWrite(stored, {8, 1, 2.0f, 5.2f}).values.low, 2.0004f);
    // Changing only the level still keeps 2.0004 as the low value, while a typed 2.0005 is taken
    // as typed.
    EXPECT_EQ(vo::PlanOutputWrite(stored, {8, 0, 2.0005f, 5.2f}).values.low, 2.0005f);
}

// 129 refused: everything as before, so the retry sends both; 173 refused
// after 129 passed: the device has the new type, the rest as before.
TEST(VoltageOutputPlanTest, StoredValuesAfterAFailedWrite) {
    const vo::OutputValues stored{8, 0, 0.4f, 5.2f};
    // Type 8 becomes 9 and the level and low value change too, so the plan must send both parts.
    const vo::WritePlan plan = vo::PlanOutputWrite(stored, {9, 1, 0.3f, 5.2f});
    ASSERT_TRUE(plan.sendType && plan.sendAlarm);
    // With neither part confirmed, the stored values come back unchanged, so planning again from
    // them against the same page sends both parts again.
    EXPECT_EQ(vo::ValuesAfterWrite(stored, plan, false, false), stored);
    const vo::WritePlan retry =
        vo::PlanOutputWrite(vo::ValuesAfterWrite(stored, plan, false, false), {9, 1, 0.3f, 5.2f});
    EXPECT_TRUE(retry.sendType && retry.sendAlarm);
    // With only the first flag set, the result takes the plan's type and keeps every other stored
    // field; with both flags set, it is the plan's values.
    EXPECT_EQ(vo::ValuesAfterWrite(stored, plan, true, false),
              (vo::OutputValues{9, 0, 0.4f, 5.2f}));
    EXPECT_EQ(vo::ValuesAfterWrite(stored, plan, true, true), plan.values);
}

TEST(VoltageOutputPlanTest, CalibrationWorkedExample) {
    // Worked numbers with A = 1, B = 0 and points 1 and 5: readings 1.1 and 5.3 give A' = 4 / 4.2
    // = 0.952381 and B' = 5 - 5.3 * 0.952381 = -0.047619, shown to four decimals.
    const auto k = vo::CalibratedCoefficients(1.0f, 0.0f, {1.0f, 5.0f}, 1.1f, 5.3f);
    ASSERT_TRUE(k);
    EXPECT_NEAR(k->a, 0.952381f, 1e-6f);
    EXPECT_NEAR(k->b, -0.047619f, 1e-6f);
    EXPECT_EQ(ombrel::CoefficientText(k->a), "0.9524");
    EXPECT_EQ(ombrel::CoefficientText(k->b), "-0.0476");
    // B' uses A' as the float that is written.
    const long double measured1 = 1.1f;
    const long double measured2 = 5.3f;
    // A is rounded to float before B is computed from it, so the expected B matches the written
    // float exactly, not a value taken from the unrounded quotient.
    const long double a = static_cast<float>(4.0L / (measured2 - measured1));
    EXPECT_EQ(k->b, static_cast<float>(5.0L - measured2 * a));
    // A second value below the first: a negative A', written as it is.
    EXPECT_LT(vo::CalibratedCoefficients(1.0f, 0.0f, {1.0f, 5.0f}, 5.0f, 1.0f)->a, 0.0f);
    // Equal readings leave no slope, so no coefficients are returned.
    EXPECT_FALSE(vo::CalibratedCoefficients(1.0f, 0.0f, {1.0f, 5.0f}, 2.5f, 2.5f));
}

// A calibration that computes no coefficients says why: equal readings in
// the page's own words, anything that is no finite float in the others.
TEST(VoltageOutputPlanTest, CalibrationRefusals) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string equal = "Значения измеренных напряжений не могут быть одинаковыми.";
    const std::string notANumber =
        "Рассчитанные коэффициенты не являются допустимым числом. Запись в прибор не проводилась.";
    struct Case {
        float a, first, second;
        std::string refusal; // empty: coefficients computed
    };
    // Worked bounds: one float step above 2.5 is about 2.4e-7, so A' is 4 / 2.4e-7, about 1.7e7,
    // which is still finite. Readings 1e-39 apart give 4e39, which is past the float maximum of
    // about 3.4e38.
    const Case cases[] = {
        {1.0f, 1.1f, 5.3f, ""},
        {1.0f, 2.5f, 2.5f, equal},
        {nan, 1.1f, 5.3f, notANumber},
        {1.0f, nan, 5.3f, notANumber},
        {1.0f, nan, nan, notANumber},
        {1.0f, 2.5f, std::nextafter(2.5f, 3.0f), ""},
        {1.0f, 1e-38f, 1.1e-38f, notANumber}, // differ by 1e-39: A overflows
        {3e38f, 1.0f, 3.0f, notANumber},      // A overflows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.first << " " << c.second);
        const auto k = vo::CalibratedCoefficients(c.a, 0.0f, {1.0f, 5.0f}, c.first, c.second);
        EXPECT_EQ(k.has_value(), c.refusal.empty());
        if (!k) {
            // CalibrationRefusalText sees only the readings, not the coefficients. So a NaN in A
            // still gets the not-a-number text because 1.1 and 5.3 differ, and NaN readings never
            // compare equal.
            EXPECT_EQ(ombrel::CalibrationRefusalText(c.first, c.second, equal.c_str()), c.refusal);
        }
    }
}

TEST(VoltageOutputPlanTest, Texts) {
    // The prompt repeats one set-and-enter step for each point, printing the point as a whole
    // number, and ends by naming the button caption passed in.
    EXPECT_EQ(vo::ProcedurePrompt({1.0f, 5.0f}, "Градуировка"),
              "Установите фиксированное напряжение с помощью кнопки:\n\"=> 1 В\".\n"
              "Введите истинное значение напряжения в соответствующее поле.\n\n"
              "Установите фиксированное напряжение с помощью кнопки:\n\"=> 5 В\".\n"
              "Введите истинное значение напряжения в соответствующее поле.\n\n"
              "Нажмите кнопку \"Градуировка\".");
    EXPECT_EQ(vo::FixedPointText(4.0f), "Установлено фиксированное напряжение 4 В.");
    // Error voltages print with three decimals.
    EXPECT_EQ(vo::ErrorVoltageText(1.5f), "1.500");
}

} // namespace
