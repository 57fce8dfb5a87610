// The maker's commands 122 to 135 and the pressure calibration write.
#include "CommandTable.h"
#include "Device.h"
#include "Families.h"

namespace hartsim {

void RegisterMaker122(CommandTable& /*table*/) {}

void InitMaker122(Device& /*device*/) {}

} // namespace hartsim
