// The loop-current page's decisions on tables: presets, group visibility,
// the output-type switch, where the coefficients live, the write block, the
// calibration formula and the change test of a typed coefficient.
#include "LoopCurrentPlan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

namespace lc = ombrel::loopcurrent;
using lc::CurrentRange;

namespace {

// Builds the page identity from a type and revisions. The default {7, 1, 1, 1} covers every case
// whose result does not hang on the revision.
lc::PageIdentity Device(uint32_t type, ombrel::DeviceRevisions rev = {7, 1, 1, 1}) {
    return lc::IdentityOf(type, rev);
}

// Joins the names of the enabled presets, each followed by one space, in the order of the Presets
// table. One EXPECT_EQ can then check both which presets are enabled and their order. An empty
// string means the code enables none.
std::string EnabledNames(uint8_t code) {
    std::string out;
    const auto enabled = lc::PresetsEnabledFor(code);
    for (std::size_t i = 0; i < lc::kPresetCount; ++i)
        if (enabled[i])
            out += std::string(lc::Presets()[i].name) + " ";
    return out;
}

// Output-type codes pair up: 1 and 3 share one preset set, 0 and 2 share another, and 5 and 6 a
// third. Every other code listed, up to 255, enables nothing. Trdbtn3_8mA and Trdbtn4_0mA appear
// in both the code-1 and code-0 sets, so the sets overlap and are not split into disjoint groups.
TEST(LoopCurrentPlanTest, PresetsByOutputType) {
    EXPECT_EQ(EnabledNames(1), "Trdbtn3_8mA Trdbtn4_0mA Trdbtn8_0mA Trdbtn12_0mA Trdbtn16_0mA "
                               "Trdbtn20_0mA Trdbtn20_8mA ");
    EXPECT_EQ(EnabledNames(3), EnabledNames(1));
    EXPECT_EQ(EnabledNames(0), "Trdbtnm_0_1mA Trdbtn3_8mA Trdbtn4_0mA Trdbtn0_0mA Trdbtn1_25mA "
                               "Trdbtn2_5mA Trdbtn3_75mA Trdbtn5_0mA Trdbtn5_25mA ");
    EXPECT_EQ(EnabledNames(2), EnabledNames(0));
    EXPECT_EQ(EnabledNames(5), "Trdbtn10_0mA Trdbtn15_0mA Trdbtn20_0mA Trdbtn22_5mA Trdbtn0_0mA "
                               "Trdbtn5_0mA ");
    EXPECT_EQ(EnabledNames(6), EnabledNames(5));
    for (uint8_t code : {4, 7, 8, 9, 10, 11, 12, 13, 16, 255})
        EXPECT_EQ(EnabledNames(code), "") << int(code);
    // "0.0 мА" does not send 0, which would leave fixed-current mode.
    EXPECT_EQ(lc::Presets()[11].current, 1.0E-7f);
}

// One expected visibility row. Each optional field is compared with the GroupVisibility field of
// the same name. A nullopt expects the plan to give no value for that group at all, rather than
// shown or hidden.
struct VisibilityCase {
    const char* name;
    uint32_t type;
    ombrel::DeviceRevisions rev;
    bool service;
    uint8_t kind;
    std::optional<bool> out4_20, out0_5, adj4_20, adj0_5;
};

// The service flag and the kind byte change the answer only for some identities. Foreign type
// 0x1234 at revision 7 gives no output decision outside service, and shows neither output at
// revision 5. 0xE330 with kind 0 outside service shows both adjustment groups, while kind 2 does
// not. The 4-20 adjustment stays visible in every row except 0xE0E8 at software 26.
TEST(LoopCurrentPlanTest, GroupsByIdentityAndMode) {
    using std::nullopt;
    const VisibilityCase cases[] = {
        {"foreign device, service", 0x1234, {7, 1, 1, 1}, true, 0, true, false, true, false},
        {"foreign device, user", 0x1234, {7, 1, 1, 1}, false, 0, nullopt, nullopt, true, false},
        {"foreign revision 5", 0x1234, {5, 1, 1, 1}, true, 0, false, false, true, false},
        {"0xE330 kind 0 outside service",
         0xE330,
         {5, 1, 1, 1},
         false,
         0,
         nullopt,
         true,
         true,
         true},
        {"0xE330 kind 1", 0xE330, {5, 1, 1, 1}, true, 1, true, false, true, false},
        {"0xE330 voltage kind keeps",
         0xE330,
         {5, 1, 1, 1},
         false,
         2,
         nullopt,
         nullopt,
         true,
         false},
        {"0xF962", 0xF962, {7, 1, 1, 1}, true, 0, false, false, true, false},
        {"0xE0CB hardware 1, device 1", 0xE0CB, {6, 1, 1, 1}, true, 0, true, true, true, true},
        {"0xE0CB hardware 2", 0xE0CB, {6, 1, 1, 2}, true, 0, true, false, true, false},
        {"0xE0CB variant 1", 0xE0CB, {6, 2, 1, 1}, true, 0, true, false, true, false},
        {"0xE0E7 variant 2", 0xE0E7, {6, 1, 19, 2}, true, 0, true, true, true, true},
        {"0xE0E8 software 26", 0xE0E8, {6, 1, 26, 2}, true, 0, true, true, false, false},
        {"0xE0E8 software 28 trims", 0xE0E8, {6, 1, 28, 2}, true, 0, true, false, true, false},
    };
    // Each group is compared on its own and tagged with the case name, so a failure names both the
    // row and the group.
    for (const VisibilityCase& c : cases) {
        const lc::GroupVisibility v =
            lc::PlanGroupVisibility(Device(c.type, c.rev), c.service, c.kind);
        EXPECT_EQ(v.output4_20, c.out4_20) << c.name;
        EXPECT_EQ(v.output0_5, c.out0_5) << c.name;
        EXPECT_EQ(v.adjustment4_20, c.adj4_20) << c.name;
        EXPECT_EQ(v.adjustment0_5, c.adj0_5) << c.name;
    }
}

// Expected outcome of switching to a range from a given current output-type code: the kind of
// write the plan makes and the type code it writes.
struct SwitchCase {
    const char* name;
    uint32_t type;
    ombrel::DeviceRevisions rev;
    CurrentRange range;
    uint8_t code;
    lc::OutputWrite write;
    uint8_t writtenType;
};

// The written code follows the preset pairs: 4-20 keeps 1 or 3, 0-5 keeps 0 or 2, 0-20 keeps 5 or
// 6, and a code already in the range needs no write. Any other code is replaced by 1, 0 or 5. The
// family picks the write kind, and 0-20 uses TypeThenAlarm in every family shown.
TEST(LoopCurrentPlanTest, SwitchPlanByTypeRangeAndCode) {
    using W = lc::OutputWrite;
    const ombrel::DeviceRevisions v1{6, 2, 1, 1}; // 0xE0CB variant 1
    const ombrel::DeviceRevisions plain{7, 1, 1, 1};
    const SwitchCase cases[] = {
        {"0xE330 4-20 at 3", 0xE330, plain, CurrentRange::Range4_20, 3, W::None, 3},
        {"0xE330 4-20 at 0", 0xE330, plain, CurrentRange::Range4_20, 0, W::TypeThenAlarm, 1},
        {"0xE330 0-5 at 2", 0xE330, plain, CurrentRange::Range0_5, 2, W::None, 2},
        {"0xE330 0-5 at 1", 0xE330, plain, CurrentRange::Range0_5, 1, W::TypeThenAlarm, 0},
        {"0xE330 0-20 at 6", 0xE330, plain, CurrentRange::Range0_20, 6, W::None, 6},
        {"0xE330 0-20 at 1", 0xE330, plain, CurrentRange::Range0_20, 1, W::TypeThenAlarm, 5},
        {"0xE30E 4-20 at 1", 0xE30E, plain, CurrentRange::Range4_20, 1, W::None, 1},
        {"0xE30E 4-20 at 0", 0xE30E, plain, CurrentRange::Range4_20, 0, W::ParamLumq, 1},
        {"0xE30E 0-5 at 1", 0xE30E, plain, CurrentRange::Range0_5, 1, W::ParamLumq, 0},
        {"0xE30E 0-20 at 1", 0xE30E, plain, CurrentRange::Range0_20, 1, W::TypeThenAlarm, 5},
        {"0xE0CB variant 1 4-20 at 0", 0xE0CB, v1, CurrentRange::Range4_20, 0, W::ParamLumq, 1},
        {"0xE0CB variant 1 0-5 at 1", 0xE0CB, v1, CurrentRange::Range0_5, 1, W::Param, 0},
        {"0xE0CB variant 1 0-20 at 1", 0xE0CB, v1, CurrentRange::Range0_20, 1, W::TypeThenAlarm, 5},
        {"foreign 4-20 at 3", 0x1234, plain, CurrentRange::Range4_20, 3, W::None, 3},
        {"foreign 4-20 at 2", 0x1234, plain, CurrentRange::Range4_20, 2, W::Param, 1},
        {"foreign 0-5 at 1", 0x1234, plain, CurrentRange::Range0_5, 1, W::Param, 0},
        {"foreign 0-20 at 1", 0x1234, plain, CurrentRange::Range0_20, 1, W::TypeThenAlarm, 5},
    };
    for (const SwitchCase& c : cases) {
        // Every case starts from the same alarm level 240 and limits 3.6 and 21.0. This lets the
        // checks below tell values the plan kept from those it replaced.
        const lc::OutputParams current{c.code, 240, 3.6f, 21.0f};
        const lc::SwitchPlan plan = lc::PlanOutputSwitch(c.range, Device(c.type, c.rev), current);
        EXPECT_EQ(plan.write, c.write) << c.name;
        EXPECT_EQ(plan.written.type, c.writtenType) << c.name;
        EXPECT_EQ(plan.written.level, 240) << c.name; // the alarm level stays
        // With no write the old low limit 3.6 survives. Any write takes both limits from RangeOf,
        // for example 0.04 as the 0-5 low alarm and -0.1 as the 0-20 one.
        if (c.write == W::None) {
            EXPECT_EQ(plan.written.low, 3.6f) << c.name;
        } else {
            EXPECT_EQ(plan.written.low, lc::RangeOf(c.range).lowAlarm) << c.name;
            EXPECT_EQ(plan.written.high, lc::RangeOf(c.range).highAlarm) << c.name;
        }
    }
    EXPECT_EQ(lc::RangeOf(CurrentRange::Range0_5).lowAlarm, 0.04f);
    EXPECT_EQ(lc::RangeOf(CurrentRange::Range0_20).lowAlarm, -0.1f);

    // The restore writes back as the device's family takes it.
    EXPECT_EQ(lc::RestoreWriteOf(Device(0xE330)), W::TypeThenAlarm);
    EXPECT_EQ(lc::RestoreWriteOf(Device(0xF95F)), W::ParamLumq);
    EXPECT_EQ(lc::RestoreWriteOf(Device(0xE0CB, v1)), W::ParamLumq);
    EXPECT_EQ(lc::RestoreWriteOf(Device(0x1234)), W::Param);
    // Only 0xE330 keeps its settings in the buffer with the output kind.
    EXPECT_EQ(lc::OutputBufferOf(0xE330), lc::OutputBuffer::WithKind);
    EXPECT_EQ(lc::OutputBufferOf(0xE30E), lc::OutputBuffer::Plain);
}

// Of the types shown, only 0xE330 keeps all three ranges in the pressure block. 0xE0CB variant 1
// and 0xE0E7 with v3 do so for 4-20 only. 0xE30E and 0xF95F keep 4-20 in the LUMQ record. 0-5 on
// 0xE0CB variant 1 and 0xF95F falls back to CalibrK, like the foreign type. PressureCodeOf gives
// the same codes the switch writes: 1, 0 and 5.
TEST(LoopCurrentPlanTest, CoefficientStorage) {
    using S = lc::CoeffStorage;
    const ombrel::DeviceRevisions v1{6, 2, 1, 1};
    const ombrel::DeviceRevisions v3{6, 3, 1, 2};
    EXPECT_EQ(lc::CoeffStorageOf(CurrentRange::Range4_20, Device(0xE330)), S::PressureBlock);
    EXPECT_EQ(lc::CoeffStorageOf(CurrentRange::Range0_5, Device(0xE330)), S::PressureBlock);
    EXPECT_EQ(lc::CoeffStorageOf(CurrentRange::Range0_20, Device(0xE330)), S::PressureBlock);
    EXPECT_EQ(lc::CoeffStorageOf(CurrentRange::Range4_20, Device(0xE0CB, v1)), S::PressureBlock);
    EXPECT_EQ(lc::CoeffStorageOf(CurrentRange::Range4_20, Device(0xE0E7, v3)), S::PressureBlock);
    EXPECT_EQ(lc::CoeffStorageOf(CurrentRange::Range0_5, Device(0xE0CB, v1)), S::CalibrK);
    EXPECT_EQ(lc::CoeffStorageOf(CurrentRange::Range4_20, Device(0xE30E)), S::LumqRecord);
    EXPECT_EQ(lc::CoeffStorageOf(CurrentRange::Range4_20, Device(0xF95F)), S::LumqRecord);
    EXPECT_EQ(lc::CoeffStorageOf(CurrentRange::Range0_5, Device(0xF95F)), S::CalibrK);
    EXPECT_EQ(lc::CoeffStorageOf(CurrentRange::Range4_20, Device(0x1234)), S::CalibrK);
    EXPECT_EQ(lc::PressureCodeOf(CurrentRange::Range4_20), 1);
    EXPECT_EQ(lc::PressureCodeOf(CurrentRange::Range0_5), 0);
    EXPECT_EQ(lc::PressureCodeOf(CurrentRange::Range0_20), 5);
}

// The nine record coefficients are 0x11111111 times 1 to 9, so each word differs from the rest and
// any shift or swap of them shows up.
TEST(LoopCurrentPlanTest, WriteBlockFromTheRecordAndCommand14) {
    S_CalibrCoeff_LUMQ record{};
    record.sensorType = 7;
    for (uint32_t i = 0; i < 9; ++i)
        record.coefficients[i] = 0x11111111u * (i + 1);
    S_TransducerInformation ti{};
    ti.serialNumber[0] = 0xAA; // most significant
    ti.serialNumber[1] = 0xBB;
    ti.serialNumber[2] = 0xCC;
    ti.upperLimit = 250.0f;
    ti.lowerLimit = -250.0f;
    ti.minimumSpan = 2.5f;

    // The block copies the sensor type and nine coefficients from the record. It takes the limits
    // and span from the transducer information and stores the three serial bytes in reverse order.
    S_CalibrCoeffWrite_LUMQ block = lc::BuildCoeffWriteBlock(record, ti);
    // The unary plus turns each field into a plain value before EXPECT_EQ binds it by reference,
    // and it prints byte fields as numbers rather than characters.
    EXPECT_EQ(+block.sensorType, 7);
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(+block.coefficients[i], +record.coefficients[i]);
    // Least significant first here; the library sends it reversed again.
    EXPECT_EQ(+block.serialNumber[0], 0xCC);
    EXPECT_EQ(+block.serialNumber[1], 0xBB);
    EXPECT_EQ(+block.serialNumber[2], 0xAA);
    EXPECT_EQ(+block.lowerLimit, -250.0f);
    EXPECT_EQ(+block.upperLimit, 250.0f);
    EXPECT_EQ(+block.minimumSpan, 2.5f);

    // A and B go into values 8 and 9 of both blocks; nothing else moves.
    const S_CalibrCoeffWrite_LUMQ before = block;
    // A and B are written as float bits into coefficients[7] and [8] of both the record and the
    // block. RecordA and RecordB read them back from the record.
    lc::SetRecordCoefficients(record, block, 1.25f, -0.5f);
    EXPECT_EQ(lc::RecordA(record), 1.25f);
    EXPECT_EQ(lc::RecordB(record), -0.5f);
    EXPECT_EQ(+block.coefficients[7], std::bit_cast<uint32_t>(1.25f));
    EXPECT_EQ(+block.coefficients[8], std::bit_cast<uint32_t>(-0.5f));
    // The compared span runs from the start of the block through coefficient index 6 (offsetof
    // plus seven words). The sensor type and the first seven coefficients must therefore be byte
    // for byte the same. Index 6 of the record is still 7 × 0x11111111.
    EXPECT_EQ(0,
              std::memcmp(&block, &before,
                          offsetof(S_CalibrCoeffWrite_LUMQ, coefficients) + 7 * sizeof(uint32_t)));
    EXPECT_EQ(+block.serialNumber[0], 0xCC);
    EXPECT_EQ(+record.coefficients[6], 0x77777777u);
}

// New A is old A × K / (high − low) and new B is P × old A − high × new A + old B, computed in
// double and rounded to float once. For 4-20 with 4.1 and 19.9, A = 16 / 15.8 ≈ 1.01266 and B ≈ 20
// − 19.9 × 1.01266 ≈ −0.152.
TEST(LoopCurrentPlanTest, CalibrationFormulaPerRange) {
    // 4-20 mA: K 16, P 20.
    auto c = lc::CalibratedCoefficients(CurrentRange::Range4_20, 1.0f, 0.0f, 4.1f, 19.9f);
    ASSERT_TRUE(c);
    // The expected values are recomputed in double from the same float inputs, so the checks can
    // demand bit-exact equality instead of a tolerance.
    const float a420 = static_cast<float>(1.0 * 16.0 / (double(19.9f) - double(4.1f)));
    EXPECT_EQ(c->a, a420);
    EXPECT_EQ(c->b, static_cast<float>(20.0 * 1.0 - double(19.9f) * double(a420) + 0.0));
    // 0-20 mA takes the same constants.
    auto c020 = lc::CalibratedCoefficients(CurrentRange::Range0_20, 1.0f, 0.0f, 4.1f, 19.9f);
    ASSERT_TRUE(c020);
    EXPECT_EQ(c020->a, c->a);
    EXPECT_EQ(c020->b, c->b);
    // 0-5 mA: K 4.9 as a double (not 4.9f), P 5.
    auto c05 = lc::CalibratedCoefficients(CurrentRange::Range0_5, 0.8f, 0.01f, 0.11f, 4.95f);
    ASSERT_TRUE(c05);
    // For 0-5: A = 0.8 × 4.9 / 4.84 ≈ 0.80992, and B = 5 × 0.8 − 4.95 × 0.80992 + 0.01 ≈ 0.0009.
    const float a05 = static_cast<float>(double(0.8f) * 4.9 / (double(4.95f) - double(0.11f)));
    EXPECT_EQ(c05->a, a05);
    EXPECT_EQ(c05->b,
              static_cast<float>(5.0 * double(0.8f) - double(4.95f) * double(a05) + double(0.01f)));
    // The exact currents leave the coefficients alone.
    auto same = lc::CalibratedCoefficients(CurrentRange::Range4_20, 1.5f, 0.25f, 4.0f, 20.0f);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->a, 1.5f);
    EXPECT_EQ(same->b, 0.25f);

    // Equal currents and results that no float holds give nothing.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Equal currents would divide by zero. A NaN A, an infinite B, and 3e38 × 16 / 0.0001 (past
    // the float maximum) all give an empty result.
    EXPECT_FALSE(lc::CalibratedCoefficients(CurrentRange::Range4_20, 1, 0, 12, 12));
    EXPECT_FALSE(lc::CalibratedCoefficients(CurrentRange::Range4_20, nan, 0, 4, 20));
    EXPECT_FALSE(lc::CalibratedCoefficients(CurrentRange::Range4_20, 1, inf, 4, 20));
    EXPECT_FALSE(lc::CalibratedCoefficients(CurrentRange::Range4_20, 3e38f, 0, 4, 4.0001f));

    // Why: equal currents in the page's words, the rest in the others.
    const char* equal = "Значения измеренных токов не могут быть одинаковыми.";
    const std::string notANumber =
        "Рассчитанные коэффициенты не являются допустимым числом. Запись в прибор не проводилась.";
    // The refusal text is chosen from the two currents alone. Equal currents return the page's own
    // text, and anything else gets the generic invalid-number text. That is why the refusal for 4
    // and 20 reads as invalid, even though only A was at fault.
    EXPECT_EQ(ombrel::CalibrationRefusalText(12, 12, equal), equal);
    EXPECT_EQ(ombrel::CalibrationRefusalText(4, 20, equal), notANumber); // A was NaN
    EXPECT_EQ(ombrel::CalibrationRefusalText(4, 4.0001f, equal), notANumber);
    // The currents 1e-38 and 2e-38 differ, but 1 × 4.9 / 1e-38 = 4.9e38 exceeds the float maximum
    // of about 3.4e38, so 0-5 is refused all the same.
    EXPECT_FALSE(lc::CalibratedCoefficients(CurrentRange::Range0_5, 1, 0, 1e-38f, 2e-38f));
    EXPECT_EQ(ombrel::CalibrationRefusalText(1e-38f, 2e-38f, equal), notANumber);
}

// CoefficientText shows four decimals. A typed value counts as unchanged only when it equals the
// stored value's own shown text. So 1.2346 typed against 1.234567 is no change, but the exact
// stored value typed back is a change, because its hidden digits differ from the text. NaN on
// either side is always a change.
TEST(LoopCurrentPlanTest, CoefficientChangeAtTheShownPrecision) {
    const float stored = 1.234567f;
    EXPECT_EQ(lc::CoefficientText(stored), "1.2346");
    EXPECT_FALSE(lc::CoefficientChanged(1.2346f, stored)); // its own text typed back
    EXPECT_TRUE(lc::CoefficientChanged(1.2345f, stored));
    EXPECT_TRUE(lc::CoefficientChanged(stored, stored)); // finer than shown is a change
    EXPECT_FALSE(lc::CoefficientChanged(-0.5f, -0.5f));
    EXPECT_TRUE(lc::CoefficientChanged(std::numeric_limits<float>::quiet_NaN(), 1.0f));
    EXPECT_TRUE(lc::CoefficientChanged(1.0f, std::numeric_limits<float>::quiet_NaN()));
}

// The 0-5 prompt names its two fixed-current steps, 0.1 mA and 5 mA, and ends with whatever button
// caption is passed in.
TEST(LoopCurrentPlanTest, ProcedureTexts) {
    EXPECT_EQ(lc::CalibrationArmedText(CurrentRange::Range0_5),
              "Идет градуирвока токового выхода 0-5 мА.\n"
              "Завершите или прервите градуировку токового выхода 0-5 мА.");
    EXPECT_EQ(lc::ProcedurePrompt(CurrentRange::Range0_5, "Подтройка"),
              "Установите фиксированный ток с помощью кнопки:\n\"=> 0.1 mA\".\n"
              "Введите истинное значение тока в соответствующее поле.\n\n"
              "Установите фиксированный ток с помощью кнопки:\n\"=> 5 mA\".\n"
              "Введите истинное значение тока в соответствующее поле.\n\n"
              "Нажмите кнопку \"Подтройка\".");
    using R = CurrentRange;
    // Each range guards against the other two. 4-20 and 0-20 check 0-5 first, while 0-5 checks
    // 4-20 before 0-20.
    EXPECT_EQ(lc::CalibrationGuardOrder(R::Range4_20), (std::array{R::Range0_5, R::Range0_20}));
    EXPECT_EQ(lc::CalibrationGuardOrder(R::Range0_5), (std::array{R::Range4_20, R::Range0_20}));
    EXPECT_EQ(lc::CalibrationGuardOrder(R::Range0_20), (std::array{R::Range0_5, R::Range4_20}));
}

} // namespace
