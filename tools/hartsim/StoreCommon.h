// State of a simulated device behind the common-practice commands (34 to 83).
#pragma once

namespace hartsim {

struct StoreCommon {};

} // namespace hartsim
