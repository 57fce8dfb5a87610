/*
 * Converts numbers to and from the texts of the program's fields. Formatting goes through Decimal,
 * a digit string with a decimal exponent: ToDecimal takes 18 significant digits and RoundTo cuts
 * them to the wanted count. FormatGeneral, FormatFixed and Scientific then lay them out plainly or
 * with an exponent. Parsing first checks the whole text's shape with NumberForm and only then
 * converts it. The small helpers parse a whole number within a range, compare floats within a
 * tolerance, filter typed keys and pad hex and decimal texts.
 */
#include "NumberFormat.h"

#include "platform/CLocaleNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace ombrel {
namespace {

// A value as decimal digits: value = 0.digits x 10^exponent; no digits for 0.
struct Decimal {
    bool negative = false;
    // Holds no trailing zeros once ToDecimal or RoundTo has run.
    std::string digits;
    int exponent = 0;
};

// The value with 18 significant digits, as the number conversions of the
// program's original platform worked with them before rounding.
Decimal ToDecimal(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    char buf[64];
    // Seventeen digits after the point make 18 significant digits. Example: 123.5 becomes digits
    // "1235" with exponent 3, that is 0.1235 x 10^3.
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf)); // d.ddd...e+XX
    auto e = text.find('e');
    int exp10 = 0;
    // The '+' of the exponent is stepped over because from_chars takes no leading '+'; a '-' stays
    // and is parsed.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exp10);
    for (char c : text.substr(0, e))
        if (c != '.')
            d.digits += c;
    d.exponent = exp10 + 1;
    // Trailing zeros carry nothing; a zero value has no digits at all.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // Zero, including negative zero, becomes an empty, non-negative Decimal.
    if (d.digits.empty()) {
        d.exponent = 0;
        d.negative = false;
    }
    return d;
}

// Keeps the first `keep` digits, rounding the rest half away from zero.
void RoundTo(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    // keep can be zero or negative when FormatFixed asks for places above the first digit. With
    // keep 0, the first digit decides the rounding; below 0 everything is dropped to zero.
    bool up = keep >= 0 && d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(std::max(keep, 0)));
    // Example: 0.006 kept to 2 decimals gives keep 0; the '6' rounds up, i starts at -1, and "1"
    // with exponent -1 gives 0.01.
    if (up) {
        int i = keep - 1;
        // The carry runs through the nines: "9995" kept to 3 becomes "1000" with the exponent
        // raised by one, then trimmed to "1".
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) {
        d.exponent = 0;
        d.negative = false;
    }
}

// Reads digits[0], so the callers pass only non-empty digits. Example: digits "1" with exponent -6
// and exponentDigits 2 give "1E-07"; a positive exponent has no sign.
std::string Scientific(const Decimal& d, int exponentDigits) {
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += '.';
        out += d.digits.substr(1);
    }
    int e = d.exponent - 1;
    out += 'E';
    if (e < 0)
        out += '-';
    std::string ed = std::to_string(std::abs(e));
    if (static_cast<int>(ed.size()) < exponentDigits)
        ed.insert(0, static_cast<std::size_t>(exponentDigits) - ed.size(), '0');
    return out + ed;
}

} // namespace

std::string FormatGeneral(double value, int precision, int exponentDigits) {
    if (!std::isfinite(value))
        return {};
    precision = std::clamp(precision, 1, 18);
    Decimal d = ToDecimal(value);
    RoundTo(d, precision);
    if (d.digits.empty())
        return "0";
    // Example: 1e-5 has exponent -4 and prints as "0.00001", while 1e-6 has exponent -5 and goes
    // to the exponent form.
    if (d.exponent > precision || d.exponent < -4)
        return Scientific(d, exponentDigits);
    std::string out = d.negative ? "-" : "";
    if (d.exponent <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent), '0');
        out += d.digits;
        return out;
    }
    auto intLen = static_cast<std::size_t>(d.exponent);
    // Example: 1200 is digits "12" with exponent 4, so two zeros are appended to give "1200".
    if (d.digits.size() <= intLen) {
        out += d.digits;
        out.append(intLen - d.digits.size(), '0');
    } else {
        out += d.digits.substr(0, intLen);
        out += '.';
        out += d.digits.substr(intLen);
    }
    return out;
}

std::string FormatFixed(double value, int precision, int decimals) {
    if (!std::isfinite(value))
        return {};
    precision = std::clamp(precision, 1, 18);
    decimals = std::clamp(decimals, 0, 18);
    Decimal d = ToDecimal(value);
    // Rounds to at most precision significant digits and to decimals places. Example: 3.14159 with
    // decimals 2 has exponent 1, keep 3, digits "314", and gives "3.14".
    RoundTo(d, std::min(precision, d.exponent + decimals));
    if (d.exponent > precision)
        return FormatGeneral(value, precision, 2);
    std::string out = d.negative ? "-" : "";
    // Integer part.
    if (d.exponent <= 0) {
        out += '0';
    } else {
        auto intLen = static_cast<std::size_t>(d.exponent);
        std::string intDigits = d.digits.substr(0, std::min(intLen, d.digits.size()));
        intDigits.append(intLen - intDigits.size(), '0');
        out += intDigits;
    }
    if (decimals > 0) {
        out += '.';
        std::string frac;
        // Example: 0.05 with 3 decimals has digits "5" and exponent -1, giving frac "05", padded
        // to "050".
        if (d.exponent < 0)
            frac.append(static_cast<std::size_t>(-d.exponent), '0');
        if (static_cast<int>(d.digits.size()) > std::max(d.exponent, 0))
            frac += d.digits.substr(static_cast<std::size_t>(std::max(d.exponent, 0)));
        frac.resize(static_cast<std::size_t>(decimals), '0');
        out += frac;
    }
    return out;
}

std::string FormatFloatValue(bool fixed, int precision, int digits, float value) {
    double v = value;
    if (!std::isfinite(v))
        return {};
    if (fixed)
        return FormatFixed(v, precision, digits);
    double magnitude = std::fabs(v);
    // In the non-fixed mode, values below 1 get 4 decimals. Values below 1e6 use the general form
    // with digits as its exponent width. Larger values print as whole numbers with up to 15
    // significant digits.
    if (magnitude < 1.0)
        return FormatFixed(v, 15, 4);
    if (magnitude < 1e6)
        return FormatGeneral(v, precision, digits);
    return FormatFixed(v, 15, 0);
}

namespace {

// The text of ParseFloatText's form, without the blanks around it and
// without a '+' in front; nothing for a text of any other form.
std::optional<std::string_view> NumberForm(std::string_view text) {
    // Only spaces and tabs count as blanks.
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    bool plus = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        plus = text[i] == '+';
        ++i;
    }
    std::size_t mantissaDigits = 0;
    bool point = false;
    // One point is allowed anywhere among the mantissa digits, so "5." and ".5" pass, while "."
    // alone has no digits and fails.
    for (; i < text.size(); ++i) {
        if (isDigit(text[i]))
            ++mantissaDigits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    // The exponent is optional, but once an 'e' appears it needs at least one digit after its
    // sign, so "1e" fails.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i)
            ++expDigits;
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    // The '+' is dropped because from_chars rejects it; a leading '-' is kept.
    if (plus)
        text.remove_prefix(1);
    return text;
}

} // namespace

std::optional<float> ParseFloatText(std::string_view text) {
    // Check the whole form first; the conversion below is more lenient.
    const std::optional<std::string_view> number = NumberForm(text);
    if (!number)
        return std::nullopt;
    double value = 0;
    auto res = std::from_chars(number->data(), number->data() + number->size(), value);
    if (res.ec != std::errc() || res.ptr != number->data() + number->size())
        return std::nullopt;
    // The text is converted as a double and then narrowed. A magnitude above the largest float,
    // such as "1e39", is refused, while a tiny one narrows toward zero.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

std::optional<float> ParseRoundedFloat(std::string_view text) {
    const std::optional<std::string_view> number = NumberForm(text);
    if (!number)
        return std::nullopt;
    // Rounded once, straight to single precision; a number too small for a
    // single comes out as 0 or a subnormal, which is what it rounds to.
    const std::string digits(*number);
    const float value = platform::StrToFloat(digits.c_str(), nullptr);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FormatCalibrationFloat(double value, int digits, int maxFixedExponent) {
    if (std::isnan(value))
        return std::signbit(value) ? "-NAN" : "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    // d.ddd...e+xx with digits significant digits, '.' whatever the locale.
    char buffer[64];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, digits - 1)
                          .ptr;
    const char* e = std::find(static_cast<const char*>(buffer), end, 'e');
    int exponent10 = 0; // value = d.ddd x 10^exponent10
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent10);
    std::string mantissa;
    for (const char* p = buffer; p < e; ++p)
        if (*p != '.')
            mantissa += *p;
    // At least one digit is kept, so 1.0 gives "1".
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    const int decimalExponent = exponent10 + 1; // value = 0.ddd x 10^decimalExponent
    std::string out = value < 0 ? "-" : "";
    // Example: 0.00012345 with 7 digits has mantissa "12345" and decimalExponent -3, so it prints
    // "0.00012345". 1.5e-5 has decimalExponent -4 and prints "1.5E-5", with an unpadded exponent.
    if (decimalExponent >= -3 && decimalExponent <= maxFixedExponent) {
        if (decimalExponent <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-decimalExponent), '0');
            out += mantissa;
        } else if (static_cast<std::size_t>(decimalExponent) >= mantissa.size()) {
            out += mantissa;
            out.append(static_cast<std::size_t>(decimalExponent) - mantissa.size(), '0');
        } else {
            out += mantissa.substr(0, static_cast<std::size_t>(decimalExponent));
            out += '.';
            out += mantissa.substr(static_cast<std::size_t>(decimalExponent));
        }
        return out;
    }
    out += mantissa[0];
    if (mantissa.size() > 1) {
        out += '.';
        out += mantissa.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent10);
    return out;
}

std::optional<int64_t> ParseWholeNumber(std::string_view text, int64_t low, int64_t high) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // The 18-character limit includes a '-' and keeps every accepted text well inside the int64
    // range. Bounds are inclusive: " 42 " with range 0..42 gives 42.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

bool FloatsEqualWithin(float tolerance, float a, float b) {
    // The difference is taken in double. Exact equality is tested separately, so tolerance 0 still
    // matches equal values, and equal infinities, whose difference is NaN, match too.
    return std::fabs(static_cast<double>(b) - static_cast<double>(a)) <
               static_cast<double>(tolerance) ||
           b == a;
}

char32_t FilterFloatKey(char32_t key) {
    if (key == U'E')
        return U'e';
    if (key == U'.' || key == U',')
        return U'.';
    // Digits, 'e', '-' and the five listed codes pass unchanged; every other key, '+' included,
    // becomes 0.
    if ((key >= U'0' && key <= U'9') || key == U'e' || key == U'-' || key == 8 || key == 35 ||
        key == 36 || key == 37 || key == 39)
        return key;
    return 0;
}

std::string ByteToHex(uint8_t value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // High nibble first, in upper case: 0x0A gives "0A".
    return {kHex[value >> 4], kHex[value & 0x0F]};
}

std::string ZeroPadded(int value, int width) {
    std::string text = std::to_string(value);
    // Only pads; a longer text is not cut, so 1234 with width 2 stays "1234", and 7 with width 3
    // gives "007".
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

} // namespace ombrel
