// State of a simulated device behind the factory-settings commands (136, 137 and the factory steps
// of 123).
#pragma once

namespace hartsim {

struct StoreFactory {};

} // namespace hartsim
