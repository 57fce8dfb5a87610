// The maker's commands 138 to 195 and the extended commands 1025 and 1152,
// end to end against the simulated device: what each export sends, what the
// device answers, what reaches the caller and which error code is left.
#include "HartLine.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using testsupport::HartLine;

namespace {

using Bytes = std::vector<uint8_t>;

// A float on the wire, most significant byte first.
Bytes BE(float v) {
    // The float's bits are taken as a 32-bit word, so the shifts pick bytes by value and not by
    // host memory order. For example, 1.5f is 0x3FC00000, which gives 3F C0 00 00.
    const uint32_t b = std::bit_cast<uint32_t>(v);
    return {uint8_t(b >> 24), uint8_t(b >> 16), uint8_t(b >> 8), uint8_t(b)};
}

// The bytes of a value as the caller holds it.
template <typename T>
Bytes Host(const T& v) {
    // Copies the object exactly as it sits in memory, padding and host byte order included.
    // Comparing against these bytes shows what an export wrote into the caller's variable, down to
    // the last byte.
    Bytes b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

// Joins the parts in the order given, and an empty list gives an empty vector. The table uses it
// both for wire data built from BE pieces and for expected caller bytes built from Host pieces.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A caller's variable before the call: every byte 0xA5.
template <typename T>
T Marked() {
    // Every byte is filled, padding included. A field the export wrote then differs from one it
    // left alone, and Host(Marked<T>()) is the exact picture of a variable the call never touched.
    T v;
    std::memset(&v, 0xA5, sizeof v);
    return v;
}

// The same marker for a 32-bit length or spare output. Expecting it after a call means the export
// did not write that output.
constexpr uint32_t kMarkedWord = 0xA5A5A5A5;

// The answer data of a logged answer (after the two status bytes), and its
// response code.
struct Answered {
    // Stays 0, with data left empty, when the logged answer is too short to hold the status bytes
    // and the checksum.
    uint8_t responseCode = 0;
    Bytes data;
};
// Skips the preamble, then steps over the delimiter, five address bytes, the command byte and the
// byte count to reach the first status byte, which is the response code. Data runs from two bytes
// later up to, but not including, the last byte. For example, five preamble bytes put the status
// at index 5+1+5+2 = 13 and the data at index 15 onward. The layout is fixed to a five-byte
// address.
Answered ParseAnswer(const Bytes& raw) {
    std::size_t i = 0;
    // Every leading 0xFF counts as preamble. An answer made only of 0xFF bytes leaves i at its end
    // and falls to the length check below.
    while (i < raw.size() && raw[i] == 0xFF)
        ++i;
    const std::size_t status = i + 1 + 5 + 2; // delimiter, address, command, count
    // Needs the two status bytes and the final byte at least. With exactly status + 3 bytes the
    // data comes out empty.
    if (raw.size() < status + 3)
        return {};
    // The offset is cast to a signed type because iterator arithmetic takes a signed difference.
    return {raw[status], Bytes(raw.begin() + static_cast<long>(status + 2), raw.end() - 1)};
}

// What each table call reports: the export's own return value, and the bytes of every variable the
// caller passed, gathered after the call in the order the lambda concatenates them.
struct Outcome {
    int32_t result;
    Bytes out; // the caller's variables after the call
};

using Call = std::function<Outcome(HHART, ResponseMessageRecord*)>;
using Setup = std::function<void(hartsim::Device&)>;

// One row of the table. When number is 0 the export must refuse before sending, so request, answer
// and responseCode are not checked, and the record must keep its marker bytes. Otherwise exactly
// one logged exchange must match the row.
struct Case {
    const char* name;
    Setup setup;
    Call call;
    uint16_t number;      // the command the device gets; 0: nothing is sent
    Bytes request;        // its data as sent (the extended number included)
    Bytes answer;         // the device's answer data
    uint8_t responseCode; // the device's response code
    // The caller's variables after the call, byte for byte, compared with Outcome::out. It is
    // empty when the call reports nothing back.
    Bytes out;
    // The error code the line must report afterwards. Zero means success and so a return value of
    // 1; any other value means a return of 0.
    uint32_t error;
};

// Lets the test framework print a failing case by its name instead of dumping every field.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

// Sets the three fields that the C139 cases send: characteristic, wire resistance and R0.
S_SensorParameters SensorParameters(uint8_t characteristic, float wire, float r0) {
    S_SensorParameters p;
    p.sensorCharacteristic = characteristic;
    p.wireResistance = wire;
    p.resistanceR0 = r0;
    return p;
}

// Short name for the error an export leaves when the device answers with one of the nonzero
// response codes this table treats as a refusal.
constexpr uint32_t kDeviceError = HART_ERR_DEVICE_RESPONSE;

// clang-format off
const Case kCases[] = {
    // Sensor
    {"C138_Read", [](hartsim::Device& d) { d.maker138.sensorCharacteristic = 3; d.maker138.wireResistance = 1.5f; d.maker138.resistanceR0 = 100.0f; },
     [](HHART h, ResponseMessageRecord* r) { auto p = Marked<S_SensorParameters>(); uint32_t spare = kMarkedWord;
         // The spare word starts marked and is expected still marked. The read fills only the
         // structure, turning the big-endian wire floats into host floats.
         int32_t ok = C138_ReadSensorParameters(h, &p, sizeof p, &spare, r); return Outcome{ok, Cat({Host(p), Host(spare)})}; },
     138, {}, Cat({{3}, BE(1.5f), BE(100.0f)}), 0, Cat({{3}, Host(1.5f), Host(100.0f), Host(kMarkedWord)}), 0},
    {"C138_WrongSize", nullptr,
     [](HHART h, ResponseMessageRecord* r) { auto p = Marked<S_SensorParameters>(); uint32_t spare = 0;
         // A size of 8 instead of sizeof p is refused before anything is sent, and the structure
         // keeps every marker byte.
         return Outcome{C138_ReadSensorParameters(h, &p, 8, &spare, r), Host(p)}; },
     0, {}, {}, 0, Host(Marked<S_SensorParameters>()), HART_ERR_BAD_SIZE},
    {"C138_NullSpare", nullptr,
     [](HHART h, ResponseMessageRecord* r) { auto p = Marked<S_SensorParameters>();
         // A null spare pointer is refused like a wrong size: nothing is sent, and
         // HART_ERR_BAD_ARGUMENT is left.
         return Outcome{C138_ReadSensorParameters(h, &p, sizeof p, nullptr, r), Host(p)}; },
     0, {}, {}, 0, Host(Marked<S_SensorParameters>()), HART_ERR_BAD_ARGUMENT},
    {"C139_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { auto p = SensorParameters(5, 2.25f, 50.0f); uint32_t spare = 0;
         // The write sends the three fields big-endian, and the device's identical echo makes it a
         // success. No caller output is compared.
         return Outcome{C139_WriteSensorParameters(h, &p, sizeof p, &spare, r), {}}; },
     139, Cat({{5}, BE(2.25f), BE(50.0f)}), Cat({{5}, BE(2.25f), BE(50.0f)}), 0, {}, 0},
    {"C139_UnknownCharacteristic", nullptr,
     [](HHART h, ResponseMessageRecord* r) { auto p = SensorParameters(21, 0.0f, 100.0f); uint32_t spare = 0;
         // Characteristic 21 is sent unchanged. The device answers code 8 with no data, so the
         // export returns 0 with the device-response error.
         return Outcome{C139_WriteSensorParameters(h, &p, sizeof p, &spare, r), {}}; },
     139, Cat({{21}, BE(0.0f), BE(100.0f)}), {}, 8, {}, kDeviceError},
    {"C140_FromRecord", nullptr,
     [](HHART h, ResponseMessageRecord* r) { S_TransducerInformation t{{1, 2, 3}, 32, 400.0f, -20.0f, 5.0f}; uint32_t spare = 0;
         // The wire order differs from the initializer order: the fourth value (-20) goes first,
         // then the third (400), then the fifth (5). The leading array and the 32 are not sent, so
         // the export picks fields rather than copying the block.
         return Outcome{C140_WriteSensorLimits(h, &t, sizeof t, &spare, r), {}}; },
     140, Cat({BE(-20.0f), BE(400.0f), BE(5.0f)}), Cat({BE(-20.0f), BE(400.0f), BE(5.0f)}), 0, {}, 0},
    {"C140_WrongSize", nullptr,
     [](HHART h, ResponseMessageRecord* r) { S_TransducerInformation t{}; uint32_t spare = 0;
         // A size of 9 does not match the structure, so the export refuses locally with
         // HART_ERR_BAD_SIZE and sends nothing.
         return Outcome{C140_WriteSensorLimits(h, &t, 9, &spare, r), {}}; },
     0, {}, {}, 0, {}, HART_ERR_BAD_SIZE},
    {"C140_Params", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C140_WriteSensorLimits_Params(h, -20.0f, 400.0f, 5.0f, r), {}}; },
     140, Cat({BE(-20.0f), BE(400.0f), BE(5.0f)}), Cat({BE(-20.0f), BE(400.0f), BE(5.0f)}), 0, {}, 0},
    {"C140_ParamsLowerAboveUpper", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C140_WriteSensorLimits_Params(h, 10.0f, 5.0f, 2.0f, r), {}}; },
     140, Cat({BE(10.0f), BE(5.0f), BE(2.0f)}), {}, 10, {}, kDeviceError},
    {"C141_ReversesTheBytes", nullptr,
     [](HHART h, ResponseMessageRecord* r) { const uint8_t n[3] = {0x56, 0x34, 0x12}; return Outcome{C141_WriteSensorNumber(h, n, r), {}}; },
     141, {0x12, 0x34, 0x56}, {0x12, 0x34, 0x56}, 0, {}, 0},
    {"C160_Read", [](hartsim::Device& d) { d.maker138.twoWireResistance = 2.5f; },
     [](HHART h, ResponseMessageRecord* r) { float v = Marked<float>(); int32_t ok = C160_ReadTwoWireResistance(h, &v, r); return Outcome{ok, Host(v)}; },
     160, {0}, Cat({{0}, BE(2.5f)}), 0, Host(2.5f), 0},
    {"C161_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C161_WriteTwoWireResistance(h, 3.0f, r), {}}; },
     161, Cat({{0}, BE(3.0f)}), Cat({{0}, BE(3.0f)}), 0, {}, 0},
    {"C180_Read", [](hartsim::Device& d) { auto& s = d.maker138; s.sensingPrinciple = 2; s.sensorKind = 0x0103; s.materials = "316L"; s.minTemperature = -40.0f; s.maxTemperature = 85.0f; s.sensorClass = "B2"; },
     [](HHART h, ResponseMessageRecord* r) { auto i = Marked<S_SensorInformation>(); uint32_t n = kMarkedWord;
         // The wire bytes 01 03 become the host 16-bit value 0x0103. The materials text reaches
         // the structure as it was on the wire, padded with 59 spaces to 63 characters. The length
         // output is 78, the answer's data size: 1 + 2 + 63 + 4 + 4 + 4.
         int32_t ok = C180_ReadSensorInformation(h, &i, sizeof i, &n, r); return Outcome{ok, Cat({Host(i), Host(n)})}; },
     180, {}, Cat({{2, 0x01, 0x03}, Bytes{'3', '1', '6', 'L'}, Bytes(59, ' '), BE(-40.0f), BE(85.0f), {'B', '2', ' ', ' '}}), 0,
     Cat({{2}, Host(uint16_t{0x0103}), Bytes{'3', '1', '6', 'L'}, Bytes(59, ' '), Host(-40.0f), Host(85.0f), {'B', '2', ' ', ' '}, Host(uint32_t{78})}), 0},

    // One value each
    {"C142_Read", [](hartsim::Device& d) { d.maker138.manualAdjustment = 1; },
     [](HHART h, ResponseMessageRecord* r) { uint8_t v = 0xA5; int32_t ok = C142_ReadManualAdjustment(h, &v, r); return Outcome{ok, {v}}; },
     142, {}, {1}, 0, {1}, 0},
    {"C143_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C143_WriteManualAdjustment(h, 1, r), {}}; },
     143, {1}, {1}, 0, {}, 0},
    {"C144_Start", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C144_StartIndicationTest(h, r), {}}; },
     144, {}, {}, 0, {}, 0},
    {"C145_Read", [](hartsim::Device& d) { d.maker138.offsetScale = -3.5f; },
     [](HHART h, ResponseMessageRecord* r) { float v = Marked<float>(); int32_t ok = C145_ReadOffsetScale(h, &v, r); return Outcome{ok, Host(v)}; },
     145, {}, BE(-3.5f), 0, Host(-3.5f), 0},
    {"C146_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C146_WriteOffsetScale(h, 2.5f, r), {}}; },
     146, BE(2.5f), BE(2.5f), 0, {}, 0},
    {"C146_TooLarge", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C146_WriteOffsetScale(h, 150.0f, r), {}}; },
     146, BE(150.0f), {}, 9, {}, kDeviceError},
    {"C147_Read", [](hartsim::Device& d) { d.maker138.offsetCurrentOutput = 0.125f; },
     [](HHART h, ResponseMessageRecord* r) { float v = Marked<float>(); int32_t ok = C147_ReadOffsetScaleCurrentOutput(h, &v, r); return Outcome{ok, Host(v)}; },
     147, {}, BE(0.125f), 0, Host(0.125f), 0},
    {"C148_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C148_WriteOffsetScaleCurrentOutput(h, -0.25f, r), {}}; },
     148, BE(-0.25f), BE(-0.25f), 0, {}, 0},
    {"C178_Read", [](hartsim::Device& d) { d.maker138.polarity = 1; },
     [](HHART h, ResponseMessageRecord* r) { uint8_t v = 0xA5; int32_t ok = C178_ReadDifferentialPressureSensorPolarity(h, &v, r); return Outcome{ok, {v}}; },
     178, {}, {1}, 0, {1}, 0},
    {"C179_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C179_WriteDifferentialPressureSensorPolarity(h, 1, r), {}}; },
     179, {1}, {1}, 0, {}, 0},
    {"C179_NotAvailable", [](hartsim::Device& d) { d.maker138.polarityAvailable = false; },
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C179_WriteDifferentialPressureSensorPolarity(h, 1, r), {}}; },
     179, {1}, {}, 9, {}, kDeviceError},
    {"C192_Read", [](hartsim::Device& d) { d.maker138.reedSwitchLock = 1; },
     [](HHART h, ResponseMessageRecord* r) { uint8_t v = 0xA5; int32_t ok = C192_ReadLockStatusReedSwitch(h, &v, r); return Outcome{ok, {v}}; },
     192, {}, {1}, 0, {1}, 0},
    {"C193_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C193_WriteLockStatusReedSwitch(h, 1, r), {}}; },
     193, {1}, {1}, 0, {}, 0},
    {"C194_Read", [](hartsim::Device& d) { d.maker138.detailedStatus = {0x81, 0x02}; },
     [](HHART h, ResponseMessageRecord* r) { uint8_t b[2] = {0xA5, 0xA5}; uint32_t n = kMarkedWord;
         // The length output gets the number of status bytes delivered, 2 here. The buffer's two
         // bytes take the device's 0x81 and 0x02.
         int32_t ok = C194_ReadDetailedStatusDevice(h, b, sizeof b, &n, r); return Outcome{ok, Cat({{b[0], b[1]}, Host(n)})}; },
     194, {}, {0x81, 0x02}, 0, Cat({{0x81, 0x02}, Host(uint32_t{2})}), 0},
    {"C194_MoreThanAsked", [](hartsim::Device& d) { d.maker138.detailedStatus = {0x81, 0x02, 0x03}; },
     [](HHART h, ResponseMessageRecord* r) { uint8_t b[2] = {0xA5, 0xA5}; uint32_t n = kMarkedWord;
         // Three answer bytes for a two-byte buffer. Although the device's code is 0, the export
         // rejects the answer as bad and writes neither the buffer nor the length.
         int32_t ok = C194_ReadDetailedStatusDevice(h, b, sizeof b, &n, r); return Outcome{ok, Cat({{b[0], b[1]}, Host(n)})}; },
     194, {}, {0x81, 0x02, 0x03}, 0, Cat({{0xA5, 0xA5}, Host(kMarkedWord)}), HART_ERR_BAD_ANSWER},
    {"C195_Read", [](hartsim::Device& d) { d.maker138.firmwareVersion = 0x0203; },
     [](HHART h, ResponseMessageRecord* r) { uint16_t v = 0xA5A5; int32_t ok = C195_ReadFirmwareVesion(h, &v, r); return Outcome{ok, Host(v)}; },
     195, {}, {0x02, 0x03}, 0, Host(uint16_t{0x0203}), 0},

    // The one-relay device
    {"C149_Read", [](hartsim::Device& d) { d.maker138.relayTestMode = 3; },
     [](HHART h, ResponseMessageRecord* r) { uint8_t v = 0xA5; int32_t ok = C149_ReadRelayTestMode(h, &v, r); return Outcome{ok, {v}}; },
     149, {}, {3}, 0, {3}, 0},
    {"C150_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C150_WriteRelayTestMode(h, 2, r), {}}; },
     150, {2}, {2}, 0, {}, 0},
    {"C150_InvalidMode", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C150_WriteRelayTestMode(h, 5, r), {}}; },
     150, {5}, {}, 2, {}, kDeviceError},
    {"C151_Read", [](hartsim::Device& d) { d.maker138.relayBySetpoint = 1; d.maker138.relayByErrorFlag = 2; },
     [](HHART h, ResponseMessageRecord* r) { uint8_t a = 0xA5, b = 0xA5; int32_t ok = C151_ReadRelayActivation(h, &a, &b, r); return Outcome{ok, {a, b}}; },
     151, {}, {1, 2}, 0, {1, 2}, 0},
    {"C152_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C152_WriteRelayActivationfromSetting(h, 2, 1, r), {}}; },
     152, {2, 1}, {2, 1}, 0, {}, 0},
    {"C153_Read", [](hartsim::Device& d) { auto& s = d.maker138; s.relaySetType = 1; s.relaySetpoint1 = 10.0f; s.relaySetpoint2 = 90.0f; s.relayHysteresis = 1.0f; },
     [](HHART h, ResponseMessageRecord* r) { uint8_t t = 0xA5; float a = Marked<float>(), b = a, c = a;
         // Four separate outputs, one byte and three floats, all starting marked, so the expected
         // bytes prove that each one was written.
         int32_t ok = C153_ReadRelaySettingParameters(h, &t, &a, &b, &c, r); return Outcome{ok, Cat({{t}, Host(a), Host(b), Host(c)})}; },
     153, {}, Cat({{1}, BE(10.0f), BE(90.0f), BE(1.0f)}), 0, Cat({{1}, Host(10.0f), Host(90.0f), Host(1.0f)}), 0},
    {"C154_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C154_WriteRelaySettingParameters(h, 2, 5.0f, 95.0f, 2.0f, r), {}}; },
     154, Cat({{2}, BE(5.0f), BE(95.0f), BE(2.0f)}), Cat({{2}, BE(5.0f), BE(95.0f), BE(2.0f)}), 0, {}, 0},
    {"C154_BothSetpointsOut", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C154_WriteRelaySettingParameters(h, 2, -500.0f, 5000.0f, 2.0f, r), {}}; },
     154, Cat({{2}, BE(-500.0f), BE(5000.0f), BE(2.0f)}), {}, 29, {}, kDeviceError},
    {"C155_Read", [](hartsim::Device& d) { d.maker138.relayDelay = 1.5f; },
     [](HHART h, ResponseMessageRecord* r) { float v = Marked<float>(); int32_t ok = C155_ReadReayActivationDelay(h, &v, r); return Outcome{ok, Host(v)}; },
     155, {}, BE(1.5f), 0, Host(1.5f), 0},
    {"C156_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C156_WriteRelayActivationDelay(h, 30.0f, r), {}}; },
     156, BE(30.0f), BE(30.0f), 0, {}, 0},
    {"C172_Read", [](hartsim::Device& d) { d.maker138.relayStatus = {0x05, 0x0C}; },
     [](HHART h, ResponseMessageRecord* r) { uint8_t a = 0xA5, b = 0xA5; int32_t ok = C172_ReadRelayStatus(h, &a, &b, r); return Outcome{ok, {a, b}}; },
     172, {}, {0x05, 0x0C}, 0, {0x05, 0x0C}, 0},

    // The two-relay device
    {"C164_ReadRelay2", [](hartsim::Device& d) { d.maker138.relays[1] = {2, 12.5f, 0.5f, 3.0f, 1, 2, 1}; },
     [](HHART h, ResponseMessageRecord* r) { auto p = Marked<S_RelayParameters>(); p.RelayIndex = 1; uint32_t n = kMarkedWord;
         // RelayIndex is set before the call and sent as the request's only data byte. The
         // answer's first byte echoes it back into the structure. n becomes 17: 2 bytes, three
         // 4-byte floats and 3 more bytes.
         int32_t ok = C164_ReadRelayParameters(h, &p, sizeof p, &n, r); return Outcome{ok, Cat({Host(p), Host(n)})}; },
     164, {1}, Cat({{1, 2}, BE(12.5f), BE(0.5f), BE(3.0f), {1, 2, 1}}), 0,
     Cat({{1, 2}, Host(12.5f), Host(0.5f), Host(3.0f), {1, 2, 1}, Host(uint32_t{17})}), 0},
    {"C164_NullLength", nullptr,
     [](HHART h, ResponseMessageRecord* r) { auto p = Marked<S_RelayParameters>(); return Outcome{C164_ReadRelayParameters(h, &p, sizeof p, nullptr, r), Host(p)}; },
     0, {}, {}, 0, Host(Marked<S_RelayParameters>()), HART_ERR_BAD_ARGUMENT},
    {"C165_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C165_WriteSetPointparameters(h, 0, 2, 75.0f, r), {}}; },
     165, Cat({{0, 2}, BE(75.0f)}), Cat({{0, 2}, BE(75.0f)}), 0, {}, 0},
    {"C166_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C166_WriteHysteresisActivationDelay(h, 1, 2.0f, 10.0f, r), {}}; },
     166, Cat({{1}, BE(2.0f), BE(10.0f)}), Cat({{1}, BE(2.0f), BE(10.0f)}), 0, {}, 0},
    {"C167_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C167_WriteAlarmRelayActivationPowerUpState(h, 1, 2, 1, r), {}}; },
     167, {1, 2, 1}, {1, 2, 1}, 0, {}, 0},
    {"C167_BothStatesWrong", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C167_WriteAlarmRelayActivationPowerUpState(h, 0, 3, 3, r), {}}; },
     167, {0, 3, 3}, {}, 12, {}, kDeviceError},

    // Flow and level
    {"C168_Read", [](hartsim::Device& d) { auto& s = d.maker138; s.pressureHigh = 200.0f; s.pressureLow = 10.0f; s.flowHigh = 500.0f; s.levelHigh = 8.0f; s.levelLow = 1.0f; },
     [](HHART h, ResponseMessageRecord* r) { float v[5]; for (float& f : v) f = Marked<float>();
         // Host on the whole array yields the five floats in order, so one comparison covers all
         // five outputs and their order.
         int32_t ok = C168_ReadBasicParametersFlowLevel(h, &v[0], &v[1], &v[2], &v[3], &v[4], r); return Outcome{ok, Host(v)}; },
     168, {}, Cat({BE(200.0f), BE(10.0f), BE(500.0f), BE(8.0f), BE(1.0f)}), 0,
     Cat({Host(200.0f), Host(10.0f), Host(500.0f), Host(8.0f), Host(1.0f)}), 0},
    {"C169_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C169_WriteBasicParametersFlowLevel(h, 200.0f, 10.0f, 500.0f, 8.0f, 1.0f, r), {}}; },
     169, Cat({BE(200.0f), BE(10.0f), BE(500.0f), BE(8.0f), BE(1.0f)}), Cat({BE(200.0f), BE(10.0f), BE(500.0f), BE(8.0f), BE(1.0f)}), 0, {}, 0},
    {"C170_Read", [](hartsim::Device& d) { d.maker138.flowCutoff = 2.0f; d.maker138.flowHysteresis = 0.75f; },
     [](HHART h, ResponseMessageRecord* r) { float a = Marked<float>(), b = a; int32_t ok = C170_ReadFlowCutoffHysteresis(h, &a, &b, r); return Outcome{ok, Cat({Host(a), Host(b)})}; },
     170, {}, Cat({BE(2.0f), BE(0.75f)}), 0, Cat({Host(2.0f), Host(0.75f)}), 0},
    {"C171_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C171_WriteFlowCutoffHysteresis(h, 3.0f, 1.0f, r), {}}; },
     171, Cat({BE(3.0f), BE(1.0f)}), Cat({BE(3.0f), BE(1.0f)}), 0, {}, 0},

    // Alarm current
    {"C173_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C173_WriteAlarmCurrentParameters(h, 1, 3.5f, 22.5f, r), {}}; },
     173, Cat({{1}, BE(3.5f), BE(22.5f)}), Cat({{1}, BE(3.5f), BE(22.5f)}), 0, {}, 0},
    {"C173_BothCurrentsOut", nullptr,
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C173_WriteAlarmCurrentParameters(h, 0, 3.0f, 24.0f, r), {}}; },
     173, Cat({{0}, BE(3.0f), BE(24.0f)}), {}, 15, {}, kDeviceError},
    {"C174_Read", [](hartsim::Device& d) { d.maker138.holdType = 2; d.maker138.holdTime = 10.0f; },
     [](HHART h, ResponseMessageRecord* r) { uint8_t t = 0xA5; float v = Marked<float>(); int32_t ok = C174_ReadHoldAlarmCurrentTypeParameters(h, &t, &v, r); return Outcome{ok, Cat({{t}, Host(v)})}; },
     174, {}, Cat({{2}, BE(10.0f)}), 0, Cat({{2}, Host(10.0f)}), 0},
    {"C175_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { const uint8_t t = 1; float v = 20.0f; int32_t ok = C175_WriteHoldAlarmCurrentTypeParameters(h, &t, &v, r); return Outcome{ok, Host(v)}; },
     175, Cat({{1}, BE(20.0f)}), Cat({{1}, BE(20.0f)}), 0, Host(20.0f), 0},

    // Write protection and passwords
    {"C162_Protect", [](hartsim::Device& d) { d.maker138.hartPassword = 0x01020304; },
     [](HHART h, ResponseMessageRecord* r) { S_WriteProtectState s{1, 0x01020304}; uint32_t n = kMarkedWord;
         // The request is the state byte followed by the 32-bit password, big-endian. The
         // structure keeps the caller's values, and n becomes 5, the echoed data size.
         int32_t ok = C162_ChangeWriteProtectState(h, &s, sizeof s, &n, r); return Outcome{ok, Cat({Host(s), Host(n)})}; },
     162, {1, 1, 2, 3, 4}, {1, 1, 2, 3, 4}, 0, Cat({{1}, Host(uint32_t{0x01020304}), Host(uint32_t{5})}), 0},
    {"C162_WrongPassword", [](hartsim::Device& d) { d.maker138.hartPassword = 0x01020304; },
     [](HHART h, ResponseMessageRecord* r) { S_WriteProtectState s{1, 0x01020305}; uint32_t n = kMarkedWord;
         // The password differs from the device's in its last byte only. The device answers code 9
         // with no data, and n keeps its marker.
         int32_t ok = C162_ChangeWriteProtectState(h, &s, sizeof s, &n, r); return Outcome{ok, Cat({Host(s), Host(n)})}; },
     162, {1, 1, 2, 3, 5}, {}, 9, Cat({{1}, Host(uint32_t{0x01020305}), Host(kMarkedWord)}), kDeviceError},
    {"C162_LUMQ", [](hartsim::Device& d) { d.maker138.shortPasswords = true; d.maker138.hartPassword = 0x0102; },
     [](HHART h, ResponseMessageRecord* r) { S_WriteProtectState_LUMQ s{1, 0x0102}; uint32_t n = kMarkedWord;
         // The LUMQ variant carries a 16-bit password, so the request is 3 bytes and n becomes 3.
         int32_t ok = C162_ChangeWriteProtectState_LUMQ(h, &s, sizeof s, &n, r); return Outcome{ok, Cat({Host(s), Host(n)})}; },
     162, {1, 1, 2}, {1, 1, 2}, 0, Cat({{1}, Host(uint16_t{0x0102}), Host(uint32_t{3})}), 0},
    {"C163_Write", [](hartsim::Device& d) { d.maker138.hartPassword = 7; },
     [](HHART h, ResponseMessageRecord* r) { S_HartPassword s{7, 0x01000009}; uint32_t n = kMarkedWord;
         // Two 32-bit passwords, each sent big-endian: the present one (7) and the new one
         // (0x01000009). Together they make 8 bytes, and n becomes 8.
         int32_t ok = C163_WriteHartPassword(h, &s, sizeof s, &n, r); return Outcome{ok, Cat({Host(s), Host(n)})}; },
     163, {0, 0, 0, 7, 1, 0, 0, 9}, {0, 0, 0, 7, 1, 0, 0, 9}, 0, Cat({Host(uint32_t{7}), Host(uint32_t{0x01000009}), Host(uint32_t{8})}), 0},
    {"C163_WriteProtected", [](hartsim::Device& d) { d.maker138.hartPassword = 7; d.maker138.writeProtected = true; },
     [](HHART h, ResponseMessageRecord* r) { S_HartPassword s{7, 9}; uint32_t n = kMarkedWord;
         // With the device write protected it answers code 7. Only n is checked, and it keeps its
         // marker.
         int32_t ok = C163_WriteHartPassword(h, &s, sizeof s, &n, r); return Outcome{ok, Host(n)}; },
     163, {0, 0, 0, 7, 0, 0, 0, 9}, {}, 7, Host(kMarkedWord), kDeviceError},
    {"C163_LUMQ", [](hartsim::Device& d) { d.maker138.shortPasswords = true; d.maker138.hartPassword = 7; },
     [](HHART h, ResponseMessageRecord* r) { S_HartPassword_LUMQ s{7, 0x0109}; uint32_t n = kMarkedWord;
         // The LUMQ variant sends two 16-bit passwords, 4 bytes in all, and n becomes 4.
         int32_t ok = C163_WriteHartPassword_LUMQ(h, &s, sizeof s, &n, r); return Outcome{ok, Cat({Host(s), Host(n)})}; },
     163, {0, 7, 1, 9}, {0, 7, 1, 9}, 0, Cat({Host(uint16_t{7}), Host(uint16_t{0x0109}), Host(uint32_t{4})}), 0},

    // Peak values
    {"C176_Read", [](hartsim::Device& d) { d.maker138.overrange = {1, 2, 3, 4, 5, 6, 0x41200000}; },
     [](HHART h, ResponseMessageRecord* r) { auto v = Marked<S_OverrangeValues>(); uint32_t n = kMarkedWord;
         // Six 32-bit counters and a final 32-bit float, each big-endian on the wire and host
         // order in the structure. The 28 data bytes are reported in n.
         int32_t ok = C176_ReadOverrangeValues(h, &v, sizeof v, &n, r); return Outcome{ok, Cat({Host(v), Host(n)})}; },
     176, {}, {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0x41, 0x20, 0, 0}, 0,
     Cat({Host(uint32_t{1}), Host(uint32_t{2}), Host(uint32_t{3}), Host(uint32_t{4}), Host(uint32_t{5}), Host(uint32_t{6}), Host(10.0f), Host(uint32_t{28})}), 0},
    {"C176_ORN69W", [](hartsim::Device& d) { d.maker138.overrange = {1, 2, 3, 4, 5, 6, 7, 8, 0x090A0B0C}; },
     [](HHART h, ResponseMessageRecord* r) { auto v = Marked<S_OverrangeValues_ORN69W>(); uint32_t n = kMarkedWord;
         // The ORN69W structure holds nine 32-bit words, 36 bytes. This variant is also the one
         // case whose last-command value differs from its number, as checked below.
         int32_t ok = C176_ReadOverrangeValues_ORN69W(h, &v, sizeof v, &n, r); return Outcome{ok, Cat({Host(v), Host(n)})}; },
     176, {}, {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0, 8, 9, 10, 11, 12}, 0,
     Cat({Host(uint32_t{1}), Host(uint32_t{2}), Host(uint32_t{3}), Host(uint32_t{4}), Host(uint32_t{5}), Host(uint32_t{6}), Host(uint32_t{7}), Host(uint32_t{8}), Host(uint32_t{0x090A0B0C}), Host(uint32_t{36})}), 0},
    {"C177_Reset", [](hartsim::Device& d) { d.maker138.adminPassword = 0x1234; },
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C177_ResetOverrangeValues(h, 0x1234, r), {}}; },
     177, {0x12, 0x34}, {0x12, 0x34}, 0, {}, 0},
    {"C177_WrongPassword", [](hartsim::Device& d) { d.maker138.adminPassword = 0x1234; },
     [](HHART h, ResponseMessageRecord* r) { return Outcome{C177_ResetOverrangeValues(h, 0x1235, r), {}}; },
     177, {0x12, 0x35}, {}, 9, {}, kDeviceError},

    // Extended commands
    {"C1025_Read", [](hartsim::Device& d) { d.maker138.extSensorType = 5; d.maker138.extConnectionScheme = 2; },
     [](HHART h, ResponseMessageRecord* r) { auto p = Marked<S_ExtSensorParameters>(); uint32_t spare = kMarkedWord;
         // Extended read: the request data starts with 04 01, which is 1025 big-endian, then a 0
         // byte. The answer repeats those three bytes, then gives type 5 and scheme 2 and two more
         // bytes. Only 5 and 2 reach the structure, and the spare word stays marked.
         int32_t ok = C1025_ReadSensorParameters(h, &p, sizeof p, &spare, r); return Outcome{ok, Cat({Host(p), Host(spare)})}; },
     1025, {0x04, 0x01, 0x00}, {0x04, 0x01, 0, 5, 2, 0, 0}, 0, Cat({{5, 2}, Host(kMarkedWord)}), 0},
    {"C1152_Write", nullptr,
     [](HHART h, ResponseMessageRecord* r) { S_ExtSensorParameters p{7, 3}; uint32_t n = kMarkedWord;
         // The request is 04 80, which is 1152, then 0 and the two fields. n becomes 2, counting
         // only the parameter bytes and not the extended number.
         int32_t ok = C1152_WriteSensorParameters(h, &p, sizeof p, &n, r); return Outcome{ok, Cat({Host(p), Host(n)})}; },
     1152, {0x04, 0x80, 0, 7, 3}, {0x04, 0x80, 0, 7, 3}, 0, Cat({{7, 3}, Host(uint32_t{2})}), 0},
    {"C1152_InvalidScheme", nullptr,
     [](HHART h, ResponseMessageRecord* r) { S_ExtSensorParameters p{7, 4}; uint32_t n = kMarkedWord;
         // A refused extended write: the device answers code 10 with only the two number bytes.
         // The structure keeps the caller's values, and n stays marked.
         int32_t ok = C1152_WriteSensorParameters(h, &p, sizeof p, &n, r); return Outcome{ok, Cat({Host(p), Host(n)})}; },
     1152, {0x04, 0x80, 0, 7, 4}, {0x04, 0x80}, 10, Cat({{7, 4}, Host(kMarkedWord)}), kDeviceError},
};
// clang-format on

class Maker138Commands : public ::testing::TestWithParam<Case> {};

// Every row runs against a fresh line holding one device with the default profile, so no state
// carries over between rows.
TEST_P(Maker138Commands, SendsUnpacksAndReports) {
    const Case& c = GetParam();
    HartLine line;
    const std::size_t dev = line.Add(hartsim::DeviceProfile{});
    // A row without setup keeps the default profile values, and those values are what its
    // expectations rely on.
    if (c.setup)
        line.sim().WithDevice(dev, c.setup);
    ASSERT_TRUE(line.Connect()) << std::hex << line.Error();
    // Clearing the log after Connect keeps the connection's own exchanges out of it. The size
    // check below then counts only the export's requests.
    line.sim().Log().Clear();

    // The record starts with known marker bytes, so both "untouched" and "filled" can be told
    // apart afterwards.
    ResponseMessageRecord rec = HartLine::MarkedRecord();
    const Outcome o = c.call(line.handle(), &rec);
    // The return value must be 1 exactly when the row expects no error, and 0 otherwise.
    EXPECT_EQ(o.result, c.error == 0 ? 1 : 0);
    EXPECT_EQ(line.Error(), c.error) << std::hex << line.Error();
    EXPECT_EQ(o.out, c.out);

    const std::vector<hartsim::LoggedRequest> log = line.sim().Requests();
    // A row with number 0 is refused before sending. The log must be empty, and the whole record
    // must still equal a freshly marked one.
    if (c.number == 0) {
        EXPECT_TRUE(log.empty());
        const ResponseMessageRecord marked = HartLine::MarkedRecord();
        // A byte comparison, so padding and text bytes count as well as the named fields.
        EXPECT_EQ(0, std::memcmp(&rec, &marked, sizeof rec)) << "record touched";
        return;
    }
    // Exactly one exchange per call. A retry or an extra request would break this.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].number, c.number);
    // Numbers above 255 go out with command byte 31, and the real number travels at the start of
    // the data, as each extended row's request shows.
    EXPECT_EQ(log[0].commandByte, c.number > 255 ? 31 : c.number);
    EXPECT_EQ(log[0].data, c.request);
    // The logged raw answer is decoded with the same fixed frame layout for every row.
    const Answered a = ParseAnswer(log[0].answer);
    EXPECT_EQ(a.responseCode, c.responseCode);
    EXPECT_EQ(a.data, c.answer);
    // The last command equals the number sent for every row except C176_ORN69W, which must leave
    // 0x200B0.
    EXPECT_EQ(GetLastCommand(line.handle()),
              c.name == std::string("C176_ORN69W") ? 0x200B0u : c.number);

    // The record holds the command's row for the device's response code
    // (command 195 has none).
    if (c.number == 195) {
        // 0xFF as the command, together with a zero text length, marks a record for which no row
        // was found.
        EXPECT_EQ(rec.command, 0xFFu);
        EXPECT_EQ(rec.kind, MESSAGE_KIND_NOT_FOUND);
        EXPECT_EQ(rec.textLength, 0u);
    } else {
        // The record carries the command, the device's response code and a kind that follows that
        // code: success for 0, error otherwise.
        EXPECT_EQ(rec.command, c.number);
        EXPECT_EQ(rec.responseCode, c.responseCode);
        EXPECT_EQ(rec.kind, c.responseCode == 0 ? MESSAGE_KIND_SUCCESS : MESSAGE_KIND_ERROR);
        // textLength counts the terminating zero, so more than 1 means at least one character of
        // text was written.
        EXPECT_GT(rec.textLength, 1u);
    }
}

// Runs SendsUnpacksAndReports once per row. Naming each instance after its row requires the names
// to be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Table, Maker138Commands, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// ---- behaviours of their own ---------------------------------------------------------------

std::string Text(const ResponseMessageRecord& rec) {
    // textLength includes the terminating zero, so the text itself is one byte shorter. A zero
    // length yields an empty string.
    return rec.textLength == 0 ? std::string() : std::string(rec.text, rec.textLength - 1);
}

// The expected texts are written in UTF-8 here and converted to the single-byte code page the
// records hold, so comparisons are byte for byte.
std::string Cp1251(const char* utf8) {
    return platform::Utf8ToCp1251(utf8);
}

class Maker138 : public ::testing::Test {
protected:
    // Each test gets a connected line with one default device. The ASSERT stops the test if
    // Connect fails and prints the error in hex.
    void SetUp() override {
        dev_ = line_.Add(hartsim::DeviceProfile{});
        ASSERT_TRUE(line_.Connect()) << std::hex << line_.Error();
    }
    HHART h() const { return line_.handle(); }

    // Shared by every test body. dev_ is the index that simulator calls such as AddFault and
    // WithDevice need.
    HartLine line_;
    std::size_t dev_ = 0;
};

TEST_F(Maker138, RelaySuffixFollowsTheFoundRowAndNamesTheRelayAskedFor) {
    // A relay the device does not have: its error row and the relay's number.
    ResponseMessageRecord rec = HartLine::MarkedRecord();
    // Starts marked, so the later check shows the failed read left the structure alone.
    auto p = Marked<S_RelayParameters>();
    p.RelayIndex = 5;
    uint32_t n = kMarkedWord;
    // Index 5 is a relay the default device lacks, and it answers code 2. The suffix numbers
    // relays from one, so index 5 is shown as 6.
    EXPECT_EQ(C164_ReadRelayParameters(h(), &p, sizeof p, &n, &rec), 0);
    EXPECT_EQ(line_.Error(), HART_ERR_DEVICE_RESPONSE);
    const std::string expected = Cp1251("Неверный номер реле. Реле №6");
    EXPECT_EQ(Text(rec), expected);
    EXPECT_EQ(rec.textLength, expected.size() + 1);
    EXPECT_EQ(rec.text[expected.size()], '\0');
    EXPECT_EQ(rec.command, 164u);
    EXPECT_EQ(rec.responseCode, 2u);
    EXPECT_EQ(rec.kind, MESSAGE_KIND_ERROR);
    // A failed read writes back neither the structure nor the length.
    EXPECT_EQ(p.RelayIndex, 5);
    EXPECT_EQ(n, kMarkedWord);

    // A device that echoes another relay: accepted, the record holds the
    // echo, the message names the relay asked for.
    hartsim::Fault f;
    f.command = 164;
    // The answer's first data byte is the relay index. Forcing it to 1 makes the device echo
    // another relay than the one asked for.
    f.mutateData = [](std::vector<uint8_t>& d) { d[0] = 1; };
    line_.sim().AddFault(dev_, f);
    p.RelayIndex = 0;
    // The echo is accepted and copied into the structure, yet the message numbers the relay asked
    // for: index 0, shown as 1.
    EXPECT_EQ(C164_ReadRelayParameters(h(), &p, sizeof p, &n, &rec), 1);
    EXPECT_EQ(p.RelayIndex, 1);
    EXPECT_EQ(Text(rec), Cp1251("Команда выполнилась успешно. Реле №1"));
    EXPECT_EQ(rec.kind, MESSAGE_KIND_SUCCESS);

    // Relay 255 is number 256.
    ResponseMessageRecord last = HartLine::MarkedRecord();
    // Index 255 plus one gives 256, so the number in the suffix is not confined to a byte.
    EXPECT_EQ(C167_WriteAlarmRelayActivationPowerUpState(h(), 255, 0, 0, &last), 0);
    EXPECT_EQ(Text(last), Cp1251("Неверный номер реле. Реле №256"));
}

TEST_F(Maker138, RelaySuffixStandsAloneOnAMissingRow) {
    hartsim::Fault f;
    f.command = 166;
    // With no row for this code, the text is the suffix alone and the record is marked as not
    // found.
    f.responseCodes = {64}; // no row for command 166
    line_.sim().AddFault(dev_, f);
    ResponseMessageRecord rec = HartLine::MarkedRecord();
    EXPECT_EQ(C166_WriteHysteresisActivationDelay(h(), 0, 1.0f, 2.0f, &rec), 0);
    EXPECT_EQ(line_.Error(), HART_ERR_DEVICE_RESPONSE);
    // Eight single-byte characters, a leading space and "Реле №1", plus the terminating zero.
    EXPECT_EQ(rec.textLength, 9u);
    EXPECT_EQ(std::string(rec.text, 9), Cp1251(" Реле №1") + '\0');
    // No row was found, so the command shows 0xFF and the response code 0, even though the
    // device's code was 64.
    EXPECT_EQ(rec.command, 0xFFu);
    EXPECT_EQ(rec.responseCode, 0u);
    EXPECT_EQ(rec.kind, MESSAGE_KIND_NOT_FOUND);
}

TEST_F(Maker138, RelaySuffixFollowsAFailedExchangeButNotARefusal) {
    // A silent device: the lookup of the last response code, then the suffix.
    hartsim::Fault f;
    f.command = 165;
    // The device stays silent on command 165, so the exchange fails at the port instead of with a
    // response code.
    f.silent = true;
    line_.sim().AddFault(dev_, f);
    ResponseMessageRecord rec = HartLine::MarkedRecord();
    // Relay index 1 shows as "№2" in the suffix.
    EXPECT_EQ(C165_WriteSetPointparameters(h(), 1, 1, 5.0f, &rec), 0);
    EXPECT_NE(line_.Error(), 0u); // the port's code for no answer
    // The success row comes from the last response code the line still holds from earlier
    // exchanges, not from this silent one.
    EXPECT_EQ(Text(rec), Cp1251("Команда выполнилась успешно. Реле №2"));

    // Refused before sending: the record stays as it was, no suffix.
    Disconnect(h());
    ResponseMessageRecord untouched = HartLine::MarkedRecord();
    EXPECT_EQ(C165_WriteSetPointparameters(h(), 1, 1, 5.0f, &untouched), 0);
    EXPECT_EQ(line_.Error(), HART_ERR_NOT_CONNECTED);
    const ResponseMessageRecord marked = HartLine::MarkedRecord();
    // The whole record must equal a freshly marked one, byte for byte.
    EXPECT_EQ(0, std::memcmp(&untouched, &marked, sizeof marked));
}

TEST_F(Maker138, SetpointEchoMismatchFailsWithTheSuccessRowAndTheSuffix) {
    hartsim::Fault f;
    f.command = 165;
    f.mutateData = [](std::vector<uint8_t>& d) { d[5] ^= 0x01; }; // lowest bit of the set point
    line_.sim().AddFault(dev_, f);
    ResponseMessageRecord rec = HartLine::MarkedRecord();
    // The device answers code 0 but echoes a set point one bit off. The export fails with a bad
    // answer, while the record still holds code 0's success row with the relay suffix.
    EXPECT_EQ(C165_WriteSetPointparameters(h(), 0, 2, 75.0f, &rec), 0);
    EXPECT_EQ(line_.Error(), HART_ERR_BAD_ANSWER);
    EXPECT_EQ(rec.kind, MESSAGE_KIND_SUCCESS);
    EXPECT_EQ(Text(rec), Cp1251("Команда выполнилась успешно. Реле №1"));
}

TEST_F(Maker138, EchoesAreComparedAsBitPatterns) {
    // -0.0 and 0.0 are equal as floats but not as bit patterns.
    hartsim::Fault f;
    f.command = 156;
    // -0.0f is 80 00 00 00 on the wire. Clearing the first byte makes the echo +0.0, which is
    // equal as a float, but the export still rejects it.
    f.mutateData = [](std::vector<uint8_t>& d) { d[0] = 0x00; };
    line_.sim().AddFault(dev_, f);
    ResponseMessageRecord rec = HartLine::MarkedRecord();
    EXPECT_EQ(C156_WriteRelayActivationDelay(h(), -0.0f, &rec), 0);
    EXPECT_EQ(line_.Error(), HART_ERR_BAD_ANSWER);

    // A signalling NaN travels unchanged to the caller.
    line_.sim().WithDevice(dev_, [](hartsim::Device& d) {
        d.maker138.relayDelay = std::bit_cast<float>(uint32_t{0x7FA00001});
    });
    float delay = 0.0f;
    EXPECT_EQ(C155_ReadReayActivationDelay(h(), &delay, &rec), 1);
    // The read must keep the exact bit pattern, so the value is compared as an integer rather than
    // as a float, where a NaN never compares equal.
    EXPECT_EQ(std::bit_cast<uint32_t>(delay), 0x7FA00001u);
}

TEST_F(Maker138, HoldTimeRoundedByTheDeviceIsASuccess) {
    ResponseMessageRecord rec = HartLine::MarkedRecord();
    const uint8_t type = 1;
    float time = 2.6f;
    // The device rounds 2.6 to 3.0 and answers code 8, and the export counts that as success.
    EXPECT_EQ(C175_WriteHoldAlarmCurrentTypeParameters(h(), &type, &time, &rec), 1);
    // GetResponseCode shows the device's 8, while the record and the error report success.
    EXPECT_EQ(GetResponseCode(h()), 8u);
    EXPECT_EQ(line_.Error(), 0u);
    // The caller's hold time takes the rounded value from the echo.
    EXPECT_EQ(time, 3.0f);
    EXPECT_EQ(rec.command, 175u);
    EXPECT_EQ(rec.responseCode, 0u);
    EXPECT_EQ(rec.kind, MESSAGE_KIND_SUCCESS);
    EXPECT_EQ(Text(rec), Cp1251("Команда выполнилась успешно."));

    // Code 0 with another hold time in the echo: success, the caller's value stays.
    hartsim::Fault f;
    f.command = 175;
    // The byte after the type is the first byte of the echoed hold time, so flipping a bit in it
    // changes the echoed time.
    f.mutateData = [](std::vector<uint8_t>& d) { d[1] ^= 0x40; };
    line_.sim().AddFault(dev_, f);
    time = 4.0f;
    EXPECT_EQ(C175_WriteHoldAlarmCurrentTypeParameters(h(), &type, &time, &rec), 1);
    // With code 0, a different echoed time is not copied back, so the caller keeps 4.0.
    EXPECT_EQ(time, 4.0f);

    // Another hold type in the echo: refused, the value stays.
    line_.sim().ClearFaults(dev_);
    f.mutateData = [](std::vector<uint8_t>& d) { d[0] = 2; };
    line_.sim().AddFault(dev_, f);
    time = 5.5f;
    // A different hold type in the echo makes the answer bad. The time stays as the caller sent
    // it, and the record keeps code 0's success row.
    EXPECT_EQ(C175_WriteHoldAlarmCurrentTypeParameters(h(), &type, &time, &rec), 0);
    EXPECT_EQ(line_.Error(), HART_ERR_BAD_ANSWER);
    EXPECT_EQ(time, 5.5f);
    EXPECT_EQ(rec.kind, MESSAGE_KIND_SUCCESS);
}

TEST_F(Maker138, PasswordsStayAsTheCallerSentThem) {
    line_.sim().WithDevice(dev_, [](hartsim::Device& d) { d.maker138.hartPassword = 0x11223344; });
    ResponseMessageRecord rec = HartLine::MarkedRecord();
    uint32_t n = kMarkedWord;

    // A wrong present password: the catalogue's text, nothing written back.
    S_HartPassword p{0x11223345, 1};
    // The present password is one off, so the device refuses with its error code and the record
    // shows the matching text.
    EXPECT_EQ(C163_WriteHartPassword(h(), &p, sizeof p, &n, &rec), 0);
    EXPECT_EQ(line_.Error(), HART_ERR_DEVICE_RESPONSE);
    EXPECT_EQ(Text(rec), Cp1251("Неверный текущий пароль."));
    // n is not written on a refusal.
    EXPECT_EQ(n, kMarkedWord);

    // The device echoes other password bytes: the state is taken over, the
    // password is not.
    hartsim::Fault f;
    f.command = 162;
    f.mutateData = [](std::vector<uint8_t>& d) {
        // The first byte of the answer is the state, and byte 4 is the last byte of the echoed
        // password.
        d[0] = 0;
        d[4] = 0x99;
    };
    line_.sim().AddFault(dev_, f);
    S_WriteProtectState s{1, 0x11223344};
    // Accepted: the state is taken from the echo (0), while the password keeps the caller's value.
    EXPECT_EQ(C162_ChangeWriteProtectState(h(), &s, sizeof s, &n, &rec), 1);
    EXPECT_EQ(s.state, 0);
    EXPECT_EQ(uint32_t{s.password}, 0x11223344u);
    // n becomes 5 even with the altered echo.
    EXPECT_EQ(n, 5u);
    // The fault changes only the answer. The device itself still applied state 1 and is write
    // protected.
    EXPECT_TRUE(
        line_.sim().WithDevice(dev_, [](hartsim::Device& d) { return d.maker138.writeProtected; }));
}

TEST_F(Maker138, SensorNumberNeedsAnAddressButNotAnOpenPort) {
    // Unlike C165 after Disconnect, this export fails with HART_ERR_NOT_CONNECTED but still fills
    // the record and sets the last command.
    Disconnect(h());
    ResponseMessageRecord rec = HartLine::MarkedRecord();
    const uint8_t number[3] = {1, 2, 3};
    EXPECT_EQ(C141_WriteSensorNumber(h(), number, &rec), 0);
    EXPECT_EQ(line_.Error(), HART_ERR_NOT_CONNECTED);
    EXPECT_EQ(rec.command, 141u); // filled for the last response code (0)
    EXPECT_EQ(rec.kind, MESSAGE_KIND_SUCCESS);
    // The last command is set even though nothing is sent.
    EXPECT_EQ(GetLastCommand(h()), 141u);
}

TEST_F(Maker138, FirmwareVersionLeavesANotFoundRecord) {
    ResponseMessageRecord rec = HartLine::MarkedRecord();
    uint16_t version = 0;
    // The default profile answers version 0x0102.
    EXPECT_EQ(C195_ReadFirmwareVesion(h(), &version, &rec), 1);
    EXPECT_EQ(version, 0x0102);
    // 195 has no row, so the record is marked as not found while the call succeeds.
    EXPECT_EQ(rec.command, 0xFFu);
    EXPECT_EQ(rec.responseCode, 0u);
    EXPECT_EQ(rec.kind, MESSAGE_KIND_NOT_FOUND);
    EXPECT_EQ(rec.textLength, 0u);
    // The first text byte still holds the 0xA5 marker, so a not-found record writes no text at
    // all.
    EXPECT_EQ(static_cast<uint8_t>(rec.text[0]), 0xA5); // text untouched
}

} // namespace
