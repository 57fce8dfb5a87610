// Universal commands 0 to 22.
#include "CommandTable.h"
#include "Device.h"
#include "Families.h"
#include "OutputRange.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <optional>

namespace hartsim {

namespace {

// Device-variable codes of command 9 that name the dynamic variables and the
// loop's own values.
constexpr uint8_t kPercentOfRangeCode = 244;
constexpr uint8_t kLoopCurrentCode = 245;
constexpr uint8_t kPrimaryVariableCode = 246; // 246 to 249: PV, SV, TV, QV
constexpr uint8_t kQuaternaryVariableCode = 249;
// An assignment of a dynamic variable that is not used.
constexpr uint8_t kNotUsed = 250;
constexpr uint8_t kUnitsMilliampere = 39;
constexpr uint8_t kUnitsVolt = 58;
constexpr uint8_t kUnitsPercent = 57;
constexpr std::size_t kMaxSlots = 8;
// Command 6's own response code: a loop current mode other than 0 and 1.
constexpr uint8_t kInvalidLoopCurrentMode = 12;

// Commands that came with the universal revision 6 (a revision-5 device
// does not know them; the two-relay device 0xE330 has them at revision 5 as
// it has the longer identity).
bool KnownAtRevision(const Device& device) {
    return device.profile.universalRevision >= 6 || device.profile.expandedType == 0xE330;
}

// A write changes the configuration: the field-device status tells it and
// the configuration change counter moves on.
void ConfigurationChanged(Device& device) {
    device.status |= fds::ConfigurationChanged;
    ++device.profile.configChangeCounter;
}

bool WriteProtected(const Device& device) {
    return device.common.writeProtected;
}

// One device variable as the device reports it.
struct Variable {
    uint8_t classification = 0;
    uint8_t units = kNotUsed;
    float value = 0.0f;
    uint8_t status = 0xC0;
};

// The value of a variable the device does not have: with units code 250 the
// "not used" pair.
float NotUsedValue() {
    return std::bit_cast<float>(uint32_t{0x7FA00000});
}

// The device variable of a code as measured, with the units the common store
// keeps and the fixed value of command 79 in place of the measured one;
// empty for a code the device does not have.
std::optional<Variable> MeasuredVariable(const Device& device, uint8_t code) {
    auto known = device.common.variables.find(code);
    if (known == device.common.variables.end())
        return std::nullopt;
    Measurement m;
    if (auto measured = device.universal.measurements.find(code);
        measured != device.universal.measurements.end())
        m = measured->second;
    if (!m.present)
        return Variable{m.classification, kNotUsed, NotUsedValue(), m.status};
    Variable v{m.classification, known->second.units, m.value, m.status};
    if (known->second.fixed) {
        v.value = known->second.fixedValue;
        v.status = known->second.fixedStatus;
    }
    return v;
}

// The percent of range of the primary variable.
float PercentOfRange(const Device& device) {
    const StoreCommon& c = device.common;
    const std::optional<Variable> pv = MeasuredVariable(device, c.assignments[0]);
    const double span = static_cast<double>(c.upperRange) - c.lowerRange;
    if (!pv || span == 0.0 || !std::isfinite(pv->value))
        return 0.0f;
    return static_cast<float>((pv->value - static_cast<double>(c.lowerRange)) / span * 100.0);
}

// The percent of range as the device sends it: the older temperature and
// pressure models (software revision below 7) send it multiplied by 100.
float ReportedPercentOfRange(const Device& device) {
    if (device.universal.percentOfRange)
        return *device.universal.percentOfRange;
    static constexpr uint16_t kHundredfold[] = {0xE0CA, 0xE1F1, 0xE1F2, 0xE199,
                                                0xE19A, 0xE19B, 0xE30E, 0xF95F};
    const float percent = PercentOfRange(device);
    const DeviceProfile& p = device.profile;
    if (p.softwareRevision < 7 && std::find(std::begin(kHundredfold), std::end(kHundredfold),
                                            p.expandedType) != std::end(kHundredfold))
        return percent * 100.0f;
    return percent;
}

// The device variable of a code as reported: the percent of range for the
// variable that carries it.
std::optional<Variable> FindVariable(const Device& device, uint8_t code) {
    std::optional<Variable> v = MeasuredVariable(device, code);
    if (v && device.universal.percentVariable == code)
        v->value = ReportedPercentOfRange(device);
    return v;
}

// The dynamic variables in use: the primary, and the secondary, tertiary and
// quaternary up to the first that is not assigned.
std::size_t DynamicCount(const Device& device) {
    std::size_t count = 1;
    while (count < 4 && device.common.assignments[count] != kNotUsed)
        ++count;
    return count;
}

// Dynamic variable 0 to 3 (PV to QV); a not-used one reads as not used.
Variable Dynamic(const Device& device, std::size_t index) {
    if (index >= DynamicCount(device))
        return Variable{};
    return FindVariable(device, device.common.assignments[index]).value_or(Variable{});
}

// The output follows the percent of range within its saturation limits
// (-1.25 % and 103.125 %: 3.8 and 20.5 mA of a 4-20 mA output).
constexpr double kSaturationLow = -1.25;
constexpr double kSaturationHigh = 103.125;

// The loop current (volts for a voltage output): the fixed current while it
// is fixed; in multidrop mode the low end of the output (4 mA); else what
// the percent of range drives.
float LoopCurrent(const Device& device) {
    if ((device.status & fds::LoopCurrentFixed) && device.common.fixedCurrent != 0.0f)
        return device.common.fixedCurrent;
    if (device.universal.loopCurrent)
        return *device.universal.loopCurrent;
    const CurrentSpan span = OutputSpanOf(device.maker122.outputKind, device.maker122.outputType);
    if (!device.LoopCurrentActive())
        return std::min(span.low, span.high);
    const double percent =
        std::clamp(static_cast<double>(PercentOfRange(device)), kSaturationLow, kSaturationHigh);
    return static_cast<float>(span.low +
                              (static_cast<double>(span.high) - span.low) * percent / 100.0);
}

// The units code of the loop current: volts for a voltage output.
uint8_t LoopCurrentUnits(const Device& device) {
    return device.maker122.outputKind == kVoltageOutputKind ? kUnitsVolt : kUnitsMilliampere;
}

// Command 0, read unique identifier: data bytes 0 to 11 for universal
// revision 5, 0 to 21 for revisions 6 and 7. The two-relay device 0xE330
// sends all 22 bytes also at revision 5.
Reply ReadUniqueIdentifier(Device& device, const Request&) {
    return Reply::Ok(device.profile.IdentityData());
}

// Command 1, read primary variable: units code and value.
Reply ReadPrimaryVariable(Device& device, const Request&) {
    const Variable pv = Dynamic(device, 0);
    return DataWriter().U8(pv.units).Float(pv.value).Ok();
}

// Command 2, read loop current and percent of range.
Reply ReadLoopCurrent(Device& device, const Request&) {
    return DataWriter().Float(LoopCurrent(device)).Float(ReportedPercentOfRange(device)).Ok();
}

// Command 3, read dynamic variables and loop current: the current, then units
// code and value of each dynamic variable the device has.
Reply ReadDynamicVariables(Device& device, const Request&) {
    DataWriter out;
    out.Float(LoopCurrent(device));
    for (std::size_t i = 0; i < DynamicCount(device); ++i) {
        const Variable v = Dynamic(device, i);
        out.U8(v.units).Float(v.value);
    }
    return out.Ok();
}

// Command 6, write polling address: the new address (0 to 15 at revision 5,
// 0 to 63 later) and, from revision 6 on, the loop current mode. A revision-5
// device takes the mode from the address (only address 0 drives the loop);
// so does a later one that gets the address alone. The answer echoes what
// the revision's request holds; the device answers at the new address from
// then on.
Reply WritePollingAddress(Device& device, const Request& request) {
    if (auto refused = RequireData(request, 1))
        return *refused;
    const bool revision5 = device.profile.universalRevision < 6;
    const uint8_t address = request.data[0];
    if (address > (revision5 ? 15 : 63))
        return Reply::Error(rc::InvalidSelection);
    uint8_t mode = address == 0 ? 1 : 0;
    if (!revision5 && request.data.size() >= 2) {
        mode = request.data[1];
        if (mode > 1)
            return Reply::Error(kInvalidLoopCurrentMode);
    }
    if (WriteProtected(device))
        return Reply::Error(rc::WriteProtected);
    device.profile.pollingAddress = address;
    device.universal.loopCurrentMode = mode;
    ConfigurationChanged(device);
    DataWriter out;
    out.U8(address);
    if (!revision5)
        out.U8(mode);
    return out.Ok();
}

// Command 7, read loop configuration.
Reply ReadLoopConfiguration(Device& device, const Request&) {
    if (!KnownAtRevision(device))
        return Reply::Error(rc::CommandNotImplemented);
    return DataWriter().U8(device.profile.pollingAddress).U8(device.universal.loopCurrentMode).Ok();
}

// Command 8, read dynamic variable classifications (0 for a dynamic variable
// the device does not have).
Reply ReadClassifications(Device& device, const Request&) {
    if (!KnownAtRevision(device))
        return Reply::Error(rc::CommandNotImplemented);
    DataWriter out;
    for (std::size_t i = 0; i < 4; ++i)
        out.U8(Dynamic(device, i).classification);
    return out.Ok();
}

// Command 9, read device variables with status: 1 to 8 codes (further codes
// are not read). The answer: extended status, one slot of 8 bytes per code
// (the code as asked, classification, units, value, status) and the time
// stamp. A code the device does not have is refused with code 2.
Reply ReadDeviceVariables(Device& device, const Request& request) {
    if (!KnownAtRevision(device))
        return Reply::Error(rc::CommandNotImplemented);
    if (auto refused = RequireData(request, 1))
        return *refused;
    DataWriter out;
    out.U8(device.profile.extendedStatus);
    const std::size_t count = std::min(request.data.size(), kMaxSlots);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t code = request.data[i];
        Variable v;
        if (code >= kPrimaryVariableCode && code <= kQuaternaryVariableCode) {
            const std::size_t index = code - kPrimaryVariableCode;
            if (index >= DynamicCount(device))
                return Reply::Error(rc::InvalidSelection);
            v = Dynamic(device, index);
        } else if (code == kLoopCurrentCode) {
            v = {0, LoopCurrentUnits(device), LoopCurrent(device), 0xC0};
        } else if (code == kPercentOfRangeCode) {
            v = {0, kUnitsPercent, ReportedPercentOfRange(device), 0xC0};
        } else if (std::optional<Variable> found = FindVariable(device, code)) {
            v = *found;
        } else {
            return Reply::Error(rc::InvalidSelection);
        }
        out.U8(code).U8(v.classification).U8(v.units).Float(v.value).U8(v.status);
    }
    out.U32(device.universal.timeStamp);
    return out.Ok();
}

// Command 12, read message.
Reply ReadMessage(Device& device, const Request&) {
    return DataWriter().Bytes(device.universal.message).Ok();
}

// Command 13, read tag, descriptor and date.
Reply ReadTagDescriptorDate(Device& device, const Request&) {
    const StoreUniversal& u = device.universal;
    return DataWriter().Bytes(u.tag).Bytes(u.descriptor).Bytes(u.date).Ok();
}

// Command 14, read primary variable transducer information: the serial
// number, then the sensor limits and the minimum span in the range units.
Reply ReadTransducerInformation(Device& device, const Request&) {
    const StoreCommon& c = device.common;
    return DataWriter()
        .U24(device.universal.transducerSerial & 0xFFFFFF)
        .U8(c.rangeUnits)
        .Float(c.sensorUpper)
        .Float(c.sensorLower)
        .Float(c.minimumSpan)
        .Ok();
}

// Command 15, read device information: 17 data bytes below revision 7, 18
// (with the analog channel flags) from revision 7 on.
Reply ReadDeviceInformation(Device& device, const Request&) {
    const StoreUniversal& u = device.universal;
    const StoreCommon& c = device.common;
    DataWriter out;
    out.U8(u.alarmSelection)
        .U8(c.transferFunction)
        .U8(c.rangeUnits)
        .Float(c.upperRange)
        .Float(c.lowerRange)
        .Float(c.damping)
        .U8(c.writeProtected ? 1 : 0)
        .U8(u.distributor);
    if (device.profile.universalRevision >= 7)
        out.U8(u.analogChannelFlags);
    return out.Ok();
}

// Command 16, read final assembly number (24 bits).
Reply ReadFinalAssemblyNumber(Device& device, const Request&) {
    return DataWriter().U24(device.universal.finalAssemblyNumber & 0xFFFFFF).Ok();
}

// The writes of texts and numbers: the byte count first, then the write
// protection; the answer echoes the bytes written.
template <std::size_t N>
Reply WriteBytes(Device& device, const Request& request, std::array<uint8_t, N>& into) {
    if (auto refused = RequireData(request, N))
        return *refused;
    if (WriteProtected(device))
        return Reply::Error(rc::WriteProtected);
    std::copy_n(request.data.begin(), N, into.begin());
    ConfigurationChanged(device);
    return DataWriter().Bytes(into).Ok();
}

// Command 17, write message.
Reply WriteMessage(Device& device, const Request& request) {
    return WriteBytes(device, request, device.universal.message);
}

// Command 18, write tag, descriptor and date.
Reply WriteTagDescriptorDate(Device& device, const Request& request) {
    std::array<uint8_t, 21> all{};
    Reply reply = WriteBytes(device, request, all);
    if (reply.responseCode == rc::Success) {
        StoreUniversal& u = device.universal;
        std::copy_n(all.begin(), 6, u.tag.begin());
        std::copy_n(all.begin() + 6, 12, u.descriptor.begin());
        std::copy_n(all.begin() + 18, 3, u.date.begin());
    }
    return reply;
}

// Command 19, write final assembly number.
Reply WriteFinalAssemblyNumber(Device& device, const Request& request) {
    std::array<uint8_t, 3> number{};
    Reply reply = WriteBytes(device, request, number);
    if (reply.responseCode == rc::Success)
        device.universal.finalAssemblyNumber = DataReader(number).U24();
    return reply;
}

// Command 20, read long tag.
Reply ReadLongTag(Device& device, const Request&) {
    if (!KnownAtRevision(device))
        return Reply::Error(rc::CommandNotImplemented);
    return DataWriter().Bytes(device.universal.longTag).Ok();
}

// Command 22, write long tag.
Reply WriteLongTag(Device& device, const Request& request) {
    if (!KnownAtRevision(device))
        return Reply::Error(rc::CommandNotImplemented);
    return WriteBytes(device, request, device.universal.longTag);
}

} // namespace

void RegisterUniversal(CommandTable& table) {
    table.Add(0, ReadUniqueIdentifier);
    table.Add(1, ReadPrimaryVariable);
    table.Add(2, ReadLoopCurrent);
    table.Add(3, ReadDynamicVariables);
    table.Add(6, WritePollingAddress);
    table.Add(7, ReadLoopConfiguration);
    table.Add(8, ReadClassifications);
    table.Add(9, ReadDeviceVariables);
    table.Add(12, ReadMessage);
    table.Add(13, ReadTagDescriptorDate);
    table.Add(14, ReadTransducerInformation);
    table.Add(15, ReadDeviceInformation);
    table.Add(16, ReadFinalAssemblyNumber);
    table.Add(17, WriteMessage);
    table.Add(18, WriteTagDescriptorDate);
    table.Add(19, WriteFinalAssemblyNumber);
    table.Add(20, ReadLongTag);
    table.Add(22, WriteLongTag);
}

void InitUniversal(Device& device) {
    device.universal.distributor = device.profile.manufacturerCode;
    device.universal.loopCurrentMode = device.profile.pollingAddress == 0 ? 1 : 0;
}

} // namespace hartsim
