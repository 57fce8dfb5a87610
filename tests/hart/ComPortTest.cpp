// The serial port: opening (names, refusals, exclusivity, settings), the time-out
// arithmetic of reads and writes, software RTS timing, cancel, and real bytes
// through a pseudo-terminal pair.
#include "CCOMPort.h"
#include "hart/HARTErrors.h"
#include "platform/Clock.h"
#include "platform/SerialLine.h"
#include "platform/SystemError.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace hart;
using platform::GetLastSystemError;
using platform::LineResult;
using platform::LineStatus;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// A pseudo-terminal pair: the port opens the slave, the test plays the device
// on the master.
struct Pty {
    // Stays -1 when posix_openpt fails. slave stays empty unless grantpt and unlockpt both
    // succeed, and the fixture's SetUp stops the test in that case.
    int master = -1;
    std::string slave;
    Pty() {
        // O_NOCTTY keeps the master from becoming the test process's controlling terminal.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            slave = ::ptsname(master);
    }
    ~Pty() {
        if (master >= 0)
            ::close(master);
    }
    void Send(const std::vector<uint8_t>& bytes) const {
        // An ASSERT inside a void member returns only from Send: a short write fails the test, but
        // the calling test body goes on.
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Up to n bytes that arrive within ms.
    std::vector<uint8_t> Receive(std::size_t n, int ms = 2000) const {
        std::vector<uint8_t> got;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // Polls in 20 ms slices so the deadline is checked often; a poll that times out or fails
        // simply loops back to that check.
        while (got.size() < n && std::chrono::steady_clock::now() < end) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            uint8_t buf[256];
            // Each read asks for no more than the bytes still wanted, so at most n bytes are taken
            // from the master and later data stays queued.
            ssize_t k = ::read(master, buf, std::min(sizeof buf, n - got.size()));
            if (k > 0)
                got.insert(got.end(), buf, buf + k);
        }
        return got;
    }
};

// Whole milliseconds, truncated by duration_cast, which is why the time-out checks allow one
// millisecond less than the computed value.
int64_t Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 t)
        .count();
}

// Settings with short time-outs and no RTS hold, plus extra lines.
std::string Ini(const std::string& commTimeouts = "", const std::string& rtsAuto = "1") {
    // commTimeouts goes before the fixed keys. The cancel test expects its 5000 to win over the 60
    // here, so the first of two equal keys is the one read. With these keys one byte's read
    // time-out is 40 × 1 + 60 = 100 ms.
    return "[CommOptions]\r\nRTS_auto=" + rtsAuto + "\r\n[CommTimeouts]\r\n" + commTimeouts +
           "ReadIntervalTimeout=40\r\nReadTotalTimeoutMultiplier=40\r\n"
           "ReadTotalTimeoutConstant=60\r\nWriteTotalTimeoutMultiplier=40\r\n"
           "WriteTotalTimeoutConstant=200\r\nSetRTS_delay=0\r\nClrRTS_delay_constant=0\r\n"
           "ClrRTS_delay_multiplier=0\r\n";
}

// Each test gets a fresh temporary folder for HART.ini and a fresh pseudo-terminal pair.
class PortTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(pty.slave.empty()); }
    // A port of the given build that reads its settings from ini.
    void UseIni(CCOMPort& port, const std::string& text) {
        WriteFile(iniPath, text);
        // kIniPathSize is passed as the claimed capacity; a non-zero return would mean SetIniFile
        // refused the path.
        ASSERT_EQ(port.SetIniFile(iniPath.c_str(), static_cast<int32_t>(kIniPathSize)), 0);
    }
    TempDir dir;
    // Declared after dir because it is built from dir, and members are initialized in declaration
    // order.
    std::string iniPath = dir.file("HART.ini");
    Pty pty;
};

} // namespace

TEST_F(PortTest, OpenRefusesWhatIsNoTerminalAndLeavesThePortClosed) {
    std::string file = dir.file("file");
    WriteFile(file, "keep");
    struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"missing path", dir.file("absent")},
        {"regular file", file},
        {"regular file behind the prefix", "\\\\.\\" + file},
        {"directory", dir.path()},
        {"character device of another kind", "/dev/null"},
        {"empty name", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCOMPort port;
        UseIni(port, Ini());
        // An open port is closed first, whatever the new name is.
        ASSERT_EQ(port.Open(pty.slave.c_str(), 0, RTS_MODE_SOFTWARE), 1);
        EXPECT_EQ(port.Open(c.name.c_str(), 0, RTS_MODE_SOFTWARE), 0);
        EXPECT_EQ(GetLastSystemError(), HART_ERR_PORT_OPEN);
        EXPECT_FALSE(port.IsOpen());
        uint8_t b = 0;
        // Once the port is closed by the failed open, Write and ReadByte both return 0 rather than
        // reaching the old line.
        EXPECT_EQ(port.Write(&b, 1), 0);
        EXPECT_EQ(port.ReadByte(&b), 0);
    }
    // The regular file still holds its text, so a refused open wrote nothing into it.
    EXPECT_EQ(testsupport::ReadFile(file), "keep");
}

TEST_F(PortTest, SecondOpenOfAnOpenPortFails) {
    CCOMPort first, second;
    UseIni(first, Ini());
    UseIni(second, Ini());
    ASSERT_EQ(first.Open(pty.slave.c_str(), 0, RTS_MODE_SOFTWARE), 1);
    // The second port fails on a slave that the first already holds, so an open takes the line
    // exclusively.
    EXPECT_EQ(second.Open(pty.slave.c_str(), 0, RTS_MODE_SOFTWARE), 0);
    EXPECT_EQ(GetLastSystemError(), HART_ERR_PORT_OPEN);
    EXPECT_FALSE(second.IsOpen());
    // The first one is unharmed, and after its close the port is free again.
    const uint8_t b = 0x42;
    EXPECT_EQ(first.Write(&b, 1), 1);
    EXPECT_EQ(pty.Receive(1), std::vector<uint8_t>{0x42});
    EXPECT_EQ(first.Close(), 1);
    // The same object whose open failed opens once the first port closes, so a failed Open leaves
    // it usable.
    EXPECT_EQ(second.Open(pty.slave.c_str(), 0, RTS_MODE_SOFTWARE), 1);
}

TEST_F(PortTest, NameWithTheDevicePrefixOpens) {
    CCOMPort port;
    UseIni(port, Ini());
    std::string name = "\\\\.\\" + pty.slave;
    ASSERT_EQ(port.Open(name.c_str(), 0, RTS_MODE_SOFTWARE), 1);
    // PortName returns the name as given, prefix included, even though the line was opened under
    // the path behind it.
    EXPECT_EQ(port.PortName(), name);
}

TEST_F(PortTest, CloseOfAClosedPortSucceeds) {
    CCOMPort port;
    // Close returns 1 both on a port never opened and on one already closed. A read afterwards
    // fails with kErrorInvalidHandle, not with an open error.
    EXPECT_EQ(port.Close(), 1);
    UseIni(port, Ini());
    ASSERT_EQ(port.Open(pty.slave.c_str(), 0, RTS_MODE_SOFTWARE), 1);
    EXPECT_EQ(port.Close(), 1);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Close(), 1);
    uint8_t b = 0;
    EXPECT_EQ(port.ReadByte(&b), 0);
    EXPECT_EQ(GetLastSystemError(), platform::kErrorInvalidHandle);
}

TEST_F(PortTest, MultiplierThatIsNoNumberFailsEveryOpenWithoutTouchingThePort) {
    CCOMPort open, closed;
    UseIni(open, Ini());
    UseIni(closed, Ini());
    ASSERT_EQ(open.Open(pty.slave.c_str(), 0, RTS_MODE_SOFTWARE), 1);
    // Settings are read again at every Open. A multiplier that is no number fails the open of a
    // closed port and of an open one alike; the open one stays open and still writes.
    WriteFile(iniPath, "[CommTimeouts]\r\nClrRTS_delay_multiplier=abc\r\n");
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(closed.Open(pty.slave.c_str(), 0, RTS_MODE_SOFTWARE), 0);
        EXPECT_EQ(GetLastSystemError(), HART_ERR_BAD_INI);
        EXPECT_FALSE(closed.IsOpen());
        EXPECT_EQ(open.Open(pty.slave.c_str(), 0, RTS_MODE_SOFTWARE), 0);
        EXPECT_EQ(GetLastSystemError(), HART_ERR_BAD_INI);
        EXPECT_TRUE(open.IsOpen());
    }
    const uint8_t b = 0x17;
    EXPECT_EQ(open.Write(&b, 1), 1);
    EXPECT_EQ(pty.Receive(1), std::vector<uint8_t>{0x17});
    ASSERT_EQ(open.Close(), 1);
    // A comma as the decimal separator is accepted: "12,5" reads as 12.5.
    WriteFile(iniPath, "[CommTimeouts]\r\nClrRTS_delay_multiplier=12,5\r\n");
    EXPECT_EQ(closed.Open(pty.slave.c_str(), 0, RTS_MODE_SOFTWARE), 1);
    EXPECT_EQ(closed.Delays().clrRtsDelayMultiplier, 12.5);
}

// Bytes go out and come back unchanged in every RTS mode (a pseudo-terminal
// takes the driver's RTS toggle, so the port then leaves RTS alone).
TEST_F(PortTest, BytesTravelBothWaysUnchanged) {
    // These bytes include ones a terminal changes unless the port puts it in raw mode, so an
    // unchanged round trip in both directions checks that setting.
    const std::vector<uint8_t> bytes = {0x00, 0x03, 0x04, 0x0A, 0x0D, 0x11, 0x13,
                                        0x30, 0x7F, 0x80, 0xFF, 0xFF, 0x82, 0x1A};
    struct {
        int32_t mode;
        bool softwareRts;
    } modes[] = {{RTS_MODE_SOFTWARE, true}, {RTS_MODE_TOGGLE, false}, {RTS_MODE_FROM_INI, false}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        CCOMPort port;
        UseIni(port, Ini());
        ASSERT_EQ(port.Open(pty.slave.c_str(), 0, m.mode), 1);
        EXPECT_EQ(port.SoftwareRts(), m.softwareRts);
        EXPECT_EQ(port.Write(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
        EXPECT_EQ(pty.Receive(bytes.size()), bytes);
        pty.Send(bytes);
        std::vector<uint8_t> read;
        uint8_t b = 0;
        // Reads one byte at a time until all have arrived or a read fails. A failure leaves read
        // short, and the comparison below shows the difference.
        while (read.size() < bytes.size() && port.ReadByte(&b) == 1)
            read.push_back(b);
        EXPECT_EQ(read, bytes);
    }
}

TEST_F(PortTest, LineSettingsOfBothBuilds) {
    // The test holds the slave open too, to look at its settings.
    int slave = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(slave, 0);
    // The Library build fixes 1200 baud, odd parity and 0x30 as the VSTART character. The Program
    // build uses the baud rate passed in, no parity and 0xFF.
    struct {
        PortBuild build;
        uint32_t baud;
        speed_t speed;
        bool odd;
        cc_t special;
    } cases[] = {
        {PortBuild::Library, 9600, B1200, true, 0x30}, // the library ignores the baud rate
        {PortBuild::Program, 9600, B9600, false, 0xFF},
    };
    for (const auto& c : cases) {
        CCOMPort port(c.build);
        UseIni(port, Ini());
        ASSERT_EQ(port.Open(pty.slave.c_str(), c.baud, RTS_MODE_SOFTWARE), 1);
        termios t{};
        ASSERT_EQ(::tcgetattr(slave, &t), 0);
        EXPECT_EQ(::cfgetospeed(&t), c.speed);
        EXPECT_EQ(::cfgetispeed(&t), c.speed);
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        // A pseudo-terminal clears PARENB whatever is asked (the parity the
        // port asks for is checked on the settings it passes down); the
        // parity kind stays.
        EXPECT_EQ((t.c_cflag & PARODD) != 0, c.odd);
        // Besides one stop bit and no hardware flow control, the input, local and output
        // processing bits checked below are all cleared, which together is raw mode.
        EXPECT_EQ(t.c_cflag & (CSTOPB | CRTSCTS), 0u);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_cc[VSTART], c.special);
        // Dcb reports the parity the port asked for, which the pseudo-terminal itself does not
        // keep.
        EXPECT_EQ(port.Dcb().parity, c.odd ? platform::Parity::Odd : platform::Parity::None);
    }
    ::close(slave);
}

// Ini() gives 40 × 1 + 60 = 100 ms for one byte, and 99 allows for truncation in Since. b must
// keep 0x55, since a failed read leaves the caller's byte alone.
TEST_F(PortTest, SilentLineEndsAReadAfterTheTotalReadTimeout) {
    CCOMPort port;
    UseIni(port, Ini()); // multiplier 40 + constant 60
    ASSERT_EQ(port.Open(pty.slave.c_str(), 0, RTS_MODE_SOFTWARE), 1);
    uint8_t b = 0x55;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.ReadByte(&b), 0);
    int64_t took = Since(start);
    EXPECT_EQ(GetLastSystemError(), HART_ERR_PORT_READ);
    EXPECT_GE(took, 99);
    EXPECT_LT(took, 600); // generous: the error code tells which time-out ended it
    EXPECT_EQ(b, 0x55);
}

TEST_F(PortTest, CancelFromAnotherThreadEndsABlockedReadAtOnce) {
    CCOMPort port;
    // 5000 × 1 + 5000 makes a ten-second total time-out, so a return within one second can only
    // come from Cancel.
    UseIni(port, Ini("ReadTotalTimeoutMultiplier=5000\r\nReadTotalTimeoutConstant=5000\r\n"));
    ASSERT_EQ(port.Open(pty.slave.c_str(), 0, RTS_MODE_SOFTWARE), 1);
    ASSERT_EQ(port.Timeouts().readTotalTimeoutConstant, 5000u);
    std::thread canceller([&] {
        // The 100 ms wait lets ReadByte block before Cancel runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        port.Cancel();
    });
    uint8_t b = 0;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.ReadByte(&b), 0);
    int64_t took = Since(start);
    canceller.join();
    EXPECT_EQ(GetLastSystemError(), platform::kErrorOperationAborted);
    EXPECT_LT(took, 1000);

    // Until the next open every read and write fails at once, the port open.
    pty.Send({0x01});
    // Even with a byte waiting, the cancelled port fails both read and write in under 100 ms and
    // stays open.
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.ReadByte(&b), 0);
    EXPECT_EQ(GetLastSystemError(), platform::kErrorOperationAborted);
    EXPECT_EQ(port.Write(&b, 1), 0);
    EXPECT_EQ(GetLastSystemError(), platform::kErrorOperationAborted);
    EXPECT_LT(Since(start), 100);
    EXPECT_TRUE(port.IsOpen());

    // Opening again, on the same path and while open, clears the cancelled state. The read then
    // returns the newly sent 0x5A rather than the 0x01 sent earlier.
    ASSERT_EQ(port.Open(pty.slave.c_str(), 0, RTS_MODE_SOFTWARE), 1);
    pty.Send({0x5A});
    EXPECT_EQ(port.ReadByte(&b), 1);
    EXPECT_EQ(b, 0x5A);
}

// CopyIniPath copies and returns 0 only when the path and its terminator fit both the claimed
// capacity and the field. Otherwise it returns ERANGE for a path that is too long, or EINVAL for a
// null path or a capacity of 0 or less, and leaves the field as it was. For example, "/x/HART.ini"
// has 11 characters, so a claim of 5 gives ERANGE.
TEST(ComPortIniPath, CopyKeepsToTheFieldWhateverTheClaimedCapacity) {
    char field[kIniPathSize];
    const std::string fits(kIniPathSize - 1, 'a');
    const std::string tooLong(kIniPathSize, 'b');
    const std::string longer(600, 'c');
    struct {
        const char* what;
        const char* path;
        int64_t capacity;
        int result;
    } cases[] = {
        {"fits exactly", fits.c_str(), kIniPathSize, 0},
        {"fits, larger claim", "/x/HART.ini", 4096, 0},
        {"no room for the terminator", tooLong.c_str(), 100000, ERANGE},
        {"far too long, larger claim", longer.c_str(), 1000, ERANGE},
        {"longer than the claim", "/x/HART.ini", 5, ERANGE},
        {"no capacity", "/x/HART.ini", 0, EINVAL},
        {"negative capacity", "/x/HART.ini", -1, EINVAL},
        {"null path", nullptr, kIniPathSize, EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(field, 0, sizeof field);
        // The field is reset for each case so an untouched field can be told apart from a copy.
        std::strcpy(field, "/old/HART.ini");
        EXPECT_EQ(CopyIniPath(field, c.path, c.capacity), c.result);
        EXPECT_STREQ(field, c.result == 0 ? c.path : "/old/HART.ini");
    }

    // SetIniFile keeps the same rule. A refused path leaves IniSet false and IniPath empty on a
    // fresh port, and later keeps the path set before it.
    CCOMPort port;
    EXPECT_NE(port.SetIniFile(longer.c_str(), 1000), 0);
    EXPECT_FALSE(port.IniSet());
    EXPECT_STREQ(port.IniPath(), "");
    EXPECT_EQ(port.SetIniFile("/x/HART.ini", 4096), 0);
    EXPECT_TRUE(port.IniSet());
    EXPECT_NE(port.SetIniFile(longer.c_str(), 1000), 0);
    EXPECT_STREQ(port.IniPath(), "/x/HART.ini");
}

// ---------------------------------------------------------------------------
// A fake line and a fake clock: what the port does with the line, and when.

namespace {

// One line action or sleep, with the fake time when it happened. The defaulted operator== lets
// whole logs be compared with EXPECT_EQ, and operator<< prints each entry as what@time.
struct Event {
    std::string what;
    uint64_t at;
    bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Event& e) {
    return os << e.what << "@" << e.at;
}

class FakeClock {
public:
    // Installs itself as the platform clock until its destructor clears the hooks. now returns the
    // field, and sleep logs the request and advances now without waiting, so the timing tests run
    // instantly and give the same result each run.
    explicit FakeClock(std::vector<Event>& log) : log_(log) {
        hooks_.now = [](void* c) { return static_cast<FakeClock*>(c)->now; };
        hooks_.sleep = [](void* c, uint32_t ms) {
            auto* self = static_cast<FakeClock*>(c);
            self->log_.push_back({"sleep " + std::to_string(ms), self->now});
            self->now += ms;
        };
        hooks_.context = this;
        platform::SetClockHooks(&hooks_);
    }
    ~FakeClock() { platform::SetClockHooks(nullptr); }
    // Tests read and reset this directly; the expected logs count from 5000.
    uint64_t now = 5000;

private:
    std::vector<Event>& log_;
    platform::ClockHooks hooks_;
};

// Logs every toggle, RTS, DTR, purge and write call with the fake time, and answers with the
// results the test puts in its public fields. A write moves the fake clock forward by
// writeDurationMs, which is how a slow write is simulated.
class FakeLine : public platform::SerialLine {
public:
    FakeLine(std::vector<Event>& log, FakeClock& clock) : log_(log), clock_(clock) {}

    uint32_t toggleResult = 0;    // answer to SetRtsToggle(true)
    uint32_t rtsResult = 0;       // answer to SetRts
    uint32_t writeDurationMs = 0; // how long a write takes
    LineResult writeResult{LineStatus::Done, 0, 0};
    bool writeAll = true; // a Done write moves every byte
    LineResult readResult{LineStatus::TimedOut, 0, 0};
    std::string openedPath;
    platform::LineSettings settings;
    uint32_t lastWaitMs = 0;

    uint32_t Open(const std::string& path) override {
        openedPath = path;
        open_ = true;
        return 0;
    }
    uint32_t Close() override {
        open_ = false;
        return 0;
    }
    bool IsOpen() const override { return open_; }
    uint32_t Configure(const platform::LineSettings& s) override {
        settings = s;
        return 0;
    }
    uint32_t SetRtsToggle(bool on) override {
        Log(on ? "toggle on" : "toggle off");
        // In the fake only switching the toggle on can fail; switching it off always returns 0.
        return on ? toggleResult : 0;
    }
    uint32_t SetRts(bool on) override {
        Log(on ? "RTS+" : "RTS-");
        return rtsResult;
    }
    uint32_t SetDtr(bool on) override {
        Log(on ? "DTR+" : "DTR-");
        return 0;
    }
    uint32_t Purge() override {
        Log("purge");
        return 0;
    }
    LineResult Write(const uint8_t*, uint32_t count, uint32_t waitMs) override {
        Log("write " + std::to_string(count));
        lastWaitMs = waitMs;
        clock_.now += writeDurationMs;
        LineResult r = writeResult;
        // With writeAll, a Done write reports every byte as moved. Tests clear it to get a short
        // count from writeResult.
        if (r.status == LineStatus::Done && writeAll)
            r.count = count;
        return r;
    }
    LineResult Drain(uint32_t) override { return {LineStatus::Done, 0, 0}; }
    LineResult ReadByte(uint8_t* byte, uint32_t waitMs) override {
        lastWaitMs = waitMs;
        // A Done read yields 0x77; any other result leaves the byte untouched. lastWaitMs keeps
        // the wait limit the port passed.
        if (readResult.status == LineStatus::Done)
            *byte = 0x77;
        return readResult;
    }

private:
    void Log(const std::string& what) { log_.push_back({what, clock_.now}); }
    std::vector<Event>& log_;
    FakeClock& clock_;
    bool open_ = false;
};

class FakeLineTest : public ::testing::Test {
protected:
    // A port of the build on a fake line, with settings from text.
    CCOMPort& MakePort(const std::string& iniText, PortBuild build = PortBuild::Library) {
        // Each call replaces port and line. The FakeLine belongs to the port after SetLineForTest,
        // so line stays valid only while that port lives.
        port = std::make_unique<CCOMPort>(build);
        auto fake = std::make_unique<FakeLine>(log, clock);
        line = fake.get();
        port->SetLineForTest(std::move(fake));
        // Empty text writes no file and sets no path, so the port follows its own path rules.
        if (!iniText.empty()) {
            WriteFile(iniPath, iniText);
            EXPECT_EQ(port->SetIniFile(iniPath.c_str(), 260), 0);
        }
        return *port;
    }
    std::vector<Event> log;
    // Declared after log, which it writes into, and before port, so the clock exists for as long
    // as any port that sleeps.
    FakeClock clock{log};
    TempDir dir;
    std::string iniPath = dir.file("HART.ini");
    std::unique_ptr<CCOMPort> port;
    FakeLine* line = nullptr;
};

} // namespace

TEST_F(FakeLineTest, OpenSetsTheLineUpInOrder) {
    CCOMPort& p = MakePort("[CommOptions]\r\nRTS_auto=0\r\n");
    ASSERT_EQ(p.Open("\\\\.\\ttyS3", 4800, RTS_MODE_FROM_INI), 1);
    EXPECT_EQ(line->openedPath, "/dev/ttyS3");
    EXPECT_EQ(p.PortName(), "\\\\.\\ttyS3");
    EXPECT_EQ(line->settings.baudRate, 1200u);
    EXPECT_EQ(line->settings.parity, platform::Parity::Odd);
    EXPECT_EQ(line->settings.dataBits, 8);
    EXPECT_EQ(line->settings.stopBits, 1);
    EXPECT_EQ(line->settings.xonChar, 0x30);
    std::vector<Event> expected = {
        {"toggle off", 5000}, {"RTS-", 5000}, {"DTR+", 5000}, {"purge", 5000}};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(p.SoftwareRts());
}

TEST_F(FakeLineTest, RtsToggleAndItsRefusals) {
    // Toggle accepted: the driver moves RTS. Refused with kErrorInvalidParameter: the port falls
    // back to software RTS. Refused with any other code: Open fails and reports that code.
    struct {
        const char* what;
        uint32_t refusal;
        int opened;
        bool softwareRts;
    } cases[] = {
        {"taken", 0, 1, false},
        {"refused as an invalid parameter: software RTS", platform::kErrorInvalidParameter, 1,
         true},
        {"refused otherwise: the open fails", EIO, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        CCOMPort& p = MakePort("[CommOptions]\r\n");
        line->toggleResult = c.refusal;
        EXPECT_EQ(p.Open("ttyS0", 0, RTS_MODE_TOGGLE), c.opened);
        EXPECT_EQ(p.IsOpen(), c.opened == 1);
        if (!c.opened) {
            EXPECT_EQ(GetLastSystemError(), static_cast<uint32_t>(EIO));
            continue;
        }
        EXPECT_EQ(p.SoftwareRts(), c.softwareRts);
        log.clear();
        const uint8_t bytes[2] = {};
        EXPECT_EQ(p.Write(bytes, 2), 1);
        bool movedRts = false;
        // Only in software RTS mode does a write move RTS itself, so any RTS entry in the log
        // tells the modes apart.
        for (const auto& e : log)
            movedRts |= e.what.starts_with("RTS");
        EXPECT_EQ(movedRts, c.softwareRts);
    }
}

// Software RTS: raise, sleep SetRTS_delay, write, drop RTS once the hold time
// (count × multiplier + constant, from the start of the write) has passed,
// with no sleep when the write itself took longer. Both waits are bounded by
// the write's wait limit.
TEST_F(FakeLineTest, SoftwareRtsHoldsFromTheStartOfTheWrite) {
    // First case: the hold is 10 × 12.5 + 7 = 132 ms from the write's start at 5005, slept in
    // pieces of at most 50 ms (50, 50, 32) to RTS- at 5137. Third case: 3 × 10 = 30 ms, of which
    // the write spent 12, leaving 18. Fourth: 3 × 0.5 = 1.5, truncated to 1. Last: the wait limit
    // of 20 cuts the 100 ms delay and the 132 ms hold to 20 each.
    struct {
        const char* what;
        std::string timeouts;
        uint32_t count;
        uint32_t writeMs;
        std::vector<Event> expected; // after the purge at 5000
    } cases[] = {
        {"delay and hold",
         "SetRTS_delay=5\r\nClrRTS_delay_constant=7\r\nClrRTS_delay_multiplier=12,5\r\n",
         10,
         0,
         {{"RTS+", 5000},
          {"sleep 5", 5000},
          {"write 10", 5005},
          {"sleep 50", 5005},
          {"sleep 50", 5055},
          {"sleep 32", 5105},
          {"RTS-", 5137}}},
        {"write longer than the hold: no sleep",
         "SetRTS_delay=5\r\nClrRTS_delay_constant=7\r\nClrRTS_delay_multiplier=12,5\r\n",
         10,
         200,
         {{"RTS+", 5000}, {"sleep 5", 5000}, {"write 10", 5005}, {"RTS-", 5205}}},
        {"part of the hold already spent writing",
         "ClrRTS_delay_constant=0\r\nClrRTS_delay_multiplier=10\r\n",
         3,
         12,
         {{"RTS+", 5000}, {"write 3", 5000}, {"sleep 18", 5012}, {"RTS-", 5030}}},
        {"hold truncated to whole milliseconds",
         "ClrRTS_delay_multiplier=0.5\r\n",
         3,
         0,
         {{"RTS+", 5000}, {"write 3", 5000}, {"sleep 1", 5000}, {"RTS-", 5001}}},
        {"delay and hold bounded by the wait limit of 2 x (10 x 1 + 0)",
         "WriteTotalTimeoutMultiplier=1\r\nWriteTotalTimeoutConstant=0\r\n"
         "SetRTS_delay=100\r\nClrRTS_delay_constant=7\r\nClrRTS_delay_multiplier=12.5\r\n",
         10,
         0,
         {{"RTS+", 5000},
          {"sleep 20", 5000},
          {"write 10", 5020},
          {"sleep 20", 5020},
          {"RTS-", 5040}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Write purges before it raises RTS, and the purge is expected at 5000, so the clock is
        // set back for each case after earlier cases moved it.
        clock.now = 5000;
        CCOMPort& p = MakePort("[CommTimeouts]\r\n" + c.timeouts);
        ASSERT_EQ(p.Open("ttyS0", 0, RTS_MODE_SOFTWARE), 1);
        line->writeDurationMs = c.writeMs;
        log.clear();
        std::vector<uint8_t> bytes(c.count, 0xFF);
        EXPECT_EQ(p.Write(bytes.data(), c.count), 1);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), (Event{"purge", 5000}));
        EXPECT_EQ(std::vector<Event>(log.begin() + 1, log.end()), c.expected);
    }
}

TEST_F(FakeLineTest, FailedRtsStepClosesThePortWithTheSystemCode) {
    CCOMPort& p = MakePort("[CommTimeouts]\r\n");
    ASSERT_EQ(p.Open("ttyS0", 0, RTS_MODE_SOFTWARE), 1);
    line->rtsResult = EIO;
    const uint8_t b = 0;
    // A failing SetRts makes Write return 0 with the system code and closes the port as well.
    EXPECT_EQ(p.Write(&b, 1), 0);
    EXPECT_EQ(GetLastSystemError(), static_cast<uint32_t>(EIO));
    EXPECT_FALSE(p.IsOpen());
}

// The line waits for the line's own total time-out when there is one (a
// timed-out transfer then ended short), else for the port's wait limit.
TEST_F(FakeLineTest, WaitsAndTheirErrors) {
    // With the default write settings the wait limit grows 400 ms per byte: 4 bytes give 2100 and
    // 19 give 8100. A total time-out of 0 leaves a wait limit of 0, and the error becomes the
    // matching _TIMEOUT code instead of the plain read or write one.
    struct {
        const char* what;
        std::string timeouts;
        bool write;
        uint32_t count;
        LineResult result;
        uint32_t waitMs;
        uint32_t error; // 0: success
    } cases[] = {
        {"read: silent line",
         "ReadTotalTimeoutMultiplier=40\r\nReadTotalTimeoutConstant=60\r\n",
         false,
         1,
         {LineStatus::TimedOut, 0, 0},
         100,
         HART_ERR_PORT_READ},
        {"read: defaults end after 900 ms",
         "",
         false,
         1,
         {LineStatus::TimedOut, 0, 0},
         900,
         HART_ERR_PORT_READ},
        {"read: no total time-out, the wait limit (0) ends it",
         "ReadTotalTimeoutMultiplier=0\r\nReadTotalTimeoutConstant=0\r\n",
         false,
         1,
         {LineStatus::TimedOut, 0, 0},
         0,
         HART_ERR_PORT_READ_TIMEOUT},
        {"read: a byte", "", false, 1, {LineStatus::Done, 0, 1}, 900, 0},
        {"read: system error", "", false, 1, {LineStatus::Failed, EIO, 0}, 900, EIO},
        {"write: 19 bytes with the defaults", "", true, 19, {LineStatus::Done, 0, 19}, 8100, 0},
        {"write: ended short by the total time-out",
         "",
         true,
         19,
         {LineStatus::TimedOut, 0, 7},
         8100,
         HART_ERR_PORT_WRITE},
        {"write: no total time-out, the wait limit (0) ends it",
         "WriteTotalTimeoutMultiplier=0\r\nWriteTotalTimeoutConstant=0\r\n",
         true,
         4,
         {LineStatus::TimedOut, 0, 0},
         0,
         HART_ERR_PORT_WRITE_TIMEOUT},
        {"write: completed short",
         "",
         true,
         4,
         {LineStatus::Done, 0, 3},
         2100,
         HART_ERR_PORT_WRITE},
        {"write: system error", "", true, 4, {LineStatus::Failed, EIO, 0}, 2100, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // ClrRTS_delay_multiplier=0 and RTS_MODE_TOGGLE keep RTS steps out of the way; each
        // failure case must still leave the port open.
        CCOMPort& p = MakePort("[CommTimeouts]\r\nClrRTS_delay_multiplier=0\r\n" + c.timeouts);
        ASSERT_EQ(p.Open("ttyS0", 0, RTS_MODE_TOGGLE), 1);
        std::vector<uint8_t> bytes(c.count);
        int ok;
        if (c.write) {
            line->writeResult = c.result;
            // With writeAll off the fake returns writeResult's count as given, so a Done write can
            // still report fewer bytes than asked.
            line->writeAll = false;
            ok = p.Write(bytes.data(), c.count);
        } else {
            line->readResult = c.result;
            ok = p.ReadByte(bytes.data());
        }
        EXPECT_EQ(line->lastWaitMs, c.waitMs);
        EXPECT_EQ(ok, c.error == 0 ? 1 : 0);
        if (c.error) {
            EXPECT_EQ(GetLastSystemError(), c.error);
        }
        EXPECT_TRUE(p.IsOpen());
    }
}

TEST_F(FakeLineTest, SettingsPathOfTheTwoBuilds) {
    // The program reads nothing without a path of its own: the RTS mode from
    // the file acts as software, the time-outs keep their defaults.
    CCOMPort& program = MakePort("", PortBuild::Program);
    ASSERT_EQ(program.Open("ttyS0", 9600, RTS_MODE_FROM_INI), 1);
    EXPECT_STREQ(program.IniPath(), "");
    EXPECT_TRUE(program.SoftwareRts());
    // 500 is the default read total constant when no file is read.
    EXPECT_EQ(program.Timeouts().readTotalTimeoutConstant, 500u);
    // The Program build keeps the requested 9600 baud, no parity and 0xFF as the XON character.
    EXPECT_EQ(line->settings.baudRate, 9600u);
    EXPECT_EQ(line->settings.parity, platform::Parity::None);
    EXPECT_EQ(line->settings.xonChar, 0xFF);
    WriteFile(iniPath,
              "[CommOptions]\r\nRTS_auto=1\r\n[CommTimeouts]\r\nReadTotalTimeoutConstant=60\r\n");
    ASSERT_EQ(program.SetIniFile(iniPath.c_str(), 260), 0);
    ASSERT_EQ(program.Open("ttyS0", 9600, RTS_MODE_FROM_INI), 1);
    EXPECT_FALSE(program.SoftwareRts());
    EXPECT_EQ(program.Timeouts().readTotalTimeoutConstant, 60u);

    // The library takes its default path at every open while it has none.
    CCOMPort& library = MakePort("");
    EXPECT_STREQ(library.IniPath(), "");
    library.Open("ttyS0", 0, RTS_MODE_SOFTWARE);
    // After Open, IniPath reports the default path while IniSet still reports false.
    EXPECT_EQ(std::string(library.IniPath()), DefaultIniPath());
    EXPECT_FALSE(library.IniSet());
    EXPECT_FALSE(DefaultIniPath().empty());
}
