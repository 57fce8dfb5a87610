// The relay-status lamps of the two-relay device, shown on the relay tab and
// on the monitor page: one status byte per relay (command 172), bits 0 to 3
// driving the rows "Уставка", "Ошибка", "Реле вкл." and "Таймер задержки".
#pragma once

#include <cstdint>

class TShape;

namespace ombrel {

inline constexpr int kRelayLampRows = 4;

// Whether the lamp of a row (0 to 3) is lit for a relay's status byte.
constexpr bool RelayLampLit(uint8_t status, int row) {
    return ((status >> row) & 0x01) != 0;
}

} // namespace ombrel

// A lit lamp: yellow with a black outline; a dark one: button face with a
// grey outline.
void ShowRelayLamp(TShape* lamp, bool lit);
