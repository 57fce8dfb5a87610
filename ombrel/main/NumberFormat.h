// How the program shows and takes numbers: always with '.' as the decimal
// separator, whatever the locale. Plain functions, no widgets; the main
// window's members of the same names forward to them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ombrel {

// The display text of a value (see TTMainForm::FormatFloatValue): with fixed
// set, fixed-point with `digits` decimals; otherwise by magnitude: below 1
// four decimals, below one million `precision` significant digits, above that
// no decimals. Empty for a value that cannot be shown (NaN, infinity).
std::string FormatFloatValue(bool fixed, int precision, int digits, float value);

// Fixed-point notation: `decimals` decimals, the value first rounded to
// `precision` significant digits (halves away from zero); scientific when the
// integer part needs more than `precision` digits.
std::string FormatFixed(double value, int precision, int decimals);
// General notation: `precision` significant digits, shortest form; scientific
// when the integer part needs more than `precision` digits or the value is
// below 1e-5; at least `exponentDigits` digits in an exponent.
std::string FormatGeneral(double value, int precision, int exponentDigits);

// The number in a text as an edit holds it: blanks around it, an optional
// sign, digits with at most one '.', an optional exponent. Nothing for any
// other text, and for a number that a float cannot hold.
std::optional<float> ParseFloatText(std::string_view text);
// A number of the same form rounded to the nearest single-precision float:
// nothing for any other text and for a number that rounds to infinity, so
// that numbers up to half a step above the largest single count as it.
std::optional<float> ParseRoundedFloat(std::string_view text);

// The general format of the service pages: rounded to digits significant
// digits; fixed notation when the decimal exponent e (the value as
// 0.ddd x 10^e) lies in -3..maxFixedExponent, else d.dddE[-]x; no trailing
// zeros; '.' as the point; NAN and INF with the sign bit's minus. The pages
// show floats with 7 digits up to exponent 7; the coefficient file holds 15
// up to 15.
std::string FormatCalibrationFloat(double value, int digits = 7, int maxFixedExponent = 7);

// A typed whole decimal number (blanks around it, an optional sign) within
// [low, high]; nothing for any other text.
std::optional<int64_t> ParseWholeNumber(std::string_view text, int64_t low, int64_t high);

// true when |b - a| < tolerance (computed in double) or a == b.
bool FloatsEqualWithin(float tolerance, float a, float b);

// The key filter of the numeric edits, on one typed character: 'E' becomes
// 'e', ',' becomes '.', digits, '.', 'e', '-', backspace, '#', '$', '%' and
// the apostrophe pass; anything else gives 0 (the key is dropped).
char32_t FilterFloatKey(char32_t key);

// Two upper-case hexadecimal digits.
std::string ByteToHex(uint8_t value);

// The decimal text of value, padded in front with '0' to width characters.
std::string ZeroPadded(int value, int width);

} // namespace ombrel
