// The delayed-response repetition: a device that cannot finish a slow command
// at once answers "delayed response initiated" (33) or "delayed response
// running" (34); the command is then sent again after a pause, until the
// device answers otherwise or the time limit (MaxTimeSendFunctionLUMQ) is
// reached. The pause is IntervalSendFunctionLUMQ. Both settings are read again
// at every use, so a reload by another object takes effect at once.
#pragma once

#include "hart/HARTTypes.h"

#include <cstdint>
#include <functional>

namespace hart {

class CHartProtocol;

// Runs step (one single step with its own lookup into the caller's record;
// 1 or 0) once, and again after each pause while the record shows 33 or 34
// and the pauses made so far stay below the limit: with an interval i > 0 and
// a limit m that is at most ceil(m / i) cycles, however long the exchanges
// take, and always at least one (a limit of 0 still sends). The record is
// what decides, so a cycle that received no answer, whose lookup finds the
// last code that came, goes on after a 33 or 34. An interval of 0 (or less)
// would never add up: then the time since the first cycle, exchanges
// included, is held against the limit. The repetition also ends after a step
// that refused before its exchange, and after the first cycle when there is
// no record (null). The result is that of the last cycle.
int32_t RepeatWhileDelayed(CHartProtocol& object, const ResponseMessageRecord* record,
                           const std::function<int32_t()>& step);

} // namespace hart
