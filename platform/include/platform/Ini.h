// Ini files with the semantics of Windows private-profile files: sections and
// keys are found without regard to letter case, the first section and the
// first key of a name win, a missing file or key gives the caller's default,
// and a write changes one line in place (or appends), keeping everything else
// of the file as it stood. Files are stored in code page 1251; the functions
// take and give UTF-8. Lines may end in CRLF or LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class IniDocument {
public:
    // An empty document (as for a file that does not exist).
    IniDocument() = default;

    // Reads the file; a missing or unreadable file gives an empty document
    // and false.
    bool Load(const std::string& path);
    // Reads a file that may also be in UTF-8 (TextToCp1251 tells which).
    bool LoadUtf8OrCp1251(const std::string& path);
    // Parses text in code page 1251.
    void Parse(std::string_view cp1251Text);

    // The value of the key in the first section of that name, with blanks
    // around it removed and one pair of enclosing quotes taken off; nothing
    // when the section or the key is missing.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;

    // Sets the value: replaces the first key of that name in the first
    // section of that name, else appends the key to that section, else
    // appends the section. What a line cannot hold so that it reads back is
    // refused (false, errno EINVAL) and the document stays as it was: a CR,
    // LF or NUL anywhere (a line break would add lines of its own), a ']' in
    // the section, a '=' in the key, a key that begins with ';' or '['.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    // Removes the first key of that name from the first section of that name.
    void Remove(std::string_view section, std::string_view key);

    // Names of the sections, and of the keys of the first section of a name,
    // in file order.
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;
    // The entries (key, value as Get gives it) of the first section of a
    // name, in file order, a key listed twice twice.
    std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;

    // The file's text in code page 1251.
    std::string Text() const;

    // Writes the file (not its folder) through a temporary file beside it
    // that then replaces it, so an interrupted write never leaves a
    // half-written file. An existing file keeps its permissions. When the
    // path is a symbolic link, the file it leads to is replaced and the link
    // stays. false when it could not be written; errno then tells why.
    bool Save(const std::string& path) const;

private:
    struct Line {
        std::string raw; // the line as in the file, without its line end (code page 1251)
    };
    std::optional<std::size_t> FindSection(std::string_view sectionCp) const;
    std::optional<std::size_t> FindKey(std::size_t sectionLine, std::string_view keyCp) const;
    std::size_t SectionEnd(std::size_t sectionLine) const;

    std::vector<Line> lines_;
    std::string eol_ = "\r\n";
};

// GetPrivateProfileString: the value, or def when the file, section or key is
// missing. The result holds at most maxChars characters (code page 1251
// characters, as the Windows call counts them).
std::string IniReadString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view def, std::size_t maxChars = SIZE_MAX);

// GetPrivateProfileInt: def when the file, section or key is missing or the
// value is empty; otherwise the decimal number at the start of the value
// (optional sign, digits; the first other character ends it; no digits give
// 0), limited to the 32-bit range.
int32_t IniReadInt(const std::string& path, std::string_view section, std::string_view key,
                   int32_t def);

// WritePrivateProfileString: sets one key, creating the file (not its folder)
// when it does not exist. false, with the file untouched, when the section,
// key or value holds a CR or an LF; false when the file could not be written.
bool IniWriteString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value);

// The number rule of GetPrivateProfileInt applied to a text (used by
// IniReadInt; exposed for callers that read the text themselves).
int32_t ParseProfileInt(std::string_view text);

} // namespace platform
