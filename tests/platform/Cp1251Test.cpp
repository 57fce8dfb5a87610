/*
 * Checks conversion between UTF-8 and code page 1251 in both directions, along with the
 * lower-casing of code-page bytes. Cyrillic letters map to two runs of 32 bytes and a few signs to
 * single bytes, and every byte except one survives a trip through UTF-8 and back. Input that
 * cannot be encoded turns into '?', whether it is well-formed but outside the code page or
 * malformed. TextToCp1251 decides from a file's bytes whether they are UTF-8 or already in the
 * code page.
 */
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Cp1251ToUtf8;
using platform::Utf8ToCp1251;

TEST(Cp1251, WholeCyrillicAlphabetBothWays) {
    const std::string upper = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
    const std::string lower = "абвгдежзийклмнопрстуфхцчшщъыьэюя";
    std::string cpUpper = Utf8ToCp1251(upper);
    std::string cpLower = Utf8ToCp1251(lower);
    // Each Cyrillic letter must become exactly one byte, so any other size means a letter was
    // split or kept as several bytes.
    ASSERT_EQ(cpUpper.size(), 32u);
    ASSERT_EQ(cpLower.size(), 32u);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(static_cast<unsigned char>(cpUpper[i]), 0xC0 + i);
        EXPECT_EQ(static_cast<unsigned char>(cpLower[i]), 0xE0 + i);
        // Lower-casing within the capital run adds 0x20: 0xC0 + i becomes 0xE0 + i.
        EXPECT_EQ(platform::Cp1251ToLower(0xC0 + i), 0xE0 + i);
    }
    EXPECT_EQ(Cp1251ToUtf8(cpUpper), upper);
    EXPECT_EQ(Cp1251ToUtf8(cpLower), lower);
}

TEST(Cp1251, SpecialCharacters) {
    EXPECT_EQ(Utf8ToCp1251("Ё"), "\xA8");
    EXPECT_EQ(Utf8ToCp1251("ё"), "\xB8");
    EXPECT_EQ(Utf8ToCp1251("№"), "\xB9");
    EXPECT_EQ(Utf8ToCp1251("°"), "\xB0");
    EXPECT_EQ(Cp1251ToUtf8("\xB9\xB0\xA8\xB8"), "№°Ёё");
    // Ё lies outside that run, so its lower case 0xB8 needs its own mapping.
    EXPECT_EQ(platform::Cp1251ToLower(0xA8), 0xB8);
}

TEST(Cp1251, EveryAssignedByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98)
            continue; // unassigned in the code page
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << b;
    }
}

TEST(Cp1251, UnmappableAndMalformedBecomeQuestionMarks) {
    // € is in the code page, as 0x88. The literal is split so that b is not read as a further hex
    // digit of \x88.
    EXPECT_EQ(Utf8ToCp1251("a€b"), "a\x88"
                                   "b");
    EXPECT_EQ(Utf8ToCp1251("中"), "?");
    // A lead byte with nothing after it becomes a single '?'.
    EXPECT_EQ(Utf8ToCp1251("x\xC3"), "x?");
    EXPECT_EQ(Utf8ToCp1251("\xFF"), "?");
    EXPECT_EQ(Utf8ToCp1251("ASCII 123"), "ASCII 123");
}

// Malformed UTF-8 never slips through as the character it imitates: an
// overlong NUL or '/' would cut a file name short or add a folder to it.
TEST(Cp1251, MalformedUtf8) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string cp1251;
    };
    // The '?' counts follow one rule. A valid start cut short gives one '?' (E2 82 before z). A
    // lead byte that its next byte cannot follow, such as E0 80 or ED A0, stands alone, and each
    // stray continuation byte after it gets its own '?'.
    const std::vector<Case> cases = {
        {"overlong NUL", std::string("a\xC0\x80z"), "a??z"},
        {"overlong '/'", "\xC0\xAF", "??"},
        {"overlong '/' in three bytes", "\xE0\x80\xAF", "???"},
        {"overlong '/' in four bytes", "\xF0\x80\x80\xAF", "????"},
        {"overlong Cyrillic A", "\xE0\x84\x90", "???"},
        {"C1 lead", "\xC1\xBF", "??"},
        {"surrogate high", "\xED\xA0\x80", "???"},
        {"surrogate low", "\xED\xBF\xBF", "???"},
        {"last before surrogates", "\xED\x9F\xBF", "?"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"lead F5", "\xF5\x80\x80\x80", "????"},
        {"U+10FFFF itself: well-formed, not in the code page", "\xF4\x8F\xBF\xBF", "?"},
        {"truncated two-byte at the end", "x\xD0", "x?"},
        {"truncated three-byte before ASCII", "\xE2\x82z", "?z"},
        {"truncated four-byte before a Cyrillic letter", "\xF0\x9F\x98\xD0\x90", "?\xC0"},
        {"stray continuation bytes",
         "a\x80\xBF"
         "b",
         "a??b"},
        {"continuation after a whole letter", "\xD0\x90\x90", "\xC0?"},
        {"FE and FF", "\xFE\xFF", "??"},
        {"shortest two-byte form", "\xC2\xA0", "\xA0"},
        {"shortest three-byte form", "\xE0\xA0\x80", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251);
    }
}

// A file an editor saved in UTF-8 is read as UTF-8; any other as code page
// 1251.
TEST(Cp1251, TextOfAFileInEitherEncoding) {
    const std::string cp1251 = Utf8ToCp1251("[Сенсор]\r\nМодель=1\r\n");
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // In the code page, "Вё Сенсор" opens with C2 B8, a valid UTF-8 pair, but the bytes after it
    // are not valid UTF-8. The whole text must therefore be checked for it to be kept as it is; a
    // lone byte-order mark leaves an empty text.
    const std::vector<Case> cases = {
        {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF" + Cp1251ToUtf8(cp1251), cp1251},
        {"UTF-8 without a mark", Cp1251ToUtf8(cp1251), cp1251},
        {"code page 1251", cp1251, cp1251},
        {"ASCII", "[M]\r\n0=1\r\n", "[M]\r\n0=1\r\n"},
        {"code page 1251 that opens like UTF-8", Utf8ToCp1251("Вё Сенсор"),
         Utf8ToCp1251("Вё Сенсор")},
        {"only a byte-order mark", "\xEF\xBB\xBF", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::TextToCp1251(c.text), c.expected);
    }
}
