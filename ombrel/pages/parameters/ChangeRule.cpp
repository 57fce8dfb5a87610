/*
 * Decides whether a typed number differs from the last read one as the edit would have shown it.
 * Because the comparison uses the formatted value, a read value that only loses digits when
 * formatted does not count as a change.
 */
#include "ChangeRule.h"

#include "NumberFormat.h"

#include <cmath>

namespace ombrel {

namespace {
// The tolerance of the comparison: in practice only equal floats are equal.
constexpr float kTolerance = static_cast<float>(1e-11);
} // namespace

std::optional<float> ShownNumber(float lastRead, NumberForm form) {
    // A non-finite last read gives no shown number, so NumberChanged reports every typed number as
    // changed.
    if (!std::isfinite(lastRead))
        return std::nullopt;
    switch (form.kind) {
    case NumberForm::Raw:
        return lastRead;
    case NumberForm::Fixed:
        return ParseFloatText(FormatFloatValue(true, 15, form.decimals, lastRead));
    case NumberForm::General:
        break;
    }
    // The General form uses the same general 6/6 format as the monitor's PV.
    return ParseFloatText(FormatFloatValue(false, 6, 6, lastRead));
}

bool NumberChanged(float typed, float lastRead, NumberForm form) {
    const std::optional<float> shown = ShownNumber(lastRead, form);
    return !shown || !FloatsEqualWithin(kTolerance, typed, *shown);
}

} // namespace ombrel
