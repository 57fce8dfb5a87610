// The Specific page's write and its sensor trims: the write button with the
// writers of every model, the two-point trim, the range and zero trims by
// reference value on the exchange thread's live measurement, and the trim
// reset. The decisions are in SpecificWrite.h; this file wires them to the
// page's controls and to the device actions.
#include "SpecificPage.h"

#include "DeviceAction.h"
#include "DeviceGroups.h"
#include "MessageBoxCentered.h"
#include "NumberFormat.h"
#include "Ombrel_PRG.h"
#include "TextCodec.h"
#include "VclControls.h"

#include "hart/HARTErrors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using ombrel::SpecificCommand;
using ombrel::TrimStage;

const char* const kWriteStatus = "Запись параметров";
const char* const kNoChangesText = "Нет изменений на странице. Запись в прибор не проводилась.";
const char* const kNoChangesCaption = "Нет изменений на странице.";
const char* const kTrimCaption = "Подстройка.";
const char* const kTrimFailedText = "Подстройка непрошла.";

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

QString General(float value) {
    return QString::fromStdString(TTMainForm::FormatFloatValue(false, 6, 6, value));
}

// The code of a list's selected text in a value table; kNoCode for none.
uint8_t SelectedCode(const QComboBox* combo,
                     const std::function<uint8_t(const std::string&)>& textToCode) {
    const QString text = combo->currentIndex() < 0 ? QString() : combo->currentText();
    return textToCode(ToCp1251(text));
}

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
    Form.TMainFormStatusBar->setPanelText(3, QString());
    LayoutSpecificPage();
}

ombrel::SpecificWriteInputs TSpecificPage::WriteInputs(uint8_t slot) {
    ombrel::SpecificWriteInputs in;
    in.model = ModelOf(slot);
    in.readGroups = FReads.Of(slot, Form.SelectionNumber());
    in.offsetScaleUnsupported = Form.OffsetScaleUnsupported() != 0;
    in.sqrtRelationLoaded = Form.SqrtRelationLoaded() != 0;
    in.keypadDigitsValid = CheckKeypadPasswordDigits();
    return in;
}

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

ombrel::SpecificPageValues TSpecificPage::PageValues(uint8_t slot,
                                                     const ombrel::SpecificModel& model) {
    using namespace ombrel;
    const CHARTDevice& tables = Form.Device(slot);
    const uint32_t reads = FReads.Of(slot, Form.SelectionNumber());
    const SpecificReader reader = SpecificReaderOf(model);
    const bool pressure = reader == SpecificReader::Pressure;
    SpecificPageValues page;
    // Only the numbers of groups that a read filled are read, each with its
    // box when it is not a number.
    auto number = [this](QLineEdit* edit, std::optional<float>& out) {
        float value = 0;
        if (Form.ReadFloatFromEdit(edit, value))
            out = value;
    };
    auto comboNumber = [this](QComboBox* combo, std::optional<float>& out) {
        float value = 0;
        if (ReadFloatFromCombo(combo, value))
            out = value;
    };

    const bool selections =
        pressure ? PressureAlarmSelections(model) : IsLumqTemperatureType(model.type);
    page.outputType = SelectedCode(
        TcmbxCurrentOutType, [&](const std::string& t) { return tables.OutputTypeTextToCode(t); });
    page.alarmLevel = SelectedCode(TcmbxCurrentErrorLevel, [&](const std::string& t) {
        return selections ? tables.AlarmSelectionTextToCode(t)
                          : tables.CurrentErrorLevelTextToCode(t);
    });
    if ((reads & kSpecificCurrentOut) && page.outputType != kNoCode && page.alarmLevel != kNoCode) {
        number(TedaCurrentErrorLow, page.low);
        number(TedaCurrentErrorHi, page.high);
    }

    if (!pressure) {
        page.manualAdjustment = IsLumqTemperatureType(model.type)
                                    ? (TcmbxManualAdjustment->currentIndex() <= 1
                                           ? TcmbxManualAdjustment->currentIndex()
                                           : -1)
                                    : (TchbxManualAdjustment->isChecked() ? 1 : 0);
        if ((reads & kSpecificSqrtRelation) && Form.SqrtRelationLoaded()) {
            comboNumber(TcmbxLinearization, page.linearization);
            comboNumber(TcmbxThresholdCutoff, page.cutoff);
            number(TedaHysteresisWidth, page.hysteresis);
        }
        return page;
    }

    page.holdType = SelectedCode(
        TcmbxHoldType, [&](const std::string& t) { return tables.HoldTypeTextToCode(t); });
    if ((reads & kSpecificHold) && page.holdType != kNoCode)
        number(TedaHoldDuration, page.holdDuration);
    if (reads & kSpecificSqrtRelation) {
        comboNumber(TcmbxLinearization, page.linearization);
        comboNumber(TcmbxThresholdCutoff, page.cutoff);
        number(TedaHysteresisWidth, page.hysteresis);
    }
    page.decimals = TcmbxNumberOfSign->currentIndex();
    page.indicationMode = SelectedCode(TcmbxIndicationRegime, [&](const std::string& t) {
        return model.type == kTypeE330 ? tables.IndicationRegimeExtendedTextToCode(t)
                                       : tables.IndicationRegimeTextToCode(t);
    });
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
    if ((reads & kSpecificOffsetScale) && !Form.OffsetScaleUnsupported())
        number(TedaOffsetScale, page.offsetScale);
    if (reads & kSpecificCurrentOffset)
        number(TedaOffsetScaleCurrentOutput, page.offsetScaleCurrentOutput);
    const int lock = TcmbxBlockingReedSwitchORN47KR->currentIndex();
    const QString lockText = lock < 0 ? QString() : TcmbxBlockingReedSwitchORN47KR->currentText();
    page.reedSwitchLock = lockText == "Заблокирован" ? 1 : lockText == "Разблокирован" ? 0 : -1;
    return page;
}

void TSpecificPage::WriteSpecificTemperature(uint8_t slot) {
    const ombrel::SpecificWriteInputs in = WriteInputs(slot);
    const ombrel::SpecificPageValues page = PageValues(slot, in.model);
    RunSpecificWrite(
        ombrel::PlanSpecificTemperatureWrite(in, page, ombrel::StoredOf(Form.Device(slot))), true,
        true);
}

void TSpecificPage::WriteSpecificTemperatureRelay(uint8_t slot) {
    const ombrel::SpecificWriteInputs in = WriteInputs(slot);
    const ombrel::SpecificPageValues page = PageValues(slot, in.model);
    RunSpecificWrite(
        ombrel::PlanSpecificTemperatureRelayWrite(in, page, ombrel::StoredOf(Form.Device(slot))),
        true, true);
}

void TSpecificPage::WriteSpecificPressure(uint8_t slot) {
    const ombrel::SpecificWriteInputs in = WriteInputs(slot);
    if (ombrel::IsKeypadPasswordModel(in.model) && !in.keypadDigitsValid) {
        MessageBoxCentered(&Form, "Введите цифру в поле ввода пароля.",
                           "Ошибка в поле ввода пароля", MB_OK | MB_ICONERROR);
        return;
    }
    const ombrel::SpecificPageValues page = PageValues(slot, in.model);
    // The 0xF962's write ends without the more-status check.
    RunSpecificWrite(
        ombrel::PlanSpecificPressureWrite(in, page, ombrel::StoredOf(Form.Device(slot))), false,
        in.model.type != ombrel::kTypeF962);
}

void TSpecificPage::RunSpecificWrite(const ombrel::SpecificWritePlan& plan, bool failOnUnsupported,
                                     bool moreStatus) {
    TDeviceAction action(
        Form, DeviceActionOptions().Steps(6).StepBeforeFirst().ReportConnectError().MoreStatus(
                  moreStatus));
    if (!action.Begin())
        return;
    if (!action.Connected()) {
        action.Finish();
        return;
    }
    CHARTDevice& device = action.Device();
    bool written = false;
    ombrel::SpecificStored saved;
    const ombrel::SpecificWriteStep* previous = nullptr;
    for (const ombrel::SpecificWriteStep& step : plan.steps) {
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
        written = true;
        if (!action.Ok()) {
            ombrel::StoreGroup(step.group, saved, device);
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
    if (!written)
        MessageBoxCentered(&Form, kNoChangesText, kNoChangesCaption, MB_OK | MB_ICONINFORMATION);
    else if (ok)
        TsbDeviceParametersReadParametresSpecificClick();
}

// ------------------------------------------------------ two-point trim

void TSpecificPage::ShowTrimStage(TrimStage stage) {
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
    QCoreApplication::processEvents();
}

void TSpecificPage::TsbTransducerTrimProcedureStartClick() {
    using namespace ombrel;
    const TrimStage stage = FTrimStage;
    const uint8_t selected = Form.SelectedSlot();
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
    TsbTransducerTrimProcedureStop->setEnabled(true);
    QCoreApplication::processEvents();

    CHARTDevice& device = action.Device();
    bool badValue = false;
    if (action.Connected()) {
        if (stage == TrimStage::Idle) {
            if (action.Command([](CHARTDevice& d) { return d.ReadDeviceVariableTrimGuidelines(); },
                               true)) {
                const S_DeviceVariableTrimGuidelines& g = device.FTrimGuidelines;
                TlblTrimValueEngCode->setText(FromCp1251(device.UnitCodeToText(g.unitsCode)));
                TlblMinimumLowerTrimPointValue->setText(General(g.minLowerTrim));
                TlblMaximumLowerTrimPointValue->setText(General(g.maxLowerTrim));
                TlblMinimumUpperTrimPointValue->setText(General(g.minUpperTrim));
                TlblMaximumUpperTrimPointValue->setText(General(g.maxUpperTrim));
                TlblMinimumDifferentialValue->setText(General(g.minDifferential));
            }
            if (press.commands.size() > 1)
                action.Command([](CHARTDevice& d) { return d.ReadDeviceVariableTrimPoints(); },
                               true);
            if (action.Ok()) {
                TedaLowerTrimPoint->setText(General(device.FTrimPoints.lowerTrimPoint));
                TedaUpperTrimPoint->setText(General(device.FTrimPoints.upperTrimPoint));
            }
        } else {
            QLineEdit* edit = press.trimPoint == 1 ? TedaLowerTrimPoint : TedaUpperTrimPoint;
            float value = 0;
            if (Form.ReadFloatFromEdit(edit, value)) {
                device.FTrimPoint = {0, press.trimPoint, device.FTrimGuidelines.unitsCode, value};
                action.Command([](CHARTDevice& d) { return d.WriteDeviceVariableTrimPoint(); },
                               true);
            } else {
                badValue = true;
            }
        }
    } else {
        action.Fail();
    }

    TrimOutcome outcome = TrimOutcome::Done;
    if (!action.Ok())
        outcome = device.GetLastErrorCode() == HART_ERR_DEVICE_RESPONSE ? TrimOutcome::DeviceRefused
                                                                        : TrimOutcome::Failed;
    else if (badValue)
        outcome = TrimOutcome::BadValue;
    TrimNext next = NextTrimStage(stage, outcome, model);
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
    // The more-status check judges a step that has not failed.
    if (action.Ok() && press.moreStatus && !Form.CheckMoreStatusAvailable(slot)) {
        action.Fail();
        next = NextTrimStage(stage,
                             device.GetLastErrorCode() == HART_ERR_DEVICE_RESPONSE
                                 ? TrimOutcome::DeviceRefused
                                 : TrimOutcome::Failed,
                             model);
    }
    if (next.successBox || next.failureBox)
        TsbTransducerTrimProcedureStopClick();
    if (next.successBox)
        MessageBoxCentered(&Form, "Подстройка прошла успешно.", kTrimCaption,
                           MB_OK | MB_ICONINFORMATION);
    if (next.failureBox)
        MessageBoxCentered(&Form, kTrimFailedText, kTrimCaption, MB_OK | MB_ICONINFORMATION);
    action.Finish();
    EnableSpecificButtons(true);
    QCoreApplication::processEvents();
}

void TSpecificPage::TsbTransducerTrimProcedureStopClick() {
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

void TSpecificPage::ResetRangeTrimButtons() {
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

void TSpecificPage::RangeTrimPress(bool range) {
    const int row = Form.TlbxDevicesList->currentRow();
    if (row < 0)
        return;
    const uint8_t selected = Form.DeviceSlotOfListIndex(row);
    if (selected == ombrel::kNoSlot ||
        !ombrel::IsTemperatureDeviceType(Form.DeviceTypeOf(selected)))
        return;
    bool& armed = range ? FRangeTrimArmed : FZeroTrimArmed;
    const char* const title = range ? "Подстройка диапазона" : "Подстройка нуля";

    if (!armed) {
        if (!Form.CheckExchangeIdle())
            return;
        MessageBoxCentered(&Form,
                           range ? "Установите величину, равную верхнему пределу измерений."
                                 : "Установите величину, равную нижнему пределу измерений.",
                           title, MB_OK | MB_ICONINFORMATION);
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
    TDeviceAction action(Form, DeviceActionOptions().Target(FTrimSlot).Steps(2));
    if (!action.Begin()) {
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
    action.Finish(written ? done : "", range ? "Подстройка диапазона." : "Подстройка нуля.",
                  SuccessBoxOrder::BoxFirst);
    TsbTransducerDiapProcedureStopClick();
}

void TSpecificPage::TsbTransducerDiapProcedureStopClick() {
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
    TDeviceAction action(
        Form,
        DeviceActionOptions().Status("Сброс").Steps(2).StepBeforeFirst().ReportConnectError());
    if (!action.Begin())
        return;
    EnableSpecificButtons(false);
    action.Device().FTrimPoint.variableCode = 0;
    action.Command([](CHARTDevice& d) { return d.ResetDeviceVariableTrim(); }, true);
    action.Finish("Сброс коэффициентов подстройки прошел успешно.",
                  "Сброс коэффициентов подстройки", SuccessBoxOrder::BoxFirst);
    EnableSpecificButtons(true);
}
