/*
 * Turns one request into the bytes a simulated device sends back. Respond first merges the
 * device's matching faults into one Effect, which also advances each fault's seen counter. It then
 * picks a reply from the request checks or the handlers, lets the applied faults replace the
 * response code and data, builds the frame, and puts stray bytes and preambles in front of it. A
 * silent fault returns before any handler runs, so the command never acts on the device.
 */
#include "Exchange.h"

#include "CommandTable.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace hartsim {

namespace {

constexpr std::size_t kMaxData = 253; // byte count 255 holds the two status bytes too

// The faults of one request, merged.
struct Effect {
    bool silent = false;
    std::chrono::milliseconds delay{0};
    std::vector<uint8_t> beforePreambles;
    std::vector<uint8_t> beforeDelimiter;
    std::optional<unsigned> preambles;
    std::optional<uint8_t> delimiter;
    bool burstBit = false;
    std::optional<std::vector<uint8_t>> address;
    std::optional<uint8_t> commandByte;
    std::optional<uint8_t> byteCount;
    bool badCheckByte = false;
    std::optional<std::size_t> truncateAt;
    std::optional<uint8_t> status;
    std::vector<Fault*> applied;
};

template <typename T>
void Override(std::optional<T>& into, const std::optional<T>& from) {
    if (from)
        into = from;
}

// Every fault for the request's command counts the request, even when the request falls outside
// its window. With after=2 and count=1, seen values 0 and 1 pass, 2 is affected, and 3 onward pass
// again. Flags combine with OR, optionals and non-empty byte lists take the latest fault's value,
// and a delay replaces only when positive.
Effect CollectFaults(Device& device, const Request& request) {
    Effect e;
    for (Fault& f : device.faults) {
        if (f.command && *f.command != request.number)
            continue;
        const unsigned seen = f.seen++;
        if (seen < f.after || (f.count != 0 && seen - f.after >= f.count))
            continue;
        e.applied.push_back(&f);
        e.silent = e.silent || f.silent;
        if (f.delay.count() > 0)
            e.delay = f.delay;
        if (!f.beforePreambles.empty())
            e.beforePreambles = f.beforePreambles;
        if (!f.beforeDelimiter.empty())
            e.beforeDelimiter = f.beforeDelimiter;
        Override(e.preambles, f.preambles);
        Override(e.delimiter, f.delimiter);
        e.burstBit = e.burstBit || f.burstBit;
        Override(e.address, f.address);
        Override(e.commandByte, f.commandByte);
        Override(e.byteCount, f.byteCount);
        e.badCheckByte = e.badCheckByte || f.badCheckByte;
        Override(e.truncateAt, f.truncateAt);
        Override(e.status, f.status);
    }
    return e;
}

// Asks the device's own handler, then the table's, until one does not pass.
// Empty when no handler takes the request.
std::optional<Reply> RunHandlers(Device& device, const Request& request) {
    try {
        // A device handler that passes falls through to the table's handlers. An exception from
        // any handler becomes a device-specific error reply.
        if (auto own = device.handlers.find(request.number); own != device.handlers.end()) {
            Reply reply = own->second(device, request);
            if (!reply.pass)
                return reply;
        }
        for (const Handler& handler : CommandTable::Instance().Find(request.number)) {
            Reply reply = handler(device, request);
            if (!reply.pass)
                return reply;
        }
    } catch (const std::exception& error) {
        std::cerr << "hartsim: command " << request.number << " failed: " << error.what() << '\n';
        return Reply::Error(rc::DeviceSpecificError);
    }
    return std::nullopt;
}

} // namespace

uint8_t Checksum(std::span<const uint8_t> bytes) {
    uint8_t x = 0;
    for (uint8_t b : bytes)
        x ^= b;
    return x;
}

std::optional<Answer> Respond(Device& device, const Request& request, uint8_t requestDelimiter,
                              bool broadcast) {
    Effect effect = CollectFaults(device, request);
    if (effect.silent)
        return std::nullopt;

    Reply reply;
    // The extended command byte without an extended number is answered with too few data bytes
    // instead of being run.
    if (request.commandByte == kExtendedCommandByte && !request.extended) {
        reply = Reply::Error(rc::TooFewDataBytes); // no room for the extended number
    } else if (request.extended && request.number < 256) {
        reply = Reply::Error(rc::CommandNotImplemented);
    } else if (std::optional<Reply> taken = RunHandlers(device, request)) {
        reply = std::move(*taken);
    } else if (broadcast) {
        return std::nullopt;
    } else {
        reply = Reply::Error(rc::CommandNotImplemented);
    }
    if (reply.silent)
        return std::nullopt;

    // Extended answers echo the two-byte number in front of the data, so mutateData sees it and
    // the size cap includes it.
    if (request.extended) {
        reply.data.insert(reply.data.begin(), {static_cast<uint8_t>(request.number >> 8),
                                               static_cast<uint8_t>(request.number)});
    }
    // Only the first applied fault that still has codes supplies one and pops it, so each answer
    // uses at most one code.
    for (Fault* f : effect.applied) {
        if (!f->responseCodes.empty()) {
            reply.responseCode = f->responseCodes.front();
            f->responseCodes.pop_front();
            break;
        }
    }
    for (Fault* f : effect.applied)
        if (f->mutateData)
            f->mutateData(reply.data);
    // Truncating after mutateData keeps even a fault-lengthened answer within the range of the
    // one-byte count.
    if (reply.data.size() > kMaxData)
        reply.data.resize(kMaxData);

    // The frame, from the delimiter to the check byte.
    std::vector<uint8_t> frame;
    // By default, the answer's delimiter is the request's delimiter with bit 0x04 set.
    frame.push_back(effect.delimiter.value_or(static_cast<uint8_t>(requestDelimiter | 0x04)));
    std::vector<uint8_t> address = effect.address.value_or(request.address);
    if (effect.burstBit && !address.empty())
        address[0] |= 0x40;
    frame.insert(frame.end(), address.begin(), address.end());
    frame.push_back(effect.commandByte.value_or(request.commandByte));
    // The default count covers the response code, the status and the data: 10 data bytes give 12.
    frame.push_back(effect.byteCount.value_or(static_cast<uint8_t>(2 + reply.data.size())));
    frame.push_back(reply.responseCode);
    frame.push_back(effect.status.value_or(device.status));
    frame.insert(frame.end(), reply.data.begin(), reply.data.end());
    // The check byte covers the delimiter through the last data byte and is computed after every
    // override. Overridden fields therefore still get a matching check byte unless badCheckByte
    // inverts it.
    uint8_t check = Checksum(frame);
    frame.push_back(effect.badCheckByte ? static_cast<uint8_t>(~check) : check);
    // truncateAt counts from the delimiter and can cut off the check byte; a value at or above the
    // frame size leaves the frame whole.
    if (effect.truncateAt && *effect.truncateAt < frame.size())
        frame.resize(*effect.truncateAt);

    Answer answer;
    answer.delay = effect.delay;
    answer.bytes = effect.beforePreambles;
    // A preamble count of 0 sends no 0xFF bytes.
    answer.bytes.insert(answer.bytes.end(),
                        effect.preambles.value_or(device.profile.responsePreambles), 0xFF);
    answer.bytes.insert(answer.bytes.end(), effect.beforeDelimiter.begin(),
                        effect.beforeDelimiter.end());
    answer.bytes.insert(answer.bytes.end(), frame.begin(), frame.end());
    return answer;
}

} // namespace hartsim
