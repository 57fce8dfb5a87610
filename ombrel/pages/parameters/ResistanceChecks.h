// The range checks of the line-resistance and Rc0 edits of the sensor group.
#pragma once

#include <string_view>

namespace ombrel {

// The upper bounds (ohm); the lower bound of both is 0.
constexpr double kLineResistanceMax = 100.0;
constexpr double kRc0ResistanceMax = 120.0;

// True when the text is a number ('.' as decimal separator, exponent
// allowed) below 0 or above upper; an empty text and a text that is not a
// number (a lone "-" while typing, for instance) are left alone.
bool ResistanceOutOfRange(std::string_view text, double upper);

} // namespace ombrel
