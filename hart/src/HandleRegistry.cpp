/*
 * Keeps the set of live handles behind one reader-writer lock. Registration and removal take it
 * exclusively and lookups share it, so a handle is honoured only while it is still in the set.
 */
#include "HandleRegistry.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_set>

namespace hart {
namespace {

std::shared_mutex& Lock() {
    static std::shared_mutex m;
    return m;
}

std::unordered_set<HHART>& Live() {
    static std::unordered_set<HHART> live;
    return live;
}

} // namespace

HHART RegisterObject(CHartProtocol* object) {
    auto handle = reinterpret_cast<HHART>(object);
    std::unique_lock lock(Lock());
    Live().insert(handle);
    return handle;
}

CHartProtocol* FindObject(HHART handle) {
    if (handle == 0)
        return nullptr;
    std::shared_lock lock(Lock());
    return Live().count(handle) ? reinterpret_cast<CHartProtocol*>(handle) : nullptr;
}

CHartProtocol* UnregisterObject(HHART handle) {
    if (handle == 0)
        return nullptr;
    std::unique_lock lock(Lock());
    // erase reports 1 only for the call that removed the handle, so when two removals race, only
    // one of them receives the object to delete.
    return Live().erase(handle) ? reinterpret_cast<CHartProtocol*>(handle) : nullptr;
}

} // namespace hart
