// The monitor graph's axis windows as plain functions of (min, max).
#pragma once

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

} // namespace ombrel
