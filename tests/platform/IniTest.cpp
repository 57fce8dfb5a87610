/*
 * Checks reading and writing of INI settings files in a temporary folder, and the in-memory
 * IniDocument with its Parse, Set, Text and lookup calls. Reads match section and key names
 * without regard to case, take the first match, trim blanks and quotes, and fall back to the
 * caller's default when nothing is found. Writes edit the file in place and keep its line endings,
 * code page, permissions and symbolic links. They refuse any name or value that a single line
 * could not hold.
 */
#include "platform/Ini.h"
#include "platform/Cp1251.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using platform::IniReadInt;
using platform::IniReadString;
using platform::IniWriteString;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Each row writes one file and reads one key twice, as text and as an integer, so the two default
// columns show separately which read fell back.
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

// The length is given because the literal holds a NUL, where construction from a C string would
// stop; the 13 bytes run through the final CRLF.
const std::string kNul("[S]\r\nK=1\0 2\r\n", 13);

// Rules these rows fix: an empty value reads as an empty string but as the default integer. The
// integer is the leading decimal digits, 0 when there are none and capped at 2147483647. A
// repeated section is never searched, even for keys that only it has.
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
    // With no limit the whole 100000-character value comes back, and a limit of 259 cuts it to
    // exactly 259.
    EXPECT_EQ(IniReadString(path, "S", "K", "DEF").size(), 100000u);
    EXPECT_EQ(IniReadString(path, "S", "K", "DEF", 259).size(), 259u);
    // A value of 100000 nines is far beyond int32, so the integer read gives its maximum.
    EXPECT_EQ(IniReadInt(path, "S", "K", 0), 2147483647);
}

TEST(IniRead, MissingFileGivesDefaults) {
    EXPECT_EQ(IniReadString("/nonexistent/dir/x.ini", "S", "K", "d"), "d");
    EXPECT_EQ(IniReadInt("/nonexistent/dir/x.ini", "S", "K", 11), 11);
}

TEST(IniWrite, CreatesFileButNotFolder) {
    TempDir dir;
    // A missing folder is not created, and the write reports failure.
    EXPECT_FALSE(IniWriteString(dir.file("no/such/x.ini"), "S", "K", "1"));
    std::string path = dir.file("new.ini");
    ASSERT_TRUE(IniWriteString(path, "Options", "Count_Of_Repeat", "3"));
    EXPECT_EQ(ReadFile(path), "[Options]\r\nCount_Of_Repeat=3\r\n");
}

TEST(IniWrite, ReplacesInPlaceAndKeepsOrder) {
    TempDir dir;
    std::string path = dir.file("a.ini");
    // "y" must find the existing "Y" without regard to case, w is new in section A, and C is a new
    // section.
    WriteFile(path, "; head\r\n[A]\r\nx=1\r\nY=2\r\nz=3\r\n\r\n[B]\r\nq=9\r\n");
    ASSERT_TRUE(IniWriteString(path, "a", "y", "20"));
    ASSERT_TRUE(IniWriteString(path, "A", "w", "4"));
    ASSERT_TRUE(IniWriteString(path, "C", "k", "v"));
    // The existing key keeps its own spelling Y. A new key goes after the last key of its section
    // and before the blank line, and a new section is appended after an added blank line.
    EXPECT_EQ(ReadFile(path),
              "; head\r\n[A]\r\nx=1\r\nY=20\r\nz=3\r\nw=4\r\n\r\n[B]\r\nq=9\r\n\r\n[C]\r\nk=v\r\n");
}

TEST(IniWrite, KeepsLineEndingsOfLfFile) {
    TempDir dir;
    std::string path = dir.file("a.ini");
    WriteFile(path, "[A]\nx=1\n");
    ASSERT_TRUE(IniWriteString(path, "A", "x", "2"));
    // A file that uses LF alone keeps LF on the rewritten line.
    EXPECT_EQ(ReadFile(path), "[A]\nx=2\n");
}

TEST(IniWrite, StoresCodePage1251) {
    TempDir dir;
    std::string path = dir.file("a.ini");
    ASSERT_TRUE(IniWriteString(path, "Типы", "Имя", "Датчик №1"));
    // The file holds code page 1251 bytes, and Cyrillic names also match without regard to case
    // when read back.
    EXPECT_EQ(ReadFile(path), platform::Utf8ToCp1251("[Типы]\r\nИмя=Датчик №1\r\n"));
    EXPECT_EQ(IniReadString(path, "ТИПЫ", "имя", ""), "Датчик №1");
}

// A CR or an LF in a name or a value would add lines of its own to the file
// (a forged key, a new section), and what a line cannot hold would not read
// back (a NUL ends the value, ']' the header, '=' the key, a key beginning
// with ';' or '[' becomes a comment or a header): the write is refused and
// nothing changes.
TEST(IniWrite, RefusesLineBreaks) {
    struct Case {
        const char* name;
        std::string section, key, value;
    };
    const std::vector<Case> cases = {
        {"LF in the value", "A", "x", "1\nInjected=1"},
        {"CR in the value", "A", "x", "1\r"},
        {"CRLF in the value", "A", "x", "1\r\n[B]\r\nk=2"},
        {"LF in a new key", "A", "new\nkey", "1"},
        {"CR in the key", "A", "x\r", "1"},
        {"LF in a new section", "C\nD", "x", "1"},
        {"CR in the section", "A\r", "x", "1"},
        {"NUL in the value", "A", "x",
         std::string("1\0"
                     "2",
                     3)},
        {"']' in a new section", "C]D", "x", "1"},
        {"'=' in a new key", "A", "k=v", "1"},
        {"a key beginning as a comment", "A", " ;k", "1"},
        {"a key beginning as a header", "A", "[B]", "1"},
    };
    const std::string before = "[A]\r\nx=1\r\n";
    TempDir dir;
    const std::string path = dir.file("a.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, before);
        // errno is cleared first so that the EINVAL checked next can only come from this call.
        errno = 0;
        EXPECT_FALSE(IniWriteString(path, c.section, c.key, c.value));
        EXPECT_EQ(errno, EINVAL);
        EXPECT_EQ(ReadFile(path), before);

        // The same refusal holds for an IniDocument in memory, whose text stays exactly as parsed.
        platform::IniDocument doc;
        doc.Parse(before);
        EXPECT_FALSE(doc.Set(c.section, c.key, c.value));
        EXPECT_EQ(doc.Text(), before);
    }
    // The folder holds only a.ini afterwards, so a refused write leaves no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(IniWrite, KeepsThePermissionsOfTheFile) {
    TempDir dir;
    const std::string path = dir.file("a.ini");
    WriteFile(path, "[A]\r\nx=1\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(IniWriteString(path, "A", "x", "2"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Only the permission bits are compared, and the rewrite must keep 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(path), "[A]\r\nx=2\r\n");
}

// A settings file that is a symbolic link (to a shared copy, say) stays a
// link: the file it leads to is replaced, beside itself.
TEST(IniWrite, WritesThroughASymbolicLink) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("shared"));
    const std::string target = dir.file("shared/real.ini");
    WriteFile(target, "[A]\r\nx=1\r\n");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    const std::string link = dir.file("a.ini");
    const std::string chained = dir.file("b.ini");
    // The first link is relative to its own folder and the second points at the first, so writes
    // must follow two levels of links to the one file.
    ASSERT_EQ(::symlink("shared/real.ini", link.c_str()), 0);
    ASSERT_EQ(::symlink(link.c_str(), chained.c_str()), 0);

    ASSERT_TRUE(IniWriteString(link, "A", "x", "2"));
    ASSERT_TRUE(IniWriteString(chained, "A", "y", "3"));
    // Writes through either link land in the same target, in the order they were made.
    EXPECT_EQ(ReadFile(target), "[A]\r\nx=2\r\ny=3\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), "shared/real.ini");
    EXPECT_TRUE(std::filesystem::is_symlink(chained));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // No temporary file left in either folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("shared")), {}), 1);
}

// A link whose file does not exist yet: the file is made where it leads.
TEST(IniWrite, CreatesTheFileADanglingLinkNames) {
    TempDir dir;
    const std::string link = dir.file("a.ini");
    ASSERT_EQ(::symlink("real.ini", link.c_str()), 0);
    ASSERT_TRUE(IniWriteString(link, "A", "x", "1"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The file is created at the link's relative target, beside the link, and the link is kept.
    EXPECT_EQ(ReadFile(dir.file("real.ini")), "[A]\r\nx=1\r\n");
}

TEST(IniDocument, KeysAndSectionsInFileOrder) {
    platform::IniDocument doc;
    doc.Parse("[B]\r\nk2=1\r\nk1=2\r\n[A]\r\nz=1\r\n");
    EXPECT_EQ(doc.Sections(), (std::vector<std::string>{"B", "A"}));
    // Section lookup ignores case, and keys come in file order, not sorted.
    EXPECT_EQ(doc.Keys("b"), (std::vector<std::string>{"k2", "k1"}));
    // Remove also matches the key without regard to case.
    doc.Remove("B", "K2");
    EXPECT_EQ(doc.Keys("B"), (std::vector<std::string>{"k1"}));
}

TEST(IniDocument, EntriesInFileOrderWithDuplicates) {
    platform::IniDocument doc;
    doc.Parse("[R]\r\n5=1\r\n;note\r\n2 = \"7\"\r\n5=3\r\n[R]\r\nx=9\r\n");
    using Entry = std::pair<std::string, std::string>;
    // The comment line is skipped, blanks and quotes are stripped, and a repeated key appears each
    // time. The second [R] section is left out, as it is for reads.
    EXPECT_EQ(doc.Entries("r"), (std::vector<Entry>{{"5", "1"}, {"2", "7"}, {"5", "3"}}));
    EXPECT_TRUE(doc.Entries("missing").empty());
}
