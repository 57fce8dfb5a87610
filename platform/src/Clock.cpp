#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform {
namespace {

std::atomic<uint64_t> gSkippedMs{0};
std::atomic<int> gFastWaits{-1}; // -1: as the environment says
std::atomic<const ClockHooks*> gHooks{nullptr};

bool FastWaits() {
    // An explicit choice of the process wins; otherwise the environment is
    // asked at every long wait, so a test can switch fast waits on and off.
    int v = gFastWaits.load();
    if (v >= 0)
        return v == 1;
    const char* env = std::getenv("OMBREL_FAST_WAITS");
    return env && std::strcmp(env, "1") == 0;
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
