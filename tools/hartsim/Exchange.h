// How one device turns one request into its answer bytes: the command's
// handler, then the device's faults, then the answer frame.
#pragma once

#include "Device.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace hartsim {

// XOR of the bytes (the frame's check byte).
uint8_t Checksum(std::span<const uint8_t> bytes);

struct Answer {
    std::vector<uint8_t> bytes; // stray bytes, preambles, frame
    std::chrono::milliseconds delay{0};
};

// Runs the request on the device: applies its faults, asks its handlers and
// lays out the answer. Empty when the device stays silent. broadcast: the
// request came to the all-zero address, so a device without a handler for
// it stays silent rather than refusing it.
std::optional<Answer> Respond(Device& device, const Request& request, uint8_t requestDelimiter,
                              bool broadcast);

} // namespace hartsim
