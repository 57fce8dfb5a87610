// The monitor graph's axes as plain functions: the windows of (min, max)
// that the tool buttons set, and the value axis's ticks and labels.
#pragma once

#include <string>
#include <vector>

namespace ombrel {

struct AxisWindow {
    double min = 0.0;
    double max = 0.0;
    bool operator==(const AxisWindow&) const = default;
};

// Moves the window by percent of its width (negative: down or left).
AxisWindow ShiftAxisWindow(AxisWindow window, double percent);
// Halves (zoom in) or doubles (zoom out) the window about its centre.
AxisWindow ZoomAxisWindow(AxisWindow window, bool zoomIn);

// A value axis label: thousands grouped with a space, '.' before at most
// four decimals, no trailing zeros ("#,##0.####").
std::string AxisValueLabel(double value);
// The labelled values of a window: the multiples of a round step (1, 2 or
// 5 times a power of ten) inside it, at most maxCount of them, none where
// the window is empty or not finite.
std::vector<double> AxisTicks(AxisWindow window, int maxCount);

} // namespace ombrel
