// Test side of a simulated HART line: opens the simulator's pseudo-terminal
// with plain POSIX calls, writes request frames built byte by byte and reads
// the answers, independently of the simulator's own frame code.
#pragma once

#include "hartsim/Device.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <system_error>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace simline {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

inline uint8_t Xor(const Bytes& bytes, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    uint8_t x = 0;
    for (std::size_t i = from; i < bytes.size() && i < to; ++i)
        x ^= bytes[i];
    return x;
}

// A long-frame request to a device (delimiter to last data byte, no check
// byte): the device's unique address with the primary-master bit.
inline Bytes LongFrame(const hartsim::DeviceProfile& device, uint8_t command, const Bytes& data) {
    Bytes frame{0x82,
                static_cast<uint8_t>(((device.expandedType >> 8) & 0x3F) | 0x80),
                static_cast<uint8_t>(device.expandedType),
                static_cast<uint8_t>(device.deviceId >> 16),
                static_cast<uint8_t>(device.deviceId >> 8),
                static_cast<uint8_t>(device.deviceId),
                command,
                static_cast<uint8_t>(data.size())};
    frame.insert(frame.end(), data.begin(), data.end());
    return frame;
}

// An answer taken apart (see ParseAnswer).
struct Answer {
    std::size_t preambles = 0;
    uint8_t delimiter = 0;
    Bytes address;
    uint8_t command = 0;
    uint8_t code = 0;   // response code
    uint8_t status = 0; // field-device status
    Bytes data;         // for an extended command, its number comes first
};

// Takes a well-formed answer apart: preambles, delimiter 0x06 or 0x86, the
// address, command, byte count, status bytes, data, right check byte, and
// nothing after it. Empty for anything else.
inline std::optional<Answer> ParseAnswer(const Bytes& bytes) {
    Answer a;
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] == 0xFF)
        ++i;
    a.preambles = i;
    if (i >= bytes.size() || (bytes[i] != 0x06 && bytes[i] != 0x86))
        return std::nullopt;
    const std::size_t start = i;
    a.delimiter = bytes[i++];
    const std::size_t addressLength = a.delimiter == 0x86 ? 5 : 1;
    if (bytes.size() < i + addressLength + 2)
        return std::nullopt;
    a.address.assign(bytes.begin() + i, bytes.begin() + i + addressLength);
    i += addressLength;
    a.command = bytes[i++];
    const std::size_t count = bytes[i++];
    if (count < 2 || bytes.size() != i + count + 1 ||
        Xor(bytes, start, i + count) != bytes[i + count])
        return std::nullopt;
    a.code = bytes[i];
    a.status = bytes[i + 1];
    a.data.assign(bytes.begin() + i + 2, bytes.begin() + i + count);
    return a;
}

// The slave side as a test opens it: plain POSIX, raw.
class Line {
public:
    explicit Line(const std::string& path) { Open(path); }
    ~Line() { Close(); }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    void Open(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0)
            throw std::system_error(errno, std::generic_category(), path);
        termios tio{};
        tcgetattr(fd_, &tio);
        cfmakeraw(&tio);
        tcsetattr(fd_, TCSANOW, &tio);
    }
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    int fd() const { return fd_; }

    // Writes preambles, the frame and (unless addCheck is false: the frame
    // carries its own) its check byte.
    void Send(Bytes frame, std::size_t preambles = 5, bool addCheck = true) {
        if (addCheck)
            frame.push_back(Xor(frame));
        frame.insert(frame.begin(), preambles, 0xFF);
        ASSERT_EQ(::write(fd_, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    }

    // Everything that arrives until the line stays quiet for gap, waiting at
    // most first for the first byte.
    Bytes Read(std::chrono::milliseconds first = 1000ms, std::chrono::milliseconds gap = 60ms) {
        Bytes got;
        auto wait = first;
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(wait.count())) <= 0)
                return got;
            uint8_t buffer[512];
            ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0)
                got.insert(got.end(), buffer, buffer + n);
            wait = gap;
        }
    }

    // Sends a long-frame request to the device and takes its answer apart;
    // empty when it does not answer or answers with a broken frame.
    std::optional<Answer> Ask(const hartsim::DeviceProfile& device, uint8_t command,
                              const Bytes& data = {}) {
        Send(LongFrame(device, command, data));
        return ParseAnswer(Read());
    }

private:
    int fd_ = -1;
};

// An answer frame as it should stand on the wire; each field can be changed.
struct Wire {
    Bytes before; // stray bytes before the preambles
    std::size_t preambles = 5;
    Bytes between; // stray bytes before the delimiter
    uint8_t delimiter = 0x06;
    Bytes address{0x80};
    uint8_t command = 0;
    std::optional<uint8_t> count; // default: data size + 2
    uint8_t code = 0;
    uint8_t status = 0;
    Bytes data;
    bool badCheck = false;
    std::optional<std::size_t> cut; // frame bytes kept, from the delimiter

    Bytes Build() const {
        Bytes frame{delimiter};
        frame.insert(frame.end(), address.begin(), address.end());
        frame.push_back(command);
        frame.push_back(count.value_or(static_cast<uint8_t>(data.size() + 2)));
        frame.push_back(code);
        frame.push_back(status);
        frame.insert(frame.end(), data.begin(), data.end());
        uint8_t x = Xor(frame);
        frame.push_back(badCheck ? static_cast<uint8_t>(x ^ 0xFF) : x);
        if (cut)
            frame.resize(*cut);
        Bytes out = before;
        out.insert(out.end(), preambles, 0xFF);
        out.insert(out.end(), between.begin(), between.end());
        out.insert(out.end(), frame.begin(), frame.end());
        return out;
    }
};

} // namespace simline
