// The simulated RM-45/T2 modem, seen from the line: text requests written and
// replies read through the pseudo-terminal, alone and on a line shared with
// simulated HART devices.
#include "SimLine.h"
#include "modemsim/ModemSimulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Outcome = modemsim::ModemRequest::Outcome;

namespace {

// The request with its check value and CR.
std::string Request(const std::string& covered) {
    // Wraps the covered text in the modem's request frame: a colon, the text, its Crc16 in decimal
    // and a CR. For example, "1;0;" becomes ":1;0;50730\r".
    return ":" + covered + std::to_string(modemsim::Crc16(covered)) + "\r";
}

// The reply the modem gives with this field.
std::string ReplyWith(const std::string& field) {
    // A reply covers "1;", the field and a semicolon, so the field "0" gives the covered text
    // "1;0;" and the same check value as the request "1;0;".
    const std::string covered = "1;" + field + ";";
    return ":" + covered + std::to_string(modemsim::Crc16(covered)) + "\r";
}

// Writes the text and collects the reply; first: how long a silent modem is
// waited for.
std::string Ask(simline::Line& line, const std::string& text,
                std::chrono::milliseconds first = 500ms) {
    // The whole request must go out in one write. The reply is whatever arrives until 30 ms of
    // quiet, or an empty string if nothing comes within first.
    EXPECT_EQ(::write(line.fd(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
    simline::Bytes got = line.Read(first, 30ms);
    return std::string(got.begin(), got.end());
}

class ModemsimTest : public ::testing::Test {
protected:
    // Declared before line so it is built first, because line opens the path the modem hands out.
    modemsim::ModemSimulator modem;
    simline::Line line{modem.SlavePath()};
};

} // namespace

TEST(ModemsimCrc, IsModbus) {
    // The usual check input: the CRC-16/Modbus of "123456789" is 0x4B37.
    EXPECT_EQ(modemsim::Crc16("123456789"), 0x4B37);
    // The program's fixed requests.
    EXPECT_EQ(modemsim::Crc16("1;0;"), 50730);
    EXPECT_EQ(modemsim::Crc16("1;42;14;"), 22590);
    // Indices 12 and 13 are the last two of the block's 14 bytes, and they reappear as the last
    // hex digits "7C35" of the block text in AnswersEachCommand.
    auto block = modemsim::MakeBlock(0x01, 0x20, 0x02, 0x0A, 0.1f, 99.9f);
    EXPECT_EQ(block[12], 0x7C);
    EXPECT_EQ(block[13], 0x35);
}

TEST_F(ModemsimTest, AnswersEachCommand) {
    modem.WithModem([](modemsim::ModemState& s) {
        s.value = "-0.75";
        s.temperature = "";
        s.SetBlock(modemsim::MakeBlock(0x01, 0x20, 0x02, 0x0A, 0.1f, 99.9f));
    });
    const std::string block = "0120020ACDCCCC3DCDCCC7427C35";
    // Only the second to fourth bytes differ from the first block, and the two trailing bytes come
    // from MakeBlock rather than being written out.
    const std::string newBlock = "0130030BCDCCCC3DCDCCC742" + [] {
        auto b = modemsim::MakeBlock(0x01, 0x30, 0x03, 0x0B, 0.1f, 99.9f);
        char hex[5];
        std::snprintf(hex, sizeof hex, "%02X%02X", b[12], b[13]);
        return std::string(hex);
    }();
    const struct {
        std::string covered;
        std::string field;
    } cases[] = {
        {"1;0;", "1"},
        {"1;1;0;", "-0.75"},
        {"1;1;1;", ""},
        {"1;41;9;0;", "1"}, // no session yet
        {"1;42;14;", "1"},
        {"1;40;0;", "0"},
        {"1;41;9;0;", "0"},
        {"1;42;14;", block},
        {"1;41;112;0;", "1"},
        {"1;41;9;0;", "0"},
        {"1;43;" + block.substr(0, 24) + "0000;", "2"}, // a block with a wrong CRC
        {"1;43;ABC;", "1"},
        {"1;43;" + newBlock + ";", "0"},
        {"1;42;14;", newBlock},
        {"1;44;0;", "0"},
        {"1;42;14;", "1"},
    };
    // The cases depend on their order on one modem. Commands 41 and 42 answer "1" before the 40
    // request and after the 44 request, and command 42 returns the block only in between. A
    // written block is what command 42 returns next.
    for (const auto& c : cases)
        EXPECT_EQ(Ask(line, Request(c.covered)), ReplyWith(c.field)) << c.covered;
    // The accepted write changed the modem's memory, so index 11 now holds 0x03.
    EXPECT_EQ(modem.WithModem([](modemsim::ModemState& s) { return s.memory[11]; }), 0x03);
}

TEST_F(ModemsimTest, IgnoresWhatIsNotItsRequest) {
    // Each text differs from a good probe in one way: a wrong check value, none at all, a leading
    // zero, another address, a non-numeric command, or no CR.
    const struct {
        std::string text;
        Outcome outcome;
    } cases[] = {
        {":1;0;50731\r", Outcome::BadCrc},     {":1;0;\r", Outcome::BadCrc},
        {":1;0;050730\r", Outcome::BadCrc},    {Request("2;0;"), Outcome::NotAddressed},
        {Request("1;x;"), Outcome::Malformed}, {":1;0;50730", Outcome::Incomplete},
    };
    for (const auto& c : cases) {
        // Clearing the log makes Requests()[0] this case's entry, and WaitForRequests holds until
        // the modem has logged it.
        modem.Log().Clear();
        EXPECT_EQ(Ask(line, c.text, 100ms), "") << c.text;
        ASSERT_TRUE(modem.WaitForRequests(1)) << c.text;
        EXPECT_EQ(modem.Requests()[0].outcome, c.outcome) << c.text;
    }
}

TEST_F(ModemsimTest, Faults) {
    const std::string probe = Request("1;0;");
    const struct {
        const char* what;
        modemsim::ModemFault fault;
        std::string reply;
    } cases[] = {
        {"silent",
         [] {
             modemsim::ModemFault f;
             f.silent = true;
             return f;
         }(),
         ""},
        {"no CR",
         [] {
             modemsim::ModemFault f;
             f.noCr = true;
             return f;
         }(),
         ReplyWith("1").substr(0, ReplyWith("1").size() - 1)},
        {"short",
         [] {
             // raw replaces the reply text, but a CR is still appended, as ":1;0\r" shows.
             modemsim::ModemFault f;
             f.raw = ":1;0";
             return f;
         }(),
         ":1;0\r"},
        {"status",
         [] {
             modemsim::ModemFault f;
             f.field = "0";
             return f;
         }(),
         ReplyWith("0")},
        {"over 200",
         [] {
             modemsim::ModemFault f;
             f.field = std::string(250, '9');
             return f;
         }(),
         ReplyWith(std::string(250, '9'))},
        {"other command",
         [] {
             modemsim::ModemFault f;
             // A fault for command 1 does not touch the command-0 probe, so silent has no effect
             // here.
             f.command = 1;
             f.silent = true;
             return f;
         }(),
         ReplyWith("1")},
    };
    for (const auto& c : cases) {
        // Clearing first lets only this case's fault act on the probe.
        modem.ClearFaults();
        modem.AddFault(c.fault);
        EXPECT_EQ(Ask(line, probe), c.reply) << c.what;
    }

    // after/count, and a delay.
    modem.ClearFaults();
    modemsim::ModemFault late;
    // With after = 1 the first probe passes, count = 1 limits the fault to the second probe, and
    // the third is normal again. The 150 ms delay stays inside Ask's 500 ms first wait.
    late.after = 1;
    late.count = 1;
    late.delay = 150ms;
    modem.AddFault(late);
    EXPECT_EQ(Ask(line, probe), ReplyWith("1"));
    const auto start = Clock::now();
    EXPECT_EQ(Ask(line, probe), ReplyWith("1"));
    EXPECT_GE(Clock::now() - start, 150ms);
    EXPECT_EQ(Ask(line, probe), ReplyWith("1"));
}

TEST_F(ModemsimTest, PacedRepliesTakeTheirLineTimeAt9600Baud) {
    modem.SetPacing(true);
    const std::string probe = Request("1;0;");
    const auto start = Clock::now();
    const std::string reply = Ask(line, probe);
    const auto took = Clock::now() - start;
    ASSERT_EQ(reply, ReplyWith("1"));
    const auto byte = modemsim::ModemPacing().byteTime;
    // The elapsed time must cover one byte time for each character of the probe and of the reply
    // together.
    EXPECT_GE(took, byte * static_cast<long>(probe.size() + reply.size()));
}

TEST(ModemsimSharedLine, DevicesAndModemAnswerOnOnePort) {
    hartsim::Simulator sim;
    hartsim::DeviceProfile p;
    p.pollingAddress = 0;
    sim.AddDevice(p);
    // Built on sim, the modem serves the devices' pseudo-terminal, so one Line reaches both.
    modemsim::ModemSimulator modem(sim);
    EXPECT_EQ(modem.SlavePath(), sim.SlavePath());
    simline::Line line(sim.SlavePath());

    EXPECT_EQ(Ask(line, Request("1;0;")), ReplyWith("1"));
    std::optional<simline::Answer> a = line.Ask(p, 0);
    ASSERT_TRUE(a);
    EXPECT_EQ(Ask(line, Request("1;1;0;")), ReplyWith("12.5"));
    // Only the device frame enters the device log; the modem's text requests do not.
    ASSERT_EQ(sim.Requests().size(), 1u);
    EXPECT_EQ(sim.Requests()[0].outcome, hartsim::LoggedRequest::Outcome::Taken);
    // Commands keeps each request's text after the address and before the check value.
    EXPECT_EQ(modem.Commands(), (std::vector<std::string>{";0;", ";1;0;"}));
    EXPECT_EQ(sim.Collisions(), 0u);
}

// A master that talks again before an answer is out collides with it.
TEST(ModemsimSharedLine, CountsCollisions) {
    hartsim::Simulator sim;
    hartsim::DeviceProfile p;
    std::size_t dev = sim.AddDevice(p);
    hartsim::Fault late;
    late.delay = 200ms;
    sim.AddFault(dev, late);
    modemsim::ModemSimulator modem(sim);
    simline::Line line(sim.SlavePath());

    line.Send(simline::LongFrame(p, 0, {}));
    // The device holds its answer for 200 ms, so this probe is written while that answer is still
    // due.
    std::this_thread::sleep_for(50ms);
    const std::string probe = Request("1;0;");
    ASSERT_EQ(::write(line.fd(), probe.data(), probe.size()), static_cast<ssize_t>(probe.size()));
    // This read is long enough to take in both the delayed device answer and the modem's reply.
    line.Read(1000ms, 100ms);
    EXPECT_EQ(sim.Collisions(), 1u);
    // The modem still took its request after the device's answer.
    EXPECT_EQ(modem.Commands(), std::vector<std::string>{";0;"});
}
