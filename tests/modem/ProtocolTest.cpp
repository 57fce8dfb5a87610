// The modem protocol without a modem: the request texts and check values, the
// reply rules, and the command sequences on a fake port that answers from a
// script and runs on a fake clock.
#include "Hartmodem.h"

#include "platform/Clock.h"

#include "hartsim/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A port that opens (or not), records each request and gives back the next
// scripted reply byte by byte; a read with nothing left moves the fake clock
// on by the read's wait.
class FakeModemPort : public modem::ModemPort {
public:
    // What Open reports; false makes a command fail before it sends anything.
    bool opens = true;
    // One reply per request, with its own CR; nothing: silence.
    std::deque<std::optional<std::string>> replies;
    // Each request written, whole, with address, check value and CR.
    std::vector<std::string> requests;
    std::vector<std::string> openedNames;
    int closes = 0;
    int purges = 0;
    // The unread bytes of the current reply. Each Write replaces them, so what a read left over
    // stays only until the next request.
    std::string pending;
    // Must point at a clock before any read that finds nothing; the fixture sets it to its own.
    uint64_t* clock = nullptr;
    // Fake milliseconds that each empty read adds, so a wait for 1000 ms of silence takes about
    // ten empty reads.
    uint32_t readWaitMs = 100;

    int SetIniFile(const char*, int32_t) override { return 0; }
    bool Open(const std::string& name, uint32_t) override {
        openedNames.push_back(name);
        open_ = opens;
        return opens;
    }
    bool IsOpen() const override { return open_; }
    void Purge() override { ++purges; }
    // Takes the next scripted reply as pending. An empty optional or an exhausted script leaves
    // pending empty, which ReadByte treats as silence.
    bool Write(const uint8_t* bytes, uint32_t count) override {
        requests.emplace_back(reinterpret_cast<const char*>(bytes), count);
        pending.clear();
        if (!replies.empty()) {
            if (replies.front())
                pending = *replies.front();
            replies.pop_front();
        }
        return true;
    }
    // Hands out the pending reply one byte per call, front first.
    bool ReadByte(uint8_t* byte) override {
        if (pending.empty()) {
            *clock += readWaitMs;
            return false;
        }
        *byte = static_cast<uint8_t>(pending.front());
        pending.erase(0, 1);
        return true;
    }
    void Close() override {
        ++closes;
        open_ = false;
    }

private:
    bool open_ = false;
};

class ProtocolTest : public ::testing::Test {
protected:
    // The clock hooks read and advance now_, so waits cost no real time and tests can measure
    // them. The fixture keeps a raw pointer to the port while the modem owns it.
    ProtocolTest() {
        hooks_.now = [](void* c) { return *static_cast<uint64_t*>(c); };
        hooks_.sleep = [](void* c, uint32_t ms) { *static_cast<uint64_t*>(c) += ms; };
        hooks_.context = &now_;
        platform::SetClockHooks(&hooks_);
        auto port = std::make_unique<FakeModemPort>();
        port->clock = &now_;
        port_ = port.get();
        modem_ = std::make_unique<HartModem>(std::move(port));
        // Every command then opens "ttyS3" at 9600.
        modem_->SetPort("ttyS3", 9600);
    }
    // Removes the hooks so later tests run on the real clock; hooks_ and now_ must live until
    // then.
    ~ProtocolTest() override { platform::SetClockHooks(nullptr); }

    // The command texts sent, between the address and the check value.
    std::vector<std::string> Sent() const {
        // For ":1;40;0;37541\r" the last ';' is at 7, so the substring runs from 2 for 6
        // characters, giving ";40;0;".
        std::vector<std::string> texts;
        for (const std::string& r : port_->requests)
            texts.push_back(r.substr(2, r.rfind(';') - 1));
        return texts;
    }
    void Reply(std::optional<std::string> reply) { port_->replies.push_back(std::move(reply)); }

    uint64_t now_ = 1000;
    platform::ClockHooks hooks_;
    FakeModemPort* port_ = nullptr;
    std::unique_ptr<HartModem> modem_;
};

// A reply whose field is 0, which StatusOk accepts.
const std::string kOk = ":1;0;1\r";
const std::string kBlockHex = "0120020ACDCCCC3DCDCCC7427C35"; // 0.1 .. 99.9, CRC 0x357C
const std::vector<uint8_t> kBlock{0x01, 0x20, 0x02, 0x0A, 0xCD, 0xCC, 0xCC,
                                  0x3D, 0xCD, 0xCC, 0xC7, 0x42, 0x7C, 0x35};

} // namespace

TEST(ModemText, FixedRequestsCarryTheirCheckValues) {
    const struct {
        const char* command;
        const char* request;
    } cases[] = {
        {";0;", ":1;0;50730\r"},           {";1;0;", ":1;1;0;7627\r"},
        {";1;1;", ":1;1;1;36298\r"},       {";40;0;", ":1;40;0;37541\r"},
        {";41;9;0;", ":1;41;9;0;25517\r"}, {";42;14;", ":1;42;14;22590\r"},
        {";44;0;", ":1;44;0;41636\r"},
    };
    // Each request is ':', address 1, the command text, its check value in decimal, and CR.
    for (const auto& c : cases)
        EXPECT_EQ(modem::RequestText(1, c.command), c.request) << c.command;
}

TEST(ModemText, CrcIsModbus) {
    // 0x4B37 is the standard CRC-16/MODBUS check value over "123456789". The text form gives it
    // with ':' in front, so the colon is left out of the sum.
    EXPECT_EQ(HartModem::TextCrc16(":123456789"), 0x4B37);
    const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(HartModem::Crc16(digits, 9), 0x4B37);
    // The first 12 block bytes sum to 0x357C, which the block holds low byte first as its last two
    // bytes, 0x7C and 0x35.
    EXPECT_EQ(HartModem::Crc16(kBlock.data(), 12), 0x357C);
}

TEST(ModemText, ReplyFieldAndRules) {
    const struct {
        const char* reply;
        const char* field;
        bool status;
        bool probe;
    } cases[] = {
        {":1;;25;4711", "25", false, true}, {":1;;0;", "0", true, false},
        {":1;0", "0", false, false},        {":1;0;123", "0", true, false},
        {":1;7;123", "7", false, true},     {":1;-2;9", "-2", false, true},
        {":1;x0;1", "x0", false, false},    {":1;;;", "", false, false},
        {"no separator", "", false, false}, {"", "", false, false},
        {":1;+0;55", "+0", true, false},    {":1;0.0;5", "0.0", false, false},
    };
    // From the table: the field is the first non-empty one after the address (";;25" gives "25").
    // StatusOk needs an integer zero followed by a ';', so ":1;0" and "0.0" fail while "+0"
    // passes. ProbeAnswered needs a non-zero integer followed by a ';'.
    for (const auto& c : cases) {
        EXPECT_EQ(modem::ReplyField(c.reply), c.field) << c.reply;
        EXPECT_EQ(modem::StatusOk(c.reply), c.status) << c.reply;
        EXPECT_EQ(modem::ProbeAnswered(c.reply), c.probe) << c.reply;
    }
}

TEST(ModemText, ReplyValues) {
    const struct {
        const char* reply;
        std::optional<float> value;
    } cases[] = {
        {":1;23.5;4711", 23.5f},
        {":1;23.5", 23.5f},
        {":1;-0.5;", -0.5f},
        {":1;7", 7.0f},
        {":1;;4711", {}},
        {":1;;25;4711", {}},
        {":1;", {}},
        {":1;abc;77", {}},
        {":1;1.5.5", {}},
        {"23.5", {}},
        {"", {}},
        {";12", 12.0f},
    };
    // A value needs a ';' and a whole number up to the next ';' or the end. An empty field gives
    // none even when a number follows, unlike ReplyField, and ";12" shows that the address may be
    // empty.
    for (const auto& c : cases)
        EXPECT_EQ(modem::ReplyValue(c.reply), c.value) << c.reply;
}

TEST(ModemText, MemoryFieldFillsExactlyNBytesOrNothing) {
    const struct {
        std::string field;
        bool ok;
    } cases[] = {
        {kBlockHex, true},
        {kBlockHex + "FFEE", true},              // longer: the first 14 bytes
        {kBlockHex.substr(0, 26), false},        // short
        {kBlockHex.substr(0, 27), false},        // odd
        {kBlockHex + "F", false},                // odd and long
        {"0120020ACDCCCC3DCDCCC7427C3G", false}, // not hex
        {"0120020acdcccc3dcdccc7427c35", false}, // lower case is not the modem's
    };
    for (const auto& c : cases) {
        // 16 bytes of 0xAA: a success may change only the first 14, and a failure none.
        std::vector<uint8_t> out(16, 0xAA);
        EXPECT_EQ(modem::DecodeMemoryField(c.field, 14, out.data()), c.ok) << c.field;
        if (c.ok)
            EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 14), kBlock) << c.field;
        else
            EXPECT_EQ(out, std::vector<uint8_t>(16, 0xAA)) << c.field;
        // out[14] checks the 14-byte limit in every case, including the longer field.
        EXPECT_EQ(out[14], 0xAA) << "written past n bytes: " << c.field;
    }
}

TEST(ModemText, BlockFieldsKeepTheBitsTheyDoNotOwn) {
    std::vector<uint8_t> block = kBlock;
    block[1] = 0xDA; // digits 5, other bits 1
    block[2] = 0xFE; // unit 6, other bits 1
    modem::ModemParams p = modem::ParamsOfBlock(block.data());
    EXPECT_EQ(p.digits, 5);
    EXPECT_EQ(p.unitCode, 6);
    EXPECT_EQ(p.averagings, 10);
    EXPECT_FLOAT_EQ(p.minimum, 0.1f);
    EXPECT_FLOAT_EQ(p.maximum, 99.9f);

    // Only the digit bits change: 0xDA becomes 0xCA. Both values fit a digit field in bits 4 to 6
    // (101 for 5, 100 for 4).
    p.digits = 4;
    p.unitCode = 255; // no unit chosen: the unit bits stay
    modem::StoreParams(p, block.data());
    EXPECT_EQ(block[1], 0xCA);
    EXPECT_EQ(block[2], 0xFE);
    p.unitCode = 3;
    modem::StoreParams(p, block.data());
    // Unit 3 replaces the low three bits only: 0xFE becomes 0xFB.
    EXPECT_EQ(block[2], 0xFB);
    EXPECT_EQ(block[0], 0x01);
}

TEST_F(ProtocolTest, EveryCommandOpensPurgesAndClosesThePortByItsBareName) {
    Reply(":1;1;0\r");
    // One open by the bare name given to SetPort, one purge, one request and one close per
    // command.
    EXPECT_TRUE(modem_->Probe());
    EXPECT_TRUE(modem_->IsFound());
    EXPECT_EQ(port_->openedNames, std::vector<std::string>{"ttyS3"});
    EXPECT_EQ(port_->purges, 1);
    EXPECT_EQ(port_->closes, 1);
    EXPECT_EQ(port_->requests, std::vector<std::string>{":1;0;50730\r"});
}

TEST_F(ProtocolTest, ProbeAnsweredZeroIsNoModem) {
    Reply(":1;1;0\r");
    ASSERT_TRUE(modem_->Probe());
    Reply(":1;0;0\r");
    // A later probe answered 0 clears the found state that a good one set.
    EXPECT_FALSE(modem_->Probe());
    EXPECT_FALSE(modem_->IsFound());
}

TEST_F(ProtocolTest, ValueReadTellsWhetherANumberCame) {
    float value = 7;
    bool taken = true;
    // A port that does not open makes the read fail before anything is sent, with taken false.
    port_->opens = false;
    EXPECT_FALSE(modem_->ReadMeasuredValue(value, taken));
    EXPECT_FALSE(taken);
    EXPECT_TRUE(port_->requests.empty());

    port_->opens = true;
    // A bare CR: the read counts as done, but no number came and the value is untouched.
    Reply("\r");
    EXPECT_TRUE(modem_->ReadMeasuredValue(value, taken));
    EXPECT_FALSE(taken);
    EXPECT_EQ(value, 7);

    // An empty field: the run that follows is the check value.
    Reply(":1;;4711\r");
    EXPECT_TRUE(modem_->ReadMeasuredValue(value, taken));
    EXPECT_FALSE(taken);
    EXPECT_EQ(value, 7);

    Reply(":1;abc;77\r");
    EXPECT_TRUE(modem_->ReadTemperature(value, taken));
    EXPECT_FALSE(taken);
    EXPECT_EQ(value, 7);

    Reply(":1;-12.25;77\r");
    EXPECT_TRUE(modem_->ReadMeasuredValue(value, taken));
    EXPECT_TRUE(taken);
    EXPECT_EQ(value, -12.25f);
    // ';1;1;' is the temperature read.
    EXPECT_EQ(Sent(), (std::vector<std::string>{";1;0;", ";1;0;", ";1;1;", ";1;0;"}));
}

TEST_F(ProtocolTest, ParameterReadSendsNoClose) {
    Reply(kOk);
    Reply(kOk);
    Reply(":1;" + kBlockHex + ";0\r");
    ASSERT_TRUE(modem_->ReadParams());
    // No ';44;0;', which a write sends last.
    EXPECT_EQ(Sent(), (std::vector<std::string>{";40;0;", ";41;9;0;", ";42;14;"}));
    EXPECT_EQ(std::vector<uint8_t>(modem_->memory.begin() + 9, modem_->memory.begin() + 23),
              kBlock);
}

TEST_F(ProtocolTest, ParameterReadStopsAtTheFirstFailure) {
    Reply(std::nullopt);
    EXPECT_FALSE(modem_->ReadParams());
    EXPECT_EQ(Sent(), std::vector<std::string>{";40;0;"});

    // A bad memory field keeps the image.
    port_->requests.clear();
    modem_->memory.fill(0x55);
    Reply(kOk);
    Reply(kOk);
    // 20 hex digits make 10 bytes, short of 14, so decoding fails and the image keeps its 0x55
    // bytes.
    Reply(":1;" + kBlockHex.substr(0, 20) + ";0\r");
    EXPECT_FALSE(modem_->ReadParams());
    EXPECT_EQ(Sent().size(), 3u);
    for (uint8_t b : modem_->memory)
        ASSERT_EQ(b, 0x55);
}

TEST_F(ProtocolTest, WriteOfTheExampleBlock) {
    Reply(kOk);
    Reply(kOk);
    Reply(":1;" + kBlockHex + ";0\r");
    ASSERT_TRUE(modem_->ReadParams());
    port_->requests.clear();
    // The write recomputes the CRC: it puts 0x7C and 0x35 back into memory and into the ';43;'
    // text.
    modem_->memory[21] = modem_->memory[22] = 0; // the write computes the CRC
    Reply(kOk);
    Reply(kOk);
    Reply(kOk);
    Reply(kOk);
    EXPECT_TRUE(modem_->WriteParams());
    ASSERT_EQ(port_->requests.size(), 4u);
    // The block goes out in upper-case hex, as read.
    EXPECT_EQ(port_->requests[2], ":1;43;0120020ACDCCCC3DCDCCC7427C35;50622\r");
    EXPECT_EQ(modem_->memory[21], 0x7C);
    EXPECT_EQ(modem_->memory[22], 0x35);
    EXPECT_EQ(Sent()[3], ";44;0;");
}

// Which steps of a write fail, what goes on the wire, and the result.
TEST_F(ProtocolTest, WriteClosesTheSessionWhateverFails) {
    Reply(kOk);
    Reply(kOk);
    Reply(":1;" + kBlockHex + ";0\r");
    ASSERT_TRUE(modem_->ReadParams());
    // Field 1 fails StatusOk.
    const std::string kRefused = ":1;1;0\r";
    const struct {
        std::vector<std::optional<std::string>> replies;
        std::vector<std::string> sent;
    } cases[] = {
        {{std::nullopt}, {";40;0;"}},
        {{kOk, kRefused, kOk}, {";40;0;", ";41;9;0;", ";44;0;"}},
        {{kOk, kOk, kRefused, kOk}, {";40;0;", ";41;9;0;", ";43;" + kBlockHex + ";", ";44;0;"}},
        {{kOk, kOk, std::nullopt, kOk}, {";40;0;", ";41;9;0;", ";43;" + kBlockHex + ";", ";44;0;"}},
    };
    // Silence at ';40;0;' ends the write there. Once it succeeds, ';44;0;' is sent last, even
    // after a refused ';41;' (which skips ';43;') or a refused or silent ';43;'. Every case
    // returns false.
    for (const auto& c : cases) {
        port_->requests.clear();
        // assign drops any replies left over from the previous case.
        port_->replies.assign(c.replies.begin(), c.replies.end());
        EXPECT_FALSE(modem_->WriteParams());
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(ProtocolTest, WriteBeforeAReadOfThisModemSendsNothing) {
    EXPECT_FALSE(modem_->WriteParams());
    EXPECT_TRUE(port_->requests.empty());

    Reply(kOk);
    Reply(kOk);
    Reply(":1;" + kBlockHex + ";0\r");
    ASSERT_TRUE(modem_->ReadParams());
    // Another port, or a new search, is another modem.
    modem_->SetPort("ttyS4", 9600);
    port_->requests.clear();
    EXPECT_FALSE(modem_->WriteParams());
    EXPECT_TRUE(port_->requests.empty());
}

TEST_F(ProtocolTest, ReplyEndsAtCrOrAfterASecondOfSilence) {
    port_->opens = true;
    // Opened by hand, because Transact uses the port as it finds it.
    modem_->Port().Open("x", 9600);

    // The reply ends at 200 bytes; the rest stays on the line.
    port_->replies.push_back(":1;0;" + std::string(300, '7') + "\rNEXT");
    const uint64_t before = now_;
    // 5 + 195 = 200 bytes. No read came up empty, so the fake clock did not move.
    std::string reply = modem_->Transact("q");
    EXPECT_EQ(reply, ":1;0;" + std::string(195, '7'));
    EXPECT_EQ(port_->pending, std::string(105, '7') + "\rNEXT");
    EXPECT_EQ(now_, before);

    // No CR: what came, after 1000 ms of silence on the clock.
    port_->replies.push_back(std::string(":1;5"));
    const uint64_t start = now_;
    // Each empty read costs 100 fake ms. The reply ends once kReplySilenceMs of silence has
    // passed, within two more waits.
    EXPECT_EQ(modem_->Transact("q"), ":1;5");
    EXPECT_GE(now_ - start, modem::kReplySilenceMs);
    EXPECT_LT(now_ - start, modem::kReplySilenceMs + 2 * port_->readWaitMs);

    // A zero byte ends the text.
    port_->replies.push_back(std::string(":1;4\0;99\r", 9));
    EXPECT_EQ(modem_->Transact("q"), ":1;4");

    modem_->Port().Close();
    // A closed port gives an empty reply.
    EXPECT_EQ(modem_->Transact("q"), "");
}

// A line that keeps sending without a CR (noise, another device): the value
// read takes its 200 bytes and returns at once, not when the line falls
// silent.
TEST(ModemLine, AStreamWithoutCrEndsTheReplyAt200Bytes) {
    hartsim::PseudoTerminal pty;
    const int master = pty.MasterFd();
    // A non-blocking master makes the noise thread's write fail rather than block when the buffer
    // is full; the thread then sleeps 1 ms.
    ASSERT_EQ(::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK), 0);
    std::atomic<bool> stop{false};
    std::thread noise([&] {
        const std::string chunk(64, '5');
        // At most five seconds of noise, so the thread ends even if the read never returns.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!stop && std::chrono::steady_clock::now() < end) {
            if (::write(master, chunk.data(), chunk.size()) < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    HartModem modem;
    modem.SetPort(pty.SlavePath(), 9600);
    float value = 0;
    bool taken = true;
    const auto start = std::chrono::steady_clock::now();
    // The read succeeds with no value, because 200 bytes of '5' hold no ';' and ReplyValue needs
    // one.
    EXPECT_TRUE(modem.ReadMeasuredValue(value, taken));
    const auto took = std::chrono::steady_clock::now() - start;
    stop = true;
    noise.join();
    EXPECT_FALSE(taken);
    // Ending at the byte limit rather than after silence keeps the read under kReplySilenceMs.
    EXPECT_LT(took, std::chrono::milliseconds(modem::kReplySilenceMs));
}
