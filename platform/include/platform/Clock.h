// Monotonic time and waiting. Every timed wait of the system goes through
// these functions, so that tests can replace the clock or shorten the long
// waits without changing what the code under test computes.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds on a monotonic clock (never goes back, unaffected by changes
// of the wall-clock time); includes the time skipped by fast long waits.
uint64_t MonotonicMs();

// The low 32 bits of MonotonicMs(), for the arithmetic that a 32-bit tick
// count is specified with.
uint32_t TickCount();

// Sleeps for ms milliseconds of real time (short waits such as RTS delays).
void SleepMs(uint32_t ms);

// A long wait (the pause before a slow device's answer, the pauses of the
// factory-settings and delayed-response procedures). It sleeps, unless fast
// long waits are on: then it returns at once and moves the monotonic clock
// on by ms, so that time limits computed from the clock still hold. Fast long
// waits are on after SetFastWaits(true), or, until SetFastWaits is called,
// while the environment variable OMBREL_FAST_WAITS is "1".
void WaitMs(uint32_t ms);
void SetFastWaits(bool on);

// Test hooks: a replacement clock and sleep. Null restores the real ones.
struct ClockHooks {
    uint64_t (*now)(void* context) = nullptr;
    void (*sleep)(void* context, uint32_t ms) = nullptr;
    void* context = nullptr;
};
void SetClockHooks(const ClockHooks* hooks);

} // namespace platform
