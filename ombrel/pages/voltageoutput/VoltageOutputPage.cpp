#include "VoltageOutputPage.h"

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

namespace {

const char* const kStart = "Запуск";
const char* const kFixedCaption = "Фиксированное напряжение";
const char* const kFixedOff = "Режим фиксированного напряжения отключен.";
const char* const kAdjustmentCaption = "Подстройка напряжения";
const char* const kCalibrationCaption = "Градуировка напряжения";
const char* const kWarning = "Внимание!";
const char* const kSwitchError = "Ошибка установки типа унифицированного сигнала. Проверти связь с "
                                 "прибором и попробуйте еще раз.";
const char* const kPreviousTypeError =
    "Ошибка установки предыдущего типа унифицированного сигнала. "
    "Самостоятельно измените тип на требуемый.";

using P = TVoltageOutputPage;
const std::array<QRadioButton * TVoltageOutputPage::*, vo::kPresetCount> kPresetMembers = {
    &P::Trdbtnm_0_5V, &P::Trdbtnm_0_8V, &P::Trdbtnm_1_0V, &P::Trdbtnm_1_4V, &P::Trdbtnm_1_5V,
    &P::Trdbtnm_2_0V, &P::Trdbtnm_2_5V, &P::Trdbtnm_2_6V, &P::Trdbtnm_3_0V, &P::Trdbtnm_3_2V,
    &P::Trdbtnm_3_5V, &P::Trdbtnm_4_0V, &P::Trdbtnm_4_5V, &P::Trdbtnm_5_0V};

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

// ------------------------------------------------------------ controls

TVoltageOutputPage::TVoltageOutputPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TVoltageOutputPage") {
    Build();
    ConnectHandlers();
    OnSheetShow([this] { TtbshtUnifiedSignalShow(); });
}

void TVoltageOutputPage::Build() {
    auto* page = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    page->addLayout(left, 1);
    page->addLayout(right, 1);
    BuildOutputGroups(left);
    BuildFixedVoltageGroup(left);
    BuildCalibrationGroup(right);
    BuildAdjustmentGroup(right);
    left->addStretch(1);
    right->addStretch(1);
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

void TVoltageOutputPage::BuildFixedVoltageGroup(QBoxLayout* column) {
    TgrbxFixedLoopVoltage =
        Named(new QGroupBox(" Режим фиксированного напряжения"), "TgrbxFixedLoopVoltage");
    auto* grid = new QGridLayout(TgrbxFixedLoopVoltage);
    const auto& presets = vo::Presets();
    for (std::size_t i = 0; i < vo::kPresetCount; ++i) {
        QRadioButton*& button = this->*kPresetMembers[i];
        button = Named(new QRadioButton(QString::fromUtf8(presets[i].caption)), presets[i].name);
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

void TVoltageOutputPage::ConnectHandlers() {
    for (QRadioButton* preset : PresetButtons())
        connect(preset, &QRadioButton::clicked, this, &P::TrdbtnPresetClick);
    connect(TrdbtnCustomVoltage, &QRadioButton::clicked, this, &P::TrdbtnCustomVoltageClick);
    connect(TcmbxOutType, &QComboBox::activated, this, &P::TcmbxOutTypeChange);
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

std::array<QRadioButton*, vo::kPresetCount> TVoltageOutputPage::PresetButtons() const {
    std::array<QRadioButton*, vo::kPresetCount> buttons{};
    for (std::size_t i = 0; i < vo::kPresetCount; ++i)
        buttons[i] = this->*kPresetMembers[i];
    return buttons;
}

void TVoltageOutputPage::FormCreate(bool serviceMode) {
    TgrbxOutputVoltage->setVisible(serviceMode);
}

// ------------------------------------------------------ the device

vo::OutputValues TVoltageOutputPage::StoredValues(uint8_t slot) {
    const auto& p = Form.Device(slot).FParamCurrentOutLUMQ;
    return {p.OutputType, p.AlarmLevel, p.LowAlarmCurrent, p.HighAlarmCurrent};
}

void TVoltageOutputPage::Store(uint8_t slot, const vo::OutputValues& values) {
    auto& p = Form.Device(slot).FParamCurrentOutLUMQ;
    p.OutputType = values.type;
    p.AlarmLevel = values.level;
    p.LowAlarmCurrent = values.low;
    p.HighAlarmCurrent = values.high;
}

// Every device object holds the same output-type table: the first one serves
// the lookups.
uint8_t TVoltageOutputPage::ShownType() const {
    return Form.Device(0).OutputTypeTextToCode(ToCp1251(TcmbxOutType->currentText()));
}

void TVoltageOutputPage::SelectType(uint8_t code) {
    Form.SelectComboItemByText(TcmbxOutType, FromCp1251(Form.Device(0).OutputTypeCodeToText(code)));
}

// ------------------------------------------------------ lock and show

void TVoltageOutputPage::LockUnifiedSignalPage() {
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
    for (QRadioButton* preset : PresetButtons())
        preset->setEnabled(false);
}

void TVoltageOutputPage::UnlockUnifiedSignalPage() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             TcmbxOutType, TcmbxErrorLevel, TedaErrorLow, TedaErrorHi, TrdbtnCustomVoltage,
             TeditFixedVoltage, TsbResetFixedVoltage, TsbSetFixedVoltage,
             TsbFixedVoltageAdjustmentStart, TedaCalibrVoltageCoeffA, TedaCalibrVoltageCoeffB,
             TsbCalibrVoltageCoeffRead, TsbCalibrVoltageCoeffWrite, TsbFixedVoltageCalibration})
        w->setEnabled(true);
    for (QRadioButton* preset : PresetButtons())
        preset->setEnabled(true);
    TcmbxOutTypeChange();
}

void TVoltageOutputPage::TcmbxOutTypeChange() {
    const uint8_t code = ShownType();
    const std::optional<vo::RangeRow> range = vo::RangeOf(code);
    if (!range)
        return;
    TsbAdjustmentFixedVoltageFirst->setText(QString::fromUtf8(range->trimFirst));
    TsbAdjustmentFixedVoltageSecond->setText(QString::fromUtf8(range->trimSecond));
    if (range->calFirst) {
        TsbFixedVoltageFirst->setText(QString::fromUtf8(range->calFirst));
        TsbFixedVoltageSecond->setText(QString::fromUtf8(range->calSecond));
    }
    const auto enabled = vo::PresetsEnabledFor(code);
    const auto buttons = PresetButtons();
    for (std::size_t i = 0; i < vo::kPresetCount; ++i)
        buttons[i]->setEnabled((*enabled)[i]);
}

void TVoltageOutputPage::TtbshtUnifiedSignalShow() {
    if (Form.AutoReadDeviceParametres())
        TsbUnifiedSignalReadParametresClick();
    ResetProcedures();
}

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

void TVoltageOutputPage::ResetProcedures() {
    ResetAdjustmentControls();
    Form.CalibratingVoltage() = 0;
    FCalibrationDevice = {};
    for (QPushButton* b :
         {TsbFixedVoltageFirst, TsbFixedVoltageSecond, TsbFixedVoltageCalibrationAbort})
        b->setEnabled(false);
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
    if (!action.Begin())
        return;
    LockUnifiedSignalPage();
    // A port that does not open leaves the page locked (the action still
    // closes the port and resumes the modem tool).
    if (!action.Connected())
        return;
    const uint8_t slot = action.Slot();
    FOutputReads.Begin(slot, Form.SelectionNumber());
    const bool ok = action.Command([](CHARTDevice& d) { return d.ReadParamCurrentOutLUMQ(); });
    action.Step();
    if (ok) {
        FOutputReads.Filled(slot, kReadOutput);
        if (Form.VoltageOutput())
            ShowOutput(slot);
    }
    action.Step();
    action.Finish();
    UnlockUnifiedSignalPage();
}

void TVoltageOutputPage::ShowOutput(uint8_t slot) {
    CHARTDevice& d = Form.Device(slot);
    const auto& p = d.FParamCurrentOutLUMQ;
    TcmbxOutType->clear();
    if (p.OutputKind == vo::kVoltageOutputKind)
        for (uint8_t code : vo::kVoltageTypes)
            TcmbxOutType->addItem(FromCp1251(d.OutputTypeCodeToText(code)));
    TcmbxOutType->setCurrentIndex(-1);
    SelectType(p.OutputType);
    Form.SelectComboItemByText(TcmbxErrorLevel,
                               FromCp1251(d.AlarmSelectionCodeToText(p.AlarmLevel)));
    TedaErrorLow->setText(Text(vo::ErrorVoltageText(p.LowAlarmCurrent)));
    TedaErrorHi->setText(Text(vo::ErrorVoltageText(p.HighAlarmCurrent)));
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
            page.type = d.OutputTypeTextToCode(ToCp1251(TcmbxOutType->currentText()));
            page.level = d.AlarmSelectionTextToCode(ToCp1251(TcmbxErrorLevel->currentText()));
            float low = 0;
            float high = 0;
            if (Form.ReadFloatFromEdit(TedaErrorLow, low))
                page.low = low;
            if (Form.ReadFloatFromEdit(TedaErrorHi, high))
                page.high = high;
            const vo::OutputValues stored = StoredValues(slot);
            const vo::WritePlan plan = vo::PlanOutputWrite(stored, page);
            if (plan.valid && (plan.sendType || plan.sendAlarm)) {
                // The operation's name stands while its commands go out.
                Form.TMainFormStatusBar->setPanelText(3, "Запись параметров");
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
                Store(slot, vo::ValuesAfterWrite(stored, plan, typePassed, alarmPassed));
                Form.TMainFormStatusBar->setPanelText(3, QString());
            }
        }
    }
    const bool ok = action.Finish();
    UnlockUnifiedSignalPage();
    if (ok && written)
        TsbUnifiedSignalReadParametresClick();
    else if (!written && !refused && action.Connected())
        MessageBoxCentered(&Form, "Нет изменений на странице. Запись в прибор не проводилась.",
                           "Нет изменений на странице.", MB_OK | MB_ICONINFORMATION);
}

// ------------------------------------------------------- fixed voltage

void TVoltageOutputPage::TrdbtnPresetClick() {
    TeditFixedVoltage->setEnabled(false);
    SetControlColor(TeditFixedVoltage, clBtnFace);
}

void TVoltageOutputPage::TrdbtnCustomVoltageClick() {
    TeditFixedVoltage->setEnabled(true);
    SetControlColor(TeditFixedVoltage, clWindow);
}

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

bool TVoltageOutputPage::SendFixedVoltage(float volts, uint8_t target, const QString& text) {
    TDeviceAction action(Form, DeviceActionOptions().SlotFirst().Target(target));
    if (!action.Begin())
        return false;
    action.Command([volts](CHARTDevice& d) { return d.C40_SetCurrent(volts); });
    return action.Finish(text, kFixedCaption);
}

void TVoltageOutputPage::TsbSetFixedVoltageClick() {
    if (Form.TlbxDevicesList->currentRow() < 0)
        return;
    float volts = 0;
    if (!GetFixedVoltagePreset(volts))
        return;
    SendFixedVoltage(volts, ombrel::kNoSlot, "Фиксированное напряжения установлено.");
}

void TVoltageOutputPage::TsbResetFixedVoltageClick() {
    if (Form.TlbxDevicesList->currentRow() < 0)
        return;
    SendFixedVoltage(0.0f, ombrel::kNoSlot, kFixedOff);
}

// -------------------------------------------------------- coefficients

bool TVoltageOutputPage::ReadCoefficients(TDeviceAction& action) {
    const uint8_t slot = action.Slot();
    const bool block = Form.DeviceTypeOf(slot) == ombrel::kTypeE330;
    const bool ok = action.Command(
        [block](CHARTDevice& d) {
            return block ? d.ReadPressureCalibration(vo::kCoefficientType) : d.GetCalibrK();
        },
        true);
    if (ok) {
        const auto& k = Form.Device(slot).FCalibrK;
        FCoefficients[slot] = {k.A, k.B};
    }
    return ok;
}

void TVoltageOutputPage::ShowCoefficients(uint8_t slot) {
    // A procedure bound to a device that is no longer selected shows nothing.
    const DeviceKey device = KeyOf(slot);
    if (!IsSelected(device))
        return;
    TedaCalibrVoltageCoeffA->setText(Text(ombrel::CoefficientText(FCoefficients[slot].a)));
    TedaCalibrVoltageCoeffB->setText(Text(ombrel::CoefficientText(FCoefficients[slot].b)));
    FCoefficientsShownFor = device;
}

void TVoltageOutputPage::DeviceSelected(bool) {
    TedaCalibrVoltageCoeffA->clear();
    TedaCalibrVoltageCoeffB->clear();
    FCoefficientsShownFor = {};
}

// The device's buffer and the page's copy take A and B.
void TVoltageOutputPage::StoreCoefficients(uint8_t slot, vo::Coefficients k) {
    Form.Device(slot).FCalibrK = {k.a, k.b};
}

bool TVoltageOutputPage::WriteCoefficients(TDeviceAction& action, vo::Coefficients k) {
    const uint8_t slot = action.Slot();
    const vo::Coefficients before = FCoefficients[slot];
    const bool block = Form.DeviceTypeOf(slot) == ombrel::kTypeE330;
    StoreCoefficients(slot, k);
    const bool ok = action.Command(
        [block](CHARTDevice& d) {
            return block ? d.WritePressureCalibration(vo::kCoefficientType) : d.SetCalibrK();
        },
        true);
    // A refused write leaves the device's values: so does the buffer.
    StoreCoefficients(slot, ok ? k : before);
    if (ok)
        FCoefficients[slot] = k;
    return ok;
}

void TVoltageOutputPage::TsbCalibrVoltageCoeffReadClick() {
    TDeviceAction action(Form);
    if (!action.Begin())
        return;
    LockUnifiedSignalPage();
    if (action.Connected())
        ReadCoefficients(action);
    if (action.Finish())
        ShowCoefficients(action.Slot());
    UnlockUnifiedSignalPage();
}

void TVoltageOutputPage::TsbCalibrVoltageCoeffWriteClick() {
    TDeviceAction action(Form);
    if (!action.Begin())
        return;
    LockUnifiedSignalPage();
    const uint8_t slot = action.Slot();
    // Only values a read (or a calibration) of the selected device showed go
    // out, compared with what that read gave.
    const bool read = IsSelected(FCoefficientsShownFor) && FCoefficientsShownFor == KeyOf(slot);
    if (action.Connected() && !read) {
        ReportNotRead();
        action.Fail();
    }
    float a = 0;
    float b = 0;
    const bool parsedA = read && Form.ReadFloatFromEdit(TedaCalibrVoltageCoeffA, a);
    const bool parsedB = read && Form.ReadFloatFromEdit(TedaCalibrVoltageCoeffB, b);
    if (action.Connected() && parsedA && parsedB) {
        const vo::Coefficients stored = FCoefficients[slot];
        const bool changedA = ombrel::CoefficientChanged(a, stored.a);
        const bool changedB = ombrel::CoefficientChanged(b, stored.b);
        if (changedA || changedB)
            WriteCoefficients(action, {changedA ? a : stored.a, changedB ? b : stored.b});
    }
    action.Finish();
    UnlockUnifiedSignalPage();
}

// ---------------------------------------------------------------- trim

std::optional<vo::Points> TVoltageOutputPage::StoredTrimPoints(uint8_t slot) {
    // The points follow the type that a read of this device stored; without
    // one both would be 0 V, and command 40 with 0 ends fixed mode.
    std::optional<vo::Points> points;
    if (FOutputReads.Of(slot, Form.SelectionNumber()) & kReadOutput)
        points = vo::TrimPointsOf(Form.Device(slot).FParamCurrentOutLUMQ.OutputType);
    if (!points)
        MessageBoxCentered(&Form,
                           "Тип унифицированного сигнала прибора неизвестен.\n"
                           "Прочитайте параметры и повторите подстройку.",
                           kAdjustmentCaption, MB_OK | MB_ICONWARNING);
    return points;
}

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
    if (second && (!Form.ReadFloatFromEdit(TedaAdjustmentVoltageFirst, measuredFirst) ||
                   !Form.ReadFloatFromEdit(TedaAdjustmentVoltageSecond, measuredSecond)))
        return;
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

    TDeviceAction action(
        Form, DeviceActionOptions().Steps(2).MoreStatus(false).Target(second ? slot : 255));
    if (!action.Begin())
        return;
    LockUnifiedSignalPage();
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
        Form.AdjustingVoltage() = 0;
    }
    action.Finish();
    if (done || !ok)
        TsbFixedVoltageAdjustmentAbortClick();
}

void TVoltageOutputPage::TsbFixedVoltageAdjustmentAbortClick() {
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

// --------------------------------------------------------- calibration

// The output switched to "1.0-5.0В" through the page's own read and write,
// the code it had saved (once). False, after the abort and its box, when the
// device did not take the code.
bool TVoltageOutputPage::SwitchToCalibrationType() {
    TsbUnifiedSignalReadParametresClick();
    if (Form.VoltageCalibrationSavedType() == 0) {
        Form.VoltageCalibrationSavedType() = ShownType();
        FSavedTypeDevice = KeyOf(Form.SelectedSlot());
    }
    if (ShownType() == vo::kCalibrationType)
        return true;
    SelectType(vo::kCalibrationType);
    TsbUnifiedSignalWriteParametresClick();
    TsbUnifiedSignalReadParametresClick();
    if (ShownType() == vo::kCalibrationType)
        return true;
    TsbFixedVoltageCalibrationAbortClick();
    MessageBoxCentered(&Form, kSwitchError, kWarning, MB_OK | MB_ICONERROR);
    return false;
}

// A saved code whose device is gone from its slot goes nowhere: the box
// says so once and the code is dropped.
void TVoltageOutputPage::DropGoneSavedType() {
    if (Form.VoltageCalibrationSavedType() != 0 &&
        !HoldOrLetGo(FSavedTypeDevice, kPreviousTypeError, kWarning, MB_ICONERROR))
        Form.VoltageCalibrationSavedType() = 0;
}

// The calibration points of the procedure's device (the selected one at a
// first press, the bound one after), switching its output to "1.0-5.0В"
// when it has another type (a saved type that survived a shown-again page).
// Nothing when the switch failed or cannot be made.
std::optional<vo::Points> TVoltageOutputPage::CalibrationPoints(uint8_t slot) {
    // One saved code at a time: another device's stays until restored.
    const DeviceKey device = KeyOf(slot);
    if (Form.VoltageCalibrationSavedType() != 0 && !(FSavedTypeDevice == device)) {
        MessageBoxCentered(&Form,
                           QString("Тип унифицированного сигнала прибора по адресу %1 еще не "
                                   "восстановлен.")
                               .arg(FSavedTypeDevice.slot),
                           kWarning, MB_OK | MB_ICONWARNING);
        return std::nullopt;
    }
    const uint8_t type = Form.Device(slot).FParamCurrentOutLUMQ.OutputType;
    if (slot != Form.SelectedSlot()) {
        // The bound device as its last read or write left it; at another
        // type it is switched straight.
        if (type == vo::kCalibrationType || SetOutputType(device, vo::kCalibrationType))
            return vo::CalibrationPointsOf(vo::kCalibrationType);
        MessageBoxCentered(&Form, kSwitchError, kWarning, MB_OK | MB_ICONERROR);
        return std::nullopt;
    }
    const bool read = FOutputReads.Of(slot, Form.SelectionNumber()) & kReadOutput;
    if (read && type == vo::kCalibrationType && ShownType() == vo::kCalibrationType)
        return vo::CalibrationPointsOf(vo::kCalibrationType);
    if (!SwitchToCalibrationType())
        return std::nullopt;
    return vo::CalibrationPointsOf(ShownType());
}

void TVoltageOutputPage::TsbFixedVoltageCalibrationClick() {
    const bool second = Form.CalibratingVoltage() != 0;
    if (Form.TlbxDevicesList->currentRow() < 0)
        return;
    if (!Form.CheckExchangeIdle())
        return;
    if (Form.AdjustingVoltage()) {
        MessageBoxCentered(&Form,
                           "Идет идет подстройка выходного напряжения.\nЗавершите или прервите "
                           "подстройку.",
                           "Внимание!", MB_OK | MB_ICONERROR);
        return;
    }
    float measuredFirst = 0;
    float measuredSecond = 0;
    if (second && (!Form.ReadFloatFromEdit(TedaLoopVoltageFirst, measuredFirst) ||
                   !Form.ReadFloatFromEdit(TedaLoopVoltageSecond, measuredSecond)))
        return;
    // A procedure whose device is gone from its slot lets go of it.
    if (second && !SameDevice(FCalibrationDevice)) {
        TsbFixedVoltageCalibrationAbortClick();
        return;
    }
    const uint8_t slot = second ? FCalibrationDevice.slot : Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount)
        return;
    DropGoneSavedType();

    // The output at code 8: switched by a first start, or again when the
    // device no longer has it (a saved code that outlived a shown-again page).
    std::optional<vo::Points> points;
    if (!second && Form.VoltageCalibrationSavedType() == 0) {
        if (SwitchToCalibrationType())
            points = vo::CalibrationPointsOf(ShownType());
    } else {
        points = CalibrationPoints(slot);
    }
    if (!points)
        return;

    TDeviceAction action(
        Form, DeviceActionOptions().Steps(2).MoreStatus(false).Target(second ? slot : 255));
    if (!action.Begin())
        return;
    LockUnifiedSignalPage();
    if (!second)
        FCalibrationDevice = KeyOf(slot);
    const bool connected = action.Connected();
    bool r = false;
    bool complete = false;
    if (!second && connected) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{TsbFixedVoltageFirst, TsbFixedVoltageSecond,
                                             TedaLoopVoltageFirst, TedaLoopVoltageSecond})
            w->setEnabled(true);
        Form.CalibratingVoltage() = 1;
        MessageBoxCentered(&Form, Text(vo::ProcedurePrompt(*points, "Градуировка")),
                           kCalibrationCaption, MB_OK | MB_ICONINFORMATION);
        TsbFixedVoltageCalibration->setText("Градуировка");
        TsbFixedVoltageCalibration->setEnabled(true);
        TsbFixedVoltageCalibrationAbort->setEnabled(true);
        r = true;
    } else {
        if (connected)
            r = ReadCoefficients(action);
        action.Step();
        if (r) {
            ShowCoefficients(slot);
            const vo::Coefficients present = FCoefficients[slot];
            const std::optional<vo::Coefficients> calibrated = vo::CalibratedCoefficients(
                present.a, present.b, *points, measuredFirst, measuredSecond);
            if (!calibrated) {
                MessageBoxCentered(
                    &Form,
                    Text(ombrel::CalibrationRefusalText(
                        measuredFirst, measuredSecond,
                        "Значения измеренных напряжений не могут быть одинаковыми.")),
                    "Ошибка", MB_OK | MB_ICONERROR);
                action.Fail();
                r = false;
            } else {
                r = WriteCoefficients(action, *calibrated);
                action.Step();
                if (r) {
                    ShowCoefficients(slot);
                    r = action.Command([](CHARTDevice& d) { return d.C40_SetCurrent(0.0f); });
                    if (r)
                        FCalibrationFixedSet = false;
                    action.Step();
                }
            }
        }
        if (r) {
            MessageBoxCentered(&Form, "Градуировка напряжения прошла успешно.", kCalibrationCaption,
                               MB_OK | MB_ICONINFORMATION);
            complete = true;
        }
        Form.CalibratingVoltage() = 0;
    }
    action.Finish();
    if (complete || !r)
        TsbFixedVoltageCalibrationAbortClick();
}

void TVoltageOutputPage::CalibrationCleanUp() {
    Form.CalibratingVoltage() = 0;
    FCalibrationDevice = {};
    UnlockUnifiedSignalPage();
    for (QPushButton* b :
         {TsbFixedVoltageFirst, TsbFixedVoltageSecond, TsbFixedVoltageCalibrationAbort})
        b->setEnabled(false);
    TsbFixedVoltageCalibration->setText(kStart);
    for (QLineEdit* edit : {TedaLoopVoltageFirst, TedaLoopVoltageSecond}) {
        edit->setEnabled(false);
        edit->clear();
    }
}

void TVoltageOutputPage::TsbFixedVoltageCalibrationAbortClick() {
    const uint8_t saved = Form.VoltageCalibrationSavedType();
    DeviceKey savedDevice = FSavedTypeDevice;
    const bool restore = saved != 0 && saved != vo::kCalibrationType;
    // A device gone from its slot is let go with one box: the restore's when
    // its output was switched.
    const bool restoreSays = restore && savedDevice == FCalibrationDevice;
    HoldOrLetGo(FCalibrationDevice, restoreSays ? QString() : DeviceChangedText(FCalibrationDevice),
                kWarning);
    // A point the procedure set stays fixed no longer.
    if (FCalibrationFixedSet && FCalibrationDevice.Bound())
        SendFixedVoltage(0.0f, FCalibrationDevice.slot, kFixedOff);
    FCalibrationFixedSet = false;
    Form.VoltageCalibrationSavedType() = 0;
    FSavedTypeDevice = {};
    if (restore) {
        const bool held = HoldOrLetGo(savedDevice, {}, kWarning);
        if (!held || !RestoreSavedType(savedDevice, saved)) {
            MessageBoxCentered(&Form, kPreviousTypeError, kWarning, MB_OK | MB_ICONERROR);
            // A restore that failed on its device leaves the procedure as it
            // stands; a device that is gone is let go.
            if (held)
                return;
        }
    }
    CalibrationCleanUp();
}

// The saved code goes back to the device it came from: by the page's own
// read, write and read while that device is selected, else straight to it.
bool TVoltageOutputPage::RestoreSavedType(const DeviceKey& device, uint8_t saved) {
    if (device.slot == Form.SelectedSlot()) {
        TsbUnifiedSignalReadParametresClick();
        SelectType(saved);
        TsbUnifiedSignalWriteParametresClick();
        TsbUnifiedSignalReadParametresClick();
        return ShownType() == saved;
    }
    return SetOutputType(device, saved);
}

// The output type of a bound device that is not selected: 129 with the code,
// 128 to see it taken.
bool TVoltageOutputPage::SetOutputType(const DeviceKey& device, uint8_t code) {
    TDeviceAction action(Form, DeviceActionOptions().Target(device.slot).ReportConnectError());
    if (!action.Begin())
        return false;
    CHARTDevice& d = Form.Device(device.slot);
    const vo::OutputValues before = StoredValues(device.slot);
    d.FParamCurrentOutLUMQ.OutputType = code;
    if (!action.Command([](CHARTDevice& x) { return x.WriteLoopCurrentTypeOutput(); }))
        Store(device.slot, before);
    FOutputReads.Begin(device.slot, Form.SelectionNumber());
    if (action.Command([](CHARTDevice& x) { return x.ReadParamCurrentOutLUMQ(); }))
        FOutputReads.Filled(device.slot, kReadOutput);
    return action.Finish() && d.FParamCurrentOutLUMQ.OutputType == code;
}

void TVoltageOutputPage::CalibrationPoint(bool second) {
    const bool armed = Form.CalibratingVoltage() != 0;
    const uint8_t target = armed ? FCalibrationDevice.slot : ombrel::kNoSlot;
    if (target == ombrel::kNoSlot && Form.TlbxDevicesList->currentRow() < 0)
        return;
    if (target != ombrel::kNoSlot && !SameDevice(FCalibrationDevice)) {
        TsbFixedVoltageCalibrationAbortClick();
        return;
    }
    const uint8_t slot = target != ombrel::kNoSlot ? target : Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount || !Form.CheckExchangeIdle())
        return;
    const std::optional<vo::Points> points = CalibrationPoints(slot);
    if (!points)
        return;
    const float volts = second ? points->second : points->first;
    FCalibrationFixedSet = true;
    if (SendFixedVoltage(volts, slot, Text(vo::FixedPointText(volts)))) {
        QLineEdit* edit = second ? TedaLoopVoltageSecond : TedaLoopVoltageFirst;
        edit->setFocus();
        edit->selectAll();
    }
}

void TVoltageOutputPage::TsbFixedVoltageFirstClick() {
    CalibrationPoint(false);
}

void TVoltageOutputPage::TsbFixedVoltageSecondClick() {
    CalibrationPoint(true);
}
