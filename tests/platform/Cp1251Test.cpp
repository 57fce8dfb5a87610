#include "platform/Cp1251.h"

#include <gtest/gtest.h>

using platform::Cp1251ToUtf8;
using platform::Utf8ToCp1251;

TEST(Cp1251, WholeCyrillicAlphabetBothWays) {
    const std::string upper = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
    const std::string lower = "абвгдежзийклмнопрстуфхцчшщъыьэюя";
    std::string cpUpper = Utf8ToCp1251(upper);
    std::string cpLower = Utf8ToCp1251(lower);
    ASSERT_EQ(cpUpper.size(), 32u);
    ASSERT_EQ(cpLower.size(), 32u);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(static_cast<unsigned char>(cpUpper[i]), 0xC0 + i);
        EXPECT_EQ(static_cast<unsigned char>(cpLower[i]), 0xE0 + i);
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
    EXPECT_EQ(Utf8ToCp1251("a€b"), "a\x88" "b");
    EXPECT_EQ(Utf8ToCp1251("中"), "?");
    EXPECT_EQ(Utf8ToCp1251("x\xC3"), "x?");
    EXPECT_EQ(Utf8ToCp1251("\xFF"), "?");
    EXPECT_EQ(Utf8ToCp1251("ASCII 123"), "ASCII 123");
}
