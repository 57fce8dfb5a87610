/*
 * Keeps an ini file as its raw lines in code page 1251 and finds sections and keys by scanning
 * those lines on every call, so an edit touches one line and the rest of the text stays byte for
 * byte. Parse splits the text and remembers the more common line end, and Text puts that line end
 * after every line on the way back. Get, Set, Remove and the listing methods convert their UTF-8
 * arguments to code page 1251 first and compare names through Cp1251ToLower. Save writes Text to a
 * fresh temporary file and renames it over the target, and each free profile function loads a new
 * document per call.
 */
#include "platform/Ini.h"

#include "platform/Cp1251.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::string_view kBlanks = " \t";

// Only spaces and tabs count as blanks. An all-blank line trims to empty, which is how blank lines
// are told apart.
std::string_view Trim(std::string_view s) {
    auto b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos)
        return {};
    auto e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

// Compares byte by byte after Cp1251ToLower, so names of different length never match and case is
// ignored for Latin and Cyrillic letters alike.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Cp1251ToLower(static_cast<unsigned char>(a[i])) !=
            Cp1251ToLower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The section name of a header line, or nothing when the line is no header.
std::optional<std::string_view> SectionName(std::string_view raw) {
    auto t = Trim(raw);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    // A header without ']' still counts, and its name runs to the end of the line: "[Port" gives
    // "Port".
    auto close = t.find(']');
    auto name = close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1);
    return Trim(name);
}

bool IsComment(std::string_view raw) {
    auto t = Trim(raw);
    return !t.empty() && t.front() == ';';
}

// The key of a key line (text before the first '='); a line without '=' is a
// key without a value, as Windows reads it.
std::string_view KeyOf(std::string_view raw) {
    auto eq = raw.find('=');
    return Trim(eq == std::string_view::npos ? raw : raw.substr(0, eq));
}

std::string_view ValueOf(std::string_view raw) {
    // A line without '=' has no value, so such a key reads as an empty string.
    auto eq = raw.find('=');
    if (eq == std::string_view::npos)
        return {};
    auto v = Trim(raw.substr(eq + 1));
    // Text after a NUL is dropped and the rest trimmed again: "5 \0x" reads as "5".
    auto nul = v.find('\0');
    if (nul != std::string_view::npos)
        v = Trim(v.substr(0, nul));
    // Only one matching pair of quotes is taken off: 'a' gives a, while a value opening with a
    // double quote and closing with a single one stays as written.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

bool BreaksLine(std::string_view text) {
    return text.find_first_of("\r\n") != text.npos;
}

// What a line of the file cannot hold so that it reads back: a line break or
// a NUL anywhere (a NUL ends a value for its readers), a ']' in a section
// name (it ends the header), a '=' in a key (it would end the key), a key
// that begins as a comment or a section header.
bool CannotHold(std::string_view section, std::string_view key, std::string_view value) {
    // Checked on the UTF-8 arguments. The refused characters are ASCII, which Utf8ToCp1251 keeps
    // unchanged and never produces from other input, so the check holds for the converted text
    // too.
    for (std::string_view s : {section, key, value})
        if (BreaksLine(s) || s.find('\0') != s.npos)
            return true;
    const std::string_view trimmedKey = Trim(key);
    // The key is tested trimmed because reading drops leading blanks, so " ;x" would still read
    // back as a comment.
    return section.find(']') != section.npos || key.find('=') != key.npos ||
           (!trimmedKey.empty() && (trimmedKey.front() == ';' || trimmedKey.front() == '['));
}

// Together with the process id, gives each Save of this process its own temporary name.
std::atomic<unsigned> gTemporaryCount{0};

// The file that path names: symbolic links followed (a relative link from
// its own folder) up to the last one, whose target need not exist yet.
bool FollowLinks(const std::string& path, std::string& target) {
    target = path;
    for (int depth = 0;; ++depth) {
        struct stat st {};
        // Stops at the first path that is no link or cannot be lstat-ed, such as one that does not
        // exist yet, and returns true for it.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        // Forty links deep counts as a loop and fails with ELOOP.
        if (depth == 40) {
            errno = ELOOP;
            return false;
        }
        // st_size is the length of the link text; a zero size falls back to PATH_MAX bytes.
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0)
            return false;
        link.resize(static_cast<std::size_t>(n));
        // A relative link is read from the link's own folder: /etc/a.ini pointing to b.ini gives
        // /etc/b.ini. A target without any '/' keeps the link text as it is.
        if (link.empty() || link.front() != '/') {
            const auto slash = target.rfind('/');
            if (slash != std::string::npos)
                link = target.substr(0, slash + 1) + link;
        }
        target = link;
    }
}

// Calls write until everything is out, since one call may write only part. EINTR is retried; any
// other error leaves errno set and gives false.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

namespace {

std::optional<std::string> FileText(const std::string& path) {
    // Read in binary mode so that CR bytes reach Parse, which counts them to choose the line end.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

bool IniDocument::Load(const std::string& path) {
    // Cleared first, so a failed load leaves an empty document rather than the previous one.
    lines_.clear();
    const auto text = FileText(path);
    if (!text)
        return false;
    Parse(*text);
    return true;
}

bool IniDocument::LoadUtf8OrCp1251(const std::string& path) {
    lines_.clear();
    const auto text = FileText(path);
    if (!text)
        return false;
    // A UTF-8 file is turned into code page 1251 before parsing; characters the code page lacks
    // become '?'.
    Parse(TextToCp1251(*text));
    return true;
}

void IniDocument::Parse(std::string_view text) {
    lines_.clear();
    std::size_t crlf = 0, lf = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        auto nl = text.find('\n', start);
        std::string_view line =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // A CR before the LF is stripped and counted. A last line that has no LF but ends in CR
        // counts as CRLF too, while a last line with no line end at all counts for neither.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            ++crlf;
        } else if (nl != std::string_view::npos) {
            ++lf;
        }
        // A text that ends in LF gives no empty last line, because the loop stops when start
        // reaches the end.
        lines_.push_back({std::string(line)});
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    // Ties and texts without line ends get CRLF: 2 CRLF and 2 LF lines give "\r\n", while 1 CRLF
    // and 3 LF lines give "\n".
    eol_ = lf > crlf ? "\n" : "\r\n";
}

// The first header of that name wins; later headers of the same name are never reached.
std::optional<std::size_t> IniDocument::FindSection(std::string_view sectionCp) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        auto name = SectionName(lines_[i].raw);
        if (name && EqualsNoCase(*name, sectionCp))
            return i;
    }
    return std::nullopt;
}

// Ends at the next header line or at the end of the document, so blank and comment lines stay
// inside the section.
std::size_t IniDocument::SectionEnd(std::size_t sectionLine) const {
    std::size_t i = sectionLine + 1;
    while (i < lines_.size() && !SectionName(lines_[i].raw))
        ++i;
    return i;
}

std::optional<std::size_t> IniDocument::FindKey(std::size_t sectionLine,
                                                std::string_view keyCp) const {
    auto end = SectionEnd(sectionLine);
    for (std::size_t i = sectionLine + 1; i < end; ++i) {
        const auto& raw = lines_[i].raw;
        // Blank and comment lines are skipped. Any other line is a key line, with or without '='.
        if (Trim(raw).empty() || IsComment(raw))
            continue;
        if (EqualsNoCase(KeyOf(raw), keyCp))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    auto sec = FindSection(Utf8ToCp1251(section));
    if (!sec)
        return std::nullopt;
    auto k = FindKey(*sec, Utf8ToCp1251(key));
    if (!k)
        return std::nullopt;
    return Cp1251ToUtf8(ValueOf(lines_[*k].raw));
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    // Refused before any line changes, so the document stays as it was.
    if (CannotHold(section, key, value)) {
        errno = EINVAL;
        return false;
    }
    std::string sectionCp = Utf8ToCp1251(section);
    std::string keyCp = Utf8ToCp1251(key);
    std::string valueCp = Utf8ToCp1251(value);
    auto sec = FindSection(sectionCp);
    if (!sec) {
        // A new section follows a blank line, unless the document is empty or already ends in a
        // blank line.
        if (!lines_.empty() && !Trim(lines_.back().raw).empty())
            lines_.push_back({""});
        lines_.push_back({"[" + sectionCp + "]"});
        lines_.push_back({keyCp + "=" + valueCp});
        return true;
    }
    if (auto k = FindKey(*sec, keyCp)) {
        // Keeps the key as the file writes it (its case, blanks trimmed) and replaces the rest of
        // the line.
        lines_[*k].raw = std::string(KeyOf(lines_[*k].raw)) + "=" + valueCp;
        return true;
    }
    // After the section's last non-blank line, so blank separators stay last.
    auto end = SectionEnd(*sec);
    auto at = end;
    // Steps back over trailing blank lines, never past the header: with the header at 0, a key at
    // 1, blanks at 2 and 3 and the next header at 4, end is 4 and at is 2.
    while (at > *sec + 1 && Trim(lines_[at - 1].raw).empty())
        --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{keyCp + "=" + valueCp});
    return true;
}

void IniDocument::Remove(std::string_view section, std::string_view key) {
    auto sec = FindSection(Utf8ToCp1251(section));
    if (!sec)
        return;
    // Only the first match is removed; a second key of the same name stays and becomes the one Get
    // finds.
    if (auto k = FindKey(*sec, Utf8ToCp1251(key)))
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*k));
}

std::vector<std::string> IniDocument::Sections() const {
    std::vector<std::string> out;
    // Lists every header, duplicates too, though the other methods reach only the first of a name.
    for (const auto& l : lines_)
        if (auto name = SectionName(l.raw))
            out.push_back(Cp1251ToUtf8(*name));
    return out;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> out;
    auto sec = FindSection(Utf8ToCp1251(section));
    if (!sec)
        return out;
    auto end = SectionEnd(*sec);
    for (std::size_t i = *sec + 1; i < end; ++i) {
        const auto& raw = lines_[i].raw;
        if (Trim(raw).empty() || IsComment(raw))
            continue;
        out.push_back(Cp1251ToUtf8(KeyOf(raw)));
    }
    return out;
}

std::vector<std::pair<std::string, std::string>>
IniDocument::Entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    auto sec = FindSection(Utf8ToCp1251(section));
    if (!sec)
        return out;
    auto end = SectionEnd(*sec);
    for (std::size_t i = *sec + 1; i < end; ++i) {
        const auto& raw = lines_[i].raw;
        if (Trim(raw).empty() || IsComment(raw))
            continue;
        out.emplace_back(Cp1251ToUtf8(KeyOf(raw)), Cp1251ToUtf8(ValueOf(raw)));
    }
    return out;
}

std::string IniDocument::Text() const {
    std::string out;
    for (const auto& l : lines_) {
        out += l.raw;
        // Every line gets eol_, the last one too, so a file loaded without a final line end gains
        // one when it is saved.
        out += eol_;
    }
    return out;
}

bool IniDocument::Save(const std::string& path) const {
    std::string target;
    // The temporary file is made beside the last target of the links, so the rename replaces that
    // file and the link itself stays.
    if (!FollowLinks(path, target))
        return false;
    struct stat existing {};
    // A failed stat means the file is new; its mode then comes from 0666 and the umask.
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    std::string tmp = target + ".tmp" + std::to_string(::getpid()) + "." +
                      std::to_string(gTemporaryCount.fetch_add(1));
    {
        // O_EXCL refuses a leftover file of the same name instead of writing into it.
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        const std::string text = Text();
        bool ok = WriteAll(fd, text);
        // The permissions of the file it replaces (a new file gets the
        // process's umask, as any file it creates).
        ok = ok && (!exists || ::fchmod(fd, existing.st_mode & 07777) == 0);
        ok = ok && ::fsync(fd) == 0;
        // errno is taken before close, which could overwrite it. A failure that leaves errno at
        // zero is reported as EIO.
        const int saved = errno;
        ok = (::close(fd) == 0) && ok;
        if (!ok) {
            ::unlink(tmp.c_str());
            errno = saved ? saved : EIO;
            return false;
        }
    }
    // rename replaces the target in one step, so a reader finds either the old file or the new
    // one, whole.
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        int saved = errno;
        std::remove(tmp.c_str());
        errno = saved;
        return false;
    }
    return true;
}

std::string IniReadString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view def, std::size_t maxChars) {
    IniDocument doc;
    // The result of Load is ignored: a missing file gives an empty document and so the default.
    doc.Load(path);
    // The default goes through the same conversion and is cut to maxChars too. Each code page 1251
    // character is one byte, so the cut never splits a UTF-8 sequence.
    std::string cp = Utf8ToCp1251(doc.Get(section, key).value_or(std::string(def)));
    if (cp.size() > maxChars)
        cp.resize(maxChars);
    return Cp1251ToUtf8(cp);
}

int32_t ParseProfileInt(std::string_view text) {
    auto t = Trim(text);
    std::size_t i = 0;
    bool negative = false;
    // One sign is taken: "-12x" gives -12, while "+" or "x" gives 0.
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    int64_t v = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        v = v * 10 + (t[i] - '0');
        // Capped at 2^31 while reading, so it cannot overflow and the negative limit stays
        // reachable: "-99999999999" gives INT32_MIN and "99999999999" gives INT32_MAX.
        if (v > int64_t{INT32_MAX} + 1)
            v = int64_t{INT32_MAX} + 1;
    }
    v = negative ? -v : v;
    if (v > INT32_MAX)
        v = INT32_MAX;
    return static_cast<int32_t>(v);
}

int32_t IniReadInt(const std::string& path, std::string_view section, std::string_view key,
                   int32_t def) {
    IniDocument doc;
    doc.Load(path);
    auto v = doc.Get(section, key);
    // An empty value gives def, whereas ParseProfileInt would give 0 for it.
    if (!v || v->empty())
        return def;
    return ParseProfileInt(*v);
}

bool IniWriteString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value) {
    IniDocument doc;
    doc.Load(path);
    // Set refuses before Save is called, so a refused value leaves the file untouched. A missing
    // file becomes a new one holding this section alone.
    return doc.Set(section, key, value) && doc.Save(path);
}

} // namespace platform
