// The RM-45/T2 modem's text protocol. The modem measures a value of its own
// and its temperature, and keeps a 14-byte parameter block at memory address
// 9. It talks at 9600 baud, no parity, on the port that the HART traffic
// uses at 1200 baud, odd parity; so every command is one whole exchange:
// open the port, purge it, send one request, collect one reply, close it.
// No Qt here.
#pragma once

#include "CCOMPort.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace modem {

// The modem's memory image and its parameter block.
constexpr std::size_t kMemorySize = 112;
constexpr std::size_t kBlockAddress = 9;
constexpr std::size_t kBlockSize = 14;
// The longest reply: it ends at this many bytes even without its CR, so a
// line that keeps sending cannot hold the exchange (the next command's purge
// drops the rest).
constexpr std::size_t kMaxReply = 200;
// Silence that ends a reply without CR.
constexpr uint32_t kReplySilenceMs = 1000;

// The request text: ":", the address, the command's text (";40;0;"), the
// CRC of everything after the ':' in decimal, and CR.
std::string RequestText(int32_t address, std::string_view command);

// The reply's field: after the first ';', the first run of characters other
// than ';' (empty runs skipped); empty when the reply has no ';'.
std::string ReplyField(std::string_view reply);
// The field as a whole decimal integer (optional sign); nothing otherwise.
std::optional<long long> IntegerField(std::string_view field);
// Success of the probe: a reply longer than 4 characters whose field is an
// integer other than 0.
bool ProbeAnswered(std::string_view reply);
// Success of a status command (40, 41, 43, 44): longer than 4 characters,
// field the integer 0.
bool StatusOk(std::string_view reply);
// The value of a reading's reply: its field as a number with '.' as the
// decimal separator, whether the field ends at a ';' or at the end of the
// reply (":1;23.5"). A reply whose value run, right after the first ';', is
// empty carries no value: the field then found is a later part
// (":1;;4711" is no value 4711).
std::optional<float> ReplyValue(std::string_view reply);

// The n bytes of a memory read's field: exactly 2n or more hex digits ('0'
// to '9', 'A' to 'F'), an even count; the first n bytes. Nothing for a
// shorter, odd or non-hex field.
bool DecodeMemoryField(std::string_view field, std::size_t n, uint8_t* destination);

// The parameter block's fields.
struct ModemParams {
    uint8_t digits = 0;     // bits 4..6 of byte 1
    uint8_t unitCode = 0;   // bits 0..2 of byte 2
    uint8_t averagings = 0; // byte 3
    float minimum = 0;      // bytes 4..7, little-endian
    float maximum = 0;      // bytes 8..11
};
ModemParams ParamsOfBlock(const uint8_t* block);
// Puts the fields into the block, keeping byte 0, the other bits of bytes 1
// and 2, and the CRC bytes. A unit code above 7 keeps the unit bits as read.
void StoreParams(const ModemParams& params, uint8_t* block);

// The serial port a HartModem talks through (tests give it a fake one).
class ModemPort {
public:
    virtual ~ModemPort() = default;
    virtual int SetIniFile(const char* path, int32_t capacity) = 0;
    // Opens the device of the name ("\\.\" + name) at the baud rate, 8 data
    // bits, no parity, one stop bit, the driver's RTS toggle.
    virtual bool Open(const std::string& name, uint32_t baudRate) = 0;
    virtual bool IsOpen() const = 0;
    virtual void Purge() = 0;
    virtual bool Write(const uint8_t* bytes, uint32_t count) = 0;
    virtual bool ReadByte(uint8_t* byte) = 0;
    virtual void Close() = 0;
};

// The real one: the program's build of the serial port.
class ComModemPort : public ModemPort {
public:
    int SetIniFile(const char* path, int32_t capacity) override;
    bool Open(const std::string& name, uint32_t baudRate) override;
    bool IsOpen() const override;
    void Purge() override;
    bool Write(const uint8_t* bytes, uint32_t count) override;
    bool ReadByte(uint8_t* byte) override;
    void Close() override;

    const hart::CCOMPort& Port() const { return port_; }

private:
    hart::CCOMPort port_{hart::PortBuild::Program};
};

} // namespace modem

class HartModem {
public:
    HartModem();
    explicit HartModem(std::unique_ptr<modem::ModemPort> port);

    int SetIniFile(const char* path, int32_t capacity);
    void SetAddress(int32_t address);
    // The port's name as the port list shows it, and its speed; the open
    // adds the "\\.\" prefix.
    void SetPort(const std::string& portName, int32_t baudRate);

    bool Probe();
    bool IsFound() const { return found; }
    // true when the port was opened. taken tells whether the reply carried a
    // number; value is assigned only then.
    bool ReadMeasuredValue(float& value, bool& taken);
    bool ReadTemperature(float& value, bool& taken);
    bool ReadParams();
    // Refused (false, nothing sent) until a ReadParams of this port has
    // succeeded: the block must come from the modem before it goes back.
    bool WriteParams();

    bool OpenParamSession(int32_t n);
    bool CloseParamSession(int32_t n);
    bool SetMemoryAddress(int32_t address, int32_t second);
    bool ReadMemory(int32_t n, uint8_t* destination);
    bool WriteMemory(int32_t n, const uint8_t* source);
    // Writes one request and returns the reply (empty when the port is not
    // open).
    std::string Transact(const std::string& request);

    static uint16_t TextCrc16(std::string_view text);
    static uint16_t Crc16(const uint8_t* data, uint8_t count);
    static std::string BytesToHex(const uint8_t* data, int16_t n);
    // One byte from two hex digits; false for any other character.
    static bool HexPairToByte(char high, char low, uint8_t& byte);

    // The image of the modem's memory; the window reads and writes the
    // block's fields here.
    std::array<uint8_t, modem::kMemorySize> memory{};
    const std::string& PortPath() const { return portPath; }
    int32_t BaudRate() const { return baudRate; }
    int32_t Address() const { return address; }
    bool BlockRead() const { return blockRead; }
    modem::ModemPort& Port() { return *port; }

private:
    // One exchange: open, purge, request, reply, close. Empty when the port
    // did not open (opened then false).
    std::string Command(const std::string& commandText, bool& opened);
    bool StatusCommand(const std::string& commandText);
    // A value or temperature reading.
    bool Reading(const std::string& commandText, float& value, bool& taken);

    std::unique_ptr<modem::ModemPort> port;
    bool found = false;
    std::string portPath;
    int32_t baudRate = 9600;
    int32_t address = 1;
    // A ReadParams of the current port succeeded.
    bool blockRead = false;
};
