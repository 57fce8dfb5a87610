#include "DelayedResponse.h"

#include "HartProtocol.h"
#include "Options.h"
#include "hart/HARTErrors.h"
#include "platform/Clock.h"

#include <algorithm>

namespace hart {

int32_t RepeatWhileDelayed(CHartProtocol& object, const ResponseMessageRecord* record,
                           const std::function<int32_t()>& step) {
    if (!record)
        return step();
    const uint64_t start = platform::MonotonicMs();
    for (;;) {
        const int32_t result = step();
        const bool delayed = result == 0 && object.lastErrorCode == HART_ERR_DEVICE_RESPONSE &&
                             (object.responseCode == RC_DR_INITIATED ||
                              object.responseCode == RC_DR_RUNNING);
        if (!delayed)
            return result;
        const auto interval =
            static_cast<uint32_t>(std::max(Options().intervalSendFunctionLUMQ.load(), 0));
        platform::WaitMs(interval);
        const auto limit =
            static_cast<uint64_t>(std::max(Options().maxTimeSendFunctionLUMQ.load(), 0));
        if (platform::MonotonicMs() - start >= limit)
            return result;
    }
}

} // namespace hart
