// The Specific page's read of every model with its layout.
//
// The read disables and clears the page, prepares the model's lists, runs
// the reader of the device's group (each with its own device action), lays
// the page out for the model and, after an 0xE330, starts the loop-current
// tab timer. What each read filled is kept per slot for the writers.
#include "SpecificPage.h"

#include "DeviceAction.h"
#include "NumberFormat.h"
#include "Ombrel_PRG.h"
#include "SpecificLayout.h"
#include "TextCodec.h"

#include "platform/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Status-bar text put into panel 3 while a reader runs; the read handler sets it before choosing
// the reader and empties the panel once the reader has returned.
const char* const kReadStatus = "Чтение параметров";

// Formats a value with a fixed count of decimals through the main window's formatter. The callers
// here use 3 for the alarm currents and the pressure devices' square-root thresholds, 1 for the
// hold time and 4 for both offset scales.
QString Fixed(float value, int decimals) {
    return QString::fromStdString(TTMainForm::FormatFloatValue(true, 15, decimals, value));
}

// The formatter's other mode, with 6 and 6 as its widths. In this file it serves only the
// hysteresis width of the square-root relation, in both the temperature read and the pressure
// read.
QString General(float value) {
    return QString::fromStdString(TTMainForm::FormatFloatValue(false, 6, 6, value));
}

} // namespace

// ------------------------------------------------ disable, clear, layout

void TSpecificPage::DisableSpecificControls() {
    // Every editable control and both trim groups are switched off before an exchange, so nothing
    // can be changed while the device is being read or written. The hold type and duration are
    // switched off here but are not in the greying list below.
    for (QWidget* control : std::initializer_list<QWidget*>{TcmbxProtectState,
                                                            TcmbxManualAdjustment,
                                                            TcmbxCurrentOutType,
                                                            TcmbxCurrentErrorLevel,
                                                            TcmbxHoldType,
                                                            TedaHoldDuration,
                                                            TedaCurrentErrorLow,
                                                            TedaCurrentErrorHi,
                                                            TcmbxLinearization,
                                                            TcmbxThresholdCutoff,
                                                            TedaHysteresisWidth,
                                                            TgrbxTransducerTrimProcedure,
                                                            TgrbxTransducerTrimProcedureWSK,
                                                            TcmbxNumberOfSign,
                                                            TcmbxIndicationRegime,
                                                            TmskedKeypadPasswd,
                                                            TcmbxMagneticReed,
                                                            TcmbxButton,
                                                            TcmbxWriteProtection,
                                                            TedaPasswdDigit1,
                                                            TedaPasswdDigit2,
                                                            TedaPasswdDigit3,
                                                            TedaPasswdDigit4,
                                                            TedaOffsetScale,
                                                            TedaOffsetScaleCurrentOutput,
                                                            TchbxManualAdjustment})
        control->setEnabled(false);
    // Buttons are not listed here: EnableSpecificButtons finds them by their object names, so a
    // button outside ombrel::kSpecificButtons keeps its state.
    EnableSpecificButtons(false);
    // These controls are greyed with clBtnFace. LayoutSpecificPage gives clWindow back only to the
    // names its layout lists, so a control the layout leaves out stays grey after the read.
    for (QWidget* control :
         std::initializer_list<QWidget*>{TcmbxCurrentOutType, TcmbxCurrentErrorLevel,
                                         TedaCurrentErrorLow, TedaCurrentErrorHi,
                                         TcmbxLinearization,  TcmbxThresholdCutoff,
                                         TedaHysteresisWidth, TedaMeasurePV_Val,
                                         TcmbxNumberOfSign,   TcmbxIndicationRegime,
                                         TmskedKeypadPasswd,  TcmbxMagneticReed,
                                         TcmbxButton,         TcmbxWriteProtection,
                                         TedaPasswdDigit1,    TedaPasswdDigit2,
                                         TedaPasswdDigit3,    TedaPasswdDigit4,
                                         TedaOffsetScale,     TedaOffsetScaleCurrentOutput,
                                         TcmbxProtectState,   TcmbxManualAdjustment})
        SetControlColor(control, clBtnFace);
    // The 0xF962's status and reed-switch groups are switched off for every model here; nothing in
    // this function depends on the model.
    TgrbxDetailedStatusORN47KR->setEnabled(false);
    TgrbxReedSwitchORN47KR->setEnabled(false);
    TcmbxBlockingReedSwitchORN47KR->setEnabled(false);
    // Lets the event loop handle what is pending, including the repaint of the disabled, greyed
    // page, before the blocking exchange begins.
    QCoreApplication::processEvents();
}

// Choosing the same device again (another == false) touches nothing, so the values already shown
// stay on the page.
void TSpecificPage::DeviceSelected(bool another) {
    if (!another)
        return;
    // Clears the lists and number fields shared with the read. The hold fields, the
    // manual-adjustment box and the 0xF962's controls are reset just below, because
    // ClearSpecificFields leaves them alone.
    ClearSpecificFields();
    // A read keeps these when its command fails; another device's are gone.
    // The layout refills the hold-type list only for the types that have
    // one, so its choice goes here too.
    TcmbxHoldType->setCurrentIndex(-1);
    TedaHoldDuration->clear();
    TchbxManualAdjustment->setChecked(false);
    // The 0xF962's groups stay where the layout put them, showing nothing.
    TcmbxBlockingReedSwitchORN47KR->setCurrentIndex(-1);
    // Calls the detailed-status display with both bytes zero, the same call the pressure read
    // makes with the device's two status bytes.
    ShowDetailedStatus(0, 0);
    // A trim begun on the device before goes no further: it ends as its
    // "Отмена" ends it, sending nothing.
    TsbTransducerTrimProcedureStopClick();
    // The two-point trim's cancel is always called, but the range and zero trims are cancelled
    // only when one of them is armed.
    if (FRangeTrimArmed || FZeroTrimArmed)
        TsbTransducerDiapProcedureStopClick();
}

// Drops the selection of every list and empties the number fields, the password digits and the
// offset-scale unit label. Hold, manual adjustment, protect state and the 0xF962's controls are
// not touched here.
void TSpecificPage::ClearSpecificFields() {
    for (QComboBox* combo : {TcmbxCurrentOutType, TcmbxCurrentErrorLevel, TcmbxLinearization,
                             TcmbxThresholdCutoff, TcmbxNumberOfSign, TcmbxIndicationRegime,
                             TcmbxMagneticReed, TcmbxButton, TcmbxWriteProtection})
        combo->setCurrentIndex(-1);
    // The square-root combos are editable. ShowThreshold can leave a value only in their edit
    // text, with no item selected, so the edit text is emptied explicitly as well.
    TcmbxLinearization->clearEditText();
    TcmbxThresholdCutoff->clearEditText();
    for (QLineEdit* edit : {TedaCurrentErrorLow, TedaCurrentErrorHi, TedaHysteresisWidth,
                            TedaPasswdDigit1, TedaPasswdDigit2, TedaPasswdDigit3, TedaPasswdDigit4,
                            TedaOffsetScale, TedaOffsetScaleCurrentOutput})
        edit->clear();
    TlblOffsetScaleEngCode->clear();
}

// Looks each name of ombrel::kSpecificButtons up among the page's children; a name with no
// matching QPushButton is skipped without error.
void TSpecificPage::EnableSpecificButtons(bool on) {
    for (const char* name : ombrel::kSpecificButtons)
        if (auto* button = findChild<QPushButton*>(QString::fromLatin1(name)))
            button->setEnabled(on);
    QCoreApplication::processEvents();
}

// Builds the layout inputs from the selected slot's model, the service mode and the three shared
// flags that the readers set. Because of those flags the read calls this only after its reader has
// returned.
void TSpecificPage::LayoutSpecificPage() {
    ombrel::SpecificLayoutInputs in;
    const uint8_t slot = Form.SelectedSlot();
    // A slot outside the table leaves in.model default-constructed, so the layout is worked out
    // for no particular model.
    if (slot < TTMainForm::kSlotCount)
        in.model = ModelOf(slot);
    in.serviceMode = Form.ServiceMode();
    in.sqrtRelationLoaded = Form.SqrtRelationLoaded() != 0;
    in.holdInputsEnabled = Form.HoldInputsEnabled() != 0;
    in.offsetScaleUnsupported = Form.OffsetScaleUnsupported() != 0;
    const ombrel::SpecificLayout layout = ombrel::LayoutSpecificPage(in);
    // The main window applies the layout's plan of controls; this page then gives the window
    // colour back to the listed names and places the reed-switch row.
    Form.ApplyControlPlan(layout.plan);
    for (const std::string& name : layout.windowColour)
        if (auto* control = findChild<QWidget*>(QString::fromStdString(name)))
            SetControlColor(control, clWindow);
    PlaceReedRow(layout.reedRowInPasswordRow);
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------- read

ombrel::SpecificModel TSpecificPage::ModelOf(uint8_t slot) {
    // The model combines the device type, the four revisions from the unique identifier
    // (universal, device, software, hardware, in that order) and the main window's voltage-output
    // setting, which comes from the form and not from the slot.
    const S_UniqueIdentifier& id = Form.Device(slot).FUniqueIdentifier;
    ombrel::SpecificModel model;
    model.type = Form.DeviceTypeOf(slot);
    model.revisions = {id.universalRev, id.deviceRev, id.softwareRev, id.hardwareRev};
    model.voltageOutput = Form.VoltageOutput();
    return model;
}

// Collects the texts PrepareSpecificLists needs, converting each one with FromCp1251: one
// output-type text per code from 0 up to the array's size, and the same for indication modes.
ombrel::SpecificListTexts TSpecificPage::ListTexts(uint8_t slot) {
    // The value tables are alike in every device object.
    const CHARTDevice& tables = Form.Device(slot);
    ombrel::SpecificListTexts texts;
    for (uint8_t code = 0; code < texts.outputTypes.size(); ++code)
        texts.outputTypes[code] = FromCp1251(tables.OutputTypeCodeToText(code));
    // The last entry of the current error levels is taken as the text of the double error level,
    // by index size − 1.
    texts.doubleErrorLevel = FromCp1251(tables.CurrentErrorLevelIndexToText(
        static_cast<uint32_t>(tables.FCurrentErrorLevels.size()) - 1));
    for (uint8_t code = 0; code < texts.indicationModes.size(); ++code)
        texts.indicationModes[code] = FromCp1251(tables.IndicationRegimeCodeToText(code));
    return texts;
}

// Takes a snapshot of the four combos' items, lets ombrel::PrepareSpecificLists rewrite them for
// the model, then refills only the combos whose wanted items differ.
void TSpecificPage::PrepareLists(const ombrel::SpecificModel& model, uint8_t slot) {
    auto items = [](QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    };
    ombrel::SpecificLists lists{items(TcmbxCurrentOutType), items(TcmbxCurrentErrorLevel),
                                items(TcmbxNumberOfSign), items(TcmbxIndicationRegime)};
    ombrel::PrepareSpecificLists(model, ListTexts(slot), lists);
    // A refilled combo is left with no selection. A combo whose items already match is not
    // cleared, so a repeated read of the same model rebuilds nothing.
    auto refill = [&items](QComboBox* combo, const QStringList& wanted) {
        if (items(combo) == wanted)
            return;
        combo->clear();
        combo->addItems(wanted);
        combo->setCurrentIndex(-1);
    };
    refill(TcmbxCurrentOutType, lists.outputTypes);
    refill(TcmbxCurrentErrorLevel, lists.errorLevels);
    refill(TcmbxNumberOfSign, lists.decimals);
    refill(TcmbxIndicationRegime, lists.indicationModes);
}

// Showing the tab starts a read only when automatic reading is on in the main window.
void TSpecificPage::TtbshtDeviceParametersSpecificShow() {
    if (Form.AutoReadDeviceParametres())
        TsbDeviceParametersReadParametresSpecificClick();
}

// The decimal point is set even when the exchange is then refused. A busy exchange, no selected
// row, or a row that maps to no slot each return kNoSlot before anything is disabled.
uint8_t TSpecificPage::BeginPageExchange() {
    UseDecimalPoint();
    if (!Form.CheckExchangeIdle())
        return ombrel::kNoSlot;
    // The slot comes from the device list's current row, while LayoutSpecificPage and ModelOf use
    // the selected slot's own lookups.
    const int row = Form.TlbxDevicesList->currentRow();
    if (row < 0)
        return ombrel::kNoSlot;
    const uint8_t slot = Form.DeviceSlotOfListIndex(row);
    if (slot != ombrel::kNoSlot)
        DisableSpecificControls();
    return slot;
}

// The read runs in this order: clear the fields, cancel the two-point trim, set the status text,
// prepare the model's lists, run one reader, clear the status text, lay the page out and, for an
// 0xE330, start the timer.
void TSpecificPage::TsbDeviceParametersReadParametresSpecificClick() {
    const uint8_t slot = BeginPageExchange();
    if (slot == ombrel::kNoSlot)
        return;
    ClearSpecificFields();
    // A two-point trim in progress ends before the read, so the trim's controls never outlive the
    // values they were started against.
    TsbTransducerTrimProcedureStopClick();
    Form.TMainFormStatusBar->setPanelText(3, kReadStatus);

    const ombrel::SpecificModel model = ModelOf(slot);
    PrepareLists(model, slot);
    switch (ombrel::SpecificReaderOf(model)) {
    case ombrel::SpecificReader::Temperature:
        ReadSpecificTemperature(slot);
        break;
    case ombrel::SpecificReader::TemperatureRelay:
        ReadSpecificTemperatureRelay(slot);
        break;
    case ombrel::SpecificReader::Pressure:
        ReadSpecificPressure(slot);
        break;
    // A model with no reader still gets its lists prepared and its layout applied; the fields just
    // stay empty.
    case ombrel::SpecificReader::None:
        break;
    }

    Form.TMainFormStatusBar->setPanelText(3, QString());
    // The layout comes after the reader because it reads the shared flags the reader has just set
    // (square-root relation loaded, hold inputs, offset scale unsupported).
    LayoutSpecificPage();
    // Only the 0xE330 starts the loop-current tab timer, after the page has been laid out.
    if (model.type == ombrel::kTypeE330)
        Form.TimerShowPageCurrent->start();
    QCoreApplication::processEvents();
}

// Selects the output type and the alarm level by their text from the device's code tables. With
// alarmSelections the level is looked up as an alarm selection, otherwise as a current error
// level. Both alarm currents are shown with 3 decimals.
void TSpecificPage::ShowCurrentOutput(uint8_t slot, uint8_t outputType, uint8_t alarmLevel,
                                      float low, float high, bool alarmSelections) {
    const CHARTDevice& device = Form.Device(slot);
    Form.SelectComboItemByText(TcmbxCurrentOutType,
                               FromCp1251(device.OutputTypeCodeToText(outputType)));
    Form.SelectComboItemByText(TcmbxCurrentErrorLevel,
                               FromCp1251(alarmSelections
                                              ? device.AlarmSelectionCodeToText(alarmLevel)
                                              : device.CurrentErrorLevelCodeToText(alarmLevel)));
    TedaCurrentErrorLow->setText(Fixed(low, 3));
    TedaCurrentErrorHi->setText(Fixed(high, 3));
}

void TSpecificPage::ShowThreshold(QComboBox* combo, const QString& text) {
    // Looks for an item with exactly this text. For example, if the combo offers no "7", the index
    // is −1, the selection is dropped and "7" is written as edit text.
    const int index = combo->findText(text, Qt::MatchExactly);
    combo->setCurrentIndex(index);
    // A threshold the list does not offer is shown as typed, so that the
    // page holds what the device holds.
    if (index < 0)
        combo->setEditText(text);
}

// Reads the current output, then the manual adjustment, and for the 0xE199 and 0xE319 also the
// square-root relation, all in one device action of 3 steps whose progress maximum is raised to 5
// for those two types.
void TSpecificPage::ReadSpecificTemperature(uint8_t slot) {
    TDeviceAction action(Form, DeviceActionOptions().Target(slot).Steps(3).ReportConnectError());
    if (!action.Begin())
        return;
    CHARTDevice& device = action.Device();
    const uint32_t type = Form.DeviceTypeOf(slot);
    const bool lumq = ombrel::IsLumqTemperatureType(type);
    // Starts this slot's record of what the read fills, tied to the main window's current
    // selection number; each successful group is added with Filled.
    FReads.Begin(slot, Form.SelectionNumber());
    auto command = [&action](const std::function<int32_t(CHARTDevice&)>& send) {
        return action.Command(send, true);
    };

    command([](CHARTDevice& d) { return d.ReadParamCurrentOut(); });
    // For a Lumq temperature type the device information is read too. Its success alone marks the
    // protect state as filled.
    if (lumq && command([](CHARTDevice& d) { return d.ReadDeviceInformation(); }))
        FReads.Filled(slot, ombrel::kSpecificProtectState);
    // The current output is shown only while the action is still Ok after both commands above, so
    // a failed device-information read also leaves the output fields empty.
    if (action.Ok()) {
        const CHARTDevice::S_ParamCurrentOut& out = device.FParamCurrentOut;
        ShowCurrentOutput(slot, out.OutputType, out.AlarmLevel, out.LowAlarmCurrent,
                          out.HighAlarmCurrent, lumq);
        FReads.Filled(slot, ombrel::kSpecificCurrentOut);
    }
    if (command([](CHARTDevice& d) { return d.ReadManualAdjustment(); })) {
        // A value of 1 ticks the manual-adjustment box; for Lumq types the list shows item 1 for 1
        // and item 0 for any other value.
        TchbxManualAdjustment->setChecked(device.FManualAdjustment == 1);
        if (lumq)
            TcmbxManualAdjustment->setCurrentIndex(device.FManualAdjustment == 1 ? 1 : 0);
        FReads.Filled(slot, ombrel::kSpecificManualAdjustment);
    }
    // The protect state as the device object holds it, even after a failure.
    if (lumq)
        ShowProtectState(device.FDeviceInformation.writeProtectCode);

    // The flag is reset before the optional read, so the layout sees 1 only when this device's
    // square-root relation has just been read in full.
    Form.SqrtRelationLoaded() = 0;
    if (action.Ok() && (type == ombrel::kTypeE199 || type == ombrel::kTypeE319)) {
        Form.TProgressBarExchange->setMaximum(5);
        // The commands short-circuit: the sensor type is read first, and only an input type that
        // has a square-root relation goes on to the relation's read.
        if (command([](CHARTDevice& d) { return d.ReadCalibrCoeffSensorType(); }) &&
            ombrel::InputTypeHasSqrtRelation(device.FSensorType) &&
            command([](CHARTDevice& d) { return d.ReadParamSqrtRelation(); })) {
            const CHARTDevice::S_ParamSqrtRelation& sqrt = device.FParamSqrtRelation;
            // The thresholds are formatted in general form and matched against the list items; a
            // value the list lacks is kept as edit text.
            ShowThreshold(TcmbxLinearization,
                          QString::fromStdString(ombrel::FormatGeneral(sqrt.Linearization, 15, 0)));
            ShowThreshold(TcmbxThresholdCutoff, QString::fromStdString(ombrel::FormatGeneral(
                                                    sqrt.CutoffThreshold, 15, 0)));
            TedaHysteresisWidth->setText(General(sqrt.HysteresisWidth));
            Form.SqrtRelationLoaded() = 1;
            FReads.Filled(slot, ombrel::kSpecificSqrtRelation);
        }
    }
    action.Finish();
}

void TSpecificPage::ReadSpecificTemperatureRelay(uint8_t slot) {
    // Reads only the current output, showing its level as an error level. The action's progress
    // advances only after that read succeeds.
    TDeviceAction action(Form, DeviceActionOptions().Target(slot).Steps(6).ReportConnectError());
    if (!action.Begin())
        return;
    FReads.Begin(slot, Form.SelectionNumber());
    if (action.Command([](CHARTDevice& d) { return d.ReadParamCurrentOut(); }, true)) {
        const CHARTDevice::S_ParamCurrentOut& out = action.Device().FParamCurrentOut;
        ShowCurrentOutput(slot, out.OutputType, out.AlarmLevel, out.LowAlarmCurrent,
                          out.HighAlarmCurrent, false);
        FReads.Filled(slot, ombrel::kSpecificCurrentOut);
        action.Step();
    }
    action.Finish();
}

void TSpecificPage::ReadSpecificPressure(uint8_t slot) {
    using namespace ombrel;
    // Which groups are read, and by which command, comes from PlanPressureRead; the steps below
    // follow the plan group by group within one device action.
    TDeviceAction action(Form, DeviceActionOptions().Target(slot).Steps(6).ReportConnectError());
    if (!action.Begin())
        return;
    CHARTDevice& device = action.Device();
    const SpecificModel model = ModelOf(slot);
    const uint32_t type = model.type;
    const PressureReadPlan plan = PlanPressureRead(model);
    FReads.Begin(slot, Form.SelectionNumber());
    // Reset before the read, so the flag is set to 1 only by a "not implemented" answer from this
    // device's offset-scale command.
    Form.OffsetScaleUnsupported() = 0;
    auto command = [&action](const std::function<int32_t(CHARTDevice&)>& send) {
        return action.Command(send, true);
    };

    // The current output.
    if (plan.currentOutput == CurrentOutputRead::Standard) {
        if (command([](CHARTDevice& d) { return d.ReadParamCurrentOut(); })) {
            const CHARTDevice::S_ParamCurrentOut& out = device.FParamCurrentOut;
            ShowCurrentOutput(slot, out.OutputType, out.AlarmLevel, out.LowAlarmCurrent,
                              out.HighAlarmCurrent, model.Variant1Or3());
            FReads.Filled(slot, kSpecificCurrentOut);
        }
    } else if (plan.currentOutput == CurrentOutputRead::Lumq) {
        if (command([](CHARTDevice& d) { return d.ReadParamCurrentOutLUMQ(); })) {
            const CHARTDevice::S_ParamCurrentOutLUMQ& out = device.FParamCurrentOutLUMQ;
            // The Lumq output-type list is rebuilt from the device's output kind, replacing what
            // PrepareLists set, before the type is selected by its text.
            TcmbxCurrentOutType->clear();
            TcmbxCurrentOutType->addItems(OutputTypesOfKind(out.OutputKind, ListTexts(slot)));
            TcmbxCurrentOutType->setCurrentIndex(-1);
            ShowCurrentOutput(slot, out.OutputType, out.AlarmLevel, out.LowAlarmCurrent,
                              out.HighAlarmCurrent, true);
            // Output type 4 turns the shared loop-current flag off and any other code turns it on.
            // Without either current-output read, an 0xE330 clears the flag and every other type
            // leaves it as it was.
            Form.LoopCurrentOutputOn() = out.OutputType != 4;
            FReads.Filled(slot, kSpecificCurrentOut);
        }
    } else if (type == kTypeE330) {
        // A voltage output: the device has no loop current to show.
        Form.LoopCurrentOutputOn() = false;
    }
    // The step advances whether or not the current-output read succeeded.
    action.Step();

    // The hold after an alarm.
    if (plan.hold) {
        if (command([](CHARTDevice& d) { return d.ReadHoldAlarmCurrentTypeParameters(); })) {
            const CHARTDevice::S_HoldAlarmCurrentType& hold = device.FHoldAlarmCurrentType;
            Form.SelectComboItemByText(TcmbxHoldType,
                                       FromCp1251(device.HoldTypeCodeToText(hold.HoldType)));
            TedaHoldDuration->setText(Fixed(hold.HoldTime, 1));
            FReads.Filled(slot, kSpecificHold);
        }
        // Set even when the hold read fails. It tests the alarm level in both current-output
        // records of the device object, so either kind of current-output read can set it; without
        // a hold plan the flag keeps its earlier value.
        Form.HoldInputsEnabled() = device.FParamCurrentOut.AlarmLevel == 242 ||
                                   device.FParamCurrentOutLUMQ.AlarmLevel == 242;
    }

    // The square-root relation.
    if (plan.sqrtRelation && command([](CHARTDevice& d) { return d.ReadParamSqrtRelation(); })) {
        const CHARTDevice::S_ParamSqrtRelation& sqrt = device.FParamSqrtRelation;
        TcmbxLinearization->setCurrentIndex(-1);
        TcmbxLinearization->setEditText(Fixed(sqrt.Linearization, 3));
        TcmbxThresholdCutoff->setCurrentIndex(-1);
        TcmbxThresholdCutoff->setEditText(Fixed(sqrt.CutoffThreshold, 3));
        TedaHysteresisWidth->setText(General(sqrt.HysteresisWidth));
        FReads.Filled(slot, kSpecificSqrtRelation);
    }

    // The indicator.
    if (plan.indication == IndicationRead::Orn58t) {
        if (command([](CHARTDevice& d) { return d.ReadParamIndicationORN58T(); })) {
            const S_ParamIndicationORN58T& shown = device.FParamIndicationORN58T;
            Form.SelectComboItemByText(TcmbxNumberOfSign, QString::number(shown.digits));
            Form.SelectComboItemByText(
                TcmbxIndicationRegime,
                FromCp1251(device.IndicationRegimeCodeToText(shown.displayMode)));
            FReads.Filled(slot, kSpecificIndication);
        }
    } else if (plan.indication == IndicationRead::Standard) {
        if (command([](CHARTDevice& d) { return d.ReadParamIndication(); })) {
            const S_ParamIndication& shown = device.FParamIndication;
            Form.SelectComboItemByText(TcmbxNumberOfSign, QString::number(shown.digits));
            Form.SelectComboItemByText(
                TcmbxIndicationRegime,
                FromCp1251(type == kTypeE330
                               ? device.IndicationRegimeExtendedCodeToText(shown.displayMode)
                               : device.IndicationRegimeCodeToText(shown.displayMode)));
            FReads.Filled(slot, kSpecificIndication);
        }
    }

    // The protect state.
    if (plan.protectState && command([](CHARTDevice& d) { return d.ReadDeviceInformation(); })) {
        ShowProtectState(device.FDeviceInformation.writeProtectCode);
        FReads.Filled(slot, kSpecificProtectState);
    }

    // The offset scale and its units. An answer "not implemented" is no
    // error: the device has no offset scale.
    if (plan.offsetScale != OffsetScaleRead::None && action.Ok()) {
        bool notImplemented = false;
        action.Unchecked([&notImplemented](CHARTDevice& d) {
            d.ReadOffsetScale();
            notImplemented = IsNotImplementedAnswer(d.GetLastErrorCode(), d.GetResponseCode());
            return 1;
        });
        if (notImplemented) {
            Form.OffsetScaleUnsupported() = 1;
            Form.ShowFieldDeviceStatus(slot);
        } else if (!Form.CheckCommandResult(slot, true)) {
            action.Fail();
        } else {
            TedaOffsetScale->setText(Fixed(device.FOffsetScale, 4));
            FReads.Filled(slot, kSpecificOffsetScale);
            // The unit of the offset scale is that of device variable 0. Either the assigned
            // variables are read through command 50 first, or variables 0 to 3 are read directly.
            if (plan.offsetScale == OffsetScaleRead::AssignedVariables) {
                uint8_t pv = 0, sv = 0, tv = 0, qv = 0;
                if (command([&](CHARTDevice& d) {
                        return d.C50_ReadDynamicVariableAssignments(&pv, &sv, &tv, &qv);
                    }))
                    command([&](CHARTDevice& d) { return d.ReadDeviceVariables(pv, sv, tv, qv); });
            } else {
                command([](CHARTDevice& d) { return d.ReadDeviceVariables0123(); });
            }
            // The unit label is written, in parentheses, only while the action is still Ok, so a
            // failed variables read leaves it empty from ClearSpecificFields.
            if (action.Ok())
                TlblOffsetScaleEngCode->setText(
                    "(" +
                    FromCp1251(
                        device.UnitCodeToText(device.FDeviceVariables.Variables[0].unitsCode)) +
                    ")");
        }
    }

    // The reed-switch lock; the device needs a pause before the next command.
    if (plan.reedSwitchLock) {
        uint8_t status = 0;
        if (command(
                [&status](CHARTDevice& d) { return d.C192_ReadLockStatusReedSwitch(&status); })) {
            // The lock byte is kept in the protection record's access field. Any nonzero byte
            // shows item 1 of the list and zero shows item 0. The step and the 100 ms pause follow
            // only a successful read.
            device.FParamProtection.access = status;
            TcmbxBlockingReedSwitchORN47KR->setCurrentIndex(status != 0 ? 1 : 0);
            FReads.Filled(slot, kSpecificReedSwitchLock);
            action.Step();
            platform::WaitMs(100);
        }
    }

    // Protection, or the 0xF962's detailed status.
    if (plan.protection == ProtectionRead::DetailedStatus) {
        // A two-byte buffer is passed with its size; both bytes start at zero and are shown only
        // after a successful read.
        uint8_t status[2] = {0, 0};
        uint32_t length = 0;
        if (command([&](CHARTDevice& d) {
                return d.C194_ReadDetailedStatusDevice(status, sizeof status, &length);
            }))
            ShowDetailedStatus(status[0], status[1]);
    } else {
        // lumqButton stays 0 for the non-Lumq protection reads but is still passed to
        // DecodeProtection.
        uint8_t lumqButton = 0;
        bool read = false;
        if (plan.protection == ProtectionRead::Lumq) {
            read = command([&lumqButton](CHARTDevice& d) {
                return d.C134_ReadParamProtection_LUMQ(&lumqButton);
            });
            // Kept where the writer compares the access byte with it.
            if (read)
                device.FParamProtection.access = lumqButton;
        } else if (plan.protection == ProtectionRead::Orn58t) {
            read = command([](CHARTDevice& d) { return d.ReadParamProtectionORN58T(); });
        } else {
            read = command([](CHARTDevice& d) { return d.ReadParamProtection(); });
        }
        if (read) {
            const ProtectionShown shown = DecodeProtection(
                model, device.FParamProtection, device.FParamProtectionORN58T, lumqButton);
            // Each part DecodeProtection returns is optional, and only the parts present reach the
            // page; absent ones stay cleared.
            if (shown.digits) {
                const auto edits = PasswdDigits();
                for (std::size_t i = 0; i < edits.size(); ++i)
                    edits[i]->setText(QString::number((*shown.digits)[i]));
            }
            // A code beyond the list shows no item. For example, code 3 in a list of 3 items gives
            // −1.
            if (shown.writeProtection)
                TcmbxWriteProtection->setCurrentIndex(
                    *shown.writeProtection < TcmbxWriteProtection->count() ? *shown.writeProtection
                                                                           : -1);
            if (shown.reedAccess)
                Form.SelectComboItemByText(
                    TcmbxMagneticReed,
                    FromCp1251(device.MagneticReedAccessCodeToText(*shown.reedAccess)));
            if (shown.buttonAccess)
                Form.SelectComboItemByText(
                    TcmbxButton, FromCp1251(device.ButtonAccessCodeToText(*shown.buttonAccess)));
            FReads.Filled(slot, kSpecificProtection);
        }
    }

    // The offset of the current output.
    if (plan.currentOutputOffset &&
        command([](CHARTDevice& d) { return d.ReadOffsetScaleCurrentOutput(); })) {
        // The current-output offset is shown with 4 decimals, like the offset scale.
        TedaOffsetScaleCurrentOutput->setText(Fixed(device.FOffsetScaleCurrentOutput, 4));
        FReads.Filled(slot, kSpecificCurrentOffset);
    }
    action.Finish();
}

// Code 1 shows item 0 and any other code shows item 1; for example, code 0 shows item 1.
void TSpecificPage::ShowProtectState(uint8_t writeProtectCode) {
    TcmbxProtectState->setCurrentIndex(writeProtectCode == 1 ? 0 : 1);
    // Records the item actually shown so ChangeProtectState can put it back when a change is not
    // carried out. An empty list leaves −1 here.
    FProtectStateShown = TcmbxProtectState->currentIndex();
}
