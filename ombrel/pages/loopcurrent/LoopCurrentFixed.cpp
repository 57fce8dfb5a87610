// The loop-current page's fixed current: the set and reset buttons, the
// twelve point buttons of the procedures, and the temporary output-type
// switch that the procedures and the coefficient actions make and undo.
#include "LoopCurrentPage.h"
#include "LoopCurrentTexts.h"

#include "DeviceAction.h"
#include "Ombrel_PRG.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace lc = ombrel::loopcurrent;
using lc::CurrentRange;
using namespace ombrel::loopcurrent::texts;

namespace {

const char* const kFixedCaption = "Фиксированный ток";

lc::OutputParams ParamsOf(const CHARTDevice& d, bool withKind) {
    if (withKind) {
        const auto& p = d.FParamCurrentOutLUMQ;
        return {p.OutputType, p.AlarmLevel, p.LowAlarmCurrent, p.HighAlarmCurrent};
    }
    const auto& p = d.FParamCurrentOut;
    return {p.OutputType, p.AlarmLevel, p.LowAlarmCurrent, p.HighAlarmCurrent};
}

void SetParams(CHARTDevice& d, bool withKind, const lc::OutputParams& v) {
    if (withKind) {
        auto& p = d.FParamCurrentOutLUMQ;
        p.OutputType = v.type;
        p.AlarmLevel = v.level;
        p.LowAlarmCurrent = v.low;
        p.HighAlarmCurrent = v.high;
    } else {
        auto& p = d.FParamCurrentOut;
        p.OutputType = v.type;
        p.AlarmLevel = v.level;
        p.LowAlarmCurrent = v.low;
        p.HighAlarmCurrent = v.high;
    }
}

// Sends the output settings as the plan says; true when every write passed.
// strict: a "not supported" answer counts as a failure.
bool WriteOutput(TDeviceAction& action, lc::OutputWrite write, const lc::OutputParams& values,
                 bool strict, bool& firstPassed) {
    CHARTDevice& d = action.Device();
    firstPassed = false;
    bool ok = true;
    switch (write) {
    case lc::OutputWrite::None:
        return true;
    case lc::OutputWrite::TypeThenAlarm:
        SetParams(d, true, values);
        ok = action.Command([](CHARTDevice& x) { return x.WriteLoopCurrentTypeOutput(); }, strict);
        firstPassed = ok;
        if (ok)
            ok = action.Command([](CHARTDevice& x) { return x.WriteAlarmCurrentParameters(); },
                                strict);
        return ok;
    case lc::OutputWrite::ParamLumq:
    case lc::OutputWrite::Param:
        SetParams(d, false, values);
        ok = action.Command(
            [write](CHARTDevice& x) {
                return write == lc::OutputWrite::ParamLumq ? x.WriteParamCurrentOut_LUMQ()
                                                           : x.WriteParamCurrentOut();
            },
            strict);
        firstPassed = ok;
        return ok;
    }
    return ok;
}

} // namespace

// ------------------------------------------------------- fixed current

bool TLoopCurrentPage::SendFixedCurrent(float current, uint8_t target, const QString& text) {
    TDeviceAction action(Form, DeviceActionOptions().SlotFirst().Target(target));
    if (!action.Begin())
        return false;
    EnableLoopCurrentButtons(false);
    action.Command([current](CHARTDevice& d) { return d.C40_SetCurrent(current); });
    const bool ok = action.Finish(text, kFixedCaption);
    EnableLoopCurrentButtons(true);
    return ok;
}

void TLoopCurrentPage::TsbSetFixedLoopCurrentClick() {
    if (Form.TlbxDevicesList->currentRow() < 0)
        return;
    float current = 0;
    if (!GetFixedCurrentPreset(current))
        return;
    SendFixedCurrent(current, ombrel::kNoSlot, "Фиксированный ток установлен.");
}

void TLoopCurrentPage::TsbResetFixedLoopCurrentClick() {
    if (Form.TlbxDevicesList->currentRow() < 0)
        return;
    SendFixedCurrent(0.0f, ombrel::kNoSlot, "Режим фиксированного тока отключен.");
}

uint8_t TLoopCurrentPage::ProcedureSlot(CurrentRange range, bool adjustment) const {
    const std::size_t r = lc::IndexOf(range);
    const bool armed = adjustment ? FAdjusting[r] : FCalibrating[r];
    const DeviceKey& key = adjustment ? FAdjustmentDevice[r] : FCalibrationDevice[r];
    return armed ? key.slot : ombrel::kNoSlot;
}

void TLoopCurrentPage::PointClick(CurrentRange range, bool adjustment, bool upper) {
    const std::size_t r = lc::IndexOf(range);
    const uint8_t target = ProcedureSlot(range, adjustment);
    if (target == ombrel::kNoSlot && Form.TlbxDevicesList->currentRow() < 0)
        return;
    if (target != ombrel::kNoSlot) {
        const DeviceKey& key = adjustment ? FAdjustmentDevice[r] : FCalibrationDevice[r];
        if (!SameDevice(key)) {
            if (adjustment)
                AdjustmentAbort(range);
            else
                CalibrationAbort(range, false);
            return;
        }
    }
    const lc::RangeInfo& info = lc::RangeOf(range);
    const float current = upper ? info.upperPoint : info.lowerPoint;
    const RangeNames& n = kNames[r];
    const QString text =
        QString("Установлен фиксированный ток %1 mA.").arg(upper ? n.highCurrent : n.lowCurrent);
    const RangeControls& c = Controls(range);
    QLineEdit* edit = adjustment ? (upper ? c.adjEditHigh : c.adjEditLow)
                                 : (upper ? c.calEditHigh : c.calEditLow);

    TDeviceAction action(Form, DeviceActionOptions().SlotFirst().Target(target));
    if (!action.Begin())
        return;
    action.Command([current](CHARTDevice& d) { return d.C40_SetCurrent(current); });
    if (action.Finish(text, kFixedCaption)) {
        edit->setFocus();
        edit->selectAll();
    }
}

void TLoopCurrentPage::TsbFixedLoopCurrent4mAClick() {
    PointClick(CurrentRange::Range4_20, false, false);
}
void TLoopCurrentPage::TsbFixedLoopCurrent20mAClick() {
    PointClick(CurrentRange::Range4_20, false, true);
}
void TLoopCurrentPage::TsbFixedLoopCurrent0_1mAClick() {
    PointClick(CurrentRange::Range0_5, false, false);
}
void TLoopCurrentPage::TsbFixedLoopCurrent5mAClick() {
    PointClick(CurrentRange::Range0_5, false, true);
}
void TLoopCurrentPage::TsbFixedLoopCurrent0mAClick() {
    PointClick(CurrentRange::Range0_20, false, false);
}
void TLoopCurrentPage::TsbFixedLoopCurrent020mAClick() {
    PointClick(CurrentRange::Range0_20, false, true);
}
void TLoopCurrentPage::TsbAdjustmentFixedLoopCurrent4mAClick() {
    PointClick(CurrentRange::Range4_20, true, false);
}
void TLoopCurrentPage::TsbAdjustmentFixedLoopCurrent20mAClick() {
    PointClick(CurrentRange::Range4_20, true, true);
}
void TLoopCurrentPage::TsbAdjustmentFixedLoopCurrent0_1mAClick() {
    PointClick(CurrentRange::Range0_5, true, false);
}
void TLoopCurrentPage::TsbAdjustmentFixedLoopCurrent5mAClick() {
    PointClick(CurrentRange::Range0_5, true, true);
}
void TLoopCurrentPage::TsbAdjustmentFixedLoopCurrent0mAClick() {
    PointClick(CurrentRange::Range0_20, true, false);
}
void TLoopCurrentPage::TsbAdjustmentFixedLoopCurrent020mAClick() {
    PointClick(CurrentRange::Range0_20, true, true);
}

// ------------------------------------------------ output type switch

bool TLoopCurrentPage::SwitchLoopCurrentOutputType(TDeviceAction& action, CurrentRange range,
                                                   bool procedure) {
    const uint8_t slot = action.Slot();
    CHARTDevice& d = Form.Device(slot);
    const lc::PageIdentity device = IdentityOf(slot);
    // The settings as the page's read of this device left them (the buffer
    // with the output kind only for the device that reads that variant).
    const bool withKind = lc::OutputBufferOf(device.type) == lc::OutputBuffer::WithKind;
    const lc::OutputParams current = ParamsOf(d, withKind);
    // The buffer's type counts only when the page's show gave it for the
    // device now in the slot: not another transmitter's, not an unfilled
    // buffer's after a failed read.
    const DeviceKey key = KeyOf(slot);
    const OutputRead& shown = FOutputRead[slot];
    auto refuse = [&] {
        MessageBoxCentered(&Form, kNoOutputType, kOutputCaption, MB_OK | MB_ICONINFORMATION);
        action.Fail();
        return false;
    };
    if (!shown.typeGiven || !(shown.device == key))
        return refuse();
    // Settings saved from a device gone from its slot go nowhere.
    if (FOutputTypeSwitched && !SameDevice(FSwitchedDevice))
        RestoreLoopCurrentOutputType();
    if (!FOutputTypeSwitched)
        FSavedOutputType = current.type;
    if (lc::IsCodeOfRange(range, current.type))
        return true;

    // What is saved and written back must be what the device holds.
    if (!shown.valid)
        return refuse();
    // One saved setting at a time: another device's stays until restored.
    if (FOutputTypeSwitched && !(FSwitchedDevice == key)) {
        MessageBoxCentered(&Form,
                           QString("Тип токового выхода прибора по адресу %1 еще не "
                                   "восстановлен.")
                               .arg(FSwitchedDevice.slot),
                           kOutputCaption, MB_OK | MB_ICONWARNING);
        action.Fail();
        return false;
    }

    const lc::SwitchPlan plan = lc::PlanOutputSwitch(range, device, current);
    bool firstPassed = false;
    const bool ok = WriteOutput(action, plan.write, plan.written, true, firstPassed);
    // Once the type went out, the device needs its settings back, even when
    // the alarm currents did not follow. The first switch's settings are the
    // device's own; a later one keeps them.
    if (firstPassed && !FOutputTypeSwitched) {
        FOutputTypeSwitched = true;
        FSwitchedDevice = key;
        FSavedOutputType = current.type;
        FSavedAlarmLevel = current.level;
        FSavedAlarmLow = current.low;
        FSavedAlarmHigh = current.high;
    }
    // The page's buffer holds what the device holds.
    SetParams(d, withKind, ok ? plan.written : current);
    if (ok && procedure)
        EnableCurrentPresets(lc::RangeOf(range).switchCode);
    return ok;
}

void TLoopCurrentPage::RestoreLoopCurrentOutputType() {
    if (!FOutputTypeSwitched)
        return;
    // Saved settings go back to the device they came from, or nowhere.
    const uint8_t slot = FSwitchedDevice.slot;
    if (!HoldOrLetGo(FSwitchedDevice,
                     QString("Ошибка установки предыдущего типа токового выхода прибора по адресу "
                             "%1. Самостоятельно измените тип на требуемый.")
                         .arg(slot),
                     "Внимание!", MB_ICONERROR)) {
        FOutputTypeSwitched = false;
        return;
    }
    TDeviceAction action(Form, DeviceActionOptions().Target(slot).MoreStatus(false));
    if (!action.Begin())
        return;
    EnableLoopCurrentButtons(false);
    if (action.Connected()) {
        const lc::PageIdentity device = IdentityOf(slot);
        const lc::OutputWrite write = lc::RestoreWriteOf(device);
        const lc::OutputParams saved{FSavedOutputType, FSavedAlarmLevel, FSavedAlarmLow,
                                     FSavedAlarmHigh};
        bool firstPassed = false;
        if (WriteOutput(action, write, saved, write == lc::OutputWrite::TypeThenAlarm, firstPassed))
            SetParams(Form.Device(slot),
                      lc::OutputBufferOf(device.type) == lc::OutputBuffer::WithKind, saved);
        if (slot == Form.SelectedSlot())
            EnableCurrentPresets(FSavedOutputType);
    }
    action.Finish();
    EnableLoopCurrentButtons(true);
    // One attempt: written back or not, the saved settings are done with.
    FOutputTypeSwitched = false;
    FSwitchedDevice = {};
}
