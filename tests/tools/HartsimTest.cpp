// The simulated HART devices, seen from the line: frames are written and read
// byte by byte through the pseudo-terminal, like the library will do.
#include "SimLine.h"
#include "TempDir.h"
#include "hartsim/DeviceSpec.h"
#include "hartsim/Simulator.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sys/ioctl.h>
#include <system_error>
#include <vector>

using namespace std::chrono_literals;
using simline::Bytes;
using simline::Line;
using simline::Wire;
using Clock = std::chrono::steady_clock;

namespace {

// Baseline revision-5 device at polling address 0, copied and altered by most tests. Its command 0
// answer is kRev5Data. Byte 7 packs hardwareRevision << 3 | physicalSignaling, here 1 << 3 | 0 =
// 0x08. It is followed by flags 0x01 and the three id bytes 12 34 56.
hartsim::DeviceProfile Rev5Device() {
    hartsim::DeviceProfile p;
    p.expandedType = 0xE19A;
    p.deviceId = 0x123456;
    p.pollingAddress = 0;
    p.universalRevision = 5;
    p.deviceRevision = 2;
    p.softwareRevision = 3;
    p.hardwareRevision = 1;
    p.physicalSignaling = 0;
    p.flags = 0x01;
    p.minPreamblesMS = 5;
    return p;
}

// Command 0 data of Rev5Device.
const Bytes kRev5Data{0xFE, 0xE1, 0x9A, 0x05, 0x05, 0x02, 0x03, 0x08, 0x01, 0x12, 0x34, 0x56};

// Short-frame command 0 to polling address 0: delimiter 0x02, address 0x80 (master bit set,
// address 0), command 0, byte count 0. Line::Send puts the preambles in front and the XOR check
// byte at the end, as the raw log in LogRecordsEveryRequestAndClears shows.
const Bytes kCommand0Short{0x02, 0x80, 0x00, 0x00};

} // namespace

// Each expected answer is the whole frame on the wire. Revision 5 sends five 0xFF preambles,
// delimiter 0x06, address 0x80, command 0 and byte count 0x0E = 14 (response code, status and 12
// data bytes), then the data and check byte 0x75. Revision 7 sends 7 preambles from
// responsePreambles and count 0x18 = 24, and packs 0x1F << 3 | 6 = 0xFE. The 0xE330 device uses
// the 22-byte layout although its universal revision is 5.
TEST(HartsimCommand0, AnswersWithTheLayoutOfItsRevision) {
    hartsim::DeviceProfile rev7;
    rev7.expandedType = 0xE0CB;
    rev7.deviceId = 0xABCDEF;
    rev7.pollingAddress = 3;
    rev7.universalRevision = 7;
    rev7.deviceRevision = 4;
    rev7.softwareRevision = 9;
    rev7.hardwareRevision = 0x1F;
    rev7.physicalSignaling = 6;
    rev7.flags = 0x02;
    rev7.minPreamblesMS = 8;
    rev7.responsePreambles = 7;
    rev7.maxDeviceVariables = 6;
    rev7.configChangeCounter = 0x0102;
    rev7.extendedStatus = 0x03;
    rev7.manufacturerId = 0x6066;
    rev7.distributorId = 0x1234;
    rev7.deviceProfile = 0x41;
    hartsim::DeviceProfile relay = Rev5Device();
    relay.expandedType = 0xE330;
    relay.pollingAddress = 5;

    struct Case {
        const char* name;
        hartsim::DeviceProfile profile;
        uint8_t status;
        Bytes expected; // whole answer as written
    };
    const Case cases[] = {
        {"revision 5: 12 data bytes", Rev5Device(), 0x00, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x06,
                                                           0x80, 0x00, 0x0E, 0x00, 0x00, 0xFE,
                                                           0xE1, 0x9A, 0x05, 0x05, 0x02, 0x03,
                                                           0x08, 0x01, 0x12, 0x34, 0x56, 0x75}},
        {"revision 7: 22 data bytes, 7 preambles, status byte",
         rev7,
         0x40,
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x83, 0x00, 0x18, 0x00,
          0x40, 0xFE, 0xE0, 0xCB, 0x08, 0x07, 0x04, 0x09, 0xFE, 0x02, 0xAB, 0xCD,
          0xEF, 0x07, 0x06, 0x01, 0x02, 0x03, 0x60, 0x66, 0x12, 0x34, 0x41, 0x1F}},
        {"0xE330 at revision 5: 22 data bytes",
         relay,
         0x00,
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x85, 0x00, 0x18, 0x00, 0x00, 0xFE,
          0xE3, 0x30, 0x05, 0x05, 0x02, 0x03, 0x08, 0x01, 0x12, 0x34, 0x56, 0x05,
          0x04, 0x00, 0x00, 0x00, 0x60, 0x66, 0x60, 0x66, 0x01, 0xCE}},
    };
    // A fresh Simulator per case, so the status set on one device cannot leak into the next case's
    // answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hartsim::Simulator sim;
        std::size_t index = sim.AddDevice(c.profile);
        sim.WithDevice(index, [&](hartsim::Device& d) { d.status = c.status; });
        Line line(sim.SlavePath());
        // The polling address is OR-ed onto the master bit, and the answer's address byte carries
        // it the same way: 0x80 for address 0, 0x83 for 3, 0x85 for 5.
        line.Send({0x02, static_cast<uint8_t>(0x80 | c.profile.pollingAddress), 0x00, 0x00});
        EXPECT_EQ(line.Read(), c.expected);
    }
}

// Three devices of types 0xE0E7 to 0xE0E9 and ids 0x100 to 0x102, at polling addresses 0 to 2. The
// log at the end must name the device each request reached, in order.
TEST(HartsimAddressing, LongFrameReachesTheRightDeviceAmongSeveral) {
    hartsim::Simulator sim;
    for (uint8_t i = 0; i < 3; ++i) {
        hartsim::DeviceProfile p = Rev5Device();
        p.pollingAddress = i;
        p.expandedType = static_cast<uint16_t>(0xE0E7 + i);
        p.deviceId = 0x000100u + i;
        sim.AddDevice(p);
    }
    Line line(sim.SlavePath());
    // Device 1 (type 0xE0E8, id 0x000101), with and without the master bit.
    for (uint8_t first : {uint8_t{0xE0 | 0x80}, uint8_t{0xE0 & 0x3F}}) {
        SCOPED_TRACE(first);
        // Only the low six bits of the first address byte have to match. Both 0xE0 and 0x20 give
        // 0x20, the masked high byte of type 0xE0E8. The answer echoes the address exactly as
        // sent, including the master and burst bits of 0xE0.
        Bytes address{first, 0xE8, 0x00, 0x01, 0x01};
        Bytes request{0x82};
        request.insert(request.end(), address.begin(), address.end());
        request.insert(request.end(), {0x00, 0x00});
        line.Send(request);
        Wire w;
        w.delimiter = 0x86;
        w.address = address;
        w.data = kRev5Data;
        // Device 1's answer differs from kRev5Data only in the type bytes 1 and 2 and the id bytes
        // 9 to 11.
        w.data[1] = 0xE0;
        w.data[2] = 0xE8;
        w.data[9] = 0x00;
        w.data[10] = 0x01;
        w.data[11] = 0x01;
        EXPECT_EQ(line.Read(), w.Build());
    }
    // A short frame finds its device by polling address.
    line.Send({0x02, 0x82, 0x00, 0x00});
    // Address 0x82 is the master bit plus polling address 2, so the device of type 0xE0E9 answers;
    // data[2] is the low byte of its expanded type.
    std::optional<simline::Answer> answer = simline::ParseAnswer(line.Read());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->address, Bytes{0x82});
    EXPECT_EQ(answer->data[2], 0xE9);
    // The test helper's long frame reaches device 0.
    answer = line.Ask(sim.WithDevice(0, [](hartsim::Device& d) { return d.profile; }), 0);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->data[2], 0xE7);
    // Four requests were sent above: two long frames to device 1, one short frame to device 2,
    // then Ask to device 0. They are logged in that order.
    ASSERT_TRUE(sim.WaitForRequests(4));
    auto log = sim.Requests();
    EXPECT_EQ(log[0].device, 1);
    EXPECT_EQ(log[1].device, 1);
    EXPECT_EQ(log[2].device, 2);
    EXPECT_EQ(log[3].device, 0);
}

// Each frame must go unanswered, and the log tells why it was dropped. The bad check byte is 0x83
// where 0x02 ^ 0x80 = 0x82 is due. The wrong unique address differs from Rev5Device only in its
// last id byte, 0x57 against 0x56. Neither command 73 to a device without a handler nor command 0
// is taken at the all-zero address. The byte-count case promises 3 data bytes but sends one.
TEST(HartsimAddressing, StaysSilentForFramesNotForItOrBroken) {
    using Outcome = hartsim::LoggedRequest::Outcome;
    struct Case {
        const char* name;
        Bytes frame; // with its check byte
        std::optional<Outcome> logged;
    };
    const Case cases[] = {
        {"bad check byte", {0x02, 0x80, 0x00, 0x00, 0x83}, Outcome::BadChecksum},
        {"foreign polling address", {0x02, 0x85, 0x00, 0x00, 0x87}, Outcome::NotAddressed},
        {"wrong unique address",
         {0x82, 0xE1, 0x9A, 0x12, 0x34, 0x57, 0x00, 0x00, 0x82 ^ 0xE1 ^ 0x9A ^ 0x12 ^ 0x34 ^ 0x57},
         Outcome::NotAddressed},
        {"find device to a device without command 73",
         {0x82, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x00, 0x82 ^ 0x49},
         Outcome::NotAddressed},
        {"other command to the all-zero address",
         {0x82, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x82},
         Outcome::NotAddressed},
        {"byte count larger than the data sent",
         {0x02, 0x80, 0x00, 0x03, 0x01},
         Outcome::Incomplete},
        {"burst-frame delimiter", {0x01, 0x80, 0x00, 0x00, 0x81}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hartsim::SimulatorOptions options;
        // The short inter-byte timeout closes the incomplete frame after 30 ms, well inside the
        // 150 ms silent read below.
        options.interByteTimeout = 30ms;
        hartsim::Simulator sim(options);
        sim.AddDevice(Rev5Device());
        Line line(sim.SlavePath());
        // The frames already end in their own check byte and go out as given, after five
        // preambles.
        line.Send(c.frame, 5, false);
        if (c.logged) {
            // Waiting for the log entry first makes the silence check cover a request the device
            // has actually handled.
            ASSERT_TRUE(sim.WaitForRequests(1));
            EXPECT_EQ(sim.Requests()[0].outcome, *c.logged);
        }
        EXPECT_TRUE(line.Read(150ms).empty());
        // A burst-frame delimiter leaves no log entry at all, unlike every other case here.
        if (!c.logged) {
            EXPECT_EQ(sim.Log().Size(), 0u);
        }
    }
}

// Numbers above 255 come in command 31, whose first two data bytes hold the number. Handlers are
// looked up by that number, and the answer repeats it before the handler's data.
TEST(HartsimCommands, UnknownShortAndExtendedCommands) {
    hartsim::Simulator sim;
    std::size_t dev = sim.AddDevice(Rev5Device());
    sim.WithDevice(dev, [](hartsim::Device& d) {
        // Example: data 0x00 0x41 after the number gives v = 0x41. The answer is 0x01 for the long
        // frame, then 0x00 0x42.
        d.handlers[0xF123] = [](hartsim::Device&, const hartsim::Request& r) {
            // With fewer than 2 data bytes after the number, RequireData's refusal is sent
            // instead; the cases expect code 5 with only the number echoed.
            if (auto refused = hartsim::RequireData(r, 2))
                return *refused;
            hartsim::DataReader in(r);
            uint16_t v = in.U16();
            return hartsim::DataWriter().U8(r.longFrame).U16(static_cast<uint16_t>(v + 1)).Ok();
        };
        // A handler that reads past the request's data.
        d.handlers[101] = [](hartsim::Device&, const hartsim::Request& r) {
            // Asks for 4 bytes where the request has only 1; the cases expect code 6 and no data
            // for this.
            hartsim::DataReader(r).U32();
            return hartsim::Reply::Ok();
        };
        // A handler that passes hands the request on to the table.
        d.handlers[0] = [](hartsim::Device&, const hartsim::Request&) {
            // Pass hands the request to the built-in answer, so command 0 still returns kRev5Data.
            return hartsim::Reply::Pass();
        };
    });
    Line line(sim.SlavePath());
    // 0x80 | 0x21 is the master bit plus the low six bits of 0xE1, the high byte of Rev5Device's
    // type, followed by 0x9A and the id 12 34 56.
    const Bytes addr{0x80 | 0x21, 0x9A, 0x12, 0x34, 0x56};
    auto request = [&](Bytes tail) {
        Bytes r{0x82};
        r.insert(r.end(), addr.begin(), addr.end());
        r.insert(r.end(), tail.begin(), tail.end());
        return r;
    };
    auto answer = [&](uint8_t command, uint8_t code, Bytes data) {
        Wire w;
        w.delimiter = 0x86;
        w.address = addr;
        w.command = command;
        w.code = code;
        w.data = std::move(data);
        return w.Build();
    };
    struct Case {
        const char* name;
        Bytes tail; // command, byte count, data
        Bytes expected;
    };
    // Code 64 marks an unknown command, plain or extended. A command 31 with one data byte cannot
    // carry a number, so it gets code 5 with nothing echoed.
    const Case cases[] = {
        {"unknown command: code 64, no data", {100, 0}, answer(100, 64, {})},
        {"extended command: number echoed before the data",
         {31, 4, 0xF1, 0x23, 0x00, 0x41},
         answer(31, 0, {0xF1, 0x23, 0x01, 0x00, 0x42})},
        {"extended command with too few data: code 5 after the number",
         {31, 3, 0xF1, 0x23, 0x00},
         answer(31, 5, {0xF1, 0x23})},
        {"unknown extended command: code 64 after the number",
         {31, 2, 0xF9, 0x99},
         answer(31, 64, {0xF9, 0x99})},
        {"command 31 without its number: code 5", {31, 1, 0x04}, answer(31, 5, {})},
        {"handler reading past the data: code 6", {101, 1, 0x00}, answer(101, 6, {})},
        {"passing handler: the table answers", {0, 0}, answer(0, 0, kRev5Data)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line.Send(request(c.tail));
        EXPECT_EQ(line.Read(), c.expected);
    }
}

// Every device has type 0xE19A and differs only by id. Command 73 goes to the all-zero address.
// Device 0 has no handler and drops it, and device 1's handler returns Silence, so device 2 gives
// the one answer.
TEST(HartsimCommands, FindDeviceGoesToTheFirstDeviceThatAnswers) {
    hartsim::Simulator sim;
    for (uint8_t i = 0; i < 3; ++i) {
        hartsim::DeviceProfile p = Rev5Device();
        p.pollingAddress = i;
        p.deviceId = i;
        sim.AddDevice(p);
    }
    // Only device 2 is armed; device 1 has the command but stays silent.
    sim.WithDevice(1, [](hartsim::Device& d) {
        d.handlers[73] = [](hartsim::Device&, const hartsim::Request&) {
            return hartsim::Reply::Silence();
        };
    });
    sim.WithDevice(2, [](hartsim::Device& d) {
        d.handlers[73] = [](hartsim::Device&, const hartsim::Request& r) {
            // r.broadcast is 1 for the all-zero address, as the expected data {0x01, 0x73} shows.
            return hartsim::Reply::Ok({r.broadcast, 0x73});
        };
    });
    Line line(sim.SlavePath());
    line.Send({0x82, 0x00, 0x00, 0x00, 0x00, 0x00, 73, 0x00});
    Wire w;
    w.delimiter = 0x86;
    w.address = {0, 0, 0, 0, 0};
    w.command = 73;
    w.data = {0x01, 0x73};
    EXPECT_EQ(line.Read(), w.Build());
    ASSERT_TRUE(sim.WaitForRequests(1));
    // Only one log entry is awaited, and it names device 2, the one that answered.
    EXPECT_EQ(sim.Requests()[0].device, 2);
}

// Each case lists the answers to successive command-0 requests; an empty entry means no answer is
// expected.
TEST(HartsimFaults, EachFaultWritesWhatItPromises) {
    Wire normal;
    normal.data = kRev5Data;
    // Copies the unfaulted answer, applies one change and builds the frame, so each expected
    // answer differs from n only in what the fault touches.
    auto with = [&](auto change) {
        Wire w = normal;
        change(w);
        return w.Build();
    };
    const Bytes n = normal.Build();
    const Bytes silence;

    struct Case {
        const char* name;
        hartsim::Fault fault;
        std::vector<Bytes> answers; // to successive command-0 requests
    };
    std::vector<Case> cases;
    // Builds a Fault through the setter lambda and stores it with its expected answers.
    auto add = [&](const char* name, auto set, std::vector<Bytes> answers) {
        hartsim::Fault f;
        set(f);
        cases.push_back({name, std::move(f), std::move(answers)});
    };
    add("silent", [](hartsim::Fault& f) { f.silent = true; }, {silence, silence});
    add("silent after one answer",
        [](hartsim::Fault& f) {
            f.silent = true;
            // after = 1 lets the first answer through untouched, and the silence starts with the
            // second request.
            f.after = 1;
        },
        {n, silence, silence});
    add("stray byte before the preambles", [](hartsim::Fault& f) { f.beforePreambles = {0x00}; },
        {with([](Wire& w) { w.before = {0x00}; })});
    add("stray byte before the delimiter", [](hartsim::Fault& f) { f.beforeDelimiter = {0x3C}; },
        {with([](Wire& w) { w.between = {0x3C}; })});
    add("one preamble", [](hartsim::Fault& f) { f.preambles = 1; },
        {with([](Wire& w) { w.preambles = 1; })});
    add("31 preambles", [](hartsim::Fault& f) { f.preambles = 31; },
        {with([](Wire& w) { w.preambles = 31; })});
    add("wrong delimiter", [](hartsim::Fault& f) { f.delimiter = 0x02; },
        {with([](Wire& w) { w.delimiter = 0x02; })});
    add("burst bit in the address", [](hartsim::Fault& f) { f.burstBit = true; },
        {with([](Wire& w) { w.address = {0xC0}; })});
    add("other address", [](hartsim::Fault& f) { f.address = Bytes{0x81}; },
        {with([](Wire& w) { w.address = {0x81}; })});
    add("wrong command", [](hartsim::Fault& f) { f.commandByte = 1; },
        {with([](Wire& w) { w.command = 1; })});
    add("wrong byte count", [](hartsim::Fault& f) { f.byteCount = 1; },
        {with([](Wire& w) { w.count = 1; })});
    add("wrong check byte", [](hartsim::Fault& f) { f.badCheckByte = true; },
        {with([](Wire& w) { w.badCheck = true; })});
    add("truncated after the command", [](hartsim::Fault& f) { f.truncateAt = 3; },
        {with([](Wire& w) { w.cut = 3; })});
    add("scripted response codes",
        [](hartsim::Fault& f) {
            // One scripted code is used per answer, in order. Once all four are used the answers
            // are normal again, hence n for the fifth request; the fourth, code 0, already equals
            // n.
            f.responseCodes = {33, 34, 34, 0};
        },
        {with([](Wire& w) { w.code = 33; }), with([](Wire& w) { w.code = 34; }),
         with([](Wire& w) { w.code = 34; }), n, n});
    add("status byte", [](hartsim::Fault& f) { f.status = 0x90; },
        {with([](Wire& w) { w.status = 0x90; })});
    add("data mutator: a long answer",
        [](hartsim::Fault& f) { f.mutateData = [](Bytes& d) { d.push_back(0xAA); }; },
        {with([](Wire& w) { w.data.push_back(0xAA); })});
    add("a fault on the first answer only",
        [](hartsim::Fault& f) {
            f.badCheckByte = true;
            // count = 1 limits the bad check byte to one answer; the second is normal.
            f.count = 1;
        },
        {with([](Wire& w) { w.badCheck = true; }), n});
    add("a fault of another command",
        [](hartsim::Fault& f) {
            // The fault is bound to command 1, so command 0 is still answered normally.
            f.command = 1;
            f.silent = true;
        },
        {n});
    add("two effects at once",
        [](hartsim::Fault& f) {
            f.preambles = 2;
            // The single scripted code 16 covers only the first answer. The preamble count and the
            // data mutation stay for the second.
            f.responseCodes = {16};
            f.mutateData = [](Bytes& d) { d.clear(); };
        },
        {with([](Wire& w) {
             w.preambles = 2;
             w.code = 16;
             w.data.clear();
         }),
         with([](Wire& w) {
             w.preambles = 2;
             w.data.clear();
         })});

    hartsim::Simulator sim;
    std::size_t dev = sim.AddDevice(Rev5Device());
    Line line(sim.SlavePath());
    // One simulator serves every case. Faults and log are reset first, so a fault from the
    // previous case cannot act and WaitForRequests counts only this case's requests.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.ClearFaults(dev);
        sim.Log().Clear();
        sim.AddFault(dev, c.fault);
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            SCOPED_TRACE(i);
            line.Send(kCommand0Short);
            if (c.answers[i].empty()) {
                // Waiting until request i + 1 is logged makes the 100 ms empty read mean silence,
                // not a request still on its way.
                ASSERT_TRUE(sim.WaitForRequests(i + 1));
                EXPECT_TRUE(line.Read(100ms).empty());
            } else {
                EXPECT_EQ(line.Read(), c.answers[i]);
            }
        }
    }
}

// With a 400 ms delay, a 200 ms read sees nothing. The full answer arrives later, no earlier than
// 400 ms after sending.
TEST(HartsimFaults, LateAnswerComesAfterItsDelay) {
    hartsim::Simulator sim;
    std::size_t dev = sim.AddDevice(Rev5Device());
    hartsim::Fault late;
    late.delay = 400ms;
    sim.AddFault(dev, late);
    Line line(sim.SlavePath());
    auto start = Clock::now();
    line.Send(kCommand0Short);
    EXPECT_TRUE(line.Read(200ms).empty());
    Wire w;
    w.data = kRev5Data;
    EXPECT_EQ(line.Read(), w.Build());
    EXPECT_GE(Clock::now() - start, 400ms);
}

// With pacing on, bytes take line time, 9.17 ms each, plus the 20 ms turnaround before the answer.
TEST(HartsimLine, PacedAnswersTakeTheirLineTime) {
    hartsim::SimulatorOptions options;
    options.pacing.enabled = true;
    options.pacing.turnaround = 20ms;
    hartsim::Simulator sim(options);
    sim.AddDevice(Rev5Device());
    Line line(sim.SlavePath());
    auto start = Clock::now();
    line.Send(kCommand0Short); // 10 bytes
    Bytes got;
    Clock::time_point firstByte{};
    // Gathers the answer in parts until all 24 bytes are in (5 preambles, delimiter, address,
    // command, count, two status bytes, 12 data bytes, check byte) or 3 s have passed. firstByte
    // records when the first non-empty part came.
    while (got.size() < 24 && Clock::now() - start < 3s) {
        Bytes part = line.Read(1000ms, 1ms);
        if (got.empty() && !part.empty())
            firstByte = Clock::now();
        got.insert(got.end(), part.begin(), part.end());
    }
    auto end = Clock::now();
    Wire w;
    w.data = kRev5Data;
    EXPECT_EQ(got, w.Build());
    // 10 request bytes of 9.17 ms, 20 ms and the first answer byte's own
    // 9.17 ms before it arrives, 23 more bytes of 9.17 ms to the last.
    EXPECT_GE(firstByte - start, 120ms);
    EXPECT_GE(end - firstByte, 200ms);
    // Upper bound: by the figures above the whole paced exchange takes about 0.33 s, well under 2
    // s.
    EXPECT_LT(end - start, 2s);
}

// Two devices share Rev5Device's unique address; the second sits at polling address 4.
TEST(HartsimLine, LogRecordsEveryRequestAndClears) {
    hartsim::Simulator sim;
    hartsim::DeviceProfile p = Rev5Device();
    p.pollingAddress = 4;
    sim.AddDevice(Rev5Device());
    sim.AddDevice(p);
    Line line(sim.SlavePath());
    auto before = Clock::now();
    // Long frame with command 31 and data 04 01 00; the first two data bytes give extended number
    // 0x0401 = 1025.
    const Bytes request{0x82, 0xA1, 0x9A, 0x12, 0x34, 0x56, 31, 3, 0x04, 0x01, 0x00};
    // Sent with 7 preambles, so the logged raw frame starts with seven 0xFF bytes.
    line.Send(request, 7);
    ASSERT_FALSE(line.Read().empty());
    line.Send({0x02, 0x84, 0x00, 0x00}, 2);
    ASSERT_FALSE(line.Read().empty());
    ASSERT_TRUE(sim.WaitForRequests(2));

    auto log = sim.Requests();
    ASSERT_EQ(log.size(), 2u);
    const hartsim::LoggedRequest& e = log[0];
    // The expected raw frame is the preambles, the request as sent, and the XOR of the request
    // bytes as check byte.
    Bytes raw(7, 0xFF);
    raw.insert(raw.end(), request.begin(), request.end());
    uint8_t x = 0;
    for (uint8_t b : request)
        x ^= b;
    raw.push_back(x);
    EXPECT_EQ(e.raw, raw);
    EXPECT_EQ(e.preambles, 7u);
    EXPECT_EQ(e.delimiter, 0x82);
    EXPECT_EQ(e.address, (Bytes{0xA1, 0x9A, 0x12, 0x34, 0x56}));
    EXPECT_EQ(e.commandByte, 31);
    EXPECT_EQ(e.number, 1025);
    EXPECT_TRUE(e.extended);
    // The logged data keeps the two number bytes at its front, as they were sent.
    EXPECT_EQ(e.data, (Bytes{0x04, 0x01, 0x00}));
    EXPECT_EQ(e.outcome, hartsim::LoggedRequest::Outcome::Taken);
    EXPECT_EQ(e.device, 0); // both devices have that unique address; the first takes it
    EXPECT_TRUE(e.answered);
    EXPECT_GE(e.received, before);
    // The short frame went out with 2 preambles and reached the device at polling address 4, which
    // is device 1.
    EXPECT_EQ(log[1].preambles, 2u);
    EXPECT_EQ(log[1].device, 1);
    EXPECT_EQ(log[1].address, (Bytes{0x84}));

    sim.Log().Clear();
    EXPECT_EQ(sim.Log().Size(), 0u);
}

// Each of three close-and-reopen rounds must get an answer, so the simulator has to keep serving
// the slave across them.
TEST(HartsimLine, KeepsServingAcrossOpensAndStops) {
    hartsim::Simulator sim;
    sim.AddDevice(Rev5Device());
    Wire w;
    w.data = kRev5Data;
    Line line(sim.SlavePath());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Opened the way the library's port does it: exclusive while open.
        ASSERT_EQ(ioctl(line.fd(), TIOCEXCL), 0);
        line.Send(kCommand0Short);
        EXPECT_EQ(line.Read(), w.Build());
        ASSERT_EQ(ioctl(line.fd(), TIOCNXCL), 0);
        line.Close();
        line.Open(sim.SlavePath());
    }
    // After Stop, the request is left unread and no answer comes within 100 ms. Start then answers
    // it.
    sim.Stop();
    EXPECT_FALSE(sim.Running());
    line.Send(kCommand0Short);
    EXPECT_TRUE(line.Read(100ms).empty());
    sim.Start();
    EXPECT_EQ(line.Read(), w.Build()); // the request waited on the line
}

// The link is a symlink to the slave's path for the simulator's lifetime and is removed when the
// simulator is destroyed.
TEST(HartsimLine, LinkPointsToTheSlaveWhileTheSimulatorLives) {
    testsupport::TempDir dir;
    std::string link = dir.file("port");
    {
        hartsim::SimulatorOptions options;
        options.linkPath = link;
        hartsim::Simulator sim(options);
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.SlavePath());
        sim.AddDevice(Rev5Device());
        Line line(link);
        line.Send(kCommand0Short);
        // 24 bytes is the whole command 0 answer of Rev5Device, reached through the link.
        EXPECT_EQ(line.Read().size(), 24u);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));

    // A plain file at the link path is not replaced. Construction throws std::system_error and the
    // file keeps its content.
    testsupport::WriteFile(link, "keep");
    hartsim::SimulatorOptions options;
    options.linkPath = link;
    EXPECT_THROW(hartsim::Simulator{options}, std::system_error);
    EXPECT_EQ(testsupport::ReadFile(link), "keep");
}

// A spec is comma-separated key=value pairs. Identity keys fill the profile at once, while status
// and tag reach a device only through ApplyStores.
TEST(HartsimDeviceSpec, ParsesKeysAndRefusesBadOnes) {
    hartsim::DeviceSpec spec;
    std::string error;
    ASSERT_TRUE(hartsim::ParseDeviceSpec(
        "poll=1,type=0xE19A,id=0x000123,urev=5,drev=2,srev=3,hrev=31,phys=7,status=0x40,tag=pt-101",
        spec, error))
        << error;
    EXPECT_EQ(spec.profile.pollingAddress, 1);
    EXPECT_EQ(spec.profile.expandedType, 0xE19A);
    EXPECT_EQ(spec.profile.deviceId, 0x123u);
    EXPECT_EQ(spec.profile.universalRevision, 5);
    EXPECT_EQ(spec.profile.deviceRevision, 2);
    EXPECT_EQ(spec.profile.softwareRevision, 3);
    EXPECT_EQ(spec.profile.hardwareRevision, 31);
    EXPECT_EQ(spec.profile.physicalSignaling, 7);
    hartsim::Device device(spec.profile);
    spec.ApplyStores(device);
    EXPECT_EQ(device.status, 0x40);
    // "PT-101  " in packed ASCII.
    const std::array<uint8_t, 6> packedTag = {0x41, 0x4B, 0x71, 0xC3, 0x18, 0x20};
    EXPECT_EQ(device.universal.tag, packedTag);

    // Each bad spec fails with a non-empty error: polling address 64, a non-hex digit, an id one
    // past 24 bits, revision 4, an unknown key, a key without a value, a tag too long, a tag with
    // ~, and an empty value.
    for (const char* bad : {"poll=64", "type=0x1G", "id=0x1000000", "urev=4", "bogus=1", "id",
                            "tag=TOOLONGTAG", "tag=a~b", "drev="}) {
        SCOPED_TRACE(bad);
        hartsim::DeviceSpec s;
        error.clear();
        EXPECT_FALSE(hartsim::ParseDeviceSpec(bad, s, error));
        EXPECT_FALSE(error.empty());
    }
}

// A named model sets the identity (the address given before it stays) and
// store values that fit the model; an unknown name is refused.
TEST(HartsimDeviceSpec, NamedModels) {
    // The polling address given before model= stays, while the model brings type 0xE0E7, device
    // revision 3 and hardware revision 2.
    hartsim::DeviceSpec spec;
    std::string error;
    ASSERT_TRUE(hartsim::ParseDeviceSpec("poll=4,model=E0E7-v3", spec, error)) << error;
    EXPECT_EQ(spec.profile.pollingAddress, 4);
    EXPECT_EQ(spec.profile.expandedType, 0xE0E7);
    EXPECT_EQ(spec.profile.deviceRevision, 3);
    EXPECT_EQ(spec.profile.hardwareRevision, 2);
    hartsim::Device device(spec.profile);
    spec.ApplyStores(device);
    EXPECT_EQ(device.maker138.polarity, 1);
    EXPECT_EQ(device.universal.measurements[0].classification, 65);

    spec = {};
    // A key after model= overrides the model's value, here the universal revision.
    ASSERT_TRUE(hartsim::ParseDeviceSpec("model=E199,urev=5", spec, error)) << error;
    EXPECT_EQ(spec.profile.universalRevision, 5);
    hartsim::Device temperature(spec.profile);
    spec.ApplyStores(temperature);
    // These block contents come from the model's stores, applied to the device, not from the
    // profile.
    EXPECT_EQ(temperature.maker122.coefficientBlocks[4], std::vector<uint8_t>{7});
    EXPECT_EQ(temperature.maker122.coefficientBlocks[5].size(), 28u);
    EXPECT_EQ(temperature.universal.measurements[2].status, 0x30);

    // The output key: a voltage output at "1.0-5.0В" or a 4-20 mA one.
    spec = {};
    ASSERT_TRUE(hartsim::ParseDeviceSpec("model=E330,output=voltage", spec, error)) << error;
    hartsim::Device voltage(spec.profile);
    spec.ApplyStores(voltage);
    // output=voltage gives output kind 2 and type 8 with alarm currents 0.4 and 5.2.
    // output=current on the voltage variant gives kind 0 and type 1.
    EXPECT_EQ(voltage.maker122.outputKind, 2);
    EXPECT_EQ(voltage.maker122.outputType, 8);
    EXPECT_EQ(voltage.maker122.lowAlarmCurrent, 0.4f);
    EXPECT_EQ(voltage.maker122.highAlarmCurrent, 5.2f);
    spec = {};
    ASSERT_TRUE(hartsim::ParseDeviceSpec("model=E330-voltage,output=current", spec, error));
    hartsim::Device current(spec.profile);
    spec.ApplyStores(current);
    EXPECT_EQ(current.maker122.outputKind, 0);
    EXPECT_EQ(current.maker122.outputType, 1);
    // An unknown output value or model name fails, and the error text names the rejected value.
    EXPECT_FALSE(hartsim::ParseDeviceSpec("output=volts", spec, error));
    EXPECT_NE(error.find("volts"), std::string::npos);

    EXPECT_FALSE(hartsim::ParseDeviceSpec("model=E999", spec, error));
    EXPECT_NE(error.find("E999"), std::string::npos);
    // DeviceSpecKeys lists the model names, E330-flow among them.
    EXPECT_NE(hartsim::DeviceSpecKeys().find("E330-flow"), std::string::npos);
}
