/*
 * Writes the Parameters page's entries to a device as a sequence of commands, starting from a
 * snapshot of the last read. LastReadOf and StoreLastRead copy the read fields of a CHARTDevice
 * into ParametersLastRead and back. WritePressureSteps and WriteTemperatureSteps build a Writer
 * over that snapshot, the bitmask of groups that reads filled, and the io callbacks. A step sends
 * only when its group was read, the entry differs from the snapshot and, for most steps, nothing
 * has failed yet. The snapshot takes the new value on success and keeps or regains the old one on
 * failure. The outcome reports whether anything was written, whether every command succeeded,
 * which groups were left out and whether a list was refused.
 */
#include "ParametersWrite.h"

#include "DevicePredicates.h"
#include "ParametersRead.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace ombrel {

// Only the unit codes of the four device variables and the four dynamic variables are copied, not
// their values.
ParametersLastRead LastReadOf(const CHARTDevice& device) {
    ParametersLastRead last;
    last.information = device.FDeviceInformation;
    last.transducer = device.FTransducerInformation;
    for (std::size_t i = 0; i < 4; ++i)
        last.variableUnits[i] = device.FDeviceVariables.Variables[i].unitsCode;
    const S_DynamicVariables& dv = device.FDynamicVariables;
    last.dynamicUnits = {dv.primaryUnitsCode, dv.secondaryUnitsCode, dv.tertiaryUnitsCode,
                         dv.quaternaryUnitsCode};
    last.polarity = device.FSensorPolarity;
    last.sensorType = device.FSensorType;
    std::copy(std::begin(device.FCalibrCoeffBlock5), std::end(device.FCalibrCoeffBlock5),
              last.block5.begin());
    last.sensor = device.FSensorParameters;
    last.tableB = device.FSensorParameters1025;
    return last;
}

// Mirrors LastReadOf field for field, so a field added to one must be added to the other.
void StoreLastRead(CHARTDevice& device, const ParametersLastRead& last) {
    device.FDeviceInformation = last.information;
    device.FTransducerInformation = last.transducer;
    for (std::size_t i = 0; i < 4; ++i)
        device.FDeviceVariables.Variables[i].unitsCode = last.variableUnits[i];
    S_DynamicVariables& dv = device.FDynamicVariables;
    dv.primaryUnitsCode = last.dynamicUnits[0];
    dv.secondaryUnitsCode = last.dynamicUnits[1];
    dv.tertiaryUnitsCode = last.dynamicUnits[2];
    dv.quaternaryUnitsCode = last.dynamicUnits[3];
    device.FSensorPolarity = last.polarity;
    device.FSensorType = last.sensorType;
    std::copy(last.block5.begin(), last.block5.end(), std::begin(device.FCalibrCoeffBlock5));
    device.FSensorParameters = last.sensor;
    device.FSensorParameters1025 = last.tableB;
}

// This is the inverse of Rc0OfBlock5: byte 20 takes the low 8 bits, keeping the block least
// significant first. For example, 1.0f (bits 0x3F800000) writes 00 00 80 3F into bytes 20 to 23.
void SetRc0OfBlock5(std::array<uint8_t, 28>& block, float rc0) {
    uint32_t bits = 0;
    std::memcpy(&bits, &rc0, sizeof bits);
    for (std::size_t i = 0; i < 4; ++i)
        block[20 + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Unlike VariablesCommandFor, this does not exclude F962, so F962 at revision 6 and above counts
// as the newer kind here.
bool UnitsOfNewerKind(const ParametersIdentity& id) {
    return id.hartRevision >= 6 || (id.hartRevision == 5 && id.type == kTypeE330);
}

// The newer kind reads the command-9 slots, except F962, which returns the transducer's limits
// unit for every index. The older kind reads the dynamic variables. An index outside 0 to 3 gives
// kNoListCode.
uint8_t GetUnits(const ParametersLastRead& last, const ParametersIdentity& id, int index) {
    if (index < 0 || index > 3)
        return kNoListCode;
    if (UnitsOfNewerKind(id))
        return id.type == kTypeF962 ? last.transducer.limitsUnitsCode
                                    : last.variableUnits[static_cast<std::size_t>(index)];
    return last.dynamicUnits[static_cast<std::size_t>(index)];
}

// An index outside 0 to 3 is ignored.
void SetUnits(ParametersLastRead& last, const ParametersIdentity& id, int index, uint8_t code) {
    if (index < 0 || index > 3)
        return;
    if (UnitsOfNewerKind(id))
        last.variableUnits[static_cast<std::size_t>(index)] = code;
    else
        last.dynamicUnits[static_cast<std::size_t>(index)] = code;
}

bool TableBTakesScheme(uint8_t sensorCode) {
    static constexpr uint8_t kCodes[] = {1, 11, 12, 31, 32, 91, 92, 104, 105};
    return std::find(std::begin(kCodes), std::end(kCodes), sensorCode) != std::end(kCodes);
}

namespace {

// The damping is shown with two decimals on every model.
constexpr NumberForm kDampingForm = NumberForm::AsFixed(2);
constexpr NumberForm kGeneral = NumberForm::AsGeneral();

// One write: the running result, what was sent, and the sending.
class Writer {
public:
    Writer(ParametersLastRead& last, uint32_t reads, const ParamsWriteIo& io)
        : last_(last), reads_(reads), io_(io) {}

    // Every bit of group must be set, so a mask of several groups needs all of them read.
    bool Read(uint32_t group) const { return (reads_ & group) == group; }
    std::optional<float> Number(ParamsNumber field) const { return io_.number(field); }

    // Whether the write takes the group: only when a read of the device
    // filled it. An entry in a group that no read filled is noted as left
    // out.
    bool Takes(uint32_t group, bool entered) {
        if (Read(group))
            return true;
        // A group is noted as unread only when the page held an entry for it. An empty field in an
        // unread group is not reported.
        if (entered)
            out_.unread |= group;
        return false;
    }
    // Whether one of the fields holds a number (no box).
    bool Holds(std::initializer_list<ParamsNumber> fields) const {
        // When the holds callback is empty, no field counts as holding a number.
        return io_.holds && std::any_of(fields.begin(), fields.end(),
                                        [this](ParamsNumber f) { return io_.holds(f); });
    }

    // Sends a command; a command sent after a failure (always) does not clear
    // it.
    bool Send(const ParamsCommand& command) {
        // Every send marks the outcome as written, whether it succeeds or not. ok can only turn
        // false, never back.
        const bool result = io_.send(command, last_);
        out_.written = true;
        out_.ok = out_.ok && result;
        return result;
    }
    void Refuse(ParamsList list) {
        // Refuse marks a failure without sending, so later steps guarded by Ok() are skipped.
        io_.invalid(list);
        out_.refused = true;
        out_.ok = false;
    }
    bool Ok() const { return out_.ok; }
    ParamsWriteOutcome Outcome() const { return out_; }

    // The damping, by the change rule.
    void Damping() {
        if (!Takes(kParamsInformation, Holds({ParamsNumber::Damping})))
            return;
        const std::optional<float> damping = Number(ParamsNumber::Damping);
        if (!Ok() || !damping ||
            !NumberChanged(*damping, last_.information.dampingValue, kDampingForm))
            return;
        ParamsCommand c{34};
        c.values[0] = *damping;
        if (Send(c))
            last_.information.dampingValue = *damping;
    }

    // The transfer function, sent also after a failure.
    void TransferFunction(uint8_t code) {
        if (!Takes(kParamsInformation, code != kNoListCode) ||
            !CodeChanged(code, last_.information.transferFunctionCode))
            return;
        // The snapshot takes the new code before the send, so io_.send receives last_ already
        // holding it; on failure the old code is put back. Damping and range do the opposite and
        // update only after success.
        const uint8_t old = last_.information.transferFunctionCode;
        last_.information.transferFunctionCode = code;
        ParamsCommand c{47};
        c.always = true;
        c.code = code;
        if (!Send(c))
            last_.information.transferFunctionCode = old;
    }

    // An entry that a group no read filled keeps from being sent: left out.
    void LeftOut(uint32_t group) { out_.unread |= group; }

    // The range in units. A new range without a unit read to send it in is
    // left out. Returns whether both edits held numbers.
    bool Range(std::optional<uint8_t> units) {
        if (!Takes(kParamsInformation, Holds({ParamsNumber::Lower, ParamsNumber::Upper})))
            return false;
        const std::optional<float> lower = Number(ParamsNumber::Lower);
        const std::optional<float> upper = Number(ParamsNumber::Upper);
        const bool valid = lower && upper;
        // When the group is unread the result is false. Otherwise it is whether both edits hold
        // numbers, even when nothing is sent. That result lets Rc0 and the table-B wire go beside
        // an unchanged range.
        if (!Ok() || !valid)
            return valid;
        // A change in either limit resends both, together with the unit code.
        if (!NumberChanged(*lower, last_.information.lowerRangeValue, kGeneral) &&
            !NumberChanged(*upper, last_.information.upperRangeValue, kGeneral))
            return valid;
        // Without a read unit, the left-out group recorded is the unit group, not the information
        // group.
        if (!units) {
            LeftOut(kParamsUnit0);
            return valid;
        }
        ParamsCommand c{35};
        c.code = *units;
        c.values[0] = *lower;
        c.values[1] = *upper;
        if (Send(c)) {
            last_.information.lowerRangeValue = *lower;
            last_.information.upperRangeValue = *upper;
        }
        return valid;
    }

    // This member is public so that WriteUnit and WriteProfile can reach the snapshot.
    ParametersLastRead& last_;

private:
    uint32_t reads_;
    const ParamsWriteIo& io_;
    ParamsWriteOutcome out_;
};

// Rc0 and the second table's line resistance go only beside a range that
// held numbers; a range that no read filled leaves a change of theirs out.
bool RangeBeside(Writer& w, bool range) {
    // A change is noted as left out only when the range held no numbers and the information group
    // was never read. A read but invalid range just returns false.
    if (!range && !w.Read(kParamsInformation))
        w.LeftOut(kParamsInformation);
    return range;
}

// The unit of dynamic variable index, stored before command 44 (index 0) or
// 53 and put back when the command fails.
void WriteUnit(Writer& w, const ParametersIdentity& id, int index, uint8_t unit) {
    ParametersLastRead& last = w.last_;
    // Nothing is sent when the group is unread, an earlier command failed, or the code equals the
    // snapshot's current unit.
    if (!w.Takes(ParamsUnit(index), unit != kNoListCode) || !w.Ok() ||
        !CodeChanged(unit, GetUnits(last, id, index)))
        return;
    const uint8_t old = GetUnits(last, id, index);
    SetUnits(last, id, index, unit);
    // Index 0 goes by command 44 and the others by 53; c.variable carries the index.
    ParamsCommand c{static_cast<uint16_t>(index == 0 ? 44 : 53)};
    c.variable = static_cast<uint8_t>(index);
    c.code = unit;
    if (!w.Send(c))
        SetUnits(last, id, index, old);
}

// The two-relay device: the profile and the units of the variables it
// assigns, and its flow and level values, all without comparison.
void WriteProfile(Writer& w, const ParametersPageCodes& page) {
    const uint8_t p = page.profile;
    // Takes runs before the empty-profile test, so a profile entry in an unread group is still
    // noted as left out.
    if (!w.Takes(kParamsProfile, p != kNoListCode))
        return;
    // Without a profile there is no variable to assign.
    if (p == kNoListCode)
        return;
    // The profile command is sent only while nothing has failed; the unit loop below checks Ok()
    // on each pass.
    if (w.Ok()) {
        ParamsCommand c{51};
        c.announce = false;
        // The four lists' units go to these variable codes: the profile first, then 3, 4 and 0.
        c.codes = {p, 3, 4, 0};
        w.Send(c);
    }
    const uint8_t variables[4] = {p, 3, 4, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        const uint8_t unit = page.units[i];
        // A code that appeared earlier in the list is skipped, so each variable gets one unit. For
        // example, profile 0 gives {0, 3, 4, 0}, and the last list's unit is not sent; profile 3
        // gives {3, 3, 4, 0}, and the second list's unit is not sent.
        const bool repeated = std::find(variables, variables + i, variables[i]) != variables + i;
        // A list that no read filled shows no unit of the device.
        if (repeated || !w.Takes(ParamsUnit(static_cast<int>(i)), unit != kNoListCode) || !w.Ok() ||
            unit == kNoListCode)
            continue;
        ParamsCommand c{53};
        c.variable = variables[i];
        c.code = unit;
        w.Send(c);
    }
    // Only profile 1 sends command 171, with page.cutoff and the hysteresis; an empty hysteresis
    // sends nothing.
    if (p == 1 && w.Ok() && w.Takes(kParamsCutoff, w.Holds({ParamsNumber::Hysteresis}))) {
        const std::optional<float> hysteresis = w.Number(ParamsNumber::Hysteresis);
        if (hysteresis) {
            ParamsCommand c{171};
            c.announce = false;
            c.values[0] = page.cutoff;
            c.values[1] = *hysteresis;
            w.Send(c);
        }
    }
    const ParamsNumber fields[5] = {ParamsNumber::Phi, ParamsNumber::Plo, ParamsNumber::FloH,
                                    ParamsNumber::LevH, ParamsNumber::LevL};
    // Profiles 1 and 2 send all five values in one command 169. If any edit is empty, the whole
    // command is dropped without a refusal.
    if ((p == 1 || p == 2) && w.Ok() &&
        w.Takes(kParamsFlowLevel,
                w.Holds({fields[0], fields[1], fields[2], fields[3], fields[4]}))) {
        ParamsCommand c{169};
        c.announce = false;
        bool valid = true;
        for (std::size_t i = 0; i < 5; ++i) {
            const std::optional<float> value = w.Number(fields[i]);
            valid = valid && value;
            c.values[i] = value.value_or(0.0f);
        }
        if (valid)
            w.Send(c);
    }
}

} // namespace

ParamsWriteOutcome WritePressureSteps(const ParametersPageCodes& page, ParametersLastRead& last,
                                      const ParametersIdentity& id, uint32_t reads,
                                      const ParamsWriteIo& io) {
    Writer w(last, reads, io);
    // Polarity goes only for revision variants 1 and 3, and the snapshot updates only after
    // success.
    if (id.variants.v13() && w.Takes(kParamsPolarity, page.polarity != kNoListCode) &&
        CodeChanged(page.polarity, last.polarity)) {
        ParamsCommand c{179};
        c.announce = false;
        c.code = page.polarity;
        if (w.Send(c))
            last.polarity = page.polarity;
    }

    // E330 takes the profile path, F962 writes only unit 0, and every other type writes units 0 to
    // 3.
    if (id.type == kTypeE330) {
        WriteProfile(w, page);
    } else {
        WriteUnit(w, id, 0, page.units[0]);
        if (id.type != kTypeF962)
            for (int i = 1; i < 4; ++i)
                WriteUnit(w, id, i, page.units[static_cast<std::size_t>(i)]);
    }

    // The range step comes last, so it can use the unit that the unit step just stored.
    w.Damping();
    if (id.type != kTypeE330 && id.type != kTypeF962)
        w.TransferFunction(page.transferFunction);

    // The range goes in the unit the page shows it in: the newer kind's slot
    // 0 (as read, or as its unit step just stored it); the others, whose
    // slot 0 no read fills or this write's profile step has made stale, the
    // unit the PV list shows, else the unit place as read. Never in a unit
    // that no read of the device gave.
    std::optional<uint8_t> units;
    if (UnitsOfNewerKind(id) && id.type != kTypeF962 && id.type != kTypeE330) {
        if (w.Read(kParamsUnit0))
            units = last.variableUnits[0];
    } else if (w.Read(kParamsUnit0)) {
        units = page.units[0] != kNoListCode ? page.units[0] : GetUnits(last, id, 0);
    }
    w.Range(units);
    return w.Outcome();
}

ParamsWriteOutcome WriteTemperatureSteps(const ParametersPageCodes& page, ParametersLastRead& last,
                                         const ParametersIdentity& id, uint32_t reads,
                                         const ParamsWriteIo& io) {
    Writer w(last, reads, io);
    const bool tableB = IsSensorTableBDeviceType(id.type);
    // The units of slot 0, as command 9 reads them.
    const ParametersIdentity slots{id.type, 6, id.variants};

    if (!tableB)
        WriteUnit(w, slots, 0, page.units[0]);
    w.Damping();
    w.TransferFunction(page.transferFunction);

    // All three transducer limits must hold numbers. A change in any one sends all three by
    // command 140, padded with two zeros.
    if (!tableB &&
        w.Takes(kParamsTransducer, w.Holds({ParamsNumber::SensorLower, ParamsNumber::SensorUpper,
                                            ParamsNumber::MinSpan}))) {
        const std::optional<float> lower = w.Number(ParamsNumber::SensorLower);
        const std::optional<float> upper = w.Number(ParamsNumber::SensorUpper);
        const std::optional<float> span = w.Number(ParamsNumber::MinSpan);
        S_TransducerInformation& t = last.transducer;
        if (w.Ok() && lower && upper && span &&
            (NumberChanged(*lower, t.lowerLimit, kGeneral) ||
             NumberChanged(*upper, t.upperLimit, kGeneral) ||
             NumberChanged(*span, t.minimumSpan, kGeneral))) {
            ParamsCommand c{140};
            c.values = {*lower, *upper, *span, 0.0f, 0.0f};
            if (w.Send(c)) {
                t.lowerLimit = *lower;
                t.upperLimit = *upper;
                t.minimumSpan = *span;
            }
        }
    }

    if (tableB && w.Ok() &&
        w.Takes(kParamsTableBSensor,
                page.tableBSensor != kNoListCode || page.scheme != kNoListCode)) {
        // A sensor the table lacks, or a resistance sensor without its
        // scheme, is no sensor to send: the list says so.
        const uint8_t code = page.tableBSensor;
        // A sensor without a scheme is sent with the fixed scheme code 2. The snapshot is changed
        // before the send and restored if the send fails.
        const bool takesScheme = TableBTakesScheme(code);
        if (code == kNoListCode) {
            w.Refuse(ParamsList::TableBSensor);
        } else if (takesScheme && page.scheme == kNoListCode) {
            w.Refuse(ParamsList::Scheme);
        } else {
            const S_ExtSensorParameters old = last.tableB;
            last.tableB.sensorType = code;
            last.tableB.connectionScheme = takesScheme ? page.scheme : 2;
            ParamsCommand c{1152};
            c.codes = {last.tableB.sensorType, last.tableB.connectionScheme, 0, 0};
            if (!w.Send(c))
                last.tableB = old;
        }
    }

    // The temperature range is always sent in slot 0's unit as read, never in the unit the list
    // shows.
    const bool range = w.Range(w.Read(kParamsUnit0) ? std::optional<uint8_t>(last.variableUnits[0])
                                                    : std::nullopt);

    if (!tableB && w.Takes(kParamsBlock5, w.Holds({ParamsNumber::Rc0}))) {
        const std::optional<float> rc0 = w.Number(ParamsNumber::Rc0);
        // The bytes are copied into a plain array because Rc0OfBlock5 takes a uint8_t[28].
        uint8_t block[28];
        std::copy(last.block5.begin(), last.block5.end(), std::begin(block));
        const float old = Rc0OfBlock5(block);
        // RangeBeside is reached only when Rc0 actually changed, so a left-out Rc0 is noted only
        // for a real change.
        if (w.Ok() && rc0 && NumberChanged(*rc0, old, kGeneral) && RangeBeside(w, range)) {
            const std::array<uint8_t, 28> before = last.block5;
            SetRc0OfBlock5(last.block5, *rc0);
            ParamsCommand c{126};
            c.block = 5;
            if (!w.Send(c))
                last.block5 = before;
        }
    }

    if (!tableB &&
        w.Takes(kParamsSensorParameters, page.characteristic != kNoListCode ||
                                             w.Holds({ParamsNumber::Wire, ParamsNumber::R0}))) {
        const uint8_t hcx = page.characteristic;
        const std::optional<float> wire = w.Number(ParamsNumber::Wire);
        const std::optional<float> r0 = w.Number(ParamsNumber::R0);
        S_SensorParameters& s = last.sensor;
        if (w.Ok() && hcx != kNoListCode && wire && r0) {
            // The characteristic is compared as a code and the two numbers through NumberChanged.
            // Only the changed fields are replaced, then one command 139 carries them. All three
            // entries must be present.
            const bool hcxChanged = hcx != s.sensorCharacteristic;
            const bool wireChanged = NumberChanged(*wire, s.wireResistance, kGeneral);
            const bool r0Changed = NumberChanged(*r0, s.resistanceR0, kGeneral);
            if (hcxChanged || wireChanged || r0Changed) {
                const S_SensorParameters old = s;
                if (hcxChanged)
                    s.sensorCharacteristic = hcx;
                if (wireChanged)
                    s.wireResistance = *wire;
                if (r0Changed)
                    s.resistanceR0 = *r0;
                if (!w.Send(ParamsCommand{139}))
                    s = old;
            }
        }
    }

    // This step has no Ok() check; together with always, the sensor type is sent even after an
    // earlier failure.
    if (!tableB && w.Takes(kParamsSensorType, page.sensorType != kNoListCode) &&
        CodeChanged(page.sensorType, last.sensorType)) {
        const uint8_t old = last.sensorType;
        last.sensorType = page.sensorType;
        ParamsCommand c{126};
        c.block = 4;
        c.always = true;
        c.code = page.sensorType;
        if (!w.Send(c))
            last.sensorType = old;
    }

    // In table B, the line resistance goes alone by command 161, beside a range that held numbers.
    if (tableB && w.Takes(kParamsTwoWire, w.Holds({ParamsNumber::Wire}))) {
        const std::optional<float> wire = w.Number(ParamsNumber::Wire);
        if (w.Ok() && wire && NumberChanged(*wire, last.sensor.wireResistance, kGeneral) &&
            RangeBeside(w, range)) {
            const float old = last.sensor.wireResistance;
            last.sensor.wireResistance = *wire;
            ParamsCommand c{161};
            c.values[0] = *wire;
            if (!w.Send(c))
                last.sensor.wireResistance = old;
        }
    }
    return w.Outcome();
}

} // namespace ombrel
