// The common-practice command exports (34 to 83) end to end against the
// simulated device: one table of cases, each on a fresh line.
#include "HartLine.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

using testsupport::HartLine;

namespace {

using Requests = std::vector<hartsim::LoggedRequest>;
using Bytes = std::vector<uint8_t>;

// Everything an export may write, marked with 0xA5 beforehand. The guard
// after the status record shows a write past its 25 cells.
struct Out {
    // C73 output. Its size is passed as the size argument, which the export checks; 21 is refused.
    S_UniqueIdentifier id;
    S_AdditionalDeviceStatus status;
    // Lies directly after status, so a write past the 25 status cells lands here and breaks the
    // 0xA5 marker.
    uint8_t guard[8];
    // C80 output; guidelines below are C81 output.
    S_DeviceVariableTrimPoints points;
    S_DeviceVariableTrimGuidelines guidelines;
    // The byte count the export reports. It keeps its marker when the export fails before writing
    // it.
    uint32_t outLength;
    // The four dynamic-variable codes that C50 reads.
    uint8_t pv, sv, tv, qv;
};

// How the line is opened before the export: Identified through HartLine::Connect, PortOnly through
// ConnectMExFast without identification.
enum class Link {
    Identified, // connected and identified: the unique address is known
    PortOnly,   // the port opened without identification: no unique address
};

// Negative, so no response code in the table collides with it.
constexpr int kUntouched = -1; // the record must keep its marker

using Call = std::function<int32_t(HHART, Out&, ResponseMessageRecord*)>;

// One export call: the device it meets, the outcome expected and what it
// must have done. By default the call succeeds and the record holds the
// command's row for code 0.
struct Case {
    // A new case expects the defaults: result 1, error 0, the record holding code 0, an identified
    // link, and no profile, device or check step.
    Case(std::string caseName, Call exportCall)
        : name(std::move(caseName)), call(std::move(exportCall)) {}

    // Each builder works on an rvalue and moves the whole case on, so calls chain on a temporary.
    // Profile changes the profile before the device is added to the line.
    Case&& Profile(std::function<void(hartsim::DeviceProfile&)> f) && {
        profile = std::move(f);
        return std::move(*this);
    }
    // Device changes the simulated device after the link is open, so faults and state changes act
    // only on the export's own exchange.
    Case&& Device(std::function<void(hartsim::Device&)> f) && {
        device = std::move(f);
        return std::move(*this);
    }
    // Result 0 with this error; the record holds the command's row for the code.
    Case&& Fails(uint32_t code, int responseCode = 0) && {
        // Refused passes kUntouched as the code here.
        result = 0;
        error = code;
        recordCode = responseCode;
        return std::move(*this);
    }
    // Refused before any exchange: result 0, the record untouched.
    Case&& Refused(uint32_t code) && { return std::move(*this).Fails(code, kUntouched); }
    // Check runs after the call with the outputs, the device, and the requests logged since the
    // link was opened.
    Case&& Check(std::function<void(const Out&, hartsim::Device&, const Requests&)> f) && {
        check = std::move(f);
        return std::move(*this);
    }
    // For exports that must work, or be refused, while no unique address is known.
    Case&& PortOnly() && {
        link = Link::PortOnly;
        return std::move(*this);
    }

    std::string name;
    Call call;
    std::function<void(hartsim::DeviceProfile&)> profile;
    std::function<void(hartsim::Device&)> device;
    // The export's return value: 1 for success, 0 for failure.
    int32_t result = 1;
    // The line's error after the call, read with HartLine::Error.
    uint32_t error = 0;
    int recordCode = 0; // response code in the record (with the command's row), or kUntouched
    std::function<void(const Out&, hartsim::Device&, const Requests&)> check;
    Link link = Link::Identified;
};

// A fault that edits the data bytes of the device's answer to one command. Indexes used with it
// follow the request's data layout.
hartsim::Fault MutateAnswer(hartsim::CommandNumber command,
                            std::function<void(std::vector<uint8_t>&)> mutate) {
    hartsim::Fault f;
    f.command = command;
    f.mutateData = std::move(mutate);
    return f;
}

// A fault after which the device gives no answer, so exports fail with HART_ERR_PORT_READ.
hartsim::Fault Silent() {
    hartsim::Fault f;
    f.silent = true;
    return f;
}

// IEEE-754 bits, high byte first, as requests carry them. For example, 4.0f gives 40 80 00 00, as
// the C82 case shows.
Bytes FloatBytes(float v) {
    const uint32_t u = std::bit_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
}

// Joins byte lists in order, e.g. a units byte followed by two floats.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The data of the one request the export sent.
Bytes SentData(const Requests& r) {
    // Also flags a case that sent more or fewer than one request. With none, it returns empty
    // data, so the comparison fails instead of reading past the end.
    EXPECT_EQ(r.size(), 1u);
    return r.empty() ? Bytes{} : r.back().data;
}

// True when all n bytes still hold the 0xA5 marker written before the call, i.e. the export left
// them alone.
bool Marked(const void* p, std::size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i] != 0xA5)
            return false;
    return true;
}

// True when all n bytes are 0, for exports that clear their output on failure.
bool Zero(const void* p, std::size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i] != 0)
            return false;
    return true;
}

// Fields 0, 1, 12 and 4.0f: the seven request bytes checked in the C82 case.
const S_DeviceVariableTrimPoint kTrimPoint{0, 1, 12, 4.0f};

// The Table test runs each case on a new line. Names start with "C" and the command number, which
// CommandOf reads back.
std::vector<Case> Cases() {
    using hartsim::Device;
    using hartsim::DeviceProfile;
    namespace fds = hartsim::fds;
    return {
        Case(
            "C34 writes the damping; the device flags its configuration as changed",
            [](HHART h, Out&, auto* r) { return C34_WritePrimaryVariableDampingValue(h, 2.5f, r); })
            .Check([](const Out&, Device& d, const Requests& r) {
                // The damping goes out as one float, high byte first.
                EXPECT_EQ(SentData(r), FloatBytes(2.5f));
                EXPECT_EQ(d.common.damping, 2.5f);
                EXPECT_TRUE(d.status & fds::ConfigurationChanged);
            }),
        Case("C34 with a damping the device cannot take",
             [](HHART h, Out&, auto* r) {
                 // The device answers code 3 and keeps its default damping of 1.0.
                 return C34_WritePrimaryVariableDampingValue(h, 100.0f, r);
             })
            .Fails(HART_ERR_DEVICE_RESPONSE, 3)
            .Check(
                [](const Out&, Device& d, const Requests&) { EXPECT_EQ(d.common.damping, 1.0f); }),
        Case(
            "C34 to a write-protected device",
            [](HHART h, Out&, auto* r) { return C34_WritePrimaryVariableDampingValue(h, 2.0f, r); })
            .Device([](Device& d) { d.common.writeProtected = true; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 7),
        Case("C35 sends units, upper, lower in that order",
             [](HHART h, Out&, auto* r) {
                 // Arguments are units, upper, lower, and the request must carry them in that
                 // order.
                 return C35_WritePrimaryVariableRangeValues(h, 12, 100.0f, -20.0f, r);
             })
            .Check([](const Out&, Device& d, const Requests& r) {
                EXPECT_EQ(SentData(r), Concat({{12}, FloatBytes(100.0f), FloatBytes(-20.0f)}));
                EXPECT_EQ(d.common.upperRange, 100.0f);
                EXPECT_EQ(d.common.lowerRange, -20.0f);
            }),
        Case("C35 with an invalid units code",
             [](HHART h, Out&, auto* r) {
                 return C35_WritePrimaryVariableRangeValues(h, 0, 100.0f, 0.0f, r);
             })
            .Fails(HART_ERR_DEVICE_RESPONSE, 18),
        Case("C35 with both range values beyond the sensor limits",
             [](HHART h, Out&, auto* r) {
                 // Code 13 when both ends are beyond the sensor limits.
                 return C35_WritePrimaryVariableRangeValues(h, 12, 500.0f, -500.0f, r);
             })
            .Fails(HART_ERR_DEVICE_RESPONSE, 13),
        Case("C36 sets the upper range value to the process value",
             [](HHART h, Out&, auto* r) { return C36_WriteUpperLimitPressure(h, r); })
            .Device([](Device& d) { d.common.processValue = 42.0f; })
            .Check([](const Out&, Device& d, const Requests&) {
                // C36 sends no value: the device takes its own process value, 42.0, as the upper
                // range.
                EXPECT_EQ(d.common.upperRange, 42.0f);
            }),
        Case("C36 without a message record sends nothing",
             [](HHART h, Out&, auto*) { return C36_WriteUpperLimitPressure(h, nullptr); })
            .Refused(HART_ERR_BAD_ARGUMENT)
            .Check([](const Out&, Device&, const Requests& r) { EXPECT_TRUE(r.empty()); }),
        Case("C38 to a revision-5 device sends no data",
             [](HHART h, Out&, auto* r) { return C38_ResetConfigurationChangedFlag(h, 0x0102, r); })
            .Profile([](DeviceProfile& p) { p.universalRevision = 5; })
            .Device([](Device& d) { d.status = fds::ConfigurationChanged; })
            .Check([](const Out&, Device& d, const Requests& r) {
                // A revision-5 device gets no data, yet its flag is still cleared.
                EXPECT_EQ(SentData(r), Bytes{});
                EXPECT_EQ(d.status, 0);
            }),
        Case("C38 to a revision-7 device sends the counter, high byte first",
             [](HHART h, Out&, auto* r) { return C38_ResetConfigurationChangedFlag(h, 0x0102, r); })
            .Profile([](DeviceProfile& p) { p.configChangeCounter = 0x0102; })
            .Device([](Device& d) { d.status = fds::ConfigurationChanged; })
            .Check([](const Out&, Device& d, const Requests& r) {
                // 0x0102 goes out as 0x01, 0x02, and it matches the device's counter.
                EXPECT_EQ(SentData(r), (Bytes{0x01, 0x02}));
                EXPECT_EQ(d.status, 0);
            }),
        Case("C38 with a counter the device does not have",
             [](HHART h, Out&, auto* r) { return C38_ResetConfigurationChangedFlag(h, 6, r); })
            .Profile([](DeviceProfile& p) { p.configChangeCounter = 7; })
            .Device([](Device& d) { d.status = fds::ConfigurationChanged; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9)
            .Check([](const Out&, Device& d, const Requests&) {
                // After code 9 the flag stays set.
                EXPECT_EQ(d.status, fds::ConfigurationChanged);
            }),
        Case("C38 answered without the counter (a revision-5 answer to a revision-7 request)",
             [](HHART h, Out&, auto* r) { return C38_ResetConfigurationChangedFlag(h, 0, r); })
            .Device([](Device& d) {
                // An empty answer lacks the counter that the revision-7 request expects, so the
                // answer is rejected.
                d.faults.push_back(MutateAnswer(38, [](Bytes& b) { b.clear(); }));
            })
            .Fails(HART_ERR_BAD_ANSWER),
        Case("C38 to a silent device keeps the time-out",
             [](HHART h, Out&, auto* r) { return C38_ResetConfigurationChangedFlag(h, 0, r); })
            .Device([](Device& d) { d.faults.push_back(Silent()); })
            .Fails(HART_ERR_PORT_READ),
        Case("C40 fixes the loop current",
             [](HHART h, Out&, auto* r) { return C40_SetCurrent(h, 12.0f, r); })
            .Check([](const Out&, Device& d, const Requests& r) {
                EXPECT_EQ(SentData(r), FloatBytes(12.0f));
                EXPECT_EQ(d.common.fixedCurrent, 12.0f);
                EXPECT_TRUE(d.status & fds::LoopCurrentFixed);
            }),
        Case("C40 with 0 mA ends the fixed current",
             [](HHART h, Out&, auto* r) { return C40_SetCurrent(h, 0.0f, r); })
            .Device([](Device& d) {
                d.common.fixedCurrent = 4.0f;
                // The status bit is set beforehand so that its clearing is visible.
                d.status = fds::LoopCurrentFixed;
            })
            .Check([](const Out&, Device& d, const Requests&) { EXPECT_EQ(d.status, 0); }),
        Case("C40 in multidrop mode",
             [](HHART h, Out&, auto* r) { return C40_SetCurrent(h, 12.0f, r); })
            .Profile([](DeviceProfile& p) { p.pollingAddress = 5; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 11),
        Case("C40 on a closed port sends nothing",
             [](HHART h, Out&, auto* r) {
                 // Closed before the call, so the export refuses without any exchange.
                 Disconnect(h);
                 return C40_SetCurrent(h, 12.0f, r);
             })
            .Refused(HART_ERR_NOT_CONNECTED)
            .Check([](const Out&, Device&, const Requests& r) { EXPECT_TRUE(r.empty()); }),
        Case("C40 without a unique address sends nothing",
             [](HHART h, Out&, auto* r) { return C40_SetCurrent(h, 12.0f, r); })
            .Refused(HART_ERR_NO_ADDRESS)
            .Check([](const Out&, Device&, const Requests& r) { EXPECT_TRUE(r.empty()); })
            .PortOnly(),
        Case("C42 resets the device, which leaves the fixed current",
             [](HHART h, Out&, auto* r) { return C42_PerformDeviceReset(h, r); })
            .Device([](Device& d) {
                d.common.fixedCurrent = 4.0f;
                d.status = fds::LoopCurrentFixed;
            })
            .Check([](const Out&, Device& d, const Requests&) {
                // The reset count rises once, and the fixed current ends with it.
                EXPECT_EQ(d.common.resets, 1u);
                EXPECT_EQ(d.common.fixedCurrent, 0.0f);
                EXPECT_EQ(d.status, 0);
            }),
        Case("C43 zeroes the primary variable",
             [](HHART h, Out&, auto* r) { return C43_SetPrimaryVariableZero(h, r); })
            .Device([](Device& d) { d.common.processValue = 1.5f; })
            .Check([](const Out&, Device& d, const Requests&) {
                // The zero offset takes the process value at the moment of the command, 1.5.
                EXPECT_EQ(d.common.zeroOffset, 1.5f);
            }),
        Case("C43 with the process too far from zero",
             [](HHART h, Out&, auto* r) { return C43_SetPrimaryVariableZero(h, r); })
            .Device([](Device& d) { d.common.processValue = 50.0f; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9),
        Case("C44 writes the primary variable units",
             [](HHART h, Out&, auto* r) { return C44_WritePrimaryVariableUnits(h, 237, r); })
            .Check([](const Out&, Device& d, const Requests&) {
                // C44 changes both the range units and the units of device variable 0.
                EXPECT_EQ(d.common.rangeUnits, 237);
                EXPECT_EQ(d.common.variables.at(0).units, 237);
            }),
        Case("C44 with an invalid units code",
             [](HHART h, Out&, auto* r) { return C44_WritePrimaryVariableUnits(h, 251, r); })
            .Fails(HART_ERR_DEVICE_RESPONSE, 2),
        Case("C45 trims the loop current zero at 4 mA",
             [](HHART h, Out&, auto* r) { return C45_TrimLoopCurrentZero(h, 4.02f, r); })
            .Device([](Device& d) {
                d.common.fixedCurrent = 4.0f;
                d.status = fds::LoopCurrentFixed;
            })
            .Check([](const Out&, Device& d, const Requests&) {
                EXPECT_EQ(d.common.loopZeroTrim, 4.02f);
            }),
        Case("C46 while the current is not fixed at 20 mA",
             [](HHART h, Out&, auto* r) { return C46_TrimLoopCurrentGain(h, 20.0f, r); })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9),
        Case("C47 writes the transfer function",
             [](HHART h, Out&, auto* r) {
                 return C47_WritePrimaryVariableTransferFunction(h, 1, r);
             })
            .Check([](const Out&, Device& d, const Requests&) {
                EXPECT_EQ(d.common.transferFunction, 1);
            }),
        Case("C48 with 6 status bytes fills cells 0 to 5 only",
             [](HHART h, Out& o, auto* r) {
                 // The size passed must be 25, the number of status cells; 24 is refused in a
                 // later case.
                 return C48_ReadAdditionalDeviceStatus(h, &o.status, sizeof o.status, &o.outLength,
                                                       r);
             })
            .Device([](Device& d) { d.common.additionalStatus = {1, 2, 3, 4, 5, 6}; })
            .Check([](const Out& o, Device&, const Requests&) {
                EXPECT_EQ(o.outLength, 6u);
                EXPECT_EQ(Bytes(o.status.cells, o.status.cells + 6), (Bytes{1, 2, 3, 4, 5, 6}));
                // 19 = 25 - 6: the cells after the six received keep their marker.
                EXPECT_TRUE(Marked(o.status.cells + 6, 19));
            }),
        Case("C48 with 30 status bytes keeps the first 25 and writes nothing past them",
             [](HHART h, Out& o, auto* r) {
                 return C48_ReadAdditionalDeviceStatus(h, &o.status, sizeof o.status, &o.outLength,
                                                       r);
             })
            .Device([](Device& d) {
                // Thirty bytes with values 1 to 30, so the 25 kept are 1 to 25, and outLength
                // stops at 25.
                d.common.additionalStatus.resize(30);
                for (std::size_t i = 0; i < 30; ++i)
                    d.common.additionalStatus[i] = static_cast<uint8_t>(i + 1);
            })
            .Check([](const Out& o, Device&, const Requests&) {
                EXPECT_EQ(o.outLength, 25u);
                EXPECT_EQ(o.status.cells[0], 1);
                EXPECT_EQ(o.status.cells[24], 25);
                // The guard after the record still holds the marker.
                EXPECT_TRUE(Marked(o.guard, sizeof o.guard));
            }),
        Case("C48 with a size other than 25 sends nothing",
             [](HHART h, Out& o, auto* r) {
                 // Refused before any exchange, so no request is logged.
                 return C48_ReadAdditionalDeviceStatus(h, &o.status, 24, &o.outLength, r);
             })
            .Refused(HART_ERR_BAD_SIZE)
            .Check([](const Out&, Device&, const Requests& r) { EXPECT_TRUE(r.empty()); }),
        Case("C50 reads the dynamic variable assignments",
             [](HHART h, Out& o, auto* r) {
                 return C50_ReadDynamicVariableAssignments(h, &o.pv, &o.sv, &o.tv, &o.qv, r);
             })
            .Device([](Device& d) {
                // The codes are not in the order 0 to 3, so a swap between outputs would show.
                const uint8_t codes[4] = {2, 0, 1, 3};
                std::copy(codes, codes + 4, d.common.assignments);
            })
            .Check([](const Out& o, Device&, const Requests&) {
                EXPECT_EQ((Bytes{o.pv, o.sv, o.tv, o.qv}), (Bytes{2, 0, 1, 3}));
            }),
        Case("C50 with fewer than four codes stores nothing",
             [](HHART h, Out& o, auto* r) {
                 return C50_ReadDynamicVariableAssignments(h, &o.pv, &o.sv, &o.tv, &o.qv, r);
             })
            .Device([](Device& d) {
                // The answer is cut to 2 bytes. None of the four outputs may be written, so all
                // four keep the marker.
                d.faults.push_back(MutateAnswer(50, [](Bytes& b) { b.resize(2); }));
            })
            .Fails(HART_ERR_BAD_ANSWER)
            .Check([](const Out& o, Device&, const Requests&) { EXPECT_TRUE(Marked(&o.pv, 4)); }),
        Case("C51 writes the dynamic variable assignments",
             [](HHART h, Out&, auto* r) {
                 return C51_WriteDynamicVariableAssignments(h, 1, 3, 4, 0, r);
             })
            .Check([](const Out&, Device& d, const Requests& r) {
                // The request data are the four codes, in argument order.
                EXPECT_EQ(SentData(r), (Bytes{1, 3, 4, 0}));
                EXPECT_EQ(Bytes(d.common.assignments, d.common.assignments + 4),
                          (Bytes{1, 3, 4, 0}));
            }),
        Case("C53 writes a device variable's units",
             [](HHART h, Out&, auto* r) { return C53_WriteDeviceVariableUnits(h, 2, 45, r); })
            .Check([](const Out&, Device& d, const Requests&) {
                EXPECT_EQ(d.common.variables.at(2).units, 45);
            }),
        Case("C53 for a device variable the device lacks",
             [](HHART h, Out&, auto* r) { return C53_WriteDeviceVariableUnits(h, 200, 12, r); })
            .Fails(HART_ERR_DEVICE_RESPONSE, 11),
        Case("C59 changes the number of answer preambles",
             [](HHART h, Out&, auto* r) { return C59_WriteNumberOfResponsePreambles(h, 8, r); })
            .Check([](const Out&, Device& d, const Requests& r) {
                // The device's preamble count changes, and its answer already uses it: 8 preambles
                // plus a 12-byte frame.
                EXPECT_EQ(d.profile.responsePreambles, 8);
                ASSERT_EQ(r.size(), 1u);
                EXPECT_EQ(r[0].answer.size(), 8u + 12u); // preambles, frame with one data byte
            }),
        Case("C59 with too many preambles",
             [](HHART h, Out&, auto* r) { return C59_WriteNumberOfResponsePreambles(h, 21, r); })
            .Fails(HART_ERR_DEVICE_RESPONSE, 3),
        Case("C72 squawks", [](HHART h, Out&, auto* r) { return C72_Squawk(h, 2, r); })
            .Check([](const Out&, Device& d, const Requests&) { EXPECT_EQ(d.common.squawks, 1u); }),
        Case("C72 with another code echoed",
             [](HHART h, Out&, auto* r) { return C72_Squawk(h, 2, r); })
            .Device([](Device& d) {
                // Flips the low bit of the first echoed data byte, so the echo no longer matches
                // the 2 sent.
                d.faults.push_back(MutateAnswer(72, [](Bytes& b) { b[0] ^= 1; }));
            })
            .Fails(HART_ERR_BAD_ANSWER),
        Case("C73 finds a revision-7 device without a unique address known",
             [](HHART h, Out& o, auto* r) {
                 // Reads the handle's address state right after the call, before the Table test
                 // checks anything else.
                 const int32_t result = C73_FindDevice(h, &o.id, sizeof o.id, &o.outLength, r);
                 EXPECT_EQ(HasFullAddr(h), 1);
                 // The device ID reported is the expanded type 0xE2A1 from the profile.
                 EXPECT_EQ(GetDevID(h), 0xE2A1u);
                 uint8_t address[5] = {};
                 GetFullAddr(h, sizeof address, address);
                 // The five-byte unique address is the expanded type (2 bytes) followed by the
                 // device ID (3 bytes).
                 EXPECT_EQ(Bytes(address, address + 5), (Bytes{0xE2, 0xA1, 0x12, 0x34, 0x56}));
                 return result;
             })
            .Profile([](DeviceProfile& p) {
                p.expandedType = 0xE2A1;
                p.deviceId = 0x123456;
                p.configChangeCounter = 0x0304;
            })
            .Device([](Device& d) { d.common.findArmed = true; })
            .Check([](const Out& o, Device&, const Requests& r) {
                ASSERT_EQ(r.size(), 1u);
                // Sent with delimiter 0x82 to an all-zero address, with no data.
                EXPECT_EQ(r[0].delimiter, 0x82);
                EXPECT_EQ(r[0].address, Bytes(5, 0));
                EXPECT_EQ(r[0].data, Bytes{});
                // The identifier is reported as 22 bytes.
                EXPECT_EQ(o.outLength, 22u);
                EXPECT_EQ(o.id.expandedTypeHi, 0xE2);
                EXPECT_EQ(o.id.expandedTypeLo, 0xA1);
                EXPECT_EQ(Bytes(o.id.deviceId, o.id.deviceId + 3), (Bytes{0x12, 0x34, 0x56}));
                EXPECT_EQ(o.id.universalRev, 7);
                EXPECT_EQ(o.id.preamblesSM, 5);
                EXPECT_EQ(uint16_t{o.id.configChangeCounter}, 0x0304);
                EXPECT_EQ(o.id.deviceProfile, 1);
            })
            .PortOnly(),
        Case("C73 from a revision-6 device keeps the fields after the flags",
             [](HHART h, Out& o, auto* r) {
                 return C73_FindDevice(h, &o.id, sizeof o.id, &o.outLength, r);
             })
            .Profile([](DeviceProfile& p) {
                p.universalRevision = 6;
                p.flags = 0x11;
            })
            .Device([](Device& d) { d.common.findArmed = true; })
            .Check([](const Out& o, Device&, const Requests&) {
                EXPECT_EQ(o.outLength, 22u);
                EXPECT_EQ(o.id.universalRev, 6);
                EXPECT_EQ(o.id.flags, 0x11);
                // From preamblesSM to the end, the identifier keeps its marker for a revision-6
                // answer, while outLength still reads 22.
                EXPECT_TRUE(Marked(&o.id.preamblesSM,
                                   sizeof o.id - offsetof(S_UniqueIdentifier, preamblesSM)));
            })
            .PortOnly(),
        Case("C73 with a short answer from an older device",
             [](HHART h, Out& o, auto* r) {
                 const int32_t result = C73_FindDevice(h, &o.id, sizeof o.id, &o.outLength, r);
                 // A failed find leaves the handle without a full address.
                 EXPECT_EQ(HasFullAddr(h), 0);
                 return result;
             })
            .Profile([](DeviceProfile& p) { p.universalRevision = 5; })
            .Device([](Device& d) { d.common.findArmed = true; })
            .Fails(HART_ERR_BAD_ANSWER)
            .Check([](const Out& o, Device&, const Requests&) {
                // The identifier is not written at all.
                EXPECT_TRUE(Marked(&o.id, sizeof o.id));
            })
            .PortOnly(),
        Case("C73 to a device that is not armed",
             [](HHART h, Out& o, auto* r) {
                 // An unarmed device gives no answer, which shows as a port read error.
                 return C73_FindDevice(h, &o.id, sizeof o.id, &o.outLength, r);
             })
            .Fails(HART_ERR_PORT_READ)
            .PortOnly(),
        Case("C73 with size 21 sends nothing",
             [](HHART h, Out& o, auto* r) { return C73_FindDevice(h, &o.id, 21, &o.outLength, r); })
            .Device([](Device& d) { d.common.findArmed = true; })
            .Refused(HART_ERR_BAD_SIZE)
            .Check([](const Out&, Device&, const Requests& r) { EXPECT_TRUE(r.empty()); })
            .PortOnly(),
        Case("C79 writes a fixed device variable value",
             [](HHART h, Out&, auto* r) {
                 // Device variable 0, then 1, 12, 3.5 and 0x40, sent in that order, as checked
                 // below.
                 return C79_WriteDeviceVariable(h, 0, 1, 12, 3.5f, 0x40, r);
             })
            .Check([](const Out&, Device& d, const Requests& r) {
                // Eight data bytes: three single bytes, the float, and the final byte 0x40.
                EXPECT_EQ(SentData(r), Concat({{0, 1, 12}, FloatBytes(3.5f), {0x40}}));
                EXPECT_TRUE(d.common.variables.at(0).fixed);
                EXPECT_EQ(d.common.variables.at(0).fixedValue, 3.5f);
            }),
        Case("C79 with another value echoed",
             [](HHART h, Out&, auto* r) {
                 return C79_WriteDeviceVariable(h, 0, 1, 12, 3.5f, 0x40, r);
             })
            .Device([](Device& d) {
                // b[6] is the last byte of the echoed float in the layout above. Changing it makes
                // the echo disagree with the value sent.
                d.faults.push_back(MutateAnswer(79, [](Bytes& b) { b[6] ^= 1; }));
            })
            .Fails(HART_ERR_BAD_ANSWER),
        Case("C79 with another status byte echoed",
             [](HHART h, Out&, auto* r) {
                 return C79_WriteDeviceVariable(h, 0, 1, 12, 3.5f, 0x40, r);
             })
            .Device([](Device& d) {
                // b[7] is the echoed last byte. A different value there is accepted, and the call
                // still succeeds.
                d.faults.push_back(MutateAnswer(79, [](Bytes& b) { b[7] = 0xC0; }));
            }),
        Case("C79 with an invalid write-command code",
             [](HHART h, Out&, auto* r) {
                 // The device rejects 5 in the second position with code 10.
                 return C79_WriteDeviceVariable(h, 0, 5, 12, 3.5f, 0x40, r);
             })
            .Fails(HART_ERR_DEVICE_RESPONSE, 10),
        Case("C80 reads the trim points",
             [](HHART h, Out& o, auto* r) {
                 return C80_ReadDeviceVariableTrimPoints(h, 1, &o.points, sizeof o.points,
                                                         &o.outLength, r);
             })
            .Device([](Device& d) {
                d.common.variables.at(1).trim.lower = 0.5f;
                d.common.variables.at(1).trim.upper = 99.0f;
            })
            .Check([](const Out& o, Device&, const Requests&) {
                // 10 bytes: variable code, units code and two floats (1 + 1 + 4 + 4).
                EXPECT_EQ(o.outLength, 10u);
                EXPECT_EQ(o.points.variableCode, 1);
                EXPECT_EQ(o.points.unitsCode, 12);
                EXPECT_EQ(float{o.points.lowerTrimPoint}, 0.5f);
                EXPECT_EQ(float{o.points.upperTrimPoint}, 99.0f);
            }),
        Case("C80 to a silent device leaves the trim points zero",
             [](HHART h, Out& o, auto* r) {
                 return C80_ReadDeviceVariableTrimPoints(h, 1, &o.points, sizeof o.points,
                                                         &o.outLength, r);
             })
            .Device([](Device& d) { d.faults.push_back(Silent()); })
            .Fails(HART_ERR_PORT_READ)
            .Check([](const Out& o, Device&, const Requests&) {
                // After no answer, the trim points are zeroed while outLength keeps its marker.
                EXPECT_TRUE(Zero(&o.points, sizeof o.points));
                EXPECT_TRUE(Marked(&o.outLength, sizeof o.outLength));
            }),
        Case("C80 for a variable without trim zeroes the trim points",
             [](HHART h, Out& o, auto* r) {
                 return C80_ReadDeviceVariableTrimPoints(h, 1, &o.points, sizeof o.points,
                                                         &o.outLength, r);
             })
            .Device([](Device& d) { d.common.variables.at(1).trim.supported = false; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 19)
            .Check([](const Out& o, Device&, const Requests&) {
                // After code 19, the points are zeroed as well.
                EXPECT_TRUE(Zero(&o.points, sizeof o.points));
            }),
        Case("C81 reads the trim guidelines",
             [](HHART h, Out& o, auto* r) {
                 return C81_ReadDeviceVariableTrimGuidelines(h, 0, &o.guidelines,
                                                             sizeof o.guidelines, &o.outLength, r);
             })
            .Check([](const Out& o, Device&, const Requests&) {
                // The guidelines are reported as 23 bytes. Only some fields are checked.
                EXPECT_EQ(o.outLength, 23u);
                EXPECT_EQ(o.guidelines.trimPointsSupported, 3);
                EXPECT_EQ(float{o.guidelines.minLowerTrim}, -10.0f);
                EXPECT_EQ(float{o.guidelines.maxUpperTrim}, 150.0f);
                EXPECT_EQ(float{o.guidelines.minDifferential}, 10.0f);
            }),
        Case("C82 sends seven bytes and the device takes the trim point",
             [](HHART h, Out& o, auto* r) {
                 return C82_WriteDeviceVariableTrimPoint(h, &kTrimPoint, sizeof kTrimPoint,
                                                         &o.outLength, r);
             })
            .Check([](const Out& o, Device& d, const Requests& r) {
                // 4.0f is 0x40800000, so after the three single bytes the float goes out as 40 80
                // 00 00.
                EXPECT_EQ(SentData(r), (Bytes{0, 1, 12, 0x40, 0x80, 0x00, 0x00}));
                EXPECT_EQ(o.outLength, 7u);
                EXPECT_EQ(d.common.variables.at(0).trim.lower, 4.0f);
            }),
        Case("C82 with a point beyond the guidelines",
             [](HHART h, Out& o, auto* r) {
                 return C82_WriteDeviceVariableTrimPoint(h, &kTrimPoint, sizeof kTrimPoint,
                                                         &o.outLength, r);
             })
            .Device([](Device& d) { d.common.variables.at(0).trim.maxLower = 2.0f; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 3)
            .Check([](const Out& o, Device&, const Requests&) {
                // On failure, outLength keeps its marker.
                EXPECT_TRUE(Marked(&o.outLength, 4));
            }),
        Case("C83 restores the factory trim",
             [](HHART h, Out&, auto* r) { return C83_ResetDeviceVariableTrim(h, 0, r); })
            .Device([](Device& d) { d.common.variables.at(0).trim.lower = 3.0f; })
            .Check([](const Out&, Device& d, const Requests&) {
                // After the reset, the lower trim is back at 0.0 from the 3.0 set before.
                EXPECT_EQ(d.common.variables.at(0).trim.lower, 0.0f);
            }),
    };
}

// The command number of a case: "C34 ..." gives 34.
uint32_t CommandOf(const std::string& name) {
    // stoul reads the digits after the leading "C" and stops at the space, so "C34 writes ..."
    // gives 34. Each case name must start this way.
    return static_cast<uint32_t>(std::stoul(name.substr(1)));
}

} // namespace

TEST(CommonCommands, Table) {
    // Each case gets its own line and simulated device, so no device state carries over from one
    // case to the next.
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        HartLine line;
        hartsim::DeviceProfile profile;
        // The profile is changed before Add, because the device is made from it.
        if (c.profile)
            c.profile(profile);
        const std::size_t dev = line.Add(profile);
        // Connect uses the profile's polling address, so a case that moves the device, such as
        // multidrop address 5, still connects.
        if (c.link == Link::Identified) {
            ASSERT_TRUE(line.Connect(profile.pollingAddress)) << std::hex << line.Error();
        } else {
            // The port opens without identification, so the handle has no unique address.
            ASSERT_EQ(ConnectMExFast(line.handle(), line.port().c_str(), 0, 1), 1);
        }
        // Device changes come after the link is up, so a fault such as a silent device does not
        // spoil the connection exchange.
        if (c.device)
            line.sim().WithDevice(dev, c.device);
        // Clearing the log leaves only the export's own requests for Check.
        line.sim().Log().Clear();

        Out out;
        // Marks every output with 0xA5 so that Marked can tell what the export wrote.
        std::memset(&out, 0xA5, sizeof out);
        ResponseMessageRecord record = HartLine::MarkedRecord();
        EXPECT_EQ(c.call(line.handle(), out, &record), c.result);
        EXPECT_EQ(line.Error(), c.error) << std::hex << line.Error();
        // A refused call must leave the record byte for byte as MarkedRecord made it. Any other
        // call must put in the command's row for the expected code, with a non-empty text.
        if (c.recordCode == kUntouched) {
            const ResponseMessageRecord marked = HartLine::MarkedRecord();
            EXPECT_EQ(std::memcmp(&record, &marked, sizeof record), 0);
        } else {
            EXPECT_EQ(record.command, CommandOf(c.name));
            EXPECT_EQ(record.responseCode, static_cast<uint32_t>(c.recordCode));
            EXPECT_NE(record.textLength, 0);
        }
        // The handle reports the export's command even when the export refused before any
        // exchange.
        EXPECT_EQ(GetLastCommand(line.handle()), CommandOf(c.name));
        if (c.check) {
            // The requests are copied first. The check then runs inside WithDevice, so it sees the
            // simulated device's state.
            const Requests requests = line.sim().Requests();
            line.sim().WithDevice(dev, [&](hartsim::Device& d) { c.check(out, d, requests); });
        }
    }
}

// After a device has been found, long frames go to it.
TEST(CommonCommands, LongFramesGoToTheDeviceFound) {
    HartLine line;
    hartsim::DeviceProfile first;
    // Device a sits at the default polling address and device b at address 1 with device ID
    // 0x000777. Only b is armed for C73.
    const std::size_t a = line.Add(first);
    hartsim::DeviceProfile second;
    second.pollingAddress = 1;
    second.deviceId = 0x000777;
    const std::size_t b = line.Add(second);
    line.sim().WithDevice(b, [](hartsim::Device& d) { d.common.findArmed = true; });
    // Connect identifies device a.
    ASSERT_TRUE(line.Connect(0));

    S_UniqueIdentifier id{};
    uint32_t length = 0;
    // C73 finds b, and the handle takes b's unique address.
    ASSERT_EQ(C73_FindDevice(line.handle(), &id, sizeof id, &length, nullptr), 1);
    ASSERT_EQ(C34_WritePrimaryVariableDampingValue(line.handle(), 4.0f, nullptr), 1);
    // The damping lands on b while a keeps its default 1.0, so the long frame went to b.
    EXPECT_EQ(line.sim().WithDevice(b, [](hartsim::Device& d) { return d.common.damping; }), 4.0f);
    EXPECT_EQ(line.sim().WithDevice(a, [](hartsim::Device& d) { return d.common.damping; }), 1.0f);

    // A short answer from another armed device leaves the device found in place.
    line.sim().WithDevice(b, [](hartsim::Device& d) { d.common.findArmed = false; });
    line.sim().WithDevice(a, [](hartsim::Device& d) {
        d.common.findArmed = true;
        d.profile.universalRevision = 5;
    });
    // Now a, armed and at revision 5, answers short, so the find fails.
    EXPECT_EQ(C73_FindDevice(line.handle(), &id, sizeof id, &length, nullptr), 0);
    EXPECT_EQ(line.Error(), HART_ERR_BAD_ANSWER);
    uint8_t address[5] = {};
    GetFullAddr(line.handle(), sizeof address, address);
    // The last byte 0x77 comes from b's device ID 0x000777, so the address found earlier stays in
    // place.
    EXPECT_EQ(address[4], 0x77);
}

// The device refuses a write with too few data bytes (code 5) and keeps what
// it had; the exports always send the full count, so the raw exchange asks.
TEST(CommonCommands, DeviceRefusesTooFewDataBytes) {
    HartLine line;
    hartsim::DeviceProfile profile;
    const std::size_t dev = line.Add(profile);
    ASSERT_TRUE(line.Connect(0));
    // The unique address the device answers to, built from its profile.
    const std::vector<uint8_t> address = profile.UniqueAddress();
    for (uint8_t command : {34, 35, 38, 40, 51, 53, 79, 82}) {
        SCOPED_TRACE(int{command});
        // A raw long frame: delimiter 0x82, the unique address with the top bit of its first byte
        // set, the command, a byte count of 1, and one data byte 0. Each listed command takes more
        // data than that.
        const uint8_t request[] = {0x82,       static_cast<uint8_t>(address[0] | 0x80),
                                   address[1], address[2],
                                   address[3], address[4],
                                   command,    1,
                                   0x00};
        uint8_t answer[64] = {};
        uint32_t length = 0;
        // The exchange counts as failed: the result is 0 and the error is the device-response
        // error.
        EXPECT_EQ(Command(line.handle(), request, sizeof request, answer, sizeof answer, &length),
                  0);
        EXPECT_EQ(line.Error(), HART_ERR_DEVICE_RESPONSE);
        ASSERT_EQ(length, 11u);
        // Eight bytes come first: delimiter, five address bytes, command and byte count.
        EXPECT_EQ(answer[8], 5); // response code
    }
    // None of the refused writes changed the device status.
    EXPECT_EQ(line.sim().WithDevice(dev, [](hartsim::Device& d) { return d.status; }), 0);
}
