// The Specific page's write: the write button with the writers of every
// model. The decisions are in SpecificWrite.h; this file wires them to the
// page's controls and to the device actions.
#include "SpecificPage.h"

#include "DeviceAction.h"
#include "DeviceGroups.h"
#include "MessageBoxCentered.h"
#include "NumberFormat.h"
#include "Ombrel_PRG.h"
#include "TextCodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

using ombrel::SpecificCommand;

// Text of status-bar panel 3 while a step marked announce is sent. Every step except a Hold175 one
// clears the panel again after its command.
const char* const kWriteStatus = "Запись параметров";

// The code of a list's selected text in a value table; kNoCode for none.
uint8_t SelectedCode(const QComboBox* combo,
                     const std::function<uint8_t(const std::string&)>& textToCode) {
    // With no selection (index below 0), an empty text is looked up rather than whatever
    // currentText still holds. The text is converted with ToCp1251 before the table's text-to-code
    // function sees it.
    const QString text = combo->currentIndex() < 0 ? QString() : combo->currentText();
    return textToCode(ToCp1251(text));
}

// Maps a planned command to the device method that sends it. Only ReedSwitchLock193 uses the
// step's value. The others send what the device object already holds, which is why
// RunSpecificWrite stores a group's values into the device before its first command. The LUMQ
// protection passes the access byte of the device's stored protection record. A command outside
// the switch returns 0.
int32_t Send(SpecificCommand command, uint8_t value, CHARTDevice& d) {
    switch (command) {
    case SpecificCommand::ReedSwitchLock193:
        return d.C193_WriteLockStatusReedSwitch(value);
    case SpecificCommand::Protection135:
        return d.WriteParamProtection();
    case SpecificCommand::Protection135Orn58t:
        return d.WriteParamProtectionORN58T();
    case SpecificCommand::Protection135Lumq:
        return d.C135_WriteParamProtection_LUMQ(d.FParamProtection.access);
    case SpecificCommand::CurrentOut129:
        return d.WriteParamCurrentOut();
    case SpecificCommand::CurrentOut129Lumq:
        return d.WriteParamCurrentOut_LUMQ();
    case SpecificCommand::LoopCurrentType129:
        return d.WriteLoopCurrentTypeOutput();
    case SpecificCommand::AlarmCurrent173:
        return d.WriteAlarmCurrentParameters();
    case SpecificCommand::Hold175:
        return d.WriteHoldAlarmCurrentTypeParameters();
    case SpecificCommand::SqrtRelation131:
        return d.WriteParamSqrtRelation();
    case SpecificCommand::SqrtRelation131Lumq:
        return d.WriteParamSqrtRelation_LUMQ();
    case SpecificCommand::Indication133:
        return d.WriteParamIndication();
    case SpecificCommand::Indication133Orn58t:
        return d.WriteParamIndicationORN58T();
    case SpecificCommand::OffsetScale146:
        return d.WriteOffsetScale();
    case SpecificCommand::OffsetScaleCurrent148:
        return d.WriteOffsetScaleCurrentOutput();
    case SpecificCommand::ManualAdjustment143:
        return d.WriteManualAdjustment();
    }
    return 0;
}

} // namespace

// ---------------------------------------------------------------- write

void TSpecificPage::TsbDeviceParametersWriteParametresSpecificClick() {
    // BeginPageExchange yields kNoSlot when no exchange can start, and the click then does
    // nothing.
    const uint8_t slot = BeginPageExchange();
    if (slot == ombrel::kNoSlot)
        return;
    const ombrel::SpecificReader reader = ombrel::SpecificReaderOf(ModelOf(slot));
    // What the page shows is not this device's until a read of it since its
    // selection filled the page.
    if (reader != ombrel::SpecificReader::None && !FReads.Of(slot, Form.SelectionNumber())) {
        ReportNotRead();
        LayoutSpecificPage();
        return;
    }
    switch (reader) {
    case ombrel::SpecificReader::Temperature:
        WriteSpecificTemperature(slot);
        break;
    case ombrel::SpecificReader::TemperatureRelay:
        WriteSpecificTemperatureRelay(slot);
        break;
    case ombrel::SpecificReader::Pressure:
        WriteSpecificPressure(slot);
        break;
    case ombrel::SpecificReader::None:
        break;
    }
    // Clears whatever status text the writer left, then lays the page out again for both written
    // and refused writes.
    Form.TMainFormStatusBar->setPanelText(3, QString());
    LayoutSpecificPage();
}

// Gathers the plan's inputs that are not page values: the model, the read-group mask, two form
// flags and whether the keypad digits pass the check.
ombrel::SpecificWriteInputs TSpecificPage::WriteInputs(uint8_t slot) {
    ombrel::SpecificWriteInputs in;
    in.model = ModelOf(slot);
    in.readGroups = FReads.Of(slot, Form.SelectionNumber());
    in.offsetScaleUnsupported = Form.OffsetScaleUnsupported() != 0;
    in.sqrtRelationLoaded = Form.SqrtRelationLoaded() != 0;
    in.keypadDigitsValid = CheckKeypadPasswordDigits();
    return in;
}

// On text that does not parse, value is left untouched. The field is enabled if needed so it can
// take focus, then focused with its text selected so the user lands on the bad entry.
bool TSpecificPage::ReadFloatFromCombo(QComboBox* combo, float& value) {
    if (auto number = ombrel::ParseFloatText(combo->currentText().toStdString())) {
        value = *number;
        return true;
    }
    MessageBoxCentered(&Form, "Неверные данные в выделенном поле.", "Ошибка", MB_ICONERROR);
    if (!combo->isEnabled())
        combo->setEnabled(true);
    combo->setFocus();
    if (combo->lineEdit())
        combo->lineEdit()->selectAll();
    return false;
}

// Builds the values the planners compare with the stored ones. It returns early for non-pressure
// readers, so pressure-only fields keep their defaults.
ombrel::SpecificPageValues TSpecificPage::PageValues(uint8_t slot,
                                                     const ombrel::SpecificModel& model) {
    using namespace ombrel;
    const CHARTDevice& tables = Form.Device(slot);
    const uint32_t reads = FReads.Of(slot, Form.SelectionNumber());
    const SpecificReader reader = SpecificReaderOf(model);
    const bool pressure = reader == SpecificReader::Pressure;
    SpecificPageValues page;
    // The numbers of groups that a read filled are read, each with its box
    // when it is not a number; those of the other groups only as far as the
    // write needs to know that the page holds one.
    auto number = [this, reads](uint32_t group, QLineEdit* edit, std::optional<float>& out) {
        // An unread group's text is parsed without any message. out stays empty when the text is
        // not a number, so the plan sees the value as absent.
        float value = 0;
        if (!(reads & group))
            out = ParseFloatText(edit->text().toStdString());
        else if (Form.ReadFloatFromEdit(edit, value))
            out = value;
    };
    auto comboNumber = [this, reads](uint32_t group, QComboBox* combo, std::optional<float>& out) {
        float value = 0;
        if (!(reads & group))
            out = ParseFloatText(combo->currentText().toStdString());
        else if (ReadFloatFromCombo(combo, value))
            out = value;
    };

    // Chooses which value table decodes the alarm-level text. Pressure models decide by
    // PressureAlarmSelections; temperature models decide by whether they are a LUMQ type.
    const bool selections =
        pressure ? PressureAlarmSelections(model) : IsLumqTemperatureType(model.type);
    page.outputType = SelectedCode(
        TcmbxCurrentOutType, [&](const std::string& t) { return tables.OutputTypeTextToCode(t); });
    page.alarmLevel = SelectedCode(TcmbxCurrentErrorLevel, [&](const std::string& t) {
        return selections ? tables.AlarmSelectionTextToCode(t)
                          : tables.CurrentErrorLevelTextToCode(t);
    });
    // Low and high are taken when the group is unread, or when both combos decode to a code. If
    // the group was read and a code is missing, the two numbers are skipped, so no error box
    // appears for them and both stay empty.
    if (!(reads & kSpecificCurrentOut) ||
        (page.outputType != kNoCode && page.alarmLevel != kNoCode)) {
        number(kSpecificCurrentOut, TedaCurrentErrorLow, page.low);
        number(kSpecificCurrentOut, TedaCurrentErrorHi, page.high);
    }

    if (!pressure) {
        // LUMQ types take combo index 0 or 1. Index 2 or more, or -1 for no selection, becomes -1.
        // Other types turn the checkbox into 1 or 0.
        page.manualAdjustment = IsLumqTemperatureType(model.type)
                                    ? (TcmbxManualAdjustment->currentIndex() <= 1
                                           ? TcmbxManualAdjustment->currentIndex()
                                           : -1)
                                    : (TchbxManualAdjustment->isChecked() ? 1 : 0);
        // Temperature models read these three only when the form reports the square-root relation
        // loaded; otherwise they stay empty.
        if (Form.SqrtRelationLoaded()) {
            comboNumber(kSpecificSqrtRelation, TcmbxLinearization, page.linearization);
            comboNumber(kSpecificSqrtRelation, TcmbxThresholdCutoff, page.cutoff);
            number(kSpecificSqrtRelation, TedaHysteresisWidth, page.hysteresis);
        }
        return page;
    }

    page.holdType = SelectedCode(
        TcmbxHoldType, [&](const std::string& t) { return tables.HoldTypeTextToCode(t); });
    // Same rule as low and high: the duration is skipped when a read group has no decoded hold
    // type.
    if (!(reads & kSpecificHold) || page.holdType != kNoCode)
        number(kSpecificHold, TedaHoldDuration, page.holdDuration);
    comboNumber(kSpecificSqrtRelation, TcmbxLinearization, page.linearization);
    comboNumber(kSpecificSqrtRelation, TcmbxThresholdCutoff, page.cutoff);
    number(kSpecificSqrtRelation, TedaHysteresisWidth, page.hysteresis);
    // The raw list index, -1 when nothing is selected.
    page.decimals = TcmbxNumberOfSign->currentIndex();
    page.indicationMode = SelectedCode(TcmbxIndicationRegime, [&](const std::string& t) {
        return model.type == kTypeE330 ? tables.IndicationRegimeExtendedTextToCode(t)
                                       : tables.IndicationRegimeTextToCode(t);
    });
    // For example, digit fields 0, 4, 2, 7 give 427. Without valid digits, keypadPassword stays
    // unset.
    if (IsKeypadPasswordModel(model) && CheckKeypadPasswordDigits()) {
        std::array<uint8_t, 4> digits{};
        const auto edits = PasswdDigits();
        for (std::size_t i = 0; i < digits.size(); ++i)
            digits[i] = static_cast<uint8_t>(edits[i]->text().toInt());
        page.keypadPassword = KeypadValue(digits);
    }
    page.writeProtection = TcmbxWriteProtection->currentIndex();
    page.reedAccess = SelectedCode(TcmbxMagneticReed, [&](const std::string& t) {
        return tables.MagneticReedAccessTextToCode(t);
    });
    page.buttonAccess = SelectedCode(
        TcmbxButton, [&](const std::string& t) { return tables.ButtonAccessTextToCode(t); });
    // Skipped when the form reports offset scale unsupported, so no error box can come from that
    // field.
    if (!Form.OffsetScaleUnsupported())
        number(kSpecificOffsetScale, TedaOffsetScale, page.offsetScale);
    number(kSpecificCurrentOffset, TedaOffsetScaleCurrentOutput, page.offsetScaleCurrentOutput);
    const int lock = TcmbxBlockingReedSwitchORN47KR->currentIndex();
    const QString lockText = lock < 0 ? QString() : TcmbxBlockingReedSwitchORN47KR->currentText();
    // The two lock texts map to 1 and 0. Any other text, or no selection, maps to -1.
    page.reedSwitchLock = lockText == "Заблокирован" ? 1 : lockText == "Разблокирован" ? 0 : -1;
    return page;
}

void TSpecificPage::WriteSpecificTemperature(uint8_t slot) {
    const ombrel::SpecificWriteInputs in = WriteInputs(slot);
    const ombrel::SpecificPageValues page = PageValues(slot, in.model);
    // Temperature writers fail on unsupported commands and keep the more-status check.
    RunSpecificWrite(
        slot, ombrel::PlanSpecificTemperatureWrite(in, page, ombrel::StoredOf(Form.Device(slot))),
        true, true);
}

void TSpecificPage::WriteSpecificTemperatureRelay(uint8_t slot) {
    const ombrel::SpecificWriteInputs in = WriteInputs(slot);
    const ombrel::SpecificPageValues page = PageValues(slot, in.model);
    RunSpecificWrite(
        slot,
        ombrel::PlanSpecificTemperatureRelayWrite(in, page, ombrel::StoredOf(Form.Device(slot))),
        true, true);
}

void TSpecificPage::WriteSpecificPressure(uint8_t slot) {
    const ombrel::SpecificWriteInputs in = WriteInputs(slot);
    // Checked before PageValues, so a bad password digit stops the write before any field error
    // box and before connecting.
    if (ombrel::IsKeypadPasswordModel(in.model) && !in.keypadDigitsValid) {
        MessageBoxCentered(&Form, "Введите цифру в поле ввода пароля.",
                           "Ошибка в поле ввода пароля", MB_OK | MB_ICONERROR);
        return;
    }
    const ombrel::SpecificPageValues page = PageValues(slot, in.model);
    // The 0xF962's write ends without the more-status check.
    RunSpecificWrite(
        slot, ombrel::PlanSpecificPressureWrite(in, page, ombrel::StoredOf(Form.Device(slot))),
        false, in.model.type != ombrel::kTypeF962);
}

void TSpecificPage::RunSpecificWrite(uint8_t slot, const ombrel::SpecificWritePlan& plan,
                                     bool failOnUnsupported, bool moreStatus) {
    // Each write opens its own device action on the slot. The action connects and reports a
    // connect error itself.
    TDeviceAction action(Form, DeviceActionOptions()
                                   .Target(slot)
                                   .Steps(6)
                                   .StepBeforeFirst()
                                   .ReportConnectError()
                                   .MoreStatus(moreStatus));
    // If Begin fails there is nothing to close. If Begin succeeds without a connection, the action
    // must still be finished.
    if (!action.Begin())
        return;
    if (!action.Connected()) {
        action.Finish();
        return;
    }
    CHARTDevice& device = action.Device();
    bool written = false;
    // saved holds the device's values from before the current group was stored. previous marks
    // where a group starts, so consecutive steps of one group share one snapshot.
    ombrel::SpecificStored saved;
    const ombrel::SpecificWriteStep* previous = nullptr;
    for (const ombrel::SpecificWriteStep& step : plan.steps) {
        // Steps after the first failure are not sent.
        if (!action.Ok())
            break;
        // A group's values go into the device object for its first command
        // and stay there only when its commands succeed.
        if (!previous || previous->group != step.group) {
            saved = ombrel::StoredOf(device);
            ombrel::StoreGroup(step.group, plan.after, device);
        }
        previous = &step;
        if (step.announce)
            Form.TMainFormStatusBar->setPanelText(3, kWriteStatus);
        action.Command([&step](CHARTDevice& d) { return Send(step.command, step.value, d); },
                       failOnUnsupported);
        // Set even when the command fails, so a failed finish below returns before ReportWriteEnd.
        written = true;
        if (!action.Ok()) {
            ombrel::StoreGroup(step.group, saved, device);
            // The LUMQ manual-adjustment combo is reset to the restored value. If that value is
            // not a valid index, the combo is left with no selection (-1).
            if (step.group == ombrel::SpecificGroup::ManualAdjustment &&
                ombrel::IsLumqTemperatureType(Form.DeviceTypeOf(action.Slot())))
                TcmbxManualAdjustment->setCurrentIndex(
                    saved.manualAdjustment < TcmbxManualAdjustment->count() ? saved.manualAdjustment
                                                                            : -1);
        }
        if (step.command != SpecificCommand::Hold175)
            Form.TMainFormStatusBar->setPanelText(3, QString());
    }
    const bool ok = action.Finish();
    // A failed command has said so; nothing follows it.
    if (written && !ok)
        return;
    // A plan with no steps, or one stopped before its first command, reports with written false
    // and skips the re-read. Otherwise the page is read back from the device.
    ReportWriteEnd(written, plan.unread);
    if (written)
        TsbDeviceParametersReadParametresSpecificClick();
}
