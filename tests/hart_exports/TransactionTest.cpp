// The exchange and the retry loop, seen through the raw exchange and the
// connect family: every check of the answer frame, the repeated attempts and
// the limits of the request.
#include "HartLine.h"

#include <gtest/gtest.h>

#include <thread>

using testsupport::HartLine;
using testsupport::ShortTimeoutsIni;

namespace {

// The revision defaults to 7 and can be changed for the length checks.
hartsim::DeviceProfile Profile(uint8_t poll = 0, uint8_t revision = 7) {
    hartsim::DeviceProfile p;
    p.expandedType = 0xE19A;
    p.deviceId = 0x0A0B0C;
    p.pollingAddress = poll;
    p.universalRevision = revision;
    return p;
}

// A long-frame request (without check byte) to the profile's device.
std::vector<uint8_t> LongRequest(const hartsim::DeviceProfile& p, uint8_t command,
                                 std::vector<uint8_t> data = {}) {
    // The first address byte keeps the low 6 bits of the type's high byte and adds 0x80. For type
    // 0xE19A that gives 0x21 | 0x80 = 0xA1, then 0x9A, then the id 0A 0B 0C. The byte count is the
    // data size cast to 8 bits.
    std::vector<uint8_t> r{0x82,
                           static_cast<uint8_t>(0x80 | (p.expandedType >> 8 & 0x3F)),
                           static_cast<uint8_t>(p.expandedType),
                           static_cast<uint8_t>(p.deviceId >> 16),
                           static_cast<uint8_t>(p.deviceId >> 8),
                           static_cast<uint8_t>(p.deviceId),
                           command,
                           static_cast<uint8_t>(data.size())};
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

// A device handler that answers with a fixed response code and some data.
hartsim::Handler Answering(uint8_t code, std::vector<uint8_t> data = {1, 2, 3}) {
    // code and data are captured by value, so the handler stays usable after Answering returns.
    return [code, data](hartsim::Device&, const hartsim::Request&) {
        return hartsim::Reply{code, data};
    };
}

} // namespace

struct FrameCase {
    const char* name;
    hartsim::Fault fault;
    uint32_t expected; // 0: identification succeeds
};

class AnswerFrameTest : public ::testing::TestWithParam<FrameCase> {};

// The fault is applied to the answer to command 0. Connect must succeed exactly when the case
// expects no error. On any failure the address stays unknown and the port stays closed.
TEST_P(AnswerFrameTest, IdentificationChecksEveryByte) {
    HartLine line;
    std::size_t dev = line.Add(Profile());
    line.sim().AddFault(dev, GetParam().fault);
    const bool ok = line.Connect(0);
    EXPECT_EQ(ok, GetParam().expected == 0);
    EXPECT_EQ(line.Error(), GetParam().expected) << std::hex << line.Error();
    EXPECT_EQ(HasFullAddr(line.handle()), ok ? 1 : 0);
    EXPECT_EQ(IsConnected(line.handle()), ok ? 1 : 0);
}

hartsim::Fault Preambles(unsigned n) {
    hartsim::Fault f;
    f.preambles = n;
    return f;
}

// Adds one stray 0x5A byte, either between the preambles and the delimiter or ahead of the
// preambles.
hartsim::Fault Stray(bool beforeDelimiter, unsigned preambles) {
    hartsim::Fault f;
    f.preambles = preambles;
    (beforeDelimiter ? f.beforeDelimiter : f.beforePreambles) = {0x5A};
    return f;
}

// Applies the given setter to a default Fault, so each case changes only one field.
template <typename Set>
hartsim::Fault With(Set set) {
    hartsim::Fault f;
    set(f);
    return f;
}

// Preamble runs of 2 through 30 are accepted, while 1 and 31 are refused. A stray byte ahead of
// the preambles is skipped. A stray byte after them ends the run: after one preamble the run is
// too short, and after five the stray is read as a wrong delimiter. The last lambda names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerFrameTest,
    ::testing::Values(
        FrameCase{"preambles_1", Preambles(1), HART_ERR_TOO_FEW_PREAMBLES},
        FrameCase{"preambles_2", Preambles(2), 0}, FrameCase{"preambles_30", Preambles(30), 0},
        FrameCase{"preambles_31", Preambles(31), HART_ERR_TOO_MANY_PREAMBLES},
        FrameCase{"stray_before_preambles", Stray(false, 5), 0},
        FrameCase{"stray_after_one_preamble", Stray(true, 1), HART_ERR_TOO_FEW_PREAMBLES},
        FrameCase{"stray_after_five_preambles", Stray(true, 5), HART_ERR_DELIMITER},
        FrameCase{"wrong_delimiter", With([](auto& f) { f.delimiter = 0x86; }), HART_ERR_DELIMITER},
        FrameCase{"burst_bit", With([](auto& f) { f.burstBit = true; }), HART_ERR_ADDRESS_MISMATCH},
        FrameCase{"wrong_command", With([](auto& f) { f.commandByte = 1; }),
                  HART_ERR_COMMAND_MISMATCH},
        FrameCase{"byte_count_1", With([](auto& f) { f.byteCount = 1; }), HART_ERR_BYTE_COUNT},
        FrameCase{"check_byte", With([](auto& f) { f.badCheckByte = true; }), HART_ERR_CHECKSUM},
        FrameCase{"truncated", With([](auto& f) { f.truncateAt = 10; }), HART_ERR_PORT_READ},
        FrameCase{"silent", With([](auto& f) { f.silent = true; }), HART_ERR_PORT_READ}),
    [](const auto& info) { return std::string(info.param.name); });

// The shortest accepted answer to command 0 is 12 data bytes for revisions 4 and 5, 15 for
// revision 6 and 20 for revision 7. One byte fewer fails with HART_ERR_BAD_ANSWER.
TEST(Identification, AnswerLengthByRevision) {
    struct Case {
        uint8_t revision;
        std::size_t dataBytes; // sent in the answer to command 0
        bool accepted;
    } cases[] = {
        {5, 12, true}, {5, 11, false}, {6, 15, true}, {6, 14, false},
        {7, 20, true}, {7, 19, false}, {4, 12, true}, {4, 11, false},
    };
    for (const Case& c : cases) {
        HartLine line;
        std::size_t dev = line.Add(Profile(0, c.revision));
        hartsim::Fault f;
        // resize pads with zeros or cuts the data down to exactly n bytes.
        f.mutateData = [n = c.dataBytes](std::vector<uint8_t>& d) { d.resize(n, 0); };
        line.sim().AddFault(dev, f);
        EXPECT_EQ(line.Connect(0), c.accepted) << int(c.revision) << " " << c.dataBytes;
        EXPECT_EQ(line.Error(), c.accepted ? 0u : HART_ERR_BAD_ANSWER);
        EXPECT_EQ(HasFullAddr(line.handle()), c.accepted ? 1 : 0);
    }
}

// With the default settings a silent device gets 2 requests. Once the exit flag is set, only 1
// request is sent per call.
TEST(RetryLoop, SilentDeviceCostsEveryAttemptButOneWithTheExitFlag) {
    HartLine line;
    std::size_t dev = line.Add(Profile());
    ASSERT_TRUE(line.Connect(0));
    hartsim::Fault f;
    f.silent = true;
    line.sim().AddFault(dev, f);
    line.sim().Log().Clear();
    auto request = LongRequest(Profile(), 3);

    EXPECT_EQ(Command(line.handle(), request.data(), request.size(), nullptr, 0, nullptr), 0);
    EXPECT_EQ(line.Error(), HART_ERR_PORT_READ);
    EXPECT_EQ(line.sim().Requests().size(), 2u);

    line.sim().Log().Clear();
    setExitTransmit(line.handle(), 7); // any non-zero value
    EXPECT_EQ(Command(line.handle(), request.data(), request.size(), nullptr, 0, nullptr), 0);
    EXPECT_EQ(line.sim().Requests().size(), 1u);
    // The flag stays until the caller clears it.
    EXPECT_EQ(Command(line.handle(), request.data(), request.size(), nullptr, 0, nullptr), 0);
    // The log was not cleared, so this 2 is 1 + 1: the flag still allowed only a single request on
    // the second call.
    EXPECT_EQ(line.sim().Requests().size(), 2u);
    setExitTransmit(line.handle(), 0);
    line.sim().Log().Clear();
    EXPECT_EQ(Command(line.handle(), request.data(), request.size(), nullptr, 0, nullptr), 0);
    EXPECT_EQ(line.sim().Requests().size(), 2u);
}

// Response code 8 makes commands 1, 2, 3, 9 and 175 succeed, while 48 and 50 fail with
// HART_ERR_DEVICE_RESPONSE. Three attempts are allowed, yet each case sends only one request.
TEST(RetryLoop, UpdateFailureIsSuccessOnlyForItsCommands) {
    HartLine line(ShortTimeoutsIni(3));
    hartsim::DeviceProfile p = Profile();
    std::size_t dev = line.Add(p);
    ASSERT_TRUE(line.Connect(0));
    line.sim().WithDevice(dev, [](hartsim::Device& d) {
        for (uint8_t command : {1, 2, 3, 9, 175, 48, 50})
            d.handlers[command] = Answering(8);
    });
    struct Case {
        uint8_t command;
        bool success;
    } cases[] = {{1, true}, {2, true}, {3, true}, {9, true}, {175, true}, {48, false}, {50, false}};
    for (const Case& c : cases) {
        line.sim().Log().Clear();
        auto request = LongRequest(p, c.command);
        uint8_t answer[64] = {};
        uint32_t length = 0;
        EXPECT_EQ(
            Command(line.handle(), request.data(), request.size(), answer, sizeof answer, &length),
            c.success ? 1 : 0)
            << int(c.command);
        EXPECT_EQ(line.Error(), c.success ? 0u : HART_ERR_DEVICE_RESPONSE);
        EXPECT_EQ(GetResponseCode(line.handle()), 8u);
        // The device has answered: no further attempt, and the answer is handed back.
        EXPECT_EQ(line.sim().Requests().size(), 1u) << int(c.command);
        // A long-frame answer with 3 data bytes is 14 bytes: delimiter 1, address 5, command 1,
        // byte count 1, two response bytes, 3 data bytes and 1 check byte.
        EXPECT_EQ(length, 14u); // 3 data bytes in a long frame
        EXPECT_EQ(answer[0], 0x86);
    }
}

// With zero attempts the call fails with HART_ERR_SEND. The 50 ms wait gives the simulator time to
// log any request that was sent all the same.
TEST(RetryLoop, ZeroAttemptsSendNothingAndSayWhy) {
    HartLine line;
    hartsim::DeviceProfile p = Profile();
    line.Add(p);
    ASSERT_TRUE(line.Connect(0));
    line.SetIni(ShortTimeoutsIni(0));
    line.sim().Log().Clear();
    auto request = LongRequest(p, 3);
    EXPECT_EQ(Command(line.handle(), request.data(), request.size(), nullptr, 0, nullptr), 0);
    EXPECT_EQ(line.Error(), HART_ERR_SEND);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(line.sim().Requests().empty());
}

// 8 header bytes plus 43 data bytes make 51, and 52 with the check byte. With 250 preambles that
// is 302 bytes and is refused unsent. With 248 it is 300 and goes out whole.
TEST(Request, PreamblesAndRequestMustFitTheExchangeBuffer) {
    HartLine line;
    hartsim::DeviceProfile p = Profile();
    std::size_t dev = line.Add(p);
    line.sim().WithDevice(dev, [](hartsim::Device& d) { d.handlers[100] = Answering(0); });
    ASSERT_TRUE(line.Connect(0));
    auto request = LongRequest(p, 100, std::vector<uint8_t>(43, 0x11)); // 51 bytes, 52 with check
    ASSERT_EQ(request.size(), 51u);

    line.SetIni(ShortTimeoutsIni(2, 250)); // 302 bytes
    line.sim().Log().Clear();
    EXPECT_EQ(Command(line.handle(), request.data(), request.size(), nullptr, 0, nullptr), 0);
    EXPECT_EQ(line.Error(), HART_ERR_SEND);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(line.sim().Requests().empty());

    line.SetIni(ShortTimeoutsIni(2, 248)); // 300 bytes
    EXPECT_EQ(Command(line.handle(), request.data(), request.size(), nullptr, 0, nullptr), 1)
        << std::hex << line.Error();
    ASSERT_EQ(line.sim().Requests().size(), 1u);
    EXPECT_EQ(line.sim().Requests()[0].preambles, 248u);
    EXPECT_EQ(line.sim().Requests()[0].raw.size(), 300u);
}

// Before any exchange, a 3-byte request or a null request fails with HART_ERR_BAD_ARGUMENT.
// Sending on a closed port fails with HART_ERR_NOT_CONNECTED.
TEST(Command, KeysAndArguments) {
    HartLine line;
    hartsim::DeviceProfile p = Profile();
    std::size_t dev = line.Add(p);
    line.sim().WithDevice(dev, [](hartsim::Device& d) {
        d.handlers[3] = Answering(0, {0x41, 0x20, 0, 0});
        d.handlers[48] = Answering(16);
    });
    HHART h = line.handle();
    uint8_t answer[64];
    uint32_t length = 99;

    const uint8_t tiny[] = {0x02, 0x80, 0x00};
    EXPECT_EQ(Command(h, tiny, 3, answer, sizeof answer, &length), 0);
    EXPECT_EQ(line.Error(), HART_ERR_BAD_ARGUMENT);
    // The short request is refused before any exchange, and GetLastCommand reports 0xFFFFFFFF.
    EXPECT_EQ(GetLastCommand(h), 0xFFFFFFFFu);
    EXPECT_EQ(Command(h, nullptr, 8, answer, sizeof answer, &length), 0);
    EXPECT_EQ(line.Error(), HART_ERR_BAD_ARGUMENT);

    // A closed port.
    auto request = LongRequest(p, 3);
    EXPECT_EQ(Command(h, request.data(), request.size(), answer, sizeof answer, &length), 0);
    EXPECT_EQ(line.Error(), HART_ERR_NOT_CONNECTED);

    ASSERT_TRUE(line.Connect(0));
    // A long delimiter needs the whole 5-byte address.
    const uint8_t shortLong[] = {0x82, 0xA1, 0x9A, 0x0A, 0x0B, 0x0C, 0x03};
    // The 7 bytes end right after the command, with no byte count, so the request is refused.
    EXPECT_EQ(Command(h, shortLong, sizeof shortLong, answer, sizeof answer, &length), 0);
    EXPECT_EQ(line.Error(), HART_ERR_BAD_REQUEST);

    EXPECT_EQ(Command(h, request.data(), request.size(), answer, sizeof answer, &length), 1);
    EXPECT_EQ(GetLastCommand(h), 0x20003u);
    // The answer is 15 bytes: 1 + 5 + 1 + 1, then two response bytes, four data bytes and the
    // check byte. Index 10 is the first data byte, 0x41.
    EXPECT_EQ(length, 15u);
    EXPECT_EQ(answer[10], 0x41);

    // A shorter buffer gets the first bytes only.
    uint8_t small[4] = {};
    // The length reports only what was copied, 4 bytes, and the copy starts at the 0x86 delimiter.
    EXPECT_EQ(Command(h, request.data(), request.size(), small, sizeof small, &length), 1);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(small[0], 0x86);

    // A refusal hands the answer back; a frame fault hands nothing back.
    auto refused = LongRequest(p, 48);
    EXPECT_EQ(Command(h, refused.data(), refused.size(), answer, sizeof answer, &length), 0);
    EXPECT_EQ(line.Error(), HART_ERR_DEVICE_RESPONSE);
    // The refused answer is 14 bytes, and answer[8], the first response byte, holds the handler's
    // code 16.
    EXPECT_EQ(length, 14u);
    EXPECT_EQ(answer[8], 16);
    hartsim::Fault f;
    f.badCheckByte = true;
    line.sim().AddFault(dev, f);
    EXPECT_EQ(Command(h, request.data(), request.size(), answer, sizeof answer, &length), 0);
    EXPECT_EQ(line.Error(), HART_ERR_CHECKSUM);
    // On a check-byte fault nothing is copied, so the length is 0.
    EXPECT_EQ(length, 0u);
}
