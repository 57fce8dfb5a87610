// Helpers of the output pages' end-to-end tests (loop current, voltage
// output): a float as the wire carries it, a float placed in the pressure
// calibration block as the simulated device keeps it, and the data of the
// requests of one command.
#pragma once

#include "hartsim/Simulator.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

using Bytes = std::vector<uint8_t>;

// A float as the wire carries it (most significant byte first).
inline Bytes BE(float v) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    return {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
            static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
}

// A float at a page position of the pressure calibration block (block byte
// n is page byte n - 1), little-endian as the device keeps it.
inline void PutBlockFloat(std::vector<uint8_t>& page, std::size_t blockByte, float v) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        page[blockByte - 1 + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// The data of the requests of one command, in order.
inline std::vector<Bytes> DataOf(hartsim::Simulator& sim, int command) {
    std::vector<Bytes> out;
    for (const hartsim::LoggedRequest& r : sim.Requests())
        if (r.number == command)
            out.push_back(r.data);
    return out;
}

} // namespace testsupport
