// A serial line: a terminal device opened for reading and writing, exclusively,
// in raw mode, with the modem lines, the RS-485 RTS toggle of the driver, and
// reads and writes that wait with poll until a deadline or until another
// thread cancels them. The serial port of the HART library and of the modem
// tool is built on it; tests replace it with a fake line by overriding the
// virtual operations.
//
// Every operation that can fail returns 0 or a system error code (an errno
// value). On a pseudo-terminal, which has no modem lines, setting RTS or DTR
// and the RS-485 setting are treated as done.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

struct termios;

namespace platform {

enum class Parity : uint8_t { None, Odd, Even };

// Line parameters of Configure. Flow control (hardware and XON/XOFF) is
// always off; the start and stop characters are set all the same.
struct LineSettings {
    uint32_t baudRate = 9600;
    Parity parity = Parity::None;
    uint8_t dataBits = 8; // 5..8
    uint8_t stopBits = 1; // 1 or 2
    uint8_t xonChar = 0x11;
    uint8_t xoffChar = 0x13;
};

enum class LineStatus {
    Done,      // all asked bytes moved
    TimedOut,  // the wait ran out; count tells how many bytes moved
    Cancelled, // Cancel() ended it (error is kErrorOperationAborted)
    Failed,    // a system call failed (error is its code)
};

struct LineResult {
    LineStatus status = LineStatus::Done;
    uint32_t error = 0;
    uint32_t count = 0;
};

// The device path of a port name: a leading "\\.\" is dropped (once), and a
// name without '/' is taken under /dev/.
std::string SerialDevicePath(std::string_view portName);

// Puts settings into t (raw mode: no echo, no line editing, no signals, no
// output processing, no input translation, no flow control, the receiver on,
// modem status lines ignored, reads of at least one byte without a timer),
// keeping what t says about parity checking. 0, or kErrorInvalidParameter for
// a baud rate, data-bit or stop-bit count that the terminal interface has not.
uint32_t ApplyLineSettings(const LineSettings& settings, ::termios& t);

class SerialLine {
public:
    SerialLine();
    virtual ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // The cancel event exists (it is made with the object; a line without it
    // cannot wait and refuses to be used).
    virtual bool Ready() const;

    // Opens the device (O_RDWR|O_NOCTTY|O_NONBLOCK, close-on-exec) and takes it
    // exclusively (flock and TIOCEXCL). Only a terminal device is accepted:
    // anything else gives ENOTTY (a character device of another class is
    // refused before it is opened, so opening it has no side effects), a
    // port held by another gives EBUSY, a missing path ENOENT.
    virtual uint32_t Open(const std::string& devicePath);
    // Closes the device; the line counts as closed afterwards in every case.
    virtual uint32_t Close();
    virtual bool IsOpen() const;

    // Raw termios with these parameters.
    virtual uint32_t Configure(const LineSettings& settings);
    // RS-485 mode of the driver: RTS up while sending (on) or left alone
    // (off). A driver without that mode refuses on with
    // kErrorInvalidParameter; off is then done, as there is nothing to turn
    // off.
    virtual uint32_t SetRtsToggle(bool on);
    virtual uint32_t SetRts(bool on);
    virtual uint32_t SetDtr(bool on);
    // Discards what waits in both directions.
    virtual uint32_t Purge();

    // Writes count bytes, waiting for room up to waitMs.
    virtual LineResult Write(const uint8_t* bytes, uint32_t count, uint32_t waitMs);
    // Waits up to waitMs until the bytes written have left the transmitter.
    // Done also when the driver cannot tell.
    virtual LineResult Drain(uint32_t waitMs);
    // Reads one byte, waiting up to waitMs for it; byte is written only when
    // one was read.
    virtual LineResult ReadByte(uint8_t* byte, uint32_t waitMs);

    // Ends a running Write, Drain or ReadByte at once and makes every further
    // one end at once, until ClearCancel. Safe to call from any thread while
    // another uses the line; it never closes the device.
    void Cancel();
    void ClearCancel();
    bool Cancelled() const;

    // The open device is a pseudo-terminal.
    bool IsPseudoTerminal() const { return pty_; }

private:
    // Waits for fd to become ready for events or for the cancel event.
    enum class WaitEnd { Fd, Cancel, Timeout, Error };
    WaitEnd WaitFor(short events, int timeoutMs, short* revents, uint32_t* error) const;
    uint32_t ModemLine(int line, bool on);

    int fd_ = -1;
    int cancelFd_ = -1;
    bool pty_ = false;
    uint32_t baudRate_ = 0;
    std::atomic<bool> cancelled_{false};
};

} // namespace platform
