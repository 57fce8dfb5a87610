// State of a simulated device behind the factory-settings commands (136, 137 and the factory steps
// of 123).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace hartsim {

// How a device takes its factory-settings commands (set from the expanded
// device type by InitFactory; a test may change it).
enum class FactoryScheme {
    TwoStep,  // 136 (reset) and 137 (write), each as a first step and a second step
    Delayed,  // 136 (reset) and 123 (write) without data, with a delayed response
    Password, // 136 and 123 with the 16-bit password, with a delayed response
    Guard,    // 136 with a one-byte guard, carried out at once
};

// The configuration that a write keeps and a reset restores: settings of the
// universal and common commands (copied from and into their stores).
struct FactoryConfiguration {
    std::array<uint8_t, 6> tag{}; // packed ASCII, as the universal store keeps it
    float damping = 0.0f;
    uint8_t rangeUnits = 0;
    float upperRange = 0.0f;
    float lowerRange = 0.0f;
    uint8_t transferFunction = 0;
    float zeroOffset = 0.0f;
};

struct StoreFactory {
    FactoryScheme scheme = FactoryScheme::TwoStep;

    // Two-step scheme: the first step of a reset or a write has come and
    // waits for its second step.
    bool resetFirstStepDone = false;
    bool writeFirstStepDone = false;

    // Password scheme: the administrator password, most significant byte
    // first on the wire.
    uint16_t password = 0x1234;

    // Guard scheme: the byte that command 136 must carry; empty: any.
    std::optional<uint8_t> guard;

    // Delayed-response schemes: the first request answers 33 and starts the
    // job; later requests for the same command answer 34 until the job is
    // done, then 0. The job is done after runningAnswers answers 34, or, when
    // runningTime is above zero, once that much time has passed since it
    // started (whatever the number of requests).
    unsigned runningAnswers = 2;
    std::chrono::milliseconds runningTime{0};
    struct DelayedJob {
        uint8_t command = 0; // 136 reset, 123 write
        std::chrono::steady_clock::time_point started;
        unsigned runningAnswered = 0; // answers 34 given so far
    };
    std::optional<DelayedJob> job;

    // The factory copy of the configuration (the configuration the device
    // was made with, until a write replaces it), and how often the device
    // restored and wrote it.
    FactoryConfiguration factory;
    unsigned resets = 0;
    unsigned writes = 0;
};

} // namespace hartsim
