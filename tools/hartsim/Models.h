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

#include <cstdint>
#include <optional>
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

// Appends the devices of hartsim --demo to specs: a device for every page at
// the polling addresses 1 to 9; with alone, only the one of that address,
// moved to polling address 0 (alone on its line). False with a message in
// error for an address that no demo device has.
bool DemoDeviceSpecs(std::optional<uint8_t> alone, std::vector<DeviceSpec>& specs,
                     std::string& error);

// The names of the models, with one line each on what they are.
std::vector<std::pair<std::string, std::string>> ModelNames();

} // namespace hartsim
