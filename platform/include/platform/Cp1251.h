// Conversion between UTF-8 (the encoding of the sources and of Qt's text)
// and Windows code page 1251 (the encoding of every text that crosses the
// library boundary or is stored in a file the system writes).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-8 to code page 1251. A character the code page cannot hold becomes
// '?', and so does each malformed piece of UTF-8: an overlong form, a
// surrogate, a code point above U+10FFFF, a truncated sequence (one '?' for
// the bytes it has) and a stray continuation byte. A malformed input never
// gives a NUL or a '/' that was not written as such.
std::string Utf8ToCp1251(std::string_view utf8);

// Code page 1251 to UTF-8. The one unassigned byte (0x98) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view cp1251);

// The text of a file that may have been saved in UTF-8 by an editor, in code
// page 1251: a text that starts with the UTF-8 byte-order mark (which is
// dropped), or that is well-formed UTF-8 and holds bytes above 0x7F, is
// converted from UTF-8; any other text is taken as code page 1251 already.
std::string TextToCp1251(std::string_view text);

// Upper-case to lower-case for one code page 1251 byte: Latin and Cyrillic.
unsigned char Cp1251ToLower(unsigned char c);

} // namespace platform
