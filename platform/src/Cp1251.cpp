#include "platform/Cp1251.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// Unicode code points of the bytes 0x80..0xBF; 0xC0..0xFF map to U+0410..U+044F.
constexpr std::array<char32_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

char32_t ToUnicode(unsigned char c) {
    if (c < 0x80)
        return c;
    if (c >= 0xC0)
        return 0x0410 + (c - 0xC0);
    return kHigh[c - 0x80];
}

int FromUnicode(char32_t cp) {
    if (cp < 0x80)
        return static_cast<int>(cp);
    if (cp >= 0x0410 && cp <= 0x044F)
        return static_cast<int>(0xC0 + (cp - 0x0410));
    if (cp == 0xFFFD)
        return -1;
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr char32_t kMalformed = 0xFFFFFFFF;

// Decodes the UTF-8 sequence at the start of in (not empty) and sets len to
// the bytes it takes. Only well-formed sequences give a code point: the
// second byte's range depends on the lead byte, which shuts out overlong
// forms (C0 80 is not a NUL, C0 AF not a '/'), surrogates (ED A0..BF) and
// code points above U+10FFFF. A malformed sequence gives kMalformed and takes
// its longest start that could have begun a well-formed one (at least one
// byte), so each broken sequence and each stray byte is one replacement.
char32_t DecodeUtf8(std::string_view in, std::size_t& len) {
    const auto lead = static_cast<unsigned char>(in[0]);
    len = 1;
    if (lead < 0x80)
        return lead;
    std::size_t need = 0;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        cp = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return kMalformed; // continuation byte, C0, C1, F5..FF
    }
    for (std::size_t k = 1; k < need; ++k) {
        if (k >= in.size())
            return kMalformed;
        const auto c = static_cast<unsigned char>(in[k]);
        if (c < low || c > high)
            return kMalformed;
        low = 0x80;
        high = 0xBF;
        cp = (cp << 6) | (c & 0x3F);
        len = k + 1;
    }
    return cp;
}

} // namespace

std::string Utf8ToCp1251(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        std::size_t len = 0;
        const char32_t cp = DecodeUtf8(in.substr(i), len);
        const int byte = cp == kMalformed ? -1 : FromUnicode(cp);
        out += byte < 0 ? '?' : static_cast<char>(byte);
        i += len;
    }
    return out;
}

std::string Cp1251ToUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size() * 2);
    for (char c : in)
        AppendUtf8(out, ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string TextToCp1251(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        return Utf8ToCp1251(text.substr(kByteOrderMark.size()));
    bool high = false;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t len = 0;
        const char32_t cp = DecodeUtf8(text.substr(i), len);
        if (cp == kMalformed)
            return std::string(text);
        high = high || cp >= 0x80;
        i += len;
    }
    return high ? Utf8ToCp1251(text) : std::string(text);
}

unsigned char Cp1251ToLower(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDF)
        return static_cast<unsigned char>(c + 32);
    // clang-format off
    switch (c) {
    case 0xA8: return 0xB8; // Ё
    case 0x80: return 0x90; // Ђ
    case 0x81: return 0x83; // Ѓ
    case 0x8A: return 0x9A; // Љ
    case 0x8C: return 0x9C; // Њ
    case 0x8D: return 0x9D; // Ќ
    case 0x8E: return 0x9E; // Ћ
    case 0x8F: return 0x9F; // Џ
    case 0xA1: return 0xA2; // Ў
    case 0xA3: return 0xBC; // Ј
    case 0xA5: return 0xB4; // Ґ
    case 0xAA: return 0xBA; // Є
    case 0xAF: return 0xBF; // Ї
    case 0xB2: return 0xB3; // І
    case 0xBD: return 0xBE; // Ѕ
    default: return c;
    }
    // clang-format on
}

} // namespace platform
