/*
 * Builds the Qt page for one device's voltage output and runs the read, write and fixed-voltage
 * actions on it. Build lays out two columns of group boxes, ConnectHandlers wires each control to
 * its handler, and the sheet-show hook may start a read and then resets procedures. A read fills
 * the device object for the action's slot, records in FOutputReads and FOutputReadFrom which
 * device was read, then shows the values. A write is refused without that record; otherwise it
 * plans changes from stored against page values, sends only the marked parts, stores the outcome
 * and reads back. Lock and Unlock bracket every device action.
 */
#include "VoltageOutputPage.h"
#include "VoltageOutputTexts.h"

#include "DeviceAction.h"
#include "FloatKeyFilter.h"
#include "Ombrel_PRG.h"
#include "TextCodec.h"
#include "VclControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

namespace vo = ombrel::voltageoutput;
using namespace ombrel::voltageoutput::texts;

namespace {

// Title handed to the action's Finish each time a fixed voltage, or zero to leave the mode, is
// sent.
const char* const kFixedCaption = "Фиксированное напряжение";

using P = TVoltageOutputPage;
// Pointers-to-member, one per preset radio button, in the order of vo::Presets(): index i selects
// both the button and that preset's caption, name and volts, so the two tables must stay in the
// same order.
const std::array<QRadioButton * TVoltageOutputPage::*, vo::kPresetCount> kPresetMembers = {
    &P::Trdbtnm_0_5V, &P::Trdbtnm_0_8V, &P::Trdbtnm_1_0V, &P::Trdbtnm_1_4V, &P::Trdbtnm_1_5V,
    &P::Trdbtnm_2_0V, &P::Trdbtnm_2_5V, &P::Trdbtnm_2_6V, &P::Trdbtnm_3_0V, &P::Trdbtnm_3_2V,
    &P::Trdbtnm_3_5V, &P::Trdbtnm_4_0V, &P::Trdbtnm_4_5V, &P::Trdbtnm_5_0V};

} // namespace

// ------------------------------------------------------------ controls

TVoltageOutputPage::TVoltageOutputPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TVoltageOutputPage") {
    // Build must run first: it creates every widget that ConnectHandlers connects and that
    // PresetButtons reads.
    Build();
    ConnectHandlers();
    // The hook runs on each showing of the sheet, not only the first.
    OnSheetShow([this] { TtbshtUnifiedSignalShow(); });
}

void TVoltageOutputPage::Build() {
    auto* page = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    // Equal stretch factors give the two columns equal width.
    page->addLayout(left, 1);
    page->addLayout(right, 1);
    BuildOutputGroups(left);
    BuildFixedVoltageGroup(left);
    BuildCalibrationGroup(right);
    BuildAdjustmentGroup(right);
    // The trailing stretches keep the groups packed at the top of each column.
    left->addStretch(1);
    right->addStretch(1);
    // Called directly so the custom-voltage edit starts disabled and greyed before any radio
    // button is checked.
    TrdbtnPresetClick();
    // The point and abort buttons act only while a procedure waits.
    for (QPushButton* b : {TsbFixedVoltageFirst, TsbFixedVoltageSecond,
                           TsbFixedVoltageCalibrationAbort, TsbAdjustmentFixedVoltageFirst,
                           TsbAdjustmentFixedVoltageSecond, TsbFixedVoltageAdjustmentAbort})
        b->setEnabled(false);
    // The number edits filter their keys (the low error voltage takes any).
    for (QLineEdit* edit :
         {TedaErrorHi, TeditFixedVoltage, TedaCalibrVoltageCoeffA, TedaCalibrVoltageCoeffB,
          TedaAdjustmentVoltageFirst, TedaAdjustmentVoltageSecond})
        Form.FloatKeys()->Install(edit);
}

// Fills the output-signal group (type, error level, low and high error voltage in a four-row grid)
// and the read/write action buttons, and appends both to the given column.
void TVoltageOutputPage::BuildOutputGroups(QBoxLayout* column) {
    TgrbxVoltageDeviceParametresSpecific =
        Named(new QGroupBox(" Выходной сигнал "), "TgrbxVoltageDeviceParametresSpecific");
    auto* grid = new QGridLayout(TgrbxVoltageDeviceParametresSpecific);
    TcmbxOutType = Named(new QComboBox, "TcmbxOutType");
    TcmbxErrorLevel = Named(new QComboBox, "TcmbxErrorLevel");
    TedaErrorLow = Named(new QLineEdit, "TedaErrorLow");
    TedaErrorHi = Named(new QLineEdit, "TedaErrorHi");
    grid->addWidget(new QLabel("Тип унифицированного сигнала"), 0, 0);
    grid->addWidget(TcmbxOutType, 0, 1);
    grid->addWidget(new QLabel("Уровень напряжения ошибки"), 1, 0);
    grid->addWidget(TcmbxErrorLevel, 1, 1);
    grid->addWidget(new QLabel("Значение напряжения ошибки Lo (В)"), 2, 0);
    grid->addWidget(TedaErrorLow, 2, 1);
    grid->addWidget(new QLabel("Значение напряжения ошибки Hi (В)"), 3, 0);
    grid->addWidget(TedaErrorHi, 3, 1);
    column->addWidget(TgrbxVoltageDeviceParametresSpecific);

    TgrbxUnifiedSignalEvent = Named(new QGroupBox(" Действия "), "TgrbxUnifiedSignalEvent");
    auto* actions = new QHBoxLayout(TgrbxUnifiedSignalEvent);
    TsbUnifiedSignalReadParametres =
        Named(new QPushButton("Чтение параметров"), "TsbUnifiedSignalReadParametres");
    TsbUnifiedSignalWriteParametres =
        Named(new QPushButton("Запись параметров"), "TsbUnifiedSignalWriteParametres");
    actions->addWidget(TsbUnifiedSignalReadParametres);
    actions->addWidget(TsbUnifiedSignalWriteParametres);
    column->addWidget(TgrbxUnifiedSignalEvent);
}

// Lays out the preset radio buttons, the custom choice with its edit, and the set and leave
// buttons in one grid.
void TVoltageOutputPage::BuildFixedVoltageGroup(QBoxLayout* column) {
    TgrbxFixedLoopVoltage =
        Named(new QGroupBox(" Режим фиксированного напряжения"), "TgrbxFixedLoopVoltage");
    auto* grid = new QGridLayout(TgrbxFixedLoopVoltage);
    const auto& presets = vo::Presets();
    for (std::size_t i = 0; i < vo::kPresetCount; ++i) {
        // A reference to the member chosen by the table, so the assignment below sets the page's
        // own field.
        QRadioButton*& button = this->*kPresetMembers[i];
        button = Named(new QRadioButton(QString::fromUtf8(presets[i].caption)), presets[i].name);
        // Presets run column-major in seven rows: index i goes to row i % 7, column i / 7, so i =
        // 8 lands at row 1, column 1, leaving rows 7 and 8 for the custom choice and the buttons.
        grid->addWidget(button, static_cast<int>(i % 7), static_cast<int>(i / 7));
    }
    TrdbtnCustomVoltage = Named(new QRadioButton("Другой"), "TrdbtnCustomVoltage");
    TeditFixedVoltage = Named(new QLineEdit("0.0"), "TeditFixedVoltage");
    grid->addWidget(TrdbtnCustomVoltage, 7, 0);
    grid->addWidget(TeditFixedVoltage, 7, 1);
    TsbSetFixedVoltage = Named(new QPushButton("Установить"), "TsbSetFixedVoltage");
    TsbResetFixedVoltage = Named(new QPushButton("Выйти из режима"), "TsbResetFixedVoltage");
    grid->addWidget(TsbSetFixedVoltage, 8, 0);
    grid->addWidget(TsbResetFixedVoltage, 8, 1);
    column->addWidget(TgrbxFixedLoopVoltage);
}

// The calibration group nests two boxes in a vertical layout, coefficients A/B with read/write and
// then the two-point calibration with start/abort; FormCreate switches the whole group's
// visibility.
void TVoltageOutputPage::BuildCalibrationGroup(QBoxLayout* column) {
    TgrbxOutputVoltage = Named(new QGroupBox("Градуировка выхода"), "TgrbxOutputVoltage");
    // The coefficients above the calibration, so that both fit the column.
    auto* output = new QVBoxLayout(TgrbxOutputVoltage);

    TgrbxCalibrCoeffVoltage =
        Named(new QGroupBox(" Градуировочные коэффициенты "), "TgrbxCalibrCoeffVoltage");
    auto* coeff = new QGridLayout(TgrbxCalibrCoeffVoltage);
    TedaCalibrVoltageCoeffA = Named(new QLineEdit, "TedaCalibrVoltageCoeffA");
    TedaCalibrVoltageCoeffB = Named(new QLineEdit, "TedaCalibrVoltageCoeffB");
    TsbCalibrVoltageCoeffRead = Named(new QPushButton("Чтение"), "TsbCalibrVoltageCoeffRead");
    TsbCalibrVoltageCoeffWrite = Named(new QPushButton("Запись"), "TsbCalibrVoltageCoeffWrite");
    coeff->addWidget(new QLabel("Коэффициент A"), 0, 0);
    coeff->addWidget(TedaCalibrVoltageCoeffA, 0, 1);
    coeff->addWidget(new QLabel("Коэффициент B"), 1, 0);
    coeff->addWidget(TedaCalibrVoltageCoeffB, 1, 1);
    coeff->addWidget(TsbCalibrVoltageCoeffRead, 2, 0);
    coeff->addWidget(TsbCalibrVoltageCoeffWrite, 2, 1);
    output->addWidget(TgrbxCalibrCoeffVoltage);

    TgrbxCalibrationVoltage =
        Named(new QGroupBox(" Градуировка напряжения"), "TgrbxCalibrationVoltage");
    auto* cal = new QGridLayout(TgrbxCalibrationVoltage);
    // Initial captions only: TcmbxOutTypeChange replaces them with the range's calibration points
    // when the range row gives them.
    TsbFixedVoltageFirst = Named(new QPushButton("1 В"), "TsbFixedVoltageFirst");
    TsbFixedVoltageSecond = Named(new QPushButton("5 В"), "TsbFixedVoltageSecond");
    TedaLoopVoltageFirst = Named(new QLineEdit, "TedaLoopVoltageFirst");
    TedaLoopVoltageSecond = Named(new QLineEdit, "TedaLoopVoltageSecond");
    TsbFixedVoltageCalibration = Named(new QPushButton(kStart), "TsbFixedVoltageCalibration");
    TsbFixedVoltageCalibrationAbort =
        Named(new QPushButton("Отмена"), "TsbFixedVoltageCalibrationAbort");
    cal->addWidget(TsbFixedVoltageFirst, 0, 0);
    cal->addWidget(TedaLoopVoltageFirst, 0, 1);
    cal->addWidget(TsbFixedVoltageSecond, 1, 0);
    cal->addWidget(TedaLoopVoltageSecond, 1, 1);
    cal->addWidget(TsbFixedVoltageCalibration, 2, 0);
    cal->addWidget(TsbFixedVoltageCalibrationAbort, 2, 1);
    output->addWidget(TgrbxCalibrationVoltage);
    column->addWidget(TgrbxOutputVoltage);
}

// The adjustment point captions set here are replaced by the range's trim points on each type
// change.
void TVoltageOutputPage::BuildAdjustmentGroup(QBoxLayout* column) {
    TgrbxAdjustmentOutputVoltage =
        Named(new QGroupBox("Подстройка напряжения"), "TgrbxAdjustmentOutputVoltage");
    auto* adj = new QGridLayout(TgrbxAdjustmentOutputVoltage);
    TsbAdjustmentFixedVoltageFirst =
        Named(new QPushButton("1 В"), "TsbAdjustmentFixedVoltageFirst");
    TsbAdjustmentFixedVoltageSecond =
        Named(new QPushButton("3 В"), "TsbAdjustmentFixedVoltageSecond");
    TedaAdjustmentVoltageFirst = Named(new QLineEdit, "TedaAdjustmentVoltageFirst");
    TedaAdjustmentVoltageSecond = Named(new QLineEdit, "TedaAdjustmentVoltageSecond");
    TsbFixedVoltageAdjustmentStart =
        Named(new QPushButton(kStart), "TsbFixedVoltageAdjustmentStart");
    TsbFixedVoltageAdjustmentAbort =
        Named(new QPushButton("Отмена"), "TsbFixedVoltageAdjustmentAbort");
    adj->addWidget(TsbAdjustmentFixedVoltageFirst, 0, 0);
    adj->addWidget(TedaAdjustmentVoltageFirst, 0, 1);
    adj->addWidget(TsbAdjustmentFixedVoltageSecond, 1, 0);
    adj->addWidget(TedaAdjustmentVoltageSecond, 1, 1);
    adj->addWidget(TsbFixedVoltageAdjustmentStart, 2, 0);
    adj->addWidget(TsbFixedVoltageAdjustmentAbort, 2, 1);
    column->addWidget(TgrbxAdjustmentOutputVoltage);
}

// Connects every preset and the custom choice, the type combo, and each push button to its
// handler.
void TVoltageOutputPage::ConnectHandlers() {
    for (QRadioButton* preset : PresetButtons())
        connect(preset, &QRadioButton::clicked, this, &P::TrdbtnPresetClick);
    connect(TrdbtnCustomVoltage, &QRadioButton::clicked, this, &P::TrdbtnCustomVoltageClick);
    // QComboBox::activated fires only on a user's choice, not on clear or setCurrentIndex, so
    // ShowOutput filling the combo does not call the handler; UnlockUnifiedSignalPage calls it
    // directly instead.
    connect(TcmbxOutType, &QComboBox::activated, this, &P::TcmbxOutTypeChange);
    // Binds one button's clicked signal to a handler taking no arguments; Qt lets the signal's
    // bool go unused.
    auto on = [this](QPushButton* b, void (TVoltageOutputPage::*handler)()) {
        connect(b, &QPushButton::clicked, this, handler);
    };
    on(TsbUnifiedSignalReadParametres, &P::TsbUnifiedSignalReadParametresClick);
    on(TsbUnifiedSignalWriteParametres, &P::TsbUnifiedSignalWriteParametresClick);
    on(TsbSetFixedVoltage, &P::TsbSetFixedVoltageClick);
    on(TsbResetFixedVoltage, &P::TsbResetFixedVoltageClick);
    on(TsbCalibrVoltageCoeffRead, &P::TsbCalibrVoltageCoeffReadClick);
    on(TsbCalibrVoltageCoeffWrite, &P::TsbCalibrVoltageCoeffWriteClick);
    on(TsbFixedVoltageAdjustmentStart, &P::TsbFixedVoltageAdjustmentStartClick);
    on(TsbFixedVoltageAdjustmentAbort, &P::TsbFixedVoltageAdjustmentAbortClick);
    on(TsbAdjustmentFixedVoltageFirst, &P::TsbAdjustmentFixedVoltageFirstClick);
    on(TsbAdjustmentFixedVoltageSecond, &P::TsbAdjustmentFixedVoltageSecondClick);
    on(TsbFixedVoltageCalibration, &P::TsbFixedVoltageCalibrationClick);
    on(TsbFixedVoltageCalibrationAbort, &P::TsbFixedVoltageCalibrationAbortClick);
    on(TsbFixedVoltageFirst, &P::TsbFixedVoltageFirstClick);
    on(TsbFixedVoltageSecond, &P::TsbFixedVoltageSecondClick);
}

// Reads each preset field through kPresetMembers, in table order; the result holds the buttons
// only once Build has set those fields.
std::array<QRadioButton*, vo::kPresetCount> TVoltageOutputPage::PresetButtons() const {
    std::array<QRadioButton*, vo::kPresetCount> buttons{};
    for (std::size_t i = 0; i < vo::kPresetCount; ++i)
        buttons[i] = this->*kPresetMembers[i];
    return buttons;
}

// Only the calibration group depends on service mode; every other group stays visible.
void TVoltageOutputPage::FormCreate(bool serviceMode) {
    TgrbxOutputVoltage->setVisible(serviceMode);
}

// ------------------------------------------------------ the device

vo::OutputValues TVoltageOutputPage::StoredValues(uint8_t slot) {
    // Copies the four output fields the device object holds for this slot; LowAlarmCurrent and
    // HighAlarmCurrent carry the low and high error values.
    const auto& p = Form.Device(slot).FParamCurrentOutLUMQ;
    return {p.OutputType, p.AlarmLevel, p.LowAlarmCurrent, p.HighAlarmCurrent};
}

// The inverse of StoredValues: it changes only the device object, and nothing goes to the device.
void TVoltageOutputPage::Store(uint8_t slot, const vo::OutputValues& values) {
    auto& p = Form.Device(slot).FParamCurrentOutLUMQ;
    p.OutputType = values.type;
    p.AlarmLevel = values.level;
    p.LowAlarmCurrent = values.low;
    p.HighAlarmCurrent = values.high;
}

// Opens a read record for the slot tied to the current selection number and empties the key of the
// device read, so a read that fails leaves no key behind.
void TVoltageOutputPage::OutputReadBegins(uint8_t slot) {
    FOutputReads.Begin(slot, Form.SelectionNumber());
    FOutputReadFrom[slot] = {};
}

// Marks the output part as read and remembers the key of the device, which TypeRead and
// DeviceSelected compare later.
void TVoltageOutputPage::OutputRead(uint8_t slot) {
    FOutputReads.Filled(slot, kReadOutput);
    FOutputReadFrom[slot] = KeyOf(slot);
}

// True at once when the current selection's record has the output bit.
bool TVoltageOutputPage::TypeRead(uint8_t slot, const DeviceKey& procedure) const {
    if (FOutputReads.Of(slot, Form.SelectionNumber()) & kReadOutput)
        return true;
    // Otherwise true only when the procedure's key is bound to this very slot, equals the key kept
    // by the last successful read, and SameDevice accepts it, which covers a procedure begun under
    // an earlier selection.
    return procedure.Bound() && procedure.slot == slot && FOutputReadFrom[slot] == procedure &&
           SameDevice(procedure);
}

// Every device object holds the same output-type table: the first one serves
// the lookups.
uint8_t TVoltageOutputPage::ShownType() const {
    // The combo text is converted to cp1251 before the lookup, the encoding the device's type
    // table is looked up in.
    return Form.Device(0).OutputTypeTextToCode(ToCp1251(TcmbxOutType->currentText()));
}

// The reverse lookup: the code's name, converted back from cp1251, picks the combo item with that
// text.
void TVoltageOutputPage::SelectType(uint8_t code) {
    Form.SelectComboItemByText(TcmbxOutType, FromCp1251(Form.Device(0).OutputTypeCodeToText(code)));
}

// ------------------------------------------------------ lock and show

void TVoltageOutputPage::LockUnifiedSignalPage() {
    // Every interactive control is disabled, including those of both procedures, so no handler can
    // start while an action holds the device.
    for (QWidget* w : std::initializer_list<QWidget*>{TcmbxOutType,
                                                      TcmbxErrorLevel,
                                                      TedaErrorLow,
                                                      TedaErrorHi,
                                                      TrdbtnCustomVoltage,
                                                      TeditFixedVoltage,
                                                      TsbResetFixedVoltage,
                                                      TsbSetFixedVoltage,
                                                      TsbAdjustmentFixedVoltageFirst,
                                                      TsbAdjustmentFixedVoltageSecond,
                                                      TedaAdjustmentVoltageFirst,
                                                      TedaAdjustmentVoltageSecond,
                                                      TsbFixedVoltageAdjustmentStart,
                                                      TsbFixedVoltageAdjustmentAbort,
                                                      TedaCalibrVoltageCoeffA,
                                                      TedaCalibrVoltageCoeffB,
                                                      TsbCalibrVoltageCoeffRead,
                                                      TsbCalibrVoltageCoeffWrite,
                                                      TsbFixedVoltageFirst,
                                                      TsbFixedVoltageSecond,
                                                      TedaLoopVoltageFirst,
                                                      TedaLoopVoltageSecond,
                                                      TsbFixedVoltageCalibration,
                                                      TsbFixedVoltageCalibrationAbort})
        w->setEnabled(false);
    // Presets are disabled on their own because they are held in the table, not in fields listed
    // above.
    for (QRadioButton* preset : PresetButtons())
        preset->setEnabled(false);
}

void TVoltageOutputPage::UnlockUnifiedSignalPage() {
    // Only the controls a user starts from are enabled; point buttons, abort buttons and the
    // measured-value edits stay as Lock left them.
    for (QWidget* w : std::initializer_list<QWidget*>{
             TcmbxOutType, TcmbxErrorLevel, TedaErrorLow, TedaErrorHi, TrdbtnCustomVoltage,
             TeditFixedVoltage, TsbResetFixedVoltage, TsbSetFixedVoltage,
             TsbFixedVoltageAdjustmentStart, TedaCalibrVoltageCoeffA, TedaCalibrVoltageCoeffB,
             TsbCalibrVoltageCoeffRead, TsbCalibrVoltageCoeffWrite, TsbFixedVoltageCalibration})
        w->setEnabled(true);
    for (QRadioButton* preset : PresetButtons())
        preset->setEnabled(true);
    // Reapplies the type-dependent captions and preset enables, narrowing the loop above that
    // enabled every preset.
    TcmbxOutTypeChange();
}

void TVoltageOutputPage::TcmbxOutTypeChange() {
    // ShownType reads the combo, so an empty combo (as after a change of device) yields whatever
    // code the table gives for empty text.
    const uint8_t code = ShownType();
    const std::optional<vo::RangeRow> range = vo::RangeOf(code);
    // Without a range row for the code nothing changes: the captions and preset enables stay as
    // they were.
    if (!range)
        return;
    TsbAdjustmentFixedVoltageFirst->setText(QString::fromUtf8(range->trimFirst));
    TsbAdjustmentFixedVoltageSecond->setText(QString::fromUtf8(range->trimSecond));
    // The adjustment captions always follow the range, the calibration captions only when the row
    // has calFirst.
    if (range->calFirst) {
        TsbFixedVoltageFirst->setText(QString::fromUtf8(range->calFirst));
        TsbFixedVoltageSecond->setText(QString::fromUtf8(range->calSecond));
    }
    // One enable flag per preset for this output type, applied by index to the buttons in table
    // order.
    const auto enabled = vo::PresetsEnabledFor(code);
    const auto buttons = PresetButtons();
    for (std::size_t i = 0; i < vo::kPresetCount; ++i)
        buttons[i]->setEnabled((*enabled)[i]);
}

void TVoltageOutputPage::TtbshtUnifiedSignalShow() {
    // The device list lies on another tab: a click on the line of the device
    // a procedure waits on shows this page again, and changes nothing for it.
    if (ProcedureWaitsOnSelected())
        return;
    // The auto-read option runs a full read, which itself locks and then unlocks the page.
    if (Form.AutoReadDeviceParametres())
        TsbUnifiedSignalReadParametresClick();
    // Reached only when no procedure waits on the selected device, so any procedure under way is
    // dropped when the page is shown.
    ResetProcedures();
}

// True when a voltage adjustment runs on the selected device, or a voltage calibration does.
bool TVoltageOutputPage::ProcedureWaitsOnSelected() const {
    return (Form.AdjustingVoltage() && IsSelected(FAdjustmentDevice)) ||
           (Form.CalibratingVoltage() && IsSelected(FCalibrationDevice));
}

// Adjustment controls are reset by ResetAdjustmentControls; the rest of this method clears the
// calibration state.
void TVoltageOutputPage::ResetProcedures() {
    ResetAdjustmentControls();
    // CalibratingVoltage() returns a reference, so this clears the form-wide calibration flag
    // itself.
    Form.CalibratingVoltage() = 0;
    FCalibrationDevice = {};
    for (QPushButton* b :
         {TsbFixedVoltageFirst, TsbFixedVoltageSecond, TsbFixedVoltageCalibrationAbort})
        b->setEnabled(false);
    // The start button gets back its start caption; the measured edits are emptied and disabled.
    TsbFixedVoltageCalibration->setText(kStart);
    for (QLineEdit* edit : {TedaLoopVoltageFirst, TedaLoopVoltageSecond}) {
        edit->setEnabled(false);
        edit->clear();
    }
}

// ----------------------------------------------------- read and write

void TVoltageOutputPage::TsbUnifiedSignalReadParametresClick() {
    UseDecimalPoint();
    TDeviceAction action(Form, DeviceActionOptions().Steps(6).ReportConnectError());
    // A false Begin means the action never started, so the page is left unlocked.
    if (!action.Begin())
        return;
    LockUnifiedSignalPage();
    // A port that does not open leaves the page locked (the action still
    // closes the port and resumes the modem tool).
    if (!action.Connected())
        return;
    // The slot comes from the action, so the record and the values go to the device the action
    // addressed.
    const uint8_t slot = action.Slot();
    // Opened before the command so that a failed read leaves the output bit unset and the key
    // empty.
    OutputReadBegins(slot);
    const bool ok = action.Command([](CHARTDevice& d) { return d.ReadParamCurrentOutLUMQ(); });
    action.Step();
    if (ok) {
        OutputRead(slot);
        // When the form reports no voltage output, the values are stored and marked as read but
        // not shown.
        if (Form.VoltageOutput())
            ShowOutput(slot);
    }
    action.Step();
    action.Finish();
    UnlockUnifiedSignalPage();
}

// Fills the page from the values held in the device object for the slot, which a read has just
// filled.
void TVoltageOutputPage::ShowOutput(uint8_t slot) {
    CHARTDevice& d = Form.Device(slot);
    const auto& p = d.FParamCurrentOutLUMQ;
    TcmbxOutType->clear();
    // The combo is refilled from kVoltageTypes only for the voltage output kind; otherwise it
    // stays empty and the selection below finds nothing.
    if (p.OutputKind == vo::kVoltageOutputKind)
        for (uint8_t code : vo::kVoltageTypes)
            TcmbxOutType->addItem(FromCp1251(d.OutputTypeCodeToText(code)));
    // Adding the first item to an empty combo selects it, so the selection is cleared first and a
    // failed match leaves no item chosen.
    TcmbxOutType->setCurrentIndex(-1);
    SelectType(p.OutputType);
    Form.SelectComboItemByText(TcmbxErrorLevel,
                               FromCp1251(d.AlarmSelectionCodeToText(p.AlarmLevel)));
    // The error values are formatted by vo::ErrorVoltageText and converted for the edits by Text.
    TedaErrorLow->setText(Text(vo::ErrorVoltageText(p.LowAlarmCurrent)));
    TedaErrorHi->setText(Text(vo::ErrorVoltageText(p.HighAlarmCurrent)));
}

void TVoltageOutputPage::DeviceSelected(bool another) {
    // The coefficients are cleared on every selection, even when the same device is chosen again.
    TedaCalibrVoltageCoeffA->clear();
    TedaCalibrVoltageCoeffB->clear();
    FCoefficientsShownFor = {};
    // A read of a device that no longer holds its slot tells nothing of the
    // one there now.
    for (DeviceKey& read : FOutputReadFrom)
        if (read.Bound() && KeyOf(read.slot) != read)
            read = {};
    // With the same device still selected, the shown output fields are kept.
    if (!another)
        return;
    // The output of the device before is shown no longer: a read of this one
    // fills it, and until then the page shows no type to save or write back.
    TcmbxOutType->clear();
    TcmbxErrorLevel->setCurrentIndex(-1);
    TedaErrorLow->clear();
    TedaErrorHi->clear();
}

void TVoltageOutputPage::TsbUnifiedSignalWriteParametresClick() {
    UseDecimalPoint();
    TDeviceAction action(Form,
                         DeviceActionOptions().Steps(6).StepBeforeFirst().ReportConnectError());
    if (!action.Begin())
        return;
    LockUnifiedSignalPage();
    if (!action.Connected())
        return;
    action.Step();
    const uint8_t slot = action.Slot();
    CHARTDevice& d = Form.Device(slot);
    bool written = false;
    bool refused = false;
    if (Form.VoltageOutput()) {
        // What goes out is compared with what a read of this device gave.
        if (!(FOutputReads.Of(slot, Form.SelectionNumber()) & kReadOutput)) {
            ReportNotRead();
            action.Fail();
            refused = true;
        } else {
            vo::PageValues page;
            // The combo texts go through the device's own tables; an edit that does not parse
            // leaves page.low or page.high unassigned.
            page.type = d.OutputTypeTextToCode(ToCp1251(TcmbxOutType->currentText()));
            page.level = d.AlarmSelectionTextToCode(ToCp1251(TcmbxErrorLevel->currentText()));
            float low = 0;
            float high = 0;
            if (Form.ReadFloatFromEdit(TedaErrorLow, low))
                page.low = low;
            if (Form.ReadFloatFromEdit(TedaErrorHi, high))
                page.high = high;
            const vo::OutputValues stored = StoredValues(slot);
            // The plan compares stored with page values; commands go out only for a valid plan
            // with something to send.
            const vo::WritePlan plan = vo::PlanOutputWrite(stored, page);
            if (plan.valid && (plan.sendType || plan.sendAlarm)) {
                // The operation's name stands while its commands go out.
                Form.TMainFormStatusBar->setPanelText(3, "Запись параметров");
                // The write commands take no arguments, so the planned values must sit in the
                // device object before they run.
                Store(slot, plan.values);
                bool typePassed = false;
                bool alarmPassed = false;
                if (plan.sendType)
                    typePassed = action.Command(
                        [](CHARTDevice& x) { return x.WriteLoopCurrentTypeOutput(); });
                if (plan.sendAlarm)
                    alarmPassed = action.Command(
                        [](CHARTDevice& x) { return x.WriteAlarmCurrentParameters(); });
                written = true;
                // Afterwards the device object is set from ValuesAfterWrite, given the old values,
                // the plan and which commands passed.
                Store(slot, vo::ValuesAfterWrite(stored, plan, typePassed, alarmPassed));
                Form.TMainFormStatusBar->setPanelText(3, QString());
            }
        }
    }
    const bool ok = action.Finish();
    UnlockUnifiedSignalPage();
    // A completed write is followed by a fresh read that shows what the device now holds.
    if (ok && written)
        TsbUnifiedSignalReadParametresClick();
    else if (!written && !refused && action.Connected())
        MessageBoxCentered(&Form, "Нет изменений на странице. Запись в прибор не проводилась.",
                           "Нет изменений на странице.", MB_OK | MB_ICONINFORMATION);
}

// ------------------------------------------------------- fixed voltage

void TVoltageOutputPage::TrdbtnPresetClick() {
    // Choosing a preset disables the custom edit and gives it the button-face colour.
    TeditFixedVoltage->setEnabled(false);
    SetControlColor(TeditFixedVoltage, clBtnFace);
}

void TVoltageOutputPage::TrdbtnCustomVoltageClick() {
    // The custom choice enables the edit and restores the window colour.
    TeditFixedVoltage->setEnabled(true);
    SetControlColor(TeditFixedVoltage, clWindow);
}

// The first checked preset wins; the custom edit is read only when no preset is checked. False
// when nothing is checked or the edit does not parse.
bool TVoltageOutputPage::GetFixedVoltagePreset(float& volts) {
    const auto buttons = PresetButtons();
    for (std::size_t i = 0; i < vo::kPresetCount; ++i)
        if (buttons[i]->isChecked()) {
            volts = vo::Presets()[i].volts;
            return true;
        }
    if (TrdbtnCustomVoltage->isChecked())
        return Form.ReadFloatFromEdit(TeditFixedVoltage, volts);
    return false;
}

// Sends one set command carrying the volts and leaves the outcome to Finish with the given text;
// false when Begin does not start the action.
bool TVoltageOutputPage::SendFixedVoltage(float volts, uint8_t target, const QString& text) {
    TDeviceAction action(Form, DeviceActionOptions().SlotFirst().Target(target));
    if (!action.Begin())
        return false;
    action.Command([volts](CHARTDevice& d) { return d.C40_SetCurrent(volts); });
    return action.Finish(text, kFixedCaption);
}

void TVoltageOutputPage::TsbSetFixedVoltageClick() {
    // With no device line selected in the list, nothing is sent.
    if (Form.TlbxDevicesList->currentRow() < 0)
        return;
    float volts = 0;
    // Nothing is sent when no voltage is chosen or the custom value does not parse.
    if (!GetFixedVoltagePreset(volts))
        return;
    SendFixedVoltage(volts, ombrel::kNoSlot, "Фиксированное напряжения установлено.");
}

void TVoltageOutputPage::TsbResetFixedVoltageClick() {
    if (Form.TlbxDevicesList->currentRow() < 0)
        return;
    // Sending zero volts takes the output out of fixed-voltage mode, with the kFixedOff text as
    // the message.
    SendFixedVoltage(0.0f, ombrel::kNoSlot, kFixedOff);
}
