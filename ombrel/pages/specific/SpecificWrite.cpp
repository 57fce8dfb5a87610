/*
 * Plans the writes of the Specific page's parameters. Each planner compares the page's entries
 * with a SpecificStored snapshot of the device's groups, taken by StoredOf, and returns a
 * SpecificWritePlan: steps in sending order, each naming a command form, its group, whether it is
 * announced and an extra byte, plus plan.after, the snapshot holding the new values. Floats are
 * compared through the text the page shows, so an entry equal to its display counts as unchanged.
 * A group no read filled is not written but marked in plan.unread. StoreGroup copies one group of
 * such a snapshot into another or into the device.
 */
#include "SpecificWrite.h"

#include "DeviceGroups.h"
#include "NumberFormat.h"

#include <cmath>

namespace ombrel {

namespace {

// Formats a stored value as the page shows it: the three fixed forms use width 15 with 1, 3 or 4
// decimals.
std::string Shown(float value, ShownAs shown) {
    switch (shown) {
    case ShownAs::Fixed1:
        return FormatFloatValue(true, 15, 1, value);
    case ShownAs::Fixed3:
        return FormatFloatValue(true, 15, 3, value);
    case ShownAs::Fixed4:
        return FormatFloatValue(true, 15, 4, value);
    case ShownAs::General6:
        return FormatFloatValue(false, 6, 6, value);
    case ShownAs::General15:
        return std::isfinite(value) ? FormatGeneral(value, 15, 0) : std::string();
    }
    // Reached only for a value outside the enum.
    return {};
}

// The output step of every writer: the four values of the current output,
// all usable, compared with the stored ones; true when one changed.
bool CurrentOutputChanged(const SpecificPageValues& page, uint8_t& type, uint8_t& level, float& low,
                          float& high) {
    // Type and level compare as codes, the currents as their three-decimal display; every caller
    // checks CurrentOutputValid first, so the dereferences have values. Example: a stored low of
    // 3.6 shows as 3.600, reads back equal to a typed 3.6, and is not changed.
    bool changed = false;
    if (page.outputType != type) {
        type = page.outputType;
        changed = true;
    }
    if (page.alarmLevel != level) {
        level = page.alarmLevel;
        changed = true;
    }
    if (ChangedAsShown(*page.low, low, ShownAs::Fixed3)) {
        low = *page.low;
        changed = true;
    }
    if (ChangedAsShown(*page.high, high, ShownAs::Fixed3)) {
        high = *page.high;
        changed = true;
    }
    return changed;
}

// Whether the page holds an entry in the group's fields.
bool CurrentOutputEntered(const SpecificPageValues& page) {
    // Any one field set is an entry, whereas CurrentOutputValid needs all four.
    return page.outputType != kNoCode || page.alarmLevel != kNoCode || page.low || page.high;
}

bool SqrtRelationEntered(const SpecificPageValues& page) {
    return page.linearization || page.cutoff || page.hysteresis;
}

// A group is written only when a read of the device filled it; an entry in
// a group that no read filled is noted as left out.
bool Takes(const SpecificWriteInputs& in, SpecificWritePlan& plan, uint32_t group, bool entered) {
    // Example: readGroups without kSpecificHold and a typed hold duration gives false and sets
    // kSpecificHold in plan.unread; with nothing typed, just false.
    if (in.readGroups & group)
        return true;
    if (entered)
        plan.unread |= group;
    return false;
}

bool CurrentOutputValid(const SpecificPageValues& page) {
    return page.outputType != kNoCode && page.alarmLevel != kNoCode && page.low && page.high;
}

// The square-root relation: the thresholds as the reader shows them, the
// hysteresis in general form.
bool SqrtRelationChanged(const SpecificPageValues& page, ShownAs thresholds,
                         CHARTDevice::S_ParamSqrtRelation& sqrt) {
    // Dereferences all three entries, so in each caller it follows SqrtRelationValid.
    bool changed = false;
    if (ChangedAsShown(*page.linearization, sqrt.Linearization, thresholds)) {
        sqrt.Linearization = *page.linearization;
        changed = true;
    }
    if (ChangedAsShown(*page.cutoff, sqrt.CutoffThreshold, thresholds)) {
        sqrt.CutoffThreshold = *page.cutoff;
        changed = true;
    }
    if (ChangedAsShown(*page.hysteresis, sqrt.HysteresisWidth, ShownAs::General6)) {
        sqrt.HysteresisWidth = *page.hysteresis;
        changed = true;
    }
    return changed;
}

bool SqrtRelationValid(const SpecificPageValues& page) {
    return page.linearization && page.cutoff && page.hysteresis;
}

// A list code: changed when it is a code and differs.
bool TakeCode(uint8_t page, uint8_t& stored) {
    if (page == kNoCode || page == stored)
        return false;
    stored = page;
    return true;
}

} // namespace

// A copy of the device's eleven parameter fields; the planners compare with it and take the device
// only through it.
SpecificStored StoredOf(const CHARTDevice& d) {
    SpecificStored s;
    s.currentOut = d.FParamCurrentOut;
    s.currentOutLumq = d.FParamCurrentOutLUMQ;
    s.hold = d.FHoldAlarmCurrentType;
    s.sqrt = d.FParamSqrtRelation;
    s.indication = d.FParamIndication;
    s.indicationOrn58t = d.FParamIndicationORN58T;
    s.protection = d.FParamProtection;
    s.protectionOrn58t = d.FParamProtectionORN58T;
    s.offsetScale = d.FOffsetScale;
    s.offsetScaleCurrentOutput = d.FOffsetScaleCurrentOutput;
    s.manualAdjustment = d.FManualAdjustment;
    return s;
}

bool ChangedAsShown(float typed, float stored, ShownAs shown) {
    // A non-finite entry always counts as changed. Otherwise the stored value is formatted as
    // shown and parsed back, and an entry equal to that counts as unchanged even where stored
    // differs in further digits: a stored 0.12346 in Fixed3 shows 0.123, so typing 0.123 writes
    // nothing.
    if (!std::isfinite(typed))
        return true;
    const std::optional<float> back = ParseFloatText(Shown(stored, shown));
    return !back || typed != *back;
}

bool KeypadPasswordChanged(uint16_t typed, uint16_t stored) {
    // Example: a stored 12345 shows as 2345, so typing 2345 is no change while 2346 is; values up
    // to 9999 must match in full.
    if (typed == stored)
        return false;
    // The page shows only the last four digits of a larger value.
    return !(stored > 9999 && typed == stored % 10000);
}

// Several forms share one number, such as the three protection forms on 135 and the current-output
// and loop-current forms on 129; -1 comes only from a value outside the enum.
int CommandNumber(SpecificCommand command) {
    switch (command) {
    case SpecificCommand::ReedSwitchLock193:
        return 193;
    case SpecificCommand::Protection135:
    case SpecificCommand::Protection135Orn58t:
    case SpecificCommand::Protection135Lumq:
        return 135;
    case SpecificCommand::CurrentOut129:
    case SpecificCommand::CurrentOut129Lumq:
    case SpecificCommand::LoopCurrentType129:
        return 129;
    case SpecificCommand::AlarmCurrent173:
        return 173;
    case SpecificCommand::Hold175:
        return 175;
    case SpecificCommand::SqrtRelation131:
    case SpecificCommand::SqrtRelation131Lumq:
        return 131;
    case SpecificCommand::Indication133:
    case SpecificCommand::Indication133Orn58t:
        return 133;
    case SpecificCommand::OffsetScale146:
        return 146;
    case SpecificCommand::OffsetScaleCurrent148:
        return 148;
    case SpecificCommand::ManualAdjustment143:
        return 143;
    }
    return -1;
}

bool PressureAlarmSelections(const SpecificModel& model) {
    return model.Variant1Or3() || model.type == kTypeE330;
}

bool IsKeypadPasswordModel(const SpecificModel& model) {
    return IsKeypadPasswordDeviceType(model.type, RevisionVariantsOf(model.type, model.revisions));
}

SpecificWritePlan PlanSpecificPressureWrite(const SpecificWriteInputs& in,
                                            const SpecificPageValues& page,
                                            const SpecificStored& stored) {
    // Steps go in this order: protection unless deferred, current output, hold, square-root
    // relation, indicator, the deferred protection, the offset scale, the current-output offset.
    SpecificWritePlan plan;
    plan.after = stored;
    SpecificStored& a = plan.after;
    const SpecificModel& m = in.model;
    const bool keypad = IsKeypadPasswordModel(m);
    // Without valid keypad digits the plan has no steps and only flags badKeypadDigits.
    if (keypad && !in.keypadDigitsValid) {
        plan.badKeypadDigits = true;
        return plan;
    }
    auto takes = [&in, &plan](uint32_t group, bool entered) {
        return Takes(in, plan, group, entered);
    };
    // Steps from add carry an extra byte of 0; announce defaults to true.
    auto add = [&plan](SpecificCommand command, SpecificGroup group, bool announce = true) {
        plan.steps.push_back({command, group, announce, 0});
    };
    const bool e330 = m.type == kTypeE330;
    const bool v13 = m.Variant1Or3();
    const bool e0caRev1 = m.type == kTypeE0CA && m.revisions.hardware == 1;

    // F962 plans only the reed-switch lock and returns; the lock travels in the step's extra byte
    // and plan.after stays as stored, as StoreGroup keeps nothing for this group.
    if (m.type == kTypeF962) {
        // The reed-switch lock; no selection leaves it as it is.
        if (takes(kSpecificReedSwitchLock, page.reedSwitchLock >= 0) && page.reedSwitchLock >= 0 &&
            page.reedSwitchLock != stored.protection.access)
            plan.steps.push_back({SpecificCommand::ReedSwitchLock193, SpecificGroup::ReedSwitchLock,
                                  false, static_cast<uint8_t>(page.reedSwitchLock)});
        return plan;
    }

    // Protection: the 16-bit value where the page shows one, then the access.
    std::optional<SpecificCommand> protection;
    bool deferred = false;
    // The page's protection entries: the keypad digits (four digits, or
    // the write stopped before), the write protection, the accesses.
    const bool protectionEntered =
        keypad || (e0caRev1 && page.writeProtection >= 0) ||
        (v13 || m.type == kTypeE0CB ? page.buttonAccess != kNoCode || page.reedAccess != kNoCode
                                    : (e330 ? page.buttonAccess : page.reedAccess) != kNoCode);
    // What counts as entered follows the type: keypad models always, E0CA hardware 1 a
    // write-protection choice, variants 1 and 3 and E0CB either access, E330 the button access,
    // the rest the reed access.
    if (takes(kSpecificProtection, protectionEntered)) {
        bool changed = false;
        if (keypad) {
            if (KeypadPasswordChanged(page.keypadPassword, stored.protection.keypadPassword)) {
                a.protection.keypadPassword = page.keypadPassword;
                changed = true;
            }
        } else if (e0caRev1 && (page.writeProtection == 0 || page.writeProtection == 1)) {
            const auto value = static_cast<uint16_t>(page.writeProtection);
            if (value != stored.protection.keypadPassword) {
                a.protection.keypadPassword = value;
                changed = true;
                // Switched on, the protection goes last, after the other groups.
                deferred = value != 0;
            }
        }
        if (v13) {
            // TakeCode stands first in each expression so it runs, and stores, even when changed
            // is already true.
            changed = TakeCode(page.buttonAccess, a.protectionOrn58t.buttonAccess) || changed;
            changed = TakeCode(page.reedAccess, a.protectionOrn58t.reedAccess) || changed;
        } else if (m.type == kTypeE0CB) {
            // E0CB packs both accesses in one code, button in bit 1 and reed in bit 0, and only
            // when both are chosen: button 1 with reed 0 gives 2.
            if (page.buttonAccess != kNoCode && page.reedAccess != kNoCode)
                changed = TakeCode(static_cast<uint8_t>((page.buttonAccess << 1) | page.reedAccess),
                                   a.protection.access) ||
                          changed;
        } else {
            changed = TakeCode(e330 ? page.buttonAccess : page.reedAccess, a.protection.access) ||
                      changed;
        }
        // One command covers every changed protection field, in the form of the model.
        if (changed)
            protection = v13    ? SpecificCommand::Protection135Orn58t
                         : e330 ? SpecificCommand::Protection135Lumq
                                : SpecificCommand::Protection135;
        if (protection && !deferred)
            add(*protection, SpecificGroup::Protection);
    }

    // The current output.
    if ((!e330 || !m.voltageOutput) && takes(kSpecificCurrentOut, CurrentOutputEntered(page)) &&
        CurrentOutputValid(page)) {
        // An E330 with a voltage output gets no step from this group.
        if (!e330) {
            CHARTDevice::S_ParamCurrentOut& o = a.currentOut;
            if (CurrentOutputChanged(page, o.OutputType, o.AlarmLevel, o.LowAlarmCurrent,
                                     o.HighAlarmCurrent))
                add(v13 ? SpecificCommand::CurrentOut129Lumq : SpecificCommand::CurrentOut129,
                    SpecificGroup::CurrentOut);
        } else if (!m.voltageOutput) {
            // E330 splits the group: LoopCurrentType129 for a new output type, AlarmCurrent173 for
            // the level or either current. The second is announced only when the first is not in
            // the plan, so the group announces once.
            CHARTDevice::S_ParamCurrentOutLUMQ& o = a.currentOutLumq;
            const bool typeChanged = page.outputType != o.OutputType;
            uint8_t type = o.OutputType;
            CurrentOutputChanged(page, type, o.AlarmLevel, o.LowAlarmCurrent, o.HighAlarmCurrent);
            o.OutputType = type;
            const CHARTDevice::S_ParamCurrentOutLUMQ& s = stored.currentOutLumq;
            // Compared with the stored record, since o already holds the page's values.
            const bool restChanged =
                o.AlarmLevel != s.AlarmLevel ||
                ChangedAsShown(*page.low, s.LowAlarmCurrent, ShownAs::Fixed3) ||
                ChangedAsShown(*page.high, s.HighAlarmCurrent, ShownAs::Fixed3);
            if (typeChanged)
                add(SpecificCommand::LoopCurrentType129, SpecificGroup::CurrentOut);
            if (restChanged)
                add(SpecificCommand::AlarmCurrent173, SpecificGroup::CurrentOut, !typeChanged);
        }
    }

    // The hold, while the alarm level (as it will be stored) is the hold.
    if ((v13 || e330) &&
        (a.currentOut.AlarmLevel == kHoldAlarmLevel ||
         a.currentOutLumq.AlarmLevel == kHoldAlarmLevel) &&
        takes(kSpecificHold, page.holdType != kNoCode || page.holdDuration) &&
        page.holdType != kNoCode && page.holdDuration) {
        bool changed = TakeCode(page.holdType, a.hold.HoldType);
        // The hold time is compared in its one-decimal display.
        if (ChangedAsShown(*page.holdDuration, stored.hold.HoldTime, ShownAs::Fixed1)) {
            a.hold.HoldTime = *page.holdDuration;
            changed = true;
        }
        if (changed)
            add(SpecificCommand::Hold175, SpecificGroup::Hold);
    }

    // The square-root relation, shown with three decimals.
    if (!e330 && takes(kSpecificSqrtRelation, SqrtRelationEntered(page)) &&
        SqrtRelationValid(page) && SqrtRelationChanged(page, ShownAs::Fixed3, a.sqrt))
        add(v13 ? SpecificCommand::SqrtRelation131Lumq : SpecificCommand::SqrtRelation131,
            SpecificGroup::SqrtRelation);

    // The indicator.
    const bool indication = (m.type == kTypeE0E7 && (m.Variant2() || m.Variant3())) ||
                            IsOneOf(m.type, {kTypeE0CB, kTypeE0E8, kTypeE1F2, kTypeE330});
    if (indication &&
        takes(kSpecificIndication, page.decimals >= 0 || page.indicationMode != kNoCode)) {
        // Variants 1 and 3 keep digits and mode in the ORN58T record, other models in the plain
        // one.
        uint8_t& digits = v13 ? a.indicationOrn58t.digits : a.indication.digits;
        uint8_t& mode = v13 ? a.indicationOrn58t.displayMode : a.indication.displayMode;
        bool changed = false;
        // A decimals value below 0 means none chosen.
        if (page.decimals >= 0 && page.decimals != digits) {
            digits = static_cast<uint8_t>(page.decimals);
            changed = true;
        }
        changed = TakeCode(page.indicationMode, mode) || changed;
        if (changed)
            add(v13 ? SpecificCommand::Indication133Orn58t : SpecificCommand::Indication133,
                SpecificGroup::Indication);
    }

    // The deferred protection is added unannounced, after the indicator step.
    if (protection && deferred)
        add(*protection, SpecificGroup::Protection, false);

    // The offset scales.
    const bool offsetScale =
        (m.type == kTypeE0CA && m.revisions.hardware != 1) ||
        (m.type == kTypeE0E7 && (m.Variant2() || m.Variant3())) ||
        IsOneOf(m.type, {kTypeE0CB, kTypeE0E8, kTypeE1F1, kTypeE1F2, kTypeE330});
    // offsetScaleUnsupported drops the step on a model that otherwise takes it.
    if (offsetScale && !in.offsetScaleUnsupported &&
        takes(kSpecificOffsetScale, page.offsetScale.has_value()) && page.offsetScale &&
        ChangedAsShown(*page.offsetScale, stored.offsetScale, ShownAs::Fixed4)) {
        a.offsetScale = *page.offsetScale;
        add(SpecificCommand::OffsetScale146, SpecificGroup::OffsetScale);
    }
    if ((m.type == kTypeE0CB || m.Variant3()) &&
        takes(kSpecificCurrentOffset, page.offsetScaleCurrentOutput.has_value()) &&
        page.offsetScaleCurrentOutput &&
        ChangedAsShown(*page.offsetScaleCurrentOutput, stored.offsetScaleCurrentOutput,
                       ShownAs::Fixed4)) {
        a.offsetScaleCurrentOutput = *page.offsetScaleCurrentOutput;
        add(SpecificCommand::OffsetScaleCurrent148, SpecificGroup::OffsetScaleCurrent);
    }
    return plan;
}

SpecificWritePlan PlanSpecificTemperatureWrite(const SpecificWriteInputs& in,
                                               const SpecificPageValues& page,
                                               const SpecificStored& stored) {
    // The relay plan holds at most its one current-output step, so on LUMQ temperature types only
    // that step changes form.
    SpecificWritePlan plan = PlanSpecificTemperatureRelayWrite(in, page, stored);
    SpecificStored& a = plan.after;
    if (IsLumqTemperatureType(in.model.type))
        for (SpecificWriteStep& step : plan.steps)
            step.command = SpecificCommand::CurrentOut129Lumq;

    // The list's either item is an entry; the box only ticked.
    const bool adjustmentEntered = IsLumqTemperatureType(in.model.type)
                                       ? page.manualAdjustment >= 0
                                       : page.manualAdjustment == 1;
    if (Takes(in, plan, kSpecificManualAdjustment, adjustmentEntered)) {
        const uint8_t old = stored.manualAdjustment;
        // Only a tick, or the clearing of a stored 1, is written: page 1 over stored 0 writes,
        // page 0 over stored 2 does not.
        if ((page.manualAdjustment == 1 && old != 1) || (page.manualAdjustment == 0 && old == 1)) {
            a.manualAdjustment = static_cast<uint8_t>(page.manualAdjustment);
            plan.steps.push_back(
                {SpecificCommand::ManualAdjustment143, SpecificGroup::ManualAdjustment, true, 0});
        }
    }

    // Needs sqrtRelationLoaded besides the read group, and compares the thresholds in 15-digit
    // general form.
    if (in.sqrtRelationLoaded &&
        Takes(in, plan, kSpecificSqrtRelation, SqrtRelationEntered(page)) &&
        SqrtRelationValid(page) && SqrtRelationChanged(page, ShownAs::General15, a.sqrt))
        plan.steps.push_back(
            {SpecificCommand::SqrtRelation131, SpecificGroup::SqrtRelation, true, 0});
    return plan;
}

SpecificWritePlan PlanSpecificTemperatureRelayWrite(const SpecificWriteInputs& in,
                                                    const SpecificPageValues& page,
                                                    const SpecificStored& stored) {
    SpecificWritePlan plan;
    plan.after = stored;
    CHARTDevice::S_ParamCurrentOut& o = plan.after.currentOut;
    // The one group of the relay types: a changed current output gives a single CurrentOut129
    // step.
    if (Takes(in, plan, kSpecificCurrentOut, CurrentOutputEntered(page)) &&
        CurrentOutputValid(page) &&
        CurrentOutputChanged(page, o.OutputType, o.AlarmLevel, o.LowAlarmCurrent,
                             o.HighAlarmCurrent))
        plan.steps.push_back({SpecificCommand::CurrentOut129, SpecificGroup::CurrentOut, true, 0});
    return plan;
}

void StoreGroup(SpecificGroup group, const SpecificStored& from, SpecificStored& to) {
    // Copies both record forms of a group, so whichever the model uses is kept; ReedSwitchLock has
    // no stored record.
    switch (group) {
    case SpecificGroup::ReedSwitchLock:
        break;
    case SpecificGroup::Protection:
        to.protection = from.protection;
        to.protectionOrn58t = from.protectionOrn58t;
        break;
    case SpecificGroup::CurrentOut:
        to.currentOut = from.currentOut;
        to.currentOutLumq = from.currentOutLumq;
        break;
    case SpecificGroup::Hold:
        to.hold = from.hold;
        break;
    case SpecificGroup::SqrtRelation:
        to.sqrt = from.sqrt;
        break;
    case SpecificGroup::Indication:
        to.indication = from.indication;
        to.indicationOrn58t = from.indicationOrn58t;
        break;
    case SpecificGroup::OffsetScale:
        to.offsetScale = from.offsetScale;
        break;
    case SpecificGroup::OffsetScaleCurrent:
        to.offsetScaleCurrentOutput = from.offsetScaleCurrentOutput;
        break;
    case SpecificGroup::ManualAdjustment:
        to.manualAdjustment = from.manualAdjustment;
        break;
    }
}

void StoreGroup(SpecificGroup group, const SpecificStored& from, CHARTDevice& d) {
    // Goes through a snapshot of the device, so the fields of every other group are written back
    // unchanged.
    SpecificStored to = StoredOf(d);
    StoreGroup(group, from, to);
    d.FParamCurrentOut = to.currentOut;
    d.FParamCurrentOutLUMQ = to.currentOutLumq;
    d.FHoldAlarmCurrentType = to.hold;
    d.FParamSqrtRelation = to.sqrt;
    d.FParamIndication = to.indication;
    d.FParamIndicationORN58T = to.indicationOrn58t;
    d.FParamProtection = to.protection;
    d.FParamProtectionORN58T = to.protectionOrn58t;
    d.FOffsetScale = to.offsetScale;
    d.FOffsetScaleCurrentOutput = to.offsetScaleCurrentOutput;
    d.FManualAdjustment = to.manualAdjustment;
}

} // namespace ombrel
