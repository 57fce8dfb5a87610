// HART objects, handles, the identity that connects keep and forget, the
// address queries and the settings paths.
#include "HartLine.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <thread>

using testsupport::HartLine;
using testsupport::ShortTimeoutsIni;
using testsupport::WriteFile;

namespace {

// Every device built here has the same expanded type 0xE330 and device id 0x010203, and only the
// polling address varies. The identity checks below compare against these bytes: E3 30 for the
// type and 01 02 03 for the id.
hartsim::DeviceProfile Profile(uint8_t poll) {
    hartsim::DeviceProfile p;
    p.expandedType = 0xE330;
    p.deviceId = 0x010203;
    p.pollingAddress = poll;
    return p;
}

// dladdr on the address of Create_HART gives the file of the shared object that defines it.
// realpath resolves that file to an absolute path, and everything before the last '/' is the
// folder.
std::string LibraryFolder() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&Create_HART), &info);
    char* real = realpath(info.dli_fname, nullptr);
    std::string path = real;
    free(real);
    return path.substr(0, path.rfind('/'));
}

} // namespace

// Three bad handles are tried: zero, a handle already deleted, and a pointer to a stack int that
// was never a HART object. Every export must refuse each one with 0 or no effect, and must not
// touch the caller's buffer.
TEST(Handles, NullStaleAndForeignHandlesAreRefused) {
    HHART h = Create_HART();
    ASSERT_NE(h, 0u);
    Delete_HART(h);
    int local = 0;
    for (HHART bad : {HHART{0}, h, reinterpret_cast<HHART>(&local)}) {
        EXPECT_EQ(GetLastErrorCode(bad), 0u);
        EXPECT_EQ(GetDevID(bad), 0u);
        EXPECT_EQ(HasFullAddr(bad), 0);
        EXPECT_EQ(ConnectMEx(bad, "/dev/null", 0, 1), 0);
        EXPECT_EQ(Disconnect(bad), 0);
        EXPECT_EQ(IsConnected(bad), 0);
        uint8_t buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        EXPECT_EQ(GetFullAddr(bad, 8, buffer), 0);
        // The unchanged 9 shows that the refused query wrote nothing into the buffer.
        EXPECT_EQ(buffer[0], 9);
        setExitTransmit(bad, 1);
        Delete_HART(bad);
    }
}

TEST(Identity, ConnectDisconnectAndFastConnect) {
    HartLine line;
    line.Add(Profile(2));
    HHART h = line.handle();
    const char* port = line.port().c_str();

    ASSERT_EQ(ConnectMEx(h, port, 2, 1), 1);
    EXPECT_EQ(Disconnect(h), 1);
    // Disconnect closes the port but keeps the address and type learned during identification.
    EXPECT_EQ(HasFullAddr(h), 1);
    EXPECT_EQ(GetDevID(h), 0xE330u);
    // Fast connect reopens without asking anything, whatever address it is given.
    line.sim().Log().Clear();
    // Neither 0 nor 63 is the device's address 2, so a success with both shows that fast connect
    // never uses the address to ask the device.
    for (int32_t poll : {0, 63}) {
        EXPECT_EQ(ConnectMExFast(h, port, poll, 1), 1);
        EXPECT_EQ(IsConnected(h), 1);
    }
    EXPECT_TRUE(line.sim().Requests().empty());

    // A failed identification forgets the address but keeps the type.
    EXPECT_EQ(ConnectMEx(h, port, 5, 1), 0);
    // Nothing answers at polling address 5, so identification ends in a read error.
    EXPECT_EQ(line.Error(), HART_ERR_PORT_READ);
    EXPECT_EQ(IsConnected(h), 0);
    EXPECT_EQ(HasFullAddr(h), 0);
    EXPECT_EQ(GetDevID(h), 0xE330u);
    EXPECT_EQ(ConnectMExFast(h, port, 2, 0), 1);

    // Disconnect clears the error code, also on a closed port, twice in a row.
    EXPECT_EQ(ConnectMEx(h, "/nonexistent/port", 2, 1), 0);
    EXPECT_EQ(line.Error(), HART_ERR_PORT_OPEN);
    // Disconnect returns 1 and clears the error even though the port never opened.
    EXPECT_EQ(Disconnect(h), 1);
    EXPECT_EQ(line.Error(), 0u);
    EXPECT_EQ(Disconnect(h), 1);
    // Fast connect still has to open the port, so a bad path fails with the open error.
    EXPECT_EQ(ConnectMExFast(h, "/nonexistent/port", 2, 1), 0);
    EXPECT_EQ(line.Error(), HART_ERR_PORT_OPEN);
}

// Connect, ConnectM with 0 and ConnectEx with 0 each send command 0 in a short frame. Its single
// address byte is 0x80 for polling address 0.
TEST(Identity, ConnectAndConnectMAskPollingAddressZero) {
    HartLine line;
    line.Add(Profile(0));
    HHART h = line.handle();
    const char* port = line.port().c_str();
    EXPECT_EQ(Connect(h, port), 1);
    EXPECT_EQ(ConnectM(h, port, 0), 1);
    EXPECT_EQ(ConnectEx(h, port, 0), 1);
    // This stops the test if fewer than three requests reach the simulator.
    ASSERT_TRUE(line.sim().WaitForRequests(3));
    for (const auto& r : line.sim().Requests()) {
        ASSERT_EQ(r.address.size(), 1u);
        EXPECT_EQ(r.address[0], 0x80);
        EXPECT_EQ(r.commandByte, 0);
    }
    uint8_t address[6] = {};
    // The six bytes are the two type bytes, the three id bytes, then 0x00.
    EXPECT_EQ(C0_ReceiveFullAddr(h, 6, address, 0), 1);
    const uint8_t expected[] = {0xE3, 0x30, 0x01, 0x02, 0x03, 0x00};
    EXPECT_EQ(0, std::memcmp(address, expected, 6));
}

TEST(Identity, AddressQueriesCopyWhatTheBufferHolds) {
    HartLine line;
    line.Add(Profile(0));
    HHART h = line.handle();
    uint8_t buffer[8];
    EXPECT_EQ(GetFullAddr(h, 8, buffer), 0); // nothing known yet
    ASSERT_TRUE(line.Connect(0));

    // When full is true the case calls GetFullAddr, which copies from the 6-byte full address E3
    // 30 01 02 03 00. Otherwise it calls GetLongAddr, which copies from the 4-byte tail 01 02 03
    // 00. In both cases size caps the copy: size 8 still writes only 6 bytes, size 0 writes
    // nothing but returns 1.
    struct Case {
        bool full;
        uint32_t size;
        std::vector<uint8_t> expected; // the buffer after the call (0xEE: untouched)
    } cases[] = {
        {true, 8, {0xE3, 0x30, 1, 2, 3, 0, 0xEE, 0xEE}},
        {true, 5, {0xE3, 0x30, 1, 2, 3, 0xEE, 0xEE, 0xEE}},
        {true, 3, {0xE3, 0x30, 1, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {true, 0, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {false, 4, {1, 2, 3, 0, 0xEE, 0xEE, 0xEE, 0xEE}},
        {false, 2, {1, 2, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const Case& c : cases) {
        // The buffer is refilled before each call so bytes the call leaves alone show as 0xEE.
        std::memset(buffer, 0xEE, sizeof buffer);
        EXPECT_EQ(c.full ? GetFullAddr(h, c.size, buffer) : GetLongAddr(h, c.size, buffer), 1);
        EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 8), c.expected) << c.size;
    }
}

// On a fresh object the settings path is HART.ini in the library's own folder, and the COM-port
// path is empty. Both queries return 0 on success.
TEST(Settings, DefaultPathIsBesideTheLibrary) {
    HHART h = Create_HART();
    char path[260];
    EXPECT_EQ(GetINIPath(h, path, sizeof path), 0);
    EXPECT_EQ(std::string(path), LibraryFolder() + "/HART.ini");
    EXPECT_EQ(GetINIPathCOMPort(h, path, sizeof path), 0);
    EXPECT_EQ(std::string(path), "");
    // A 5-byte buffer is too small, so the call returns non-zero. It is still expected to end the
    // truncated text at the last byte.
    char small[5];
    EXPECT_NE(GetINIPath(h, small, sizeof small), 0);
    EXPECT_EQ(small[4], '\0');
    Delete_HART(h);
}

// Both the over-long path and the null path are refused with non-zero, and neither path changes.
// On a HartLine object the COM-port path equals the main path.
TEST(Settings, SetIniPathNeverOverrunsItsField) {
    HartLine line;
    HHART h = line.handle();
    char before[260];
    GetINIPath(h, before, sizeof before);
    // The path is 5 + 300 + 9 = 314 characters, longer than the 260-byte field, even though the
    // call claims 100000 bytes are available.
    const std::string tooLong = "/tmp/" + std::string(300, 'x') + "/HART.ini";
    EXPECT_NE(SetINIPath(h, tooLong.c_str(), 100000), 0);
    EXPECT_NE(SetINIPath(h, nullptr, 260), 0);
    char after[260];
    GetINIPath(h, after, sizeof after);
    EXPECT_STREQ(after, before);
    GetINIPathCOMPort(h, after, sizeof after);
    EXPECT_STREQ(after, before);
}

// The new file sets 9 preambles. The first request after connecting carries 9 preambles, which
// shows the file was read before that exchange. The length passed counts the terminating null.
TEST(Settings, NewPathIsReadBeforeTheNextExchange) {
    HartLine line;
    line.Add(Profile(0));
    HHART h = line.handle();
    const std::string other = line.dir().file("other.ini");
    WriteFile(other, ShortTimeoutsIni(2, 9));
    ASSERT_EQ(SetINIPath(h, other.c_str(), static_cast<int32_t>(other.size() + 1)), 0);
    ASSERT_TRUE(line.Connect(0));
    ASSERT_TRUE(line.sim().WaitForRequests(1));
    EXPECT_EQ(line.sim().Requests()[0].preambles, 9u);
}

// The second object points at the same settings file, and the device is then made silent. After
// the file is rewritten for 3 attempts, reloading through the other object is expected to return
// 5. The first object then sends exactly 3 requests, so the reload reached it too.
TEST(Settings, ReloadOnOneObjectReachesEveryObject) {
    HartLine line;
    std::size_t dev = line.Add(Profile(0));
    HHART other = Create_HART();
    const std::string path = line.iniPath();
    SetINIPath(other, path.c_str(), static_cast<int32_t>(path.size() + 1));
    ASSERT_TRUE(line.Connect(0));
    hartsim::Fault silent;
    silent.silent = true;
    line.sim().AddFault(dev, silent);

    WriteFile(path, ShortTimeoutsIni(3));
    EXPECT_EQ(ReloadINI(other), 5);
    line.sim().Log().Clear();
    // The long-frame address is 0xA3 0x30 01 02 03: 0xE3 & 0x3F = 0x23, plus 0x80. Then come
    // command 3 and byte count 0.
    const uint8_t request[] = {0x82, 0xA3, 0x30, 1, 2, 3, 3, 0};
    EXPECT_EQ(Command(line.handle(), request, sizeof request, nullptr, 0, nullptr), 0);
    EXPECT_EQ(line.sim().Requests().size(), 3u);
    Delete_HART(other);
}

// The stop procedure's last resort: a disconnect from another thread while an
// exchange runs cancels the exchange's pending read instead of closing the
// port under it; the thread that runs the exchange closes the port itself.
TEST(Identity, DisconnectFromAnotherThreadCancelsTheRunningExchange) {
    // Read time-outs of 5 s: without the cancel the exchange would last that long.
    std::string ini = ShortTimeoutsIni(1);
    // The 28 characters are exactly "ReadTotalTimeoutConstant=160", changed here to 4960. The
    // default text must contain that entry, or find gives npos and replace throws.
    ini.replace(ini.find("ReadTotalTimeoutConstant=160"), 28, "ReadTotalTimeoutConstant=4960");
    HartLine line(ini);
    std::size_t dev = line.Add(Profile(0));
    ASSERT_TRUE(line.Connect(0));
    hartsim::Fault late;
    late.delay = std::chrono::milliseconds(1500);
    line.sim().AddFault(dev, late);

    HHART h = line.handle();
    // After a 200 ms wait the exchange is blocked in its read, waiting for an answer delayed 1500
    // ms. The stopper sets the exit flag and then disconnects.
    std::thread stopper([h] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        setExitTransmit(h, 1);
        EXPECT_EQ(Disconnect(h), 1);
    });
    const auto start = std::chrono::steady_clock::now();
    const uint8_t request[] = {0x82, 0xA3, 0x30, 1, 2, 3, 1, 0};
    EXPECT_EQ(Command(h, request, sizeof request, nullptr, 0, nullptr), 0);
    const auto took = std::chrono::steady_clock::now() - start;
    stopper.join();
    // Finishing under 1000 ms, well below the 1500 ms delay and the 4960 ms time-out, shows that
    // the read was cancelled.
    EXPECT_LT(took, std::chrono::milliseconds(1000));
    EXPECT_NE(line.Error(), 0u);
    // The port stays open for its owner, which closes it.
    EXPECT_EQ(IsConnected(h), 1);
    EXPECT_EQ(Disconnect(h), 1);
    EXPECT_EQ(IsConnected(h), 0);
    // A new connect clears the cancel (once the late answer has gone by).
    setExitTransmit(h, 0);
    line.sim().ClearFaults(dev);
    // This sleep ends about 1800 ms after the request, past the moment the delayed answer arrives
    // at 1500 ms, so that answer cannot disturb the new connect.
    std::this_thread::sleep_for(std::chrono::milliseconds(1800) - took);
    EXPECT_TRUE(line.Connect(0));
}
