// The requests a simulator took off the line, for tests to read.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace hartsim {

struct LoggedRequest {
    enum class Outcome {
        Taken,        // a device took it (answered, or stayed silent on purpose)
        NotAddressed, // well formed, but no device has that address
        BadChecksum,  // the check byte was wrong
        Incomplete,   // the line went quiet before the frame was complete
    };

    std::vector<uint8_t> raw;  // preambles through check byte, as received
    std::size_t preambles = 0; // 0xFF bytes right before the delimiter
    uint8_t delimiter = 0;
    std::vector<uint8_t> address;
    uint8_t commandByte = 0;
    uint16_t number = 0; // command byte, or the extended number of command 31
    bool extended = false;
    std::vector<uint8_t> data; // every data byte as sent
    Outcome outcome = Outcome::Incomplete;
    int device = -1;                                // index of the device that took it
    bool answered = false;                          // the device wrote an answer
    std::vector<uint8_t> answer;                    // the bytes it wrote, faults included
    std::chrono::steady_clock::time_point received; // first byte
};

// A log of entries that one thread adds and others read. Thread-safe.
template <typename Entry>
class EntryLog {
public:
    void Add(Entry entry) {
        {
            std::lock_guard lock(mutex_);
            entries_.push_back(std::move(entry));
        }
        changed_.notify_all();
    }
    std::vector<Entry> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }
    // Waits until the log holds at least count entries; false on time-out.
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return entries_.size() >= count; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Entry> entries_;
};

using RequestLog = EntryLog<LoggedRequest>;

} // namespace hartsim
