// The relay exports name their relay in the message: " Реле №" and the relay
// number (the relay byte sent plus one) follow the text that the lookup found.
#pragma once

#include "hart/HARTTypes.h"

#include <cstdint>

namespace hart {

// Appends the suffix to the record's text, as much of it as fits into 1023
// characters, ends the text with a NUL and sets textLength. A record without
// a message (textLength 0) gets the suffix alone. command, responseCode and
// kind stay. A null record is left alone.
void AppendRelaySuffix(ResponseMessageRecord* record, uint8_t relay);

} // namespace hart
