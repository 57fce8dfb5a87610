// The guard byte of the 0xF962's factory-settings commands: command 136
// (reset) and the one-byte command 123 (write) carry it, and the device
// carries out neither without it.
#pragma once

#include <cstdint>

namespace ombrel {

constexpr uint8_t kFactoryGuardF962 = 0x5A;

} // namespace ombrel
