/*
 * Stateless arithmetic for the graph's axes: shifting and zooming a (min, max) window, choosing
 * round tick values and formatting them as labels. The page feeds AxisTicks' output straight into
 * AxisValueLabel.
 */
#include "GraphAxes.h"

#include <cmath>
#include <cstdio>

namespace ombrel {

AxisWindow ShiftAxisWindow(AxisWindow window, double percent) {
    // The shift is width times percent / 100: the window (0, 50) moved by 10 becomes (5, 55).
    const double d = (window.max - window.min) / (100.0 / percent);
    return {window.min + d, window.max + d};
}

AxisWindow ZoomAxisWindow(AxisWindow window, bool zoomIn) {
    const double c = (window.max + window.min) / 2;
    const double factor = zoomIn ? 0.5 : 2.0;
    // Zooming in on (0, 100) keeps the centre at 50 and gives (25, 75); zooming out gives (-50,
    // 150).
    return {c - (c - window.min) * factor, c + (window.max - c) * factor};
}

std::string AxisValueLabel(double value) {
    if (!std::isfinite(value))
        return {};
    char digits[400];
    // Rounded to four decimals, then split at the point: 1234.5 becomes "1234.5000", then "1
    // 234.5".
    std::snprintf(digits, sizeof digits, "%.4f", std::fabs(value));
    std::string text = digits;
    const std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = text.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    for (std::size_t at = whole.size(); at > 3; at -= 3)
        whole.insert(at - 3, " ");
    text = whole;
    if (!fraction.empty())
        text += "." + fraction;
    // A value that rounds to nought has no sign.
    if (value < 0 && text != "0")
        text.insert(0, "-");
    return text;
}

std::vector<double> AxisTicks(AxisWindow window, int maxCount) {
    std::vector<double> ticks;
    const double span = window.max - window.min;
    if (!std::isfinite(span) || span <= 0 || maxCount < 2)
        return ticks;
    // For (0, 100) with maxCount 6, the rough step is 20 and the power is 10. The factor 2 is the
    // first to reach 20, so the ticks are 0, 20, ..., 100.
    const double rough = span / (maxCount - 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power * 10;
    for (const double factor : {1.0, 2.0, 5.0})
        if (power * factor >= rough) {
            step = power * factor;
            break;
        }
    const double first = std::ceil(window.min / step - 1e-9);
    for (double k = first; ticks.size() < static_cast<std::size_t>(maxCount); ++k) {
        const double tick = k * step;
        if (tick > window.max + step * 1e-9)
            break;
        // Multiples of a step that is not exact in binary: nought stays nought.
        ticks.push_back(std::fabs(tick) < step * 1e-9 ? 0.0 : tick);
    }
    return ticks;
}

} // namespace ombrel
