/*
 * Reads the whole text with from_chars and flags only a complete, non-NaN number below 0 or above
 * upper; any partial or unparsable text is never flagged.
 */
#include "ResistanceChecks.h"

#include <charconv>
#include <cmath>

namespace ombrel {

bool ResistanceOutOfRange(std::string_view text, double upper) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || rest != end || std::isnan(value))
        return false;
    return value < 0 || value > upper;
}

} // namespace ombrel
