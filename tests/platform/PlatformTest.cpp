/*
 * Checks small platform helpers. They cover the data folder chosen from environment variables,
 * splitting and joining paths, and the order of serial port names, including extra ones taken from
 * the environment. Big-endian packing and the monotonic clock under fast waits are checked too.
 */
#include "platform/BigEndian.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/SerialPorts.h"

#include "EnvGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Sets environment variables for one test and restores them after.
using testsupport::EnvGuard;

} // namespace

TEST(DataFolder, FirstAbsoluteVariableWins) {
    // The order is LOCALAPPDATA, then XDG_DATA_HOME, then HOME with .local/share added. A variable
    // that is unset, empty or relative is skipped, and a trailing slash on HOME is not doubled.
    // With no usable variable the result is empty.
    struct Case {
        const char* local;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/tmp/la", "/tmp/xdg", "/home/u", "/tmp/la/TANVOR/Ombrel/"},
        {nullptr, "/tmp/xdg", "/home/u", "/tmp/xdg/TANVOR/Ombrel/"},
        {"relative", "/tmp/xdg", "/home/u", "/tmp/xdg/TANVOR/Ombrel/"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/TANVOR/Ombrel/"},
        {"", "rel", "/home/u/", "/home/u/.local/share/TANVOR/Ombrel/"},
        {nullptr, nullptr, nullptr, ""},
        {"rel", "rel", "rel", ""},
    };
    for (const Case& c : cases) {
        EnvGuard env;
        env.Set("LOCALAPPDATA", c.local);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(platform::DataFolder(), c.expected);
    }
}

TEST(Paths, FolderAndJoin) {
    EXPECT_EQ(platform::DirectoryOf("/a/b/libHART.so"), "/a/b");
    // The root keeps its slash, and a bare name has an empty folder.
    EXPECT_EQ(platform::DirectoryOf("/libHART.so"), "/");
    EXPECT_EQ(platform::DirectoryOf("libHART.so"), "");
    EXPECT_EQ(platform::JoinPath("/a/", "x"), "/a/x");
    EXPECT_EQ(platform::JoinPath("/a", "x"), "/a/x");
    // The file holding JoinPath's own code must come back as an absolute path.
    std::string self = platform::ModuleFileOf(reinterpret_cast<const void*>(&platform::JoinPath));
    EXPECT_TRUE(platform::IsAbsolutePath(self)) << self;
}

TEST(SerialPorts, SortedByTrailingNumberStable) {
    std::vector<std::string> names = {"ttyUSB10", "ttyS2", "/tmp/pty", "ttyUSB2", "ttyACM0"};
    // Names sort by the number at their end, compared as numbers so that 2 precedes 10. Equal
    // numbers keep input order (ttyS2 before ttyUSB2), and a name with no number comes first here.
    platform::SortPortNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"/tmp/pty", "ttyACM0", "ttyS2", "ttyUSB2",
                                               "ttyUSB10"}));
}

TEST(SerialPorts, ExtraPortsFromEnvironment) {
    EnvGuard env;
    // The list is colon-separated: the empty item is skipped, and /tmp/sim3 must appear only once
    // though given twice.
    env.Set("OMBREL_EXTRA_PORTS", "/tmp/sim7:/tmp/sim3::/tmp/sim3");
    auto ports = platform::ListSerialPorts();
    auto pos7 = std::find(ports.begin(), ports.end(), "/tmp/sim7");
    auto pos3 = std::find(ports.begin(), ports.end(), "/tmp/sim3");
    ASSERT_NE(pos7, ports.end());
    ASSERT_NE(pos3, ports.end());
    // sim3 comes before sim7 although it was given after it, so extra ports are sorted with the
    // rest.
    EXPECT_LT(pos3, pos7);
    EXPECT_EQ(std::count(ports.begin(), ports.end(), "/tmp/sim3"), 1);
}

TEST(BigEndian, ValuesMostSignificantFirst) {
    const uint8_t bytes[] = {0x41, 0x20, 0x00, 0x00};
    // The IEEE 754 single-precision value 0x41200000 is 10.0, and -2.5 below is 0xC0200000.
    EXPECT_EQ(platform::GetBEFloat(bytes), 10.0f);
    const uint8_t b24[] = {0x12, 0x34, 0x56};
    EXPECT_EQ(platform::GetBE24(b24), 0x123456u);
    uint8_t out[4] = {};
    platform::PutBE16(out, 0x0401);
    EXPECT_EQ(out[0], 0x04);
    EXPECT_EQ(out[1], 0x01);
    platform::PutBEFloat(out, -2.5f);
    EXPECT_EQ(platform::GetBE32(out), 0xC0200000u);
    platform::PutBE24(out, 0xABCDEF);
    EXPECT_EQ(platform::GetBE24(out), 0xABCDEFu);
}

TEST(Clock, FastWaitsMoveTheClock) {
    platform::SetFastWaits(true);
    uint64_t before = platform::MonotonicMs();
    // With fast waits on, the clock must move forward by at least the 5000 ms asked for and by
    // less than 6000.
    platform::WaitMs(5000);
    uint64_t after = platform::MonotonicMs();
    platform::SetFastWaits(false);
    EXPECT_GE(after - before, 5000u);
    EXPECT_LT(after - before, 6000u);
}
