#include "DelayedResponse.h"

#include "HartProtocol.h"
#include "Options.h"
#include "hart/HARTErrors.h"
#include "platform/Clock.h"

#include <algorithm>

namespace hart {
namespace {

// A step that refused before its exchange (its own arguments, a port closed
// meanwhile) would refuse again in every cycle, whatever code the record
// still holds from an earlier call.
bool RefusedBeforeExchange(uint32_t error) {
    switch (error) {
    case HART_ERR_BAD_ARGUMENT:
    case HART_ERR_BAD_SIZE:
    case HART_ERR_NOT_CONNECTED:
    case HART_ERR_NO_ADDRESS:
        return true;
    default:
        return false;
    }
}

} // namespace

int32_t RepeatWhileDelayed(CHartProtocol& object, const ResponseMessageRecord* record,
                           const std::function<int32_t()>& step) {
    const uint64_t start = platform::MonotonicMs();
    uint64_t paused = 0;
    for (;;) {
        const int32_t result = step();
        if (!record || RefusedBeforeExchange(object.lastErrorCode) ||
            (record->responseCode != RC_DR_INITIATED && record->responseCode != RC_DR_RUNNING))
            return result;
        const int32_t interval = Options().intervalSendFunctionLUMQ.load();
        platform::WaitMs(static_cast<uint32_t>(std::max(interval, 0)));
        const auto limit =
            static_cast<uint64_t>(std::max(Options().maxTimeSendFunctionLUMQ.load(), 0));
        // The limit counts the pauses only. Without a pause the sum would
        // never grow: then the time since the first cycle counts instead.
        if (interval > 0) {
            paused += static_cast<uint64_t>(interval);
            if (paused >= limit)
                return result;
        } else if (platform::MonotonicMs() - start >= limit) {
            return result;
        }
    }
}

} // namespace hart
