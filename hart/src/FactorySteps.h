// The step bytes of the two-step factory-settings procedures (reset with
// command 136, write with command 137): the first command carries the first
// byte, the second command, after a pause, the second. The devices check them.
#pragma once

#include <cstdint>

namespace hart {

constexpr uint8_t kFactoryFirstStep = 1;
constexpr uint8_t kFactorySecondStep = 2;
static_assert(kFactoryFirstStep != kFactorySecondStep);

} // namespace hart
