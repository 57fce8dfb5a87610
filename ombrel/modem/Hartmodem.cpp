/*
 * Builds and parses the modem's text protocol and drives it over a serial port. A request is ':'
 * plus the decimal address, the command text, the decimal CRC of everything after the ':', and a
 * CR; a reply's field is the text after its first run of ';'. HartModem opens the port for each
 * command, purges it, sends the request, collects the reply until CR, silence or the length cap,
 * and closes it again. Reading the parameters copies the block into the local memory image and
 * sets blockRead; writing needs blockRead, puts a CRC into the block and sends the image back. A
 * port or baud change, or a probe, clears blockRead.
 */
#include "Hartmodem.h"

#include "CharText.h"
#include "NumberFormat.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>

namespace modem {

namespace {

// A run of decimal digits after an optional sign.
bool IsIntegerText(std::string_view text) {
    // The sign is removed before the digit check, so "", "-" and "+" are all rejected.
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The least significant byte comes first, whatever the host order: bytes 00 00 80 3F give bits
// 0x3F800000, the float 1.0.
float FloatAt(const uint8_t* at) {
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = bits << 8 | at[i];
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// The inverse of FloatAt, writing the least significant byte first.
void PutFloat(uint8_t* at, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

} // namespace

// For address 5 and command ";0;" the text is ":5;0;", then the CRC of "5;0;" in decimal, then CR.
// A negative address is printed as its unsigned 32-bit value.
std::string RequestText(int32_t address, std::string_view command) {
    std::string text(1, ':');
    text += std::to_string(static_cast<uint32_t>(address));
    text += command;
    text += std::to_string(HartModem::TextCrc16(text));
    text += CharToText(13);
    return text;
}

namespace {

// Where the reply's field lies: its first character and its length.
std::pair<std::size_t, std::size_t> FieldSpan(std::string_view reply) {
    // For "5;;12;" the first ';' is at 1 and the field starts at 3, giving "12". With no ';', or
    // only ';' after it, an empty span at the end is returned.
    std::size_t at = reply.find(';');
    if (at != std::string_view::npos)
        at = reply.find_first_not_of(';', at);
    if (at == std::string_view::npos)
        return {reply.size(), 0};
    // The field runs to the next ';'; when there is none, npos is clamped to the reply's length.
    const std::size_t end = std::min(reply.find(';', at), reply.size());
    return {at, end - at};
}

} // namespace

std::string ReplyField(std::string_view reply) {
    auto [at, length] = FieldSpan(reply);
    return std::string(reply.substr(at, length));
}

// Yields only -1, 0 or 1 for a valid integer, not its value: "+007" gives 1 and "-000" gives 0.
std::optional<long long> IntegerField(std::string_view field) {
    if (!IsIntegerText(field))
        return std::nullopt;
    // Only the sign of the value and whether it is 0 matter to the rules: a
    // number too long for 64 bits counts by its digits.
    bool negative = field[0] == '-';
    if (field[0] == '-' || field[0] == '+')
        field.remove_prefix(1);
    bool zero = field.find_first_not_of('0') == std::string_view::npos;
    return zero ? 0 : (negative ? -1 : 1);
}

// A probe counts as answered when the reply is longer than 4 characters and its field is a
// non-zero integer.
bool ProbeAnswered(std::string_view reply) {
    auto value = IntegerField(ReplyField(reply));
    return reply.size() > 4 && value && *value != 0;
}

// A status reply is good only when it is longer than 4 characters and its field is the integer 0.
bool StatusOk(std::string_view reply) {
    auto value = IntegerField(ReplyField(reply));
    return reply.size() > 4 && value && *value == 0;
}

std::optional<float> ReplyValue(std::string_view reply) {
    // Unlike FieldSpan, a value must follow the first ';' directly: "5;;3" and "5;" carry no
    // value.
    const std::size_t separator = reply.find(';');
    if (separator == std::string_view::npos || separator + 1 == reply.size() ||
        reply[separator + 1] == ';')
        return std::nullopt;
    auto [at, length] = FieldSpan(reply);
    return ombrel::ParseFloatText(reply.substr(at, length));
}

bool DecodeMemoryField(std::string_view field, std::size_t n, uint8_t* destination) {
    // The field needs an even length and at least 2n hex characters. Pairs beyond n are still
    // checked but dropped.
    if (field.size() % 2 != 0 || field.size() < 2 * n)
        return false;
    // Bytes are staged here, so destination is untouched when any pair fails to decode.
    std::array<uint8_t, kMemorySize> bytes{};
    if (n > bytes.size())
        return false;
    for (std::size_t i = 0; i < field.size(); i += 2) {
        uint8_t byte;
        if (!HartModem::HexPairToByte(field[i], field[i + 1], byte))
            return false;
        if (i / 2 < n)
            bytes[i / 2] = byte;
    }
    std::copy_n(bytes.begin(), n, destination);
    return true;
}

ModemParams ParamsOfBlock(const uint8_t* block) {
    ModemParams p;
    // Digits are bits 4–6 of byte 1, the unit is bits 0–2 of byte 2, averagings is byte 3, and
    // minimum and maximum are the floats at 4 and 8.
    p.digits = (block[1] >> 4) & 0x07;
    p.unitCode = block[2] & 0x07;
    p.averagings = block[3];
    p.minimum = FloatAt(block + 4);
    p.maximum = FloatAt(block + 8);
    return p;
}

void StoreParams(const ModemParams& p, uint8_t* block) {
    // Bit 7 and the low nibble of byte 1 are kept. A unit code above 7 leaves byte 2 as it was.
    block[1] = static_cast<uint8_t>((block[1] & 0x8F) | ((p.digits & 0x07) << 4));
    if (p.unitCode <= 7)
        block[2] = static_cast<uint8_t>((block[2] & 0xF8) | p.unitCode);
    block[3] = p.averagings;
    PutFloat(block + 4, p.minimum);
    PutFloat(block + 8, p.maximum);
}

int ComModemPort::SetIniFile(const char* path, int32_t capacity) {
    return port_.SetIniFile(path, capacity);
}

bool ComModemPort::Open(const std::string& name, uint32_t baudRate) {
    // "COM12" is opened as "\\.\COM12". A non-zero result counts as open.
    return port_.Open(("\\\\.\\" + name).c_str(), baudRate, hart::RTS_MODE_TOGGLE) != 0;
}

bool ComModemPort::IsOpen() const {
    return port_.IsOpen();
}

void ComModemPort::Purge() {
    port_.Purge();
}

bool ComModemPort::Write(const uint8_t* bytes, uint32_t count) {
    return port_.Write(bytes, count) != 0;
}

bool ComModemPort::ReadByte(uint8_t* byte) {
    return port_.ReadByte(byte) != 0;
}

void ComModemPort::Close() {
    port_.Close();
}

} // namespace modem

HartModem::HartModem() : HartModem(std::make_unique<modem::ComModemPort>()) {}

HartModem::HartModem(std::unique_ptr<modem::ModemPort> p) : port(std::move(p)) {}

int HartModem::SetIniFile(const char* path, int32_t capacity) {
    return port->SetIniFile(path, capacity);
}

void HartModem::SetAddress(int32_t a) {
    address = a;
}

void HartModem::SetPort(const std::string& portName, int32_t rate) {
    // Another port or baud rate invalidates the block read earlier, so WriteParams refuses until
    // ReadParams succeeds again.
    if (portName != portPath || rate != baudRate)
        blockRead = false;
    portPath = portName;
    baudRate = rate;
}

std::string HartModem::Command(const std::string& commandText, bool& opened) {
    // When the open fails the reply is empty and opened is false, so every status check on it
    // fails.
    opened = port->Open(portPath, static_cast<uint32_t>(baudRate));
    if (!opened)
        return {};
    // Input left over from earlier traffic is discarded before the request goes out.
    port->Purge();
    std::string reply = Transact(modem::RequestText(address, commandText));
    port->Close();
    return reply;
}

bool HartModem::StatusCommand(const std::string& commandText) {
    bool opened;
    return modem::StatusOk(Command(commandText, opened));
}

std::string HartModem::Transact(const std::string& request) {
    if (!port->IsOpen())
        return {};
    port->Write(reinterpret_cast<const uint8_t*>(request.data()),
                static_cast<uint32_t>(request.size()));
    std::string reply;
    uint32_t silenceStart = platform::TickCount();
    // The deadline restarts with each byte received. The CR ends the reply without being stored,
    // and kMaxReply characters also end it.
    while (platform::TickCount() - silenceStart < modem::kReplySilenceMs) {
        uint8_t byte;
        if (!port->ReadByte(&byte))
            continue;
        silenceStart = platform::TickCount();
        if (byte == '\r')
            break;
        reply += static_cast<char>(byte);
        if (reply.size() == modem::kMaxReply)
            break;
    }
    // Anything from the first NUL on is dropped.
    if (std::size_t nul = reply.find('\0'); nul != std::string::npos)
        reply.resize(nul);
    return reply;
}

bool HartModem::Probe() {
    // Both flags are cleared first, so a failed probe leaves found false and the parameter block
    // marked as unread.
    found = false;
    blockRead = false;
    bool opened;
    found = modem::ProbeAnswered(Command(";0;", opened));
    return found;
}

bool HartModem::Reading(const std::string& commandText, float& value, bool& taken) {
    bool opened;
    std::string reply = Command(commandText, opened);
    // taken is false unless a number came back, and value then keeps its old content. The result
    // is false only when the port did not open.
    taken = false;
    if (!opened)
        return false;
    if (auto v = modem::ReplyValue(reply)) {
        value = *v;
        taken = true;
    }
    return true;
}

bool HartModem::ReadMeasuredValue(float& value, bool& taken) {
    return Reading(";1;0;", value, taken);
}

bool HartModem::ReadTemperature(float& value, bool& taken) {
    return Reading(";1;1;", value, taken);
}

bool HartModem::OpenParamSession(int32_t n) {
    return StatusCommand(";40;" + std::to_string(n) + ";");
}

bool HartModem::CloseParamSession(int32_t n) {
    return StatusCommand(";44;" + std::to_string(n) + ";");
}

bool HartModem::SetMemoryAddress(int32_t memoryAddress, int32_t second) {
    return StatusCommand(";41;" + std::to_string(memoryAddress) + ";" + std::to_string(second) +
                         ";");
}

bool HartModem::ReadMemory(int32_t n, uint8_t* destination) {
    // n must be between 1 and kMemorySize; otherwise nothing is sent.
    if (n < 1 || static_cast<std::size_t>(n) > modem::kMemorySize)
        return false;
    bool opened;
    std::string reply = Command(";42;" + std::to_string(n) + ";", opened);
    return reply.size() > 4 && modem::DecodeMemoryField(modem::ReplyField(reply),
                                                        static_cast<std::size_t>(n), destination);
}

bool HartModem::WriteMemory(int32_t n, const uint8_t* source) {
    if (n < 1 || static_cast<std::size_t>(n) > modem::kMemorySize)
        return false;
    return StatusCommand(";43;" + BytesToHex(source, static_cast<int16_t>(n)) + ";");
}

bool HartModem::ReadParams() {
    // Only when the session, the address and the read all succeed is the block copied into memory
    // at kBlockAddress and blockRead set.
    if (!OpenParamSession(0) || !SetMemoryAddress(static_cast<int32_t>(modem::kBlockAddress), 0))
        return false;
    std::array<uint8_t, modem::kBlockSize> block;
    if (!ReadMemory(static_cast<int32_t>(modem::kBlockSize), block.data()))
        return false;
    std::copy(block.begin(), block.end(), memory.begin() + modem::kBlockAddress);
    blockRead = true;
    return true;
}

bool HartModem::WriteParams() {
    // Nothing is sent unless a block was read since the last port change or probe.
    if (!blockRead || !OpenParamSession(0))
        return false;
    bool ok = SetMemoryAddress(static_cast<int32_t>(modem::kBlockAddress), 0);
    if (ok) {
        uint8_t* block = memory.data() + modem::kBlockAddress;
        // The CRC covers all but the block's last two bytes. It is stored low byte first in bytes
        // 12 and 13 before the block is written.
        const uint16_t crc = Crc16(block, static_cast<uint8_t>(modem::kBlockSize - 2));
        block[12] = static_cast<uint8_t>(crc & 0xFF);
        block[13] = static_cast<uint8_t>(crc >> 8);
        ok = WriteMemory(static_cast<int32_t>(modem::kBlockSize), block);
    }
    // Once the session is open it is closed, whether or not the address or the write succeeded.
    CloseParamSession(0);
    return ok;
}

uint16_t HartModem::TextCrc16(std::string_view text) {
    // Everything after the leading ':'.
    if (!text.empty())
        text.remove_prefix(1);
    // The CRC starts at 0xFFFF and processes each byte bit by bit, least significant bit first,
    // with the reflected polynomial 0xA001.
    uint16_t crc = 0xFFFF;
    for (char c : text) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

uint16_t HartModem::Crc16(const uint8_t* data, uint8_t count) {
    // The request CRC over bytes: the same arithmetic after a dummy start.
    std::string text(1, ':');
    text.append(reinterpret_cast<const char*>(data), count);
    return TextCrc16(text);
}

// Two uppercase hex digits per byte, high nibble first. An n of 0 or less gives an empty string.
std::string HartModem::BytesToHex(const uint8_t* data, int16_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (int16_t i = 0; i < n; ++i) {
        hex += digits[data[i] >> 4];
        hex += digits[data[i] & 0x0F];
    }
    return hex;
}

// Only the digits 0–9 and uppercase A–F are accepted. On any other character the result is false
// and byte is left unchanged.
bool HartModem::HexPairToByte(char high, char low, uint8_t& byte) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    const int h = digit(high);
    const int l = digit(low);
    if (h < 0 || l < 0)
        return false;
    byte = static_cast<uint8_t>(h << 4 | l);
    return true;
}
