// HART Packed ASCII (six-bit characters, four in three bytes) and the checks
// of the device-information texts. Texts are single-byte strings in code
// page 1251.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ombrel {

// Upper-cases the text, pads it with spaces to `characters`, and packs each
// complete group of four characters into three bytes; a last incomplete
// group is dropped.
std::string PackAsciiText(std::string text, int characters);
// Four characters for each complete group of three bytes; nothing trimmed.
std::string UnpackAsciiText(const std::string& bytes);
// Every character in 0x20..0x5F (true for an empty text).
bool IsPackedAsciiText(const std::string& text);
// Every character in 0x20..0x7E or 0xA0..0xBF (true for an empty text).
bool IsLongTagText(const std::string& text);
// Exactly count bytes copied, zero bytes included.
std::string BytesToText(const uint8_t* bytes, uint8_t count);
// Fills count bytes of the field: the text's bytes, then spaces; a longer
// text is cut at count bytes.
void TextToField(const std::string& text, uint8_t* field, uint8_t count);

// Text to a packed field of fieldBytes bytes (6, 12 or 24): packs to the
// field's character count (4 per 3 bytes) and never writes more than the
// field holds, whatever the length of the text.
void PackTextIntoField(const std::string& text, uint8_t* field, std::size_t fieldBytes);

// One byte as a one-character text in code page 1251; a zero byte gives a
// one-character text holding NUL.
std::string CharToText(uint8_t byte);
// A text field of count bytes, one character per byte (CharToText); the text
// ends at the field's first zero byte.
std::string FieldTextOf(const uint8_t* bytes, std::size_t count);

} // namespace ombrel
