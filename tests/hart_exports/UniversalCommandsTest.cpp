// The exports of the universal commands, end to end against simulated devices.
#include "HartLine.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

using testsupport::HartLine;

namespace {

using Bytes = std::vector<uint8_t>;
// kMark fills every byte a call is expected to leave alone, so any byte an export writes shows up
// as a difference from 0xA5 in the compared output.
constexpr uint8_t kMark = 0xA5;

// The bytes a caller's variables hold, in host order, built field by field.
class Host {
public:
    Host& U8(uint8_t v) { return Raw(v); }
    Host& U16(uint16_t v) { return Raw(v); }
    Host& U32(uint32_t v) { return Raw(v); }
    Host& F(float v) { return Raw(v); }
    // Appends a whole byte vector unchanged, as for the expected wire-order fields such as the
    // three-byte device id.
    Host& B(const Bytes& v) {
        bytes_.insert(bytes_.end(), v.begin(), v.end());
        return *this;
    }
    // Marks(n) stands for n bytes the export must not touch; for example, Marks(10) covers the
    // revision-7 identity fields that a revision-5 answer leaves as they were.
    Host& Marks(std::size_t n) { return B(Bytes(n, kMark)); }
    // One S_DeviceVariableWithStatus.
    Host& Slot(uint8_t code, uint8_t classification, uint8_t units, float value, uint8_t status) {
        // Builds the 8 expected bytes of one slot (1 + 1 + 1 + 4 + 1), the same count
        // ReadDeviceVariables passes per code as its size.
        return U8(code).U8(classification).U8(units).F(value).U8(status);
    }
    template <typename T>
    Host& Raw(const T& v) {
        // Raw appends the object's bytes as they lie in memory, so a float or uint32_t comes out
        // in host order, matching what an export writes into the caller's variable.
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        bytes_.insert(bytes_.end(), p, p + sizeof v);
        return *this;
    }
    // The implicit conversion lets a chain of calls end where a Bytes is wanted, as in the Case
    // initializers.
    operator Bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

template <typename T>
void Mark(T& v) {
    // Fills the whole object, padding included, through a void pointer so that struct types such
    // as the slot records can be marked too.
    std::memset(static_cast<void*>(&v), kMark, sizeof v);
}
// Four kMark bytes, so an untouched out length reads the same as Marks(4); untouched9 relies on
// this for the time stamp it never marks separately.
constexpr uint32_t kMarkedLength = 0xA5A5A5A5;

Bytes Sequence(std::size_t n, uint8_t first) {
    Bytes b(n);
    // Sequence(4, 0x40) gives 40 41 42 43; distinct bytes make a shifted, truncated or reordered
    // copy fail the comparison.
    std::iota(b.begin(), b.end(), first);
    return b;
}

// One export call: its result, and everything it may have written (the
// caller's variables in host order, the out length last).
using Call = std::function<int32_t(HHART, ResponseMessageRecord*, Bytes&)>;

// The pattern of a record, its size and an out length.
template <typename T, typename Export>
Call Sized(Export call) {
    // Passes sizeof v as the size, so the size check of the export is met exactly; out then holds
    // the record's bytes followed by the 4-byte out length.
    return [call](HHART h, ResponseMessageRecord* rec, Bytes& out) {
        T v;
        Mark(v);
        uint32_t length = kMarkedLength;
        const int32_t result = call(h, &v, static_cast<uint32_t>(sizeof v), &length, rec);
        out = Host().Raw(v).U32(length);
        return result;
    };
}

Call ReadIdentity(uint8_t poll = 0) {
    return Sized<S_UniqueIdentifier>([poll](HHART h, S_UniqueIdentifier* v, uint32_t size,
                                            uint32_t* length, ResponseMessageRecord* rec) {
        return C0_ReadUniqueIdentifier(h, poll, v, size, length, rec);
    });
}

Call ReadIdentityRaw(uint8_t poll = 0) {
    return [poll](HHART h, ResponseMessageRecord* rec, Bytes& out) {
        // The buffer is 22 bytes, the longest identity answer here; bytes past the reported length
        // stay marked, as in the 12-byte revision-5 case.
        Bytes buffer(22, kMark);
        uint32_t length = kMarkedLength;
        const int32_t result =
            C0_ReadUniqueIdentifier_RAW(h, poll, buffer.data(), 22, &length, rec);
        out = Host().B(buffer).U32(length);
        return result;
    };
}

Call ReadPrimaryVariable() {
    // This export takes no size or out length, so out is just the units byte followed by the
    // value.
    return [](HHART h, ResponseMessageRecord* rec, Bytes& out) {
        uint8_t units = kMark;
        float value;
        Mark(value);
        const int32_t result = C1_ReadPrimaryVar(h, &units, &value, rec);
        out = Host().U8(units).F(value);
        return result;
    };
}

Call ReadLoopCurrent() {
    return [](HHART h, ResponseMessageRecord* rec, Bytes& out) {
        float current, percent;
        Mark(current);
        Mark(percent);
        // The export name is used as it stands; out is the current, then the percent.
        const int32_t result = C2_ReadCurrenInLoop(h, &current, &percent, rec);
        out = Host().F(current).F(percent);
        return result;
    };
}

Call ReadLoopConfiguration() {
    return [](HHART h, ResponseMessageRecord* rec, Bytes& out) {
        uint8_t poll = kMark, mode = kMark;
        const int32_t result = C7_ReadLoopConfiguration(h, &poll, &mode, rec);
        out = Host().U8(poll).U8(mode);
        return result;
    };
}

Call ReadDeviceVariables(Bytes codes) {
    return [codes](HHART h, ResponseMessageRecord* rec, Bytes& out) {
        uint8_t extended = kMark;
        uint32_t stamp = kMarkedLength;
        // Each code gets its own marked slot, so a slot the export leaves alone stays all 0xA5.
        std::vector<S_DeviceVariableWithStatus> slots(codes.size());
        for (auto& s : slots)
            Mark(s);
        // The code count is also the slot count, and the size passed is count * 8, one 8-byte slot
        // per code.
        const auto count = static_cast<uint32_t>(codes.size());
        const int32_t result = C9_ReadDeviceVariablesWStatus(h, count, codes.data(), &extended,
                                                             &stamp, count * 8, slots.data(), rec);
        Host host;
        // The output order is the extended status byte, the time stamp, then the slots; no out
        // length is appended.
        host.U8(extended).U32(stamp);
        for (const auto& s : slots)
            host.Raw(s);
        out = host;
        return result;
    };
}

Call ReadFinalAssemblyNumber() {
    return [](HHART h, ResponseMessageRecord* rec, Bytes& out) {
        uint32_t number = kMarkedLength;
        const int32_t result = C16_ReadFinalAssemblyNumber(h, &number, rec);
        out = Host().U32(number);
        return result;
    };
}

// What the message record must hold after the call.
struct Message {
    uint32_t command;
    uint32_t code;
    uint32_t kind;
};
Message Found(uint32_t command, uint32_t code = 0) {
    // A zero code gives the success kind, any other the error kind; Found(3, 16) yields {3, 16,
    // MESSAGE_KIND_ERROR}.
    return {command, code, code == 0 ? MESSAGE_KIND_SUCCESS : MESSAGE_KIND_ERROR};
}
Message Warning(uint32_t command, uint32_t code) {
    return {command, code, MESSAGE_KIND_WARNING};
}
// The expected record when the call gets no row: the success cases of commands 1 to 3 and command
// 14 answered with code 3.
const Message kNoRow{0xFF, 0, MESSAGE_KIND_NOT_FOUND};

hartsim::Fault Answering(hartsim::CommandNumber command, uint8_t code) {
    hartsim::Fault f;
    f.command = command;
    // The device answers this command with the single response code given.
    f.responseCodes = {code};
    return f;
}
hartsim::Fault DataResized(hartsim::CommandNumber command, std::size_t bytes) {
    hartsim::Fault f;
    f.command = command;
    // resize truncates the answer data or pads it with zeros; DataResized(0, 23) adds one zero
    // byte to a 22-byte answer.
    f.mutateData = [bytes](std::vector<uint8_t>& data) { data.resize(bytes); };
    return f;
}
// The answer data of one command replaced by a device handler.
std::function<void(hartsim::Device&)> Answers(hartsim::CommandNumber command, Bytes data) {
    return [command, data](hartsim::Device& d) {
        // The handler ignores the request and always answers with the fixed data, replacing
        // whatever the simulator would compute for that command.
        d.handlers[command] = [data](hartsim::Device&, const hartsim::Request&) {
            return hartsim::Reply::Ok(data);
        };
    };
}

// One call against one device: the profile it is made with, what its store
// and faults hold after the connect, and what the call must give.
struct Case {
    // Reported by SCOPED_TRACE, so a failing expectation names its case.
    const char* name;
    std::function<void(hartsim::DeviceProfile&)> profile;
    std::function<void(hartsim::Device&)> store;
    Call call;
    // The value the export must return, 1 or 0.
    int32_t result;
    // The value line.Error() must hold after the call; 0 where no error is expected.
    uint32_t error;
    Bytes out;
    // The value GetLastCommand must report, which is set even when the call is refused.
    uint32_t key;
    Message message;
};

void RunCase(const Case& c) {
    // Each case builds its own HartLine and device, so no state carries over from one case to the
    // next.
    SCOPED_TRACE(c.name);
    HartLine line;
    hartsim::DeviceProfile p;
    // The profile is applied before Add, so the device is created with it and the connect reads
    // its identity.
    if (c.profile)
        c.profile(p);
    const std::size_t dev = line.Add(p);
    // The connect uses the profile's polling address, so cases that move the device (such as C7 at
    // address 5) still connect.
    ASSERT_TRUE(line.Connect(p.pollingAddress)) << std::hex << line.Error();
    if (c.store)
        line.sim().WithDevice(dev, c.store);
    // The record starts marked, so any field the export does not set differs from the expected
    // message.
    ResponseMessageRecord rec = HartLine::MarkedRecord();
    Bytes out;
    EXPECT_EQ(c.call(line.handle(), &rec, out), c.result);
    EXPECT_EQ(line.Error(), c.error) << std::hex << line.Error();
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(GetLastCommand(line.handle()), c.key);
    EXPECT_EQ(rec.command, c.message.command);
    EXPECT_EQ(rec.responseCode, c.message.code);
    EXPECT_EQ(rec.kind, c.message.kind);
}

void RichIdentity(hartsim::DeviceProfile& p) {
    // Every value is distinct, so each field can be recognised in both the unpacked record and the
    // raw bytes.
    p.deviceId = 0x123456;
    p.minPreamblesMS = 7;
    p.deviceRevision = 2;
    p.softwareRevision = 3;
    p.hardwareRevision = 0x15;
    p.physicalSignaling = 3;
    p.flags = 0x0C;
    p.maxDeviceVariables = 6;
    p.configChangeCounter = 0x0102;
    p.extendedStatus = 0x20;
    p.distributorId = 0x1234;
}

// Data bytes 0 to 11 of command 0 of RichIdentity at a revision.
Bytes IdentityBytes(uint8_t revision, uint8_t typeHi, uint8_t typeLo) {
    // Byte 7 packs the hardware revision above the physical signaling: 0x15 << 3 is 0xA8, and OR 3
    // gives 0xAB. The unpacked record shows the two separately as 0x15 and 3.
    return {254, typeHi, typeLo, 7, revision, 2, 3, 0xAB, 0x0C, 0x12, 0x34, 0x56};
}

} // namespace

TEST(UniversalCommands, ReadsUnpackTheDeviceStoreIntoHostOrder) {
    const Bytes message = Sequence(24, 0x40);
    const Bytes tdd = Sequence(21, 0x80);
    // This long tag holds bytes above 0x7F and a zero byte; the C20 case expects them back
    // exactly, with no code-page conversion.
    const Bytes longTag = {'T', 0xC4, 'g', 0xE9, ' ', '1', 0x00};
    // Each row is name, profile, store, call, result, error, out bytes, last command and message.
    const Case cases[] = {
        {"C0 revision 7", RichIdentity, nullptr, ReadIdentity(), 1, 0,
         Host()
             .U8(0xE1).U8(0x9A).B({0x12, 0x34, 0x56}).U8(7).U8(7).U8(2).U8(3).U8(0x15).U8(3)
             .U8(0x0C).U8(5).U8(6).U16(0x0102).U8(0x20).B({0x60, 0x66}).B({0x12, 0x34}).U8(1)
             .U32(22),
         0, Found(0)},
        {"C0 revision 5 of 0xE330: the revision-7 fields keep their content",
         [](hartsim::DeviceProfile& p) {
             RichIdentity(p);
             // With revision 5 the 10 bytes after the flags stay marked while the out length is
             // still 22.
             p.universalRevision = 5;
             p.expandedType = 0xE330;
         },
         nullptr, ReadIdentity(), 1, 0,
         Host().U8(0xE3).U8(0x30).B({0x12, 0x34, 0x56}).U8(7).U8(5).U8(2).U8(3).U8(0x15).U8(3)
             .U8(0x0C).Marks(10).U32(22),
         0, Found(0)},
        {"C0 RAW revision 5: 12 bytes",
         [](hartsim::DeviceProfile& p) {
             RichIdentity(p);
             // With the default type, the raw revision-5 answer is 12 bytes: the out length is 12
             // and the other 10 buffer bytes stay marked.
             p.universalRevision = 5;
         },
         nullptr, ReadIdentityRaw(), 1, 0,
         Host().B(IdentityBytes(5, 0xE1, 0x9A)).Marks(10).U32(12), 0, Found(0)},
        {"C0 RAW revision 5 of 0xE330: 22 bytes",
         [](hartsim::DeviceProfile& p) {
             RichIdentity(p);
             p.universalRevision = 5;
             // The same revision with expanded type 0xE330 gives a 22-byte raw answer, with the
             // remaining bytes filled in.
             p.expandedType = 0xE330;
         },
         nullptr, ReadIdentityRaw(), 1, 0,
         Host().B(IdentityBytes(5, 0xE3, 0x30)).B({5, 6, 1, 2, 0x20, 0x60, 0x66, 0x12, 0x34, 1})
             .U32(22),
         0, Found(0)},
        {"C1 RAW: value bytes as received", nullptr,
         [](hartsim::Device& d) { d.universal.measurements[0].value = 10.0f; },
         Sized<S_PrimaryVariableRaw>(C1_ReadPrimaryVar_RAW), 1, 0,
         Host().U8(12).B({0x41, 0x20, 0x00, 0x00}).U32(5), 1, kNoRow},
        {"C1", nullptr,
         [](hartsim::Device& d) {
             // The units come from variables[0] and the value from measurements[0]; the record
             // gets no row, hence kNoRow.
             d.universal.measurements[0].value = -2.5f;
             d.common.variables[0].units = 7;
         },
         ReadPrimaryVariable(), 1, 0, Host().U8(7).F(-2.5f), 1, kNoRow},
        {"C2: 41 20 00 00 is 10.0", nullptr,
         Answers(2, {0x41, 0x20, 0x00, 0x00, 0x42, 0xC8, 0x00, 0x00}), ReadLoopCurrent(), 1, 0,
         Host().F(10.0f).F(100.0f), 2, kNoRow},
        {"C3 with four variables", nullptr,
         [](hartsim::Device& d) {
             // Out length 24 is the 4-byte loop current plus four pairs of units and value, 4 + 4
             // × 5.
             d.universal.loopCurrent = 12.0f;
             d.common.variables[1].units = 32;
             d.common.variables[2].units = 57;
             d.common.variables[3].units = 39;
         },
         Sized<S_DynamicVariables>(C3_ReadDynamicVariablesAndLoopCurrent), 1, 0,
         Host().F(12.0f).U8(12).F(1.25f).U8(32).F(21.5f).U8(57).F(50.0f).U8(39).F(12.0f).U32(24),
         3, kNoRow},
        {"C3 with the primary variable only", nullptr,
         [](hartsim::Device& d) {
             d.universal.loopCurrent = 12.0f;
             // Assigning 250 to the second slot leaves only the primary pair: out length 9 = 4 +
             // 5, and the other three pairs' 15 bytes are zeros, not marks.
             d.common.assignments[1] = 250;
         },
         Sized<S_DynamicVariables>(C3_ReadDynamicVariablesAndLoopCurrent), 1, 0,
         Host().F(12.0f).U8(12).F(1.25f).B(Bytes(15, 0)).U32(9), 3, kNoRow},
        {"C7", [](hartsim::DeviceProfile& p) { p.pollingAddress = 5; },
         [](hartsim::Device& d) { d.universal.loopCurrentMode = 0; }, ReadLoopConfiguration(), 1,
         0, Host().U8(5).U8(0), 7, Found(7)},
        {"C8", nullptr, nullptr,
         Sized<S_DynamicVariableClassifications>(C8_ReadDynamicVariableClassifications), 1, 0,
         Host().B({65, 64, 0, 0}).U32(4), 8, Found(8)},
        {"C9: a device variable, the primary variable and the loop current",
         [](hartsim::DeviceProfile& p) { p.extendedStatus = 0x21; },
         [](hartsim::Device& d) {
             // The extended status byte comes from the profile's 0x21; code 245 takes the loop
             // current of 12.0, and the status of code 1 comes from measurements[1].
             d.universal.loopCurrent = 12.0f;
             d.universal.measurements[1].status = 0x30;
             d.common.variables[1].units = 32;
         },
         ReadDeviceVariables({1, 246, 245}), 1, 0,
         Host().U8(0x21).U32(0x01020304).Slot(1, 64, 32, 21.5f, 0x30).Slot(246, 65, 12, 1.25f, 0xC0)
             .Slot(245, 0, 39, 12.0f, 0xC0),
         9, Found(9)},
        {"C12", nullptr,
         [&](hartsim::Device& d) {
             // All 24 message bytes are copied into the store and expected back in the same order.
             std::copy(message.begin(), message.end(), d.universal.message.begin());
         },
         Sized<S_Message>(C12_ReadMessage), 1, 0, Host().B(message).U32(24), 12, Found(12)},
        {"C13", nullptr,
         [&](hartsim::Device& d) {
             // Tag, descriptor and date take 6, 12 and 3 bytes of one sequence, so the 21 output
             // bytes must read back as that sequence unbroken.
             std::copy_n(tdd.begin(), 6, d.universal.tag.begin());
             std::copy_n(tdd.begin() + 6, 12, d.universal.descriptor.begin());
             std::copy_n(tdd.begin() + 18, 3, d.universal.date.begin());
         },
         Sized<S_TagDescriptorDate>(C13_ReadTagDescriptorDate), 1, 0, Host().B(tdd).U32(21), 13,
         Found(13)},
        {"C14: the sensor limits in the range units", nullptr,
         [](hartsim::Device& d) {
             // The serial comes out as 12 34 56, followed by the range units 12 and three floats:
             // out length 16 = 3 + 1 + 3 × 4.
             d.universal.transducerSerial = 0x123456;
             d.common.sensorUpper = 1000.0f;
             d.common.sensorLower = -100.0f;
             d.common.minimumSpan = 10.0f;
         },
         Sized<S_TransducerInformation>(C14_ReadPrimaryVariableTransducerInformation), 1, 0,
         Host().B({0x12, 0x34, 0x56}).U8(12).F(1000.0f).F(-100.0f).F(10.0f).U32(16), 14,
         Found(14)},
        {"C15 revision 7", nullptr,
         [](hartsim::Device& d) {
             // At revision 7 these store values come back along with the analog channel flags; at
             // revision 5 the same flags read as 0, while the out length stays 18.
             d.universal.alarmSelection = 1;
             d.universal.analogChannelFlags = 1;
             d.common.transferFunction = 1;
             d.common.damping = 2.5f;
             d.common.writeProtected = true;
         },
         Sized<S_DeviceInformation>(C15_ReadDeviceInformation), 1, 0,
         Host().U8(1).U8(1).U8(12).F(100.0f).F(0.0f).F(2.5f).U8(1).U8(0x66).U8(1).U32(18), 15,
         Found(15)},
        {"C15 revision 5: 17 data bytes, no analog channel flags",
         [](hartsim::DeviceProfile& p) { p.universalRevision = 5; },
         [](hartsim::Device& d) { d.universal.analogChannelFlags = 1; },
         Sized<S_DeviceInformation>(C15_ReadDeviceInformation), 1, 0,
         Host().U8(0).U8(0).U8(12).F(100.0f).F(0.0f).F(1.0f).U8(0).U8(0x66).U8(0).U32(18), 15,
         Found(15)},
        {"C16: 12 34 56 is 0x123456", nullptr, Answers(16, {0x12, 0x34, 0x56}),
         ReadFinalAssemblyNumber(), 1, 0, Host().U32(0x123456), 16, Found(16)},
        {"C16 from the store", nullptr,
         [](hartsim::Device& d) { d.universal.finalAssemblyNumber = 0xFEDCBA; },
         ReadFinalAssemblyNumber(), 1, 0, Host().U32(0xFEDCBA), 16, Found(16)},
        {"C20: Latin-1 bytes as received", nullptr,
         [&](hartsim::Device& d) {
             // Clearing first makes the 25 bytes after the 7 copied ones zero, matching the padded
             // expectation of 32 - 7.
             d.universal.longTag = {};
             std::copy(longTag.begin(), longTag.end(), d.universal.longTag.begin());
         },
         Sized<S_LongTag>(C20_ReadLongTag), 1, 0,
         Host().B(longTag).B(Bytes(32 - longTag.size(), 0)).U32(32), 20, Found(20)},
    };
    // Each case runs through RunCase on a fresh line.
    for (const Case& c : cases)
        RunCase(c);
}

TEST(UniversalCommands, AnswersOfTheWrongLengthAndDeviceRefusals) {
    // The 16 record bytes and the out length both untouched.
    const Bytes untouched14 = Host().Marks(16).U32(kMarkedLength);
    // 21 bytes: the extended status byte, the 4-byte stamp (its marked value equals four marks)
    // and two 8-byte slots.
    const Bytes untouched9 = Host().Marks(1 + 4 + 2 * 8);
    auto revision = [](uint8_t r) {
        // These helpers build the profile and store lambdas a Case expects.
        return [r](hartsim::DeviceProfile& p) { p.universalRevision = r; };
    };
    auto type = [](uint16_t t) { return [t](hartsim::DeviceProfile& p) { p.expandedType = t; }; };
    auto fault = [](hartsim::Fault f) {
        // Faults are pushed after the connect, as RunCase applies the store only then.
        return [f](hartsim::Device& d) { d.faults.push_back(f); };
    };
    const Case cases[] = {
        {"C0 RAW: revision 6 is refused whatever the length", revision(6), nullptr,
         ReadIdentityRaw(), 0, HART_ERR_BAD_ANSWER, Host().Marks(22).U32(kMarkedLength), 0,
         Found(0)},
        {"C0 RAW: revision 7 with a byte too many", nullptr, fault(DataResized(0, 23)),
         ReadIdentityRaw(), 0, HART_ERR_BAD_ANSWER, Host().Marks(22).U32(kMarkedLength), 0,
         Found(0)},
        {"C3: 22 bytes give out length 11 and zeros", nullptr, fault(DataResized(3, 11)),
         Sized<S_DynamicVariables>(C3_ReadDynamicVariablesAndLoopCurrent), 0, HART_ERR_BAD_ANSWER,
         Host().B(Bytes(24, 0)).U32(11), 3, kNoRow},
        {"C3: a refusal zeroes the values too", nullptr, fault(Answering(3, 16)),
         Sized<S_DynamicVariables>(C3_ReadDynamicVariablesAndLoopCurrent), 0,
         HART_ERR_DEVICE_RESPONSE, Host().B(Bytes(24, 0)).U32(kMarkedLength), 3, Found(3, 16)},
        {"C6: revision 7 must echo the mode",
         nullptr,
         fault(DataResized(6, 1)),
         [](HHART h, ResponseMessageRecord* rec, Bytes&) {
             // Writes address 0 with mode 1; DataResized(6, 1) leaves only the address byte, which
             // a revision-7 answer must not lack.
             return C6_WritePollingAddress(h, 0, 1, rec);
         },
         0,
         HART_ERR_BAD_ANSWER,
         {},
         6,
         Found(6)},
        {"C6: revision 5 echoes the address alone",
         revision(5),
         nullptr,
         [](HHART h, ResponseMessageRecord* rec, Bytes&) {
             // The same call at revision 5 succeeds with the unchanged answer.
             return C6_WritePollingAddress(h, 0, 1, rec);
         },
         1,
         0,
         {},
         6,
         Found(6)},
        {"C9: one slot short", nullptr, fault(DataResized(9, 1 + 8 + 4)),
         ReadDeviceVariables({0, 1}), 0, HART_ERR_BAD_ANSWER, untouched9, 9, Found(9)},
        {"C9: code 6 of 0xE0E7 still carries the values", type(0xE0E7), fault(Answering(9, 6)),
         ReadDeviceVariables({0, 1}), 1, HART_ERR_DEVICE_RESPONSE,
         Host().U8(0).U32(0x01020304).Slot(0, 65, 12, 1.25f, 0xC0).Slot(1, 64, 12, 21.5f, 0xC0), 9,
         Found(9, 6)},
        {"C9: code 6 of 0xE0E8 without the values", type(0xE0E8),
         [](hartsim::Device& d) {
             // The same code 6 as for 0xE0E7, but with the data emptied: 0xE0E8 then gives a bad
             // answer, while the record still holds the row for code 6.
             hartsim::Fault f = Answering(9, 6);
             f.mutateData = [](std::vector<uint8_t>& data) { data.clear(); };
             d.faults.push_back(f);
         },
         ReadDeviceVariables({0, 1}), 0, HART_ERR_BAD_ANSWER, untouched9, 9, Found(9, 6)},
        {"C9: code 6 of another type is a refusal", nullptr, fault(Answering(9, 6)),
         ReadDeviceVariables({0, 1}), 0, HART_ERR_DEVICE_RESPONSE, untouched9, 9, Found(9, 6)},
        {"C14 answered 16", nullptr, fault(Answering(14, 16)),
         Sized<S_TransducerInformation>(C14_ReadPrimaryVariableTransducerInformation), 0,
         HART_ERR_DEVICE_RESPONSE, untouched14, 14, Found(14, 16)},
        {"C14 answered a code without a row", nullptr, fault(Answering(14, 3)),
         Sized<S_TransducerInformation>(C14_ReadPrimaryVariableTransducerInformation), 0,
         HART_ERR_DEVICE_RESPONSE, untouched14, 14, kNoRow},
        {"C1 answered 8: values and the warning", nullptr, fault(Answering(1, 8)),
         ReadPrimaryVariable(), 1, 0, Host().U8(12).F(1.25f), 1, Warning(1, 8)},
        {"C15 revision 7 without the flags", nullptr, fault(DataResized(15, 17)),
         Sized<S_DeviceInformation>(C15_ReadDeviceInformation), 0, HART_ERR_BAD_ANSWER,
         Host().Marks(18).U32(kMarkedLength), 15, Found(15)},
        {"C15 revision 5 too short for the damping value", revision(5), fault(DataResized(15, 16)),
         Sized<S_DeviceInformation>(C15_ReadDeviceInformation), 0, HART_ERR_BAD_ANSWER,
         Host().Marks(18).U32(kMarkedLength), 15, Found(15)},
        {"C15 revision 5 too long", revision(5), fault(DataResized(15, 19)),
         Sized<S_DeviceInformation>(C15_ReadDeviceInformation), 0, HART_ERR_BAD_ANSWER,
         Host().Marks(18).U32(kMarkedLength), 15, Found(15)},
        {"C20 of a revision-5 device", revision(5), nullptr, Sized<S_LongTag>(C20_ReadLongTag), 0,
         HART_ERR_DEVICE_RESPONSE, Host().Marks(32).U32(kMarkedLength), 20, kNoRow},
    };
    // Same runner as the read cases; every case starts from a fresh connect.
    for (const Case& c : cases)
        RunCase(c);
}

TEST(UniversalCommands, RefusalsComeInOrderBeforeAnythingIsSent) {
    HartLine line;
    line.Add(hartsim::DeviceProfile{});
    ASSERT_TRUE(line.Connect());
    const HHART h = line.handle();
    // Zeroed inputs; the checks below show that no refused call writes into them.
    uint32_t length = 0;
    uint8_t buffer[22] = {};
    S_TransducerInformation info{};
    S_UniqueIdentifier identity{};
    S_Message message{};
    S_DynamicVariables vars{};
    uint8_t units = 0, codes[8] = {}, extended = 0;
    uint32_t stamp = 0;
    S_DeviceVariableWithStatus slots[8] = {};

    struct Refusal {
        // Names the refusal in the failure trace.
        const char* name;
        std::function<int32_t(ResponseMessageRecord*)> call;
        uint32_t error;
        uint32_t key;
    };
    const Refusal refusals[] = {
        {"C14 size 15",
         [&](auto r) {
             // One byte short of the 16 that succeed in the read cases.
             return C14_ReadPrimaryVariableTransducerInformation(h, &info, 15, &length, r);
         },
         HART_ERR_BAD_SIZE, 14},
        {"C14 no out length",
         [&](auto r) {
             // The correct size, but a null out length is rejected as a bad argument.
             return C14_ReadPrimaryVariableTransducerInformation(h, &info, 16, nullptr, r);
         },
         HART_ERR_BAD_ARGUMENT, 14},
        {"C0 RAW buffer of 21",
         [&](auto r) { return C0_ReadUniqueIdentifier_RAW(h, 0, buffer, 21, &length, r); },
         HART_ERR_BAD_SIZE, 0},
        {"C0 RAW no buffer",
         [&](auto r) { return C0_ReadUniqueIdentifier_RAW(h, 0, nullptr, 22, &length, r); },
         HART_ERR_BAD_ARGUMENT, 0},
        {"C0 size 21",
         [&](auto r) { return C0_ReadUniqueIdentifier(h, 0, &identity, 21, &length, r); },
         HART_ERR_BAD_SIZE, 0},
        {"C1 no value", [&](auto r) { return C1_ReadPrimaryVar(h, &units, nullptr, r); },
         HART_ERR_BAD_ARGUMENT, 1},
        {"C3 size 25",
         [&](auto r) { return C3_ReadDynamicVariablesAndLoopCurrent(h, &vars, 25, &length, r); },
         HART_ERR_BAD_SIZE, 3},
        {"C7 no mode", [&](auto r) { return C7_ReadLoopConfiguration(h, &units, nullptr, r); },
         HART_ERR_BAD_ARGUMENT, 7},
        {"C9 count 0",
         [&](auto r) {
             // A count of 0 is refused, as is 9 below, so the accepted counts in these cases run
             // from 1 to 8.
             return C9_ReadDeviceVariablesWStatus(h, 0, codes, &extended, &stamp, 0, slots, r);
         },
         HART_ERR_BAD_ARGUMENT, 9},
        {"C9 count 9",
         [&](auto r) {
             return C9_ReadDeviceVariablesWStatus(h, 9, codes, &extended, &stamp, 72, slots, r);
         },
         HART_ERR_BAD_ARGUMENT, 9},
        {"C9 count 5 size 32",
         [&](auto r) {
             // Five codes need 40 bytes of slots, so 32 is a bad size rather than a bad argument.
             return C9_ReadDeviceVariablesWStatus(h, 5, codes, &extended, &stamp, 32, slots, r);
         },
         HART_ERR_BAD_SIZE, 9},
        {"C9 no time stamp",
         [&](auto r) {
             return C9_ReadDeviceVariablesWStatus(h, 1, codes, &extended, nullptr, 8, slots, r);
         },
         HART_ERR_BAD_ARGUMENT, 9},
        {"C16 no number", [&](auto r) { return C16_ReadFinalAssemblyNumber(h, nullptr, r); },
         HART_ERR_BAD_ARGUMENT, 16},
        {"C17 size 23", [&](auto r) { return C17_WriteMessage(h, &message, 23, &length, r); },
         HART_ERR_BAD_SIZE, 17},
    };
    // The log is cleared after the connect, so an empty request list afterwards shows that none of
    // the refusals sent anything.
    line.sim().Log().Clear();
    const ResponseMessageRecord marked = HartLine::MarkedRecord();
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        ResponseMessageRecord rec = marked;
        // Each refusal returns 0, sets its error and still records its command for GetLastCommand,
        // while the record stays identical byte for byte.
        EXPECT_EQ(refusal.call(&rec), 0);
        EXPECT_EQ(line.Error(), refusal.error) << std::hex << line.Error();
        EXPECT_EQ(GetLastCommand(h), refusal.key);
        EXPECT_EQ(std::memcmp(&rec, &marked, sizeof rec), 0);
    }
    EXPECT_TRUE(line.sim().Requests().empty());
    // The 22-byte buffer is still all zeros, so the raw refusals wrote nothing into it.
    EXPECT_EQ(std::memcmp(buffer, Bytes(22, 0).data(), 22), 0);

    // The port comes first: a closed port beats a wrong size.
    ResponseMessageRecord rec = marked;
    ASSERT_EQ(Disconnect(h), 1);
    // Size 15 would be a bad size, but the closed port is reported first.
    EXPECT_EQ(C14_ReadPrimaryVariableTransducerInformation(h, &info, 15, &length, &rec), 0);
    EXPECT_EQ(line.Error(), HART_ERR_NOT_CONNECTED);
    EXPECT_EQ(std::memcmp(&rec, &marked, sizeof rec), 0);
    EXPECT_TRUE(line.sim().Requests().empty());
}

TEST(UniversalCommands, AnUnknownAddressComesBeforeTheSize) {
    HartLine line;
    line.Add(hartsim::DeviceProfile{});
    // The port opened without identifying anybody.
    ASSERT_EQ(ConnectMExFast(line.handle(), line.port().c_str(), 0, 1), 1);
    S_TransducerInformation info{};
    uint32_t length = 0;
    ResponseMessageRecord rec = HartLine::MarkedRecord();
    // The port is open but no address is known, and that is reported before the bad size of 15.
    EXPECT_EQ(C14_ReadPrimaryVariableTransducerInformation(line.handle(), &info, 15, &length, &rec),
              0);
    EXPECT_EQ(line.Error(), HART_ERR_NO_ADDRESS);
    const ResponseMessageRecord marked = HartLine::MarkedRecord();
    EXPECT_EQ(std::memcmp(&rec, &marked, sizeof rec), 0);
    EXPECT_TRUE(line.sim().Requests().empty());
}

TEST(UniversalCommands, PrimaryVariableFillsTheRecordEvenWhenTheInnerCallRefuses) {
    HartLine line;
    const std::size_t dev = line.Add(hartsim::DeviceProfile{});
    ASSERT_TRUE(line.Connect());
    // The fault is added after the connect and makes command 1 answer with code 16.
    line.sim().AddFault(dev, Answering(1, 16));
    uint8_t units = kMark;
    float value = 0;
    ResponseMessageRecord rec = HartLine::MarkedRecord();
    EXPECT_EQ(C1_ReadPrimaryVar(line.handle(), &units, &value, &rec), 0);
    EXPECT_EQ(line.Error(), HART_ERR_DEVICE_RESPONSE);

    // With the port closed the inner call refuses; the record still gets the
    // row of command 1 for the last answer's code.
    ASSERT_EQ(Disconnect(line.handle()), 1);
    // The record is re-marked, so anything in it after the next call comes from that call alone.
    rec = HartLine::MarkedRecord();
    EXPECT_EQ(C1_ReadPrimaryVar(line.handle(), &units, &value, &rec), 0);
    EXPECT_EQ(line.Error(), HART_ERR_NOT_CONNECTED);
    // No answer arrives, so the units keep their mark, yet the record holds command 1 with code 16
    // from the previous answer.
    EXPECT_EQ(units, kMark);
    EXPECT_EQ(rec.command, 1u);
    EXPECT_EQ(rec.responseCode, 16u);
    EXPECT_EQ(rec.kind, MESSAGE_KIND_ERROR);
    // The expected text is the CP1251 form of the given UTF-8 string, compared as a byte string.
    EXPECT_EQ(std::string(rec.text), platform::Utf8ToCp1251("Доступ ограничен."));
}

TEST(UniversalCommands, RawIdentityTakesTheAddressButNotTheRevision) {
    HartLine line;
    hartsim::DeviceProfile seven;
    line.Add(seven);
    hartsim::DeviceProfile five;
    // A second device at address 1 with revision 5 and its own type and id, beside a default
    // device at address 0.
    five.pollingAddress = 1;
    five.universalRevision = 5;
    five.expandedType = 0xE330;
    five.deviceId = 0x000777;
    line.Add(five);
    ASSERT_TRUE(line.Connect(0));

    uint8_t buffer[22];
    uint32_t length = 0;
    ASSERT_EQ(
        C0_ReadUniqueIdentifier_RAW(line.handle(), 1, buffer, sizeof buffer, &length, nullptr), 1);
    EXPECT_EQ(length, 22u);
    // After the raw read, the handle's device id and full address are those of the device at
    // address 1.
    EXPECT_EQ(GetDevID(line.handle()), 0xE330u);
    uint8_t address[5] = {};
    ASSERT_EQ(GetFullAddr(line.handle(), sizeof address, address), 1);
    // The full address is the expanded type E3 30 followed by the three-byte device id 00 07 77.
    EXPECT_EQ(Bytes(address, address + 5), (Bytes{0xE3, 0x30, 0x00, 0x07, 0x77}));

    // Long frames now go to the revision-5 device, but the revision in use is
    // still 7: command 6 then wants the mode echoed, which this device does
    // not send.
    EXPECT_EQ(C6_WritePollingAddress(line.handle(), 2, 0, nullptr), 0);
    // The device answers with the address alone, so the revision-7 check rejects it.
    EXPECT_EQ(line.Error(), HART_ERR_BAD_ANSWER);
    // The write itself reached the device: its polling address is now 2 even though the answer was
    // refused.
    EXPECT_EQ(line.sim().WithDevice(1, [](hartsim::Device& d) { return d.profile.pollingAddress; }),
              2);
}

TEST(UniversalCommands, WritesLandInTheDeviceStore) {
    HartLine line;
    const std::size_t dev = line.Add(hartsim::DeviceProfile{});
    ASSERT_TRUE(line.Connect());
    const HHART h = line.handle();
    uint32_t length = 0;
    // One record is reused by every call; only its final contents after C22 are checked.
    ResponseMessageRecord rec{};

    S_Message message;
    const Bytes messageBytes = Sequence(24, 1);
    std::memcpy(&message, messageBytes.data(), 24);
    EXPECT_EQ(C17_WriteMessage(h, &message, 24, &length, &rec), 1);
    EXPECT_EQ(length, 24u);

    S_TagDescriptorDate tdd;
    const Bytes tddBytes = Sequence(21, 0x30);
    std::memcpy(&tdd, tddBytes.data(), 21);
    EXPECT_EQ(C18_WriteTagDescriptorDate(h, &tdd, 21, &length, &rec), 1);
    EXPECT_EQ(length, 21u);

    // 0xAB123456 is stored as 0x123456: only the low three bytes are sent.
    EXPECT_EQ(C19_WriteFinalAssemblyNumber(h, 0xAB123456, &rec), 1);

    S_LongTag tag;
    const Bytes tagBytes = Sequence(32, 0xC0);
    std::memcpy(&tag, tagBytes.data(), 32);
    EXPECT_EQ(C22_WriteLongTag(h, &tag, 32, &length, &rec), 1);
    EXPECT_EQ(length, 32u);
    EXPECT_EQ(rec.command, 22u);
    EXPECT_EQ(rec.kind, MESSAGE_KIND_SUCCESS);

    line.sim().WithDevice(dev, [&](hartsim::Device& d) {
        const hartsim::StoreUniversal& u = d.universal;
        EXPECT_EQ(Bytes(u.message.begin(), u.message.end()), messageBytes);
        EXPECT_EQ(Bytes(u.tag.begin(), u.tag.end()), Bytes(tddBytes.begin(), tddBytes.begin() + 6));
        EXPECT_EQ(Bytes(u.descriptor.begin(), u.descriptor.end()),
                  Bytes(tddBytes.begin() + 6, tddBytes.begin() + 18));
        EXPECT_EQ(Bytes(u.date.begin(), u.date.end()),
                  Bytes(tddBytes.begin() + 18, tddBytes.end()));
        EXPECT_EQ(u.finalAssemblyNumber, 0x123456u);
        EXPECT_EQ(Bytes(u.longTag.begin(), u.longTag.end()), tagBytes);
    });
    // The 24-bit number travels as its low three bytes, most significant first.
    const auto requests = line.sim().Requests();
    // Five requests: the connect's, then the four writes, so index 3 is command 19.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[3].data, (Bytes{0x12, 0x34, 0x56}));

    // Command 6: the device answers at its new address from then on.
    EXPECT_EQ(C6_WritePollingAddress(h, 9, 0, &rec), 1);
    // The request carries address 9, then mode 0.
    EXPECT_EQ(line.sim().Requests().back().data, (Bytes{9, 0}));
    // The device now answers at address 9, so the line reconnects there before reading.
    ASSERT_TRUE(line.Connect(9));
    uint8_t poll = 0, mode = 1;
    EXPECT_EQ(C7_ReadLoopConfiguration(h, &poll, &mode, &rec), 1);
    EXPECT_EQ(poll, 9);
    EXPECT_EQ(mode, 0);

    // A write-protected device refuses with code 7 and keeps its message.
    line.sim().WithDevice(dev, [](hartsim::Device& d) { d.common.writeProtected = true; });
    const Bytes other(24, 0x55);
    std::memcpy(&message, other.data(), 24);
    // Reset to 0 so the check below shows that the refused write leaves the out length unset.
    length = 0;
    EXPECT_EQ(C17_WriteMessage(h, &message, 24, &length, &rec), 0);
    EXPECT_EQ(line.Error(), HART_ERR_DEVICE_RESPONSE);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(rec.command, 17u);
    // The write is refused with code 7 while the device is write-protected.
    EXPECT_EQ(rec.responseCode, 7u);
    EXPECT_EQ(rec.kind, MESSAGE_KIND_ERROR);
    line.sim().WithDevice(dev, [&](hartsim::Device& d) {
        // The store still holds the first message, not the 0x55 bytes.
        EXPECT_EQ(Bytes(d.universal.message.begin(), d.universal.message.end()), messageBytes);
    });
}

TEST(UniversalCommands, ReadsShowWhatTheCommonPracticeCommandsWrote) {
    HartLine line;
    line.Add(hartsim::DeviceProfile{});
    ASSERT_TRUE(line.Connect());
    const HHART h = line.handle();
    // Each write is done through a common-practice command, and each later read must show its
    // value.
    ASSERT_EQ(C34_WritePrimaryVariableDampingValue(h, 3.0f, nullptr), 1);
    ASSERT_EQ(C40_SetCurrent(h, 5.0f, nullptr), 1);
    ASSERT_EQ(C79_WriteDeviceVariable(h, 0, 1, 12, 42.0f, 0x80, nullptr), 1);

    S_DeviceInformation info{};
    uint32_t length = 0;
    ASSERT_EQ(C15_ReadDeviceInformation(h, &info, sizeof info, &length, nullptr), 1);
    const float damping = info.dampingValue;
    // Command 15 reports the damping value that command 34 wrote.
    EXPECT_EQ(damping, 3.0f);
    float current = 0, percent = 0;
    ASSERT_EQ(C2_ReadCurrenInLoop(h, &current, &percent, nullptr), 1);
    // The loop current that command 40 set.
    EXPECT_EQ(current, 5.0f);
    uint8_t units = 0;
    float value = 0;
    ASSERT_EQ(C1_ReadPrimaryVar(h, &units, &value, nullptr), 1);
    // The value written to device variable 0 by command 79 comes back as the primary variable.
    EXPECT_EQ(value, 42.0f);
}
