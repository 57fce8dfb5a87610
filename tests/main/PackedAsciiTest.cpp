/*
 * Checks the packed text codec. PackAsciiText turns every four characters into three bytes and
 * UnpackAsciiText reverses this; the character checks decide which text each field accepts; and
 * the field writers copy or pack text into fixed-size buffers without writing past their end.
 */
#include "PackedAscii.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace ombrel;

namespace {
// Each int is cast to char, so bytes above 0x7F keep their bit pattern in the string.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}
} // namespace

TEST(PackedAscii, Vectors) {
    struct Case {
        std::string text;
        int characters;
        std::string packed;
    } cases[] = {
        {"PT-101", 8, Bytes({0x41, 0x4B, 0x71, 0xC3, 0x18, 0x20})},
        {"", 8, Bytes({0x82, 0x08, 0x20, 0x82, 0x08, 0x20})},
        {"ab", 2, ""}, // the incomplete group is dropped
        {"ABCDE", 0, Bytes({0x04, 0x20, 0xC4})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackAsciiText(c.text, c.characters), c.packed) << c.text;
    // Lowercase letters pack to the same bytes as uppercase ones.
    EXPECT_EQ(PackAsciiText("abc", 4), PackAsciiText("ABC", 4));
    EXPECT_EQ(UnpackAsciiText(Bytes({0x41, 0x4B, 0x71, 0xC3, 0x18, 0x20})), "PT-101  ");
    EXPECT_EQ(UnpackAsciiText(std::string(6, '\0')), "@@@@@@@@");
    // The output length follows whole three-byte groups: 24 bytes give 32 characters, and 7 bytes
    // give 8, the extra byte being ignored.
    EXPECT_EQ(UnpackAsciiText(std::string(24, '\0')).size(), 32u);
    EXPECT_EQ(UnpackAsciiText(std::string(7, '\0')).size(), 8u);
    // Every character of the set survives the round trip.
    std::string all;
    // Codes 0x20 to 0x5F make 64 characters, exactly 48 packed bytes, and each of them must come
    // back unchanged.
    for (int c = 0x20; c <= 0x5F; ++c)
        all += static_cast<char>(c);
    EXPECT_EQ(UnpackAsciiText(PackAsciiText(all, 64)), all);
}

TEST(PackedAscii, CharacterChecks) {
    EXPECT_TRUE(IsPackedAsciiText("TAG_1 [A]"));
    EXPECT_TRUE(IsPackedAsciiText(""));
    EXPECT_FALSE(IsPackedAsciiText("Tag"));
    EXPECT_FALSE(IsPackedAsciiText("\xC0")); // a Cyrillic letter in code page 1251
    EXPECT_TRUE(IsLongTagText("Tag-01 ~"));
    EXPECT_TRUE(IsLongTagText("\xA8\xBF")); // 0xA0..0xBF are accepted
    EXPECT_FALSE(IsLongTagText("a\tb"));
    EXPECT_FALSE(IsLongTagText("\xE0"));
    EXPECT_FALSE(IsLongTagText("\x7F"));
}

// 0xEE marks bytes the writers must leave alone. TextToField pads "ABC" with spaces to 6 bytes and
// cuts 40 characters down to 32.
TEST(PackedAscii, FieldsAreNeverOverrun) {
    std::array<uint8_t, 8> field;
    field.fill(0xEE);
    TextToField("ABC", field.data(), 6);
    EXPECT_EQ(std::vector<uint8_t>(field.begin(), field.end()),
              (std::vector<uint8_t>{0x41, 0x42, 0x43, 0x20, 0x20, 0x20, 0xEE, 0xEE}));

    std::array<uint8_t, 34> longTag;
    longTag.fill(0xEE);
    TextToField(std::string(40, 'X'), longTag.data(), 32);
    EXPECT_EQ(longTag[31], 'X');
    EXPECT_EQ(longTag[32], 0xEE);

    // Packed fields of 6, 12 and 24 bytes take 8, 16 and 32 characters; a
    // longer text is cut, and the bytes behind the field stay untouched.
    for (std::size_t size : {6u, 12u, 24u}) {
        std::vector<uint8_t> buffer(size + 4, 0xEE);
        // The text is 9 characters longer than the field holds: for a 6-byte field, 17 characters
        // against room for 8.
        std::string text(size / 3 * 4 + 9, 'Z');
        PackTextIntoField(text, buffer.data(), size);
        EXPECT_EQ(UnpackAsciiText(BytesToText(buffer.data(), static_cast<uint8_t>(size))),
                  std::string(size / 3 * 4, 'Z'));
        for (std::size_t i = size; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], 0xEE) << size;
    }
    std::vector<uint8_t> tag(6);
    // Lowercase input packs into the same six bytes as the "PT-101" case.
    PackTextIntoField("pt-101", tag.data(), tag.size());
    EXPECT_EQ(BytesToText(tag.data(), 6), Bytes({0x41, 0x4B, 0x71, 0xC3, 0x18, 0x20}));
    // BytesToText copies by length, so an embedded zero byte is kept.
    EXPECT_EQ(BytesToText(reinterpret_cast<const uint8_t*>("a\0b"), 3), std::string("a\0b", 3));
}
