// What a command handler of a simulated device gets and gives back, and the
// small helpers every handler uses to read request data and lay out answers.
#pragma once

#include <platform/BigEndian.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace hartsim {

class Device;

// Response codes (first status byte) that the handlers use.
namespace rc {
constexpr uint8_t Success = 0;
constexpr uint8_t InvalidSelection = 2;
constexpr uint8_t ParameterTooLarge = 3;
constexpr uint8_t ParameterTooSmall = 4;
constexpr uint8_t TooFewDataBytes = 5;
constexpr uint8_t DeviceSpecificError = 6;
constexpr uint8_t WriteProtected = 7;
constexpr uint8_t UpdateFailure = 8;
constexpr uint8_t AccessRestricted = 16;
constexpr uint8_t Busy = 32;
constexpr uint8_t DelayedResponseInitiated = 33;
constexpr uint8_t DelayedResponseRunning = 34;
constexpr uint8_t DelayedResponseDead = 35;
constexpr uint8_t DelayedResponseConflict = 36;
constexpr uint8_t CommandNotImplemented = 64;
} // namespace rc

// Field-device status bits (second status byte).
namespace fds {
constexpr uint8_t PrimaryVariableOutOfLimits = 0x01;
constexpr uint8_t NonPrimaryVariableOutOfLimits = 0x02;
constexpr uint8_t LoopCurrentSaturated = 0x04;
constexpr uint8_t LoopCurrentFixed = 0x08;
constexpr uint8_t MoreStatusAvailable = 0x10;
constexpr uint8_t ColdStart = 0x20;
constexpr uint8_t ConfigurationChanged = 0x40;
constexpr uint8_t DeviceMalfunction = 0x80;
} // namespace fds

// The number under which a command is registered and faults are set: the
// command byte, or for command 31 the 16-bit extended command number.
using CommandNumber = uint16_t;
constexpr uint8_t kExtendedCommandByte = 31;

// One request as the device took it off the line.
struct Request {
    bool longFrame = false;       // delimiter 0x82 (else 0x02)
    bool broadcast = false;       // long frame to the all-zero address
    std::vector<uint8_t> address; // 1 or 5 bytes, as sent
    uint8_t commandByte = 0;      // the command byte on the wire
    CommandNumber number = 0;     // commandByte, or the extended number
    bool extended = false;        // command 31 carrying an extended number
    // The command's own data: every data byte, but for an extended command
    // the bytes after its two number bytes.
    std::vector<uint8_t> data;
    std::vector<uint8_t> frameData; // every data byte as sent
};

// What a handler answers. For an extended command the simulator puts the
// two number bytes in front of data itself.
struct Reply {
    uint8_t responseCode = rc::Success;
    std::vector<uint8_t> data;
    bool silent = false; // no answer at all
    // Not this handler's request: the next handler registered for the same
    // number is asked (command 123 is shared by two families). When every
    // handler passes, the device answers code 64 (command not implemented).
    bool pass = false;

    static Reply Ok(std::vector<uint8_t> bytes = {}) {
        return Reply{rc::Success, std::move(bytes)};
    }
    // A refusal: the code and no data.
    static Reply Error(uint8_t code) { return Reply{code, {}}; }
    static Reply Silence() {
        Reply r;
        r.silent = true;
        return r;
    }
    static Reply Pass() {
        Reply r;
        r.pass = true;
        return r;
    }
};

using Handler = std::function<Reply(Device&, const Request&)>;

// Refuses a request with fewer than count data bytes (response code 5):
//     if (auto refused = RequireData(request, 4)) return *refused;
inline std::optional<Reply> RequireData(const Request& request, std::size_t count) {
    if (request.data.size() < count)
        return Reply::Error(rc::TooFewDataBytes);
    return std::nullopt;
}

// Lays out answer data, multi-byte values most significant byte first.
class DataWriter {
public:
    // Most answers fit; reserving also spares g++ 12's optimiser a false
    // out-of-bounds warning on the first small pushes.
    DataWriter() { bytes_.reserve(64); }

    DataWriter& U8(uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    DataWriter& U16(uint16_t v) {
        return Put(2, [v](uint8_t* p) { platform::PutBE16(p, v); });
    }
    DataWriter& U24(uint32_t v) {
        return Put(3, [v](uint8_t* p) { platform::PutBE24(p, v); });
    }
    DataWriter& U32(uint32_t v) {
        return Put(4, [v](uint8_t* p) { platform::PutBE32(p, v); });
    }
    DataWriter& Float(float v) {
        return Put(4, [v](uint8_t* p) { platform::PutBEFloat(p, v); });
    }
    DataWriter& Bytes(std::span<const uint8_t> v) {
        bytes_.insert(bytes_.end(), v.begin(), v.end());
        return *this;
    }
    // A text as bytes, cut or padded with pad to exactly width bytes.
    DataWriter& Text(const std::string& text, std::size_t width, uint8_t pad = ' ') {
        for (std::size_t i = 0; i < width; ++i)
            bytes_.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : pad);
        return *this;
    }

    std::vector<uint8_t>& bytes() { return bytes_; }
    Reply Ok() { return Reply::Ok(std::move(bytes_)); }

private:
    template <typename F>
    DataWriter& Put(std::size_t n, F put) {
        uint8_t value[4];
        put(value);
        bytes_.insert(bytes_.end(), value, value + n);
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

// Reads request data in order, most significant byte first. Reading past the
// end throws std::out_of_range (the simulator then answers code 6); check the
// length with RequireData first.
class DataReader {
public:
    explicit DataReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    explicit DataReader(const Request& request) : bytes_(request.data) {}

    uint8_t U8() { return *Take(1); }
    uint16_t U16() { return platform::GetBE16(Take(2)); }
    uint32_t U24() { return platform::GetBE24(Take(3)); }
    uint32_t U32() { return platform::GetBE32(Take(4)); }
    float Float() { return platform::GetBEFloat(Take(4)); }
    std::vector<uint8_t> Bytes(std::size_t n) {
        const uint8_t* p = Take(n);
        return {p, p + n};
    }
    std::size_t remaining() const { return bytes_.size() - pos_; }

private:
    const uint8_t* Take(std::size_t n) {
        if (n > remaining())
            throw std::out_of_range("request data too short");
        const uint8_t* p = bytes_.data() + pos_;
        pos_ += n;
        return p;
    }
    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
};

} // namespace hartsim
