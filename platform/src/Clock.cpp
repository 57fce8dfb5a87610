#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform {
namespace {

std::atomic<uint64_t> gSkippedMs{0};
std::atomic<int> gFastWaits{-1}; // -1: not decided yet
std::atomic<const ClockHooks*> gHooks{nullptr};

bool FastWaits() {
    int v = gFastWaits.load();
    if (v < 0) {
        const char* env = std::getenv("OMBREL_FAST_WAITS");
        v = (env && std::strcmp(env, "1") == 0) ? 1 : 0;
        int expected = -1;
        gFastWaits.compare_exchange_strong(expected, v);
        v = gFastWaits.load();
    }
    return v == 1;
}

} // namespace

uint64_t MonotonicMs() {
    if (const ClockHooks* h = gHooks.load(); h && h->now)
        return h->now(h->context);
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
           gSkippedMs.load();
}

uint32_t TickCount() { return static_cast<uint32_t>(MonotonicMs()); }

void SleepMs(uint32_t ms) {
    if (const ClockHooks* h = gHooks.load(); h && h->sleep) {
        h->sleep(h->context, ms);
        return;
    }
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void WaitMs(uint32_t ms) {
    if (const ClockHooks* h = gHooks.load(); h && h->sleep) {
        h->sleep(h->context, ms);
        return;
    }
    if (FastWaits()) {
        gSkippedMs += ms;
        return;
    }
    SleepMs(ms);
}

void SetFastWaits(bool on) { gFastWaits.store(on ? 1 : 0); }

void SetClockHooks(const ClockHooks* hooks) { gHooks.store(hooks); }

} // namespace platform
