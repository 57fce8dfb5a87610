// Common-practice commands 34 to 83.
#include "CommandTable.h"
#include "Device.h"
#include "Families.h"
#include "OutputRange.h"

#include <algorithm>
#include <cmath>

namespace hartsim {

namespace {

// Response codes with the meaning they have for these commands.
namespace cc {
constexpr uint8_t ProcessTooHigh = 9;        // 36, 43: applied process; 35: lower range value
constexpr uint8_t ProcessTooLow = 10;        // as 9, too low
constexpr uint8_t UpperTooHigh = 11;         // 35: upper range value
constexpr uint8_t UpperTooLow = 12;          // 35
constexpr uint8_t BothOutOfLimits = 13;      // 35: both range values
constexpr uint8_t SpanTooSmall = 14;         // a warning: the values are taken
constexpr uint8_t InvalidUnits = 18;         // 35, 79, 82
constexpr uint8_t InvalidSpan = 29;          // 35, 36
constexpr uint8_t CounterMismatch = 9;       // 38
constexpr uint8_t MultidropMode = 11;        // 40, 45, 46: the loop current is not active
constexpr uint8_t WrongLoopCurrent = 9;      // 45, 46: not fixed at 4 or 20 mA
constexpr uint8_t InvalidVariable = 11;      // 53
constexpr uint8_t InvalidVariableUnits = 12; // 53
constexpr uint8_t UnableToSquawk = 9;        // 72
constexpr uint8_t InvalidWriteCode = 10;     // 79
constexpr uint8_t UnknownVariable = 17;      // 79 to 83
constexpr uint8_t NotAllowed = 19;           // 79: not writable; 80 to 83: no trim
} // namespace cc

constexpr uint8_t kNotUsed = 250; // device-variable code of an unused SV, TV or QV

// Units and transfer-function codes 250 to 255 mean "not used", "none",
// "unknown", "special" or are reserved; 0 is no unit either.
bool ValidUnits(uint8_t code) {
    return code >= 1 && code < 250;
}

bool Multidrop(const Device& device) {
    return !device.LoopCurrentActive();
}

// What a device does when its configuration changes: the flag in every
// answer's status and the counter of command 0 (reset by command 38).
void ConfigurationChanged(Device& device) {
    device.status |= fds::ConfigurationChanged;
    ++device.profile.configChangeCounter;
}

std::optional<Reply> RefuseWhenProtected(const Device& device) {
    if (device.common.writeProtected)
        return Reply::Error(rc::WriteProtected);
    return std::nullopt;
}

// The checks of a write: byte count (code 5), then write protection (code 7).
std::optional<Reply> CheckWrite(const Device& device, const Request& request, std::size_t count) {
    if (auto refused = RequireData(request, count))
        return refused;
    return RefuseWhenProtected(device);
}

DeviceVariable* FindVariable(Device& device, uint8_t code) {
    auto it = device.common.variables.find(code);
    return it == device.common.variables.end() ? nullptr : &it->second;
}

// Command 34: write primary variable damping value.
Reply WriteDamping(Device& device, const Request& request) {
    if (auto refused = CheckWrite(device, request, 4))
        return *refused;
    const float damping = DataReader(request).Float();
    StoreCommon& s = device.common;
    if (!(damping >= s.dampingMin))
        return Reply::Error(rc::ParameterTooSmall);
    if (damping > s.dampingMax)
        return Reply::Error(rc::ParameterTooLarge);
    s.damping = damping;
    ConfigurationChanged(device);
    return DataWriter().Float(damping).Ok();
}

// Command 35: write primary variable range values (units, upper, lower).
Reply WriteRangeValues(Device& device, const Request& request) {
    if (auto refused = CheckWrite(device, request, 9))
        return *refused;
    DataReader in(request);
    const uint8_t units = in.U8();
    const float upper = in.Float();
    const float lower = in.Float();
    StoreCommon& s = device.common;
    if (!ValidUnits(units))
        return Reply::Error(cc::InvalidUnits);
    const bool lowerHigh = !(lower <= s.sensorUpper);
    const bool lowerLow = !(lower >= s.sensorLower);
    const bool upperHigh = !(upper <= s.sensorUpper);
    const bool upperLow = !(upper >= s.sensorLower);
    if ((lowerHigh || lowerLow) && (upperHigh || upperLow))
        return Reply::Error(cc::BothOutOfLimits);
    if (lowerHigh)
        return Reply::Error(cc::ProcessTooHigh);
    if (lowerLow)
        return Reply::Error(cc::ProcessTooLow);
    if (upperHigh)
        return Reply::Error(cc::UpperTooHigh);
    if (upperLow)
        return Reply::Error(cc::UpperTooLow);
    if (upper == lower)
        return Reply::Error(cc::InvalidSpan);
    s.rangeUnits = units;
    s.upperRange = upper;
    s.lowerRange = lower;
    ConfigurationChanged(device);
    Reply reply = DataWriter().U8(units).Float(upper).Float(lower).Ok();
    if (std::fabs(upper - lower) < s.minimumSpan)
        reply.responseCode = cc::SpanTooSmall;
    return reply;
}

// Command 36: set primary variable upper range value to the process value.
Reply SetUpperRange(Device& device, const Request&) {
    if (auto refused = RefuseWhenProtected(device))
        return *refused;
    StoreCommon& s = device.common;
    const float upper = s.processValue - s.zeroOffset;
    if (upper > s.sensorUpper)
        return Reply::Error(cc::ProcessTooHigh);
    if (upper < s.sensorLower)
        return Reply::Error(cc::ProcessTooLow);
    if (upper == s.lowerRange)
        return Reply::Error(cc::InvalidSpan);
    s.upperRange = upper;
    ConfigurationChanged(device);
    Reply reply = Reply::Ok();
    if (std::fabs(upper - s.lowerRange) < s.minimumSpan)
        reply.responseCode = cc::SpanTooSmall;
    return reply;
}

// Command 38: reset configuration changed flag. From universal revision 6 on
// the master sends the configuration change counter, which must match and
// is echoed.
Reply ResetConfigurationChanged(Device& device, const Request& request) {
    if (device.profile.universalRevision < 6) {
        if (auto refused = RefuseWhenProtected(device))
            return *refused;
        device.status &= static_cast<uint8_t>(~fds::ConfigurationChanged);
        return Reply::Ok();
    }
    if (auto refused = CheckWrite(device, request, 2))
        return *refused;
    if (DataReader(request).U16() != device.profile.configChangeCounter)
        return Reply::Error(cc::CounterMismatch);
    device.status &= static_cast<uint8_t>(~fds::ConfigurationChanged);
    return DataWriter().U16(device.profile.configChangeCounter).Ok();
}

// Command 40: enter (or, with 0 mA, leave) fixed current mode.
Reply SetFixedCurrent(Device& device, const Request& request) {
    if (auto refused = CheckWrite(device, request, 4))
        return *refused;
    const float current = DataReader(request).Float();
    StoreCommon& s = device.common;
    if (Multidrop(device))
        return Reply::Error(cc::MultidropMode);
    if (current == 0.0f) {
        s.fixedCurrent = 0.0f;
        device.status &= static_cast<uint8_t>(~fds::LoopCurrentFixed);
        return DataWriter().Float(current).Ok();
    }
    // The bounds of the range the output type puts the output in.
    CurrentSpan bounds = {s.fixedCurrentMin, s.fixedCurrentMax};
    const OutputRange range = OutputRangeOf(device.maker122.outputType);
    if (range == OutputRange::Current0_5)
        bounds = kFixedCurrent0_5;
    else if (range == OutputRange::Current0_20)
        bounds = kFixedCurrent0_20;
    // A voltage output holds volts within its range.
    if (auto voltage = VoltageRangeOf(device.maker122.outputKind, device.maker122.outputType))
        bounds = voltage->fixed;
    if (!(current >= bounds.low))
        return Reply::Error(rc::ParameterTooSmall);
    if (current > bounds.high)
        return Reply::Error(rc::ParameterTooLarge);
    s.fixedCurrent = current;
    device.status |= fds::LoopCurrentFixed;
    return DataWriter().Float(current).Ok();
}

// Command 42: device reset. The device answers, then restarts: the fixed
// current and fixed device variables end. (A test that wants the device
// silent while it restarts adds a silent fault after the reset.)
Reply PerformDeviceReset(Device& device, const Request&) {
    StoreCommon& s = device.common;
    ++s.resets;
    s.fixedCurrent = 0.0f;
    device.status &= static_cast<uint8_t>(~fds::LoopCurrentFixed);
    for (auto& entry : s.variables)
        entry.second.fixed = false;
    s.squawkOn = false;
    return Reply::Ok();
}

// Command 43: set primary variable zero (the process value now reads 0).
Reply SetZero(Device& device, const Request&) {
    if (auto refused = RefuseWhenProtected(device))
        return *refused;
    StoreCommon& s = device.common;
    if (s.processValue > s.zeroLimit)
        return Reply::Error(cc::ProcessTooHigh);
    if (s.processValue < -s.zeroLimit)
        return Reply::Error(cc::ProcessTooLow);
    s.zeroOffset = s.processValue;
    ConfigurationChanged(device);
    return Reply::Ok();
}

// Command 44: write primary variable units (the range units follow).
Reply WritePrimaryUnits(Device& device, const Request& request) {
    if (auto refused = CheckWrite(device, request, 1))
        return *refused;
    const uint8_t units = DataReader(request).U8();
    if (!ValidUnits(units))
        return Reply::Error(rc::InvalidSelection);
    StoreCommon& s = device.common;
    s.rangeUnits = units;
    if (DeviceVariable* pv = FindVariable(device, s.assignments[0]))
        pv->units = units;
    ConfigurationChanged(device);
    return DataWriter().U8(units).Ok();
}

// Commands 45 and 46: trim loop current zero (at 4 mA) and gain (at 20 mA),
// with the current the master measured.
Reply TrimLoopCurrent(Device& device, const Request& request, float expected, float& into) {
    if (auto refused = CheckWrite(device, request, 4))
        return *refused;
    const float measured = DataReader(request).Float();
    StoreCommon& s = device.common;
    if (Multidrop(device))
        return Reply::Error(cc::MultidropMode);
    if (!(device.status & fds::LoopCurrentFixed) || s.fixedCurrent != expected)
        return Reply::Error(cc::WrongLoopCurrent);
    if (measured > expected + s.loopTrimLimit)
        return Reply::Error(rc::ParameterTooLarge);
    if (!(measured >= expected - s.loopTrimLimit))
        return Reply::Error(rc::ParameterTooSmall);
    into = measured;
    ConfigurationChanged(device);
    return DataWriter().Float(measured).Ok();
}

// The trim points follow the output's range: 4 and 20 mA, 0.1 and 5 mA for
// 0-5 mA; for a voltage output 1 V and 3 V (0.8-3.2 V) or 4 V.
CurrentSpan TrimPointsOf(const Device& device) {
    const StoreMaker122& s = device.maker122;
    if (auto voltage = VoltageRangeOf(s.outputKind, s.outputType))
        return voltage->trim;
    return TrimPointsOf(OutputRangeOf(s.outputType));
}

Reply TrimLoopCurrentZero(Device& device, const Request& request) {
    const CurrentSpan points = TrimPointsOf(device);
    return TrimLoopCurrent(device, request, points.low, device.common.loopZeroTrim);
}

Reply TrimLoopCurrentGain(Device& device, const Request& request) {
    const CurrentSpan points = TrimPointsOf(device);
    return TrimLoopCurrent(device, request, points.high, device.common.loopGainTrim);
}

// Command 47: write primary variable transfer function.
Reply WriteTransferFunction(Device& device, const Request& request) {
    if (auto refused = CheckWrite(device, request, 1))
        return *refused;
    const uint8_t code = DataReader(request).U8();
    if (code >= 250)
        return Reply::Error(rc::InvalidSelection);
    device.common.transferFunction = code;
    ConfigurationChanged(device);
    return DataWriter().U8(code).Ok();
}

// Command 48: read additional device status, as many bytes as the device has.
Reply ReadAdditionalStatus(Device& device, const Request&) {
    return Reply::Ok(device.common.additionalStatus);
}

// Command 50: read dynamic variable assignments.
Reply ReadAssignments(Device& device, const Request&) {
    return Reply::Ok({std::begin(device.common.assignments), std::end(device.common.assignments)});
}

// Command 51: write dynamic variable assignments (PV, SV, TV, QV); only the
// primary variable must be a device variable, the others may be unused.
Reply WriteAssignments(Device& device, const Request& request) {
    if (auto refused = CheckWrite(device, request, 4))
        return *refused;
    std::vector<uint8_t> codes = DataReader(request).Bytes(4);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const bool unused = i > 0 && codes[i] == kNotUsed;
        if (!unused && !FindVariable(device, codes[i]))
            return Reply::Error(rc::InvalidSelection);
    }
    std::copy(codes.begin(), codes.end(), device.common.assignments);
    ConfigurationChanged(device);
    return Reply::Ok(codes);
}

// Command 53: write device variable units.
Reply WriteVariableUnits(Device& device, const Request& request) {
    if (auto refused = CheckWrite(device, request, 2))
        return *refused;
    DataReader in(request);
    const uint8_t code = in.U8();
    const uint8_t units = in.U8();
    DeviceVariable* variable = FindVariable(device, code);
    if (!variable)
        return Reply::Error(cc::InvalidVariable);
    if (!ValidUnits(units))
        return Reply::Error(cc::InvalidVariableUnits);
    variable->units = units;
    if (code == device.common.assignments[0])
        device.common.rangeUnits = units;
    ConfigurationChanged(device);
    return DataWriter().U8(code).U8(units).Ok();
}

// Command 59: write number of response preambles (5 to 20).
Reply WriteResponsePreambles(Device& device, const Request& request) {
    if (auto refused = CheckWrite(device, request, 1))
        return *refused;
    const uint8_t preambles = DataReader(request).U8();
    if (preambles > 20)
        return Reply::Error(rc::ParameterTooLarge);
    if (preambles < 5)
        return Reply::Error(rc::ParameterTooSmall);
    device.profile.responsePreambles = preambles;
    ConfigurationChanged(device);
    return DataWriter().U8(preambles).Ok();
}

// Command 72: squawk (0 off, 1 on, 2 once); the code is echoed.
Reply Squawk(Device& device, const Request& request) {
    if (auto refused = RequireData(request, 1))
        return *refused;
    const uint8_t code = DataReader(request).U8();
    StoreCommon& s = device.common;
    if (!s.squawkSupported)
        return Reply::Error(cc::UnableToSquawk);
    if (code > 2)
        return Reply::Error(rc::DeviceSpecificError);
    if (code == 0)
        s.squawkOn = false;
    else if (code == 1)
        s.squawkOn = true;
    ++s.squawks;
    return DataWriter().U8(code).Ok();
}

// Command 73: find device. To the all-zero address only an armed device
// answers; the answer has the layout of command 0.
Reply FindDevice(Device& device, const Request& request) {
    if (request.broadcast && !device.common.findArmed)
        return Reply::Silence();
    return Reply::Ok(device.profile.IdentityData());
}

// Command 79: write device variable (code, write-command code: 0 normal,
// 1 fixed value; units, value, status). The request is echoed.
Reply WriteDeviceVariable(Device& device, const Request& request) {
    if (auto refused = CheckWrite(device, request, 8))
        return *refused;
    DataReader in(request);
    const uint8_t code = in.U8();
    const uint8_t writeCode = in.U8();
    const uint8_t units = in.U8();
    const float value = in.Float();
    const uint8_t status = in.U8();
    DeviceVariable* variable = FindVariable(device, code);
    if (!variable)
        return Reply::Error(cc::UnknownVariable);
    if (!variable->writable)
        return Reply::Error(cc::NotAllowed);
    if (writeCode > 1)
        return Reply::Error(cc::InvalidWriteCode);
    if (!ValidUnits(units))
        return Reply::Error(cc::InvalidUnits);
    variable->fixed = writeCode == 1;
    variable->fixedValue = value;
    variable->fixedStatus = status;
    return DataWriter().U8(code).U8(writeCode).U8(units).Float(value).U8(status).Ok();
}

// The device variable of a trim command, or the refusal.
std::optional<Reply> FindTrim(Device& device, uint8_t code, VariableTrim*& trim) {
    DeviceVariable* variable = FindVariable(device, code);
    if (!variable)
        return Reply::Error(cc::UnknownVariable);
    if (!variable->trim.supported)
        return Reply::Error(cc::NotAllowed);
    trim = &variable->trim;
    return std::nullopt;
}

// Command 80: read device variable trim points.
Reply ReadTrimPoints(Device& device, const Request& request) {
    if (auto refused = RequireData(request, 1))
        return *refused;
    const uint8_t code = DataReader(request).U8();
    VariableTrim* t = nullptr;
    if (auto refused = FindTrim(device, code, t))
        return *refused;
    return DataWriter().U8(code).U8(t->units).Float(t->lower).Float(t->upper).Ok();
}

// Command 81: read device variable trim guidelines.
Reply ReadTrimGuidelines(Device& device, const Request& request) {
    if (auto refused = RequireData(request, 1))
        return *refused;
    const uint8_t code = DataReader(request).U8();
    VariableTrim* t = nullptr;
    if (auto refused = FindTrim(device, code, t))
        return *refused;
    return DataWriter()
        .U8(code)
        .U8(t->pointsSupported)
        .U8(t->units)
        .Float(t->minLower)
        .Float(t->maxLower)
        .Float(t->minUpper)
        .Float(t->maxUpper)
        .Float(t->minDifferential)
        .Ok();
}

// Command 82: write device variable trim point (1 lower, 2 upper).
Reply WriteTrimPoint(Device& device, const Request& request) {
    if (auto refused = CheckWrite(device, request, 7))
        return *refused;
    DataReader in(request);
    const uint8_t code = in.U8();
    const uint8_t point = in.U8();
    const uint8_t units = in.U8();
    const float value = in.Float();
    VariableTrim* t = nullptr;
    if (auto refused = FindTrim(device, code, t))
        return *refused;
    if ((point != 1 && point != 2) || !(t->pointsSupported & point))
        return Reply::Error(rc::InvalidSelection);
    if (!ValidUnits(units))
        return Reply::Error(cc::InvalidUnits);
    const bool lower = point == 1;
    if (value > (lower ? t->maxLower : t->maxUpper))
        return Reply::Error(rc::ParameterTooLarge);
    if (!(value >= (lower ? t->minLower : t->minUpper)))
        return Reply::Error(rc::ParameterTooSmall);
    t->units = units;
    (lower ? t->lower : t->upper) = value;
    ConfigurationChanged(device);
    Reply reply = DataWriter().U8(code).U8(point).U8(units).Float(value).Ok();
    if (std::fabs(t->upper - t->lower) < t->minDifferential)
        reply.responseCode = cc::SpanTooSmall;
    return reply;
}

// Command 83: reset device variable trim to the factory trim.
Reply ResetTrim(Device& device, const Request& request) {
    if (auto refused = CheckWrite(device, request, 1))
        return *refused;
    const uint8_t code = DataReader(request).U8();
    VariableTrim* t = nullptr;
    if (auto refused = FindTrim(device, code, t))
        return *refused;
    t->lower = t->factoryLower;
    t->upper = t->factoryUpper;
    ConfigurationChanged(device);
    return DataWriter().U8(code).Ok();
}

} // namespace

void RegisterCommon(CommandTable& table) {
    table.Add(34, WriteDamping);
    table.Add(35, WriteRangeValues);
    table.Add(36, SetUpperRange);
    table.Add(38, ResetConfigurationChanged);
    table.Add(40, SetFixedCurrent);
    table.Add(42, PerformDeviceReset);
    table.Add(43, SetZero);
    table.Add(44, WritePrimaryUnits);
    table.Add(45, TrimLoopCurrentZero);
    table.Add(46, TrimLoopCurrentGain);
    table.Add(47, WriteTransferFunction);
    table.Add(48, ReadAdditionalStatus);
    table.Add(50, ReadAssignments);
    table.Add(51, WriteAssignments);
    table.Add(53, WriteVariableUnits);
    table.Add(59, WriteResponsePreambles);
    table.Add(72, Squawk);
    table.Add(73, FindDevice);
    table.Add(79, WriteDeviceVariable);
    table.Add(80, ReadTrimPoints);
    table.Add(81, ReadTrimGuidelines);
    table.Add(82, WriteTrimPoint);
    table.Add(83, ResetTrim);
}

// Device variables 0 to at least 4 (the two-relay device maps pressure, flow
// and level to 0, 1 and 2 and assigns 3 and 4 to its other variables).
void InitCommon(Device& device) {
    const unsigned count = std::max<unsigned>(5, device.profile.maxDeviceVariables);
    for (unsigned code = 0; code < count && code < kNotUsed; ++code)
        device.common.variables[static_cast<uint8_t>(code)] = DeviceVariable{};
}

} // namespace hartsim
