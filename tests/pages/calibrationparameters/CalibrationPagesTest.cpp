// The calibration-parameter pages without widgets: the page fields, the
// list codes of the ADC bytes and the float format.
#include "CalibrationPages.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace vr = ombrel::verill;

// Each case gives a value, its significant digits and the largest exponent printed without E. With
// 7 and 7, 1234567 prints plainly, while 12345678 turns to 1.234568E7, rounded to 7 digits.
// 0.0001234 prints plainly, but 2.5e-5 takes E form. Float literals widened to double keep their
// float error, so 0.7f shows 0.699999988079071 at 15 digits.
TEST(CalibrationPages, FloatFormat) {
    struct Case {
        double value;
        int digits;
        int maxExponent;
        const char* text;
    };
    const Case cases[] = {
        {2.5e-5f, 7, 7, "2.5E-5"},
        {0.00012f, 7, 7, "0.00012"},
        {0.0001234f, 7, 7, "0.0001234"},
        {12345678.0f, 7, 7, "1.234568E7"},
        {1234567.0f, 7, 7, "1234567"},
        {1.5f, 7, 7, "1.5"},
        {250.0f, 7, 7, "250"},
        {-40.25f, 7, 7, "-40.25"},
        {0.0, 7, 7, "0"},
        {1e20f, 7, 7, "1E20"},
        {std::numeric_limits<float>::infinity(), 7, 7, "INF"},
        {-std::numeric_limits<float>::infinity(), 7, 7, "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), 7, 7, "NAN"},
        {std::bit_cast<float>(0xFFFFFFFFu), 7, 7, "-NAN"},
        // The coefficient file's 15 digits up to exponent 15.
        {160.0f, 15, 15, "160"},
        {0.7f, 15, 15, "0.699999988079071"},
        {std::ldexp(1.0, -20), 15, 15, "9.5367431640625E-7"},
        {std::ldexp(1.0, 60), 15, 15, "1.15292150460685E18"},
        {0.0001f, 15, 15, "9.99999974737875E-5"},
    };
    // The expected text is streamed into each failure, so a broken case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(ombrel::FormatCalibrationFloat(c.value, c.digits, c.maxExponent), c.text)
            << c.text;
}

TEST(CalibrationPages, AdcBytesKeepCodesOfEmptyLists) {
    // 0xB3 shows gain "8" and "420 мкА"; written back unchanged it is 0x83.
    EXPECT_EQ(vr::TextOfCode(vr::kGainTexts, vr::Gain0Code(0xB3)), "8");
    EXPECT_EQ(vr::TextOfCode(vr::kCurrentControlTexts, vr::CurrentControlCode(0xB3)), "420 мкА");
    // Writing the shown selections back drops the bits that no list shows, so 0xB3 becomes 0x83.
    EXPECT_EQ(vr::AdcControlByte(0xB3, 3, 2), 0x83);
    // 0x24 shows "16" and goes back as 0x04.
    EXPECT_EQ(vr::TextOfCode(vr::kGainTexts, vr::GainWsCode(0x24)), "16");
    EXPECT_EQ(vr::AdcGainWsByte(0x24, 4), 0x04);
    // A list without a selection keeps the code the device holds.
    EXPECT_EQ(vr::TextOfCode(vr::kGainTexts, vr::Gain0Code(0x49)), "");
    // With no selection in either list, the byte goes back exactly as the device held it.
    EXPECT_EQ(vr::AdcControlByte(0x49, std::nullopt, std::nullopt), 0x49);
    // Only the second code is given here: its bits become 0 and the unselected first keeps the
    // device's bits, so 0xF9 gives 0x09.
    EXPECT_EQ(vr::AdcControlByte(0xF9, std::nullopt, 0), 0x09);
    // Even without a selection, 0x29 comes back as 0x09.
    EXPECT_EQ(vr::AdcGainWsByte(0x29, std::nullopt), 0x09);
}

TEST(CalibrationPages, FieldsLittleEndian) {
    vr::PageBlock page{};
    // -40 as uint16 is 0xFFD8, so the low byte D8 comes first at kTempMin.
    vr::SetU16At(page, vr::kTempMin, static_cast<uint16_t>(-40));
    EXPECT_EQ(page[80], 0xD8);
    EXPECT_EQ(page[81], 0xFF);
    vr::SetU24At(page, vr::kSensorSerial, 16777215);
    EXPECT_EQ(vr::U24At(page, vr::kSensorSerial), 16777215u);
    vr::SetFloatAt(page, vr::kMinPressure, 1.0f);
    // 1.0f is 0x3F800000, so its high byte 0x3F sits at page[4], the last of the four.
    EXPECT_EQ(page[1], 0x00);
    EXPECT_EQ(page[4], 0x3F);
    EXPECT_EQ(vr::FloatAt(page, vr::kMinPressure), 1.0f);
    // A table row takes 24 bytes and a column 4, after one leading byte: row 9, column 5 is 1 +
    // 216 + 20.
    EXPECT_EQ(vr::TablePosition(9, 5), 1u + 24 * 9 + 20);
}

TEST(CalibrationPages, MaterialsUpToFirstZero) {
    vr::PageBlock page{};
    const uint8_t bytes[] = {0x41, 0x42, 0x00, 0x43, 0x44};
    std::copy(std::begin(bytes), std::end(bytes), page.begin() + vr::kMaterials);
    EXPECT_EQ(vr::MaterialsOf(page), "AB");
    ASSERT_TRUE(vr::SetMaterials(page, "AB"));
    EXPECT_EQ(page[vr::kMaterials + 3], 0x00); // the rest zeroed
    EXPECT_EQ(page[vr::kMaterials + 4], 0x00);
    page[vr::kTempMin] = 0x11;
    // 64 characters leave no room for the ending zero, so they are refused and the byte after the
    // field stays unchanged.
    EXPECT_FALSE(vr::SetMaterials(page, std::string(64, 'x')));
    EXPECT_EQ(page[vr::kTempMin], 0x11);
    ASSERT_TRUE(vr::SetMaterials(page, std::string(63, 'x')));
    EXPECT_EQ(vr::MaterialsOf(page), std::string(63, 'x'));
    EXPECT_EQ(page[vr::kTempMin], 0x11);
}

TEST(CalibrationPages, TypedNumbersWithinTheirFields) {
    struct Case {
        const char* text;
        int64_t low, high;
        std::optional<int64_t> value;
    };
    // Surrounding spaces and a leading plus are accepted; an empty text, a fraction or a value
    // outside low..high gives nullopt.
    const Case cases[] = {
        {"-40", -32768, 32767, -40},       {"65537", -32768, 32767, std::nullopt},
        {" 12 ", 0, 0xFFFFFF, 12},         {"16777216", 0, 0xFFFFFF, std::nullopt},
        {"-1", 0, 0xFFFFFF, std::nullopt}, {"1.5", 0, 100, std::nullopt},
        {"", 0, 100, std::nullopt},        {"+7", 0, 100, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ombrel::ParseWholeNumber(c.text, c.low, c.high), c.value) << c.text;
    // A character with no single Windows-1251 byte makes the whole conversion fail.
    EXPECT_EQ(vr::ExactCp1251("316L Ст"), std::optional<std::string>("316L \xD1\xF2"));
    EXPECT_EQ(vr::ExactCp1251("€"), std::optional<std::string>("\x88"));
    EXPECT_FALSE(vr::ExactCp1251("日本"));
}
