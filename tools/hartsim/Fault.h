// Faults that a simulated device can be told to make in its answers.
#pragma once

#include "Command.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace hartsim {

// One fault of one device. It applies to the requests that the device takes
// (addressed to it, check byte right) for its command, or for every command
// when command is empty. Of the matching requests it lets the first `after`
// pass untouched, then affects `count` of them (0: all that follow). Every
// field left at its default changes nothing, so one Fault may combine several
// effects. When several faults apply to one request they act in the order
// they were added; a later value overrides an earlier one.
struct Fault {
    std::optional<CommandNumber> command; // empty: any command
    unsigned after = 0;
    unsigned count = 0;

    // The device does not answer (and does not carry the command out).
    bool silent = false;
    // The answer starts this much later than it otherwise would.
    std::chrono::milliseconds delay{0};

    // Answer bytes written before the preambles, and between the preambles
    // and the delimiter (stray bytes on the line).
    std::vector<uint8_t> beforePreambles;
    std::vector<uint8_t> beforeDelimiter;
    // Number of 0xFF preambles in place of the device's own.
    std::optional<unsigned> preambles;
    // Delimiter in place of the request's delimiter OR 0x04.
    std::optional<uint8_t> delimiter;
    // Sets the burst-mode bit 0x40 in the first address byte of the answer.
    bool burstBit = false;
    // Address bytes in place of the request's echo (any length).
    std::optional<std::vector<uint8_t>> address;
    // Command byte in place of the request's.
    std::optional<uint8_t> commandByte;
    // Byte count in place of 2 + data length (the bytes that follow stay).
    std::optional<uint8_t> byteCount;
    // Writes a wrong check byte (the right one with every bit inverted).
    bool badCheckByte = false;
    // Writes only the first n bytes of the frame, counted from the delimiter
    // (stray bytes and preambles are always written).
    std::optional<std::size_t> truncateAt;

    // Response codes used one per answer in place of the handler's, in
    // order (33, 34, 34, 0 ...); when used up the handler's code stands
    // again. The handler's data stay; mutateData can drop them.
    std::deque<uint8_t> responseCodes;
    // Field-device status byte in place of the device's.
    std::optional<uint8_t> status;
    // Changes the answer data (after the extended number was put in front):
    // wrong echoes, short or long answers.
    std::function<void(std::vector<uint8_t>&)> mutateData;

    // Matching requests seen so far (kept by the simulator).
    unsigned seen = 0;
};

} // namespace hartsim
