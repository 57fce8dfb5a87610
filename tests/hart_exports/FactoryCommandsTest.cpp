// Factory settings end to end: the single steps, the two-step procedures and
// the delayed-response procedures against simulated devices of each family.
#include "HartLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <vector>

using testsupport::HartLine;

namespace {

using Bytes = std::vector<uint8_t>;
using Call = std::function<int32_t(HHART, ResponseMessageRecord*)>;
using DeviceSetup = std::function<void(hartsim::Device&, std::vector<hartsim::Fault>&)>;

// The expanded types of the three device families: two-step (step byte 1, then 2), delayed
// response (33, then 34 until done) and delayed response with a two-byte password as request data.
constexpr uint16_t kTwoStepType = 0xE19A;
constexpr uint16_t kDelayedType = 0xE30E;
constexpr uint16_t kPasswordType = 0xE330;

// Sets the value of a key that the settings text holds.
std::string WithValue(std::string ini, const std::string& key, int value) {
    // The first occurrence of key= is taken, so a key that ends another key's name hits the
    // earlier one; a key not in the text leaves npos and std::string::replace then throws
    // std::out_of_range.
    const std::size_t at = ini.find(key + "=");
    // Replaces up to the line's "\r\n", so "Key=7\r\n" with value 300 becomes "Key=300\r\n"; a
    // last line without "\r\n" has everything after the key replaced.
    ini.replace(at, ini.find("\r\n", at) - at, key + "=" + std::to_string(value));
    return ini;
}

// The short time-outs of the test line with the factory settings' pauses and
// limits given.
std::string Ini(int maxTime = 300, int interval = 20, int resetPause = 20, int writePause = 20) {
    // All four keys must already be in this text, since WithValue only replaces lines and never
    // adds one.
    std::string s = testsupport::ShortTimeoutsIni();
    s = WithValue(s, "MaxTimeSendFunctionLUMQ", maxTime);
    s = WithValue(s, "IntervalSendFunctionLUMQ", interval);
    s = WithValue(s, "ResetToFactorySettings_Timeout", resetPause);
    return WithValue(s, "WriteFactorySettings_Timeout", writePause);
}

// Fast long waits: the library's clock skips the pauses but counts them.
class FactoryCommands : public ::testing::Test {
protected:
    // The variable is set before each test builds its Bench; tests that need real waits overwrite
    // it with "0" in their body, and TearDown removes it either way so it does not reach later
    // tests.
    void SetUp() override { setenv("OMBREL_FAST_WAITS", "1", 1); }
    void TearDown() override { unsetenv("OMBREL_FAST_WAITS"); }
};

// A line with one device of the type, connected, set up, its log empty.
struct Bench {
    // The order matters: the device is added and connected first, then set up, then given its
    // faults, and the log is cleared last, so the faults act only on the procedure's requests and
    // Requests() counts only those.
    explicit Bench(uint16_t type, const std::string& ini = Ini(), const DeviceSetup& setup = {})
        : line(ini) {
        hartsim::DeviceProfile p;
        p.expandedType = type;
        device = line.Add(p);
        // Connect() with no argument; every test asserts connected before using the line.
        connected = line.Connect();
        std::vector<hartsim::Fault> faults;
        // Faults are only gathered inside WithDevice and handed to AddFault once it has returned.
        line.sim().WithDevice(device, [&](hartsim::Device& d) {
            if (setup)
                setup(d, faults);
        });
        for (hartsim::Fault& f : faults)
            line.sim().AddFault(device, std::move(f));
        line.sim().Log().Clear();
    }

    HHART h() const { return line.handle(); }
    // A copy of the device's factory store taken inside WithDevice, so later exchanges do not
    // change the returned counts.
    hartsim::StoreFactory Store() {
        return line.sim().WithDevice(device, [](hartsim::Device& d) { return d.factory; });
    }
    std::vector<hartsim::LoggedRequest> Requests() { return line.sim().Requests(); }

    // device is the index Add returned, used for every later WithDevice and AddFault on this
    // device.
    HartLine line;
    std::size_t device = 0;
    bool connected = false;
};

// As the cases here use it: after is how many requests with the command pass unchanged, count how
// many the fault then acts on, 0 for all that follow.
hartsim::Fault OnCommand(uint8_t command, unsigned after = 0, unsigned count = 0) {
    hartsim::Fault f;
    f.command = command;
    f.after = after;
    f.count = count;
    return f;
}

// What a procedure sent and left.
struct Expected {
    int32_t result;
    uint32_t error;
    // A delayed procedure resends the same request, so this counts every cycle and every second
    // attempt after a silent one.
    std::size_t requests; // requests on the line (silent attempts included)
    uint32_t recordCode;
    uint32_t recordKind;
};

// The test procedures sends one request again and again, so command and data are checked on every
// logged request.
struct ProcedureCase {
    const char* name;
    uint16_t type;
    Call call;
    uint8_t command; // command byte of every request
    Bytes data;      // data of every request
    std::string ini;
    DeviceSetup setup;
    Expected expected;
    // A negative count skips the check, as in the last case, whose trailing fields are left at
    // their defaults.
    int resets = -1; // -1: not checked
    int writes = -1;
};

void ExpectRecord(const ResponseMessageRecord& r, uint32_t command, const Expected& e) {
    EXPECT_EQ(r.command, command);
    EXPECT_EQ(r.responseCode, e.recordCode);
    EXPECT_EQ(r.kind, e.recordKind);
}

} // namespace

TEST_F(FactoryCommands, DelayedResponseProcedures) {
    // runningAnswers is the number of 34 answers between the first 33 and the final 0: running(2)
    // gives 33, 34, 34, 0 and four requests.
    auto running = [](unsigned n) {
        return
            [n](hartsim::Device& d, std::vector<hartsim::Fault>&) { d.factory.runningAnswers = n; };
    };
    // The first request is answered as usual (33); every later 136 request goes unanswered.
    auto thenSilent = [](hartsim::Device&, std::vector<hartsim::Fault>& f) {
        f.push_back(OnCommand(136, 1));
        f.back().silent = true;
    };
    // Busy: 34, then a cycle without an answer (both attempts), then done.
    auto missesOneCycle = [](hartsim::Device& d, std::vector<hartsim::Fault>& f) {
        // With runningAnswers 0 the device's own next answer would be 0; the first fault replaces
        // it with 34, the second leaves requests 2 and 3 silent, and request 4 gets the 0.
        d.factory.runningAnswers = 0;
        f.push_back(OnCommand(136, 0, 1));
        f.back().responseCodes = {34};
        f.push_back(OnCommand(136, 1, 2));
        f.back().silent = true;
    };
    // Each answer 200 ms late, twice the interval: the exchanges' time does
    // not count against the limit.
    auto slowRunning = [](hartsim::Device& d, std::vector<hartsim::Fault>& f) {
        // UINT_MAX keeps the device answering 34 for the whole test.
        d.factory.runningAnswers = UINT_MAX;
        f.push_back(OnCommand(136));
        f.back().delay = std::chrono::milliseconds(200);
    };
    // Limit 1000 and interval 100 give 1000 / 100 = 10 cycles; the read time-out is raised to 600
    // so the reads wait longer than the 200 ms delay.
    const std::string slowIni = WithValue(Ini(1000, 100), "ReadTotalTimeoutConstant", 600);
    // A 0 answer with a data byte the procedure does not take: one request, a bad-answer error,
    // yet the record holds code 0 as a success.
    auto zeroWithDataByte = [](hartsim::Device&, std::vector<hartsim::Fault>& f) {
        f.push_back(OnCommand(136));
        f.back().responseCodes = {0};
        f.back().mutateData = [](Bytes& data) { data.push_back(0); };
    };
    // Only the lower 16 bits go out, high byte first: 0xABCD1234 is sent as {0x12, 0x34}, and
    // 0x4321 as {0x43, 0x21}, which the device refuses at once with code 2.
    auto resetPass = [](uint32_t password) {
        return [password](HHART h, ResponseMessageRecord* r) {
            return ResetToFactorySettings_PASS(h, password, r);
        };
    };
    auto writePass = [](HHART h, ResponseMessageRecord* r) {
        return WriteFactorySettings_PASS(h, 0x1234, r);
    };
    // The password every device of kPasswordType in these cases accepts.
    const Bytes password{0x12, 0x34};
    const uint32_t dr = HART_ERR_DEVICE_RESPONSE;
    const uint32_t ok = MESSAGE_KIND_SUCCESS;
    const uint32_t err = MESSAGE_KIND_ERROR;
    // clang-format off
    const std::vector<ProcedureCase> cases = {
        {"reset: 33, 34, 34, then 0", kDelayedType, ResetToFactorySettings_LUMQ, 136, {},
         Ini(), running(2), {1, 0, 4, 0, ok}, 1, 0},
        {"write: 33, then 0", kDelayedType, WriteFactorySettings_LUMQ, 123, {},
         Ini(), running(0), {1, 0, 2, 0, ok}, 0, 1},
        {"reset with password, upper 16 bits ignored", kPasswordType, resetPass(0xABCD1234), 136,
         password, Ini(), running(1), {1, 0, 3, 0, ok}, 1, 0},
        {"write with password", kPasswordType, writePass, 123,
         password, Ini(), running(1), {1, 0, 3, 0, ok}, 0, 1},
        {"wrong password: refused at once", kPasswordType, resetPass(0x4321), 136,
         {0x43, 0x21}, Ini(), {}, {0, dr, 1, 2, err}, 0, 0},
        {"limit 1500 with interval 1000: two cycles", kDelayedType, ResetToFactorySettings_LUMQ, 136,
         {}, Ini(1500, 1000), running(UINT_MAX), {0, dr, 2, 34, err}, 0, 0},
        {"limit 1000 with interval 100 and slow answers: ten cycles", kDelayedType,
         ResetToFactorySettings_LUMQ, 136, {}, slowIni, slowRunning, {0, dr, 10, 34, err}, 0, 0},
        // A silent cycle (two attempts) looks up the last code that came, 33,
        // so the repetition goes on to the limit: three cycles of 20 ms in 60.
        {"33 then silence", kDelayedType, ResetToFactorySettings_LUMQ, 136,
         {}, Ini(60, 20), thenSilent, {0, HART_ERR_PORT_READ, 5, 33, err}, 0, 0},
        {"34, a cycle of silence, then 0", kDelayedType, ResetToFactorySettings_LUMQ, 136,
         {}, Ini(), missesOneCycle, {1, 0, 4, 0, ok}, 1, 0},
        {"limit 0 still sends once", kDelayedType, WriteFactorySettings_LUMQ, 123,
         {}, Ini(0), running(0), {0, dr, 1, 33, err}, 0, 0},
        {"answer 0 with a data byte: wrong length ends", kDelayedType, ResetToFactorySettings_LUMQ,
         136, {}, Ini(), zeroWithDataByte, {0, HART_ERR_BAD_ANSWER, 1, 0, ok}},
    };
    // clang-format on
    for (const ProcedureCase& c : cases) {
        // The Bench is built anew for each case, so faults, counts and logs never carry over
        // between cases.
        SCOPED_TRACE(c.name);
        Bench bench(c.type, c.ini, c.setup);
        ASSERT_TRUE(bench.connected);
        // The record starts marked, so each checked field must have been written by the call.
        ResponseMessageRecord record = HartLine::MarkedRecord();
        EXPECT_EQ(c.call(bench.h(), &record), c.expected.result);
        EXPECT_EQ(bench.line.Error(), c.expected.error);
        // The last command is the plain command byte here, for every kind of ending, success,
        // refusal or silence.
        EXPECT_EQ(GetLastCommand(bench.h()), c.command);
        ExpectRecord(record, c.command, c.expected);
        const auto requests = bench.Requests();
        EXPECT_EQ(requests.size(), c.expected.requests);
        // Each repetition resends the first request unchanged: same command byte, same data.
        for (const auto& r : requests) {
            EXPECT_EQ(r.commandByte, c.command);
            EXPECT_EQ(r.data, c.data);
        }
        const hartsim::StoreFactory store = bench.Store();
        // resets and writes come from the device's store, so they show whether the device actually
        // carried the job out, not only what it answered.
        if (c.resets >= 0) {
            EXPECT_EQ(store.resets, static_cast<unsigned>(c.resets));
        }
        if (c.writes >= 0) {
            EXPECT_EQ(store.writes, static_cast<unsigned>(c.writes));
        }
    }
}

// With interval 0 there is no pause to skip, so the 200 ms limit is used up by the exchanges
// themselves: the call takes at least 190 ms, keeps getting 34, and sends two or more requests.
TEST_F(FactoryCommands, IntervalZeroEndsByTheLimitOfElapsedTime) {
    Bench bench(kDelayedType, Ini(200, 0), [](hartsim::Device& d, std::vector<hartsim::Fault>&) {
        d.factory.runningAnswers = UINT_MAX;
    });
    ASSERT_TRUE(bench.connected);
    ResponseMessageRecord record = HartLine::MarkedRecord();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ResetToFactorySettings_LUMQ(bench.h(), &record), 0);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(190));
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_EQ(bench.line.Error(), HART_ERR_DEVICE_RESPONSE);
    EXPECT_EQ(record.responseCode, 34u);
    EXPECT_GE(bench.Requests().size(), 2u);
}

// A null record leaves the procedure nothing to repeat on: the device's first answer, 33, ends the
// call after one request with a device-response error.
TEST_F(FactoryCommands, WithoutARecordTheRepetitionRunsOneCycle) {
    Bench bench(kDelayedType);
    ASSERT_TRUE(bench.connected);
    EXPECT_EQ(WriteFactorySettings_LUMQ(bench.h(), nullptr), 0);
    EXPECT_EQ(bench.line.Error(), HART_ERR_DEVICE_RESPONSE);
    EXPECT_EQ(bench.Requests().size(), 1u);
}

TEST_F(FactoryCommands, TwoStepProcedures) {
    using hartsim::Fault;
    // The device answers code 8 to the one 136 request that follows after others.
    auto refuse = [](unsigned after) {
        return [after](hartsim::Device&, std::vector<Fault>& f) {
            f.push_back(OnCommand(136, after, 1));
            f.back().responseCodes = {8};
        };
    };
    // Puts 0xEE in the first data byte of each 137 answer; the write still succeeds, so that byte
    // is not checked.
    auto anyDataByte = [](hartsim::Device&, std::vector<Fault>& f) {
        f.push_back(OnCommand(137));
        f.back().mutateData = [](Bytes& data) { data.at(0) = 0xEE; };
    };
    // Every 136 request after the first goes unanswered; the procedure sends step 2 twice and then
    // gives up with a port-read error.
    auto secondSilent = [](hartsim::Device&, std::vector<Fault>& f) {
        f.push_back(OnCommand(136, 1));
        f.back().silent = true;
    };
    struct Case {
        const char* name;
        Call call;
        uint8_t command;
        DeviceSetup setup;
        Expected expected;
        // Step bytes expected in order: {1} then {2}, one entry per logged request.
        std::vector<Bytes> data; // one per request
    };
    const uint32_t dr = HART_ERR_DEVICE_RESPONSE;
    const uint32_t ok = MESSAGE_KIND_SUCCESS;
    const uint32_t err = MESSAGE_KIND_ERROR;
    // clang-format off
    const std::vector<Case> cases = {
        {"reset", ResetToFactorySettings, 136, {}, {1, 0, 2, 0, ok}, {{1}, {2}}},
        {"write, any data byte in the answer", WriteFactorySettings, 137, anyDataByte,
         {1, 0, 2, 0, ok}, {{1}, {2}}},
        {"first step refused: no second step", ResetToFactorySettings, 136, refuse(0),
         {0, dr, 1, 8, err}, {{1}}},
        {"second step refused", ResetToFactorySettings, 136, refuse(1), {0, dr, 2, 8, err},
         {{1}, {2}}},
        // The final lookup finds the last code that came, 0 of the first step.
        {"second step silent", ResetToFactorySettings, 136, secondSilent,
         {0, HART_ERR_PORT_READ, 3, 0, ok}, {{1}, {2}, {2}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench(kTwoStepType, Ini(), c.setup);
        ASSERT_TRUE(bench.connected);
        ResponseMessageRecord record = HartLine::MarkedRecord();
        EXPECT_EQ(c.call(bench.h(), &record), c.expected.result);
        EXPECT_EQ(bench.line.Error(), c.expected.error);
        EXPECT_EQ(GetLastCommand(bench.h()), c.command);
        ExpectRecord(record, c.command, c.expected);
        const auto requests = bench.Requests();
        // Asserted, not expected, because the loop below indexes c.data by the request count.
        ASSERT_EQ(requests.size(), c.expected.requests);
        for (std::size_t i = 0; i < requests.size(); ++i) {
            EXPECT_EQ(requests[i].commandByte, c.command);
            EXPECT_EQ(requests[i].data, c.data[i]);
        }
    }
}

// Real waits here: the pause between the steps is the setting as read at
// use, and there is none after a refused first step.
TEST_F(FactoryCommands, TwoStepPause) {
    // Overwrites the fixture's fast waits so the pauses really pass and the request times can be
    // compared.
    setenv("OMBREL_FAST_WAITS", "0", 1);
    Bench bench(kTwoStepType, Ini(300, 20, 20, 20));
    ASSERT_TRUE(bench.connected);
    // The pauses change after connecting: reset pause 5000, write pause 150; the write below waits
    // the new 150, not the 20 of the connection time.
    bench.line.SetIni(Ini(300, 20, 5000, 150));
    ResponseMessageRecord record;
    EXPECT_EQ(WriteFactorySettings(bench.h(), &record), 1);
    const auto requests = bench.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The received times are the simulator's, so the gap covers the pause between step 1 and step
    // 2.
    EXPECT_GE(requests[1].received - requests[0].received, std::chrono::milliseconds(150));
    EXPECT_EQ(bench.Store().writes, 1u);

    // With count 0 every 136 request is refused, so the reset stops after its first step.
    hartsim::Fault refuse = OnCommand(136);
    refuse.responseCodes = {8};
    bench.line.sim().AddFault(bench.device, refuse);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ResetToFactorySettings(bench.h(), &record), 0);
    // Under a second although the reset pause is now 5000 ms, since no pause follows a refused
    // first step.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Two write requests plus the single reset request.
    EXPECT_EQ(bench.Requests().size(), 3u);
}

// The device checks the step bytes itself: a second step without a first and
// any other byte are refused; the first step and then the second carry out.
TEST_F(FactoryCommands, DeviceChecksTheStepBytes) {
    struct Case {
        const char* name;
        int32_t (*call)(HHART, uint8_t, ResponseMessageRecord*);
        uint8_t command;
        Bytes steps;
        int32_t lastResult;
        uint32_t lastCode;
        unsigned carriedOut;
    };
    // Traces: reset 1,3,2 refuses 3 and then 2 as a second step without a first; write 1,1,2
    // repeats step 1 and carries out once; write 1,2,2 carries out, then the lone 2 is refused.
    const std::vector<Case> cases = {
        {"reset: 1, 2", C136_ResetToFactorySettings, 136, {1, 2}, 1, 0, 1},
        {"reset: 2 alone", C136_ResetToFactorySettings, 136, {2}, 0, 8, 0},
        {"reset: 1, 3, 2", C136_ResetToFactorySettings, 136, {1, 3, 2}, 0, 8, 0},
        {"write: 1, 1, 2", C137_WriteFactorySettings, 137, {1, 1, 2}, 1, 0, 1},
        {"write: 1, 2, 2", C137_WriteFactorySettings, 137, {1, 2, 2}, 0, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench(kTwoStepType);
        ASSERT_TRUE(bench.connected);
        ResponseMessageRecord record;
        // -1 is never a result of the call, so a case without steps would fail here.
        int32_t result = -1;
        for (uint8_t step : c.steps)
            result = c.call(bench.h(), step, &record);
        EXPECT_EQ(result, c.lastResult);
        EXPECT_EQ(record.responseCode, c.lastCode);
        EXPECT_EQ(GetLastCommand(bench.h()), c.command);
        const hartsim::StoreFactory store = bench.Store();
        // Each case touches only one counter, chosen by its command.
        EXPECT_EQ(c.command == 136 ? store.resets : store.writes, c.carriedOut);
    }
}

// A device of type 0xF962 takes command 136 with its guard byte at once.
TEST_F(FactoryCommands, GuardedResetIsOneCommand) {
    // The device's guard byte is 0x5A; a reset with any other byte is refused with code 8 and
    // nothing is carried out.
    Bench bench(0xF962, Ini(),
                [](hartsim::Device& d, std::vector<hartsim::Fault>&) { d.factory.guard = 0x5A; });
    ASSERT_TRUE(bench.connected);
    ResponseMessageRecord record;
    EXPECT_EQ(C136_ResetToFactorySettings(bench.h(), 0x11, &record), 0);
    EXPECT_EQ(record.responseCode, 8u);
    EXPECT_EQ(C136_ResetToFactorySettings(bench.h(), 0x5A, &record), 1);
    EXPECT_EQ(bench.Store().resets, 1u);
}

// Real waits: a device whose job runs for a time answers 34 until it is done.
TEST_F(FactoryCommands, DelayedJobRunsForATime) {
    // Real waits again: the device reaches 0 only once its 150 ms job time has passed, not after a
    // number of answers.
    setenv("OMBREL_FAST_WAITS", "0", 1);
    // Limit 2000 and interval 40 leave enough cycles for the 150 ms job to finish within the
    // limit.
    Bench bench(kDelayedType, Ini(2000, 40), [](hartsim::Device& d, std::vector<hartsim::Fault>&) {
        d.factory.runningTime = std::chrono::milliseconds(150);
    });
    ASSERT_TRUE(bench.connected);
    ResponseMessageRecord record;
    EXPECT_EQ(WriteFactorySettings_LUMQ(bench.h(), &record), 1);
    const auto requests = bench.Requests();
    ASSERT_GE(requests.size(), 3u);
    // At least three requests and at least 150 ms from the first to the last: the procedure kept
    // asking until the job was done.
    EXPECT_GE(requests.back().received - requests.front().received, std::chrono::milliseconds(150));
    EXPECT_EQ(bench.Store().writes, 1u);
}

TEST_F(FactoryCommands, SingleStepsWithVariantKeys) {
    struct Case {
        int32_t (*call)(HHART, ResponseMessageRecord*);
        uint8_t command;
    };
    for (const Case& c :
         {Case{C136_ResetToFactorySettings_LUMQ, 136}, Case{C123_WriteFactorySettings_LUMQ, 123}}) {
        SCOPED_TRACE(c.command);
        Bench bench(kDelayedType);
        ASSERT_TRUE(bench.connected);
        ResponseMessageRecord record = HartLine::MarkedRecord();
        // Code 33 has rows only under the variant keys: the lookup found one.
        EXPECT_EQ(c.call(bench.h(), &record), 0);
        EXPECT_EQ(record.command, c.command);
        EXPECT_EQ(record.responseCode, 33u);
        EXPECT_EQ(record.kind, MESSAGE_KIND_ERROR);
        EXPECT_EQ(GetLastCommand(bench.h()), c.command);
        // The second call gets 34, as the device is now busy, and still returns 0.
        EXPECT_EQ(c.call(bench.h(), &record), 0);
        EXPECT_EQ(record.responseCode, 34u);
        const auto requests = bench.Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].commandByte, c.command);
        // The single steps send no data, unlike the password procedures.
        EXPECT_TRUE(requests[0].data.empty());
    }
}

// A write keeps the present configuration; a reset puts it back.
TEST_F(FactoryCommands, ResetRestoresWhatTheWriteKept) {
    // Sets the tag and the damping, the two values compared as the device's configuration.
    auto configure = [](const std::string& tag, float damping) {
        return [=](hartsim::Device& d) {
            d.universal.tag = hartsim::PackedArray<6>(tag);
            d.common.damping = damping;
        };
    };
    auto configuration = [](hartsim::Device& d) {
        return std::make_pair(d.universal.tag, d.common.damping);
    };
    {
        Bench bench(kTwoStepType);
        ASSERT_TRUE(bench.connected);
        ResponseMessageRecord record;
        // Configured after connecting and before the write, so the write keeps "KEPT" and 2.5.
        bench.line.sim().WithDevice(bench.device, configure("KEPT", 2.5f));
        ASSERT_EQ(WriteFactorySettings(bench.h(), &record), 1);
        bench.line.sim().WithDevice(bench.device, configure("CHANGED", 7.0f));
        ASSERT_EQ(ResetToFactorySettings(bench.h(), &record), 1);
        // After the change to "CHANGED" and 7.0, the reset puts back exactly what the write kept.
        EXPECT_EQ(bench.line.sim().WithDevice(bench.device, configuration),
                  std::make_pair(hartsim::PackedArray<6>("KEPT"), 2.5f));
    }
    {
        // A password device that was never written: runningAnswers 0 makes it answer 33 then 0,
        // and the reset should restore its configuration as made.
        Bench bench(kPasswordType, Ini(), [](hartsim::Device& d, std::vector<hartsim::Fault>&) {
            d.factory.runningAnswers = 0;
        });
        ASSERT_TRUE(bench.connected);
        const auto asMade = bench.line.sim().WithDevice(bench.device, configuration);
        ResponseMessageRecord record;
        bench.line.sim().WithDevice(bench.device, configure("CHANGED", 7.0f));
        ASSERT_EQ(ResetToFactorySettings_PASS(bench.h(), 0x1234, &record), 1);
        EXPECT_EQ(bench.line.sim().WithDevice(bench.device, configuration), asMade);
    }
}

// Closed port, unknown address, null handle: nothing is sent, the record and
// the key stay as they were.
TEST_F(FactoryCommands, RefusalsBeforeAnyExchange) {
    // The six procedures in one form; the password ones get password 1, since no request is sent
    // to check it.
    const std::vector<std::pair<const char*, Call>> procedures = {
        {"ResetToFactorySettings", ResetToFactorySettings},
        {"WriteFactorySettings", WriteFactorySettings},
        {"ResetToFactorySettings_LUMQ", ResetToFactorySettings_LUMQ},
        {"WriteFactorySettings_LUMQ", WriteFactorySettings_LUMQ},
        {"ResetToFactorySettings_PASS",
         [](HHART h, ResponseMessageRecord* r) { return ResetToFactorySettings_PASS(h, 1, r); }},
        {"WriteFactorySettings_PASS",
         [](HHART h, ResponseMessageRecord* r) { return WriteFactorySettings_PASS(h, 1, r); }},
    };
    // The port is not opened here; the first round runs with no connection at all.
    HartLine line(Ini());
    line.Add(hartsim::DeviceProfile{});
    const ResponseMessageRecord marked = HartLine::MarkedRecord();
    // Each refusal returns 0, sets the expected error, leaves the last command at 0 and the whole
    // record byte for byte as marked; a null handle is refused as well.
    auto refuses = [&](const Call& call, uint32_t error) {
        ResponseMessageRecord record = marked;
        EXPECT_EQ(call(line.handle(), &record), 0);
        EXPECT_EQ(line.Error(), error);
        EXPECT_EQ(GetLastCommand(line.handle()), 0u);
        EXPECT_EQ(std::memcmp(&record, &marked, sizeof record), 0);
        EXPECT_EQ(call(0, &record), 0);
    };
    for (const auto& [name, call] : procedures) {
        SCOPED_TRACE(name);
        refuses(call, HART_ERR_NOT_CONNECTED);
    }
    // The port is open after this, but no device address is known, so the second round fails with
    // HART_ERR_NO_ADDRESS.
    ASSERT_EQ(ConnectMExFast(line.handle(), line.port().c_str(), 0, 1), 1);
    for (const auto& [name, call] : procedures) {
        SCOPED_TRACE(name);
        refuses(call, HART_ERR_NO_ADDRESS);
    }
    // A single step keeps its variant key after such a refusal.
    ResponseMessageRecord record = marked;
    EXPECT_EQ(C123_WriteFactorySettings_LUMQ(line.handle(), &record), 0);
    // The single step sets this key even when refused, while the procedures above left the last
    // command at 0.
    EXPECT_EQ(GetLastCommand(line.handle()), 0x1007Bu);
    EXPECT_EQ(std::memcmp(&record, &marked, sizeof record), 0);
    // No request reached the simulator in either round or from this single step.
    EXPECT_TRUE(line.sim().Requests().empty());
}
