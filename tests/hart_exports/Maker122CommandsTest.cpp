// The maker's commands 122 to 135 and the pressure calibration write, end to
// end against the simulated devices.
#include "HartLine.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using testsupport::HartLine;

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// Lengths of the coefficient blocks, indexed by block number 0 to 8. For example, block 2 is 240
// bytes, which is why the block test's scratch buffer is 240 bytes long.
constexpr uint8_t kBlockLength[9] = {89, 26, 240, 20, 1, 28, 16, 16, 4};

// Builds a simulated device whose deviceId is 0x000101 plus its polling address, so two devices on
// one line get distinct identifiers (poll 1 gives 0x000102). The full address of a poll-0 device
// of type 0xE19A therefore reads E1 9A 00 01 01.
hartsim::DeviceProfile Profile(uint16_t type, uint8_t deviceRevision = 1,
                               uint8_t hardwareRevision = 1, uint8_t poll = 0) {
    hartsim::DeviceProfile p;
    p.expandedType = type;
    p.deviceId = 0x000101 + poll;
    p.deviceRevision = deviceRevision;
    p.hardwareRevision = hardwareRevision;
    p.pollingAddress = poll;
    return p;
}

// A line with one device, connected, its log cleared.
class Line : public HartLine {
public:
    // Adds the device, connects at its polling address, then clears the simulator log. Because the
    // connect exchange is cleared, Sent() and OnlyRequest() see only the requests made by the test
    // body.
    explicit Line(const hartsim::DeviceProfile& profile,
                  const std::string& ini = testsupport::ShortTimeoutsIni())
        : HartLine(ini) {
        device_ = Add(profile);
        connected_ = Connect(profile.pollingAddress);
        sim().Log().Clear();
    }
    // Tests ASSERT on this before their first call, so a failed connect stops the test instead of
    // cascading into unrelated failures.
    bool connected() const { return connected_; }
    HHART h() const { return handle(); }

    // Runs f on this device's maker122 store inside sim().WithDevice and returns whatever f
    // returns. A lambda that only reads gives back stored state; a lambda that assigns changes
    // what the simulated device answers next.
    template <typename F>
    decltype(auto) Store(F&& f) {
        return sim().WithDevice(
            device_, [&](hartsim::Device& d) -> decltype(auto) { return f(d.maker122); });
    }
    // Every fault is attached to this line's one device, the index kept from Add.
    void Fault(hartsim::Fault fault) { sim().AddFault(device_, std::move(fault)); }
    // One fault on the next request of the command.
    void MutateNext(uint16_t command, std::function<void(Bytes&)> mutate) {
        hartsim::Fault f;
        f.command = command;
        f.count = 1;
        f.mutateData = std::move(mutate);
        Fault(std::move(f));
    }
    std::vector<hartsim::LoggedRequest> Sent() { return sim().Requests(); }
    // The data of the only request sent since the log was last cleared.
    Bytes OnlyRequest() {
        auto log = Sent();
        EXPECT_EQ(log.size(), 1u);
        Bytes data = log.empty() ? Bytes{} : log.back().data;
        sim().Log().Clear();
        return data;
    }

private:
    // Index returned by Add; Store and Fault use it to reach this device in the simulator.
    std::size_t device_ = 0;
    bool connected_ = false;
};

// Long waits (the second before command 126's answer, the delayed-response
// pauses) return at once while this lives.
class FastWaits {
public:
    // The overwrite flag 1 sets the variable even if it is already set. Tests that need real
    // timing unset it themselves, because another test's FastWaits may have left it behind.
    FastWaits() { setenv("OMBREL_FAST_WAITS", "1", 1); }
    ~FastWaits() { unsetenv("OMBREL_FAST_WAITS"); }
    // Copying is deleted so a copy's destructor cannot unset the variable while the original still
    // lives.
    FastWaits(const FastWaits&) = delete;
    FastWaits& operator=(const FastWaits&) = delete;
};

// textLength counts a trailing terminator, so only textLength - 1 bytes are taken; a length of 0
// gives the empty string. Converting CP1251 to UTF-8 lets the text compare with the UTF-8 literals
// in the tests.
std::string Text(const ResponseMessageRecord& r) {
    return r.textLength ? platform::Cp1251ToUtf8(std::string(r.text, r.textLength - 1)) : "";
}

// Byte i of block b is b * 16 + i, cut to 8 bits; block 1 with length 3 gives 16, 17, 18. The
// block test expects each read of blocks 0 to 7 to equal this pattern.
Bytes Pattern(uint8_t block, std::size_t length) {
    Bytes b(length);
    for (std::size_t i = 0; i < length; ++i)
        b[i] = static_cast<uint8_t>(block * 16 + i);
    return b;
}

// The test line's short time-outs with the delayed-response repetition at its
// defaults: a limit of 10 s, a pause of 1 s.
std::string DelayedResponseDefaultsIni() {
    std::string ini = testsupport::ShortTimeoutsIni();
    // Both search strings are exactly 27 characters, so each replace swaps the whole key=value
    // pair. If a key were missing from the ini, find returns npos and std::string::replace throws
    // out_of_range.
    ini.replace(ini.find("MaxTimeSendFunctionLUMQ=300"), 27, "MaxTimeSendFunctionLUMQ=10000");
    ini.replace(ini.find("IntervalSendFunctionLUMQ=20"), 27, "IntervalSendFunctionLUMQ=1000");
    return ini;
}

// Whole milliseconds elapsed on the steady clock, which the tests compare against wait bounds.
long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

} // namespace

// For each block: read at the exact length, read one byte short, write at the exact length, and
// write one byte long. Only the exact-length calls reach the device.
TEST(Maker122, CoefficientBlocksByNumberAndLength) {
    FastWaits fast;
    Line line(Profile(0xE19A));
    ASSERT_TRUE(line.connected());
    auto rec = HartLine::MarkedRecord();
    for (uint8_t block = 0; block < 9; ++block) {
        SCOPED_TRACE("block " + std::to_string(block));
        const uint32_t len = kBlockLength[block];
        // 240 bytes is the largest block. The 0xEE fill shows which bytes a read actually wrote.
        Bytes buf(240, 0xEE);
        // 77 is not a block length, so the check below proves the read sets outLength.
        uint32_t outLength = 77;

        // Read: blocks 0 to 7 only, at their own length.
        const int32_t read =
            C125_ReadCalibrCoeff(line.h(), block, buf.data(), len, &outLength, &rec);
        // Blocks 0 to 7 can be read; block 8 (4 bytes) can only be written, and its read is
        // refused before anything is sent.
        if (block < 8) {
            ASSERT_EQ(read, 1) << std::hex << line.Error();
            EXPECT_EQ(outLength, len);
            EXPECT_EQ(Bytes(buf.begin(), buf.begin() + len), Pattern(block, len));
            EXPECT_EQ(line.OnlyRequest(), Bytes{block});
        } else {
            EXPECT_EQ(read, 0);
            EXPECT_EQ(line.Error(), HART_ERR_BAD_ARGUMENT);
            EXPECT_TRUE(line.Sent().empty());
        }
        // A read one byte short fails. For block 8 the error is still BAD_ARGUMENT, so the block
        // number is checked before the size.
        EXPECT_EQ(C125_ReadCalibrCoeff(line.h(), block, buf.data(), len - 1, &outLength, &rec), 0);
        EXPECT_EQ(line.Error(), block < 8 ? HART_ERR_BAD_SIZE : HART_ERR_BAD_ARGUMENT);

        // Write: blocks 0 to 8, byte count length + 1, the echo comes back.
        Bytes sent(len);
        for (uint32_t i = 0; i < len; ++i)
            sent[i] = static_cast<uint8_t>(0xC0 + i);
        // buf now holds the data to send, because the write copies the device's echo back into the
        // same buffer.
        buf.assign(sent.begin(), sent.end());
        outLength = 0;
        ASSERT_EQ(C126_WriteCalibrCoeff(line.h(), block, buf.data(), len, &outLength, &rec), 1)
            << std::hex << line.Error();
        EXPECT_EQ(outLength, len);
        // The request on the wire is the block number followed by the data, one byte longer than
        // the block.
        Bytes request{block};
        request.insert(request.end(), sent.begin(), sent.end());
        EXPECT_EQ(line.OnlyRequest(), request);
        // The simulated device stored exactly the bytes sent, with the block number stripped.
        EXPECT_EQ(line.Store([&](auto& s) { return s.coefficientBlocks[block]; }), sent);
        // One byte too many is refused with BAD_SIZE, and nothing goes out.
        EXPECT_EQ(C126_WriteCalibrCoeff(line.h(), block, buf.data(), len + 1, &outLength, &rec), 0);
        EXPECT_EQ(line.Error(), HART_ERR_BAD_SIZE);
        EXPECT_TRUE(line.Sent().empty());
    }
    uint8_t one = 0;
    uint32_t outLength = 0;
    // Block 9 is past the last block, so the write is refused as a bad argument before any
    // exchange.
    EXPECT_EQ(C126_WriteCalibrCoeff(line.h(), 9, &one, 1, &outLength, &rec), 0);
    EXPECT_EQ(line.Error(), HART_ERR_BAD_ARGUMENT);
    EXPECT_TRUE(line.Sent().empty());
}

TEST(Maker122, CoefficientWriteTakesTheDevicesEchoAndChecksItsBlockNumber) {
    FastWaits fast;
    Line line(Profile(0xE19A));
    ASSERT_TRUE(line.connected());
    auto rec = HartLine::MarkedRecord();
    Bytes buf(28, 0x11);
    uint32_t outLength = 0;

    // The device keeps other bytes than it was sent: the caller gets them.
    line.MutateNext(126, [](Bytes& d) { d[5] = 0x99; });
    ASSERT_EQ(C126_WriteCalibrCoeff(line.h(), 5, buf.data(), 28, &outLength, &rec), 1);
    Bytes expected(28, 0x11);
    expected[4] = 0x99;
    EXPECT_EQ(buf, expected);
    EXPECT_EQ(outLength, 28u);

    // A wrong block number in the echo: nothing is copied, the record is filled.
    buf.assign(28, 0x22);
    outLength = 0;
    // A fresh marked record reads 0xA5A5A5A5 as its command until a call fills it, so filling it
    // here can be seen.
    rec = HartLine::MarkedRecord();
    // The echo names block 6 instead of the 5 that was sent. The call fails with BAD_ANSWER and
    // leaves buf and outLength untouched, yet the record shows command 126 with a success kind,
    // since the device itself answered without error.
    line.MutateNext(126, [](Bytes& d) { d[0] = 6; });
    EXPECT_EQ(C126_WriteCalibrCoeff(line.h(), 5, buf.data(), 28, &outLength, &rec), 0);
    EXPECT_EQ(line.Error(), HART_ERR_BAD_ANSWER);
    EXPECT_EQ(buf, Bytes(28, 0x22));
    EXPECT_EQ(outLength, 0u);
    EXPECT_EQ(rec.command, 126u);
    EXPECT_EQ(rec.kind, MESSAGE_KIND_SUCCESS);
}

TEST(Maker122, LumqCoefficientWriteLayoutAndComparedEcho) {
    FastWaits fast;
    Line line(Profile(0xE30E));
    ASSERT_TRUE(line.connected());
    // The 52-byte wire layout is built from this structure. Byte 0 is the sensor type, bytes 1 to
    // 36 are the nine coefficients and bytes 37 to 39 are the serial number. Bytes 40 to 51 are
    // the three limits.
    S_CalibrCoeffWrite_LUMQ w{};
    w.sensorType = 7;
    for (uint32_t n = 0; n < 9; ++n)
        w.coefficients[n] = 0xA0B0C0D0u + n;
    w.serialNumber[0] = 0x01;
    w.serialNumber[1] = 0x02;
    w.serialNumber[2] = 0x03;
    w.lowerLimit = -100.0f; // 0xC2C80000
    w.upperLimit = 100.0f;
    w.minimumSpan = 10.0f;
    uint32_t spare = 0;
    auto rec = HartLine::MarkedRecord();

    ASSERT_EQ(C126_WriteCalibrCoeff_LUMQ(line.h(), &w, 52, &spare, &rec), 1)
        << std::hex << line.Error();
    const Bytes wire = line.OnlyRequest();
    ASSERT_EQ(wire.size(), 52u);
    EXPECT_EQ(wire[0], 7);
    // Coefficient 0, 0xA0B0C0D0, goes out most significant byte first.
    EXPECT_EQ(Bytes(wire.begin() + 1, wire.begin() + 5), (Bytes{0xA0, 0xB0, 0xC0, 0xD0}));
    // The serial number is sent reversed (serialNumber[0] goes last), followed by the first three
    // bytes of lowerLimit in big-endian order. The simulated device stores the serial number in
    // that reversed order.
    EXPECT_EQ(Bytes(wire.begin() + 37, wire.begin() + 44),
              (Bytes{0x03, 0x02, 0x01, 0xC2, 0xC8, 0x00, 0x00}));
    EXPECT_EQ(line.Store([](auto& s) { return s.sensorSerial; }),
              (std::array<uint8_t, 3>{3, 2, 1}));

    // Data bytes 0 to 41 of the echo are compared, 42 to 51 are not.
    const struct {
        std::size_t changed;
        int32_t result;
    } cases[] = {{0, 0}, {41, 0}, {42, 1}, {51, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("echo byte " + std::to_string(c.changed));
        // Flipping the low bit of one echo byte on each side of the boundary (0 and 41 against 42
        // and 51) shows exactly where the comparison stops.
        line.MutateNext(126, [&](Bytes& d) { d[c.changed] ^= 0x01; });
        EXPECT_EQ(C126_WriteCalibrCoeff_LUMQ(line.h(), &w, 52, &spare, &rec), c.result);
        // A successful call clears the last error to 0, and a failing one still fills the record
        // with command 126.
        EXPECT_EQ(line.Error(), c.result ? 0u : HART_ERR_BAD_ANSWER);
        EXPECT_EQ(rec.command, 126u);
    }
    // 51 bytes, one short of the layout, is refused with BAD_SIZE.
    EXPECT_EQ(C126_WriteCalibrCoeff_LUMQ(line.h(), &w, 51, &spare, &rec), 0);
    EXPECT_EQ(line.Error(), HART_ERR_BAD_SIZE);

    // What was written reads back through the 37-byte record.
    S_CalibrCoeff_LUMQ r{};
    uint32_t outLength = 99;
    // The 37-byte record is the sensor type plus the nine coefficients. outLength goes from 99 to
    // 0 on this successful read.
    ASSERT_EQ(C125_ReadCalibrCoeff_LUMQ(line.h(), &r, 37, &outLength, &rec), 1);
    EXPECT_EQ(r.sensorType, 7);
    for (uint32_t n = 0; n < 9; ++n)
        EXPECT_EQ(uint32_t{r.coefficients[n]}, 0xA0B0C0D0u + n);
    EXPECT_EQ(outLength, 0u);
}

TEST(Maker122, WriteLongAddrSendsTheIdentifierMostSignificantFirst) {
    Line line(Profile(0xE19A));
    ASSERT_TRUE(line.connected());
    auto rec = HartLine::MarkedRecord();
    // A null identifier is refused as a bad argument before any request is sent.
    EXPECT_EQ(C124_WriteLongAddr(line.h(), nullptr, &rec), 0);
    EXPECT_EQ(line.Error(), HART_ERR_BAD_ARGUMENT);
    EXPECT_TRUE(line.Sent().empty());

    // The identifier is given least significant byte first: 0x00012C is 300.
    const uint8_t id[3] = {0x2C, 0x01, 0x00}; // 300
    ASSERT_EQ(C124_WriteLongAddr(line.h(), id, &rec), 1) << std::hex << line.Error();
    // On the wire the same three bytes appear reversed, most significant first.
    EXPECT_EQ(line.OnlyRequest(), (Bytes{0x00, 0x01, 0x2C}));
    EXPECT_EQ(rec.command, 124u);

    // The library keeps the old address; the device now answers at its new one.
    uint8_t address[5] = {};
    ASSERT_EQ(GetFullAddr(line.h(), sizeof address, address), 1);
    EXPECT_EQ(Bytes(address, address + 5), (Bytes{0xE1, 0x9A, 0x00, 0x01, 0x01}));
    // Reconnecting re-reads the device, and only then does the full address end in 00 01 2C.
    ASSERT_TRUE(line.Connect());
    ASSERT_EQ(GetFullAddr(line.h(), sizeof address, address), 1);
    EXPECT_EQ(Bytes(address, address + 5), (Bytes{0xE1, 0x9A, 0x00, 0x01, 0x2C}));
}

TEST(Maker122, PressureCalibrationWriteRepeatsWhileDelayed) {
    FastWaits fast;
    Line line(Profile(0xE330), DelayedResponseDefaultsIni());
    ASSERT_TRUE(line.connected());
    S_CalibrationParameters_PRESSURE params{};
    params.block = 1;
    for (std::size_t i = 0; i < 240; ++i)
        params.content[i] = static_cast<uint8_t>(255 - i);
    uint32_t spare = 0;

    // A wrong size sends nothing, leaves the record and the variant key.
    auto rec = HartLine::MarkedRecord();
    // 240 bytes is one short of the block byte plus 240 content bytes, so the call fails before
    // any exchange. The last command shows the variant key 0x1007E, which is 0x10000 plus 126, and
    // the record is left with its mark.
    EXPECT_EQ(WriteCalibrationParameters_PRESSURE(line.h(), 1, &params, 240, &spare, &rec), 0);
    EXPECT_EQ(line.Error(), HART_ERR_BAD_SIZE);
    EXPECT_EQ(GetLastCommand(line.h()), 0x1007Eu);
    EXPECT_EQ(rec.command, 0xA5A5A5A5u);
    EXPECT_TRUE(line.Sent().empty());

    hartsim::Fault delayed;
    delayed.command = 126;
    // Two answers with response code 34 and then one with 0 make the write go out three times
    // before it succeeds.
    delayed.responseCodes = {34, 34, 0};
    line.Fault(delayed);
    const auto start = Clock::now();
    // The whole 241-byte parameters structure goes out as it is. The page stored is therefore
    // params.block (1), not the page argument 0, as the pressurePages.at(1) check below confirms.
    EXPECT_EQ(WriteCalibrationParameters_PRESSURE(line.h(), 0, &params, 241, &spare, &rec), 1)
        << std::hex << line.Error();
    // The ini sets a 1000 ms pause between repetitions, but FastWaits makes those pauses return at
    // once, so three attempts still finish within a second.
    EXPECT_LT(MsSince(start), 1000);
    const auto sent = line.Sent();
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& r : sent) {
        ASSERT_EQ(r.data.size(), 241u);
        EXPECT_EQ(0, std::memcmp(r.data.data(), &params, 241));
    }
    EXPECT_EQ(line.Error(), 0u);
    // After success the last command is the plain number 126, no longer the variant key.
    EXPECT_EQ(GetLastCommand(line.h()), 126u);
    EXPECT_EQ(rec.command, 126u);
    EXPECT_EQ(rec.responseCode, 0u);
    EXPECT_EQ(rec.kind, MESSAGE_KIND_SUCCESS);
    EXPECT_EQ(line.Store([](auto& s) { return s.pressurePages.at(1); }),
              Bytes(params.content, params.content + 240));

    // The page reads back, the echoed page number in byte 0 as it came.
    S_CalibrationParameters_PRESSURE read{};
    uint32_t outLength = 5;
    // The answer's page byte is changed to 2, and read.block takes it unchecked. outLength goes
    // from 5 to 0.
    line.MutateNext(125, [](Bytes& d) { d[0] = 2; });
    ASSERT_EQ(C125_ReadCalibrationParameters_PRESSURE(line.h(), 1, &read, 241, &outLength, &rec),
              1);
    EXPECT_EQ(read.block, 2);
    EXPECT_EQ(0, std::memcmp(read.content, params.content, 240));
    EXPECT_EQ(outLength, 0u);
    EXPECT_EQ(GetLastCommand(line.h()), 125u);
}

// Real waits: a write refused for its size is not repeated, although the
// record still shows the 34 that an earlier write left there.
TEST(Maker122, PressureCalibrationWriteRefusedBeforeItsExchangeIsNotRepeated) {
    // Unsetting the variable gives real pauses, so any repetition of the write would show up as at
    // least a 1000 ms pause.
    unsetenv("OMBREL_FAST_WAITS");
    Line line(Profile(0xE330), DelayedResponseDefaultsIni());
    ASSERT_TRUE(line.connected());
    S_CalibrationParameters_PRESSURE params{};
    uint32_t spare = 0;
    auto rec = HartLine::MarkedRecord();
    // A 34 already in the record must not trigger a repeat; the size refusal comes first, and the
    // elapsed time stays under 500 ms.
    rec.responseCode = 34;
    const auto start = Clock::now();
    EXPECT_EQ(WriteCalibrationParameters_PRESSURE(line.h(), 0, &params, 240, &spare, &rec), 0);
    EXPECT_LT(MsSince(start), 500);
    EXPECT_EQ(line.Error(), HART_ERR_BAD_SIZE);
    EXPECT_TRUE(line.Sent().empty());
}

// The transaction waits a second before it reads the answer to plain command
// 126; the pressure write (its variant key) does not.
TEST(Maker122, OnlyPlainCommand126WaitsASecondForItsAnswer) {
    unsetenv("OMBREL_FAST_WAITS");
    // Two devices on one line, at polling addresses 0 and 1, each reached by connecting to its own
    // address.
    HartLine line;
    line.Add(Profile(0xF962, 1, 1, 0));
    line.Add(Profile(0xE330, 1, 1, 1));
    auto rec = HartLine::MarkedRecord();
    uint32_t spare = 0;

    ASSERT_TRUE(line.Connect(0));
    const Bytes data = Pattern(9, 53);
    auto start = Clock::now();
    // With real waits, the plain command-126 write takes at least a second before its answer is
    // read.
    EXPECT_EQ(C126_WriteCalibrationData(line.handle(), 0, data.data(), 53, &spare, &rec), 1)
        << std::hex << line.Error();
    EXPECT_GE(MsSince(start), 1000);
    EXPECT_EQ(line.sim().WithDevice(0,
                                    [](hartsim::Device& d) {
                                        // The stored page may be longer than the 53 bytes written,
                                        // so only its first 53 bytes are compared. at(0) throws if
                                        // page 0 was never stored.
                                        const Bytes& page = d.maker122.calibrationDataPages.at(0);
                                        return Bytes(page.begin(), page.begin() + 53);
                                    }),
              data);

    ASSERT_TRUE(line.Connect(1));
    S_CalibrationParameters_PRESSURE params{};
    params.block = 1;
    start = Clock::now();
    // The pressure write uses command 126 too, yet it finishes well under the one-second wait.
    EXPECT_EQ(WriteCalibrationParameters_PRESSURE(line.handle(), 1, &params, 241, &spare, &rec), 1)
        << std::hex << line.Error();
    EXPECT_LT(MsSince(start), 500);
}

TEST(Maker122, CalibrationDataNeverOverrunsAFrameOrTheCallersBuffer) {
    FastWaits fast;
    Line line(Profile(0xF962));
    ASSERT_TRUE(line.connected());
    auto rec = HartLine::MarkedRecord();
    uint32_t spare = 0;
    const Bytes data(255, 0x5A);

    // 254 data bytes and the block number fill the byte count; one more would wrap it.
    EXPECT_EQ(C126_WriteCalibrationData(line.h(), 1, data.data(), 255, &spare, &rec), 0);
    EXPECT_EQ(line.Error(), HART_ERR_BAD_SIZE);
    EXPECT_TRUE(line.Sent().empty());
    EXPECT_EQ(rec.command, 0xA5A5A5A5u);
    // The 255-byte request is sent but fails, and the record is filled with command 126, unlike
    // the refusal above, which left it marked.
    EXPECT_EQ(C126_WriteCalibrationData(line.h(), 1, data.data(), 254, &spare, &rec), 0);
    EXPECT_EQ(line.OnlyRequest().size(), 255u);
    EXPECT_EQ(line.Error(), HART_ERR_DEVICE_RESPONSE); // more than the device's page
    EXPECT_EQ(rec.command, 126u);

    // The page reads back at the caller's size, its positions last first.
    Bytes page(64);
    uint32_t outLength = 0;
    // A 64-byte read of page 2 fills the caller's buffer and sets outLength to 64.
    ASSERT_EQ(C125_ReadCalibrationData(line.h(), 2, page.data(), 64, &outLength, &rec), 1);
    const Bytes stored = line.Store([](auto& s) { return s.calibrationDataPages.at(2); });
    // The bytes come back in reverse order of the stored page.
    EXPECT_EQ(page, Bytes(stored.rbegin(), stored.rend()));
    EXPECT_EQ(outLength, 64u);

    // A size no answer can carry is never taken for the length of a short
    // answer: not even of an answer without data whose check byte (read as
    // data byte 0) equals the block number asked for.
    hartsim::Fault empty;
    empty.command = 125;
    empty.responseCodes = {0, 0};
    // Every answer to command 125 is emptied of its data while the fault lasts.
    empty.mutateData = [](Bytes& d) { d.clear(); };
    line.Fault(empty);
    // The log is cleared so that sent[0] is the read below and its answer's last byte is the check
    // byte.
    line.sim().Log().Clear();
    EXPECT_EQ(C125_ReadCalibrationData(line.h(), 0, page.data(), 64, &outLength, &rec), 0);
    const auto sent = line.Sent();
    ASSERT_EQ(sent.size(), 1u);
    const uint8_t checkByte = sent[0].answer.back();
    // 9 is not a length the call could set, so the check below proves the call resets outLength on
    // failure.
    outLength = 9;
    // The block number asked for equals that check byte, and the size 0xFFFFFFFF can never fit an
    // answer. The read still fails with BAD_ANSWER and outLength becomes 0.
    EXPECT_EQ(
        C125_ReadCalibrationData(line.h(), checkByte, page.data(), 0xFFFFFFFFu, &outLength, &rec),
        0);
    EXPECT_EQ(line.Error(), HART_ERR_BAD_ANSWER);
    EXPECT_EQ(outLength, 0u);
}

// The family variant keys: their own message rows, then the plain number.
TEST(Maker122, VariantKeysFindTheFamilysRowsAndGiveThePlainNumberBack) {
    FastWaits fast;
    struct Case {
        const char* name;
        uint16_t type;
        std::function<int32_t(HHART, ResponseMessageRecord*)> call;
        // keyWhenClosed is 0x10000 plus the plain number for the family variants, the plain number
        // for the common calls, and 0 for the pressure write.
        uint32_t keyWhenClosed; // what GetLastCommand gives after a closed-port refusal
        uint32_t plain;
        uint32_t code; // the device's refusal
        const char* text;
    };
    S_CalibrationParameters_PRESSURE params{};
    params.block = 9; // no such page
    uint32_t length = 0;
    const Case cases[] = {
        {"C125_ReadCalibrationParameters_PRESSURE", 0xE330,
         [&](HHART h, ResponseMessageRecord* r) {
             return C125_ReadCalibrationParameters_PRESSURE(h, 9, &params, 241, &length, r);
         },
         0x1007D, 125, 2, "Неверный индекс калибровочных коэффициентов"},
        {"WriteCalibrationParameters_PRESSURE", 0xE330,
         [&](HHART h, ResponseMessageRecord* r) {
             return WriteCalibrationParameters_PRESSURE(h, 9, &params, 241, &length, r);
         },
         0, 126, 2, "Неверный индекс калибровочных коэффициентов"},
        {"C129_WriteParamCurrentOut_LUMQ", 0xE30E,
         [](HHART h, ResponseMessageRecord* r) {
             return C129_WriteParamCurrentOut_LUMQ(h, 1, 0, 2.0f, 22.0f, r);
         },
         0x10081, 129, 12, "Значение тока ошибки низкого уровня слишком мало."},
        {"C129_WriteParamCurrentOut", 0xE19A,
         [](HHART h, ResponseMessageRecord* r) {
             return C129_WriteParamCurrentOut(h, 1, 0, 2.0f, 22.0f, r);
         },
         129, 129, 14, "Значение тока ошибки низкого уровня слишком мало."},
        {"C131_WriteParamSqrtRelation_LUMQ", 0xE30E,
         [](HHART h, ResponseMessageRecord* r) {
             return C131_WriteParamSqrtRelation_LUMQ(h, -1.0f, 30.0f, 1.0f, r);
         },
         0x10083, 131, 28, "Значение линеаризации и порога отсечки вне допустимых пределах."},
        {"C131_WriteParamSqrtRelation", 0xE19A,
         [](HHART h, ResponseMessageRecord* r) {
             return C131_WriteParamSqrtRelation(h, -1.0f, 30.0f, 1.0f, r);
         },
         131, 131, 8, "Значение линеаризации слишком мало."},
    };
    // Each case gets a fresh line whose device is added but not yet connected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HartLine line;
        line.Add(Profile(c.type));
        auto rec = HartLine::MarkedRecord();
        // The refusal on a closed port leaves the record with its mark and does not overwrite the
        // last command key.
        EXPECT_EQ(c.call(line.handle(), &rec), 0);
        EXPECT_EQ(line.Error(), HART_ERR_NOT_CONNECTED);
        EXPECT_EQ(GetLastCommand(line.handle()), c.keyWhenClosed);
        EXPECT_EQ(rec.command, 0xA5A5A5A5u);

        ASSERT_TRUE(line.Connect());
        // After connecting, the device refuses the values. The error, response code and record all
        // carry the plain command number, and the device's message text is checked in UTF-8.
        EXPECT_EQ(c.call(line.handle(), &rec), 0);
        EXPECT_EQ(line.Error(), HART_ERR_DEVICE_RESPONSE);
        EXPECT_EQ(GetResponseCode(line.handle()), c.code);
        EXPECT_EQ(GetLastCommand(line.handle()), c.plain);
        EXPECT_EQ(rec.command, c.plain);
        EXPECT_EQ(rec.responseCode, c.code);
        EXPECT_EQ(rec.kind, MESSAGE_KIND_ERROR);
        EXPECT_EQ(Text(rec), c.text);
    }
}

TEST(Maker122, CommonLayoutsRoundTrip) {
    FastWaits fast;
    Line line(Profile(0xE19A));
    ASSERT_TRUE(line.connected());
    const HHART h = line.h();
    auto rec = HartLine::MarkedRecord();
    uint32_t spare = 0;

    // 122 and 123: the current-output coefficients.
    ASSERT_EQ(C123_SetCalibrK(h, 1.5f, -0.25f, &rec), 1) << std::hex << line.Error();
    // Two IEEE floats, each sent big-endian: 1.5f is 0x3FC00000 and -0.25f is 0xBE800000.
    EXPECT_EQ(line.OnlyRequest(), (Bytes{0x3F, 0xC0, 0, 0, 0xBE, 0x80, 0, 0}));
    float a = 0, b = 0;
    ASSERT_EQ(C122_GetCalibrK(h, &a, &b, &rec), 1);
    EXPECT_EQ(a, 1.5f);
    EXPECT_EQ(b, -0.25f);
    ASSERT_EQ(C123_WriteFactoryParameters(h, 0x5A, &rec), 1);
    // The single byte of the factory-parameters write lands in the device's lastFactoryGuard.
    EXPECT_EQ(line.Store([](auto& s) { return s.lastFactoryGuard; }), 0x5A);

    // 128 and 129: the current output; the five-value read does not fit here.
    ASSERT_EQ(C129_WriteParamCurrentOut(h, 3, 241, 3.5f, 21.5f, &rec), 1)
        << std::hex << line.Error();
    uint8_t type = 0, level = 0, kind = 0xEE;
    float low = 0, high = 0;
    ASSERT_EQ(C128_ReadParamCurrentOut(h, &type, &level, &low, &high, &rec), 1);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(level, 241);
    EXPECT_EQ(low, 3.5f);
    EXPECT_EQ(high, 21.5f);
    // This device answers command 128 with four values, so the five-value LUMQ read fails with
    // BAD_ANSWER and kind keeps its 0xEE.
    EXPECT_EQ(C128_ReadParamCurrentOutLUMQ(h, &type, &level, &low, &high, &kind, &rec), 0);
    EXPECT_EQ(line.Error(), HART_ERR_BAD_ANSWER);
    EXPECT_EQ(kind, 0xEE);

    // 130 and 131: the square-root relation.
    ASSERT_EQ(C131_WriteParamSqrtRelation(h, 50.0f, 2.5f, 0.5f, &rec), 1);
    float lin = 0, cutoff = 0, hysteresis = 0;
    ASSERT_EQ(C130_ReadParamSqrtRelation(h, &lin, &cutoff, &hysteresis, &rec), 1);
    EXPECT_EQ(lin, 50.0f);
    EXPECT_EQ(cutoff, 2.5f);
    EXPECT_EQ(hysteresis, 0.5f);

    // 132 and 133: three indication bytes as they are.
    line.sim().Log().Clear();
    // The three indication bytes go out unchanged, in structure order.
    const S_ParamIndication ind{0x01, 3, 2};
    ASSERT_EQ(C133_WriteParamIndication(h, &ind, 3, &spare, &rec), 1);
    EXPECT_EQ(line.OnlyRequest(), (Bytes{0x01, 3, 2}));
    S_ParamIndication indRead{};
    ASSERT_EQ(C132_ReadParamIndication(h, &indRead, 3, &spare, &rec), 1);
    EXPECT_EQ(0, std::memcmp(&indRead, &ind, 3));
    // A 7 in the second byte is refused by the device, and its message text is checked.
    const S_ParamIndication tooMany{0, 7, 2};
    EXPECT_EQ(C133_WriteParamIndication(h, &tooMany, 3, &spare, &rec), 0);
    EXPECT_EQ(Text(rec), "Количество знаков после запятой слишком велико.");

    // 134 and 135: the keypad password high byte first, then the access byte.
    line.sim().Log().Clear();
    S_ParamProtection prot{};
    prot.keypadPassword = 1234;
    prot.access = 3;
    ASSERT_EQ(C135_WriteParamProtection(h, &prot, 3, &spare, &rec), 1);
    // 1234 is 0x04D2, sent high byte first and followed by the access byte 3.
    EXPECT_EQ(line.OnlyRequest(), (Bytes{0x04, 0xD2, 0x03}));
    S_ParamProtection protRead{};
    ASSERT_EQ(C134_ReadParamProtection(h, &protRead, 3, &spare, &rec), 1);
    EXPECT_EQ(uint16_t{protRead.keypadPassword}, 1234);
    EXPECT_EQ(protRead.access, 3);
    // A size of 2 is refused with BAD_SIZE, and a null spare pointer is refused as a bad argument.
    EXPECT_EQ(C134_ReadParamProtection(h, &protRead, 2, &spare, &rec), 0);
    EXPECT_EQ(line.Error(), HART_ERR_BAD_SIZE);
    EXPECT_EQ(C134_ReadParamProtection(h, &protRead, 3, nullptr, &rec), 0);
    EXPECT_EQ(line.Error(), HART_ERR_BAD_ARGUMENT);
}

TEST(Maker122, FamilyLayoutsRoundTrip) {
    FastWaits fast;
    uint32_t spare = 0;
    {
        SCOPED_TRACE("0xE330: output kind, one protection byte, output type alone");
        Line line(Profile(0xE330));
        ASSERT_TRUE(line.connected());
        const HHART h = line.h();
        auto rec = HartLine::MarkedRecord();
        // The assignment inside the lambda sets the device's output kind to 2 for the read that
        // follows.
        line.Store([](auto& s) { return s.outputKind = 2; });
        uint8_t type = 0, level = 0, kind = 0;
        float low = 0, high = 0;
        ASSERT_EQ(C128_ReadParamCurrentOutLUMQ(h, &type, &level, &low, &high, &kind, &rec), 1);
        EXPECT_EQ(kind, 2);
        // The LUMQ read needs a place for the output kind; a null pointer is refused as a bad
        // argument.
        EXPECT_EQ(C128_ReadParamCurrentOutLUMQ(h, &type, &level, &low, &high, nullptr, &rec), 0);
        EXPECT_EQ(line.Error(), HART_ERR_BAD_ARGUMENT);
        ASSERT_EQ(C129_WriteLoopCurrentTypeOutput(h, 5, &rec), 1);
        EXPECT_EQ(line.Store([](auto& s) { return s.outputType; }), 5);
        // The echoed output type is changed to 6, so the write of 5 fails with BAD_ANSWER.
        line.MutateNext(129, [](Bytes& d) { d[0] = 6; });
        EXPECT_EQ(C129_WriteLoopCurrentTypeOutput(h, 5, &rec), 0);
        EXPECT_EQ(line.Error(), HART_ERR_BAD_ANSWER);
        ASSERT_EQ(C135_WriteParamProtection_LUMQ(h, 1, &rec), 1);
        uint8_t button = 0;
        ASSERT_EQ(C134_ReadParamProtection_LUMQ(h, &button, &rec), 1);
        EXPECT_EQ(button, 1);
        const S_ParamIndication ind{0, 2, 5}; // display mode 5: process profiles
        EXPECT_EQ(C133_WriteParamIndication(h, &ind, 3, &spare, &rec), 1);
    }
    {
        SCOPED_TRACE("0xE0CB revision 2: two-byte indication and protection");
        Line line(Profile(0xE0CB, 2));
        ASSERT_TRUE(line.connected());
        const HHART h = line.h();
        auto rec = HartLine::MarkedRecord();
        const S_ParamIndicationORN58T ind{3, 1};
        ASSERT_EQ(C133_WriteParamIndicationORN58T(h, &ind, 2, &spare, &rec), 1);
        S_ParamIndicationORN58T indRead{};
        ASSERT_EQ(C132_ReadParamIndicationORN58T(h, &indRead, 2, &spare, &rec), 1);
        EXPECT_EQ(0, std::memcmp(&indRead, &ind, 2));
        S_ParamIndication three{};
        // This revision answers command 132 with two bytes, so the three-byte read fails with
        // BAD_ANSWER.
        EXPECT_EQ(C132_ReadParamIndication(h, &three, 3, &spare, &rec), 0);
        EXPECT_EQ(line.Error(), HART_ERR_BAD_ANSWER);
        const S_ParamProtectionORN58T prot{1, 0};
        ASSERT_EQ(C135_WriteParamProtectionORN58T(h, &prot, 2, &spare, &rec), 1);
        S_ParamProtectionORN58T protRead{};
        ASSERT_EQ(C134_ReadParamProtectionORN58T(h, &protRead, 2, &spare, &rec), 1);
        EXPECT_EQ(0, std::memcmp(&protRead, &prot, 2));
        const S_ParamProtectionORN58T bad{2, 2};
        // Values of 2 in both protection bytes are refused by the device, and its message text is
        // checked.
        EXPECT_EQ(C135_WriteParamProtectionORN58T(h, &bad, 2, &spare, &rec), 0);
        EXPECT_EQ(Text(rec), "Неверныe значения разрешений обнуления от геркона и кнопки.");
    }
    {
        SCOPED_TRACE("ADC codes: four on 0xF962, five where a device sends five");
        Line line(Profile(0xF962));
        ASSERT_TRUE(line.connected());
        auto rec = HartLine::MarkedRecord();
        S_ADCcodes_LUMQ four{};
        // Four 4-byte codes are read big-endian from stored bytes that count up from 0, so code 0
        // is 0x00010203 and code 3 is 0x0C0D0E0F.
        ASSERT_EQ(C122_ReadADCcodes_LUMQ(line.h(), &four, 16, &spare, &rec), 1);
        EXPECT_EQ(uint32_t{four.codes[0]}, 0x00010203u);
        EXPECT_EQ(uint32_t{four.codes[3]}, 0x0C0D0E0Fu);
        S_ADCcodes_ORN69W five{};
        // The five-code read fails with BAD_ANSWER until the store's layout is switched to five
        // codes. After the switch, the fifth code reads 0x10111213.
        EXPECT_EQ(C122_ReadADCcodes_ORN69W(line.h(), &five, 20, &spare, &rec), 0);
        EXPECT_EQ(line.Error(), HART_ERR_BAD_ANSWER);
        line.Store([](auto& s) { return s.layout122 = hartsim::Layout122::AdcCodes5; });
        ASSERT_EQ(C122_ReadADCcodes_ORN69W(line.h(), &five, 20, &spare, &rec), 1);
        EXPECT_EQ(uint32_t{five.codes[4]}, 0x10111213u);
    }
}
