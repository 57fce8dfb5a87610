/*
 * Implements the modem's side of the text protocol on a ModemState, and ModemSimulator calls it
 * under its lock. Respond drops the CR and checks the framing and the decimal check value. It then
 * splits the body into tokens, ignores other addresses, and passes the command to Field, which
 * reads or changes the memory, the session and the pointer. The fault list is applied last: it may
 * replace the field or the whole reply, add delay, drop the CR or withhold the reply. The CRC
 * table is built at compile time and shared by request checking, reply building and parameter
 * block checks.
 */
#include "Modem.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace modemsim {

namespace {

// The table of the reflected polynomial 0xA001, one entry per byte value.
constexpr std::array<uint16_t, 256> MakeCrcTable() {
    // Each entry is the register after shifting that byte value through eight reflected steps, so
    // Crc16 needs one lookup per input byte.
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t c = static_cast<uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            c = static_cast<uint16_t>((c & 1) ? (c >> 1) ^ 0xA001 : c >> 1);
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint16_t, 256> kCrcTable = MakeCrcTable();

// Status fields of the replies.
const std::string kOk = "0";
const std::string kRefused = "1";
const std::string kBadBlock = "2";

// Accepts only 1 to 9 decimal digits with nothing after them, so the value fits a long even where
// long is 32 bits; "12a", "" and "+5" give nullopt.
std::optional<long> Decimal(std::string_view text) {
    long value = 0;
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Shifting the integer bits writes the float low byte first whatever the host's byte order.
void PutFloat(uint8_t* at, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// The command's field, and what it does to the modem.
std::string Field(ModemState& s, int command, const std::vector<std::string>& args) {
    // A missing or non-decimal argument becomes nullopt, and the optional comparisons below are
    // then false, so the command is refused.
    auto arg = [&](std::size_t i) { return i < args.size() ? Decimal(args[i]) : std::nullopt; };
    switch (command) {
    case 0:
        return s.probeField;
    case 1: {
        auto which = arg(0);
        if (which == 0L)
            return s.value;
        if (which == 1L)
            return s.temperature;
        return kRefused;
    }
    case 40:
        s.session = true;
        return kOk;
    case 44:
        s.session = false;
        return kOk;
    case 41: {
        auto address = arg(0);
        // Command 41 needs an address below 112 and a second decimal argument; it only moves the
        // pointer.
        if (!s.session || !address || *address >= static_cast<long>(kMemorySize) || !arg(1))
            return kRefused;
        s.pointer = static_cast<std::size_t>(*address);
        return kOk;
    }
    case 42: {
        auto n = arg(0);
        // Reads n bytes from the pointer without moving it; e.g. with the pointer at 100 any n
        // from 1 to 12 is taken.
        if (!s.session || !n || *n < 1 || static_cast<std::size_t>(*n) > kMemorySize - s.pointer)
            return kRefused;
        static const char digits[] = "0123456789ABCDEF";
        std::string hex;
        for (long i = 0; i < *n; ++i) {
            uint8_t b = s.memory[s.pointer + static_cast<std::size_t>(i)];
            hex += digits[b >> 4];
            hex += digits[b & 0x0F];
        }
        return hex;
    }
    case 43: {
        if (!s.session || args.size() != 1)
            return kRefused;
        const std::string& hex = args[0];
        // All hex is decoded before anything is written, so a refused request leaves memory
        // untouched.
        if (hex.empty() || hex.size() % 2 != 0 || hex.size() / 2 > kMemorySize - s.pointer)
            return kRefused;
        std::vector<uint8_t> bytes;
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]);
            int lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0)
                return kRefused;
            bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
        }
        // The parameter block is taken only with its own CRC.
        if (s.pointer == kBlockAddress && bytes.size() == kBlockSize) {
            uint16_t crc = Crc16(bytes.data(), kBlockSize - 2);
            if (bytes[12] != (crc & 0xFF) || bytes[13] != (crc >> 8))
                return kBadBlock;
        }
        std::copy(bytes.begin(), bytes.end(), s.memory.begin() + static_cast<long>(s.pointer));
        return kOk;
    }
    default:
        return kRefused;
    }
}

} // namespace

uint16_t Crc16(const uint8_t* data, std::size_t count) {
    uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < count; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ kCrcTable[(crc ^ data[i]) & 0xFF]);
    return crc;
}

uint16_t Crc16(std::string_view text) {
    return Crc16(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::array<uint8_t, kBlockSize> MakeBlock(uint8_t byte0, uint8_t format, uint8_t unit,
                                          uint8_t averagings, float minimum, float maximum) {
    std::array<uint8_t, kBlockSize> b{byte0, format, unit, averagings};
    PutFloat(&b[4], minimum);
    PutFloat(&b[8], maximum);
    uint16_t crc = Crc16(b.data(), kBlockSize - 2);
    b[12] = static_cast<uint8_t>(crc & 0xFF);
    b[13] = static_cast<uint8_t>(crc >> 8);
    return b;
}

ModemState::ModemState() {
    SetBlock(MakeBlock(0x01, 0x20, 0x02, 10, 0.0f, 100.0f));
}

std::array<uint8_t, kBlockSize> ModemState::Block() const {
    std::array<uint8_t, kBlockSize> b;
    std::copy_n(memory.begin() + kBlockAddress, kBlockSize, b.begin());
    return b;
}

void ModemState::SetBlock(const std::array<uint8_t, kBlockSize>& block) {
    std::copy(block.begin(), block.end(), memory.begin() + kBlockAddress);
}

std::string ModemRequest::CommandText() const {
    // For ":1;40;0;1234" this gives ";40;0;"; with fewer than two ';' it is empty.
    std::size_t first = text.find(';');
    std::size_t last = text.rfind(';');
    if (first == std::string::npos || last == first)
        return {};
    return text.substr(first, last - first + 1);
}

ModemRequest Respond(ModemState& s, std::string_view request, bool complete) {
    ModemRequest entry;
    entry.received = std::chrono::steady_clock::now();
    // When complete, the last byte is taken to be the CR and dropped without checking it.
    if (complete && !request.empty())
        request.remove_suffix(1); // the CR
    entry.text = std::string(request);
    // The text is kept for the log with the outcome left at Incomplete.
    if (!complete)
        return entry;

    // Check value: decimal digits after the last ';', over the text between
    // ':' and that ';'.
    entry.outcome = ModemRequest::Outcome::BadCrc;
    std::size_t last = request.rfind(';');
    if (request.size() < 2 || request[0] != ':' || last == std::string_view::npos)
        return entry;
    // Length last from index 1 ends at the last ';' itself: ":1;0;X" has last 4, giving "1;0;".
    std::string_view body = request.substr(1, last);
    auto check = Decimal(request.substr(last + 1));
    // The check value must be 1 to 5 digits, without a leading zero unless it is just "0", and at
    // most 65535; request[last + 1] exists once Decimal has succeeded.
    if (!check || *check > 0xFFFF || request.size() - last - 1 > 5 ||
        (request[last + 1] == '0' && request.size() - last - 1 > 1) ||
        static_cast<uint16_t>(*check) != Crc16(body))
        return entry;

    std::vector<std::string> tokens;
    // The body always ends with ';', so find never misses before the end: "1;40;0;" gives "1",
    // "40", "0".
    for (std::size_t from = 0; from < body.size();) {
        std::size_t to = body.find(';', from);
        tokens.emplace_back(body.substr(from, to - from));
        from = to + 1;
    }
    entry.outcome = ModemRequest::Outcome::Malformed;
    auto address = tokens.empty() ? std::nullopt : Decimal(tokens[0]);
    auto command = tokens.size() < 2 ? std::nullopt : Decimal(tokens[1]);
    if (!address || !command)
        return entry;
    entry.command = static_cast<int>(*command);
    entry.arguments.assign(tokens.begin() + 2, tokens.end());
    // The command and arguments are filled before this test, so ignored requests still show them
    // in the log.
    if (*address != s.address) {
        entry.outcome = ModemRequest::Outcome::NotAddressed;
        return entry;
    }

    // Field runs before the faults are looked at, so a silent fault still lets the command change
    // the state.
    std::string field = Field(s, entry.command, entry.arguments);
    std::optional<std::string> raw;
    bool silent = false;
    bool noCr = false;
    for (ModemFault& f : s.faults) {
        if (f.command && *f.command != entry.command)
            continue;
        // seen counts every matching request, also outside the window; with after 2 and count 1
        // only the third matching request is affected.
        unsigned index = f.seen++;
        if (index < f.after || (f.count != 0 && index >= f.after + f.count))
            continue;
        // Faults combine: silent and noCr are ORed, delays add, and a later field or raw replaces
        // an earlier one.
        silent = silent || f.silent;
        noCr = noCr || f.noCr;
        entry.delay += f.delay;
        if (f.field)
            field = *f.field;
        if (f.raw)
            raw = f.raw;
    }
    if (silent) {
        entry.outcome = ModemRequest::Outcome::Silent;
        return entry;
    }
    if (raw) {
        entry.reply = *raw;
    } else {
        // The reply's CRC covers the same span as a request's, the address through the last ';'.
        std::string covered = std::to_string(s.address) + ";" + field + ";";
        entry.reply = ":" + covered + std::to_string(Crc16(covered));
    }
    if (!noCr)
        entry.reply += '\r';
    entry.outcome = ModemRequest::Outcome::Answered;
    return entry;
}

} // namespace modemsim
