// The command families. Each family keeps its handlers in its own
// Commands<Family>.cpp and its device state in Store<Family>.h:
//   Register<Family> adds the family's handlers to the table (called once,
//   by the table's constructor);
//   Init<Family> gives a new device's store its starting values from the
//   device's profile (called by the device's constructor).
#pragma once

namespace hartsim {

class CommandTable;
class Device;

void RegisterUniversal(CommandTable& table); // 0 to 22
void RegisterCommon(CommandTable& table);    // 34 to 83
void RegisterMaker122(CommandTable& table);  // 122 to 135, pressure calibration write
void RegisterFactory(CommandTable& table);   // 136, 137, factory steps of 123
void RegisterMaker138(CommandTable& table);  // 138 to 195, 1025, 1152

void InitUniversal(Device& device);
void InitCommon(Device& device);
void InitMaker122(Device& device);
void InitFactory(Device& device);
void InitMaker138(Device& device);

} // namespace hartsim
