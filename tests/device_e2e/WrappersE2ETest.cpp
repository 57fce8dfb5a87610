// The command wrappers of the device object end to end: the object bound to
// the real library in its data folder, against the simulated device, one
// table of cases, each on a fresh line.
#include "DeviceLine.h"
#include "WrapperList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

using testsupport::DeviceLine;

namespace {

using Requests = std::vector<hartsim::LoggedRequest>;
using Bytes = std::vector<uint8_t>;
using hartsim::DeviceProfile;
namespace fds = hartsim::fds;

// One wrapper call: the device it meets, what the object's buffers hold
// before it, the outcome expected and what it must have done. By default the
// call succeeds.
struct Case {
    // A row starts with the wrapper's name, a label and the call. The chained setters below fill
    // in the rest, and any left unset means: default profile, device untouched, no buffer set-up,
    // success with error 0, and no extra check.
    Case(std::string wrapperName, std::string what,
         std::function<int32_t(CHARTDevice&)> wrapperCall)
        : wrapper(std::move(wrapperName)), label(std::move(what)), call(std::move(wrapperCall)) {}

    // The setters take an rvalue this and move it back out, so a row can be built as one chained
    // temporary inside the braced list. The vector then moves the finished Case in before that
    // temporary ends.
    Case&& Profile(std::function<void(DeviceProfile&)> f) && {
        profile = std::move(f);
        return std::move(*this);
    }
    // The simulated device's stores, status and faults.
    Case&& Device(std::function<void(hartsim::Device&)> f) && {
        // Applied after the connect, so faults and store changes affect only the wrapper call and
        // not the connection set-up.
        device = std::move(f);
        return std::move(*this);
    }
    // The object's buffers before the call.
    Case&& Before(std::function<void(CHARTDevice&)> f) && {
        before = std::move(f);
        return std::move(*this);
    }
    // Result 0 with this error and the device's response code.
    Case&& Fails(uint32_t code, uint32_t deviceResponse = 0) && {
        // responseCode is compared only when code is HART_ERR_DEVICE_RESPONSE, so it means nothing
        // for port and answer errors.
        result = 0;
        error = code;
        responseCode = deviceResponse;
        return std::move(*this);
    }
    // Runs after the call with the object, the simulated device and the requests logged during the
    // call. It runs inside WithDevice, so the device's stores can be read directly.
    Case&& Check(std::function<void(CHARTDevice&, hartsim::Device&, const Requests&)> f) && {
        check = std::move(f);
        return std::move(*this);
    }

    std::string wrapper; // the wrapper's name
    std::string label;
    std::function<int32_t(CHARTDevice&)> call;
    std::function<void(DeviceProfile&)> profile;
    std::function<void(hartsim::Device&)> device;
    std::function<void(CHARTDevice&)> before;
    // Defaults describe success: result 1, error 0, and response code 0.
    int32_t result = 1;
    uint32_t error = 0;
    uint32_t responseCode = 0;
    std::function<void(CHARTDevice&, hartsim::Device&, const Requests&)> check;
};

// Gives the IEEE bits most significant byte first, as they go on the wire. For example, 4.0f is
// 0x40800000, giving 40 80 00 00, and 100.0f gives 42 C8 00 00.
Bytes FloatBytes(float v) {
    const uint32_t u = std::bit_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
}

// A float as it stands in the pressure calibration page: least significant byte first.
Bytes LittleEndian(float v) {
    // Reverses the wire order, so 11.0f (41 30 00 00) is stored as 00 00 30 41.
    Bytes b = FloatBytes(v);
    std::reverse(b.begin(), b.end());
    return b;
}

// Joins the parts in the order given, which lets expected frames be written as unit byte, then
// float, then status.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Copies raw memory, including any padding inside a struct, so comparisons of packed records
// depend on their exact layout.
Bytes BytesOf(const void* p, std::size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    return {b, b + n};
}

// The command numbers sent, in order.
std::vector<uint16_t> Sent(const Requests& r) {
    // Only the command numbers are kept. This is enough to check the order of calls, such as 1
    // then 79, or 125 then 126.
    std::vector<uint16_t> numbers;
    for (const hartsim::LoggedRequest& q : r)
        numbers.push_back(q.number);
    return numbers;
}

// The data of the one request sent.
Bytes SentData(const Requests& r) {
    // Counts as a failed expectation unless exactly one request went out. It then returns the last
    // request's data, or nothing when none went out, so the following comparison fails cleanly
    // instead of indexing an empty vector.
    EXPECT_EQ(r.size(), 1u);
    return r.empty() ? Bytes{} : r.back().data;
}

template <class T>
void Mark(T& buffer) {
    // 0xA5 in every byte marks a buffer, so the check can tell "left untouched" from "cleared" or
    // "written".
    std::memset(static_cast<void*>(&buffer), 0xA5, sizeof buffer);
}

template <class T>
bool Marked(const T& buffer) {
    // True only if no byte of the buffer changed since Mark, which is how the failure rows show
    // that a wrapper did not write a partial answer.
    const Bytes b = BytesOf(&buffer, sizeof buffer);
    return std::all_of(b.begin(), b.end(), [](uint8_t x) { return x == 0xA5; });
}

template <class T>
bool Zero(const T& buffer) {
    // Used where the wrapper is expected to clear its buffer on failure, as opposed to Marked,
    // which expects it untouched.
    const Bytes b = BytesOf(&buffer, sizeof buffer);
    return std::all_of(b.begin(), b.end(), [](uint8_t x) { return x == 0; });
}

hartsim::Fault Silent() {
    // Only silent is set. The rows that use it expect HART_ERR_PORT_READ, meaning no answer
    // arrives.
    hartsim::Fault f;
    f.silent = true;
    return f;
}

hartsim::Fault MutateAnswer(hartsim::CommandNumber command,
                            std::function<void(std::vector<uint8_t>&)> mutate) {
    // The request reaches the simulated device as sent, and only the data of its answer to command
    // is changed, so the wrapper sees a reply that differs from what it asked for.
    hartsim::Fault f;
    f.command = command;
    f.mutateData = std::move(mutate);
    return f;
}

// Device profiles by the layouts their maker-specific commands use.
void TwoRelayDevice(DeviceProfile& p) { // pressure pages, output kind, one-byte protection
    // Rows for this device also use the pressure pages, the output-kind read and the 16-bit
    // password forms.
    p.expandedType = 0xE330;
}
void LumqDevice(DeviceProfile& p) { // the coefficient record, the family's refusal codes
    p.expandedType = 0xE30E;
}
void Orn58tDevice(DeviceProfile& p) { // two-byte indication and protection, pressure pages
    // Both the expanded type and the device revision are set, and the two-byte indication and
    // protection rows depend on them together.
    p.expandedType = 0xE0CB;
    p.deviceRevision = 2;
}

// ---- universal commands -------------------------------------------------------------

template <std::size_t N>
Bytes ArrayBytes(const std::array<uint8_t, N>& a) {
    // Turns a fixed-size store array into Bytes, so it can be compared with BytesOf of a record.
    return {a.begin(), a.end()};
}

// A slot of command 9 as the device reports it.
struct Slot {
    uint8_t code;
    uint8_t units;
    float value;
};

// Only the first expected.size() slots are checked, so slots past the answer can carry marks.
// Every checked slot must have status 0xC0.
void ExpectSlots(const S_DeviceVariableWithStatus* slots, const std::vector<Slot>& expected) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        EXPECT_EQ(slots[i].variableCode, expected[i].code);
        EXPECT_EQ(slots[i].unitsCode, expected[i].units);
        EXPECT_EQ(float{slots[i].value}, expected[i].value);
        EXPECT_EQ(slots[i].status, 0xC0);
    }
}

void DistinctTimeAndStatus(hartsim::Device& d) {
    // These differ from the device's defaults, so a check that finds them in the buffer proves the
    // values came from this answer.
    d.universal.timeStamp = 0x0A0B0C0D;
    d.profile.extendedStatus = 0x02;
}

std::vector<Case> UniversalCases() {
    // The default simulated device: device variables 0 to 3 measure 1.25 kPa
    // (12), 21.5, 50.0 and 12.0 in kPa; with the range 0 to 100 kPa the PV is
    // at 1.25 % (57; the 0xE19A sends the percent multiplied by 100) and the
    // loop current at 4.2 mA (39).
    const std::vector<Slot> variables3012 = {
        {3, 12, 12.0f}, {0, 12, 1.25f}, {1, 12, 21.5f}, {2, 12, 50.0f}};
    // The same four variables in code order. Compared with variables3012, this shows that the
    // slots follow the order of the request.
    const std::vector<Slot> variables0123 = {
        {0, 12, 1.25f}, {1, 12, 21.5f}, {2, 12, 50.0f}, {3, 12, 12.0f}};
    // Shared so that the call, the set-up and the check, each a separately copied lambda, read and
    // write one uint32_t. Before sets 77, and the check expects the wrapper to have replaced it.
    auto length = std::make_shared<uint32_t>(0);
    return {
        Case("ReadUniqueIdentifier", "reads the identity at the polling address",
             [](CHARTDevice& d) { return d.ReadUniqueIdentifier(0); })
            .Profile([](DeviceProfile& p) {
                // The identity is set field by field, so each byte can be checked in the packed
                // answer.
                p.expandedType = 0xE330;
                p.deviceId = 0x123456;
                p.configChangeCounter = 0x0203;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests& r) {
                ASSERT_EQ(r.size(), 1u);
                // 0x02 is the delimiter byte the request must carry for this command.
                EXPECT_EQ(r[0].delimiter, 0x02);
                const S_UniqueIdentifier& id = d.FUniqueIdentifier;
                // 0xE330 splits into hi 0xE3 and lo 0x30, and deviceId 0x123456 arrives most
                // significant byte first as 12 34 56.
                EXPECT_EQ(id.expandedTypeHi, 0xE3);
                EXPECT_EQ(id.expandedTypeLo, 0x30);
                EXPECT_EQ(BytesOf(id.deviceId, 3), (Bytes{0x12, 0x34, 0x56}));
                // The counter is read through uint16_t, so its byte order in the record is taken
                // care of by the record's type.
                EXPECT_EQ(uint16_t{id.configChangeCounter}, 0x0203);
            }),
        Case("ReadUniqueIdentifier", "at an address where no device answers",
             [](CHARTDevice& d) { return d.ReadUniqueIdentifier(5); })
            .Before([](CHARTDevice& d) { Mark(d.FUniqueIdentifier); })
            .Fails(HART_ERR_PORT_READ)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The failed read must leave every byte of the identity as marked.
                EXPECT_TRUE(Marked(d.FUniqueIdentifier));
            }),
        Case("ReadPrimaryVariable", "reads the unit and the value",
             [](CHARTDevice& d) { return d.ReadPrimaryVariable(); })
            .Device([](hartsim::Device& d) {
                // Both the unit and the value are changed from the defaults, so the check sees
                // them come through.
                d.common.variables.at(0).units = 32;
                // 21.75 is exactly representable, so EXPECT_EQ on floats is exact here.
                d.universal.measurements[0].value = 21.75f;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // Command 1 fills the primary-variable unit and value on the object.
                EXPECT_EQ(d.FPrimaryVariableUnits, 32);
                EXPECT_EQ(d.FPrimaryVariable, 21.75f);
            }),
        Case("ReadCurrentInLoop", "reads the loop current and the percent of range",
             [](CHARTDevice& d) { return d.ReadCurrentInLoop(); })
            .Device([](hartsim::Device& d) {
                // 8.5 and 28.125 are exact in binary, so they compare equal after the round trip.
                d.universal.loopCurrent = 8.5f;
                d.universal.percentOfRange = 28.125f;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // Both values come from the one answer.
                EXPECT_EQ(d.FLoopCurrent, 8.5f);
                EXPECT_EQ(d.FPercentOfRange, 28.125f);
            }),
        Case("ReadCurrentInLoop", "from a silent device: both values stay",
             [](CHARTDevice& d) { return d.ReadCurrentInLoop(); })
            .Device([](hartsim::Device& d) { d.faults.push_back(Silent()); })
            .Before([](CHARTDevice& d) {
                // These values are set before the call so the check can see that a silent device
                // leaves them as they were.
                d.FLoopCurrent = 4.0f;
                // 0.0 is a value the check can tell apart from anything a reply would bring.
                d.FPercentOfRange = 0.0f;
            })
            .Fails(HART_ERR_PORT_READ)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The values must be unchanged because no answer arrived.
                EXPECT_EQ(d.FLoopCurrent, 4.0f);
                EXPECT_EQ(d.FPercentOfRange, 0.0f);
            }),
        Case("ReadDynamicVariablesAndLoopCurrent", "reads all four and reports the length",
             [length](CHARTDevice& d) { return d.ReadDynamicVariablesAndLoopCurrent(*length); })
            .Before([length](CHARTDevice&) { *length = 77; })
            .Check([length](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // A full answer of four variables plus the loop current reports length 24,
                // replacing the 77 set before.
                EXPECT_EQ(*length, 24u);
                const S_DynamicVariables& v = d.FDynamicVariables;
                // 4.2 is the default loop current given in the comment above the vectors.
                EXPECT_EQ(float{v.loopCurrent}, 4.2f);
                // Unit code 12 with value 1.25 is the primary variable at its default.
                EXPECT_EQ(v.primaryUnitsCode, 12);
                EXPECT_EQ(float{v.primaryValue}, 1.25f);
                EXPECT_EQ(float{v.secondaryValue}, 21.5f);
                EXPECT_EQ(float{v.tertiaryValue}, 50.0f);
                // The fourth variable keeps unit 12 and reads 12.0.
                EXPECT_EQ(v.quaternaryUnitsCode, 12);
                EXPECT_EQ(float{v.quaternaryValue}, 12.0f);
            }),
        Case("ReadDynamicVariablesAndLoopCurrent", "from a device with a primary variable only",
             [length](CHARTDevice& d) { return d.ReadDynamicVariablesAndLoopCurrent(*length); })
            .Device(
                [](hartsim::Device& d) { std::fill_n(d.common.assignments + 1, 3, uint8_t{250}); })
            .Before([length](CHARTDevice& d) {
                *length = 77;
                // Marking lets the check prove that the part the short answer lacks is cleared and
                // not left over.
                Mark(d.FDynamicVariables);
            })
            .Check([length](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // With variables 2 to 4 unassigned, the answer is 9 bytes: the loop current, then
                // the primary unit and value. This is 4 + 1 + 4 = 9.
                EXPECT_EQ(*length, 9u);
                const S_DynamicVariables& v = d.FDynamicVariables;
                EXPECT_EQ(float{v.primaryValue}, 1.25f);
                // The 24 - 9 = 15 bytes from the secondary unit onward must be zero and not
                // marked, so the wrapper clears what the answer does not cover.
                EXPECT_EQ(BytesOf(&v.secondaryUnitsCode, 15), Bytes(15, 0));
            }),
        Case("ReadDeviceVariables", "sends the codes in argument order, slots in that order",
             [](CHARTDevice& d) { return d.ReadDeviceVariables(3, 0, 1, 2); })
            .Device(DistinctTimeAndStatus)
            .Check([variables3012](CHARTDevice& d, hartsim::Device&, const Requests& r) {
                // The codes go out in the order of the arguments, 3, 0, 1, 2.
                EXPECT_EQ(SentData(r), (Bytes{3, 0, 1, 2}));
                // The extended status and time stamp are the distinct values set on the device.
                EXPECT_EQ(d.FDeviceVariables.ExtendedStatus, 0x02);
                EXPECT_EQ(d.FDeviceVariables.TimeStamp, 0x0A0B0C0Du);
                // The slots follow that same order.
                ExpectSlots(d.FDeviceVariables.Variables, variables3012);
            }),
        Case("ReadDeviceVariables", "with a code the device does not have",
             [](CHARTDevice& d) { return d.ReadDeviceVariables(0, 1, 2, 40); })
            .Before([](CHARTDevice& d) { Mark(d.FDeviceVariables); })
            .Fails(HART_ERR_DEVICE_RESPONSE, 2)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // A refusal with response code 2 must leave every byte of the buffer as marked.
                EXPECT_TRUE(Marked(d.FDeviceVariables));
            }),
        Case("ReadDeviceVariables0123", "reads device variables 0 to 3",
             [](CHARTDevice& d) { return d.ReadDeviceVariables0123(); })
            .Device(DistinctTimeAndStatus)
            .Check([variables0123](CHARTDevice& d, hartsim::Device&, const Requests& r) {
                // This wrapper takes no arguments and always asks for 0, 1, 2, 3.
                EXPECT_EQ(SentData(r), (Bytes{0, 1, 2, 3}));
                // The time stamp comes from the device's distinct value.
                EXPECT_EQ(d.FDeviceVariables.TimeStamp, 0x0A0B0C0Du);
                // The slots hold variables 0 to 3 in order.
                ExpectSlots(d.FDeviceVariables.Variables, variables0123);
            }),
        Case("ReadMonitorDynamicVariables", "reads PV to QV, percent and current",
             [](CHARTDevice& d) { return d.ReadMonitorDynamicVariables(); })
            .Device(DistinctTimeAndStatus)
            .Before([](CHARTDevice& d) { Mark(d.FDeviceVariables); })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests& r) {
                // The request uses codes 246 to 249 and 244, 245, and the slots come back in that
                // order.
                EXPECT_EQ(SentData(r), (Bytes{246, 247, 248, 249, 244, 245}));
                // The monitor answer fills FMonitorVariables and not FDeviceVariables.
                EXPECT_EQ(d.FMonitorVariables.ExtendedStatus, 0x02);
                EXPECT_EQ(d.FMonitorVariables.TimeStamp, 0x0A0B0C0Du);
                // The 244 slot carries unit 57 and 125.0, and the 245 slot carries unit 39 and the
                // loop current of 4.2.
                ExpectSlots(d.FMonitorVariables.Variables, {{246, 12, 1.25f},
                                                            {247, 12, 21.5f},
                                                            {248, 12, 50.0f},
                                                            {249, 12, 12.0f},
                                                            {244, 57, 125.0f},
                                                            {245, 39, 4.2f}});
                // FDeviceVariables must stay marked, so this wrapper writes only
                // FMonitorVariables.
                EXPECT_TRUE(Marked(d.FDeviceVariables));
            }),
        Case("ReadMonitorDeviceVariables", "reads variables 0 to 2, percent and current",
             [](CHARTDevice& d) { return d.ReadMonitorDeviceVariables(); })
            .Device(DistinctTimeAndStatus)
            .Before([](CHARTDevice& d) { Mark(d.FMonitorVariables.Variables[5]); })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests& r) {
                // Five codes are sent: variables 0 to 2, then 244 and 245.
                EXPECT_EQ(SentData(r), (Bytes{0, 1, 2, 244, 245}));
                // The time stamp is the distinct value set on the device.
                EXPECT_EQ(d.FMonitorVariables.TimeStamp, 0x0A0B0C0Du);
                // Only five slots are compared, matching the five codes sent.
                ExpectSlots(d.FMonitorVariables.Variables, {{0, 12, 1.25f},
                                                            {1, 12, 21.5f},
                                                            {2, 12, 50.0f},
                                                            {244, 57, 125.0f},
                                                            {245, 39, 4.2f}});
                // The sixth slot is not part of the answer.
                EXPECT_TRUE(Marked(d.FMonitorVariables.Variables[5]));
            }),
        Case("ReadMessage", "reads the packed message",
             [](CHARTDevice& d) { return d.ReadMessage(); })
            .Check([](CHARTDevice& d, hartsim::Device& device, const Requests&) {
                // The 24 packed bytes must match the device's store byte for byte.
                EXPECT_EQ(BytesOf(&d.FMessage, 24), ArrayBytes(device.universal.message));
            }),
        Case("WriteMessage", "sends the packed message",
             [](CHARTDevice& d) { return d.WriteMessage(); })
            .Before([](CHARTDevice& d) {
                // The text is packed into 24 bytes before being copied, since the buffer holds
                // packed text.
                const auto packed = hartsim::PackedArray<24>("NEW MESSAGE");
                std::copy(packed.begin(), packed.end(), d.FMessage.message);
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The request carries exactly the packed bytes.
                EXPECT_EQ(SentData(r), ArrayBytes(hartsim::PackedArray<24>("NEW MESSAGE")));
                // The device keeps the message it was sent.
                EXPECT_EQ(d.universal.message, hartsim::PackedArray<24>("NEW MESSAGE"));
            }),
        Case("ReadTagDescriptorDate", "reads tag, descriptor and date",
             [](CHARTDevice& d) { return d.ReadTagDescriptorDate(); })
            .Check([](CHARTDevice& d, hartsim::Device& device, const Requests&) {
                // The expected buffer is the store's tag, descriptor and date in that order, 21
                // bytes in all.
                const hartsim::StoreUniversal& u = device.universal;
                // With a 6-byte tag and 3-byte date, the descriptor takes 21 - 6 - 3 = 12 bytes.
                EXPECT_EQ(
                    BytesOf(&d.FTagDescriptorDate, 21),
                    Concat({ArrayBytes(u.tag), ArrayBytes(u.descriptor), ArrayBytes(u.date)}));
            }),
        Case("WriteTagDescriptorDate", "sends tag, descriptor and date",
             [](CHARTDevice& d) { return d.WriteTagDescriptorDate(); })
            .Before([](CHARTDevice& d) {
                // Only the tag and the date are set. The descriptor keeps whatever the object
                // already holds, and the check compares against the buffer as it stands.
                const auto tag = hartsim::PackedArray<6>("PT-101");
                std::copy(tag.begin(), tag.end(), d.FTagDescriptorDate.tag);
                // The three date bytes are set one by one.
                d.FTagDescriptorDate.date[0] = 16;
                d.FTagDescriptorDate.date[1] = 12;
                d.FTagDescriptorDate.date[2] = 126;
            })
            .Check([](CHARTDevice& d, hartsim::Device& device, const Requests& r) {
                // The request is the object's 21 bytes exactly.
                EXPECT_EQ(SentData(r), BytesOf(&d.FTagDescriptorDate, 21));
                // The device stores the tag it received.
                EXPECT_EQ(device.universal.tag, hartsim::PackedArray<6>("PT-101"));
                // The device stores the three date bytes as sent.
                EXPECT_EQ(device.universal.date, (std::array<uint8_t, 3>{16, 12, 126}));
            }),
        Case("WriteTagDescriptorDate", "to a write-protected device",
             [](CHARTDevice& d) { return d.WriteTagDescriptorDate(); })
            .Device([](hartsim::Device& d) { d.common.writeProtected = true; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 7),
        Case("ReadPrimaryVariableTransducerInformation", "reads serial number and limits",
             [](CHARTDevice& d) { return d.ReadPrimaryVariableTransducerInformation(); })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // Every value here is the simulated device's default, because this row changes
                // nothing on the device.
                const S_TransducerInformation& t = d.FTransducerInformation;
                // The serial number reads 00 A1 B2, most significant first.
                EXPECT_EQ(BytesOf(t.serialNumber, 3), (Bytes{0x00, 0xA1, 0xB2}));
                EXPECT_EQ(t.limitsUnitsCode, 12);
                // The limits are +160 and -160 in unit 12, with a minimum span of 1.0.
                EXPECT_EQ(float{t.upperLimit}, 160.0f);
                EXPECT_EQ(float{t.lowerLimit}, -160.0f);
                EXPECT_EQ(float{t.minimumSpan}, 1.0f);
            }),
        Case("ReadDeviceInformation", "reads range, damping and codes",
             [](CHARTDevice& d) { return d.ReadDeviceInformation(); })
            .Device([](hartsim::Device& d) {
                // The transfer function, damping and channel flags are changed from their
                // defaults, so the check sees each one come through.
                d.common.transferFunction = 1;
                d.common.damping = 2.5f;
                d.universal.analogChannelFlags = 1;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The range of 0 to 100 in unit 12 and the distributor code 0x66 are the device's
                // defaults.
                const S_DeviceInformation& i = d.FDeviceInformation;
                EXPECT_EQ(i.transferFunctionCode, 1);
                EXPECT_EQ(i.rangeUnitsCode, 12);
                EXPECT_EQ(float{i.upperRangeValue}, 100.0f);
                EXPECT_EQ(float{i.lowerRangeValue}, 0.0f);
                EXPECT_EQ(float{i.dampingValue}, 2.5f);
                EXPECT_EQ(i.distributorCode, 0x66);
                EXPECT_EQ(i.analogChannelFlags, 1);
            }),
        Case("ReadLongTag", "reads the long tag", [](CHARTDevice& d) { return d.ReadLongTag(); })
            .Check([](CHARTDevice& d, hartsim::Device& device, const Requests&) {
                // The 32-byte long tag must match the device's store exactly.
                EXPECT_EQ(BytesOf(&d.FLongTag, 32), ArrayBytes(device.universal.longTag));
            }),
        Case("ReadLongTag", "from a revision-5 device that does not know the command",
             [](CHARTDevice& d) { return d.ReadLongTag(); })
            .Profile([](DeviceProfile& p) { p.universalRevision = 5; })
            .Before([](CHARTDevice& d) { Mark(d.FLongTag); })
            .Fails(HART_ERR_DEVICE_RESPONSE, 64)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The refusal with response code 64 must leave every byte of the buffer as marked.
                EXPECT_TRUE(Marked(d.FLongTag));
            }),
        Case("WriteLongTag", "sends the long tag", [](CHARTDevice& d) { return d.WriteLongTag(); })
            .Before([](CHARTDevice& d) {
                // The 32 bytes run A to Z, then A to F again, because of i % 26.
                for (uint8_t i = 0; i < 32; ++i)
                    d.FLongTag.longTag[i] = static_cast<uint8_t>('A' + i % 26);
            })
            .Check([](CHARTDevice& d, hartsim::Device& device, const Requests& r) {
                // The request carries the object's 32 bytes.
                EXPECT_EQ(SentData(r), BytesOf(&d.FLongTag, 32));
                // The device keeps the same 32 bytes.
                EXPECT_EQ(ArrayBytes(device.universal.longTag), BytesOf(&d.FLongTag, 32));
            }),
        // Command 79 after command 1.
        Case("WriteDeviceVariable", "a written value goes in the unit just read, status 0xC0",
             [](CHARTDevice& d) { return d.WriteDeviceVariable(1, 0, 4.0f); })
            .Device([](hartsim::Device& d) { d.common.variables.at(0).units = 7; })
            .Check([](CHARTDevice& d, hartsim::Device& device, const Requests& r) {
                // The wrapper first reads command 1 to learn the unit, then sends command 79.
                ASSERT_EQ(Sent(r), (std::vector<uint16_t>{1, 79}));
                // For example, WriteDeviceVariable(1, 0, 4.0f) sends code 1, write command 0, unit
                // 7 from command 1, then 40 80 00 00, then status 0xC0.
                EXPECT_EQ(r[1].data, Concat({{1, 0, 7}, FloatBytes(4.0f), {0xC0}}));
                // Command 1 also refreshed the object's primary-variable unit.
                EXPECT_EQ(d.FPrimaryVariableUnits, 7);
                EXPECT_EQ(device.common.variables.at(1).fixedValue, 4.0f);
                // Write command 0 stores the value without fixing the variable.
                EXPECT_FALSE(device.common.variables.at(1).fixed);
            }),
        Case("WriteDeviceVariable", "a fixed value goes with status 0x40",
             [](CHARTDevice& d) { return d.WriteDeviceVariable(0, 1, 2.5f); })
            .Device([](hartsim::Device& d) { d.common.variables.at(0).units = 32; })
            .Check([](CHARTDevice&, hartsim::Device& device, const Requests& r) {
                ASSERT_EQ(Sent(r), (std::vector<uint16_t>{1, 79}));
                // Write command 1 sends status 0x40 instead of 0xC0, with unit 32 from command 1.
                EXPECT_EQ(r[1].data, Concat({{0, 1, 32}, FloatBytes(2.5f), {0x40}}));
                // The variable is now fixed, with status 0x40.
                EXPECT_TRUE(device.common.variables.at(0).fixed);
                EXPECT_EQ(device.common.variables.at(0).fixedStatus, 0x40);
            }),
        Case("WriteDeviceVariable", "sends nothing when command 1 fails",
             [](CHARTDevice& d) { return d.WriteDeviceVariable(0, 1, 2.5f); })
            .Device([](hartsim::Device& d) {
                // The device refuses command 1 with response code 16.
                hartsim::Fault f;
                f.command = 1;
                f.responseCodes = {16};
                d.faults.push_back(f);
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 16)
            .Check([](CHARTDevice& d, hartsim::Device& device, const Requests& r) {
                // After the refusal, command 79 is never sent.
                EXPECT_EQ(Sent(r), (std::vector<uint16_t>{1}));
                // GetLastCommand still reports 1.
                EXPECT_EQ(d.GetLastCommand(), 1u);
                // The device's variable stays unfixed.
                EXPECT_FALSE(device.common.variables.at(0).fixed);
            }),
        Case("WriteDeviceVariable", "a variable the device does not let be written",
             [](CHARTDevice& d) { return d.WriteDeviceVariable(2, 0, 2.5f); })
            .Device([](hartsim::Device& d) { d.common.variables.at(2).writable = false; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 19),
    };
}

// ---- common-practice commands --------------------------------------------------

std::vector<Case> CommonCases() {
    // Rows for commands outside the universal set whose request data or object buffers need
    // checking.
    return {
        Case("ResetConfigurationChangedFlag", "sends the counter that command 0 left",
             [](CHARTDevice& d) { return d.ResetConfigurationChangedFlag(); })
            .Profile([](DeviceProfile& p) { p.configChangeCounter = 0x0102; })
            .Device([](hartsim::Device& d) { d.status = fds::ConfigurationChanged; })
            .Before([](CHARTDevice& d) { d.FUniqueIdentifier.configChangeCounter = 0x0102; })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The counter that command 0 left, 0x0102, goes out high byte first as 01 02, and
                // the flag clears.
                EXPECT_EQ(SentData(r), (Bytes{0x01, 0x02}));
                EXPECT_EQ(d.status, 0);
            }),
        Case("ResetConfigurationChangedFlag", "with a counter the device does not hold",
             [](CHARTDevice& d) { return d.ResetConfigurationChangedFlag(); })
            .Profile([](DeviceProfile& p) { p.configChangeCounter = 0x0102; })
            .Device([](hartsim::Device& d) { d.status = fds::ConfigurationChanged; })
            .Before([](CHARTDevice& d) { d.FUniqueIdentifier.configChangeCounter = 0x0101; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9)
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests&) {
                // The counter does not match, so the device refuses with code 9 and the flag stays
                // set.
                EXPECT_EQ(d.status, fds::ConfigurationChanged);
            }),
        Case("WritePrimaryVariableUnits", "sends the unit of the first device-variable slot",
             [](CHARTDevice& d) { return d.WritePrimaryVariableUnits(); })
            .Before([](CHARTDevice& d) {
                // Only the unit of slot 0 goes out. Slot 1 gets 8 to show it is ignored.
                d.FDeviceVariables.Variables[0].unitsCode = 7;
                d.FDeviceVariables.Variables[1].unitsCode = 8;
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // One byte is sent: the unit 7 from slot 0.
                EXPECT_EQ(SentData(r), Bytes{7});
                // The device takes 7 as its range unit.
                EXPECT_EQ(d.common.rangeUnits, 7);
            }),
        Case("WritePrimaryVariableTransferFunction", "sends the code of command 15's buffer",
             [](CHARTDevice& d) { return d.WritePrimaryVariableTransferFunction(); })
            .Before([](CHARTDevice& d) { d.FDeviceInformation.transferFunctionCode = 1; })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // One byte is sent: the code 1 from command 15's buffer.
                EXPECT_EQ(SentData(r), Bytes{1});
                // The device takes 1 as its transfer function.
                EXPECT_EQ(d.common.transferFunction, 1);
            }),
        Case("WritePrimaryVariableTransferFunction", "with a code the device refuses",
             [](CHARTDevice& d) { return d.WritePrimaryVariableTransferFunction(); })
            .Before([](CHARTDevice& d) { d.FDeviceInformation.transferFunctionCode = 250; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 2),
        Case("ReadAdditionalDeviceStatus", "fills as many cells as came and counts them",
             [](CHARTDevice& d) { return d.ReadAdditionalDeviceStatus(); })
            .Device([](hartsim::Device& d) { d.common.additionalStatus = {1, 2, 3, 4, 5, 6}; })
            .Before([](CHARTDevice& d) { Mark(d.FAdditionalDeviceStatus); })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // Six status bytes arrived, so the length is 6.
                EXPECT_EQ(d.FAdditionalDeviceStatusLength, 6u);
                // Only the first 6 of the 25 bytes are overwritten, and the other 19 stay marked.
                Bytes expected(25, 0xA5);
                std::copy_n(Bytes{1, 2, 3, 4, 5, 6}.begin(), 6, expected.begin());
                EXPECT_EQ(BytesOf(&d.FAdditionalDeviceStatus, 25), expected);
            }),
        Case("ReadAdditionalDeviceStatus", "from a silent device",
             [](CHARTDevice& d) { return d.ReadAdditionalDeviceStatus(); })
            .Device([](hartsim::Device& d) { d.faults.push_back(Silent()); })
            .Before([](CHARTDevice& d) {
                // The length is set to 9 so the check can see it is not reset on failure.
                Mark(d.FAdditionalDeviceStatus);
                d.FAdditionalDeviceStatusLength = 9;
            })
            .Fails(HART_ERR_PORT_READ)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // Both the buffer and the length must be unchanged after a silent device.
                EXPECT_TRUE(Marked(d.FAdditionalDeviceStatus));
                EXPECT_EQ(d.FAdditionalDeviceStatusLength, 9u);
            }),
        Case("WriteDeviceVariableUnits", "sends both arguments",
             [](CHARTDevice& d) { return d.WriteDeviceVariableUnits(1, 33); })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The variable code 1 and unit 33 go out in argument order.
                EXPECT_EQ(SentData(r), (Bytes{1, 33}));
                // The device stores unit 33 for variable 1.
                EXPECT_EQ(d.common.variables.at(1).units, 33);
            }),
        Case("WriteDeviceVariableUnits", "for a device variable the device does not have",
             [](CHARTDevice& d) { return d.WriteDeviceVariableUnits(40, 33); })
            .Fails(HART_ERR_DEVICE_RESPONSE, 11),
        Case("WriteNumberOfResponsePreambles", "sends the object's number",
             [](CHARTDevice& d) { return d.WriteNumberOfResponsePreambles(); })
            .Before([](CHARTDevice& d) { d.FResponsePreambles = 8; })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // One byte is sent: the object's preamble count of 8.
                EXPECT_EQ(SentData(r), Bytes{8});
                // The device takes 8 as its response preamble count.
                EXPECT_EQ(d.profile.responsePreambles, 8);
            }),
        Case("WriteNumberOfResponsePreambles", "with too few preambles",
             [](CHARTDevice& d) { return d.WriteNumberOfResponsePreambles(); })
            .Before([](CHARTDevice& d) { d.FResponsePreambles = 3; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 4)
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests&) {
                // The refused count of 3 leaves the device at its earlier 5.
                EXPECT_EQ(d.profile.responsePreambles, 5);
            }),
        Case("Squawk", "sends its control code", [](CHARTDevice& d) { return d.Squawk(1); })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // One byte is sent: the control code 1.
                EXPECT_EQ(SentData(r), Bytes{1});
                // The device starts squawking.
                EXPECT_TRUE(d.common.squawkOn);
            }),
        Case("Squawk", "on a device that cannot squawk", [](CHARTDevice& d) { return d.Squawk(2); })
            .Device([](hartsim::Device& d) { d.common.squawkSupported = false; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9),
        Case("FindDevice", "fills the identity of the device found",
             [](CHARTDevice& d) { return d.FindDevice(); })
            .Profile([](DeviceProfile& p) {
                // The identity is set field by field so the check can read each byte back from the
                // found device.
                p.expandedType = 0xE330;
                p.deviceId = 0x123456;
                p.configChangeCounter = 0x0304;
            })
            .Device([](hartsim::Device& d) { d.common.findArmed = true; })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests& r) {
                // Exactly one request goes out for the search.
                ASSERT_EQ(r.size(), 1u);
                // The request goes to a five-byte address of all zeros, not to the device's own
                // address.
                EXPECT_EQ(r[0].address, Bytes(5, 0));
                const S_UniqueIdentifier& id = d.FUniqueIdentifier;
                EXPECT_EQ(id.expandedTypeHi, 0xE3);
                EXPECT_EQ(id.expandedTypeLo, 0x30);
                EXPECT_EQ(BytesOf(id.deviceId, 3), (Bytes{0x12, 0x34, 0x56}));
                // The universal revision reported is 7, the default device's.
                EXPECT_EQ(id.universalRev, 7);
                EXPECT_EQ(uint16_t{id.configChangeCounter}, 0x0304);
            }),
        Case("FindDevice", "when no device answers", [](CHARTDevice& d) { return d.FindDevice(); })
            .Before([](CHARTDevice& d) { Mark(d.FUniqueIdentifier); })
            .Fails(HART_ERR_PORT_READ)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // Without an armed device nothing answers, and the identity must stay as marked.
                EXPECT_TRUE(Marked(d.FUniqueIdentifier));
            }),
        Case("ReadDeviceVariableTrimPoints", "reads the trim points of device variable 0",
             [](CHARTDevice& d) { return d.ReadDeviceVariableTrimPoints(); })
            .Device([](hartsim::Device& d) {
                // The trim points and unit are set on variable 0, which the wrapper always asks
                // for.
                hartsim::VariableTrim& t = d.common.variables.at(0).trim;
                t.units = 7;
                t.lower = 1.5f;
                t.upper = 98.5f;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests& r) {
                // The request carries variable code 0.
                EXPECT_EQ(SentData(r), Bytes{0});
                const S_DeviceVariableTrimPoints& p = d.FTrimPoints;
                EXPECT_EQ(p.variableCode, 0);
                // The trim unit 7 and points 1.5 and 98.5 come back as set.
                EXPECT_EQ(p.unitsCode, 7);
                EXPECT_EQ(float{p.lowerTrimPoint}, 1.5f);
                EXPECT_EQ(float{p.upperTrimPoint}, 98.5f);
            }),
        Case("ReadDeviceVariableTrimPoints", "refused: the buffer is left cleared",
             [](CHARTDevice& d) { return d.ReadDeviceVariableTrimPoints(); })
            .Device([](hartsim::Device& d) { d.common.variables.at(0).trim.supported = false; })
            .Before([](CHARTDevice& d) { Mark(d.FTrimPoints); })
            .Fails(HART_ERR_DEVICE_RESPONSE, 19)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The buffer must be zero, not marked, so this wrapper clears it before or on a
                // refused read.
                EXPECT_TRUE(Zero(d.FTrimPoints));
            }),
        Case("ReadDeviceVariableTrimGuidelines", "reads the guidelines of device variable 0",
             [](CHARTDevice& d) { return d.ReadDeviceVariableTrimGuidelines(); })
            .Device([](hartsim::Device& d) {
                // Only the supported points and minimum differential change. The unit and bounds
                // stay at the device's defaults.
                hartsim::VariableTrim& t = d.common.variables.at(0).trim;
                t.pointsSupported = 1;
                t.minDifferential = 2.5f;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests& r) {
                // The request carries variable code 0.
                EXPECT_EQ(SentData(r), Bytes{0});
                const S_DeviceVariableTrimGuidelines& g = d.FTrimGuidelines;
                EXPECT_EQ(g.variableCode, 0);
                EXPECT_EQ(g.trimPointsSupported, 1);
                EXPECT_EQ(g.unitsCode, 12);
                // -10 and 150 are the default bounds of variable 0's trim.
                EXPECT_EQ(float{g.minLowerTrim}, -10.0f);
                EXPECT_EQ(float{g.maxUpperTrim}, 150.0f);
                EXPECT_EQ(float{g.minDifferential}, 2.5f);
            }),
        Case("ReadDeviceVariableTrimGuidelines", "from a silent device: the buffer is cleared",
             [](CHARTDevice& d) { return d.ReadDeviceVariableTrimGuidelines(); })
            .Device([](hartsim::Device& d) { d.faults.push_back(Silent()); })
            .Before([](CHARTDevice& d) { Mark(d.FTrimGuidelines); })
            .Fails(HART_ERR_PORT_READ)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // A silent device must also leave the buffer cleared, as with a refusal.
                EXPECT_TRUE(Zero(d.FTrimGuidelines));
            }),
        Case("WriteDeviceVariableTrimPoint", "sends the object's trim point",
             [](CHARTDevice& d) { return d.WriteDeviceVariableTrimPoint(); })
            .Before([](CHARTDevice& d) {
                // The fields go in record order: variable 0, the second field 1, unit 12, value
                // 4.0.
                d.FTrimPoint = {0, 1, 12, 4.0f};
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // On the wire: 0, 1, 12, then 4.0f as 40 80 00 00.
                EXPECT_EQ(SentData(r), (Bytes{0, 1, 12, 0x40, 0x80, 0x00, 0x00}));
                // The device stores 4.0 as variable 0's lower trim point.
                EXPECT_EQ(d.common.variables.at(0).trim.lower, 4.0f);
            }),
        Case("WriteDeviceVariableTrimPoint", "with a value beyond the guidelines",
             [](CHARTDevice& d) { return d.WriteDeviceVariableTrimPoint(); })
            .Before([](CHARTDevice& d) {
                // The value 40.0 lies beyond the guidelines, and the device refuses with code 3.
                d.FTrimPoint = {0, 1, 12, 40.0f};
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 3),
        Case("ResetDeviceVariableTrim", "sends the device-variable code of the trim point",
             [](CHARTDevice& d) { return d.ResetDeviceVariableTrim(); })
            .Device([](hartsim::Device& d) {
                // The trim is moved away from the factory value, so the reset can be seen.
                hartsim::VariableTrim& t = d.common.variables.at(1).trim;
                t.lower = 5.0f;
                t.factoryLower = -1.0f;
            })
            .Before([](CHARTDevice& d) {
                // Only the first field, variable 1, matters to the reset. The rest is ignored.
                d.FTrimPoint = {1, 2, 12, 4.0f};
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // One byte is sent: variable 1.
                EXPECT_EQ(SentData(r), Bytes{1});
                // The lower trim point returns to its factory value of -1.0.
                EXPECT_EQ(d.common.variables.at(1).trim.lower, -1.0f);
            }),
    };
}

// ---- maker-specific commands 122 to 135 -------------------------------------------

// Page 1 of the pressure calibration block, as the device keeps it (without
// the page number), with a float at each place a coefficient may stand.
Bytes PressurePage() {
    // Every byte is 0x80 + i truncated to a byte: index 0 is 0x80, index 127 is 0xFF, index 128
    // wraps to 0x00. This gives filler that no coefficient float matches by chance.
    Bytes page(240);
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<uint8_t>(0x80 + i);
    // Block offsets 27, 31, 35, 39 (offset 0 is the page number).
    const std::pair<std::size_t, float> floats[] = {
        {27, 11.0f}, {31, 13.0f}, {35, 15.0f}, {39, 17.0f}};
    // A block offset of N lands at index N - 1 because the page leaves out the page-number byte.
    // So offset 27 fills indexes 26 to 29.
    for (const auto& [offset, value] : floats) {
        const Bytes b = LittleEndian(value);
        std::copy(b.begin(), b.end(), page.begin() + static_cast<std::ptrdiff_t>(offset - 1));
    }
    // Returned by value, so each caller gets a fresh copy to compare or modify.
    return page;
}

// The page with a float put at a block offset.
Bytes WithFloat(Bytes page, std::size_t offset, float value) {
    // Uses the same offset - 1 mapping as PressurePage, so WithFloat(page, 39, x) replaces indexes
    // 38 to 41.
    const Bytes b = LittleEndian(value);
    std::copy(b.begin(), b.end(), page.begin() + static_cast<std::ptrdiff_t>(offset - 1));
    return page;
}

void StorePressurePage(hartsim::Device& d) {
    // Rows that need page 1 install it. Without it, the device refuses the read, as the row that
    // erases it shows.
    d.maker122.pressurePages[1] = PressurePage();
}

Case ReadPressure(uint8_t outputType, float a, float b) {
    // One row per output type. A and B are the coefficients expected afterwards, and -1, -2 mean
    // the type takes none and the set-up values stay.
    return Case("ReadPressureCalibration",
                "output type " + std::to_string(outputType) + " takes its coefficients",
                [outputType](CHARTDevice& d) { return d.ReadPressureCalibration(outputType); })
        .Profile(TwoRelayDevice)
        .Device(StorePressurePage)
        .Before([](CHARTDevice& d) {
            // These values are set before the call so the check can see whether the output type
            // took new coefficients or none.
            d.FCalibrK = {-1.0f, -2.0f};
        })
        .Check([a, b](CHARTDevice& d, hartsim::Device&, const Requests& r) {
            // The read asks for page 1 with one byte.
            EXPECT_EQ(SentData(r), Bytes{1});
            // The buffer holds 241 bytes: the page number 1, then the 240 page bytes as the device
            // keeps them.
            EXPECT_EQ(BytesOf(&d.FCalibrationParametersPressure, 241),
                      Concat({{1}, PressurePage()}));
            // For types 0 and 2, A comes from offset 31 (13.0) and B from offset 27 (11.0). For
            // types 1, 5 and 12, A comes from 39 (17.0) and B from 35 (15.0).
            EXPECT_EQ(d.FCalibrK.A, a);
            EXPECT_EQ(d.FCalibrK.B, b);
        });
}

// The page that goes back for an output type, and how the device keeps it.
Case WritePressure(uint8_t outputType, Bytes written) {
    // The expected write is the page the device should hold afterwards, with the object's
    // coefficients placed where the output type keeps them.
    return Case("WritePressureCalibration",
                "output type " + std::to_string(outputType) + " writes page 1 back",
                [outputType](CHARTDevice& d) { return d.WritePressureCalibration(outputType); })
        .Profile(TwoRelayDevice)
        .Device(StorePressurePage)
        .Before([](CHARTDevice& d) {
            // Both values are exact in binary, so their byte patterns are predictable at any
            // offset.
            d.FCalibrK = {0.5f, 0.25f};
        })
        .Check([written](CHARTDevice& d, hartsim::Device& device, const Requests& r) {
            // The wrapper reads page 1 with command 125, then writes it back with command 126.
            ASSERT_EQ(Sent(r), (std::vector<uint16_t>{125, 126}));
            // The read asks for page 1.
            EXPECT_EQ(r[0].data, Bytes{1});
            // The write sends the page number 1, then the 240 expected bytes.
            EXPECT_EQ(r[1].data, Concat({{1}, written}));
            // The device then holds exactly the expected bytes as page 1.
            EXPECT_EQ(device.maker122.pressurePages.at(1), written);
            // The coefficients on the object are not changed by the write.
            EXPECT_EQ(d.FCalibrK.A, 0.5f);
            EXPECT_EQ(d.FCalibrK.B, 0.25f);
        });
}

// The maker-specific rows for commands 122 to 135. Each row sets its own profile when a family
// layout matters.
std::vector<Case> Maker122Cases() {
    return {
        Case("GetCalibrK", "reads both coefficients", [](CHARTDevice& d) { return d.GetCalibrK(); })
            .Device([](hartsim::Device& d) {
                // Both coefficients differ from the defaults so the check sees them come through.
                d.maker122.calibrA = 1.25f;
                d.maker122.calibrB = -0.5f;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // Both coefficients come from the one answer.
                EXPECT_EQ(d.FCalibrK.A, 1.25f);
                EXPECT_EQ(d.FCalibrK.B, -0.5f);
            }),
        Case("GetCalibrK", "from a silent device", [](CHARTDevice& d) { return d.GetCalibrK(); })
            .Device([](hartsim::Device& d) { d.faults.push_back(Silent()); })
            .Before([](CHARTDevice& d) {
                // These values are set before the call so the check can see that a silent device
                // leaves both as they were.
                d.FCalibrK = {7.0f, 8.0f};
            })
            .Fails(HART_ERR_PORT_READ)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // Both coefficients must be unchanged because no answer arrived.
                EXPECT_EQ(d.FCalibrK.A, 7.0f);
                EXPECT_EQ(d.FCalibrK.B, 8.0f);
            }),
        Case("SetCalibrK", "sends both coefficients", [](CHARTDevice& d) { return d.SetCalibrK(); })
            .Before([](CHARTDevice& d) {
                // Both values are exact in binary, so the wire bytes are predictable.
                d.FCalibrK = {2.0f, 0.25f};
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // A then B, each as four bytes most significant first.
                EXPECT_EQ(SentData(r), Concat({FloatBytes(2.0f), FloatBytes(0.25f)}));
                // The device stores both coefficients as sent.
                EXPECT_EQ(d.maker122.calibrA, 2.0f);
                EXPECT_EQ(d.maker122.calibrB, 0.25f);
            }),
        Case("WriteLongAddr", "sends the low three bytes, most significant first",
             [](CHARTDevice& d) { return d.WriteLongAddr(0x99123456); })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // 0x99123456 is cut to its low three bytes, 12 34 56, and the top byte 0x99 is
                // dropped.
                EXPECT_EQ(SentData(r), (Bytes{0x12, 0x34, 0x56}));
                // The device takes 0x123456 as its device ID.
                EXPECT_EQ(d.profile.deviceId, 0x123456u);
            }),
        ReadPressure(0, 13.0f, 11.0f),
        ReadPressure(2, 13.0f, 11.0f),
        ReadPressure(1, 17.0f, 15.0f),
        ReadPressure(5, 17.0f, 15.0f),
        ReadPressure(12, 17.0f, 15.0f),
        ReadPressure(4, -1.0f, -2.0f),
        ReadPressure(13, -1.0f, -2.0f),
        Case("ReadPressureCalibration", "without page 1: the coefficients stay",
             [](CHARTDevice& d) { return d.ReadPressureCalibration(1); })
            .Profile(TwoRelayDevice)
            .Device([](hartsim::Device& d) { d.maker122.pressurePages.erase(1); })
            .Before([](CHARTDevice& d) {
                // The buffer is marked and the coefficients set, so the check can tell a cleared
                // buffer from untouched coefficients.
                Mark(d.FCalibrationParametersPressure);
                d.FCalibrK = {-1.0f, -2.0f};
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 2)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The page buffer is cleared while the coefficients keep -1 and -2. So a failed
                // read wipes the page but not FCalibrK.
                EXPECT_TRUE(Zero(d.FCalibrationParametersPressure));
                EXPECT_EQ(d.FCalibrK.A, -1.0f);
                EXPECT_EQ(d.FCalibrK.B, -2.0f);
            }),
        WritePressure(4, PressurePage()),
        WritePressure(13, PressurePage()),
        WritePressure(5, WithFloat(WithFloat(PressurePage(), 39, 0.5f), 35, 0.25f)),
        WritePressure(0, WithFloat(WithFloat(PressurePage(), 31, 0.5f), 27, 0.25f)),
        Case("WritePressureCalibration", "sets the page number it writes",
             [](CHARTDevice& d) { return d.WritePressureCalibration(4); })
            .Profile(TwoRelayDevice)
            .Device([](hartsim::Device& d) {
                // Page 1 is installed first, so the read itself succeeds.
                StorePressurePage(d);
                // The read answers with another page number.
                d.faults.push_back(MutateAnswer(125, [](Bytes& data) { data[0] = 2; }));
            })
            .Check([](CHARTDevice&, hartsim::Device&, const Requests& r) {
                ASSERT_EQ(Sent(r), (std::vector<uint16_t>{125, 126}));
                // Although the answer claimed page 2, the write still sends page number 1 with the
                // page contents.
                EXPECT_EQ(r[1].data, Concat({{1}, PressurePage()}));
            }),
        Case("WritePressureCalibration", "sends nothing when page 1 cannot be read",
             [](CHARTDevice& d) { return d.WritePressureCalibration(5); })
            .Profile(TwoRelayDevice)
            .Device([](hartsim::Device& d) {
                // The silent device means the read of page 1 gets no answer.
                StorePressurePage(d);
                d.faults.push_back(Silent());
            })
            .Fails(HART_ERR_PORT_READ)
            .Check([](CHARTDevice&, hartsim::Device&, const Requests& r) {
                // Every request logged is command 125, so no write of command 126 follows the
                // failed read.
                for (const hartsim::LoggedRequest& q : r)
                    EXPECT_EQ(q.number, 125);
            }),
        Case("WritePressureCalibration", "the device refuses the write",
             [](CHARTDevice& d) { return d.WritePressureCalibration(5); })
            .Profile(TwoRelayDevice)
            .Device([](hartsim::Device& d) {
                // The refusal targets command 126 only, so the preceding read succeeds.
                StorePressurePage(d);
                hartsim::Fault f;
                f.command = 126;
                // The fault carries code 7 three times, and the case expects the wrapper to fail
                // with response code 7.
                f.responseCodes = {7, 7, 7};
                d.faults.push_back(f);
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 7),
        Case("ReadCalibrCoeffSensorType", "reads block 4 into the sensor type",
             [](CHARTDevice& d) { return d.ReadCalibrCoeffSensorType(); })
            .Device([](hartsim::Device& d) { d.maker122.coefficientBlocks[4] = {3}; })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests& r) {
                // The read asks for block 4 with one byte.
                EXPECT_EQ(SentData(r), Bytes{4});
                // The first byte of the block answer, 3, goes into the sensor type.
                EXPECT_EQ(d.FSensorType, 3);
            }),
        Case("ReadCalibrCoeffBlock5", "reads block 5",
             [](CHARTDevice& d) { return d.ReadCalibrCoeffBlock5(); })
            .Check([](CHARTDevice& d, hartsim::Device& device, const Requests& r) {
                // The read asks for block 5 with one byte.
                EXPECT_EQ(SentData(r), Bytes{5});
                // The 28 bytes of block 5 must match the device's store.
                EXPECT_EQ(BytesOf(d.FCalibrCoeffBlock5, 28), device.maker122.coefficientBlocks[5]);
            }),
        Case("ReadCalibrCoeffBlock5", "answered for another block: the buffer stays",
             [](CHARTDevice& d) { return d.ReadCalibrCoeffBlock5(); })
            .Device([](hartsim::Device& d) {
                // The answer's block number byte becomes 6, and the wrapper must reject it as a
                // bad answer.
                d.faults.push_back(MutateAnswer(125, [](Bytes& data) { data[0] = 6; }));
            })
            .Before([](CHARTDevice& d) { Mark(d.FCalibrCoeffBlock5); })
            .Fails(HART_ERR_BAD_ANSWER)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // After the bad answer, every byte of the buffer must stay as marked.
                EXPECT_TRUE(Marked(d.FCalibrCoeffBlock5));
            }),
        Case("WriteCalibrCoeffSensorType", "writes block 4 from the sensor type",
             [](CHARTDevice& d) { return d.WriteCalibrCoeffSensorType(); })
            .Before([](CHARTDevice& d) { d.FSensorType = 7; })
            .Check([](CHARTDevice& d, hartsim::Device& device, const Requests& r) {
                // The write sends the block number 4, then the sensor type 7.
                EXPECT_EQ(SentData(r), (Bytes{4, 7}));
                // The device stores block 4 as the single byte 7.
                EXPECT_EQ(device.maker122.coefficientBlocks[4], Bytes{7});
                // The sensor type on the object is unchanged.
                EXPECT_EQ(d.FSensorType, 7);
            }),
        Case("WriteCalibrCoeffBlock5", "writes block 5 and keeps the device's echo",
             [](CHARTDevice& d) { return d.WriteCalibrCoeffBlock5(); })
            .Device([](hartsim::Device& d) {
                // Byte 0 of the echo is the block number, so data[1] is the first byte of the
                // block itself.
                d.faults.push_back(MutateAnswer(126, [](Bytes& data) { data[1] = 0xEE; }));
            })
            .Before([](CHARTDevice& d) {
                // The block bytes are 0 to 27, so every position is distinct.
                for (uint8_t i = 0; i < 28; ++i)
                    d.FCalibrCoeffBlock5[i] = i;
            })
            .Check([](CHARTDevice& d, hartsim::Device& device, const Requests& r) {
                Bytes block(28);
                for (uint8_t i = 0; i < 28; ++i)
                    block[i] = i;
                // The write sends the block number 5, then the 28 bytes.
                EXPECT_EQ(SentData(r), Concat({{5}, block}));
                // The device stores the block as sent, because the mutation touched only its
                // answer.
                EXPECT_EQ(device.maker122.coefficientBlocks[5], block);
                block[0] = 0xEE;
                // The object's buffer takes the echo, so its first byte becomes 0xEE while the
                // device holds 0.
                EXPECT_EQ(BytesOf(d.FCalibrCoeffBlock5, 28), block);
            }),
        Case("ReadCalibrCoeff_LUMQ", "reads the coefficient record",
             [](CHARTDevice& d) { return d.ReadCalibrCoeff_LUMQ(); })
            .Profile(LumqDevice)
            .Device([](hartsim::Device& d) {
                // The sensor type and nine coefficients are set on the device for the check to
                // read back.
                d.maker122.sensorType = 5;
                // Coefficient i is 0x01010101 × (i + 1): 0x01010101 for i = 0, up to 0x09090909
                // for i = 8. Each coefficient has four equal bytes, so the check is independent of
                // byte order.
                for (uint32_t i = 0; i < 9; ++i)
                    d.maker122.coefficients[i] = 0x01010101u * (i + 1);
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The sensor type comes back as set.
                EXPECT_EQ(d.FCalibrCoeffLUMQ.sensorType, 5);
                for (uint32_t i = 0; i < 9; ++i)
                    EXPECT_EQ(uint32_t{d.FCalibrCoeffLUMQ.coefficients[i]}, 0x01010101u * (i + 1));
            }),
        Case("WriteCalibrCoeff_LUMQ", "sends the write record",
             [](CHARTDevice& d) { return d.WriteCalibrCoeff_LUMQ(); })
            .Profile(LumqDevice)
            .Before([](CHARTDevice& d) {
                // All fields of the write record are set so their placement in the frame can be
                // checked.
                S_CalibrCoeffWrite_LUMQ& w = d.FWriteCalibrCoeffLUMQ;
                w.sensorType = 2;
                for (uint32_t i = 0; i < 9; ++i)
                    w.coefficients[i] = i;
                // The serial number is given as 1, 2, 3 to show the reversal on the wire.
                w.serialNumber[0] = 1;
                w.serialNumber[1] = 2;
                w.serialNumber[2] = 3;
                w.lowerLimit = -40.0f;
                w.upperLimit = 100.0f;
                w.minimumSpan = 5.0f;
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                const Bytes sent = SentData(r);
                // The frame is 1 type byte, plus 9 × 4 coefficient bytes = 37, plus 3 serial bytes
                // = 40, plus three 4-byte floats = 52.
                ASSERT_EQ(sent.size(), 52u);
                // The serial bytes at 37 to 39 go out reversed, 3 2 1.
                EXPECT_EQ(Bytes(sent.begin() + 37, sent.begin() + 40), (Bytes{3, 2, 1}));
                // The device stores the sensor type and coefficients as sent.
                EXPECT_EQ(d.maker122.sensorType, 2);
                EXPECT_EQ(d.maker122.coefficients[8], 8u);
                // The device keeps the serial as received, 3 2 1.
                EXPECT_EQ(d.maker122.sensorSerial, (std::array<uint8_t, 3>{3, 2, 1}));
                // The device stores the limits and span as sent.
                EXPECT_EQ(d.maker122.lowerLimit, -40.0f);
                EXPECT_EQ(d.maker122.upperLimit, 100.0f);
                EXPECT_EQ(d.maker122.minimumSpan, 5.0f);
            }),
        Case("ReadParamCurrentOut", "reads the output settings",
             [](CHARTDevice& d) { return d.ReadParamCurrentOut(); })
            .Device([](hartsim::Device& d) {
                // All four output settings differ from their defaults so the check sees them come
                // through.
                d.maker122.outputType = 3;
                d.maker122.alarmLevel = 1;
                d.maker122.lowAlarmCurrent = 3.8f;
                d.maker122.highAlarmCurrent = 21.5f;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // All four values come from the one answer.
                EXPECT_EQ(d.FParamCurrentOut.OutputType, 3);
                EXPECT_EQ(d.FParamCurrentOut.AlarmLevel, 1);
                EXPECT_EQ(d.FParamCurrentOut.LowAlarmCurrent, 3.8f);
                EXPECT_EQ(d.FParamCurrentOut.HighAlarmCurrent, 21.5f);
            }),
        Case("ReadParamCurrentOutLUMQ", "reads the output settings with the output kind",
             [](CHARTDevice& d) { return d.ReadParamCurrentOutLUMQ(); })
            .Profile(TwoRelayDevice)
            .Device([](hartsim::Device& d) {
                // The values are set on a device whose answer includes the output kind.
                d.maker122.outputType = 6;
                d.maker122.alarmLevel = 240;
                d.maker122.lowAlarmCurrent = 3.6f;
                d.maker122.highAlarmCurrent = 21.0f;
                d.maker122.outputKind = 2;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The output-kind answer fills FParamCurrentOutLUMQ.
                const CHARTDevice::S_ParamCurrentOutLUMQ& p = d.FParamCurrentOutLUMQ;
                EXPECT_EQ(p.OutputType, 6);
                EXPECT_EQ(p.AlarmLevel, 240);
                EXPECT_EQ(p.LowAlarmCurrent, 3.6f);
                EXPECT_EQ(p.HighAlarmCurrent, 21.0f);
                EXPECT_EQ(p.OutputKind, 2);
                // The plain buffer FParamCurrentOut keeps its fresh value 0, so this read does not
                // write it.
                EXPECT_EQ(d.FParamCurrentOut.OutputType, 0);
            }),
        Case("ReadParamCurrentOutLUMQ", "from a device without the output kind",
             [](CHARTDevice& d) { return d.ReadParamCurrentOutLUMQ(); })
            .Before([](CHARTDevice& d) {
                // The default device's answer lacks the output kind, so it is too short for this
                // wrapper, which must reject it as bad.
                d.FParamCurrentOutLUMQ = {9, 9, 9.0f, 9.0f, 9};
            })
            .Fails(HART_ERR_BAD_ANSWER)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // After the bad answer, the buffer keeps the 9s set before.
                EXPECT_EQ(d.FParamCurrentOutLUMQ.OutputType, 9);
                EXPECT_EQ(d.FParamCurrentOutLUMQ.OutputKind, 9);
            }),
        Case("WriteParamCurrentOut", "sends the output settings",
             [](CHARTDevice& d) { return d.WriteParamCurrentOut(); })
            .Before([](CHARTDevice& d) {
                // The output type, alarm level, and low and high alarm currents in order.
                d.FParamCurrentOut = {3, 1, 3.6f, 21.0f};
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The request sends the two bytes, then the two floats.
                EXPECT_EQ(SentData(r), Concat({{3, 1}, FloatBytes(3.6f), FloatBytes(21.0f)}));
                // The device stores the settings as sent.
                EXPECT_EQ(d.maker122.outputType, 3);
                EXPECT_EQ(d.maker122.highAlarmCurrent, 21.0f);
            }),
        Case("WriteParamCurrentOut", "with a low alarm current the device refuses",
             [](CHARTDevice& d) { return d.WriteParamCurrentOut(); })
            .Before([](CHARTDevice& d) {
                // A low alarm current of 2.0 is refused with code 14.
                d.FParamCurrentOut = {3, 1, 2.0f, 21.0f};
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 14),
        Case("WriteParamCurrentOut_LUMQ", "sends the plain command's settings",
             [](CHARTDevice& d) { return d.WriteParamCurrentOut_LUMQ(); })
            .Profile(LumqDevice)
            .Before([](CHARTDevice& d) {
                // Both buffers are filled with different values to show that the LUMQ write sends
                // the plain buffer.
                d.FParamCurrentOut = {3, 0, 3.9f, 20.5f};
                d.FParamCurrentOutLUMQ = {7, 1, 3.1f, 22.9f, 0};
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The request carries FParamCurrentOut's 3, 0, 3.9, 20.5, and none of the 7, 1,
                // 3.1, 22.9 values.
                EXPECT_EQ(SentData(r), Concat({{3, 0}, FloatBytes(3.9f), FloatBytes(20.5f)}));
                // The device stores the plain buffer's settings.
                EXPECT_EQ(d.maker122.outputType, 3);
                EXPECT_EQ(d.maker122.lowAlarmCurrent, 3.9f);
            }),
        Case("WriteParamCurrentOut_LUMQ", "refused with the family's code",
             [](CHARTDevice& d) { return d.WriteParamCurrentOut_LUMQ(); })
            .Profile(LumqDevice)
            .Before([](CHARTDevice& d) {
                // A high alarm current of 25.0 draws the family's refusal code 28 and not 14.
                d.FParamCurrentOut = {3, 0, 3.9f, 25.0f};
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 28),
        Case("WriteLoopCurrentTypeOutput", "sends the output type of the output-kind buffer",
             [](CHARTDevice& d) { return d.WriteLoopCurrentTypeOutput(); })
            .Profile(TwoRelayDevice)
            .Before([](CHARTDevice& d) {
                // Both output types are set so the check can tell which buffer the wrapper reads
                // from.
                d.FParamCurrentOutLUMQ.OutputType = 2;
                d.FParamCurrentOut.OutputType = 7;
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // Only 2 from FParamCurrentOutLUMQ goes out, not 7 from FParamCurrentOut.
                EXPECT_EQ(SentData(r), Bytes{2});
                // The device takes 2 as its output type.
                EXPECT_EQ(d.maker122.outputType, 2);
            }),
        Case("ReadParamSqrtRelation", "reads the three values",
             [](CHARTDevice& d) { return d.ReadParamSqrtRelation(); })
            .Device([](hartsim::Device& d) {
                // All three values differ from their defaults so the check sees them come through.
                d.maker122.linearisation = 10.0f;
                d.maker122.cutoffThreshold = 2.0f;
                d.maker122.hysteresisWidth = 0.5f;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The three values come from the one answer.
                EXPECT_EQ(d.FParamSqrtRelation.Linearization, 10.0f);
                EXPECT_EQ(d.FParamSqrtRelation.CutoffThreshold, 2.0f);
                EXPECT_EQ(d.FParamSqrtRelation.HysteresisWidth, 0.5f);
            }),
        Case("WriteParamSqrtRelation", "sends the three values in order",
             [](CHARTDevice& d) { return d.WriteParamSqrtRelation(); })
            .Before([](CHARTDevice& d) {
                // Linearisation, cut-off and hysteresis, in that order.
                d.FParamSqrtRelation = {12.0f, 3.0f, 1.0f};
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The request carries the three floats in order.
                EXPECT_EQ(SentData(r),
                          Concat({FloatBytes(12.0f), FloatBytes(3.0f), FloatBytes(1.0f)}));
                // The device stores the values as sent.
                EXPECT_EQ(d.maker122.linearisation, 12.0f);
                EXPECT_EQ(d.maker122.hysteresisWidth, 1.0f);
            }),
        Case("WriteParamSqrtRelation", "with a cut-off the device refuses",
             [](CHARTDevice& d) { return d.WriteParamSqrtRelation(); })
            .Before([](CHARTDevice& d) {
                // A cut-off of 30.0 is refused with code 11.
                d.FParamSqrtRelation = {12.0f, 30.0f, 1.0f};
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 11),
        Case("WriteParamSqrtRelation_LUMQ", "sends the three values in order",
             [](CHARTDevice& d) { return d.WriteParamSqrtRelation_LUMQ(); })
            .Profile(LumqDevice)
            .Before([](CHARTDevice& d) {
                // Linearisation, cut-off and hysteresis, in that order.
                d.FParamSqrtRelation = {50.0f, 5.0f, 2.0f};
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The request carries the three floats in order.
                EXPECT_EQ(SentData(r),
                          Concat({FloatBytes(50.0f), FloatBytes(5.0f), FloatBytes(2.0f)}));
                // The device stores the cut-off as sent.
                EXPECT_EQ(d.maker122.cutoffThreshold, 5.0f);
            }),
        Case("WriteParamSqrtRelation_LUMQ", "refused with the family's code",
             [](CHARTDevice& d) { return d.WriteParamSqrtRelation_LUMQ(); })
            .Profile(LumqDevice)
            .Before([](CHARTDevice& d) {
                // These values draw the family's code 66 instead of the plain command's 11.
                d.FParamSqrtRelation = {150.0f, 50.0f, 20.0f};
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 66),
        Case("ReadParamIndication", "reads the three indicator bytes",
             [](CHARTDevice& d) { return d.ReadParamIndication(); })
            .Device([](hartsim::Device& d) {
                // The three indicator bytes are set on the device.
                d.maker122.indicationByte0 = 0x5A;
                d.maker122.digits = 3;
                d.maker122.displayMode = 1;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The buffer holds the device's three bytes in order.
                EXPECT_EQ(BytesOf(&d.FParamIndication, 3), (Bytes{0x5A, 3, 1}));
            }),
        Case("WriteParamIndication", "sends the three indicator bytes",
             [](CHARTDevice& d) { return d.WriteParamIndication(); })
            .Before([](CHARTDevice& d) {
                // The three indicator bytes are set on the object.
                d.FParamIndication = {0x11, 1, 2};
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The request carries the three bytes in order.
                EXPECT_EQ(SentData(r), (Bytes{0x11, 1, 2}));
                // The device stores the digits and display mode as sent.
                EXPECT_EQ(d.maker122.digits, 1);
                EXPECT_EQ(d.maker122.displayMode, 2);
            }),
        Case("WriteParamIndication", "with too many digits",
             [](CHARTDevice& d) { return d.WriteParamIndication(); })
            .Before([](CHARTDevice& d) {
                // Four digits are refused with code 9.
                d.FParamIndication = {0, 4, 0};
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9),
        Case("ReadParamIndicationORN58T", "reads the two indicator bytes",
             [](CHARTDevice& d) { return d.ReadParamIndicationORN58T(); })
            .Profile(Orn58tDevice)
            .Device([](hartsim::Device& d) {
                // The two indicator bytes are set on the two-byte device.
                d.maker122.digits = 1;
                d.maker122.displayMode = 2;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The buffer holds the two bytes from the two-byte answer.
                EXPECT_EQ(BytesOf(&d.FParamIndicationORN58T, 2), (Bytes{1, 2}));
            }),
        Case("ReadParamIndicationORN58T", "from a device of three indicator bytes",
             [](CHARTDevice& d) { return d.ReadParamIndicationORN58T(); })
            .Before([](CHARTDevice& d) { Mark(d.FParamIndicationORN58T); })
            .Fails(HART_ERR_BAD_ANSWER)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The default device answers three bytes, which the two-byte wrapper rejects, so
                // the buffer stays marked.
                EXPECT_TRUE(Marked(d.FParamIndicationORN58T));
            }),
        Case("WriteParamIndicationORN58T", "sends the two indicator bytes",
             [](CHARTDevice& d) { return d.WriteParamIndicationORN58T(); })
            .Profile(Orn58tDevice)
            .Before([](CHARTDevice& d) {
                // The two indicator bytes are set on the object.
                d.FParamIndicationORN58T = {3, 0};
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The request carries the two bytes.
                EXPECT_EQ(SentData(r), (Bytes{3, 0}));
                // The device stores the digits as sent.
                EXPECT_EQ(d.maker122.digits, 3);
            }),
        Case("ReadParamProtection", "reads the keypad password and the access byte",
             [](CHARTDevice& d) { return d.ReadParamProtection(); })
            .Device([](hartsim::Device& d) {
                // The keypad password and access are set on the device.
                d.maker122.keypadPassword = 1234;
                d.maker122.access = 3;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The password is read through uint16_t, so the record's byte order is handled by
                // its type.
                EXPECT_EQ(uint16_t{d.FParamProtection.keypadPassword}, 1234);
                EXPECT_EQ(d.FParamProtection.access, 3);
            }),
        Case("WriteParamProtection", "sends the password high byte first, then the access",
             [](CHARTDevice& d) { return d.WriteParamProtection(); })
            .Before([](CHARTDevice& d) {
                // The password 0x0102 and access 2 are set on the object.
                d.FParamProtection.keypadPassword = 0x0102;
                d.FParamProtection.access = 2;
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // 0x0102 goes out as 01 02, followed by the access byte 2.
                EXPECT_EQ(SentData(r), (Bytes{0x01, 0x02, 2}));
                // The device stores both values as sent.
                EXPECT_EQ(d.maker122.keypadPassword, 0x0102);
                EXPECT_EQ(d.maker122.access, 2);
            }),
        Case("WriteParamProtection", "with a password of five digits",
             [](CHARTDevice& d) { return d.WriteParamProtection(); })
            .Before([](CHARTDevice& d) { d.FParamProtection.keypadPassword = 10000; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 6),
        Case("ReadParamProtectionORN58T", "reads both accesses",
             [](CHARTDevice& d) { return d.ReadParamProtectionORN58T(); })
            .Profile(Orn58tDevice)
            .Device([](hartsim::Device& d) {
                // The two access bytes are set on the two-byte device.
                d.maker122.reedAccess = 1;
                d.maker122.buttonAccess = 0;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The buffer holds the two access bytes from the answer.
                EXPECT_EQ(BytesOf(&d.FParamProtectionORN58T, 2), (Bytes{1, 0}));
            }),
        Case("WriteParamProtectionORN58T", "sends both accesses",
             [](CHARTDevice& d) { return d.WriteParamProtectionORN58T(); })
            .Profile(Orn58tDevice)
            .Before([](CHARTDevice& d) {
                // The two access bytes are set on the object.
                d.FParamProtectionORN58T = {0, 1};
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The request carries the two bytes.
                EXPECT_EQ(SentData(r), (Bytes{0, 1}));
                // The device stores both accesses as sent.
                EXPECT_EQ(d.maker122.reedAccess, 0);
                EXPECT_EQ(d.maker122.buttonAccess, 1);
            }),
        Case("WriteParamProtectionORN58T", "with an access the device does not know",
             [](CHARTDevice& d) { return d.WriteParamProtectionORN58T(); })
            .Profile(Orn58tDevice)
            .Before([](CHARTDevice& d) {
                // An access of 2 is unknown to the device and refused with code 9.
                d.FParamProtectionORN58T = {2, 1};
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9),
    };
}

// ---- maker-specific commands 138 to 180, 1025 and 1152 ------------------------------

hartsim::Fault RefuseWith(hartsim::CommandNumber command, uint8_t code) {
    // Only the command and one response code are set, so the refusal applies to that command
    // alone.
    hartsim::Fault f;
    f.command = command;
    f.responseCodes = {code};
    return f;
}

std::vector<Case> Maker138Cases() {
    // A shared byte outlives the copies of the lambdas, so the call's pointer stays valid and the
    // check reads what the wrapper wrote.
    auto polarity = std::make_shared<uint8_t>(0);
    // The caller's variables of the password wrappers.
    struct Passwords {
        // Each member starts at zero. Each row sets the ones it passes in Before, because rows
        // share one instance.
        uint8_t state = 0;
        uint32_t password = 0;
        uint32_t oldPassword = 0, newPassword = 0;
        uint16_t password16 = 0;
        uint16_t oldPassword16 = 0, newPassword16 = 0;
    };
    // One Passwords for every row built by this call, which is why each Before resets the fields
    // its row uses.
    auto pw = std::make_shared<Passwords>();
    return {
        Case("ReadSensorParameters", "reads characteristic, wire resistance and R0",
             [](CHARTDevice& d) { return d.ReadSensorParameters(); })
            .Device([](hartsim::Device& d) {
                // All three values differ from their defaults so the check sees them come through.
                d.maker138.sensorCharacteristic = 3;
                d.maker138.wireResistance = 1.5f;
                d.maker138.resistanceR0 = 50.0f;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The three values come from the one answer.
                EXPECT_EQ(d.FSensorParameters.sensorCharacteristic, 3);
                EXPECT_EQ(float{d.FSensorParameters.wireResistance}, 1.5f);
                EXPECT_EQ(float{d.FSensorParameters.resistanceR0}, 50.0f);
            }),
        Case("WriteSensorParameters", "sends the three values",
             [](CHARTDevice& d) { return d.WriteSensorParameters(); })
            .Before([](CHARTDevice& d) {
                // Characteristic 5, wire resistance 2.0 and R0 of 100.0 are set on the object.
                d.FSensorParameters = {5, 2.0f, 100.0f};
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The request sends the characteristic byte, then the two floats.
                EXPECT_EQ(SentData(r), Concat({{5}, FloatBytes(2.0f), FloatBytes(100.0f)}));
                // The device stores the values as sent.
                EXPECT_EQ(d.maker138.sensorCharacteristic, 5);
                EXPECT_EQ(d.maker138.wireResistance, 2.0f);
            }),
        Case("WriteSensorParameters", "with a characteristic the device does not know",
             [](CHARTDevice& d) { return d.WriteSensorParameters(); })
            .Before([](CHARTDevice& d) {
                // Characteristic 21 is unknown to the device and refused with code 8.
                d.FSensorParameters = {21, 2.0f, 100.0f};
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 8),
        Case("ReadManualAdjustment", "reads the setting",
             [](CHARTDevice& d) { return d.ReadManualAdjustment(); })
            .Device([](hartsim::Device& d) { d.maker138.manualAdjustment = 1; })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The setting comes back as set on the device.
                EXPECT_EQ(d.FManualAdjustment, 1);
            }),
        Case("WriteManualAdjustment", "sends the setting",
             [](CHARTDevice& d) { return d.WriteManualAdjustment(); })
            .Before([](CHARTDevice& d) { d.FManualAdjustment = 1; })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // One byte is sent: the setting 1.
                EXPECT_EQ(SentData(r), Bytes{1});
                // The device stores the setting as sent.
                EXPECT_EQ(d.maker138.manualAdjustment, 1);
            }),
        Case("WriteManualAdjustment", "with a value the device refuses",
             [](CHARTDevice& d) { return d.WriteManualAdjustment(); })
            .Before([](CHARTDevice& d) { d.FManualAdjustment = 2; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9),
        Case("ReadOffsetScale", "reads the offset",
             [](CHARTDevice& d) { return d.ReadOffsetScale(); })
            .Device([](hartsim::Device& d) { d.maker138.offsetScale = 12.5f; })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The offset comes back as set on the device.
                EXPECT_EQ(d.FOffsetScale, 12.5f);
            }),
        Case("ReadOffsetScale", "from a silent device: the value stays",
             [](CHARTDevice& d) { return d.ReadOffsetScale(); })
            .Device([](hartsim::Device& d) { d.faults.push_back(Silent()); })
            .Before([](CHARTDevice& d) { d.FOffsetScale = 7.0f; })
            .Fails(HART_ERR_PORT_READ)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // After a silent device the offset keeps 7.0.
                EXPECT_EQ(d.FOffsetScale, 7.0f);
            }),
        Case("WriteOffsetScale", "sends the offset",
             [](CHARTDevice& d) { return d.WriteOffsetScale(); })
            .Before([](CHARTDevice& d) { d.FOffsetScale = -3.25f; })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The offset -3.25 goes out as four bytes most significant first.
                EXPECT_EQ(SentData(r), FloatBytes(-3.25f));
                // The device stores the offset as sent.
                EXPECT_EQ(d.maker138.offsetScale, -3.25f);
            }),
        Case("WriteOffsetScale", "beyond its limit",
             [](CHARTDevice& d) { return d.WriteOffsetScale(); })
            .Before([](CHARTDevice& d) { d.FOffsetScale = 150.0f; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9),
        Case("ReadOffsetScaleCurrentOutput", "reads the offset",
             [](CHARTDevice& d) { return d.ReadOffsetScaleCurrentOutput(); })
            .Device([](hartsim::Device& d) { d.maker138.offsetCurrentOutput = 0.25f; })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The current-output offset is filled, while FOffsetScale keeps its fresh 0, so
                // the two reads use separate fields.
                EXPECT_EQ(d.FOffsetScaleCurrentOutput, 0.25f);
                EXPECT_EQ(d.FOffsetScale, 0.0f);
            }),
        Case("WriteOffsetScaleCurrentOutput", "sends the offset",
             [](CHARTDevice& d) { return d.WriteOffsetScaleCurrentOutput(); })
            .Before([](CHARTDevice& d) {
                // FOffsetScale is set to 9.0 only to show that this write does not send it.
                d.FOffsetScaleCurrentOutput = -0.5f;
                d.FOffsetScale = 9.0f;
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // Only the -0.5 goes out.
                EXPECT_EQ(SentData(r), FloatBytes(-0.5f));
                // The device stores the offset as sent.
                EXPECT_EQ(d.maker138.offsetCurrentOutput, -0.5f);
            }),
        Case("WriteOffsetScaleCurrentOutput", "below its limit",
             [](CHARTDevice& d) { return d.WriteOffsetScaleCurrentOutput(); })
            .Before([](CHARTDevice& d) { d.FOffsetScaleCurrentOutput = -2.0f; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 10),
        Case("ReadRelayTestMode", "reads the mode",
             [](CHARTDevice& d) { return d.ReadRelayTestMode(); })
            .Device([](hartsim::Device& d) { d.maker138.relayTestMode = 3; })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The mode comes back as set on the device.
                EXPECT_EQ(d.FRelayTestMode, 3);
            }),
        Case("WriteRelayTestMode", "sends the mode",
             [](CHARTDevice& d) { return d.WriteRelayTestMode(); })
            .Before([](CHARTDevice& d) { d.FRelayTestMode = 4; })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // One byte is sent: the mode 4.
                EXPECT_EQ(SentData(r), Bytes{4});
                // The device stores the mode as sent.
                EXPECT_EQ(d.maker138.relayTestMode, 4);
            }),
        Case("WriteRelayTestMode", "with a mode the device does not know",
             [](CHARTDevice& d) { return d.WriteRelayTestMode(); })
            .Before([](CHARTDevice& d) { d.FRelayTestMode = 5; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 2),
        Case("ReadRelayActivation", "reads both actions",
             [](CHARTDevice& d) { return d.ReadRelayActivation(); })
            .Device([](hartsim::Device& d) {
                // Both relay actions are set on the device.
                d.maker138.relayBySetpoint = 1;
                d.maker138.relayByErrorFlag = 2;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The set-point action lands in element 0 and the error-flag action in element 1.
                EXPECT_EQ(d.FRelayActivation[0], 1);
                EXPECT_EQ(d.FRelayActivation[1], 2);
            }),
        Case("WriteRelayActivationFromSetting", "sends both actions",
             [](CHARTDevice& d) { return d.WriteRelayActivationFromSetting(); })
            .Before([](CHARTDevice& d) {
                // Element 0 is the set-point action and element 1 the error-flag action.
                d.FRelayActivation[0] = 2;
                d.FRelayActivation[1] = 1;
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The request carries element 0, then element 1.
                EXPECT_EQ(SentData(r), (Bytes{2, 1}));
                // The device maps them back to the same two settings.
                EXPECT_EQ(d.maker138.relayBySetpoint, 2);
                EXPECT_EQ(d.maker138.relayByErrorFlag, 1);
            }),
        Case("WriteRelayActivationFromSetting", "with an action the device does not know",
             [](CHARTDevice& d) { return d.WriteRelayActivationFromSetting(); })
            .Before([](CHARTDevice& d) {
                // An action of 3 is unknown to the device and refused with code 9.
                d.FRelayActivation[0] = 3;
                d.FRelayActivation[1] = 0;
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9),
        Case("ReadRelaySettingParameters", "reads the type, both set points and the hysteresis",
             [](CHARTDevice& d) { return d.ReadRelaySettingParameters(); })
            .Device([](hartsim::Device& d) {
                // The type, both set points and the hysteresis are set on the device.
                d.maker138.relaySetType = 2;
                d.maker138.relaySetpoint1 = 15.0f;
                d.maker138.relaySetpoint2 = 85.0f;
                d.maker138.relayHysteresis = 2.5f;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                const CHARTDevice::S_RelaySettingParameters& p = d.FRelaySettingParameters;
                // All four values come from the one answer.
                EXPECT_EQ(p.SetType, 2);
                EXPECT_EQ(p.Setpoint1, 15.0f);
                EXPECT_EQ(p.Setpoint2, 85.0f);
                EXPECT_EQ(p.Hysteresis, 2.5f);
            }),
        Case("WriteRelaySettingParameters", "sends the four values in order",
             [](CHARTDevice& d) { return d.WriteRelaySettingParameters(); })
            .Before([](CHARTDevice& d) {
                // The type, both set points and the hysteresis are set on the object.
                d.FRelaySettingParameters = {1, 20.0f, 80.0f, 2.0f};
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The request carries the type byte, then three floats in field order.
                EXPECT_EQ(SentData(r),
                          Concat({{1}, FloatBytes(20.0f), FloatBytes(80.0f), FloatBytes(2.0f)}));
                // The device stores the second set point as sent.
                EXPECT_EQ(d.maker138.relaySetpoint2, 80.0f);
            }),
        Case("WriteRelaySettingParameters", "with a first set point below its bound",
             [](CHARTDevice& d) { return d.WriteRelaySettingParameters(); })
            .Before([](CHARTDevice& d) {
                // A first set point of -500 is below its bound and refused with code 9.
                d.FRelaySettingParameters = {1, -500.0f, 80.0f, 2.0f};
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9),
        Case("ReadRelayActivationDelay", "reads the delay",
             [](CHARTDevice& d) { return d.ReadRelayActivationDelay(); })
            .Device([](hartsim::Device& d) { d.maker138.relayDelay = 5.0f; })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The delay comes back as set on the device.
                EXPECT_EQ(d.FRelayActivationDelay, 5.0f);
            }),
        Case("WriteRelayActivationDelay", "sends the delay",
             [](CHARTDevice& d) { return d.WriteRelayActivationDelay(); })
            .Before([](CHARTDevice& d) { d.FRelayActivationDelay = 10.0f; })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The delay 10.0 goes out as four bytes most significant first.
                EXPECT_EQ(SentData(r), FloatBytes(10.0f));
                // The device stores the delay as sent.
                EXPECT_EQ(d.maker138.relayDelay, 10.0f);
            }),
        Case("WriteRelayActivationDelay", "beyond its limit",
             [](CHARTDevice& d) { return d.WriteRelayActivationDelay(); })
            .Before([](CHARTDevice& d) { d.FRelayActivationDelay = 4000.0f; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 3),
        // The password wrappers: the caller's variables take the device's
        // answer on success only.
        Case("ChangeWriteProtectState", "sends state and password, takes the answer",
             [pw](CHARTDevice& d) { return d.ChangeWriteProtectState(pw->state, pw->password); })
            .Device([](hartsim::Device& d) {
                // The device's password matches the one the row sends, so the request is accepted.
                d.maker138.hartPassword = 0x01020304;
                // The device answers another state than it was asked for.
                d.faults.push_back(MutateAnswer(162, [](Bytes& data) { data[0] = 0; }));
            })
            .Before([pw](CHARTDevice&) {
                // The caller asks for state 1 with the matching password.
                pw->state = 1;
                pw->password = 0x01020304;
            })
            .Check([pw](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The request carries the state byte, then the 32-bit password most significant
                // first.
                EXPECT_EQ(SentData(r), (Bytes{1, 0x01, 0x02, 0x03, 0x04}));
                // The device applied state 1 as sent, while its answer was changed to report 0.
                EXPECT_TRUE(d.maker138.writeProtected);
                // The caller's state takes the answered 0, not the 1 it sent.
                EXPECT_EQ(pw->state, 0);
                EXPECT_EQ(pw->password, 0x01020304u);
            }),
        Case("ChangeWriteProtectState", "with a wrong password: the variables stay",
             [pw](CHARTDevice& d) { return d.ChangeWriteProtectState(pw->state, pw->password); })
            .Device([](hartsim::Device& d) { d.maker138.hartPassword = 0x01020304; })
            .Before([pw](CHARTDevice&) {
                // The password differs from the device's, so the device refuses.
                pw->state = 1;
                pw->password = 0x0A0B0C0D;
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9)
            .Check([pw](CHARTDevice&, hartsim::Device& d, const Requests&) {
                // The device stays unprotected, and the caller's state and password keep what was
                // passed.
                EXPECT_FALSE(d.maker138.writeProtected);
                EXPECT_EQ(pw->state, 1);
                EXPECT_EQ(pw->password, 0x0A0B0C0Du);
            }),
        Case("WriteHartPassword", "sends the old and the new password",
             [pw](CHARTDevice& d) { return d.WriteHartPassword(pw->oldPassword, pw->newPassword); })
            .Device([](hartsim::Device& d) { d.maker138.hartPassword = 0x01020304; })
            .Before([pw](CHARTDevice&) {
                // The old password matches the device's, so the change is accepted.
                pw->oldPassword = 0x01020304;
                pw->newPassword = 0x0A0B0C0D;
            })
            .Check([pw](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The request carries the old then the new password, each four bytes most
                // significant first.
                EXPECT_EQ(SentData(r), (Bytes{1, 2, 3, 4, 0x0A, 0x0B, 0x0C, 0x0D}));
                // The device now holds the new password.
                EXPECT_EQ(d.maker138.hartPassword, 0x0A0B0C0Du);
                EXPECT_EQ(pw->oldPassword, 0x01020304u);
                EXPECT_EQ(pw->newPassword, 0x0A0B0C0Du);
            }),
        Case("WriteHartPassword", "refused: the variables stay",
             [pw](CHARTDevice& d) { return d.WriteHartPassword(pw->oldPassword, pw->newPassword); })
            .Device([](hartsim::Device& d) {
                // Code 16 is injected on command 163 only, while the password itself matches.
                d.maker138.hartPassword = 0x01020304;
                d.faults.push_back(RefuseWith(163, 16));
            })
            .Before([pw](CHARTDevice&) {
                pw->oldPassword = 0x01020304;
                pw->newPassword = 0x0A0B0C0D;
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 16)
            .Check([pw](CHARTDevice&, hartsim::Device&, const Requests&) {
                // The caller's variables keep what was passed.
                EXPECT_EQ(pw->oldPassword, 0x01020304u);
                EXPECT_EQ(pw->newPassword, 0x0A0B0C0Du);
            }),
        Case("ChangeWriteProtectState_LUMQ", "sends state and a 16-bit password",
             [pw](CHARTDevice& d) {
                 // The 16-bit form of the state change.
                 return d.ChangeWriteProtectState_LUMQ(pw->state, pw->password16);
             })
            .Profile(TwoRelayDevice)
            .Device([](hartsim::Device& d) { d.maker138.hartPassword = 0x1234; })
            .Before([pw](CHARTDevice&) {
                // The caller asks for state 1 with the matching 16-bit password.
                pw->state = 1;
                pw->password16 = 0x1234;
            })
            .Check([pw](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The state byte, then 0x1234 as 12 34.
                EXPECT_EQ(SentData(r), (Bytes{1, 0x12, 0x34}));
                // The device becomes write-protected.
                EXPECT_TRUE(d.maker138.writeProtected);
                // The caller's variables keep their values, because the answer repeats them.
                EXPECT_EQ(pw->state, 1);
                EXPECT_EQ(pw->password16, 0x1234);
            }),
        Case("ChangeWriteProtectState_LUMQ", "with a wrong password: the variables stay",
             [pw](CHARTDevice& d) {
                 // The 16-bit form of the state change.
                 return d.ChangeWriteProtectState_LUMQ(pw->state, pw->password16);
             })
            .Profile(TwoRelayDevice)
            .Device([](hartsim::Device& d) { d.maker138.hartPassword = 0x1234; })
            .Before([pw](CHARTDevice&) {
                // The password differs from the device's, so the device refuses.
                pw->state = 0;
                pw->password16 = 0x4321;
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9)
            .Check([pw](CHARTDevice&, hartsim::Device&, const Requests&) {
                // The caller's state and password keep what was passed.
                EXPECT_EQ(pw->state, 0);
                EXPECT_EQ(pw->password16, 0x4321);
            }),
        Case("WriteHartPassword_LUMQ", "sends two 16-bit passwords",
             [pw](CHARTDevice& d) {
                 // The 16-bit form of the password change.
                 return d.WriteHartPassword_LUMQ(pw->oldPassword16, pw->newPassword16);
             })
            .Profile(TwoRelayDevice)
            .Device([](hartsim::Device& d) { d.maker138.hartPassword = 0x1234; })
            .Before([pw](CHARTDevice&) {
                // The old password matches the device's, so the change is accepted.
                pw->oldPassword16 = 0x1234;
                pw->newPassword16 = 0x5678;
            })
            .Check([pw](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The old then the new 16-bit password, each high byte first.
                EXPECT_EQ(SentData(r), (Bytes{0x12, 0x34, 0x56, 0x78}));
                // The device now holds the new password.
                EXPECT_EQ(d.maker138.hartPassword, 0x5678u);
                EXPECT_EQ(pw->oldPassword16, 0x1234);
                EXPECT_EQ(pw->newPassword16, 0x5678);
            }),
        Case("WriteHartPassword_LUMQ", "with a wrong password: the variables stay",
             [pw](CHARTDevice& d) {
                 // The 16-bit form of the password change.
                 return d.WriteHartPassword_LUMQ(pw->oldPassword16, pw->newPassword16);
             })
            .Profile(TwoRelayDevice)
            .Device([](hartsim::Device& d) { d.maker138.hartPassword = 0x1234; })
            .Before([pw](CHARTDevice&) {
                // The old password does not match, so the device refuses.
                pw->oldPassword16 = 0x1111;
                pw->newPassword16 = 0x5678;
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9)
            .Check([pw](CHARTDevice&, hartsim::Device& d, const Requests&) {
                // The device keeps its password, and the caller's variables keep what was passed.
                EXPECT_EQ(d.maker138.hartPassword, 0x1234u);
                EXPECT_EQ(pw->oldPassword16, 0x1111);
                EXPECT_EQ(pw->newPassword16, 0x5678);
            }),
        Case("WriteAlarmCurrentParameters", "sends level, low and high current of the buffer",
             [](CHARTDevice& d) { return d.WriteAlarmCurrentParameters(); })
            .Before([](CHARTDevice& d) {
                // Both buffers are filled with different values to show which one the wrapper
                // reads.
                d.FParamCurrentOutLUMQ = {9, 1, 3.6f, 21.0f, 0};
                d.FParamCurrentOut = {9, 0, 3.5f, 22.5f};
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // The level, low and high current come from FParamCurrentOutLUMQ (1, 3.6, 21.0),
                // not from FParamCurrentOut.
                EXPECT_EQ(SentData(r), Concat({{1}, FloatBytes(3.6f), FloatBytes(21.0f)}));
                // The device stores the three values as sent.
                EXPECT_EQ(d.maker138.alarmLevel, 1);
                EXPECT_EQ(d.maker138.alarmLow, 3.6f);
                EXPECT_EQ(d.maker138.alarmHigh, 21.0f);
            }),
        Case("WriteAlarmCurrentParameters", "with a low current the device refuses",
             [](CHARTDevice& d) { return d.WriteAlarmCurrentParameters(); })
            .Before([](CHARTDevice& d) {
                // A low current of 3.0 is refused with code 9.
                d.FParamCurrentOutLUMQ = {0, 1, 3.0f, 21.0f, 0};
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9),
        Case("ReadHoldAlarmCurrentTypeParameters", "reads type and time",
             [](CHARTDevice& d) { return d.ReadHoldAlarmCurrentTypeParameters(); })
            .Device([](hartsim::Device& d) {
                // The hold type and time are set on the device.
                d.maker138.holdType = 2;
                d.maker138.holdTime = 30.0f;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // Both values come from the one answer.
                EXPECT_EQ(d.FHoldAlarmCurrentType.HoldType, 2);
                EXPECT_EQ(d.FHoldAlarmCurrentType.HoldTime, 30.0f);
            }),
        Case("WriteHoldAlarmCurrentTypeParameters", "sends type and time",
             [](CHARTDevice& d) { return d.WriteHoldAlarmCurrentTypeParameters(); })
            .Before([](CHARTDevice& d) {
                // The hold type 1 and time 12.0 are set on the object.
                d.FHoldAlarmCurrentType = {1, 12.0f};
            })
            .Check([](CHARTDevice& d, hartsim::Device& device, const Requests& r) {
                // The request sends the type byte, then the time as a float.
                EXPECT_EQ(SentData(r), Concat({{1}, FloatBytes(12.0f)}));
                // The device stores the type as sent.
                EXPECT_EQ(device.maker138.holdType, 1);
                EXPECT_EQ(d.FHoldAlarmCurrentType.HoldTime, 12.0f);
            }),
        Case("WriteHoldAlarmCurrentTypeParameters", "keeps the time the device rounded",
             [](CHARTDevice& d) { return d.WriteHoldAlarmCurrentTypeParameters(); })
            .Before([](CHARTDevice& d) {
                // 12.4 is sent, and the device keeps 12.0.
                d.FHoldAlarmCurrentType = {1, 12.4f};
            })
            .Check([](CHARTDevice& d, hartsim::Device& device, const Requests&) {
                EXPECT_EQ(device.maker138.holdTime, 12.0f);
                EXPECT_EQ(d.FHoldAlarmCurrentType.HoldType, 1);
                // The buffer takes the device's 12.0 from the answer, replacing the 12.4 it sent.
                EXPECT_EQ(d.FHoldAlarmCurrentType.HoldTime, 12.0f);
            }),
        Case("WriteHoldAlarmCurrentTypeParameters", "with a type the device does not know",
             [](CHARTDevice& d) { return d.WriteHoldAlarmCurrentTypeParameters(); })
            .Before([](CHARTDevice& d) {
                // Type 3 is unknown to the device, which refuses with code 2.
                d.FHoldAlarmCurrentType = {3, 12.4f};
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 2)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // Without an answer to copy, the time keeps the 12.4 that was set.
                EXPECT_EQ(d.FHoldAlarmCurrentType.HoldTime, 12.4f);
            }),
        Case("ReadOverrangeValues", "reads the seven peak values",
             [](CHARTDevice& d) { return d.ReadOverrangeValues(); })
            .Device([](hartsim::Device& d) {
                // Each stored word holds the bits of 1.0 + i, so index 0 holds 1.0 and index 6
                // holds 7.0.
                for (std::size_t i = 0; i < 7; ++i)
                    d.maker138.overrange[i] = std::bit_cast<uint32_t>(1.0f + static_cast<float>(i));
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                const S_OverrangeValues& o = d.FOverrangeValues;
                // The first, fourth and seventh fields read 1.0, 4.0 and 7.0, the values for
                // indexes 0, 3 and 6.
                EXPECT_EQ(float{o.pressureSensorDown}, 1.0f);
                EXPECT_EQ(float{o.pressureConversionUp}, 4.0f);
                EXPECT_EQ(float{o.tempDeviceUp}, 7.0f);
            }),
        Case("ResetOverrangeValues", "sends the password, the peaks are cleared",
             [](CHARTDevice& d) { return d.ResetOverrangeValues(1234); })
            .Device([](hartsim::Device& d) {
                // All seven stored values are nonzero beforehand, so the reset can be seen.
                d.maker138.adminPassword = 1234;
                d.maker138.overrange.assign(7, 0x3F800000);
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // 1234 = 4 × 256 + 210, so it goes out as 04 D2.
                EXPECT_EQ(SentData(r), (Bytes{0x04, 0xD2}));
                // All seven values are zero after the reset.
                EXPECT_EQ(d.maker138.overrange, std::vector<uint32_t>(7, 0));
            }),
        Case("ResetOverrangeValues", "with a wrong password",
             [](CHARTDevice& d) { return d.ResetOverrangeValues(4321); })
            .Device([](hartsim::Device& d) { d.maker138.adminPassword = 1234; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9),
        Case("ReadDifferentialPressureSensorPolarity", "reads into the caller's byte",
             [polarity](CHARTDevice& d) {
                 // The wrapper writes into the caller's byte through the pointer.
                 return d.ReadDifferentialPressureSensorPolarity(polarity.get());
             })
            .Device([](hartsim::Device& d) { d.maker138.polarity = 1; })
            .Before([polarity](CHARTDevice& d) {
                *polarity = 0xA5;
                // FSensorPolarity is set to 0 so the check can see the wrapper leaves it alone.
                d.FSensorPolarity = 0;
            })
            .Check([polarity](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // The caller's byte goes from 0xA5 to the device's 1, while FSensorPolarity stays
                // 0.
                EXPECT_EQ(*polarity, 1);
                EXPECT_EQ(d.FSensorPolarity, 0);
            }),
        Case("ReadDifferentialPressureSensorPolarity", "without a byte to read into",
             [](CHARTDevice& d) { return d.ReadDifferentialPressureSensorPolarity(nullptr); })
            .Fails(HART_ERR_BAD_ARGUMENT)
            .Check(
                [](CHARTDevice&, hartsim::Device&, const Requests& r) { EXPECT_TRUE(r.empty()); }),
        Case("WriteDifferentialPressureSensorPolarity", "sends the code",
             [](CHARTDevice& d) { return d.WriteDifferentialPressureSensorPolarity(1); })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                // One byte is sent: the code 1.
                EXPECT_EQ(SentData(r), Bytes{1});
                // The device stores the polarity as sent.
                EXPECT_EQ(d.maker138.polarity, 1);
            }),
        Case("WriteDifferentialPressureSensorPolarity", "on a sensor made for one polarity",
             [](CHARTDevice& d) { return d.WriteDifferentialPressureSensorPolarity(1); })
            .Device([](hartsim::Device& d) { d.maker138.polarityAvailable = false; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9),
        Case("ReadSensorInformation", "reads the sensor's record",
             [](CHARTDevice& d) { return d.ReadSensorInformation(); })
            .Device([](hartsim::Device& d) {
                // Every field of the sensor's record is set on the device.
                d.maker138.sensingPrinciple = 1;
                d.maker138.sensorKind = 0x0102;
                d.maker138.materials = "316L";
                d.maker138.minTemperature = -40.0f;
                d.maker138.maxTemperature = 85.0f;
                d.maker138.sensorClass = "A";
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                const S_SensorInformation& i = d.FSensorInformation;
                EXPECT_EQ(i.sensingPrinciple, 1);
                // The sensor kind is read through uint16_t, so the record's byte order is handled
                // by its type.
                EXPECT_EQ(uint16_t{i.sensorKind}, 0x0102);
                // The materials text fills the four bytes with no terminator.
                EXPECT_EQ(BytesOf(i.materials, 4), (Bytes{'3', '1', '6', 'L'}));
                EXPECT_EQ(float{i.minTemperature}, -40.0f);
                EXPECT_EQ(float{i.maxTemperature}, 85.0f);
                // The class is checked by its first byte only.
                EXPECT_EQ(i.sensorClass[0], 'A');
            }),
        Case("ReadSensorParameters1025", "reads type and connection scheme",
             [](CHARTDevice& d) { return d.ReadSensorParameters1025(); })
            .Device([](hartsim::Device& d) {
                // The type and connection scheme are set on the device.
                d.maker138.extSensorType = 7;
                d.maker138.extConnectionScheme = 2;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests& r) {
                // The request goes out with command byte 31 and carries the number 1025.
                ASSERT_EQ(r.size(), 1u);
                EXPECT_EQ(r[0].commandByte, 31);
                EXPECT_EQ(r[0].number, 1025);
                // The buffer holds the type 7 and scheme 2 from the answer.
                EXPECT_EQ(BytesOf(&d.FSensorParameters1025, 2), (Bytes{7, 2}));
            }),
        Case("WriteSensorParameters1152", "sends type and scheme, keeps the device's values",
             [](CHARTDevice& d) { return d.WriteSensorParameters1152(); })
            .Device([](hartsim::Device& d) {
                // The device answers another type than it was sent.
                d.faults.push_back(MutateAnswer(1152, [](Bytes& data) { data[3] = 11; }));
            })
            .Before([](CHARTDevice& d) {
                // The type 9 and scheme 3 are set on the object.
                d.FSensorParameters1025 = {9, 3};
            })
            .Check([](CHARTDevice& d, hartsim::Device& device, const Requests& r) {
                ASSERT_EQ(r.size(), 1u);
                // The request carries the number 1152.
                EXPECT_EQ(r[0].number, 1152);
                // The device stored the 9 and 3 it was sent.
                EXPECT_EQ(device.maker138.extSensorType, 9);
                EXPECT_EQ(device.maker138.extConnectionScheme, 3);
                // The buffer takes the answered type 11, not the 9 it sent, so the wrapper copies
                // the answer back.
                EXPECT_EQ(BytesOf(&d.FSensorParameters1025, 2), (Bytes{11, 3}));
            }),
        Case("WriteSensorParameters1152", "with a scheme the device refuses: the buffer stays",
             [](CHARTDevice& d) { return d.WriteSensorParameters1152(); })
            .Before([](CHARTDevice& d) {
                // Scheme 4 is unknown to the device and refused with code 10.
                d.FSensorParameters1025 = {9, 4};
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 10)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                // After the refusal the buffer keeps 9 and 4.
                EXPECT_EQ(BytesOf(&d.FSensorParameters1025, 2), (Bytes{9, 4}));
            }),
    };
}

std::vector<Case> AllCases() {
    // Each family function builds fresh rows, including fresh shared variables, every time
    // AllCases runs.
    std::vector<Case> all;
    // The order of the families fixes the indexes used in the test names.
    for (auto family : {UniversalCases, CommonCases, Maker122Cases, Maker138Cases})
        for (Case& c : family())
            all.push_back(std::move(c));
    return all;
}

// Googletest uses this to print a parameter, so failures show the wrapper and label instead of raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.wrapper << ": " << c.label;
}

class WrapperCase : public ::testing::TestWithParam<Case> {};

TEST_P(WrapperCase, Runs) {
    const Case& c = GetParam();
    SCOPED_TRACE(c.wrapper + ": " + c.label);
    // Each row gets a fresh line, so no device state or object buffer carries over from another
    // row.
    DeviceLine line;
    DeviceProfile profile;
    // The profile must be fixed before Add, because the device is created from it.
    if (c.profile)
        c.profile(profile);
    line.Add(profile);
    // Connecting at the profile's polling address keeps rows that change the address working.
    ASSERT_TRUE(line.Connect(profile.pollingAddress)) << line.device().GetLastErrorCode();
    // Device changes and faults are applied after the connect, so a silent or refusing device
    // cannot break the connection set-up.
    if (c.device)
        line.sim().WithDevice(0, c.device);
    // Clearing here leaves only the wrapper's requests for the check, without the ones from
    // connecting.
    line.ClearRequests();

    CHARTDevice& d = line.device();
    // The object's buffers are set after the connect, so anything the connection writes cannot
    // overwrite them.
    if (c.before)
        c.before(d);
    // The result and the error code are checked for every row, including rows without a check.
    EXPECT_EQ(c.call(d), c.result);
    EXPECT_EQ(d.GetLastErrorCode(), c.error);
    // The response code is compared only for device refusals, where it is meaningful.
    if (c.error == HART_ERR_DEVICE_RESPONSE) {
        EXPECT_EQ(d.GetResponseCode(), c.responseCode);
    }
    if (c.check) {
        // The requests are copied before WithDevice, so the check reads a fixed list.
        const Requests requests = line.Requests();
        line.sim().WithDevice(0, [&](hartsim::Device& device) { c.check(d, device, requests); });
    }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    // Several rows share a wrapper name, so the index keeps each test name unique. For example, a
    // row at index 3 for ReadCurrentInLoop is named 3_ReadCurrentInLoop.
    return std::to_string(info.index) + "_" + info.param.wrapper;
}

// The rows are built once when the suite is instantiated, and each test works on its own copy.
INSTANTIATE_TEST_SUITE_P(Wrappers, WrapperCase, ::testing::ValuesIn(AllCases()), CaseName);

} // namespace

TEST(WrapperCoverage, EveryWrapperHasRows) {
    // A second AllCases call builds its own rows, separate from the ones the parameterized tests
    // use.
    std::set<std::string> covered;
    for (const Case& c : AllCases())
        covered.insert(c.wrapper);
    std::set<std::string> known;
    // Every known wrapper must have at least one row.
    for (const testsupport::WrapperCall& w : testsupport::AllWrappers()) {
        known.insert(w.name);
        EXPECT_TRUE(covered.count(w.name)) << w.name << " has no row";
    }
    // Every row must name a known wrapper, which catches misspelled names that would otherwise
    // count as cover.
    for (const std::string& name : covered)
        EXPECT_TRUE(known.count(name)) << name << " is no wrapper";
}
