// The maker's commands 138 to 195 and the extended commands 1025 and 1152.
#include "CommandTable.h"
#include "Device.h"
#include "Families.h"

namespace hartsim {

void RegisterMaker138(CommandTable& /*table*/) {}

void InitMaker138(Device& /*device*/) {}

} // namespace hartsim
