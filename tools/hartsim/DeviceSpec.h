// Device descriptions of the command line: "key=value,key=value,...", e.g.
// "poll=1,type=0xE19A,id=0x000123,urev=7,drev=2,srev=3,hrev=1,tag=PT-101".
// Numbers are decimal or hexadecimal with 0x. "model=NAME" (Models.h) sets
// a named model's identity and values; keys after it change them:
// "poll=2,model=E330-flow,id=0x000456".
#pragma once

#include "Device.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hartsim {

struct DeviceSpec {
    DeviceProfile profile;
    // Settings of the device's stores, applied once the device exists (its
    // stores take their starting values from the profile first).
    std::vector<std::function<void(Device&)>> storeSettings;

    void ApplyStores(Device& device) const {
        for (const auto& set : storeSettings)
            set(device);
    }
};

// Parses text into spec (keys not given keep spec's values). On a bad key or
// value returns false with a message in error.
bool ParseDeviceSpec(std::string_view text, DeviceSpec& spec, std::string& error);

// One line per key: its name and what it sets.
std::string DeviceSpecKeys();

} // namespace hartsim
