// State of a simulated device behind the maker's commands 122 to 135 and the pressure calibration
// write.
#pragma once

namespace hartsim {

struct StoreMaker122 {};

} // namespace hartsim
