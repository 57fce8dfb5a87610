/*
 * Checks the response-message catalogue that hart::BuildMessageTable fills, and the
 * ResponseMessageTable lookup behind it. The catalogue is built once and shared. Some tests walk
 * its rows with size() and row(i) to pin counts, key sets and row order. Others call FindMessage
 * to check what a hit writes into a caller's ResponseMessageRecord and what a miss leaves alone.
 * Records are first filled with a marker byte, so any byte a lookup does not write can be told
 * apart. Small tables built with AddMessage pin the 1023-byte text limit and how keys above 16
 * bits are matched and stored.
 */
#include "MessageTable.h"

#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

using hart::ResponseMessageTable;

namespace {

// Expected texts are written in UTF-8 and converted here, because the table holds code-page-1251
// bytes, where each Cyrillic letter is one byte.
std::string Cp(const char* utf8) {
    return platform::Utf8ToCp1251(utf8);
}

// The function-local static is built on the first call and then shared by every test, so no test
// may change it.
const ResponseMessageTable& Catalogue() {
    static const ResponseMessageTable table = [] {
        ResponseMessageTable t;
        hart::BuildMessageTable(t);
        return t;
    }();
    return table;
}

// Every byte of the record gets the fill byte, including text, reserved and any padding, so later
// checks can tell which bytes a lookup wrote.
ResponseMessageRecord Filled(char fill) {
    ResponseMessageRecord r;
    std::memset(&r, fill, sizeof r);
    return r;
}

// Reads up to the first NUL, so the text must be terminated inside the array.
std::string TextOf(const ResponseMessageRecord& r) {
    return std::string(r.text);
}

} // namespace

TEST(MessageCatalogue, Counts) {
    const ResponseMessageTable& t = Catalogue();
    // 643 rows, which matches the per-kind counts checked below: 107 + 520 + 16.
    ASSERT_EQ(t.size(), 643u);

    std::set<uint32_t> keys;
    std::set<std::string> texts;
    std::set<std::pair<uint32_t, uint32_t>> keyCodes;
    std::set<std::pair<uint32_t, uint32_t>> warnings; // (code, key)
    std::map<uint32_t, int> kinds;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const ResponseMessageRecord& r = t.row(i);
        keys.insert(r.command);
        texts.insert(TextOf(r));
        // Each (key, code) pair may appear once. Keys here are the row's full command, so 123 and
        // 0x1007B count as different keys.
        EXPECT_TRUE(keyCodes.insert({r.command, r.responseCode}).second)
            << "repeated key " << r.command << " code " << r.responseCode;
        // textLength counts the terminating NUL.
        EXPECT_EQ(r.textLength, std::strlen(r.text) + 1) << "row " << i;
        // This holds in both directions: a row is a success exactly when its code is 0.
        EXPECT_EQ(r.kind == MESSAGE_KIND_SUCCESS, r.responseCode == 0) << "row " << i;
        if (r.kind == MESSAGE_KIND_WARNING)
            warnings.insert({r.responseCode, r.command});
        ++kinds[r.kind];
        longest = std::max(longest, std::strlen(r.text));
    }

    // Keys above 0xFFFF keep the command in their low 16 bits (0x1007B holds 123, 0x200B0 holds
    // 176). 1025 and 1152 fit in 16 bits.
    std::set<uint32_t> expectedKeys = {1025,    1152,    0x1007B, 0x1007D, 0x1007E, 0x10081,
                                       0x10083, 0x10088, 0x2007B, 0x20088, 0x200B0};
    for (uint32_t k : {0,  1,  2,  3,  6,  7,  8,  9,  12, 13, 14, 15,  16,  17, 18,
                       19, 20, 22, 34, 35, 36, 38, 40, 42, 43, 44, 45,  46,  47, 48,
                       50, 51, 53, 59, 72, 73, 79, 80, 81, 82, 83, 192, 193, 194})
        expectedKeys.insert(k);
    for (uint32_t k = 122; k <= 126; ++k)
        expectedKeys.insert(k);
    for (uint32_t k = 128; k <= 156; ++k)
        expectedKeys.insert(k);
    for (uint32_t k = 160; k <= 180; ++k)
        expectedKeys.insert(k);
    // 11 keys listed first, 44 in the list, 5 from 122 to 126, 29 from 128 to 156 and 21 from 160
    // to 180 make 110.
    EXPECT_EQ(expectedKeys.size(), 110u);
    EXPECT_EQ(keys, expectedKeys);

    // Many rows share a text, so only 158 distinct texts back the 643 rows.
    EXPECT_EQ(texts.size(), 158u);
    EXPECT_EQ(kinds[MESSAGE_KIND_SUCCESS], 107);
    EXPECT_EQ(kinds[MESSAGE_KIND_ERROR], 520);
    EXPECT_EQ(kinds[MESSAGE_KIND_WARNING], 16);
    EXPECT_EQ(kinds.size(), 3u);
    // Byte length without the NUL. With one byte per character in code page 1251, this is also the
    // character count.
    EXPECT_EQ(longest, 99u);

    const std::set<std::pair<uint32_t, uint32_t>> expectedWarnings = {
        {8, 1},  {8, 2},   {8, 3},  {8, 9},   {8, 34},  {8, 35},  {8, 36},  {8, 59},
        {8, 79}, {8, 175}, {14, 9}, {14, 35}, {14, 36}, {14, 79}, {14, 82}, {30, 9}};
    // Pairs are (code, key). Code 8 is a warning for ten keys, code 14 for five, and code 30 only
    // for key 9: 16 rows in all.
    EXPECT_EQ(warnings, expectedWarnings);
}

TEST(MessageCatalogue, RowOrderKeepsCommand123Code9AfterFamilyRows) {
    const ResponseMessageTable& t = Catalogue();
    std::size_t lastFamilyRow = 0, row123Code9 = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t.row(i).command == 0x2007B)
            lastFamilyRow = i;
        if (t.row(i).command == 123 && t.row(i).responseCode == 9)
            row123Code9 = i;
    }
    // Pins the row order: the plain 123 row for code 9 sits directly after the last row of the
    // 0x2007B variant. The table starts with command 0 and ends with 1152, code 17.
    EXPECT_EQ(row123Code9, lastFamilyRow + 1);
    EXPECT_EQ(t.row(0).command, 0u);
    EXPECT_EQ(t.row(t.size() - 1).command, 1152u);
    EXPECT_EQ(t.row(t.size() - 1).responseCode, 17u);
}

// One expected hit. command is what the record must hold, which is the key's low 16 bits, e.g.
// 0x200B0 gives 176.
struct LookupCase {
    uint32_t key;
    uint32_t code;
    uint32_t command; // expected record command
    uint32_t kind;
    const char* text; // UTF-8
};

TEST(MessageCatalogue, LookupsFindTheirRows) {
    // The code-0 rows of different commands share this text.
    const char* success = "Команда выполнилась успешно.";
    const LookupCase cases[] = {
        {0x1007B, 33, 123, MESSAGE_KIND_ERROR, "Активирован механизм отложенного ответа."},
        {0x1007B, 0, 123, MESSAGE_KIND_SUCCESS, success},
        {0x200B0, 0, 176, MESSAGE_KIND_SUCCESS, success},
        {0, 0, 0, MESSAGE_KIND_SUCCESS, success},
        {123, 9, 123, MESSAGE_KIND_ERROR, "Ошибка записи заводских параметров."},
        {0x2007B, 9, 123, MESSAGE_KIND_ERROR, "Ошибка записи заводских параметров."},
        {0x2007B, 2, 123, MESSAGE_KIND_ERROR, "Неверный пароль."},
        {1, 8, 1, MESSAGE_KIND_WARNING, "Обновление не прошло."},
        {48, 8, 48, MESSAGE_KIND_ERROR, "Еще идет процесс обновления."},
        {9, 30, 9, MESSAGE_KIND_WARNING, "Ответ на команду  обрезан."},
        {79, 13, 79, MESSAGE_KIND_ERROR, "Ошибка вычислений.  Подстройка не прошла."},
        {175, 8, 175, MESSAGE_KIND_WARNING, "Округлено до ближайшего целого."},
        {179, 2, 179, MESSAGE_KIND_ERROR, "Неверное значение полярности камер."},
        {179, 9, 179, MESSAGE_KIND_ERROR,
         "Полярность камер доступна только для специально изготовленных дифференциальных "
         "датчиков давления"},
        {0x1007E, 2, 126, MESSAGE_KIND_ERROR, "Неверный индекс калибровочных коэффициентов"},
        {0x1007E, 9, 126, MESSAGE_KIND_ERROR, "Ошибка восстановления заводских параметров."},
        {0x10081, 12, 129, MESSAGE_KIND_ERROR, "Значение тока ошибки низкого уровня слишком мало."},
        {129, 12, 129, MESSAGE_KIND_ERROR, "Неверное значение типа токового выхода."},
        {129, 16, 129, MESSAGE_KIND_ERROR, "Значение тока ошибки высокого уровня слишком мало."},
        {132, 7, 132, MESSAGE_KIND_ERROR, "Неверное значение языка меню."},
        {22, 35, 22, MESSAGE_KIND_ERROR, "Механизм задержанного ответа остановлен."},
        {0x20088, 36, 136, MESSAGE_KIND_ERROR, "Ошибка механизма отложенного ответа."},
        {35, 9, 35, MESSAGE_KIND_ERROR,
         "Значение минимума преобразования основной переменной слишком велико."},
        {35, 13, 35, MESSAGE_KIND_ERROR,
         "Значение минимума и максимума преобразования основной переменной находятся вне "
         "допустимых пределов."},
        {1025, 17, 1025, MESSAGE_KIND_ERROR, "Неверный индекс переменной."},
        {1152, 10, 1152, MESSAGE_KIND_ERROR, "Неверное число проводов."},
    };
    const ResponseMessageTable& t = Catalogue();
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " code " << c.code);
        // A fresh marker for each case keeps bytes left by an earlier lookup from passing the
        // checks below.
        ResponseMessageRecord r = Filled('\x5A');
        // FindMessage returns 1 on a hit and 0 on a miss.
        ASSERT_EQ(t.FindMessage(c.key, c.code, &r), 1);
        const std::string text = Cp(c.text);
        EXPECT_EQ(r.command, c.command);
        EXPECT_EQ(r.responseCode, c.code);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.textLength, text.size() + 1);
        // Compares one byte past the text, so the NUL is checked too.
        EXPECT_EQ(std::string(r.text, text.size() + 1), text + '\0');
        // Nothing after the NUL and nothing reserved is written.
        for (std::size_t i = text.size() + 1; i < sizeof r.text; ++i)
            ASSERT_EQ(r.text[i], '\x5A') << "text byte " << i;
        // A hit never writes the reserved bytes.
        EXPECT_EQ(r.reserved[0], 0x5A);
        EXPECT_EQ(r.reserved[1], 0x5A);
    }
}

TEST(MessageCatalogue, TextsAreCodePage1251Bytes) {
    ResponseMessageRecord r{};
    ASSERT_EQ(Catalogue().FindMessage(0x1007B, 33, &r), 1);
    // 40 single-byte characters plus the NUL give 41.
    EXPECT_EQ(r.textLength, 41);
    EXPECT_EQ(static_cast<unsigned char>(r.text[0]), 0xC0); // 'А'

    // The first word of this text ends in a Latin e.
    ASSERT_EQ(Catalogue().FindMessage(135, 11, &r), 1);
    // The prefix is given as raw code-page-1251 bytes rather than through Cp, so the one Latin
    // letter inside the Cyrillic word is checked byte for byte.
    const std::string expected =
        "\xCD\xE5\xE2\xE5\xF0\xED\xFB\x65 \xE7\xED\xE0\xF7\xE5\xED\xE8\xFF";
    EXPECT_EQ(std::string(r.text).substr(0, expected.size()), expected);
    EXPECT_EQ(r.textLength, 60);
}

TEST(MessageCatalogue, MissesMarkTheRecordAndKeepItsText) {
    struct Miss {
        uint32_t key;
        uint32_t code;
    };
    const Miss misses[] = {{1, 0},   {2, 0},    {3, 0},        {123, 33}, {123, 34},
                           {126, 2}, {125, 2},  {0x1007B, 35}, {0, 1},    {73, 6},
                           {192, 5}, {194, 32}, {176, 7},      {0x7B, 2}, {0xFF007B, 33}};
    const ResponseMessageTable& t = Catalogue();
    for (const Miss& m : misses) {
        SCOPED_TRACE(testing::Message() << "key " << m.key << " code " << m.code);
        ResponseMessageRecord r = Filled('\x33');
        const ResponseMessageRecord before = r;
        // (0x7B, 2) misses while (0x2007B, 2) hits, and (0xFF007B, 33) misses while (0x1007B, 33)
        // hits. The lookup matches the whole key, not only its low 16 bits.
        EXPECT_EQ(t.FindMessage(m.key, m.code, &r), 0);
        // A miss writes command 0xFF, code 0, the not-found kind and length 0, and leaves the text
        // and reserved bytes as they were.
        EXPECT_EQ(r.command, 0xFFu);
        EXPECT_EQ(r.responseCode, 0u);
        EXPECT_EQ(r.kind, MESSAGE_KIND_NOT_FOUND);
        EXPECT_EQ(r.textLength, 0);
        EXPECT_EQ(std::memcmp(r.text, before.text, sizeof r.text), 0);
        EXPECT_EQ(std::memcmp(r.reserved, before.reserved, sizeof r.reserved), 0);
    }
    // Command 195 has no row for any code from 0 to 255.
    for (uint32_t code = 0; code <= 255; ++code) {
        ResponseMessageRecord r{};
        EXPECT_EQ(t.FindMessage(195, code, &r), 0) << "code " << code;
    }
}

TEST(MessageCatalogue, ShorterTextKeepsTheOldBytesAfterItsNul) {
    const ResponseMessageTable& t = Catalogue();
    ResponseMessageRecord r{};
    // A long text first, so its bytes fill the area that the shorter text below does not reach.
    ASSERT_EQ(t.FindMessage(35, 13, &r), 1);
    const ResponseMessageRecord longer = r;
    ASSERT_EQ(t.FindMessage(1, 16, &r), 1);
    EXPECT_EQ(TextOf(r), Cp("Доступ ограничен."));
    // 17 characters plus the NUL.
    EXPECT_EQ(r.textLength, 18);
    // The bytes after the new NUL still hold the longer text, because a hit writes only textLength
    // bytes.
    EXPECT_EQ(std::memcmp(r.text + 18, longer.text + 18, longer.textLength - 18), 0);
}

TEST(MessageTable, TextsAreCutAt1023Bytes) {
    struct Case {
        std::size_t length;
        uint16_t textLength;
    };
    // Each pair is the text length given to AddMessage and the textLength expected back. Up to
    // 1022 bytes the text is kept whole and the NUL is added. From 1023 on, the text is cut to
    // 1023 bytes, so 5000 gives 1024.
    const Case cases[] = {{0, 1}, {1, 2}, {1022, 1023}, {1023, 1024}, {1024, 1024}, {5000, 1024}};
    ResponseMessageTable t;
    // The length doubles as the key, so each case gets its own row.
    for (const Case& c : cases)
        t.AddMessage(static_cast<uint32_t>(c.length), 0, MESSAGE_KIND_ERROR,
                     std::string(c.length, '\xE0'));
    ASSERT_EQ(t.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length);
        ResponseMessageRecord r = Filled('\x01');
        ASSERT_EQ(t.FindMessage(static_cast<uint32_t>(c.length), 0, &r), 1);
        EXPECT_EQ(r.textLength, c.textLength);
        EXPECT_EQ(std::string(r.text, c.textLength), std::string(c.textLength - 1u, '\xE0') + '\0');
        // reserved keeps its marker even when the text is cut.
        EXPECT_EQ(r.reserved[0], 0x01);
    }
}

TEST(MessageTable, VariantBitsAreClearedOnlyInTheRecord) {
    ResponseMessageTable t;
    // The stored row keeps the full key 0xAB1234, while a hit's record carries only the low 16
    // bits, 0x1234.
    t.AddMessage(0xAB1234, 7, MESSAGE_KIND_WARNING, "x");
    t.AddMessage(0x1234, 7, MESSAGE_KIND_ERROR, "y");
    t.AddMessage(0x1234, 7, MESSAGE_KIND_ERROR, "z"); // a repeat: the first row wins
    EXPECT_EQ(t.row(0).command, 0xAB1234u);
    ResponseMessageRecord r{};
    ASSERT_EQ(t.FindMessage(0xAB1234, 7, &r), 1);
    EXPECT_EQ(r.command, 0x1234u);
    EXPECT_EQ(r.kind, MESSAGE_KIND_WARNING);
    EXPECT_EQ(TextOf(r), "x");
    ASSERT_EQ(t.FindMessage(0x1234, 7, &r), 1);
    EXPECT_EQ(TextOf(r), "y");
    // The code is matched in full as well: 0x10007 does not find the row for code 7.
    EXPECT_EQ(t.FindMessage(0x1234, 0x10007, &r), 0);
}
