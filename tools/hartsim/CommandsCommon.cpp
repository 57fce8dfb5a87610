// Common-practice commands 34 to 83.
#include "CommandTable.h"
#include "Device.h"
#include "Families.h"

namespace hartsim {

void RegisterCommon(CommandTable& /*table*/) {}

void InitCommon(Device& /*device*/) {}

} // namespace hartsim
