// Factory-settings commands: 136, 137 and the factory steps of 123.
#include "CommandTable.h"
#include "Device.h"
#include "Families.h"

namespace hartsim {

void RegisterFactory(CommandTable& /*table*/) {}

void InitFactory(Device& /*device*/) {}

} // namespace hartsim
