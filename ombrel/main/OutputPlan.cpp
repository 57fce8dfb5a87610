/*
 * Judges typed values against stored ones by the fixed-point text the page shows, and builds the
 * coefficient texts and the calibration refusal, all through the number-formatting helpers.
 */
#include "OutputPlan.h"

#include "NumberFormat.h"

#include <optional>

namespace ombrel {

std::string FixedText(float value, int decimals) {
    return FormatFloatValue(true, 15, decimals, value);
}

bool ChangedAsShown(float typed, float stored, int decimals) {
    // Stored text that does not parse back gives no value to compare, so it counts as changed.
    const std::optional<float> shown = ParseFloatText(FixedText(stored, decimals));
    if (!shown)
        return true;
    return !(typed == *shown);
}

std::string CoefficientText(float value) {
    return FixedText(value, kCoefficientDecimals);
}

bool CoefficientChanged(float typed, float stored) {
    return ChangedAsShown(typed, stored, kCoefficientDecimals);
}

std::string CalibrationRefusalText(float first, float second, const char* equalReadings) {
    if (first == second)
        return equalReadings;
    return "Рассчитанные коэффициенты не являются допустимым числом. Запись в прибор не "
           "проводилась.";
}

} // namespace ombrel
