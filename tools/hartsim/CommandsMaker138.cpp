// The maker's commands 138 to 195 and the extended commands 1025 and 1152.
//
// Writes check, in this order, the byte count (code 5), the write protection
// (code 7, where the command knows it) and then their values with the codes
// that the maker's devices give for them; a write that is taken is stored
// and answered with the values the device now holds.
#include "CommandTable.h"
#include "Device.h"
#include "Families.h"
#include "OutputRange.h"

#include <cmath>
#include <optional>

namespace hartsim {

namespace {

// Where a value stands against its bounds: below, inside or above. A value
// that is not a number counts as above.
enum class Range { Below, Inside, Above };

// Sorts a value against inclusive bounds. For example, with low 0 and high 10, the value 10 is
// Inside, 10.5 is Above and -0.1 is Below. Each range check of the writes below uses this, so a
// bound value itself is always accepted.
Range Check(float value, float low, float high) {
    // NaN is tested first because a NaN fails both value > high and value < low. Without this test
    // it would fall through to Inside and be stored.
    if (std::isnan(value) || value > high)
        return Range::Above;
    if (value < low)
        return Range::Below;
    return Range::Inside;
}

// Refuses any write while writeProtected is set, which only command 162 changes. Command 144 calls
// this directly because it carries no data to count.
std::optional<Reply> RefuseWhenProtected(const Device& device) {
    if (device.maker138.writeProtected)
        return Reply::Error(rc::WriteProtected);
    return std::nullopt;
}

// The byte count first, then the write protection.
std::optional<Reply> WriteChecks(const Device& device, const Request& request, std::size_t count) {
    // The byte count is checked before the protection. A short request to a protected device
    // therefore gets the byte-count refusal, not the write-protected one.
    if (auto refused = RequireData(request, count))
        return refused;
    return RefuseWhenProtected(device);
}

// Builds the normal success reply with its data, then overwrites only the response code. The data
// still goes out under a non-success code, as command 175 needs for a rounded time.
Reply WithCode(uint8_t code, DataWriter& out) {
    Reply reply = out.Ok();
    reply.responseCode = code;
    return reply;
}

// ---- sensor -------------------------------------------------------------------------

// Command 138: sensor characteristic, wire resistance, R0.
Reply ReadSensorParameters(Device& device, const Request&) {
    // Nine bytes: one characteristic byte and two floats. This is the same layout command 139
    // takes, so the write can answer through this read.
    const StoreMaker138& s = device.maker138;
    return DataWriter()
        .U8(s.sensorCharacteristic)
        .Float(s.wireResistance)
        .Float(s.resistanceR0)
        .Ok();
}

// Command 139: code 8 for an unknown characteristic.
Reply WriteSensorParameters(Device& device, const Request& request) {
    // 9 bytes = 1 characteristic byte + two 4-byte floats.
    if (auto refused = WriteChecks(device, request, 9))
        return *refused;
    DataReader in(request);
    const uint8_t characteristic = in.U8();
    const float wire = in.Float();
    const float r0 = in.Float();
    // Only the characteristic is checked (0 to 20 accepted). The wire resistance and R0 are stored
    // whatever their values, NaN included.
    if (characteristic > 20)
        return Reply::Error(8);
    StoreMaker138& s = device.maker138;
    s.sensorCharacteristic = characteristic;
    s.wireResistance = wire;
    s.resistanceR0 = r0;
    // Marks the device configuration as changed. Not every taken write does this here: commands
    // 141, 143, 150, 152, 156, 163 and 179 leave the status alone.
    device.status |= fds::ConfigurationChanged;
    // Answering through the read handler guarantees the reply matches command 138's layout and
    // shows the stored values.
    return ReadSensorParameters(device, request);
}

// Command 140: lower limit, upper limit, minimum span within the sensor's
// bounds (codes 9 to 13 and 15).
Reply WriteSensorLimits(Device& device, const Request& request) {
    // Three 4-byte floats: lower limit, upper limit, minimum span.
    if (auto refused = WriteChecks(device, request, 12))
        return *refused;
    DataReader in(request);
    const float lower = in.Float();
    const float upper = in.Float();
    const float span = in.Float();
    StoreMaker138& s = device.maker138;
    // The lower limit is judged against the sensor bounds first. Only when it passes is the upper
    // limit looked at.
    const Range lowerRange = Check(lower, s.sensorBoundLow, s.sensorBoundHigh);
    if (lowerRange == Range::Below)
        return Reply::Error(9);
    // Code 10 also covers a lower limit that is not strictly below the upper one. For example,
    // lower 5 with upper 5 gives 10, and a NaN upper also gives 10 here, before the upper's own
    // check.
    if (lowerRange == Range::Above || !(lower < upper))
        return Reply::Error(10);
    // The upper limit is checked only against the sensor bounds. Its relation to the lower limit
    // was already enforced above.
    const Range upperRange = Check(upper, s.sensorBoundLow, s.sensorBoundHigh);
    if (upperRange == Range::Below)
        return Reply::Error(11);
    if (upperRange == Range::Above)
        return Reply::Error(12);
    // The span is checked against its own bounds, not against upper minus lower. A span wider than
    // the limits' gap is therefore accepted.
    const Range spanRange = Check(span, s.minimumSpanLow, s.minimumSpanHigh);
    if (spanRange == Range::Below)
        return Reply::Error(13);
    if (spanRange == Range::Above)
        return Reply::Error(15);
    s.lowerSensorLimit = lower;
    s.upperSensorLimit = upper;
    s.minimumSpan = span;
    device.status |= fds::ConfigurationChanged;
    return DataWriter().Float(lower).Float(upper).Float(span).Ok();
}

// Command 141: the sensor number, 24 bits.
Reply WriteSensorNumber(Device& device, const Request& request) {
    if (auto refused = WriteChecks(device, request, 3))
        return *refused;
    // U24 takes three bytes, so the stored number always fits in 24 bits. The answer reads it back
    // from the store.
    device.maker138.sensorNumber = DataReader(request).U24();
    return DataWriter().U24(device.maker138.sensorNumber).Ok();
}

// Command 160: data byte 0 is the variable index, then the resistance.
Reply ReadTwoWireResistance(Device& device, const Request&) {
    // Command 160 has a single variable, so its index is always answered as 0.
    return DataWriter().U8(0).Float(device.maker138.twoWireResistance).Ok();
}

// Command 161: index 0 only (code 17); the resistance 0 to its limit.
Reply WriteTwoWireResistance(Device& device, const Request& request) {
    // 5 bytes = index byte + 4-byte float. The index is judged only after the count and protection
    // checks.
    if (auto refused = WriteChecks(device, request, 5))
        return *refused;
    DataReader in(request);
    const uint8_t index = in.U8();
    const float ohms = in.Float();
    if (index != 0)
        return Reply::Error(17);
    StoreMaker138& s = device.maker138;
    // Bounds are 0 to twoWireResistanceHigh inclusive. A NaN counts as Above and gets
    // ParameterTooLarge.
    switch (Check(ohms, 0.0f, s.twoWireResistanceHigh)) {
    case Range::Above:
        return Reply::Error(rc::ParameterTooLarge);
    case Range::Below:
        return Reply::Error(rc::ParameterTooSmall);
    case Range::Inside:
        break;
    }
    s.twoWireResistance = ohms;
    device.status |= fds::ConfigurationChanged;
    return DataWriter().U8(index).Float(ohms).Ok();
}

// Command 180: principle, kind, 63 bytes of materials, the temperatures,
// 4 bytes of class.
Reply ReadSensorInformation(Device& device, const Request&) {
    // 78 bytes in all: 1 + 2 + 63 + 4 + 4 + 4. The two texts are written with the fixed widths 63
    // and 4.
    const StoreMaker138& s = device.maker138;
    return DataWriter()
        .U8(s.sensingPrinciple)
        .U16(s.sensorKind)
        .Text(s.materials, 63)
        .Float(s.minTemperature)
        .Float(s.maxTemperature)
        .Text(s.sensorClass, 4)
        .Ok();
}

// ---- one value each -------------------------------------------------------------------

Reply ReadManualAdjustment(Device& device, const Request&) {
    // Command 142: the stored manual-adjustment byte.
    return DataWriter().U8(device.maker138.manualAdjustment).Ok();
}

// Command 143: off (0) or on (1); another value is refused with code 9.
Reply WriteManualAdjustment(Device& device, const Request& request) {
    if (auto refused = WriteChecks(device, request, 1))
        return *refused;
    // Reading data[0] is within range because WriteChecks has required one byte.
    const uint8_t value = request.data[0];
    if (value > 1)
        return Reply::Error(9);
    device.maker138.manualAdjustment = value;
    return DataWriter().U8(value).Ok();
}

// Command 144: starts the indicator test; no data either way.
Reply StartIndicationTest(Device& device, const Request&) {
    // Checks only the protection, with no byte count, so any data is ignored. Each accepted start
    // adds one to indicationTests.
    if (auto refused = RefuseWhenProtected(device))
        return *refused;
    ++device.maker138.indicationTests;
    return Reply::Ok();
}

// Commands 146 and 148: an offset within plus or minus its limit (codes 9
// too large, 10 too small).
Reply WriteOffset(Device& device, const Request& request, float& value, float limit) {
    // Takes the stored value by reference, so commands 146 and 148 share this code with their own
    // field and limit. With limit 2: 2.5 gives 9, -2.5 gives 10, and exactly 2 or -2 is taken.
    if (auto refused = WriteChecks(device, request, 4))
        return *refused;
    const float offset = DataReader(request).Float();
    switch (Check(offset, -limit, limit)) {
    case Range::Above:
        return Reply::Error(9);
    case Range::Below:
        return Reply::Error(10);
    case Range::Inside:
        break;
    }
    value = offset;
    device.status |= fds::ConfigurationChanged;
    return DataWriter().Float(offset).Ok();
}

// Command 178: the stored polarity byte.
Reply ReadDifferentialPolarity(Device& device, const Request&) {
    return DataWriter().U8(device.maker138.polarity).Ok();
}

// Command 179: direct (0) or inverse (1), only on a specially made sensor
// (code 9).
Reply WriteDifferentialPolarity(Device& device, const Request& request) {
    if (auto refused = WriteChecks(device, request, 1))
        return *refused;
    // The selection is checked before the availability. A value of 2 on a device without the
    // special sensor gets InvalidSelection, not 9.
    const uint8_t polarity = request.data[0];
    if (polarity > 1)
        return Reply::Error(rc::InvalidSelection);
    if (!device.maker138.polarityAvailable)
        return Reply::Error(9);
    device.maker138.polarity = polarity;
    return DataWriter().U8(polarity).Ok();
}

// Command 192: the stored lock byte.
Reply ReadReedSwitchLock(Device& device, const Request&) {
    return DataWriter().U8(device.maker138.reedSwitchLock).Ok();
}

// Command 193: unlocked (0) or locked (1); anything else is a command error.
Reply WriteReedSwitchLock(Device& device, const Request& request) {
    // Command 193 skips WriteChecks, so it works even while write-protected. An empty request gets
    // DeviceSpecificError rather than the byte-count refusal.
    if (request.data.empty() || request.data[0] > 1)
        return Reply::Error(rc::DeviceSpecificError);
    device.maker138.reedSwitchLock = request.data[0];
    return DataWriter().U8(request.data[0]).Ok();
}

// Command 194 answers the detailedStatus bytes exactly as stored.
Reply ReadDetailedStatus(Device& device, const Request&) {
    return Reply::Ok(device.maker138.detailedStatus);
}

// Command 195: the firmware version as two bytes.
Reply ReadFirmwareVersion(Device& device, const Request&) {
    return DataWriter().U16(device.maker138.firmwareVersion).Ok();
}

// ---- the one-relay device --------------------------------------------------------------

Reply ReadRelayTestMode(Device& device, const Request&) {
    // Command 149: the stored test mode.
    return DataWriter().U8(device.maker138.relayTestMode).Ok();
}

// Command 150: modes 0 to 4 (code 2 else).
Reply WriteRelayTestMode(Device& device, const Request& request) {
    if (auto refused = WriteChecks(device, request, 1))
        return *refused;
    const uint8_t mode = request.data[0];
    if (mode > 4)
        return Reply::Error(rc::InvalidSelection);
    device.maker138.relayTestMode = mode;
    return DataWriter().U8(mode).Ok();
}

Reply ReadRelayActivation(Device& device, const Request&) {
    return DataWriter()
        .U8(device.maker138.relayBySetpoint)
        .U8(device.maker138.relayByErrorFlag)
        .Ok();
}

// Command 152: actions 0 to 2 (codes 9 and 10).
Reply WriteRelayActivation(Device& device, const Request& request) {
    // Two bytes: the action on set point, then the action on error flag.
    if (auto refused = WriteChecks(device, request, 2))
        return *refused;
    const uint8_t bySetpoint = request.data[0];
    const uint8_t byErrorFlag = request.data[1];
    // The set-point action is judged first. When both bytes exceed 2, the answer is code 9.
    if (bySetpoint > 2)
        return Reply::Error(9);
    if (byErrorFlag > 2)
        return Reply::Error(10);
    device.maker138.relayBySetpoint = bySetpoint;
    device.maker138.relayByErrorFlag = byErrorFlag;
    return DataWriter().U8(bySetpoint).U8(byErrorFlag).Ok();
}

// Command 153: 13 bytes, a type byte followed by three floats. Command 154 answers through it
// after a write.
Reply ReadRelaySetting(Device& device, const Request&) {
    const StoreMaker138& s = device.maker138;
    return DataWriter()
        .U8(s.relaySetType)
        .Float(s.relaySetpoint1)
        .Float(s.relaySetpoint2)
        .Float(s.relayHysteresis)
        .Ok();
}

// Command 154: both set points and the hysteresis within their bounds; one
// value out gives its own code, several out a code for the combination.
Reply WriteRelaySetting(Device& device, const Request& request) {
    // 13 bytes = type + three floats. The type byte is stored without any check.
    if (auto refused = WriteChecks(device, request, 13))
        return *refused;
    DataReader in(request);
    const uint8_t type = in.U8();
    const float setpoint1 = in.Float();
    const float setpoint2 = in.Float();
    const float hysteresis = in.Float();
    StoreMaker138& s = device.maker138;
    // All three ranges are found before any refusal, so combinations can be told apart. For
    // example, set point 1 Below, set point 2 Inside and hysteresis Above gives 65.
    const Range r1 = Check(setpoint1, s.relaySetpointLow, s.relaySetpointHigh);
    const Range r2 = Check(setpoint2, s.relaySetpointLow, s.relaySetpointHigh);
    const Range rh = Check(hysteresis, s.relayHysteresisLow, s.relayHysteresisHigh);
    const bool bad1 = r1 != Range::Inside, bad2 = r2 != Range::Inside, badH = rh != Range::Inside;
    if (bad1 && bad2 && badH)
        return Reply::Error(28);
    if (bad1 && bad2)
        return Reply::Error(29);
    if (bad1 && badH)
        return Reply::Error(65);
    if (bad2 && badH)
        return Reply::Error(66);
    // A single bad value gives Below → the lower code and Above (NaN included) → the higher one.
    // For example, set point 1 Above gives 10.
    if (bad1)
        return Reply::Error(r1 == Range::Below ? 9 : 10);
    if (bad2)
        return Reply::Error(r2 == Range::Below ? 11 : 12);
    if (badH)
        return Reply::Error(rh == Range::Below ? 13 : 15);
    s.relaySetType = type;
    s.relaySetpoint1 = setpoint1;
    s.relaySetpoint2 = setpoint2;
    s.relayHysteresis = hysteresis;
    device.status |= fds::ConfigurationChanged;
    return ReadRelaySetting(device, request);
}

// Command 155: the stored delay float.
Reply ReadRelayDelay(Device& device, const Request&) {
    return DataWriter().Float(device.maker138.relayDelay).Ok();
}

// Command 156: 0 to the delay limit (codes 3 and 4).
Reply WriteRelayDelay(Device& device, const Request& request) {
    if (auto refused = WriteChecks(device, request, 4))
        return *refused;
    const float delay = DataReader(request).Float();
    // The delay must lie in 0 to relayDelayHigh inclusive. These bounds differ from
    // relayDelayLow2/High2, which command 166 uses for the two-relay device.
    switch (Check(delay, 0.0f, device.maker138.relayDelayHigh)) {
    case Range::Above:
        return Reply::Error(rc::ParameterTooLarge);
    case Range::Below:
        return Reply::Error(rc::ParameterTooSmall);
    case Range::Inside:
        break;
    }
    device.maker138.relayDelay = delay;
    return DataWriter().Float(delay).Ok();
}

// Command 172: the two bytes of relayStatus, in order.
Reply ReadRelayStatus(Device& device, const Request&) {
    return DataWriter().U8(device.maker138.relayStatus[0]).U8(device.maker138.relayStatus[1]).Ok();
}

// ---- the two-relay device --------------------------------------------------------------

DataWriter RelayParameters(const Device& device, uint8_t index) {
    // 17 bytes: index, type, three floats and three state bytes. The index must already be valid,
    // since relays is indexed without a check here.
    const Relay138& r = device.maker138.relays[index];
    DataWriter out;
    out.U8(index)
        .U8(r.setpointType)
        .Float(r.setpoint)
        .Float(r.hysteresis)
        .Float(r.activationDelay)
        .U8(r.stateOnError)
        .U8(r.stateAtPowerUp)
        .U8(r.kind);
    return out;
}

// Command 164: relay 0 or 1 (code 2 else).
Reply ReadRelayParameters(Device& device, const Request& request) {
    // One byte naming the relay. An index at or past the number of relays gets InvalidSelection.
    if (auto refused = RequireData(request, 1))
        return *refused;
    const uint8_t index = request.data[0];
    if (index >= device.maker138.relays.size())
        return Reply::Error(rc::InvalidSelection);
    return RelayParameters(device, index).Ok();
}

// Commands 165 to 167 name the relay first (code 9 for another one).
std::optional<Reply> RelayWriteChecks(const Device& device, const Request& request,
                                      std::size_t count) {
    // The count is checked first, so data[0] exists. Every caller needs at least 3 bytes. A bad
    // relay index here gives code 9, whereas command 164 gives InvalidSelection.
    if (auto refused = WriteChecks(device, request, count))
        return refused;
    if (request.data[0] >= device.maker138.relays.size())
        return Reply::Error(9);
    return std::nullopt;
}

// Command 165: set-point type 0 to 2 and the set point within its bounds.
Reply WriteSetpoint(Device& device, const Request& request) {
    // 6 bytes = relay index + type + 4-byte set point.
    if (auto refused = RelayWriteChecks(device, request, 6))
        return *refused;
    DataReader in(request);
    const uint8_t index = in.U8();
    const uint8_t type = in.U8();
    const float setpoint = in.Float();
    // The range is found before the type is judged so that a bad type can report both. Type 3 with
    // the set point inside gives 10; type 3 with the set point outside gives 13.
    const Range range =
        Check(setpoint, device.maker138.relaySetpointLow, device.maker138.relaySetpointHigh);
    if (type > 2)
        return Reply::Error(range == Range::Inside ? 10 : 13);
    // A valid type with the set point out of range: Below gives 11, Above (NaN included) gives 12.
    if (range != Range::Inside)
        return Reply::Error(range == Range::Below ? 11 : 12);
    Relay138& r = device.maker138.relays[index];
    r.setpointType = type;
    r.setpoint = setpoint;
    device.status |= fds::ConfigurationChanged;
    return DataWriter().U8(index).U8(type).Float(setpoint).Ok();
}

// Command 166: hysteresis (codes 10, 11) and delay (12, 13); both out: 15.
Reply WriteHysteresisDelay(Device& device, const Request& request) {
    // 9 bytes = relay index + hysteresis float + delay float.
    if (auto refused = RelayWriteChecks(device, request, 9))
        return *refused;
    DataReader in(request);
    const uint8_t index = in.U8();
    const float hysteresis = in.Float();
    const float delay = in.Float();
    const StoreMaker138& s = device.maker138;
    const Range rh = Check(hysteresis, s.relayHysteresisLow, s.relayHysteresisHigh);
    const Range rd = Check(delay, s.relayDelayLow2, s.relayDelayHigh2);
    // Both values out of range gives 15 regardless of direction. Otherwise each value gets its own
    // Below/Above pair.
    if (rh != Range::Inside && rd != Range::Inside)
        return Reply::Error(15);
    if (rh != Range::Inside)
        return Reply::Error(rh == Range::Below ? 10 : 11);
    if (rd != Range::Inside)
        return Reply::Error(rd == Range::Below ? 12 : 13);
    Relay138& r = device.maker138.relays[index];
    r.hysteresis = hysteresis;
    r.activationDelay = delay;
    device.status |= fds::ConfigurationChanged;
    return DataWriter().U8(index).Float(hysteresis).Float(delay).Ok();
}

// Command 167: the states 0 to 2 (codes 10, 11; both wrong: 12).
Reply WriteRelayStates(Device& device, const Request& request) {
    // 3 bytes: relay index, state on error, state at power-up.
    if (auto refused = RelayWriteChecks(device, request, 3))
        return *refused;
    const uint8_t index = request.data[0];
    const uint8_t onError = request.data[1];
    const uint8_t atPowerUp = request.data[2];
    // Both states above 2 gives 12. A single bad one gives 10 (on error) or 11 (at power-up).
    if (onError > 2 && atPowerUp > 2)
        return Reply::Error(12);
    if (onError > 2)
        return Reply::Error(10);
    if (atPowerUp > 2)
        return Reply::Error(11);
    Relay138& r = device.maker138.relays[index];
    r.stateOnError = onError;
    r.stateAtPowerUp = atPowerUp;
    device.status |= fds::ConfigurationChanged;
    return DataWriter().U8(index).U8(onError).U8(atPowerUp).Ok();
}

// ---- flow and level ----------------------------------------------------------------------

Reply ReadFlowLevel(Device& device, const Request&) {
    // Command 168: five floats, high pressure first. This is the order command 169 reads them in.
    const StoreMaker138& s = device.maker138;
    return DataWriter()
        .Float(s.pressureHigh)
        .Float(s.pressureLow)
        .Float(s.flowHigh)
        .Float(s.levelHigh)
        .Float(s.levelLow)
        .Ok();
}

// Command 169: both pressures within their bounds (Plo codes 9, 10; Phi
// codes 11, 12; both: 13) and far enough apart (15).
Reply WriteFlowLevel(Device& device, const Request& request) {
    // 20 bytes = five floats. Only the two pressures are checked; flow and level values are stored
    // as given.
    if (auto refused = WriteChecks(device, request, 20))
        return *refused;
    DataReader in(request);
    const float phi = in.Float();
    const float plo = in.Float();
    const float floh = in.Float();
    const float levh = in.Float();
    const float levl = in.Float();
    StoreMaker138& s = device.maker138;
    // Unlike most writes here, Above gives the lower code. For example, plo above its bound gives
    // 9, and plo below gives 10.
    const Range rlo = Check(plo, s.pressureBoundLow, s.pressureBoundHigh);
    const Range rhi = Check(phi, s.pressureBoundLow, s.pressureBoundHigh);
    if (rlo != Range::Inside && rhi != Range::Inside)
        return Reply::Error(13);
    if (rlo != Range::Inside)
        return Reply::Error(rlo == Range::Above ? 9 : 10);
    if (rhi != Range::Inside)
        return Reply::Error(rhi == Range::Above ? 11 : 12);
    // The gap is measured with fabs, so phi may lie below plo. With a minimum span of 1, phi 10
    // and plo 9.5 give a gap of 0.5 and code 15.
    if (!(std::fabs(phi - plo) >= s.pressureMinimumSpan))
        return Reply::Error(15);
    s.pressureHigh = phi;
    s.pressureLow = plo;
    s.flowHigh = floh;
    s.levelHigh = levh;
    s.levelLow = levl;
    device.status |= fds::ConfigurationChanged;
    return ReadFlowLevel(device, request);
}

// Command 170: cut-off then hysteresis, two floats.
Reply ReadFlowCutoff(Device& device, const Request&) {
    return DataWriter()
        .Float(device.maker138.flowCutoff)
        .Float(device.maker138.flowHysteresis)
        .Ok();
}

// Command 171: cut-off 0 to 20 % (codes 9, 10), hysteresis 0 to 10 %
// (codes 11, 12), both out: 13.
Reply WriteFlowCutoff(Device& device, const Request& request) {
    if (auto refused = WriteChecks(device, request, 8))
        return *refused;
    DataReader in(request);
    const float cutoff = in.Float();
    const float hysteresis = in.Float();
    // Fixed bounds 0 to 20 and 0 to 10, not taken from the store. As in command 169, Above gives
    // the lower code of each pair.
    const Range rcut = Check(cutoff, 0.0f, 20.0f);
    const Range rh = Check(hysteresis, 0.0f, 10.0f);
    if (rcut != Range::Inside && rh != Range::Inside)
        return Reply::Error(13);
    if (rcut != Range::Inside)
        return Reply::Error(rcut == Range::Above ? 9 : 10);
    if (rh != Range::Inside)
        return Reply::Error(rh == Range::Above ? 11 : 12);
    device.maker138.flowCutoff = cutoff;
    device.maker138.flowHysteresis = hysteresis;
    device.status |= fds::ConfigurationChanged;
    return ReadFlowCutoff(device, request);
}

// ---- alarm current -----------------------------------------------------------------------

// Command 173: the alarm level (0, 1 or an alarm selection 240 to 242; else
// code 2) and the low and high alarm currents, judged in the range of the
// device's output type (4-20 mA: 3.4 to 3.8 and 20.5 to 23 mA): low out
// codes 9, 10, high out 12, 13, both out 15. The values are the ones command
// 128 reads.
Reply WriteAlarmCurrent(Device& device, const Request& request) {
    // 9 bytes = level byte + low and high alarm floats.
    if (auto refused = WriteChecks(device, request, 9))
        return *refused;
    DataReader in(request);
    const uint8_t level = in.U8();
    const float low = in.Float();
    const float high = in.Float();
    // Accepts 0, 1 and 240 to 242, the same levels that command 129's kAlarmLevels holds.
    if (level > 1 && (level < 240 || level > 242))
        return Reply::Error(rc::InvalidSelection);
    // The limits depend on the output type and kind in the maker122 store, as written by command
    // 129. Alarm173LimitsOf is used here, whereas command 129 uses Alarm129LimitsOf, so the two
    // commands can judge the same current differently.
    const StoreMaker122& output = device.maker122;
    const std::optional<VoltageRange> voltage =
        VoltageRangeOf(output.outputKind, output.outputType);
    const AlarmLimits limits =
        voltage ? voltage->errors : Alarm173LimitsOf(OutputRangeOf(output.outputType));
    const Range rl = Check(low, limits.low.low, limits.low.high);
    const Range rh = Check(high, limits.high.low, limits.high.high);
    if (rl != Range::Inside && rh != Range::Inside)
        return Reply::Error(15);
    if (rl != Range::Inside)
        return Reply::Error(rl == Range::Below ? 9 : 10);
    if (rh != Range::Inside)
        return Reply::Error(rh == Range::Below ? 12 : 13);
    // Stored in both stores so that command 128 reads the new level and currents. The output type
    // is left as it was.
    StoreMaker138& s = device.maker138;
    s.alarmLevel = level;
    s.alarmLow = low;
    s.alarmHigh = high;
    device.maker122.alarmLevel = level;
    device.maker122.lowAlarmCurrent = low;
    device.maker122.highAlarmCurrent = high;
    device.status |= fds::ConfigurationChanged;
    return DataWriter().U8(level).Float(low).Float(high).Ok();
}

// Command 174: hold type byte and hold time float.
Reply ReadHoldAlarm(Device& device, const Request&) {
    return DataWriter().U8(device.maker138.holdType).Float(device.maker138.holdTime).Ok();
}

// Command 175: type 0 to 2 (code 2), 0 to 60 s (codes 3, 4); a time that is
// not whole is rounded and taken with code 8.
Reply WriteHoldAlarm(Device& device, const Request& request) {
    // 5 bytes = type byte + time float.
    if (auto refused = WriteChecks(device, request, 5))
        return *refused;
    DataReader in(request);
    const uint8_t type = in.U8();
    const float time = in.Float();
    if (type > 2)
        return Reply::Error(rc::InvalidSelection);
    switch (Check(time, 0.0f, 60.0f)) {
    case Range::Above:
        return Reply::Error(rc::ParameterTooLarge);
    case Range::Below:
        return Reply::Error(rc::ParameterTooSmall);
    case Range::Inside:
        break;
    }
    // std::round rounds halves away from zero. For example, 12.4 stores 12 and answers with
    // UpdateFailure, 12.5 stores 13, and 12.0 answers with Success.
    const float rounded = std::round(time);
    device.maker138.holdType = type;
    device.maker138.holdTime = rounded;
    device.status |= fds::ConfigurationChanged;
    DataWriter out;
    out.U8(type).Float(rounded);
    return WithCode(rounded == time ? rc::Success : rc::UpdateFailure, out);
}

// ---- write protection and passwords ------------------------------------------------------

// Command 162: state 0 or 1 (code 2) with the password (code 9 when wrong);
// the answer echoes both as received.
Reply ChangeWriteProtect(Device& device, const Request& request) {
    // Command 162 skips WriteChecks. The protection is not tested, so a protected device can still
    // be unprotected here with the password.
    StoreMaker138& s = device.maker138;
    // 3 bytes for a 16-bit password or 5 for a 32-bit one, depending on shortPasswords set by
    // InitMaker138.
    const std::size_t count = s.shortPasswords ? 3 : 5;
    if (auto refused = RequireData(request, count))
        return *refused;
    DataReader in(request);
    const uint8_t state = in.U8();
    const uint32_t password = s.shortPasswords ? in.U16() : in.U32();
    // The state is judged before the password. A state of 2 gets InvalidSelection even with a
    // wrong password.
    if (state > 1)
        return Reply::Error(rc::InvalidSelection);
    if (password != s.hartPassword)
        return Reply::Error(9);
    s.writeProtected = state != 0;
    // Echoes exactly the first count bytes of the request; any bytes beyond them are dropped.
    return Reply::Ok({request.data.begin(), request.data.begin() + static_cast<long>(count)});
}

// Command 163: the present password (code 9 when wrong), then the new one.
Reply WriteHartPassword(Device& device, const Request& request) {
    StoreMaker138& s = device.maker138;
    // Two passwords of 2 or 4 bytes each. Unlike command 162, the protection is checked, so the
    // password cannot change while protected.
    const std::size_t count = s.shortPasswords ? 4 : 8;
    if (auto refused = WriteChecks(device, request, count))
        return *refused;
    DataReader in(request);
    const uint32_t present = s.shortPasswords ? in.U16() : in.U32();
    const uint32_t fresh = s.shortPasswords ? in.U16() : in.U32();
    if (present != s.hartPassword)
        return Reply::Error(9);
    s.hartPassword = fresh;
    // The echo includes the new password as received. The configuration-changed status is not set.
    return Reply::Ok({request.data.begin(), request.data.begin() + static_cast<long>(count)});
}

// ---- peak values ---------------------------------------------------------------------------

Reply ReadOverrange(Device& device, const Request&) {
    // Command 176: each overrange word as four bytes, for every word the store holds.
    DataWriter out;
    for (uint32_t word : device.maker138.overrange)
        out.U32(word);
    return out.Ok();
}

// Command 177: the administrator password (code 9 when wrong) clears the
// peak values.
Reply ResetOverrange(Device& device, const Request& request) {
    // The administrator password is always 16 bits, whatever shortPasswords says.
    if (auto refused = WriteChecks(device, request, 2))
        return *refused;
    const uint16_t password = DataReader(request).U16();
    StoreMaker138& s = device.maker138;
    if (password != s.adminPassword)
        return Reply::Error(9);
    // Every peak word is cleared. The answer echoes the password.
    for (uint32_t& word : s.overrange)
        word = 0;
    return DataWriter().U16(password).Ok();
}

// ---- extended commands ---------------------------------------------------------------------

// Command 1025: variable index 0 (code 17 else); the answer after the
// number: the index, type, scheme and two reserved bytes.
Reply ReadExtSensorParameters(Device& device, const Request& request) {
    // A read, so only the byte count is checked and not the protection. The index must be 0.
    if (auto refused = RequireData(request, 1))
        return *refused;
    if (request.data[0] != 0)
        return Reply::Error(17);
    return DataWriter()
        .U8(0)
        .U8(device.maker138.extSensorType)
        .U8(device.maker138.extConnectionScheme)
        .U8(0)
        .U8(0)
        .Ok();
}

// Command 1152: index 0 (17), type 0 to extSensorTypeHigh (9), two or three
// wires (10).
Reply WriteExtSensorParameters(Device& device, const Request& request) {
    // 3 bytes: index, type, scheme. Each is judged in that order after the protection check.
    if (auto refused = WriteChecks(device, request, 3))
        return *refused;
    const uint8_t index = request.data[0];
    const uint8_t type = request.data[1];
    const uint8_t scheme = request.data[2];
    if (index != 0)
        return Reply::Error(17);
    if (type > device.maker138.extSensorTypeHigh)
        return Reply::Error(9);
    if (scheme != 2 && scheme != 3)
        return Reply::Error(10);
    device.maker138.extSensorType = type;
    device.maker138.extConnectionScheme = scheme;
    device.status |= fds::ConfigurationChanged;
    return DataWriter().U8(index).U8(type).U8(scheme).Ok();
}

} // namespace

// Binds each command number to its handler. Commands 145 to 148 use small lambdas that pick the
// store field and limit for WriteOffset.
void RegisterMaker138(CommandTable& table) {
    table.Add(138, ReadSensorParameters);
    table.Add(139, WriteSensorParameters);
    table.Add(140, WriteSensorLimits);
    table.Add(141, WriteSensorNumber);
    table.Add(142, ReadManualAdjustment);
    table.Add(143, WriteManualAdjustment);
    table.Add(144, StartIndicationTest);
    // Commands 145 and 146 answer CommandNotImplemented unless offsetScaleImplemented. The flag is
    // tested before any byte count, so a short request still gets that answer.
    table.Add(145, [](Device& d, const Request&) {
        if (!d.maker138.offsetScaleImplemented)
            return Reply::Error(rc::CommandNotImplemented);
        return DataWriter().Float(d.maker138.offsetScale).Ok();
    });
    table.Add(146, [](Device& d, const Request& r) {
        if (!d.maker138.offsetScaleImplemented)
            return Reply::Error(rc::CommandNotImplemented);
        return WriteOffset(d, r, d.maker138.offsetScale, d.maker138.offsetScaleLimit);
    });
    table.Add(147, [](Device& d, const Request&) {
        return DataWriter().Float(d.maker138.offsetCurrentOutput).Ok();
    });
    // Command 148 has no implemented check, so every device takes current-output offsets.
    table.Add(148, [](Device& d, const Request& r) {
        return WriteOffset(d, r, d.maker138.offsetCurrentOutput,
                           d.maker138.offsetCurrentOutputLimit);
    });
    table.Add(149, ReadRelayTestMode);
    table.Add(150, WriteRelayTestMode);
    table.Add(151, ReadRelayActivation);
    table.Add(152, WriteRelayActivation);
    table.Add(153, ReadRelaySetting);
    table.Add(154, WriteRelaySetting);
    table.Add(155, ReadRelayDelay);
    table.Add(156, WriteRelayDelay);
    table.Add(160, ReadTwoWireResistance);
    table.Add(161, WriteTwoWireResistance);
    table.Add(162, ChangeWriteProtect);
    table.Add(163, WriteHartPassword);
    table.Add(164, ReadRelayParameters);
    table.Add(165, WriteSetpoint);
    table.Add(166, WriteHysteresisDelay);
    table.Add(167, WriteRelayStates);
    table.Add(168, ReadFlowLevel);
    table.Add(169, WriteFlowLevel);
    table.Add(170, ReadFlowCutoff);
    table.Add(171, WriteFlowCutoff);
    table.Add(172, ReadRelayStatus);
    table.Add(173, WriteAlarmCurrent);
    table.Add(174, ReadHoldAlarm);
    table.Add(175, WriteHoldAlarm);
    table.Add(176, ReadOverrange);
    table.Add(177, ResetOverrange);
    table.Add(178, ReadDifferentialPolarity);
    table.Add(179, WriteDifferentialPolarity);
    table.Add(180, ReadSensorInformation);
    table.Add(192, ReadReedSwitchLock);
    table.Add(193, WriteReedSwitchLock);
    table.Add(194, ReadDetailedStatus);
    table.Add(195, ReadFirmwareVersion);
    table.Add(1025, ReadExtSensorParameters);
    table.Add(1152, WriteExtSensorParameters);
}

// The two-relay device and the LUMQ family take 16-bit passwords.
void InitMaker138(Device& device) {
    // The choice rests on the expanded type alone, with no revision test, unlike the variants of
    // InitMaker122.
    const uint16_t type = device.profile.expandedType;
    StoreMaker138& s = device.maker138;
    // True only for 0xE330, 0xE0CB and 0xE0E7; every other field of the store is left untouched
    // here.
    s.shortPasswords = type == 0xE330 || type == 0xE0CB || type == 0xE0E7;
}

} // namespace hartsim
