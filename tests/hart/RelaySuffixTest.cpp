// The relay suffix that the relay exports add to their message text.
#include "RelaySuffix.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Builds a record with its other bytes marked 0xA5. textLength counts the NUL, so "abc" gives 4.
ResponseMessageRecord WithText(const std::string& text) {
    ResponseMessageRecord r;
    std::memset(&r, 0xA5, sizeof r);
    r.command = 164;
    r.responseCode = 2;
    r.kind = MESSAGE_KIND_ERROR;
    std::memcpy(r.text, text.c_str(), text.size() + 1);
    r.textLength = static_cast<uint16_t>(text.size() + 1);
    return r;
}

// The text without its NUL: textLength - 1 bytes.
std::string Text(const ResponseMessageRecord& r) {
    return std::string(r.text, r.textLength - 1u);
}

// Eight code-page-1251 bytes, since the number sign is one byte in that code page.
const std::string kSuffix1 = platform::Utf8ToCp1251(" Реле №1");

} // namespace

TEST(RelaySuffix, FollowsTheTextInCodePage1251) {
    ResponseMessageRecord r = WithText("abc");
    // Index 0 prints relay number 1, and 255 below prints 256, so the number shown is the index
    // plus one. Command, code and kind stay as they were.
    hart::AppendRelaySuffix(&r, 0);
    const std::string bytes = "abc\x20\xD0\xE5\xEB\xE5\x20\xB9\x31";
    EXPECT_EQ(Text(r), bytes);
    EXPECT_EQ(r.textLength, bytes.size() + 1);
    EXPECT_EQ(r.text[bytes.size()], '\0');
    EXPECT_EQ(r.command, 164u);
    EXPECT_EQ(r.responseCode, 2u);
    EXPECT_EQ(r.kind, MESSAGE_KIND_ERROR);

    r = WithText("x");
    hart::AppendRelaySuffix(&r, 255);
    EXPECT_EQ(Text(r), "x" + platform::Utf8ToCp1251(" Реле №256"));
}

TEST(RelaySuffix, StandsAloneWithoutAMessage) {
    ResponseMessageRecord r = WithText("old text that is no message");
    r.textLength = 0;
    hart::AppendRelaySuffix(&r, 0);
    // A textLength of 0 means there is no message. The old text is dropped, and the 8 suffix bytes
    // plus the NUL give 9.
    EXPECT_EQ(r.textLength, 9u);
    EXPECT_EQ(Text(r), kSuffix1);
}

TEST(RelaySuffix, IsCutAt1023Characters) {
    // Four characters of room: " Рел".
    ResponseMessageRecord r = WithText(std::string(1019, 'a'));
    // 1019 text bytes leave room for 4 suffix bytes before the NUL at index 1023.
    hart::AppendRelaySuffix(&r, 0);
    EXPECT_EQ(r.textLength, 1024u);
    EXPECT_EQ(Text(r), std::string(1019, 'a') + kSuffix1.substr(0, 4));
    EXPECT_EQ(r.text[1023], '\0');

    // A full text keeps its length; nothing is written past the field.
    r = WithText(std::string(1023, 'b'));
    const auto before = r;
    hart::AppendRelaySuffix(&r, 0);
    EXPECT_EQ(r.textLength, 1024u);
    EXPECT_EQ(0, std::memcmp(&r, &before, sizeof r));

    // A length beyond the field counts as a full text.
    r = WithText(std::string(1023, 'c'));
    r.textLength = 0xFFFF;
    // An oversized length is brought back to 1024, and the last text byte becomes a NUL. Reserved
    // bytes keep their marker.
    hart::AppendRelaySuffix(&r, 0);
    EXPECT_EQ(r.textLength, 1024u);
    EXPECT_EQ(r.text[1023], '\0');
    EXPECT_EQ(r.reserved[0], 0xA5);
}

TEST(RelaySuffix, NullRecordIsLeftAlone) {
    // Passes if the call returns without touching memory.
    hart::AppendRelaySuffix(nullptr, 0);
}
