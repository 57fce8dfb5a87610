/*
 * Runs table-driven checks of the number text helpers: measured and fixed-decimal formatting of
 * floats, general formatting for the combo box lists, a strict parser and a rounding parser, a
 * tolerance compare, a keystroke filter, and hex and zero-padded integers. Each failure message
 * prints the input that caused it.
 */
#include "NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ombrel;

// In the non-fixed mode, 0.123456 has four decimals and becomes "0.1235", 12.34567 keeps six
// significant digits and becomes "12.3457", and 1.0 becomes "1", so trailing zeros are dropped
// above 1 but not below. 0.125f is exactly representable, so its "0.13" shows that halves round
// away from zero; 9.96 with one decimal carries over into "10.0".
TEST(FormatFloatValue, Cases) {
    struct Case {
        bool fixed;
        int precision, digits;
        float value;
        const char* text;
    } cases[] = {
        // Measured values: below 1 four decimals, then six significant digits,
        // from one million no decimals.
        {false, 6, 6, 0.5f, "0.5000"},
        {false, 6, 6, -0.25f, "-0.2500"},
        {false, 6, 6, 0.123456f, "0.1235"},
        {false, 6, 6, 0.0f, "0.0000"},
        {false, 6, 6, 1.0f, "1"},
        {false, 6, 6, 100.25f, "100.25"},
        {false, 6, 6, 12.34567f, "12.3457"},
        {false, 6, 6, 123456.7f, "123457"},
        {false, 6, 6, 999999.0f, "999999"},
        {false, 6, 6, -2.5f, "-2.5"},
        {false, 6, 6, 2345678.0f, "2345678"},
        {false, 6, 6, 1234567.8f, "1234568"},
        // A fixed number of decimals, halves rounded away from zero.
        {true, 15, 2, 3.0f, "3.00"},
        {true, 15, 2, 0.126f, "0.13"},
        {true, 15, 2, 0.125f, "0.13"},
        {true, 15, 2, -0.125f, "-0.13"},
        {true, 15, 2, 1234.5f, "1234.50"},
        {true, 15, 1, 9.96f, "10.0"},
        {true, 15, 4, 0.00006f, "0.0001"},
        {true, 15, 2, 0.001f, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloatValue(c.fixed, c.precision, c.digits, c.value), c.text)
            << c.value << " fixed=" << c.fixed << " digits=" << c.digits;
    // NaN and infinity produce an empty string in both modes, not text for the value.
    EXPECT_EQ(FormatFloatValue(false, 6, 6, std::numeric_limits<float>::quiet_NaN()), "");
    EXPECT_EQ(FormatFloatValue(true, 15, 2, std::numeric_limits<float>::infinity()), "");
    // The value lists of the program's combo boxes.
    EXPECT_EQ(FormatGeneral(0.25, 15, 0), "0.25");
    EXPECT_EQ(FormatGeneral(2.25, 15, 0), "2.25");
    EXPECT_EQ(FormatGeneral(0, 15, 0), "0");
    // Small values switch to exponent form with an uppercase E and a two-digit exponent.
    EXPECT_EQ(FormatGeneral(1.5e-6, 6, 2), "1.5E-06");
}

// Spaces around the number, a sign, a bare leading or trailing point and an exponent are accepted.
// A comma, hex, an inner space and any value outside the single range are rejected, so
// out-of-range input is refused and never clamped.
TEST(ParseFloatText, AcceptsOnlyNumbersWithPoint) {
    struct Case {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {" 12.5 ", 12.5f},
        {"1e3", 1000.0f},
        {"-0.5", -0.5f},
        {"+4", 4.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"2E-2", 0.02f},
        {"12,5", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1-2e.e", std::nullopt},
        {"1e", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e39", std::nullopt},
        {"3.40282346638529E38", std::nullopt}, // above the largest single
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFloatText(c.text), c.value) << '"' << c.text << '"';
}

// A number counts when it rounds to a finite single: just above the
// largest single too, and below the smallest one as the nought it rounds to.
TEST(ParseRoundedFloat, NumbersThatRoundToAFiniteSingle) {
    constexpr float kMax = std::numeric_limits<float>::max();
    struct Case {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"3.40282346638529E38", kMax},
        {"-3.40282346638529E38", -kMax},
        {"3.4028235677973365e38", kMax}, // just below half a step above it
        {"3.4028235677973367e38", std::nullopt},
        {"1e39", std::nullopt},
        {"1e400", std::nullopt},
        {"1.17549435082229E-38", std::numeric_limits<float>::min()},
        {"1.40129846432482E-45", std::numeric_limits<float>::denorm_min()},
        {"1e-50", 0.0f},
        {"-1e-400", -0.0f},
        {" +12.5 ", 12.5f},
        {"0.699999988079071", 0.7f},
        {"12,5", std::nullopt},
        {"NAN", std::nullopt},
        {"INF", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<float> v = ParseRoundedFloat(c.text);
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is checked on its own; "-1e-400"
        // must give negative zero.
        if (v && c.value) {
            EXPECT_EQ(std::signbit(*v), std::signbit(*c.value)) << '"' << c.text << '"';
        }
    }
}

// 1e-13 and 2e-13 differ by half their size yet count as equal, so the check is not purely
// relative. Adjacent floats at 1 differ by about 1.2e-7, which is far above the first argument,
// and they count as unequal.
TEST(FloatsEqualWithin, Cases) {
    EXPECT_TRUE(FloatsEqualWithin(1e-11f, 4.0f, 4.0f));
    EXPECT_FALSE(FloatsEqualWithin(1e-11f, 4.0f, 4.5f));
    EXPECT_TRUE(FloatsEqualWithin(1e-11f, 1e-13f, 2e-13f));
    EXPECT_FALSE(FloatsEqualWithin(1e-11f, 1.0f, std::nextafter(1.0f, 2.0f)));
}

// E becomes e and a comma becomes a point; digits, minus, code 8 and the listed symbols pass
// through. Plus, code 13, other letters, space and Cyrillic map to 0, so a plus sign cannot be
// typed even though the parsers accept one.
TEST(FilterFloatKey, Cases) {
    struct Case {
        char32_t in, out;
    } cases[] = {
        {U'E', U'e'}, {U',', U'.'}, {U'.', U'.'}, {U'7', U'7'},   {U'-', U'-'}, {8, 8},
        {U'#', U'#'}, {U'$', U'$'}, {U'%', U'%'}, {U'\'', U'\''}, {U'e', U'e'}, {U'Ж', 0},
        {U'+', 0},    {13, 0},      {U'a', 0},    {U' ', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterFloatKey(c.in), c.out) << static_cast<uint32_t>(c.in);
}

// ByteToHex always gives two uppercase digits. ZeroPadded pads to at least the width and never
// cuts: 123 at width 2 stays "123".
TEST(ByteToHexAndZeroPadded, Cases) {
    EXPECT_EQ(ByteToHex(0), "00");
    EXPECT_EQ(ByteToHex(10), "0A");
    EXPECT_EQ(ByteToHex(171), "AB");
    EXPECT_EQ(ByteToHex(255), "FF");
    EXPECT_EQ(ZeroPadded(0, 2), "00");
    EXPECT_EQ(ZeroPadded(7, 2), "07");
    EXPECT_EQ(ZeroPadded(123, 2), "123");
    EXPECT_EQ(ZeroPadded(4242, 7), "0004242");
    EXPECT_EQ(ZeroPadded(1234567, 7), "1234567");
    EXPECT_EQ(ZeroPadded(16777215, 7), "16777215");
}
