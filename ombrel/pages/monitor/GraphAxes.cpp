#include "GraphAxes.h"

namespace ombrel {

AxisWindow ShiftAxisWindow(AxisWindow window, double percent) {
    const double d = (window.max - window.min) / (100.0 / percent);
    return {window.min + d, window.max + d};
}

AxisWindow ZoomAxisWindow(AxisWindow window, bool zoomIn) {
    const double c = (window.max + window.min) / 2;
    const double factor = zoomIn ? 0.5 : 2.0;
    return {c - (c - window.min) * factor, c + (window.max - c) * factor};
}

} // namespace ombrel
