/*
 * Converts device texts to and from HART Packed ASCII. Packing upper-cases the text in code page
 * 1251, pads it with spaces and turns each four characters into three bytes of six-bit codes;
 * unpacking rebuilds the upper bits of each code. PackTextIntoField caps the text at the field's
 * character count and writes the field's bytes through TextToField. FieldTextOf and BytesToText
 * read raw fields back, and only FieldTextOf stops at a zero byte.
 */
#include "PackedAscii.h"

#include <algorithm>

namespace ombrel {
namespace {

// Upper case in code page 1251: Latin a-z and Cyrillic а-я, ё, and the few
// other letters whose capitals differ by a fixed offset.
unsigned char UpperCp1251(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    // The Cyrillic lower-case block fills 0xE0..0xFF, and each capital sits 0x20 below its letter,
    // as in the Latin range above.
    if (c >= 0xE0)
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0xB8:
        return 0xA8; // ё
    case 0xBA:
        return 0xAA; // є
    case 0xBF:
        return 0xAF; // ї
    case 0xB3:
        return 0xB2; // і
    case 0xB4:
        return 0xA5; // ґ
    case 0xA2:
        return 0xA1; // ў
    case 0xBC:
        return 0xA3; // ј
    case 0xBE:
        return 0xBD; // ѕ
    case 0x9A:
        return 0x8A; // љ
    case 0x9C:
        return 0x8C; // њ
    case 0x9D:
        return 0x8D; // ќ
    case 0x9E:
        return 0x8E; // ћ
    case 0x9F:
        return 0x8F; // џ
    case 0x90:
        return 0x80; // ђ
    case 0x83:
        return 0x81; // ѓ
    default:
        return c;
    }
}

} // namespace

std::string PackAsciiText(std::string text, int characters) {
    for (char& c : text)
        c = static_cast<char>(UpperCp1251(static_cast<unsigned char>(c)));
    // Padding only lengthens. A text already longer than characters is kept whole here, and the
    // loop below drops a last group of fewer than four.
    if (characters > 0 && text.size() < static_cast<std::size_t>(characters))
        text.append(static_cast<std::size_t>(characters) - text.size(), ' ');
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i + 4 <= text.size(); i += 4) {
        auto c0 = static_cast<unsigned char>(text[i]);
        auto c1 = static_cast<unsigned char>(text[i + 1]);
        auto c2 = static_cast<unsigned char>(text[i + 2]);
        auto c3 = static_cast<unsigned char>(text[i + 3]);
        // Only the low six bits of each character survive, laid end to end across 24 bits. For
        // example 'A' (0x41) contributes 000001.
        out += static_cast<char>(((c0 << 2) & 0xFC) | ((c1 >> 4) & 0x03));
        out += static_cast<char>(((c1 << 4) & 0xF0) | ((c2 >> 2) & 0x0F));
        out += static_cast<char>(((c2 << 6) & 0xC0) | (c3 & 0x3F));
    }
    return out;
}

std::string UnpackAsciiText(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() / 3 * 4);
    // Bit 6 is rebuilt as the inverse of bit 5. For 0x01, bit 6 is set and the result is 'A'
    // (0x41); for 0x20 it stays clear and the result is a space.
    auto put = [&out](unsigned s) { out += static_cast<char>(s | (((s << 1) & 0x40) ^ 0x40)); };
    for (std::size_t i = 0; i + 3 <= bytes.size(); i += 3) {
        auto b0 = static_cast<unsigned char>(bytes[i]);
        auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        auto b2 = static_cast<unsigned char>(bytes[i + 2]);
        put(b0 >> 2);
        put(((b0 & 0x03) << 4) | (b1 >> 4));
        put(((b1 & 0x0F) << 2) | (b2 >> 6));
        put(b2 & 0x3F);
    }
    return out;
}

bool IsPackedAsciiText(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        // 0x20..0x5F is exactly the range the six-bit codes unpack to, so only these characters
        // survive packing unchanged.
        return c >= 0x20 && c <= 0x5F;
    });
}

bool IsLongTagText(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xBF);
    });
}

std::string BytesToText(const uint8_t* bytes, uint8_t count) {
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

void TextToField(const std::string& text, uint8_t* field, uint8_t count) {
    for (std::size_t i = 0; i < count; ++i)
        field[i] = i < text.size() ? static_cast<uint8_t>(text[i]) : uint8_t{0x20};
}

void PackTextIntoField(const std::string& text, uint8_t* field, std::size_t fieldBytes) {
    // Three bytes hold four characters, so 6 bytes give 8 characters and 24 give 32.
    std::size_t characters = fieldBytes / 3 * 4;
    std::string packed = PackAsciiText(text.substr(0, characters), static_cast<int>(characters));
    // When fieldBytes is a multiple of 3, the packed text is exactly fieldBytes long. The cap at
    // 255 fits TextToField's uint8_t count.
    TextToField(packed, field, static_cast<uint8_t>(std::min<std::size_t>(fieldBytes, 255)));
}

std::string CharToText(uint8_t byte) {
    return std::string(1, static_cast<char>(byte));
}

std::string FieldTextOf(const uint8_t* bytes, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += CharToText(bytes[i]);
    // When no zero byte is present, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

} // namespace ombrel
