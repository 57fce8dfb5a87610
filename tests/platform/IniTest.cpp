#include "platform/Cp1251.h"
#include "platform/Ini.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using platform::IniReadInt;
using platform::IniReadString;
using platform::IniWriteString;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

struct ReadCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    const char* expected; // string read with default "DEF"
    int32_t expectedInt;  // int read with default -7
};

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, ReadsAsPrivateProfile) {
    const ReadCase& c = GetParam();
    TempDir dir;
    std::string path = dir.file("a.ini");
    WriteFile(path, c.file);
    EXPECT_EQ(IniReadString(path, c.section, c.key, "DEF"), c.expected);
    EXPECT_EQ(IniReadInt(path, c.section, c.key, -7), c.expectedInt);
}

const std::string kNul("[S]\r\nK=1\0 2\r\n", 13);

INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(
        ReadCase{"plain", "[S]\r\nK=12\r\n", "S", "K", "12", 12},
        ReadCase{"lf_only", "[S]\nK=12\n", "S", "K", "12", 12},
        ReadCase{"case_insensitive", "[Options]\r\ncount_of_repeat=5\r\n", "OPTIONS",
                 "Count_Of_Repeat", "5", 5},
        ReadCase{"blanks_trimmed", "[ S ]\r\n  K  =  42  \r\n", "S", "K", "42", 42},
        ReadCase{"quotes_removed", "[S]\r\nK=\"a b\"\r\n", "S", "K", "a b", 0},
        ReadCase{"missing_key", "[S]\r\nX=1\r\n", "S", "K", "DEF", -7},
        ReadCase{"missing_section", "[T]\r\nK=1\r\n", "S", "K", "DEF", -7},
        ReadCase{"empty_value_gives_default_int", "[S]\r\nK=\r\n", "S", "K", "", -7},
        ReadCase{"first_key_wins", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", "1", 1},
        ReadCase{"first_section_wins", "[S]\r\nK=1\r\n[S]\r\nK=2\r\nL=3\r\n", "S", "K", "1", 1},
        ReadCase{"second_section_not_searched", "[S]\r\nK=1\r\n[S]\r\nL=3\r\n", "S", "L", "DEF",
                 -7},
        ReadCase{"line_without_equals", "[S]\r\njunk line\r\nK=3\r\n", "S", "K", "3", 3},
        ReadCase{"comment_skipped", "[S]\r\n;K=9\r\nK=3\r\n", "S", "K", "3", 3},
        ReadCase{"number_prefix", "[S]\r\nK=7abc\r\n", "S", "K", "7abc", 7},
        ReadCase{"letters_give_zero", "[S]\r\nK=abc\r\n", "S", "K", "abc", 0},
        ReadCase{"negative", "[S]\r\nK=-15\r\n", "S", "K", "-15", -15},
        ReadCase{"overflow_limited", "[S]\r\nK=99999999999\r\n", "S", "K", "99999999999",
                 2147483647},
        ReadCase{"hex_is_not_decimal", "[S]\r\nK=0x10\r\n", "S", "K", "0x10", 0},
        ReadCase{"nul_ends_value", kNul, "S", "K", "1", 1},
        ReadCase{"empty_file", "", "S", "K", "DEF", -7}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

} // namespace

TEST(IniRead, VeryLongLineKeepsWholeValue) {
    TempDir dir;
    std::string path = dir.file("a.ini");
    WriteFile(path, "[S]\r\nK=" + std::string(100000, '9') + "\r\n");
    EXPECT_EQ(IniReadString(path, "S", "K", "DEF").size(), 100000u);
    EXPECT_EQ(IniReadString(path, "S", "K", "DEF", 259).size(), 259u);
    EXPECT_EQ(IniReadInt(path, "S", "K", 0), 2147483647);
}

TEST(IniRead, MissingFileGivesDefaults) {
    EXPECT_EQ(IniReadString("/nonexistent/dir/x.ini", "S", "K", "d"), "d");
    EXPECT_EQ(IniReadInt("/nonexistent/dir/x.ini", "S", "K", 11), 11);
}

TEST(IniWrite, CreatesFileButNotFolder) {
    TempDir dir;
    EXPECT_FALSE(IniWriteString(dir.file("no/such/x.ini"), "S", "K", "1"));
    std::string path = dir.file("new.ini");
    ASSERT_TRUE(IniWriteString(path, "Options", "Count_Of_Repeat", "3"));
    EXPECT_EQ(ReadFile(path), "[Options]\r\nCount_Of_Repeat=3\r\n");
}

TEST(IniWrite, ReplacesInPlaceAndKeepsOrder) {
    TempDir dir;
    std::string path = dir.file("a.ini");
    WriteFile(path, "; head\r\n[A]\r\nx=1\r\nY=2\r\nz=3\r\n\r\n[B]\r\nq=9\r\n");
    ASSERT_TRUE(IniWriteString(path, "a", "y", "20"));
    ASSERT_TRUE(IniWriteString(path, "A", "w", "4"));
    ASSERT_TRUE(IniWriteString(path, "C", "k", "v"));
    EXPECT_EQ(ReadFile(path),
              "; head\r\n[A]\r\nx=1\r\nY=20\r\nz=3\r\nw=4\r\n\r\n[B]\r\nq=9\r\n\r\n[C]\r\nk=v\r\n");
}

TEST(IniWrite, KeepsLineEndingsOfLfFile) {
    TempDir dir;
    std::string path = dir.file("a.ini");
    WriteFile(path, "[A]\nx=1\n");
    ASSERT_TRUE(IniWriteString(path, "A", "x", "2"));
    EXPECT_EQ(ReadFile(path), "[A]\nx=2\n");
}

TEST(IniWrite, StoresCodePage1251) {
    TempDir dir;
    std::string path = dir.file("a.ini");
    ASSERT_TRUE(IniWriteString(path, "Типы", "Имя", "Датчик №1"));
    EXPECT_EQ(ReadFile(path), platform::Utf8ToCp1251("[Типы]\r\nИмя=Датчик №1\r\n"));
    EXPECT_EQ(IniReadString(path, "ТИПЫ", "имя", ""), "Датчик №1");
}

TEST(IniDocument, KeysAndSectionsInFileOrder) {
    platform::IniDocument doc;
    doc.Parse("[B]\r\nk2=1\r\nk1=2\r\n[A]\r\nz=1\r\n");
    EXPECT_EQ(doc.Sections(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(doc.Keys("b"), (std::vector<std::string>{"k2", "k1"}));
    doc.Remove("B", "K2");
    EXPECT_EQ(doc.Keys("B"), (std::vector<std::string>{"k1"}));
}
