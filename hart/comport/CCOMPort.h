// The serial port of the system. The HART library owns one per HART object
// (1200 baud, odd parity); the program's modem tool builds another (its own
// baud rate, no parity). Every failure returns 0 and leaves its reason as the
// calling thread's last system error (platform::GetLastSystemError): a
// HART_ERR_ code or a system error code, for the caller to copy at once.
#pragma once

#include "CommSettings.h"
#include "platform/SerialLine.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hart {

// RTS modes of CCOMPort::Open.
constexpr int32_t RTS_MODE_FROM_INI = 0; // CommOptions RTS_auto decides
constexpr int32_t RTS_MODE_TOGGLE = 1;   // the driver moves RTS while sending
constexpr int32_t RTS_MODE_SOFTWARE = 2; // Write raises and drops RTS itself

// Which of the two builds of the port this object is.
enum class PortBuild {
    Library, // 1200 baud, odd parity, special characters 0x30, always reads HART.ini
    Program, // caller's baud, no parity, special characters 0xFF, reads only after SetIniFile
};

// What the last Open set on the line.
struct PortDcb {
    uint32_t baudRate = 0;
    platform::Parity parity = platform::Parity::None;
    uint8_t byteSize = 8;
    uint8_t stopBits = 1;
    // XonChar, XoffChar, ErrorChar, EofChar and EvtChar (flow control is off;
    // the line takes the first two as its start and stop characters).
    uint8_t specialChar = 0;
    bool dtrEnable = true;
    // RTS control: the driver moves RTS while it sends (toggle), or the port
    // does it in Write (disable).
    bool rtsToggle = false;
};

class CCOMPort {
public:
    explicit CCOMPort(PortBuild build = PortBuild::Library);
    ~CCOMPort();
    CCOMPort(const CCOMPort&) = delete;
    CCOMPort& operator=(const CCOMPort&) = delete;

    // Reads the settings, then opens the port by name ("\\.\" dropped, a bare
    // name taken under /dev/; only a terminal device is accepted) and sets it
    // up. 1 or 0.
    int Open(const char* portName, uint32_t baudRate, int32_t rtsMode);
    // 1 when the port was not open or the close succeeded; closed afterwards
    // in both cases.
    int Close();
    // Writes all count bytes, holding RTS in software mode. 1 or 0.
    int Write(const uint8_t* bytes, uint32_t count);
    // Reads one byte with a bounded wait. 1 or 0.
    int ReadByte(uint8_t* byte);
    // Discards what waits in both directions (the modem's purge before its
    // request). 1 or 0; 0 also when the port is not open.
    int Purge();
    // Sets the settings path (CopyIniPath: at most what the 260-character
    // field holds, whatever capacity the caller claims). 0 when the path was
    // stored and the port now counts as having a path of its own; non-zero
    // when it was refused (too long, null), leaving the old path and flag.
    int SetIniFile(const char* path, int32_t capacity);

    bool IsOpen() const;

    // Ends a running read or write at once with an error
    // (platform::kErrorOperationAborted); every further read and write fails
    // at once until the port is opened again. Safe to call from another
    // thread while this object is in use; it never closes the port.
    void Cancel();

    // Settings path that Open reads, and whether a path was set.
    const char* IniPath() const { return iniPath_; }
    bool IniSet() const { return iniSet_; }

    PortBuild Build() const { return build_; }

    // Values in use (tests and diagnostics).
    const CommTimeouts& Timeouts() const { return timeouts_; }
    const RtsDelays& Delays() const { return delays_; }
    const PortDcb& Dcb() const { return dcb_; }
    const std::string& PortName() const { return portName_; }
    bool SoftwareRts() const { return !dcb_.rtsToggle; }

    // Replaces the line below the port (tests: a fake line records the RTS
    // and DTR operations). The port takes ownership; null restores the real one.
    void SetLineForTest(std::unique_ptr<platform::SerialLine> line);

private:
    // Fails the call: the port is closed when closePort is set, and code
    // becomes the thread's last error. Returns 0.
    int Fail(uint32_t code, bool closePort = false);
    // Sleeps ms in short steps that end when the port is cancelled; false
    // when it was.
    bool SleepUnlessCancelled(uint32_t ms);

    PortBuild build_;
    std::unique_ptr<platform::SerialLine> line_;
    std::string portName_;
    PortDcb dcb_;
    CommTimeouts timeouts_;
    RtsDelays delays_;
    char iniPath_[kIniPathSize] = {};
    bool iniSet_ = false;
};

} // namespace hart
