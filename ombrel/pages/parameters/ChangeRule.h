// The change rule of the page writers: whether a field of a page differs
// from the value the last read of the device left, so that a page the user
// did not touch writes nothing.
//
// A number is compared as the page shows it: the last-read value is put in
// the field's form and taken back, and the typed value must equal that. A
// list is compared by the code of its selected text; a text that no row of
// the list's table holds (code 255) leaves the field out.
#pragma once

#include <cstdint>
#include <optional>

namespace ombrel {

// The form a page shows a number in.
struct NumberForm {
    enum Kind : uint8_t { General, Fixed, Raw };
    Kind kind = General;
    int decimals = 0; // Fixed only

    // Six significant digits, four decimals below 1.
    static constexpr NumberForm AsGeneral() { return {General, 0}; }
    static constexpr NumberForm AsFixed(int decimals) { return {Fixed, decimals}; }
    // The value itself, not formatted.
    static constexpr NumberForm AsRaw() { return {Raw, 0}; }
};

// The value a field shows for a last-read value; nothing when the value has
// no text (NaN, infinity).
std::optional<float> ShownNumber(float lastRead, NumberForm form);

// Whether a typed number differs from what the field shows for the last-read
// value. A last-read value that has no text counts as changed.
bool NumberChanged(float typed, float lastRead, NumberForm form);

// The code of a list whose selected text no table row holds.
inline constexpr uint8_t kNoListCode = 255;

// Whether a list's code differs from the last-read code; a list without a
// code is never changed.
constexpr bool CodeChanged(uint8_t code, uint8_t lastRead) {
    return code != kNoListCode && code != lastRead;
}

} // namespace ombrel
