// The serial line on its own: port names, the raw termios it asks for, and
// what only the line sees on a pseudo-terminal (modem lines, hang-up, a full
// output buffer, cancel of a write).
#include "platform/SerialLine.h"
#include "platform/SystemError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// Opens a pseudo-terminal pair. If any step fails, slave stays empty, and the tests then fail at
// Open.
struct Pty {
    int master = -1;
    std::string slave;
    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            slave = ::ptsname(master);
    }
    ~Pty() { CloseMaster(); }
    // Setting master to -1 lets a test hang up the line by hand without the destructor closing the
    // master a second time.
    void CloseMaster() {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
};

} // namespace

TEST(SerialLine, DevicePathOfAPortName) {
    struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"ttyUSB0", "/dev/ttyUSB0"},
        {"\\\\.\\ttyS3", "/dev/ttyS3"},
        {"\\\\.\\/dev/pts/7", "/dev/pts/7"},
        {"/dev/ttyACM1", "/dev/ttyACM1"},
        {"\\\\.\\\\\\.\\ttyS1", "/dev/\\\\.\\ttyS1"}, // the prefix goes once
        {"COM3", "/dev/COM3"},
        {"", "/dev/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialDevicePath(c.name), c.path) << c.name;
}

TEST(SerialLine, RawTermiosOfTheSettings) {
    struct {
        LineSettings settings;
        speed_t speed;
        tcflag_t parity;
        tcflag_t size;
        bool twoStops;
    } cases[] = {
        {{1200, Parity::Odd, 8, 1, 0x30, 0x30}, B1200, PARENB | PARODD, CS8, false},
        {{9600, Parity::None, 8, 1, 0xFF, 0xFF}, B9600, 0, CS8, false},
        {{19200, Parity::Even, 7, 2, 0x11, 0x13}, B19200, PARENB, CS7, true},
    };
    for (const auto& c : cases) {
        termios t{};
        // Everything raw mode clears is set first; the parity check stays.
        t.c_iflag = IGNBRK | BRKINT | ICRNL | IXON | IXOFF | ISTRIP | INPCK;
        t.c_oflag = OPOST;
        t.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
        t.c_cflag = CRTSCTS | CSTOPB | PARENB | PARODD | CS5;
        // A return of 0 means the settings were accepted.
        ASSERT_EQ(ApplyLineSettings(c.settings, t), 0u);
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD), c.parity);
        EXPECT_EQ(t.c_cflag & CSIZE, c.size);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops);
        EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
        EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
        // Of all the input flags set beforehand, only the parity check survives.
        EXPECT_EQ(t.c_iflag, static_cast<tcflag_t>(INPCK));
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        // VMIN 1 and VTIME 0 make a read wait for at least one byte, with no timer between bytes.
        EXPECT_EQ(t.c_cc[VMIN], 1);
        EXPECT_EQ(t.c_cc[VTIME], 0);
        // The start and stop characters come from the settings even though IXON and IXOFF are
        // cleared.
        EXPECT_EQ(t.c_cc[VSTART], c.settings.xonChar);
        EXPECT_EQ(t.c_cc[VSTOP], c.settings.xoffChar);
    }
    termios t{};
    // An unlisted speed, 9 data bits or 3 stop bits is refused with kErrorInvalidParameter.
    EXPECT_EQ(ApplyLineSettings({1234, Parity::None, 8, 1}, t), kErrorInvalidParameter);
    EXPECT_EQ(ApplyLineSettings({9600, Parity::None, 9, 1}, t), kErrorInvalidParameter);
    EXPECT_EQ(ApplyLineSettings({9600, Parity::None, 8, 3}, t), kErrorInvalidParameter);
}

TEST(SerialLine, PseudoTerminalTakesTheLineOperationsAsDone) {
    Pty pty;
    SerialLine line;
    ASSERT_TRUE(line.Ready());
    ASSERT_EQ(line.Open(pty.slave), 0u);
    EXPECT_TRUE(line.IsPseudoTerminal());
    EXPECT_EQ(line.Configure({1200, Parity::Odd, 8, 1, 0x30, 0x30}), 0u);
    EXPECT_EQ(line.SetRtsToggle(true), 0u);
    EXPECT_EQ(line.SetRtsToggle(false), 0u);
    EXPECT_EQ(line.SetRts(true), 0u);
    EXPECT_EQ(line.SetRts(false), 0u);
    EXPECT_EQ(line.SetDtr(true), 0u);
    EXPECT_EQ(line.Purge(), 0u);
    // The modem-line, purge and drain calls all report success on the pseudo-terminal.
    EXPECT_EQ(line.Drain(100).status, LineStatus::Done);

    SerialLine second;
    // A second open of a port that is already open fails with EBUSY and leaves that line closed.
    // Once the first line closes, the same port opens.
    EXPECT_EQ(second.Open(pty.slave), static_cast<uint32_t>(EBUSY));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(line.Close(), 0u);
    EXPECT_EQ(second.Open(pty.slave), 0u);
}

TEST(SerialLine, RefusesWhatIsNoTerminal) {
    char dir[] = "/tmp/serial-line-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    std::string file = std::string(dir) + "/file";
    ::close(::open(file.c_str(), O_CREAT | O_WRONLY, 0600));
    struct {
        std::string path;
        uint32_t error;
    } cases[] = {
        {std::string(dir) + "/absent", ENOENT},
        {file, ENOTTY},
        {dir, ENOTTY},
        {"/dev/null", ENOTTY},
    };
    for (const auto& c : cases) {
        SerialLine line;
        EXPECT_EQ(line.Open(c.path), c.error) << c.path;
        EXPECT_FALSE(line.IsOpen());
    }
    ::unlink(file.c_str());
    ::rmdir(dir);
}

TEST(SerialLine, HungUpLineFailsAReadInsteadOfWaiting) {
    Pty pty;
    SerialLine line;
    ASSERT_EQ(line.Open(pty.slave), 0u);
    ASSERT_EQ(line.Configure({9600, Parity::None, 8, 1}), 0u);
    // Closing the master hangs up the slave side that the line holds.
    pty.CloseMaster();
    uint8_t b = 0;
    auto start = std::chrono::steady_clock::now();
    LineResult r = line.ReadByte(&b, 2000);
    EXPECT_EQ(r.status, LineStatus::Failed);
    EXPECT_EQ(r.error, static_cast<uint32_t>(EIO));
    // The read must end well inside its 2000 ms limit, which shows it failed on the hang-up rather
    // than waiting out the timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST(SerialLine, WriteWaitsForRoomUntilItsDeadlineOrACancel) {
    Pty pty;
    SerialLine line;
    ASSERT_EQ(line.Open(pty.slave), 0u);
    ASSERT_EQ(line.Configure({9600, Parity::None, 8, 1}), 0u);
    // Nobody reads the master: the buffer fills and the write ends short.
    std::vector<uint8_t> big(1 << 20, 0x55);
    // With 1 MiB to send and a 50 ms deadline, the write stops once the pseudo-terminal's buffer
    // is full: part is written and the status is TimedOut.
    LineResult r = line.Write(big.data(), static_cast<uint32_t>(big.size()), 50);
    EXPECT_EQ(r.status, LineStatus::TimedOut);
    EXPECT_GT(r.count, 0u);
    EXPECT_LT(r.count, big.size());

    // Cancels from another thread 50 ms into a write that would otherwise wait up to 10 s.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        line.Cancel();
    });
    auto start = std::chrono::steady_clock::now();
    r = line.Write(big.data(), static_cast<uint32_t>(big.size()), 10000);
    canceller.join();
    EXPECT_EQ(r.status, LineStatus::Cancelled);
    EXPECT_EQ(r.error, kErrorOperationAborted);
    // Ending within 2 s shows the cancel cut the wait short.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    uint8_t b = 0;
    // The cancel stays in force for later calls, so a read returns Cancelled until ClearCancel is
    // called.
    EXPECT_EQ(line.ReadByte(&b, 1000).status, LineStatus::Cancelled);
    line.ClearCancel();
    // After ClearCancel the read waits normally and times out, because nothing was sent.
    EXPECT_EQ(line.ReadByte(&b, 10).status, LineStatus::TimedOut);
}
