// The harnesses: the library's answer check, the ini module and the
// coefficient file.
#include "FuzzDriver.h"

#include "CoefficientFile.h"
#include "HartProtocol.h"
#include "hart/HARTErrors.h"
#include "platform/Cp1251.h"
#include "platform/Ini.h"

#include <string>
#include <string_view>

namespace fuzz {

namespace {

// ------------------------------------------------------------ answers

// The request an input answers: byte 0 chooses the frame (bit 0 long) and
// the polling address, byte 1 the command.
hart::ByteArray RequestOf(const uint8_t* data, std::size_t size) {
    const uint8_t form = size > 0 ? data[0] : 0;
    const uint8_t command = size > 1 ? data[1] : 0;
    hart::ByteArray frame;
    if (form & 1) {
        const hart::ByteArray unique{0xA6, 0x66, 0xE1, 0x9A, static_cast<uint8_t>(form)};
        frame = hart::LongFrame(unique, command, nullptr, 0);
    } else {
        frame = hart::ShortFrame(static_cast<uint8_t>((form >> 1) & 0x3F), command, nullptr, 0);
    }
    frame.Append(hart::FrameChecksum(frame.data(), frame.size()));
    return frame;
}

// The answer check accepts only a frame that echoes the request, holds the
// byte count it announces and has the right check byte; it never reads past
// its buffer.
void AnswerHarness(const uint8_t* data, std::size_t size) {
    const hart::ByteArray request = RequestOf(data, size);
    std::size_t at = size < 2 ? size : 2;
    std::size_t consumed = 0;
    auto read = [&](uint8_t& byte) {
        if (at >= size)
            return false;
        byte = data[at++];
        ++consumed;
        return true;
    };
    uint8_t buffer[hart::kExchangeBufferSize];
    uint32_t length = 0;
    const uint32_t code = hart::ReadAnswerFrame(request, read, buffer, length);
    FUZZ_CHECK(length <= hart::kExchangeBufferSize, data, size);
    if (code != 0)
        return;
    const uint32_t addressLength = (request[0] & 0x80) ? 5 : 1;
    FUZZ_CHECK(buffer[0] == (request[0] | 0x04), data, size);
    for (uint32_t i = 0; i < addressLength; ++i)
        FUZZ_CHECK(buffer[1 + i] == request[1 + i], data, size);
    FUZZ_CHECK(buffer[1 + addressLength] == request[1 + addressLength], data, size);
    const uint32_t byteCount = buffer[2 + addressLength];
    FUZZ_CHECK(byteCount >= 2, data, size);
    FUZZ_CHECK(length == 3 + addressLength + byteCount + 1, data, size);
    FUZZ_CHECK(hart::FrameChecksum(buffer, length - 1) == buffer[length - 1], data, size);
}

// A right answer to the request of form and command, after its preambles.
Input AnswerSeed(uint8_t form, uint8_t command, std::initializer_list<uint8_t> payload) {
    Input input{form, command};
    const uint8_t bytes[] = {form, command};
    const hart::ByteArray request = RequestOf(bytes, 2);
    const uint32_t addressLength = (request[0] & 0x80) ? 5 : 1;
    input.insert(input.end(), 5, 0xFF);
    Input frame{static_cast<uint8_t>(request[0] | 0x04)};
    for (uint32_t i = 0; i < addressLength + 1; ++i)
        frame.push_back(request[1 + i]);
    frame.push_back(static_cast<uint8_t>(2 + payload.size()));
    frame.push_back(0x00); // response code
    frame.push_back(0x00); // field-device status
    frame.insert(frame.end(), payload);
    frame.push_back(hart::FrameChecksum(frame.data(), static_cast<uint32_t>(frame.size())));
    input.insert(input.end(), frame.begin(), frame.end());
    return input;
}

// -------------------------------------------------------------- ini

bool HasBlankEnds(std::string_view s) {
    return !s.empty() &&
           (s.front() == ' ' || s.front() == '\t' || s.back() == ' ' || s.back() == '\t');
}

// What the module can hold and read back: no line break or NUL anywhere, no
// blanks at either end; a section without ']', a key without '=' that does
// not begin as a comment or a header, a value without enclosing quotes.
bool Holdable(std::string_view section, std::string_view key, std::string_view value) {
    for (std::string_view s : {section, key, value}) {
        if (s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos || HasBlankEnds(s))
            return false;
        // A byte that code page 1251 leaves unassigned has no text to set.
        if (platform::Utf8ToCp1251(platform::Cp1251ToUtf8(s)) != s)
            return false;
    }
    if (section.find(']') != section.npos)
        return false;
    if (key.find('=') != key.npos || (!key.empty() && (key.front() == ';' || key.front() == '[')))
        return false;
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return !quoted;
}

// What the module refuses to set: a line break or NUL anywhere, a ']' in the
// section, a '=' in the key, a key that begins as a comment or a header.
bool Refused(std::string_view section, std::string_view key, std::string_view value) {
    for (std::string_view s : {section, key, value})
        if (s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos)
            return true;
    const std::size_t first = key.find_first_not_of(" \t");
    return section.find(']') != section.npos || key.find('=') != key.npos ||
           (first != key.npos && (key[first] == ';' || key[first] == '['));
}

// The input: the file's text, then section, key and value, parted by 0x01.
void IniHarness(const uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::string_view parts[4];
    std::size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t end = i < 3 ? all.find('\x01', from) : all.npos;
        parts[i] = all.substr(std::min(from, all.size()),
                              end == all.npos ? all.npos : end - std::min(from, all.size()));
        from = end == all.npos ? all.size() : end + 1;
    }
    platform::IniDocument doc;
    doc.Parse(parts[0]);
    // Whatever the text, reading it is safe.
    for (const std::string& section : doc.Sections())
        for (const std::string& key : doc.Keys(section))
            (void)doc.Get(section, key);

    const std::string section = platform::Cp1251ToUtf8(parts[1]);
    const std::string key = platform::Cp1251ToUtf8(parts[2]);
    const std::string value = platform::Cp1251ToUtf8(parts[3]);
    const std::string before = doc.Text();
    const bool set = doc.Set(section, key, value);
    // Refused exactly when a line could not hold it; a refusal changes nothing.
    FUZZ_CHECK(set == !Refused(parts[1], parts[2], parts[3]), data, size);
    if (!set) {
        FUZZ_CHECK(doc.Text() == before, data, size);
        return;
    }
    if (!Holdable(parts[1], parts[2], parts[3]))
        return;
    FUZZ_CHECK(doc.Get(section, key) == value, data, size);
    platform::IniDocument again;
    again.Parse(doc.Text());
    FUZZ_CHECK(again.Get(section, key) == value, data, size);
}

Input IniSeed(std::string_view text) {
    return Input(text.begin(), text.end());
}

// ------------------------------------------------- coefficient file

using ombrel::verill::CalibrationRecord;

// The record of the device the file is loaded for: every byte its own.
CalibrationRecord CurrentRecord() {
    CalibrationRecord record;
    for (auto* page : {&record.page0, &record.page1, &record.page2})
        for (std::size_t i = 0; i < page->size(); ++i)
            (*page)[i] = static_cast<uint8_t>(i * 7 + 3);
    return record;
}

bool SameRecord(const CalibrationRecord& a, const CalibrationRecord& b) {
    return a.page0 == b.page0 && a.page1 == b.page1 && a.page2 == b.page2;
}

// A file that loads without an error saves and loads again to the same
// record; a file with an error is not applied (the page shows the error),
// and whatever it holds, loading it is safe.
void CoefficientHarness(const uint8_t* data, std::size_t size) {
    platform::IniDocument file;
    // Decoded as the page loads a file: UTF-8 or code page 1251.
    file.Parse(platform::TextToCp1251(std::string_view(reinterpret_cast<const char*>(data), size)));
    const CalibrationRecord current = CurrentRecord();
    const ombrel::verill::CoefficientLoad load =
        ombrel::verill::ReadCoefficientEntries(file, current);
    if (!load.error.empty())
        return;
    platform::IniDocument saved;
    if (!ombrel::verill::WriteCoefficientEntries(saved, load.record, "1.0",
                                                 {2026, 12, 16, 0, 0, 0}))
        return;
    const ombrel::verill::CoefficientLoad again =
        ombrel::verill::ReadCoefficientEntries(saved, current);
    FUZZ_CHECK(again.error.empty(), data, size);
    FUZZ_CHECK(SameRecord(again.record, load.record), data, size);
}

// A file as a save writes it, from the record above; as an editor saves it
// in UTF-8 when utf8 is set.
Input CoefficientSeed(bool utf8) {
    platform::IniDocument doc;
    ombrel::verill::WriteCoefficientEntries(doc, CurrentRecord(), "1.0", {2026, 12, 16, 11, 5, 9});
    const std::string text =
        utf8 ? "\xEF\xBB\xBF" + platform::Cp1251ToUtf8(doc.Text()) : doc.Text();
    return Input(text.begin(), text.end());
}

} // namespace

std::vector<Target> Targets() {
    return {
        {"answer",
         AnswerHarness,
         {AnswerSeed(0x02, 0, {0xFE, 0xE1, 0x9A, 5, 7, 1, 1, 8, 0x00, 0x00, 0x01, 0x02}),
          AnswerSeed(0x05, 1, {0x07, 0x42, 0x48, 0x00, 0x00}),
          AnswerSeed(0x03, 13,
                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 3, 4, 120}),
          AnswerSeed(0x00, 48, {})}},
        {"ini",
         IniHarness,
         {IniSeed("[Options]\r\nPreambles_Num=5\r\nCount_Of_Repeat=2\r\n\x01Options\x01"
                  "Count_Of_Repeat\x01"
                  "3"),
          IniSeed("; comment\n[A]\nkey = \"quoted\"\n[a]\nKEY=second\n\x01"
                  "A\x01key\x01value"),
          IniSeed("[HARTDevType]\r\n0xE330=\xCF\xF0\xE8\xE1\xEE\xF0\r\n\x01HARTDevType\x01"
                  "58160\x01\xC8\xEC\xFF")}},
        {"coefficient", CoefficientHarness, {CoefficientSeed(false), CoefficientSeed(true)}},
    };
}

} // namespace fuzz
