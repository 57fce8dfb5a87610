// The indication modes that the two-relay device's indicator offers for a
// measurement profile, as rows of the extended indication-mode table:
// 0 pressure, 1 flow, 2 level, 3 per cent of range, 4 mA, 5 V.
#pragma once

#include <cstdint>
#include <vector>

namespace ombrel {

// Pressure, flow or level (profiles 0 to 2) with per cent of range and the
// output's unit; none for any other profile.
std::vector<uint32_t> IndicationModeRows(uint8_t profile, bool voltageOutput);

} // namespace ombrel
