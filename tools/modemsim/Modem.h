// The RM-45/T2 modem's side of its text protocol: its memory, its measured
// value and temperature, the faults it can be told to make, and how it turns
// one request into its reply. Requests are ":" address ";" command ";"
// arguments... CRC, then CR; replies ":" address ";" field ";" CRC, then CR.
// The check value is CRC-16/MODBUS of everything after the ':' up to and
// including the last ';', in decimal.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

constexpr std::size_t kMemorySize = 112;
// The parameter block: 14 bytes at address 9 (bytes 0..3, the range ends as
// little-endian floats, the CRC of bytes 0..11 low byte first).
constexpr std::size_t kBlockAddress = 9;
constexpr std::size_t kBlockSize = 14;

// CRC-16/MODBUS (reflected 0xA001, initial 0xFFFF, no final XOR).
uint16_t Crc16(const uint8_t* data, std::size_t count);
uint16_t Crc16(std::string_view text);

// A parameter block with its CRC.
std::array<uint8_t, kBlockSize> MakeBlock(uint8_t byte0, uint8_t format, uint8_t unit,
                                          uint8_t averagings, float minimum, float maximum);

// A fault of the modem. It applies to the requests the modem takes (CRC
// right, its address) for its command, or for every command when command is
// empty; of those it lets `after` pass, then affects `count` (0: all that
// follow). Fields left at their defaults change nothing.
struct ModemFault {
    std::optional<int> command;
    unsigned after = 0;
    unsigned count = 0;

    bool silent = false;                // no reply (the command is still carried out)
    std::chrono::milliseconds delay{0}; // the reply starts this much later
    std::optional<std::string> field;   // the reply's field in place of the command's
    std::optional<std::string> raw;     // the whole reply (no CR) in place of the built one
    bool noCr = false;                  // the reply ends without its CR

    unsigned seen = 0; // matching requests so far (kept by the modem)
};

struct ModemState {
    int address = 1;
    // Field of the reply to command 0: "0" means no modem of this kind.
    std::string probeField = "1";
    // Fields of commands 1;0 and 1;1, as sent (any text, also empty).
    std::string value = "12.5";
    std::string temperature = "23.6";
    std::array<uint8_t, kMemorySize> memory{};
    // Commands 41 to 43 are taken only within a session (40 opens, 44 closes).
    bool session = false;
    std::size_t pointer = 0;
    std::vector<ModemFault> faults;

    // Memory with a block of 2 decimals, unit kPa, 10 averagings, 0..100.
    ModemState();
    std::array<uint8_t, kBlockSize> Block() const;
    void SetBlock(const std::array<uint8_t, kBlockSize>& block);
};

struct ModemRequest {
    enum class Outcome {
        Answered,     // a reply was written
        Silent,       // taken, but a fault kept the reply back
        BadCrc,       // the check value was wrong or missing: ignored
        NotAddressed, // another address: ignored
        Malformed,    // no number where the address or command belongs
        Incomplete,   // the line went quiet before the CR
    };
    std::string text; // as received, without the CR
    Outcome outcome = Outcome::Incomplete;
    int command = -1;
    std::vector<std::string> arguments;
    std::string reply; // as written, CR included when sent
    std::chrono::milliseconds delay{0};
    std::chrono::steady_clock::time_point received;

    // The request between the address and the check value (";40;0;").
    std::string CommandText() const;
};

// One request (from ':' up to and including the CR when complete): the
// entry for the log, with the reply to write when there is one.
ModemRequest Respond(ModemState& state, std::string_view request, bool complete);

} // namespace modemsim
