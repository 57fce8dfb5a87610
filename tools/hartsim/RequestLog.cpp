/*
 * Defines the request log's members. One mutex guards the entries. Add notifies only after
 * releasing the lock, so WaitFor wakes as soon as the count it waits for is reached.
 */
#include "RequestLog.h"

namespace hartsim {

void RequestLog::Add(LoggedRequest entry) {
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    changed_.notify_all();
}

std::vector<LoggedRequest> RequestLog::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::size_t RequestLog::Size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void RequestLog::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

bool RequestLog::WaitFor(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return entries_.size() >= count; });
}

} // namespace hartsim
