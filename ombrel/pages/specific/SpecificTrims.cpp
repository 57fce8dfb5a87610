// The Specific page's sensor trims: the two-point trim, the range and zero
// trims by reference value on the exchange thread's live measurement, and
// the trim reset. The decisions are in TrimDecisions.h; this file wires them
// to the page's controls and to the device actions.
#include "SpecificPage.h"

#include "DeviceAction.h"
#include "DeviceGroups.h"
#include "MessageBoxCentered.h"
#include "NumberFormat.h"
#include "Ombrel_PRG.h"
#include "TextCodec.h"
#include "VclControls.h"

#include "hart/HARTErrors.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using ombrel::TrimStage;

// Caption of the two-point trim's boxes; kTrimFailedText also serves the range and zero trims'
// missing-unit box.
const char* const kTrimCaption = "Подстройка.";
const char* const kTrimFailedText = "Подстройка непрошла.";

// Captions of the prompts the two-point trim shows when it waits for a point.
const char* const kLowerPromptCaption = "Подстройка. Нижняя точка.";
const char* const kUpperPromptCaption = "Подстройка. Верхняя точка.";
// The prompts of the pressure transmitters (L1, U1) and of the temperature
// transmitters (L2, U2), as the devices' documentation words them.
const char* const kLowerPromptPressure =
    "Установите величину, соответствующее нижней точке подстройки. Она должна находиться "
    "внутри диапазона допустимых значений для нижней точки. Дождитесь установления "
    "переходных процессов и введите в активное поле ввода значение , измеренное эталонным "
    "датчиком. Нажмите кнопку \">> Далее\".";
const char* const kLowerPromptTemperature =
    "Установите величину, соответствующую нижней точке подстройки. Она должна находиться "
    "внутри диапазона допустимых значений для нижней точки. Дождитесь установления "
    "переходных процессов и введите в активное поле ввода значение , измеренное эталонным "
    "датчиком. Нажмите кнопку \">> Далее\".";
const char* const kUpperPromptPressure =
    "Установите величину, соответствующее верхней точке подстройки. Она должна находиться "
    "внутри диапазона допустимых значений для верхней точки. Дождитесь установления "
    "переходных процессов и введите в активное поле ввода значение, измеренное эталонным "
    "датчиком. Нажмите кнопку \">> Далее\".";
const char* const kUpperPromptTemperature =
    "Установите величину, соответствующую верхней точке подстройки. Она должна находиться "
    "внутри диапазона допустимых значений для верхней точки. Дождитесь установления "
    "переходных процессов и введите в активное поле ввода значение, измеренное эталонным "
    "датичком. Нажмите кнопку \">> Далее\".";

// Formats a value as the trim labels and edits show it; the trim-point edits are read back with
// ReadFloatFromEdit.
QString General(float value) {
    return QString::fromStdString(TTMainForm::FormatFloatValue(false, 6, 6, value));
}

} // namespace

// ------------------------------------------------------ two-point trim

void TSpecificPage::ShowTrimStage(TrimStage stage) {
    // The awaited edit is enabled, coloured and focused with its text selected for typing over;
    // the other is disabled and greyed, and Idle awaits neither.
    auto point = [](QLineEdit* edit, bool awaited) {
        edit->setEnabled(awaited);
        SetControlColor(edit, awaited ? clWindow : clBtnFace);
        if (awaited) {
            edit->setFocus();
            edit->selectAll();
        }
    };
    point(TedaLowerTrimPoint, stage == TrimStage::Lower);
    point(TedaUpperTrimPoint, stage == TrimStage::Upper);
    TsbTransducerTrimProcedureStart->setText(stage == TrimStage::Idle ? "Подстройка" : "Далее");
    // Lets the change paint before the handler goes on.
    QCoreApplication::processEvents();
}

// Each press moves the two-point trim one stage: from Idle it reads the guidelines and the current
// points, from Lower or Upper it writes the point typed in that stage's edit. PlanTrimPress gives
// the commands, the point number and whether the more-status check runs; NextTrimStage gives the
// next stage and which boxes follow.
void TSpecificPage::TsbTransducerTrimProcedureStartClick() {
    using namespace ombrel;
    // Copied before any box can run the stop handler, which resets FTrimStage to Idle.
    const TrimStage stage = FTrimStage;
    const uint8_t selected = Form.SelectedSlot();
    // A selected slot outside the form's slots ends the press with no message.
    if (selected >= TTMainForm::kSlotCount)
        return;
    const SpecificModel model = ModelOf(selected);
    const TrimPressPlan press = PlanTrimPress(stage, model);
    TDeviceAction action(Form, DeviceActionOptions()
                                   .SlotFirst()
                                   .Status("Подстройка...")
                                   .Steps(stage == TrimStage::Idle ? 3 : 2)
                                   .StepBeforeFirst()
                                   .MoreStatus(false));
    if (!action.Begin())
        return;
    const uint8_t slot = action.Slot();
    EnableSpecificButtons(false);
    // Enabled after the bulk disable so the trim can be abandoned between stages.
    TsbTransducerTrimProcedureStop->setEnabled(true);
    QCoreApplication::processEvents();

    CHARTDevice& device = action.Device();
    bool badValue = false;
    if (action.Connected()) {
        if (stage == TrimStage::Idle) {
            if (action.Command([](CHARTDevice& d) { return d.ReadDeviceVariableTrimGuidelines(); },
                               true)) {
                // The guidelines stay in the device object; a later stage takes its unit code from
                // them.
                const S_DeviceVariableTrimGuidelines& g = device.FTrimGuidelines;
                TlblTrimValueEngCode->setText(FromCp1251(device.UnitCodeToText(g.unitsCode)));
                TlblMinimumLowerTrimPointValue->setText(General(g.minLowerTrim));
                TlblMaximumLowerTrimPointValue->setText(General(g.maxLowerTrim));
                TlblMinimumUpperTrimPointValue->setText(General(g.minUpperTrim));
                TlblMaximumUpperTrimPointValue->setText(General(g.maxUpperTrim));
                TlblMinimumDifferentialValue->setText(General(g.minDifferential));
            }
            // The current points are read only when the plan holds more than one command.
            if (press.commands.size() > 1)
                action.Command([](CHARTDevice& d) { return d.ReadDeviceVariableTrimPoints(); },
                               true);
            // The edits are filled only if every read succeeded.
            if (action.Ok()) {
                TedaLowerTrimPoint->setText(General(device.FTrimPoints.lowerTrimPoint));
                TedaUpperTrimPoint->setText(General(device.FTrimPoints.upperTrimPoint));
            }
        } else {
            // Point 1 is the lower edit, any other number the upper.
            QLineEdit* edit = press.trimPoint == 1 ? TedaLowerTrimPoint : TedaUpperTrimPoint;
            float value = 0;
            if (Form.ReadFloatFromEdit(edit, value)) {
                // The point goes with variable code 0 and the unit of the guidelines read in the
                // Idle stage.
                device.FTrimPoint = {0, press.trimPoint, device.FTrimGuidelines.unitsCode, value};
                action.Command([](CHARTDevice& d) { return d.WriteDeviceVariableTrimPoint(); },
                               true);
            } else {
                // A value that does not parse sends nothing and leaves the action Ok, so the
                // outcome becomes BadValue.
                badValue = true;
            }
        }
    } else {
        action.Fail();
    }

    TrimOutcome outcome = TrimOutcome::Done;
    // A failed action is told apart by the last error: a device response error counts as a
    // refusal, any other as a failure; BadValue counts only when no command failed.
    if (!action.Ok())
        outcome = device.GetLastErrorCode() == HART_ERR_DEVICE_RESPONSE ? TrimOutcome::DeviceRefused
                                                                        : TrimOutcome::Failed;
    else if (badValue)
        outcome = TrimOutcome::BadValue;
    TrimNext next = NextTrimStage(stage, outcome, model);
    // Only a finished step leading to a non-Idle stage advances FTrimStage and shows the next
    // point's prompt; otherwise the stage stays unless a box below runs the stop handler.
    if (outcome == TrimOutcome::Done && next.stage != TrimStage::Idle) {
        FTrimStage = next.stage;
        ShowTrimStage(next.stage);
        const bool pressure = TrimPromptsOf(model) == TrimPrompts::Pressure;
        if (next.promptLower)
            MessageBoxCentered(&Form, pressure ? kLowerPromptPressure : kLowerPromptTemperature,
                               kLowerPromptCaption, MB_OK | MB_ICONINFORMATION);
        if (next.promptUpper)
            MessageBoxCentered(&Form, pressure ? kUpperPromptPressure : kUpperPromptTemperature,
                               kUpperPromptCaption, MB_OK | MB_ICONINFORMATION);
    }
    // The upper point written: the trim ends with its box, before the
    // more-status check.
    if (next.successBox) {
        // The stop handler runs before the box, so the fields are cleared and the stage is Idle
        // while the box shows.
        TsbTransducerTrimProcedureStopClick();
        MessageBoxCentered(&Form, "Подстройка прошла успешно.", kTrimCaption,
                           MB_OK | MB_ICONINFORMATION);
    }
    // The more-status check judges a step that has not failed.
    if (action.Ok() && press.moreStatus && !Form.CheckMoreStatusAvailable(slot)) {
        action.Fail();
        // The plan is recomputed as a failed step, so a failing check shows the failure box just
        // as a failed command would.
        next = NextTrimStage(stage,
                             device.GetLastErrorCode() == HART_ERR_DEVICE_RESPONSE
                                 ? TrimOutcome::DeviceRefused
                                 : TrimOutcome::Failed,
                             model);
    }
    if (next.failureBox) {
        TsbTransducerTrimProcedureStopClick();
        MessageBoxCentered(&Form, kTrimFailedText, kTrimCaption, MB_OK | MB_ICONINFORMATION);
    }
    // Finish gets no texts because this handler shows its own boxes above.
    action.Finish();
    EnableSpecificButtons(true);
    QCoreApplication::processEvents();
}

void TSpecificPage::TsbTransducerTrimProcedureStopClick() {
    // Returns the two-point trim to Idle and clears its edits, limits and unit; both outcome boxes
    // of the start handler call it first.
    FTrimStage = TrimStage::Idle;
    TsbTransducerTrimProcedureStart->setText("Подстройка");
    for (QLineEdit* edit : {TedaLowerTrimPoint, TedaUpperTrimPoint}) {
        edit->setEnabled(false);
        SetControlColor(edit, clBtnFace);
        edit->clear();
    }
    for (QLabel* label : {TlblMinimumDifferentialValue, TlblMinimumLowerTrimPointValue,
                          TlblMaximumLowerTrimPointValue, TlblMinimumUpperTrimPointValue,
                          TlblMaximumUpperTrimPointValue, TlblTrimValueEngCode})
        label->clear();
    TsbTransducerTrimProcedureStop->setEnabled(false);
    QCoreApplication::processEvents();
}

// ------------------------------------------ range and zero trims

void TSpecificPage::ShowTrimMeasurement(uint8_t slot, bool polled) {
    // A failed poll leaves the last good value shown.
    if (!polled)
        return;
    // FTrimPolledUnits stays empty until the armed slot's first good poll, and RangeTrimPress
    // refuses to write without it.
    const CHARTDevice& device = Form.Device(slot);
    // The unit an armed range or zero trim sends its point in.
    if ((FRangeTrimArmed || FZeroTrimArmed) && slot == FTrimSlot)
        FTrimPolledUnits = device.FPolledPVUnits;
    TedaMeasurePV_Val->setText(General(device.FPolledPV));
    TlblDiapValueEngCode->setText(FromCp1251(device.UnitCodeToText(device.FPolledPVUnits)));
}

void TSpecificPage::ResetRangeTrimButtons() {
    // The hidden start is the other trim's: arming range hides the zero start and Stop takes its
    // place and geometry; with neither armed both starts show and Stop hides.
    QPushButton* hidden = FRangeTrimArmed  ? TsbTransducerDiapProcedureZeroStart
                          : FZeroTrimArmed ? TsbTransducerDiapProcedureDiapStart
                                           : nullptr;
    for (QPushButton* start :
         {TsbTransducerDiapProcedureDiapStart, TsbTransducerDiapProcedureZeroStart}) {
        start->setVisible(start != hidden);
        start->setEnabled(start != hidden);
    }
    if (hidden) {
        TsbTransducerDiapProcedureStop->setGeometry(hidden->geometry());
        TsbTransducerDiapProcedureStop->setVisible(true);
        TsbTransducerDiapProcedureStop->setEnabled(true);
    } else {
        TsbTransducerDiapProcedureStop->setVisible(false);
        TsbTransducerDiapProcedureStop->setEnabled(false);
    }
    // Both start texts are reset here, and RangeTrimPress relabels the armed button afterwards.
    TedaMeasurePV_Val->clear();
    TedaDeistvitVal->clear();
    TlblDiapValueEngCode->clear();
    TsbTransducerDiapProcedureDiapStart->setText("Подстройка диапазона");
    TsbTransducerDiapProcedureZeroStart->setText("Подстройка нуля");
}

void TSpecificPage::TsbTransducerDiapProcedureDiapStartClick() {
    RangeTrimPress(true);
}

void TSpecificPage::TsbTransducerDiapProcedureZeroStartClick() {
    RangeTrimPress(false);
}

// Two presses per trim: the first arms it and starts live polling, the second stops the polling
// and writes the typed reference value as the trim point.
void TSpecificPage::RangeTrimPress(bool range) {
    const int row = Form.TlbxDevicesList->currentRow();
    if (row < 0)
        return;
    const uint8_t selected = Form.DeviceSlotOfListIndex(row);
    // Only a listed slot of a temperature type can be trimmed; anything else returns silently.
    if (selected == ombrel::kNoSlot ||
        !ombrel::IsTemperatureDeviceType(Form.DeviceTypeOf(selected)))
        return;
    // While one trim is armed the other's start is hidden, so the second press reaches the same
    // flag as the first.
    bool& armed = range ? FRangeTrimArmed : FZeroTrimArmed;
    const char* const title = range ? "Подстройка диапазона" : "Подстройка нуля";

    if (!armed) {
        // Arming needs an idle exchange, since it starts its own exchange thread below.
        if (!Form.CheckExchangeIdle())
            return;
        MessageBoxCentered(&Form,
                           range ? "Установите величину, равную верхнему пределу измерений."
                                 : "Установите величину, равную нижнему пределу измерений.",
                           title, MB_OK | MB_ICONINFORMATION);
        // The mode is set and the units cleared before the thread starts, so ShowTrimMeasurement
        // records only units polled after arming.
        Form.TrimMeasureMode() = 1;
        armed = true;
        FTrimSlot = selected;
        FTrimPolledUnits.reset();
        Form.StartExchangeThread();
        ResetRangeTrimButtons();
        (range ? TsbTransducerDiapProcedureDiapStart : TsbTransducerDiapProcedureZeroStart)
            ->setText(range ? "Подстроить диапазон" : "Подстроить нуль");
        return;
    }

    // The second press stops the thread it started; the guard would refuse
    // that very thread.
    Form.StopExchangeThread();
    // Targets the slot armed at the first press, not the list's current row.
    TDeviceAction action(Form, DeviceActionOptions().Target(FTrimSlot).Steps(2));
    if (!action.Begin()) {
        // A port that does not open still disarms the trim.
        TsbTransducerDiapProcedureStopClick();
        return;
    }
    float value = 0;
    const bool typed = Form.ReadFloatFromEdit(TedaDeistvitVal, value);
    bool written = false;
    if (typed && !FTrimPolledUnits) {
        // No good measurement of this device since the trim was armed: no
        // unit to send the point in.
        MessageBoxCentered(&Form, kTrimFailedText, title, MB_OK | MB_ICONINFORMATION);
        action.Fail();
    } else if (typed) {
        CHARTDevice& device = action.Device();
        // Range writes point 2 and zero point 1, in the unit of the live measurement.
        device.FTrimPoint = {0, static_cast<uint8_t>(range ? 2 : 1), *FTrimPolledUnits, value};
        written =
            action.Always([](CHARTDevice& d) { return d.WriteDeviceVariableTrimPoint(); }, true);
        action.Step();
    }
    // A written point has its box, then the more-status check; a reference
    // value that did not read has the check alone, when the port opened.
    if (written)
        TsbTransducerTrimProcedureStopClick();
    const char* const done =
        range ? "Подстройка диапазона прошла успешно." : "Подстройка нуля прошла успешно.";
    // The success text goes only with a written point; the two-point trim's controls were cleared
    // just before it.
    action.Finish(written ? done : "", range ? "Подстройка диапазона." : "Подстройка нуля.",
                  SuccessBoxOrder::BoxFirst);
    // Every path past Begin ends disarmed, with the exchange thread stopped and both starts shown.
    TsbTransducerDiapProcedureStopClick();
}

void TSpecificPage::TsbTransducerDiapProcedureStopClick() {
    // The mode is cleared before the thread stops, and ResetRangeTrimButtons runs after the flags
    // are cleared because it places the buttons by them.
    Form.TrimMeasureMode() = 0;
    Form.StopExchangeThread();
    FRangeTrimArmed = false;
    FZeroTrimArmed = false;
    FTrimPolledUnits.reset();
    ResetRangeTrimButtons();
    QCoreApplication::processEvents();
}

// ------------------------------------------------------------ trim reset

void TSpecificPage::TbtnResetDeviceVariableTrimClick() {
    // A port that does not open ends the reset without a message.
    TDeviceAction action(Form, DeviceActionOptions().Status("Сброс").Steps(2).StepBeforeFirst());
    if (!action.Begin())
        return;
    EnableSpecificButtons(false);
    // The trim-point record's variable code is set to 0 before the reset command; no value is read
    // from the page.
    action.Device().FTrimPoint.variableCode = 0;
    action.Command([](CHARTDevice& d) { return d.ResetDeviceVariableTrim(); }, true);
    action.Finish("Сброс коэффициентов подстройки прошел успешно.",
                  "Сброс коэффициентов подстройки", SuccessBoxOrder::BoxFirst);
    EnableSpecificButtons(true);
}
