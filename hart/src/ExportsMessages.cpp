// The two exports that turn the status bytes of an answer into text. They test
// the handle and read nothing else of the HART object.
#include "GenericTexts.h"
#include "HandleRegistry.h"

#include "hart/HARTExports.h"

#include <string>

HART_EXPORT int32_t HART_CALL GetResponseCodeMessage(HHART handle, uint32_t /*command*/,
                                                     uint32_t code, int32_t maxLen, char* buf) {
    return hart::Guarded<int32_t>(0, [&]() -> int32_t {
        if (hart::FindObject(handle) == nullptr || buf == nullptr)
            return 0;
        hart::CopyTextCut(hart::ResponseCodeText(code), maxLen, buf);
        return 1;
    });
}

HART_EXPORT int32_t HART_CALL GetFieldDeviceStatusMessage(HHART handle, uint32_t status,
                                                          int32_t maxLen, char* buf) {
    return hart::Guarded<int32_t>(0, [&]() -> int32_t {
        if (hart::FindObject(handle) == nullptr || buf == nullptr)
            return 0;
        const std::string text = hart::FieldDeviceStatusText(status);
        hart::CopyTextCut(text, maxLen, buf);
        return text.empty() ? 0 : 1;
    });
}
