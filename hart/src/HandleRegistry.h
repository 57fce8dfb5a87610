// The live HART objects. A handle is the object's address, but every export
// looks it up here first, so a null, stale or foreign handle is refused as a
// null one would be.
#pragma once

#include "hart/HARTTypes.h"

namespace hart {

class CHartProtocol;

HHART RegisterObject(CHartProtocol* object);
// The object behind a live handle, or null.
CHartProtocol* FindObject(HHART handle);
// Forgets the handle; returns the object it named (or null) for deletion.
CHartProtocol* UnregisterObject(HHART handle);

// Runs an export's body, turning any exception into the given failure result,
// so that nothing escapes across the library boundary.
template <typename R, typename F>
R Guarded(R failure, F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

template <typename F>
void GuardedVoid(F&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

} // namespace hart
