// The serial ports of the machine, as the port choice lists them.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The real serial ports (ttyS with hardware behind it, ttyUSB, ttyACM,
// ttyAMA, rfcomm...) as bare names, plus the names listed in the environment
// variable OMBREL_EXTRA_PORTS (separated by ':'), sorted by the number at the
// end of each name; names with equal numbers keep their order.
std::vector<std::string> ListSerialPorts();

// The sort rule alone: by the number at the end of the name (a name without
// one counts as 0), stable.
void SortPortNames(std::vector<std::string>& names);

} // namespace platform
