// State of a simulated device behind the maker's commands 138 to 195 and the extended commands 1025
// and 1152.
#pragma once

namespace hartsim {

struct StoreMaker138 {};

} // namespace hartsim
