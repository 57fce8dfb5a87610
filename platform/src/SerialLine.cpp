#include "platform/SerialLine.h"

#include "platform/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

// Major numbers of pseudo-terminals: the legacy BSD slaves, and the Unix98
// masters (128..135) and slaves (136..143).
bool IsPseudoTerminalMajor(unsigned major) {
    return major == 3 || (major >= 128 && major <= 143);
}

// A character device that sysfs files under a class other than "tty" (a
// watchdog, a memory device, ...) is no serial line, and must not even be
// opened, since opening some of them acts. Devices without a sysfs entry
// (pseudo-terminals among them) are left to the terminal check after open.
bool MayBeTerminal(dev_t device) {
    char link[96];
    std::snprintf(link, sizeof link, "/sys/dev/char/%u:%u/subsystem", major(device), minor(device));
    char target[512];
    ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return true;
    target[n] = '\0';
    std::string_view t(target, static_cast<std::size_t>(n));
    auto slash = t.find_last_of('/');
    std::string_view cls = slash == std::string_view::npos ? t : t.substr(slash + 1);
    return cls == "tty";
}

bool SpeedOf(uint32_t baud, speed_t& speed) {
    static const struct {
        uint32_t baud;
        speed_t speed;
    } table[] = {
        {50, B50},           {75, B75},           {110, B110},         {134, B134},
        {150, B150},         {200, B200},         {300, B300},         {600, B600},
        {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
        {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
        {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
        {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
        {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
        {3500000, B3500000}, {4000000, B4000000},
    };
    for (const auto& row : table) {
        if (row.baud == baud) {
            speed = row.speed;
            return true;
        }
    }
    return false;
}

// The driver has no RS-485 mode.
bool NoRs485(int error) {
    return error == ENOTTY || error == EINVAL || error == EOPNOTSUPP;
}

class Deadline {
public:
    explicit Deadline(uint32_t ms)
        : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}
    // Whole milliseconds left, rounded up, so that a wait never ends early.
    int RemainingMs() const {
        auto left = end_ - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return 0;
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
        return static_cast<int>(std::min<int64_t>((us + 999) / 1000, INT32_MAX));
    }

private:
    std::chrono::steady_clock::time_point end_;
};

LineResult Result(LineStatus status, uint32_t count, uint32_t error = 0) {
    return LineResult{status, error, count};
}

LineResult CancelledResult(uint32_t count) {
    return Result(LineStatus::Cancelled, count, kErrorOperationAborted);
}

} // namespace

std::string SerialDevicePath(std::string_view portName) {
    constexpr std::string_view prefix = "\\\\.\\";
    if (portName.substr(0, prefix.size()) == prefix)
        portName.remove_prefix(prefix.size());
    if (portName.find('/') == std::string_view::npos)
        return "/dev/" + std::string(portName);
    return std::string(portName);
}

uint32_t ApplyLineSettings(const LineSettings& s, ::termios& t) {
    speed_t speed{};
    if (!SpeedOf(s.baudRate, speed))
        return kErrorInvalidParameter;
    tcflag_t size = 0;
    switch (s.dataBits) {
    case 5:
        size = CS5;
        break;
    case 6:
        size = CS6;
        break;
    case 7:
        size = CS7;
        break;
    case 8:
        size = CS8;
        break;
    default:
        return kErrorInvalidParameter;
    }
    if (s.stopBits != 1 && s.stopBits != 2)
        return kErrorInvalidParameter;

    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON |
                   IXOFF | IXANY | IMAXBEL);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= size | CREAD | CLOCAL;
    if (s.parity != Parity::None)
        t.c_cflag |= PARENB;
    if (s.parity == Parity::Odd)
        t.c_cflag |= PARODD;
    if (s.stopBits == 2)
        t.c_cflag |= CSTOPB;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    t.c_cc[VSTART] = s.xonChar;
    t.c_cc[VSTOP] = s.xoffChar;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    return 0;
}

SerialLine::SerialLine() {
    cancelFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

SerialLine::~SerialLine() {
    Close();
    if (cancelFd_ >= 0)
        ::close(cancelFd_);
}

bool SerialLine::Ready() const {
    return cancelFd_ >= 0;
}

uint32_t SerialLine::Open(const std::string& devicePath) {
    if (cancelFd_ < 0)
        return kErrorNotEnoughMemory;
    Close();
    struct stat before {};
    if (::stat(devicePath.c_str(), &before) != 0)
        return static_cast<uint32_t>(errno);
    if (!S_ISCHR(before.st_mode) || !MayBeTerminal(before.st_rdev))
        return ENOTTY;

    int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return static_cast<uint32_t>(errno);
    auto refuse = [fd](uint32_t code) {
        ::close(fd);
        return code;
    };
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
        return refuse(static_cast<uint32_t>(errno));
    // The path must still name the device checked above, and it must be a
    // terminal.
    ::termios t{};
    if (!S_ISCHR(opened.st_mode) || opened.st_rdev != before.st_rdev || ::tcgetattr(fd, &t) != 0)
        return refuse(ENOTTY);
    // flock holds against every other open, in this process too and for the
    // superuser; TIOCEXCL keeps other programs that do not lock out.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return refuse(errno == EWOULDBLOCK ? EBUSY : static_cast<uint32_t>(errno));
    if (::ioctl(fd, TIOCEXCL) != 0)
        return refuse(static_cast<uint32_t>(errno));

    fd_ = fd;
    pty_ = IsPseudoTerminalMajor(major(opened.st_rdev));
    baudRate_ = 0;
    return 0;
}

uint32_t SerialLine::Close() {
    if (fd_ < 0)
        return 0;
    ::ioctl(fd_, TIOCNXCL);
    int r = ::close(fd_);
    int error = errno;
    fd_ = -1;
    pty_ = false;
    baudRate_ = 0;
    // After EINTR the descriptor is gone all the same on Linux.
    return (r == 0 || error == EINTR) ? 0 : static_cast<uint32_t>(error);
}

bool SerialLine::IsOpen() const {
    return fd_ >= 0;
}

uint32_t SerialLine::Configure(const LineSettings& settings) {
    if (fd_ < 0)
        return EBADF;
    ::termios t{};
    if (::tcgetattr(fd_, &t) != 0)
        return static_cast<uint32_t>(errno);
    if (uint32_t e = ApplyLineSettings(settings, t))
        return e;
    if (pty_) {
        // A pseudo-terminal moves bytes, not characters on a wire: it keeps
        // 8 bits without parity whatever is asked, and a request that it
        // cannot take in full is refused when nothing else changes. Ask for
        // what it can do (the kind of parity stays recorded).
        t.c_cflag &= ~(PARENB | CSIZE);
        t.c_cflag |= CS8;
    }
    if (::tcsetattr(fd_, TCSANOW, &t) != 0)
        return static_cast<uint32_t>(errno);
    baudRate_ = settings.baudRate;
    return 0;
}

uint32_t SerialLine::SetRtsToggle(bool on) {
    if (fd_ < 0)
        return EBADF;
    serial_rs485 rs{};
    if (::ioctl(fd_, TIOCGRS485, &rs) != 0) {
        int e = errno;
        if (!NoRs485(e))
            return static_cast<uint32_t>(e);
        // A pseudo-terminal has no RTS line: the setting counts as done, so
        // a port asked for the toggle leaves RTS alone, as with a driver
        // that moves it, and a port in software mode works as well.
        if (pty_ || !on)
            return 0;
        return kErrorInvalidParameter;
    }
    if (on) {
        rs.flags |= SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
        rs.flags &= ~SER_RS485_RTS_AFTER_SEND;
        rs.delay_rts_before_send = 0;
        rs.delay_rts_after_send = 0;
    } else {
        if (!(rs.flags & SER_RS485_ENABLED))
            return 0;
        rs.flags &= ~SER_RS485_ENABLED;
    }
    if (::ioctl(fd_, TIOCSRS485, &rs) != 0) {
        int e = errno;
        if (NoRs485(e))
            return on ? kErrorInvalidParameter : 0;
        return static_cast<uint32_t>(e);
    }
    if (on) {
        // Some drivers take the request and keep their mode: ask back.
        serial_rs485 now{};
        if (::ioctl(fd_, TIOCGRS485, &now) != 0 || !(now.flags & SER_RS485_ENABLED))
            return kErrorInvalidParameter;
    }
    return 0;
}

uint32_t SerialLine::ModemLine(int line, bool on) {
    if (fd_ < 0)
        return EBADF;
    int bits = line;
    if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0)
        return 0;
    int e = errno;
    // A pseudo-terminal has no modem lines: the step counts as done.
    if (pty_ && (e == ENOTTY || e == EINVAL))
        return 0;
    return static_cast<uint32_t>(e);
}

uint32_t SerialLine::SetRts(bool on) {
    return ModemLine(TIOCM_RTS, on);
}

uint32_t SerialLine::SetDtr(bool on) {
    return ModemLine(TIOCM_DTR, on);
}

uint32_t SerialLine::Purge() {
    if (fd_ < 0)
        return EBADF;
    return ::tcflush(fd_, TCIOFLUSH) == 0 ? 0 : static_cast<uint32_t>(errno);
}

SerialLine::WaitEnd SerialLine::WaitFor(short events, int timeoutMs, short* revents,
                                        uint32_t* error) const {
    pollfd fds[2] = {{cancelFd_, POLLIN, 0}, {fd_, events, 0}};
    nfds_t count = events != 0 ? 2 : 1;
    int r = ::poll(fds, count, timeoutMs);
    *revents = 0;
    if (r < 0) {
        if (errno == EINTR)
            return WaitEnd::Fd; // the caller tries again and checks its deadline
        *error = static_cast<uint32_t>(errno);
        return WaitEnd::Error;
    }
    if (r == 0)
        return WaitEnd::Timeout;
    if (fds[0].revents != 0)
        return WaitEnd::Cancel;
    *revents = fds[1].revents;
    return WaitEnd::Fd;
}

LineResult SerialLine::Write(const uint8_t* bytes, uint32_t count, uint32_t waitMs) {
    if (fd_ < 0)
        return Result(LineStatus::Failed, 0, EBADF);
    if (Cancelled())
        return CancelledResult(0);
    Deadline deadline(waitMs);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = ::write(fd_, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<uint32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return Result(LineStatus::Failed, done, static_cast<uint32_t>(errno));
        int left = deadline.RemainingMs();
        if (left == 0)
            return Result(LineStatus::TimedOut, done);
        short revents = 0;
        uint32_t error = 0;
        switch (WaitFor(POLLOUT, left, &revents, &error)) {
        case WaitEnd::Cancel:
            return CancelledResult(done);
        case WaitEnd::Error:
            return Result(LineStatus::Failed, done, error);
        case WaitEnd::Timeout:
            return Result(LineStatus::TimedOut, done);
        case WaitEnd::Fd:
            if ((revents & (POLLERR | POLLHUP | POLLNVAL)) && !(revents & POLLOUT))
                return Result(LineStatus::Failed, done, EIO);
            break;
        }
    }
    return Result(LineStatus::Done, done);
}

LineResult SerialLine::Drain(uint32_t waitMs) {
    if (fd_ < 0)
        return Result(LineStatus::Failed, 0, EBADF);
    Deadline deadline(waitMs);
    for (;;) {
        if (Cancelled())
            return CancelledResult(0);
        int queued = 0;
        if (::ioctl(fd_, TIOCOUTQ, &queued) != 0)
            return Result(LineStatus::Done, 0);
        if (queued <= 0) {
            // The queue is empty; the UART may still be shifting out the last
            // character, where the driver can tell.
            unsigned int lsr = 0;
            if (::ioctl(fd_, TIOCSERGETLSR, &lsr) != 0 || (lsr & TIOCSER_TEMT))
                return Result(LineStatus::Done, 0);
            queued = 1;
        }
        int left = deadline.RemainingMs();
        if (left == 0)
            return Result(LineStatus::TimedOut, 0);
        // Sleep about as long as the queued characters take (11 bits each at
        // most), waking early on a cancel.
        int64_t step = baudRate_ ? int64_t{queued} * 11 * 1000 / baudRate_ + 1 : 1;
        short revents = 0;
        uint32_t error = 0;
        WaitEnd end = WaitFor(0, static_cast<int>(std::min<int64_t>(step, left)), &revents, &error);
        if (end == WaitEnd::Cancel)
            return CancelledResult(0);
        if (end == WaitEnd::Error)
            return Result(LineStatus::Failed, 0, error);
    }
}

LineResult SerialLine::ReadByte(uint8_t* byte, uint32_t waitMs) {
    if (fd_ < 0)
        return Result(LineStatus::Failed, 0, EBADF);
    if (Cancelled())
        return CancelledResult(0);
    Deadline deadline(waitMs);
    for (;;) {
        uint8_t b = 0;
        ssize_t n = ::read(fd_, &b, 1);
        if (n == 1) {
            *byte = b;
            return Result(LineStatus::Done, 1);
        }
        if (n == 0) // the terminal was hung up (a pseudo-terminal's master closed)
            return Result(LineStatus::Failed, 0, EIO);
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return Result(LineStatus::Failed, 0, static_cast<uint32_t>(errno));
        int left = deadline.RemainingMs();
        if (left == 0)
            return Result(LineStatus::TimedOut, 0);
        short revents = 0;
        uint32_t error = 0;
        switch (WaitFor(POLLIN, left, &revents, &error)) {
        case WaitEnd::Cancel:
            return CancelledResult(0);
        case WaitEnd::Error:
            return Result(LineStatus::Failed, 0, error);
        case WaitEnd::Timeout:
            return Result(LineStatus::TimedOut, 0);
        case WaitEnd::Fd:
            if ((revents & (POLLERR | POLLHUP | POLLNVAL)) && !(revents & POLLIN))
                return Result(LineStatus::Failed, 0, EIO);
            break;
        }
    }
}

void SerialLine::Cancel() {
    cancelled_.store(true);
    if (cancelFd_ >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(cancelFd_, &one, sizeof one);
    }
}

void SerialLine::ClearCancel() {
    cancelled_.store(false);
    if (cancelFd_ >= 0) {
        uint64_t value = 0;
        [[maybe_unused]] ssize_t n = ::read(cancelFd_, &value, sizeof value);
    }
}

bool SerialLine::Cancelled() const {
    return cancelled_.load();
}

} // namespace platform
