// Named device models: the identity of one of the maker's transmitters (or of
// a device of no known family) together with store values that fit it, so a
// page that reads the device shows what such a device would hold: units,
// range, sensor, coefficient blocks, command 9's classifications and
// statuses, sensor information.
//
//     hartsim::DeviceSpec spec;
//     hartsim::ApplyModel("E0CB-v1", spec);          // or "--device model=E0CB-v1,poll=2"
//     std::size_t i = sim.AddDevice(spec.profile);
//     sim.WithDevice(i, [&](hartsim::Device& d) { spec.ApplyStores(d); });
#pragma once

#include "DeviceSpec.h"

#include <string>
#include <string_view>
#include <vector>

namespace hartsim {

// Sets spec to the model's identity (polling address and device identifier
// kept) and appends the model's store values. False for an unknown name.
bool ApplyModel(std::string_view name, DeviceSpec& spec);

// Gives the device a voltage output (output kind 2) at "1.0-5.0В" with
// error voltages of 0.4 V and 5.2 V, or (voltage false) a current output at
// 4-20 mA with its alarm currents.
void UseVoltageOutput(Device& device, bool voltage);

// The devices of --demo, one device spec each: what a newcomer meets on the
// line, one for every page.
const std::vector<std::string>& DemoDevices();

// The names of the models, with one line each on what they are.
std::vector<std::pair<std::string, std::string>> ModelNames();

} // namespace hartsim
