// The voltage-output page's two-press trim (commands 45 and 46).
#include "VoltageOutputPage.h"
#include "VoltageOutputTexts.h"

#include "DeviceAction.h"
#include "Ombrel_PRG.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vo = ombrel::voltageoutput;
using namespace ombrel::voltageoutput::texts;

namespace {

// The caption of every box of the trim.
const char* const kAdjustmentCaption = "Подстройка напряжения";

} // namespace

// Clearing the flag and unbinding the device makes the next start press a first press again. The
// edits are emptied, and every trim button except start is disabled.
void TVoltageOutputPage::ResetAdjustmentControls() {
    Form.AdjustingVoltage() = 0;
    FAdjustmentDevice = {};
    for (QLineEdit* edit : {TedaAdjustmentVoltageFirst, TedaAdjustmentVoltageSecond}) {
        edit->setEnabled(false);
        edit->clear();
    }
    for (QPushButton* b : {TsbAdjustmentFixedVoltageFirst, TsbAdjustmentFixedVoltageSecond,
                           TsbFixedVoltageAdjustmentAbort})
        b->setEnabled(false);
    TsbFixedVoltageAdjustmentStart->setText(kStart);
}

std::optional<vo::Points> TVoltageOutputPage::StoredTrimPoints(uint8_t slot) {
    // The points follow the type that a read of this device stored; without
    // one both would be 0 V, and command 40 with 0 ends fixed mode.
    std::optional<vo::Points> points;
    // The trim's bound device is passed so that, while a trim runs, a read of that device still
    // counts after another line was clicked.
    if (TypeRead(slot, FAdjustmentDevice))
        points = vo::TrimPointsOf(Form.Device(slot).FParamCurrentOutLUMQ.OutputType);
    if (!points)
        MessageBoxCentered(&Form,
                           "Тип унифицированного сигнала прибора неизвестен.\n"
                           "Прочитайте параметры и повторите подстройку.",
                           kAdjustmentCaption, MB_OK | MB_ICONWARNING);
    return points;
}

// On the first press (flag 0), the selected device is bound, its point buttons are enabled and the
// prompt is shown. On the second press, the bound device gets command 40 at the first point then
// 45 with the first measured value, and command 40 at the second point then 46 with the second
// measured value.
void TVoltageOutputPage::TsbFixedVoltageAdjustmentStartClick() {
    const bool second = Form.AdjustingVoltage() != 0;
    if (!second && Form.TlbxDevicesList->currentRow() < 0)
        return;
    if (!Form.CheckExchangeIdle())
        return;
    if (Form.CalibratingVoltage()) {
        MessageBoxCentered(&Form,
                           "Идет градуирвока выходного напряжения\nЗавершите или прервите "
                           "градуировку.",
                           "Внимание!", MB_OK | MB_ICONERROR);
        return;
    }
    float measuredFirst = 0;
    float measuredSecond = 0;
    // The measured values are read before anything is sent. Bad text simply returns, and the trim
    // keeps waiting for a corrected entry.
    if (second && (!Form.ReadFloatFromEdit(TedaAdjustmentVoltageFirst, measuredFirst) ||
                   !Form.ReadFloatFromEdit(TedaAdjustmentVoltageSecond, measuredSecond)))
        return;
    // If another device now occupies the bound slot, the trim is aborted instead of being run on
    // it.
    if (second && !SameDevice(FAdjustmentDevice)) {
        TsbFixedVoltageAdjustmentAbortClick();
        return;
    }
    const uint8_t slot = second ? FAdjustmentDevice.slot : Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount)
        return;
    const std::optional<vo::Points> points = StoredTrimPoints(slot);
    if (!points)
        return;

    // Two steps, one for each point pair. A second press targets the bound slot, and a first press
    // passes 255.
    TDeviceAction action(
        Form, DeviceActionOptions().Steps(2).MoreStatus(false).Target(second ? slot : 255));
    if (!action.Begin())
        return;
    LockUnifiedSignalPage();
    // The device is bound only after Begin succeeds, so a refused start leaves no device bound.
    if (!second)
        FAdjustmentDevice = KeyOf(slot);
    bool ok = action.Connected();
    bool done = false;
    if (!second && ok) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 TsbAdjustmentFixedVoltageFirst, TsbAdjustmentFixedVoltageSecond,
                 TedaAdjustmentVoltageFirst, TedaAdjustmentVoltageSecond})
            w->setEnabled(true);
        MessageBoxCentered(&Form, Text(vo::ProcedurePrompt(*points, "Подстройка")),
                           kAdjustmentCaption, MB_OK | MB_ICONINFORMATION);
        Form.AdjustingVoltage() = 1;
        TsbFixedVoltageAdjustmentStart->setText("Подстройка");
        TsbFixedVoltageAdjustmentStart->setEnabled(true);
        TsbFixedVoltageAdjustmentAbort->setEnabled(true);
    } else {
        if (ok) {
            auto setVoltage = [&action](float volts) {
                return action.Command([volts](CHARTDevice& d) { return d.C40_SetCurrent(volts); });
            };
            // Once the first pair fails, `ok &&` skips the second pair, but both Step calls still
            // run.
            ok = setVoltage(points->first) &&
                 action.Command(
                     [measuredFirst](CHARTDevice& d) {
                         return d.C45_TrimLoopCurrentZero(measuredFirst);
                     },
                     true);
            action.Step();
            ok = ok && setVoltage(points->second) &&
                 action.Command(
                     [measuredSecond](CHARTDevice& d) {
                         return d.C46_TrimLoopCurrentGain(measuredSecond);
                     },
                     true);
            action.Step();
        }
        if (ok) {
            MessageBoxCentered(&Form, "Подстройка напряжения прошла успешно.", kAdjustmentCaption,
                               MB_OK | MB_ICONINFORMATION);
            done = true;
        }
        // The flag is cleared whatever the outcome, because a second press always ends the
        // procedure.
        Form.AdjustingVoltage() = 0;
    }
    action.Finish();
    // A success or any failure goes through the abort, which unlocks the page and leaves fixed
    // mode. A first press that succeeds keeps the page locked until the second press or an abort.
    if (done || !ok)
        TsbFixedVoltageAdjustmentAbortClick();
}

void TVoltageOutputPage::TsbFixedVoltageAdjustmentAbortClick() {
    // The key is copied here because ResetAdjustmentControls unbinds FAdjustmentDevice.
    DeviceKey device = FAdjustmentDevice;
    const bool bound = device.Bound();
    const bool held = HoldOrLetGo(device, DeviceChangedText(device), kWarning);
    UnlockUnifiedSignalPage();
    ResetAdjustmentControls();
    // Every ended trim leaves fixed-voltage mode, on its own device.
    if (!bound)
        TsbResetFixedVoltageClick();
    else if (held)
        SendFixedVoltage(0.0f, device.slot, kFixedOff);
}

// Used by both point buttons. While a trim runs, it targets the bound slot; otherwise it targets
// the selected line. On success, the matching edit gets focus with its text selected, ready for
// the measured value.
void TVoltageOutputPage::AdjustmentPoint(bool second) {
    const uint8_t target = Form.AdjustingVoltage() ? FAdjustmentDevice.slot : ombrel::kNoSlot;
    if (target == ombrel::kNoSlot && Form.TlbxDevicesList->currentRow() < 0)
        return;
    if (target != ombrel::kNoSlot && !SameDevice(FAdjustmentDevice)) {
        TsbFixedVoltageAdjustmentAbortClick();
        return;
    }
    const uint8_t slot = target != ombrel::kNoSlot ? target : Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount || !Form.CheckExchangeIdle())
        return;
    const std::optional<vo::Points> points = StoredTrimPoints(slot);
    if (!points)
        return;
    const float volts = second ? points->second : points->first;
    if (SendFixedVoltage(volts, slot, Text(vo::FixedPointText(volts)))) {
        QLineEdit* edit = second ? TedaAdjustmentVoltageSecond : TedaAdjustmentVoltageFirst;
        edit->setFocus();
        edit->selectAll();
    }
}

void TVoltageOutputPage::TsbAdjustmentFixedVoltageFirstClick() {
    AdjustmentPoint(false);
}

void TVoltageOutputPage::TsbAdjustmentFixedVoltageSecondClick() {
    AdjustmentPoint(true);
}
