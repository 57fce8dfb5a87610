// State of a simulated device behind the universal commands (0 to 22). The
// identity that command 0 reports lives in the device's profile.
#pragma once

#include <string>

namespace hartsim {

struct StoreUniversal {
    // The tag as text (8 characters of the packed-ASCII set at most).
    std::string tag = "HARTSIM";
};

} // namespace hartsim
