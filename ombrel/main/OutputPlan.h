// What the two analog-output pages (loop current and voltage output) judge
// alike: a typed value against a stored one as the page shows it, and the
// display text of the output coefficients A and B, and why a calibration
// writes none.
#pragma once

#include <string>

namespace ombrel {

// The fixed-point text of a value with `decimals` decimals (precision 15).
std::string FixedText(float value, int decimals);

// Whether a typed value differs from the stored one as the page shows it:
// the stored value's text with `decimals` decimals, read back, compared as
// floats. So a stored value finer than shown, left alone, is unchanged; an
// unordered comparison (a NaN) counts as changed.
bool ChangedAsShown(float typed, float stored, int decimals);

// The output coefficients A and B are shown with 4 decimals.
inline constexpr int kCoefficientDecimals = 4;
std::string CoefficientText(float value);
bool CoefficientChanged(float typed, float stored);

// The refusal of a calibration that computed no coefficients (UTF-8): the
// page's own words when its two readings are equal, else the words of a
// result that is no finite float (a reading or a coefficient that is not a
// number, or readings so close that A overflows).
std::string CalibrationRefusalText(float first, float second, const char* equalReadings);

} // namespace ombrel
