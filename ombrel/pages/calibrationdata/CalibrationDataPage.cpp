/*
 * Shows and edits the transmitter's calibration data on a page of the main form. Reading fetches
 * the ADC codes, then page 0, then pages 1 and 2 through command 125, and shows each float through
 * ShowFloat, which records the shown text and value in FShown under the input's index. Writing
 * parses every control back into Page0Fields and Record12Fields and stops at the first bad input
 * before anything is sent. It then writes page 0, identifies the device again, and sends pages 1
 * and 2 only if the same transmitter still answers. FShownDevice ties the recorded values to the
 * device they were read from.
 */
#include "CalibrationDataPage.h"

#include "CalibrationData.h"
#include "DeviceAction.h"
#include "FloatKeyFilter.h"
#include "NumberFormat.h"
#include "Ombrel_PRG.h"
#include "TextCodec.h"

#include "hart/HARTRecords.h"
#include "platform/Clock.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <bit>
#include <cmath>
#include <cstring>

namespace ok = ombrel::orn47kr;

namespace {

// Input indices: 0..10 are page 0's eleven floats, and 11..16 are M0, M1 and S0..S3.
constexpr int kCoefficientInputs = 11; // M0, M1, S0..S3
// Grid cells start here. Cell k is input 17 + k, in the same row-by-row order as
// Record12Fields::table.
constexpr int kCellInputs = 17;        // the table, row by row
constexpr uint32_t kPause = 50;        // ms after an exchange

// Gives the code as the index of the combo's current text in texts. It gives nothing when no item
// is selected (index -1, as the clears set it) or when the text is not in the list, so a unit
// whose text differs from kUnitTexts is refused.
template <std::size_t N>
std::optional<uint8_t> SelectedCode(const QComboBox* combo,
                                    const std::array<const char*, N>& texts) {
    if (combo->currentIndex() < 0)
        return std::nullopt;
    const std::string text = combo->currentText().toStdString();
    for (std::size_t i = 0; i < N; ++i)
        if (text == texts[i])
            return static_cast<uint8_t>(i);
    return std::nullopt;
}

// Reads one page in page order; filled: the device answered it.
int32_t ReadDataPage(CHARTDevice& d, uint8_t number, ok::Page& page, bool& filled) {
    // Stays zero when the device does not answer. A zero result counts as no answer, and the page
    // is then all zeros.
    uint8_t answer[ok::kPageSize] = {};
    uint32_t length = 0;
    const int32_t result = d.C125_ReadCalibrationData(number, answer, sizeof answer, &length);
    filled = result != 0;
    page = filled ? ok::ReversedPage(answer) : ok::Page{};
    return result;
}

// The expanded device type and the three device-id bytes. Write compares them with FShownDevice to
// tell whether the shown values came from this device.
std::array<uint8_t, 5> DeviceIdentity(const CHARTDevice& d) {
    const S_UniqueIdentifier& u = d.FUniqueIdentifier;
    return {u.expandedTypeHi, u.expandedTypeLo, u.deviceId[0], u.deviceId[1], u.deviceId[2]};
}

} // namespace

TCalibrationDataPage::TCalibrationDataPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TCalibrationDataPage") {
    BuildOrn47krPage();
}

void TCalibrationDataPage::BuildOrn47krPage() {
    auto* page = new QGridLayout(this);

    TgrbxSensorORN47KR = Named(new QGroupBox("Сенсор"), "TgrbxSensorORN47KR");
    auto* sensor = new QFormLayout(TgrbxSensorORN47KR);
    TedaSerialSensorORN47KR = CentredEdit("TedaSerialSensorORN47KR");
    TedaCoeffCorrPORN47KR = CentredEdit("TedaCoeffCorrPORN47KR");
    TedaCoeffCorrTORN47KR = CentredEdit("TedaCoeffCorrTORN47KR");
    TedaMinLimitORN47KR = CentredEdit("TedaMinLimitORN47KR");
    TedaMaxLimitORN47KR = CentredEdit("TedaMaxLimitORN47KR");
    sensor->addRow("Серийный номер:", TedaSerialSensorORN47KR);
    sensor->addRow("Корр-ий коэфф. канала P:", TedaCoeffCorrPORN47KR);
    sensor->addRow("Корр-ий коэфф. канала T:", TedaCoeffCorrTORN47KR);
    sensor->addRow("Минимальный предел:", TedaMinLimitORN47KR);
    sensor->addRow("Максимальный предел:", TedaMaxLimitORN47KR);
    // The sensor over the ADC codes, the device's parameters and the T(Ws)
    // coefficients beside them; the P(U) grid across the two right columns
    // below them, so that its four columns show whole.
    page->addWidget(TgrbxSensorORN47KR, 0, 0);

    TgrbxDeviceORN47KR = Named(new QGroupBox("Параметры прибора"), "TgrbxDeviceORN47KR");
    auto* device = new QFormLayout(TgrbxDeviceORN47KR);
    TedaMinDiapTransform = CentredEdit("TedaMinDiapTransform");
    TedaMaxDiapTransform = CentredEdit("TedaMaxDiapTransform");
    TedaOffsetNullP = CentredEdit("TedaOffsetNullP");
    TedaScaleP = CentredEdit("TedaScaleP");
    LabelCoeffCurrentOffset =
        Named(new QLabel("Коэфф. подстр. тока \"смещение\":"), "LabelCoeffCurrentOffset");
    TedaCoeffCurrentOffset = CentredEdit("TedaCoeffCurrentOffset");
    LabelCoeffCurrentScale =
        Named(new QLabel("Коэфф. подстр. тока \"масштаб\":"), "LabelCoeffCurrentScale");
    TedaCoeffCurrentScale = CentredEdit("TedaCoeffCurrentScale");
    TedaTimeDamping = CentredEdit("TedaTimeDamping");
    TedaSerialDeviceORN47KR = CentredEdit("TedaSerialDeviceORN47KR");
    TcmbxUnit = Named(new QComboBox, "TcmbxUnit");
    TcmbxBlockingReedSwitch = Named(new QComboBox, "TcmbxBlockingReedSwitch");
    device->addRow("Мин. диап. преобразования:", TedaMinDiapTransform);
    device->addRow("Макс. диап. преобразования:", TedaMaxDiapTransform);
    device->addRow("Смещение нуля по давлению:", TedaOffsetNullP);
    device->addRow("Масштаб давления:", TedaScaleP);
    device->addRow(LabelCoeffCurrentOffset, TedaCoeffCurrentOffset);
    device->addRow(LabelCoeffCurrentScale, TedaCoeffCurrentScale);
    device->addRow("Время демпфирования:", TedaTimeDamping);
    device->addRow("Серийный номер:", TedaSerialDeviceORN47KR);
    device->addRow("Единицы измерения:", TcmbxUnit);
    device->addRow("Геркон:", TcmbxBlockingReedSwitch);
    // The device group spans rows 0 and 1 of column 1.
    page->addWidget(TgrbxDeviceORN47KR, 0, 1, 2, 1);

    auto* right = new QVBoxLayout;
    TgrbxADCGainORN47KR = Named(new QGroupBox("Параметры АЦП"), "TgrbxADCGainORN47KR");
    auto* adc = new QFormLayout(TgrbxADCGainORN47KR);
    TcmbxORN47KRADCGain0 = Named(new QComboBox, "TcmbxORN47KRADCGain0");
    TcmbxORN47KRADCGain1 = Named(new QComboBox, "TcmbxORN47KRADCGain1");
    adc->addRow("Усил. АЦП 1 (U):", TcmbxORN47KRADCGain0);
    adc->addRow("Усил. АЦП 2 (Ws):", TcmbxORN47KRADCGain1);
    right->addWidget(TgrbxADCGainORN47KR);

    TgrbxTWsORN47KR = Named(new QGroupBox("Коэффициенты Т(Ws)"), "TgrbxTWsORN47KR");
    auto* tws = new QHBoxLayout(TgrbxTWsORN47KR);
    TgrbxMORN47KR = Named(new QGroupBox("M"), "TgrbxMORN47KR");
    TgrbxSORN47KR = Named(new QGroupBox("S"), "TgrbxSORN47KR");
    auto* m = new QFormLayout(TgrbxMORN47KR);
    auto* s = new QFormLayout(TgrbxSORN47KR);
    TedaORN47KRM0 = CentredEdit("TedaORN47KRM0");
    TedaORN47KRM1 = CentredEdit("TedaORN47KRM1");
    TedaORN47KRS0 = CentredEdit("TedaORN47KRS0");
    TedaORN47KRS1 = CentredEdit("TedaORN47KRS1");
    TedaORN47KRS2 = CentredEdit("TedaORN47KRS2");
    TedaORN47KRS3 = CentredEdit("TedaORN47KRS3");
    m->addRow("M0:", TedaORN47KRM0);
    m->addRow("M1:", TedaORN47KRM1);
    s->addRow("S0:", TedaORN47KRS0);
    s->addRow("S1:", TedaORN47KRS1);
    s->addRow("S2:", TedaORN47KRS2);
    s->addRow("S3:", TedaORN47KRS3);
    tws->addWidget(TgrbxMORN47KR);
    tws->addWidget(TgrbxSORN47KR);
    right->addWidget(TgrbxTWsORN47KR);
    page->addLayout(right, 0, 2, 2, 1);

    TgrbxABCDEFORN47KR = Named(new QGroupBox("Коэффициенты P(U)"), "TgrbxABCDEFORN47KR");
    auto* table = new QVBoxLayout(TgrbxABCDEFORN47KR);
    AdvStringGridORN47KR = Named(new QTableWidget, "AdvStringGridORN47KR");
    AdvStringGridORN47KR->horizontalHeader()->hide();
    AdvStringGridORN47KR->verticalHeader()->hide();
    table->addWidget(AdvStringGridORN47KR);
    // The P(U) group fills row 2 across columns 1 and 2.
    page->addWidget(TgrbxABCDEFORN47KR, 2, 1, 1, 2);

    GroupBox1 = Named(new QGroupBox, "GroupBox1");
    auto* codes = new QFormLayout(GroupBox1);
    TedadPCode = CentredEdit("TedadPCode");
    TedadTCode = CentredEdit("TedadTCode");
    TedadP = CentredEdit("TedadP");
    TedadT = CentredEdit("TedadT");
    codes->addRow("dPcode:", TedadPCode);
    codes->addRow("dTCode:", TedadTCode);
    codes->addRow("dP:", TedadP);
    codes->addRow("dT:", TedadT);
    page->addWidget(GroupBox1, 1, 0);

    auto* versions = Named(new QGroupBox("Версия ПО"), "GroupBox2");
    auto* rows = new QFormLayout(versions);
    TLblHARTversionSoftValue = Named(new QLabel, "TLblHARTversionSoftValue");
    TLblMetrologyVersionSoftValue = Named(new QLabel, "TLblMetrologyVersionSoftValue");
    rows->addRow("HART:", TLblHARTversionSoftValue);
    rows->addRow("Метрология:", TLblMetrologyVersionSoftValue);
    page->addWidget(versions, 2, 0);

    TgrbxDeviceActionORN47KR =
        Named(new QGroupBox("Действия с прибором"), "TgrbxDeviceActionORN47KR");
    auto* actions = new QHBoxLayout(TgrbxDeviceActionORN47KR);
    TsbReadDeviceParametersORN47KR =
        Named(new QPushButton("Чтение параметров"), "TsbReadDeviceParametersORN47KR");
    TsbWriteDeviceParametersORN47KR =
        Named(new QPushButton("Запись параметров"), "TsbWriteDeviceParametersORN47KR");
    actions->addWidget(TsbReadDeviceParametersORN47KR);
    actions->addWidget(TsbWriteDeviceParametersORN47KR);
    page->addWidget(TgrbxDeviceActionORN47KR, 3, 2);

    // The float edits but the damping time take the numeric key filter.
    for (QLineEdit* edit : {TedaCoeffCorrPORN47KR,
                            TedaCoeffCorrTORN47KR,
                            TedaMinLimitORN47KR,
                            TedaMaxLimitORN47KR,
                            TedaMinDiapTransform,
                            TedaMaxDiapTransform,
                            TedaOffsetNullP,
                            TedaScaleP,
                            TedaCoeffCurrentOffset,
                            TedaCoeffCurrentScale,
                            TedaORN47KRM0,
                            TedaORN47KRM1,
                            TedaORN47KRS0,
                            TedaORN47KRS1,
                            TedaORN47KRS2,
                            TedaORN47KRS3,
                            TedadT,
                            TedadP,
                            TedadTCode,
                            TedadPCode})
        Form.FloatKeys()->Install(edit);

    // A caption that leaves its value too little room goes above it; every
    // edit is wide enough for the longest number it shows.
    for (QFormLayout* rows : {sensor, device})
        rows->setRowWrapPolicy(QFormLayout::WrapLongRows);
    // Runs after every edit exists, because findChildren only finds the edits already created, the
    // serial and ADC-code edits included. The 12 pixels add room beside the text.
    const int number = fontMetrics().horizontalAdvance(QStringLiteral("-8.888888E-88")) + 12;
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->setMinimumWidth(number);

    connect(TsbReadDeviceParametersORN47KR, &QPushButton::clicked, this,
            &TCalibrationDataPage::TsbReadDeviceParametersORN47KRClick);
    connect(TsbWriteDeviceParametersORN47KR, &QPushButton::clicked, this,
            &TCalibrationDataPage::TsbWriteDeviceParametersORN47KRClick);
    // Showing the sheet can start a read when the form's auto-read setting is on.
    OnSheetShow([this] { TtbshtORN47KRShow(); });
}

void TCalibrationDataPage::InitCalibrationDataPage() {
    // The grid has a header row and a header column, so the values sit in rows and columns 1..4.
    // ShowStartUpValues and ClearPages12 write those items, so the layout must come first.
    LayOutHeadedGrid(AdvStringGridORN47KR, 1 + ok::kTableSize, 1 + ok::kTableSize);

    for (QComboBox* combo : {TcmbxORN47KRADCGain0, TcmbxORN47KRADCGain1}) {
        combo->clear();
        for (const char* text : ok::kGainTexts)
            combo->addItem(text);
    }
    // The units of the section, by the unit table's texts.
    TcmbxUnit->clear();
    const CHARTDevice& units = Form.Device(0);
    // Only codes with a non-empty text in the unit table are offered.
    for (uint8_t code : Form.UnitCodeList("ORN_47KR_UNIT_CODE")) {
        const std::string text = units.UnitCodeToText(code);
        if (!text.empty())
            TcmbxUnit->addItem(FromCp1251(text));
    }
    TcmbxBlockingReedSwitch->clear();
    for (const char* text : ok::kReedSwitchTexts)
        TcmbxBlockingReedSwitch->addItem(text);
    ShowStartUpValues();
}

void TCalibrationDataPage::DeviceSelected(bool another) {
    // A device change clears the page only after a read has run, so one device's values are not
    // kept beside another selected device.
    if (another && FReadRun)
        ShowNothingRead();
}

void TCalibrationDataPage::ShowNothingRead() {
    ClearPage0();
    ClearPages12();
    for (QLineEdit* edit : {TedadPCode, TedadTCode, TedadP, TedadT})
        edit->clear();
    // With no device recorded, FloatOfInput parses every text instead of using the stored values.
    FShownDevice = {};
}

void TCalibrationDataPage::ShowStartUpValues() {
    const std::pair<QLineEdit*, const char*> defaults[] = {
        {TedaSerialSensorORN47KR, "0"}, {TedaSerialDeviceORN47KR, "0"},
        {TedaCoeffCorrPORN47KR, "1"},   {TedaCoeffCorrTORN47KR, "1"},
        {TedaMinLimitORN47KR, "0"},     {TedaMinDiapTransform, "0"},
        {TedaMaxLimitORN47KR, "160"},   {TedaMaxDiapTransform, "160"},
        {TedaOffsetNullP, "0"},         {TedaScaleP, "1"},
        {TedaCoeffCurrentOffset, "0"},  {TedaCoeffCurrentScale, "2621"},
        {TedaTimeDamping, "0"},         {TedaORN47KRM0, "0"},
        {TedaORN47KRM1, "0"},           {TedaORN47KRS0, "0"},
        {TedaORN47KRS1, "1"},           {TedaORN47KRS2, "0"},
        {TedaORN47KRS3, "0"},
    };
    for (const auto& [edit, text] : defaults)
        edit->setText(text);
    for (QLineEdit* edit : {TedadPCode, TedadTCode, TedadP, TedadT})
        edit->clear();
    // The stored values are forgotten, and FShownDevice is reset, so a write before any read sends
    // exactly these parsed defaults.
    for (int i = 0; i < kFloatInputs; ++i)
        FShown.Forget(static_cast<std::size_t>(i));
    FShownDevice = {};
    Form.SelectComboItemByText(TcmbxUnit, "кПа");
    Form.SelectComboItemByText(TcmbxBlockingReedSwitch, "Заблокирован");
    Form.SelectComboItemByText(TcmbxORN47KRADCGain0, "8");
    Form.SelectComboItemByText(TcmbxORN47KRADCGain1, "1");
    // All cells are 0.0 except row 1, column 2, which is 1.0 (cell 1, input 18).
    for (int row = 1; row <= ok::kTableSize; ++row)
        for (int column = 1; column <= ok::kTableSize; ++column)
            AdvStringGridORN47KR->item(row, column)
                ->setText(row == 1 && column == 2 ? "1.0" : "0.0");
}

void TCalibrationDataPage::TtbshtORN47KRShow() {
    if (Form.AutoReadDeviceParametres())
        TsbReadDeviceParametersORN47KRClick();
}

// ------------------------------------------------------------ the inputs

QLineEdit* TCalibrationDataPage::FloatEdit(int input) const {
    // Order matches the page: entry i is page 0's float at byte 4i for i up to 10, then M0..S3 as
    // coefficients 0..5. Valid for inputs 0..16.
    QLineEdit* const edits[] = {
        TedaCoeffCorrPORN47KR,  TedaCoeffCorrTORN47KR, TedaMinDiapTransform, TedaMaxDiapTransform,
        TedaMinLimitORN47KR,    TedaMaxLimitORN47KR,   TedaOffsetNullP,      TedaScaleP,
        TedaCoeffCurrentOffset, TedaCoeffCurrentScale, TedaTimeDamping,      TedaORN47KRM0,
        TedaORN47KRM1,          TedaORN47KRS0,         TedaORN47KRS1,        TedaORN47KRS2,
        TedaORN47KRS3};
    return edits[input];
}

QString TCalibrationDataPage::FloatText(int input) const {
    if (input < kCellInputs)
        return FloatEdit(input)->text();
    const int cell = input - kCellInputs;
    // Cell 5 lands at row 1 + 5/4 = 2, column 1 + 5%4 = 2.
    return AdvStringGridORN47KR->item(1 + cell / ok::kTableSize, 1 + cell % ok::kTableSize)->text();
}

void TCalibrationDataPage::ShowFloat(int input, float value) {
    const QString text = QString::fromStdString(ombrel::FormatCalibrationFloat(value));
    if (input < kCellInputs) {
        FloatEdit(input)->setText(text);
    } else {
        const int cell = input - kCellInputs;
        AdvStringGridORN47KR->item(1 + cell / ok::kTableSize, 1 + cell % ok::kTableSize)
            ->setText(text);
    }
    // Records the exact text shown together with the float read, so a write can tell an untouched
    // text from an edited one.
    FShown.Shown(static_cast<std::size_t>(input), text, value);
}

std::optional<float> TCalibrationDataPage::FloatOfInput(int input, uint8_t slot) const {
    const QString text = FloatText(input);
    // A text unchanged since the read of this device writes the value read.
    if (DeviceIdentity(Form.Device(slot)) == FShownDevice)
        return FShown.ValueOf(static_cast<std::size_t>(input), text);
    return ombrel::ParseFloatText(text.toStdString());
}

void TCalibrationDataPage::RefuseWidget(QWidget* widget) {
    MessageBoxCentered(&Form, "Неверный данные в выделенном поле.", "Ошибка", MB_ICONERROR);
    // Unlocking first lets the widget take focus, because a disabled widget cannot.
    UnlockCalibrationDataPage();
    widget->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
}

void TCalibrationDataPage::RefuseInput(int input) {
    if (input < kCellInputs) {
        RefuseWidget(FloatEdit(input));
        return;
    }
    // For a grid cell, the whole grid is refused and then the bad cell is made current. Cell 6
    // selects row 2, column 3.
    RefuseWidget(AdvStringGridORN47KR);
    const int cell = input - kCellInputs;
    AdvStringGridORN47KR->clearSelection();
    AdvStringGridORN47KR->setCurrentCell(1 + cell / ok::kTableSize, 1 + cell % ok::kTableSize);
}

// ---------------------------------------------------- lock and clear

void TCalibrationDataPage::LockCalibrationDataPage() {
    // Disables only inputs, buttons and the grid; labels and group boxes keep their state.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QPushButton*>(w) || w == AdvStringGridORN47KR)
            w->setEnabled(false);
}

void TCalibrationDataPage::UnlockCalibrationDataPage() {
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QPushButton*>(w) || w == AdvStringGridORN47KR)
            w->setEnabled(true);
}

void TCalibrationDataPage::ClearPage0() {
    TedaSerialSensorORN47KR->clear();
    TedaSerialDeviceORN47KR->clear();
    for (int i = 0; i < kCoefficientInputs; ++i) {
        FloatEdit(i)->clear();
        FShown.Forget(static_cast<std::size_t>(i));
    }
    // Index -1 leaves the combos empty, so SelectedCode refuses a write until a choice is made.
    TcmbxUnit->setCurrentIndex(-1);
    TcmbxBlockingReedSwitch->setCurrentIndex(-1);
}

void TCalibrationDataPage::ClearPages12() {
    // Inputs 11..16 are edits, so their texts are cleared here. The cells are only forgotten here,
    // and their texts are cleared by the loop below.
    for (int i = kCoefficientInputs; i < kFloatInputs; ++i) {
        FShown.Forget(static_cast<std::size_t>(i));
        if (i < kCellInputs)
            FloatEdit(i)->clear();
    }
    for (int row = 1; row <= ok::kTableSize; ++row)
        for (int column = 1; column <= ok::kTableSize; ++column)
            AdvStringGridORN47KR->item(row, column)->setText(QString());
    TcmbxORN47KRADCGain0->setCurrentIndex(-1);
    TcmbxORN47KRADCGain1->setCurrentIndex(-1);
}

// ------------------------------------------------------- read and write

void TCalibrationDataPage::TsbReadDeviceParametersORN47KRClick() {
    UseDecimalPoint();
    // Nothing changes and nothing is locked when an exchange is busy or no device is selected.
    if (!Form.CheckExchangeIdle() || Form.TlbxDevicesList->currentRow() < 0)
        return;
    LockCalibrationDataPage();
    ClearPage0();
    ClearPages12();
    FReadRun = true;
    // Lets the cleared, disabled controls repaint before the exchange blocks.
    QCoreApplication::processEvents();

    TDeviceAction action(
        Form, DeviceActionOptions().Status("Чтение параметров").Steps(3).MoreStatus(false));
    if (!action.Begin()) {
        UnlockCalibrationDataPage();
        return;
    }
    // Recorded before any value is shown, so every ShowFloat of this read belongs to this device.
    FShownDevice = DeviceIdentity(action.Device());
    if (action.Connected()) {
        // The ADC codes: a failure does not keep the pages from being read.
        S_ADCcodes_LUMQ adc{};
        bool adcFilled = false;
        action.Always([&](CHARTDevice& d) {
            uint32_t length = 0;
            const int32_t result = d.C122_ReadADCcodes_LUMQ(&adc, sizeof adc, &length);
            adcFilled = result != 0;
            return result;
        });
        platform::WaitMs(kPause);
        if (adcFilled) {
            QLineEdit* const edits[] = {TedadPCode, TedadTCode, TedadP, TedadT};
            for (std::size_t i = 0; i < 4; ++i)
                edits[i]->setText(QString::fromStdString(
                    ombrel::FormatCalibrationFloat(std::bit_cast<float>(adc.codes[i]))));
        }

        ok::Page page0{};
        bool filled0 = false;
        const bool page0Ok =
            action.Always([&](CHARTDevice& d) { return ReadDataPage(d, 0, page0, filled0); });
        platform::WaitMs(kPause);
        // The page is shown only when the command succeeded and the device answered. Otherwise the
        // cleared fields stay empty.
        if (page0Ok && filled0) {
            const ok::Page0Fields f = ok::DecodePage0(page0);
            for (int i = 0; i < ok::kPage0Floats; ++i)
                ShowFloat(i, f.floats[static_cast<std::size_t>(i)]);
            TedaSerialDeviceORN47KR->setText(QString::number(f.deviceSerial));
            TedaSerialSensorORN47KR->setText(QString::number(f.sensorSerial));
            // Keeps the device record's unit in step with page 0.
            action.Device().FTransducerInformation.limitsUnitsCode = f.unitCode;
            Form.SelectComboItemByText(TcmbxUnit, QString::fromStdString(ok::UnitText(f.unitCode)));
            // A reed-switch code above 1 selects by empty text.
            Form.SelectComboItemByText(TcmbxBlockingReedSwitch,
                                       f.reedSwitch < ok::kReedSwitchTexts.size()
                                           ? ok::kReedSwitchTexts[f.reedSwitch]
                                           : "");
        }
        action.Step();
        // Pages 1 and 2 are read only after page 0, and page 2 only when page 1 answered. If page
        // 1 answers but page 2 does not, the coefficients, gains and grid stay cleared.
        if (page0Ok && filled0) {
            ok::Page page1{}, page2{};
            bool filled1 = false, filled2 = false;
            action.Command([&](CHARTDevice& d) { return ReadDataPage(d, 1, page1, filled1); });
            platform::WaitMs(kPause);
            if (filled1) {
                action.Command([&](CHARTDevice& d) { return ReadDataPage(d, 2, page2, filled2); });
                platform::WaitMs(kPause);
            }
            if (action.Ok() && filled1 && filled2) {
                const ok::Record12Fields f = ok::DecodeRecord12(ok::RecordOfPages(page1, page2));
                for (int i = 0; i < ok::kCoefficients; ++i)
                    ShowFloat(kCoefficientInputs + i, f.coefficients[static_cast<std::size_t>(i)]);
                // Codes 0..5 name gains 1..32. Codes 6..15, which the four-bit mask still allows,
                // give an empty text.
                auto gain = [](uint8_t code) {
                    return code < ok::kGainTexts.size() ? QString(ok::kGainTexts[code]) : QString();
                };
                Form.SelectComboItemByText(TcmbxORN47KRADCGain0, gain(f.gain0));
                Form.SelectComboItemByText(TcmbxORN47KRADCGain1, gain(f.gain1));
                for (int cell = 0; cell < ok::kTableSize * ok::kTableSize; ++cell)
                    ShowFloat(kCellInputs + cell, f.table[static_cast<std::size_t>(cell)]);
            }
        }
        action.Step();
    }
    // Every path past Begin reaches Finish and the unlock.
    action.Finish();
    UnlockCalibrationDataPage();
}

void TCalibrationDataPage::TsbWriteDeviceParametersORN47KRClick() {
    UseDecimalPoint();
    if (!Form.CheckExchangeIdle() || Form.TlbxDevicesList->currentRow() < 0)
        return;
    LockCalibrationDataPage();
    QCoreApplication::processEvents();
    const uint8_t slot = Form.DeviceSlotOfListIndex(Form.TlbxDevicesList->currentRow());
    // A list row with no valid slot ends the write before any input is checked.
    if (slot >= TTMainForm::kSlotCount) {
        UnlockCalibrationDataPage();
        return;
    }
    // The pages are built from the controls: what a read of the selected
    // device showed and what was typed over it, or, before any read, the
    // start-up values that commission a blank transmitter.
    ok::Page0Fields p0;
    // The first input that does not parse stops the write with nothing sent. RefuseWidget unlocks
    // the page.
    for (int i = 0; i < ok::kPage0Floats; ++i) {
        const auto value = FloatOfInput(i, slot);
        if (!value) {
            RefuseInput(i);
            return;
        }
        p0.floats[static_cast<std::size_t>(i)] = *value;
    }
    const std::pair<QLineEdit*, uint32_t*> serials[] = {
        {TedaSerialSensorORN47KR, &p0.sensorSerial}, {TedaSerialDeviceORN47KR, &p0.deviceSerial}};
    for (const auto& [edit, field] : serials) {
        // The range 0..0xFFFFFF matches the three bytes each serial takes in page 0.
        const auto value = ombrel::ParseWholeNumber(edit->text().toStdString(), 0, 0xFFFFFF);
        if (!value) {
            RefuseWidget(edit);
            return;
        }
        *field = static_cast<uint32_t>(*value);
    }
    const auto reed = SelectedCode(TcmbxBlockingReedSwitch, ok::kReedSwitchTexts);
    const auto unit = SelectedCode(TcmbxUnit, ok::kUnitTexts);
    if (!reed || !unit) {
        RefuseWidget(!reed ? TcmbxBlockingReedSwitch : TcmbxUnit);
        return;
    }
    p0.reedSwitch = *reed;
    p0.unitCode = *unit;

    ok::Record12Fields p12;
    for (int i = 0; i < ok::kCoefficients; ++i) {
        const auto value = FloatOfInput(kCoefficientInputs + i, slot);
        if (!value) {
            RefuseInput(kCoefficientInputs + i);
            return;
        }
        p12.coefficients[static_cast<std::size_t>(i)] = *value;
    }
    const auto gain0 = SelectedCode(TcmbxORN47KRADCGain0, ok::kGainTexts);
    const auto gain1 = SelectedCode(TcmbxORN47KRADCGain1, ok::kGainTexts);
    if (!gain0 || !gain1) {
        RefuseWidget(!gain0 ? TcmbxORN47KRADCGain0 : TcmbxORN47KRADCGain1);
        return;
    }
    p12.gain0 = *gain0;
    p12.gain1 = *gain1;
    for (int cell = 0; cell < ok::kTableSize * ok::kTableSize; ++cell) {
        const auto value = FloatOfInput(kCellInputs + cell, slot);
        if (!value) {
            RefuseInput(kCellInputs + cell);
            return;
        }
        p12.table[static_cast<std::size_t>(cell)] = *value;
    }
    // Encoded before Begin, so a refused input never starts an exchange. Both buffers live until
    // the end of the method, which the pointers captured by write rely on.
    const ok::Page page0 = ok::EncodePage0(p0);
    const ok::Record12 record = ok::EncodeRecord12(p12);

    TDeviceAction action(
        Form, DeviceActionOptions().Status("Запись параметров").Steps(4).MoreStatus(false));
    if (!action.Begin()) {
        UnlockCalibrationDataPage();
        return;
    }
    auto write = [&](uint8_t number, const uint8_t* data, std::size_t length) {
        return action.Command([=](CHARTDevice& d) {
            uint32_t written = 0;
            return d.C126_WriteCalibrationData(number, data, static_cast<uint32_t>(length),
                                               &written);
        });
    };
    // Sends bytes 0..52 of page 0, the checksum at 52 included. Pages 1 and 2 follow only when
    // this write succeeds.
    if (write(0, page0.data(), ok::kPage0WriteLength)) {
        // The device now holds the unit: the Parameters page shows it.
        action.Device().FTransducerInformation.limitsUnitsCode = p0.unitCode;
        platform::WaitMs(kPause);
        // Pages 1 and 2 belong with page 0: when another transmitter now
        // answers at the address, they are not sent to it.
        const DeviceKey written = KeyOf(slot);
        if (Form.IdentifyAgain(action,
                               [slot](CHARTDevice& d) { return d.ReadUniqueIdentifier(slot); }) &&
            !(KeyOf(slot) == written)) {
            ReportDeviceChanged(written, "Ошибка");
            action.Fail();
        }
        if (action.Ok()) {
            platform::WaitMs(kPause);
            // Page 1 sends all 64 record bytes 0..63. Page 2 sends record bytes 64..90, ending
            // with the record checksum, and goes only after page 1 succeeded.
            if (write(1, record.data(), ok::kPage1WriteLength)) {
                platform::WaitMs(kPause);
                write(2, record.data() + ok::kPageSize, ok::kPage2WriteLength);
            }
        }
    }
    // Finish runs whether or not the writes succeeded, and the page is unlocked after it.
    action.Finish();
    UnlockCalibrationDataPage();
}
