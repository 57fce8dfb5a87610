// The delayed-response repetition: a device that cannot finish a slow command
// at once answers "delayed response initiated" (33) or "delayed response
// running" (34); the command is then sent again after a pause, until the
// device answers otherwise or the time limit (MaxTimeSendFunctionLUMQ) is
// reached. The pause is IntervalSendFunctionLUMQ. Both settings are read again
// before every use, so a reload by another object takes effect at once.
#pragma once

#include "hart/HARTTypes.h"

#include <cstdint>
#include <functional>

namespace hart {

class CHartProtocol;

// Runs step (one single step with its own lookup into the caller's record;
// 1 or 0) at least once, and again after each pause while the exchange just
// made was answered with 33 or 34 and the time since the first cycle,
// exchanges included, is below the limit. Only the answer of the exchange
// just made counts: a cycle that received no answer ends the repetition with
// its own error. Without a record (null) the first cycle is the only one. The
// result is that of the last cycle.
int32_t RepeatWhileDelayed(CHartProtocol& object, const ResponseMessageRecord* record,
                           const std::function<int32_t()>& step);

} // namespace hart
