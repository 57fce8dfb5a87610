/*
 * Drives the calibration-parameter page of the pressure transmitters: three 241-byte pages are
 * read from the device and written back, saved to a coefficient file and loaded from one, and
 * shown in the controls. Floats pass through one index space (0..2 the page-0 floats, 3..8 M and
 * S, then the 60 table cells), which the show, check, apply and clear methods share, and FShown
 * records what each float input showed. The main window's FCalibrationPage0..2 hold the last page
 * copies, and FCopyFilled marks which ones a read, a write step or a file load filled; saving a
 * file needs all three. The device read and write lock the page and unlock it on each way out
 * after that.
 */
#include "CalibrationParametersPage.h"

#include "CalibrationPages.h"
#include "CoefficientFile.h"
#include "DeviceAction.h"
#include "NumberFormat.h"
#include "Ombrel_PRG.h"
#include "PackedAscii.h"
#include "StandardDialogs.h"
#include "TextCodec.h"

#include "hart/HARTRecords.h"
#include "platform/Ini.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace vr = ombrel::verill;

namespace {

using Page = std::array<uint8_t, 241>;

// Input 22 is cell 13, which is row 2, column 1 of the table.
constexpr int kPage0Inputs = 0; // MinPressure, MaxUpLimit, MinValueRange
constexpr int kPage1Inputs = 3; // M0, M1, S0..S3
constexpr int kCellInputs = 9;  // the table, row by row
constexpr int kCellCount = vr::kTableRows * vr::kTableColumns;

// Description and pattern pairs separated by bars; the dialog's FilterIndex later tells which one
// was chosen.
constexpr const char* kCoefficientFilter = "Файл данных (*.coe)|*.coe|Все файлы (*.*)|*.*";

// The texts go in code order, so an item's index equals its code, and no item is left selected; an
// unselected list is what keeps the device's bits on a write.
template <std::size_t N>
void FillCombo(QComboBox* combo, const std::array<const char*, N>& texts) {
    combo->clear();
    for (const char* text : texts)
        combo->addItem(QString::fromUtf8(text));
    combo->setCurrentIndex(-1);
}

// Nothing when the list has no selection; otherwise the code is found by matching the shown text
// back against the code texts.
template <std::size_t N>
std::optional<uint8_t> SelectedCode(const QComboBox* combo,
                                    const std::array<const char*, N>& texts) {
    if (combo->currentIndex() < 0)
        return std::nullopt;
    return vr::CodeOfText(texts, combo->currentText().toStdString());
}

// Reads one page into a zeroed block; filled: the device answered it.
int32_t ReadPage(CHARTDevice& d, uint8_t number, Page& page, bool& filled) {
    S_CalibrationParameters_PRESSURE block{};
    uint32_t length = 0;
    const int32_t ok =
        d.C125_ReadCalibrationParameters_PRESSURE(number, &block, sizeof block, &length);
    filled = ok != 0;
    // The page is zeroed first, so an unanswered page, or a shared buffer from an earlier call,
    // leaves no stale bytes; the copy takes the first 241 bytes of the answer block.
    page.fill(0);
    if (filled)
        std::memcpy(page.data(), &block, page.size());
    return ok;
}

// Byte 0 of the page is sent as the page number, so the caller sets it before writing.
int32_t WritePage(CHARTDevice& d, const Page& page) {
    S_CalibrationParameters_PRESSURE block{};
    std::memcpy(&block, page.data(), sizeof block);
    uint32_t length = 0;
    return d.WriteCalibrationParameters_PRESSURE(page[0], &block, sizeof block, &length);
}

// The local time split into file-date fields, used for the proposed file name and for the saved
// date.
vr::FileDateTime Now() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

// The program's folder with a trailing slash, used as the dialogs' starting folder.
QString ProgramFolder() {
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

} // namespace

TCalibrationParametersPage::TCalibrationParametersPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TCalibrationParametersPage") {
    // Only builds the controls; the lists and the grid are filled later by
    // InitSensorCoefficientsPage.
    BuildVerillPage();
}

// Two action boxes go on top, then a grid with the date and version header, the sensor box beside
// the T(Ws) and ADC column, and the P(U) table across the bottom; the four buttons are wired to
// their handlers.
void TCalibrationParametersPage::BuildVerillPage() {
    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    page->addLayout(top);

    TgrbxDeviceParamtersVerill =
        Named(new QGroupBox("Действия с прибором"), "TgrbxDeviceParamtersVerill");
    auto* device = new QHBoxLayout(TgrbxDeviceParamtersVerill);
    TsbReadDeviceParametersVerill =
        Named(new QPushButton("Чтение параметров"), "TsbReadDeviceParametersVerill");
    TsbWriteDeviceParametersVerill =
        Named(new QPushButton("Запись параметров"), "TsbWriteDeviceParametersVerill");
    device->addWidget(TsbReadDeviceParametersVerill);
    device->addWidget(TsbWriteDeviceParametersVerill);
    top->addWidget(TgrbxDeviceParamtersVerill);

    TgrbxFileVerill = Named(new QGroupBox("Действия с файлом"), "TgrbxFileVerill");
    auto* file = new QHBoxLayout(TgrbxFileVerill);
    TsbReadFile = Named(new QPushButton("Прочитать"), "TsbReadFile");
    TsbWriteFile = Named(new QPushButton("Записать"), "TsbWriteFile");
    LabelFile = Named(new QLabel("Файл:"), "LabelFile");
    TedaFileName = Named(new QLineEdit, "TedaFileName");
    TedaFileName->setReadOnly(true);
    file->addWidget(TsbReadFile);
    file->addWidget(TsbWriteFile);
    file->addWidget(LabelFile);
    file->addWidget(TedaFileName, 1);
    top->addWidget(TgrbxFileVerill, 1);

    TgrbxFileStructureVerill = Named(new QGroupBox, "TgrbxFileStructureVerill");
    auto* structure = new QGridLayout(TgrbxFileStructureVerill);
    page->addWidget(TgrbxFileStructureVerill, 1);

    auto* header = new QHBoxLayout;
    LabelDate = Named(new QLabel("Дата сохранения:"), "LabelDate");
    TDateTimePickerVerill = Named(new QDateTimeEdit, "TDateTimePickerVerill");
    TDateTimePickerVerill->setDisplayFormat("dd.MM.yyyy HH:mm::ss");
    LabelSoftwareVersion = Named(new QLabel("Версия ПО:"), "LabelSoftwareVersion");
    LabelSoftwareVersionValue = Named(new QLabel, "LabelSoftwareVersionValue");
    LabelSoftwareVersionValue->setAlignment(Qt::AlignCenter);
    header->addWidget(LabelDate);
    header->addWidget(TDateTimePickerVerill);
    header->addWidget(LabelSoftwareVersion);
    header->addWidget(LabelSoftwareVersionValue);
    header->addStretch(1);
    structure->addLayout(header, 0, 0, 1, 2);

    TgrbxSensorVerill = Named(new QGroupBox("Сенсор"), "TgrbxSensorVerill");
    auto* sensor = new QFormLayout(TgrbxSensorVerill);
    TedaSensorVerillSN = CentredEdit("TedaSensorVerillSN");
    TcmbxSensorVerillType = Named(new QComboBox, "TcmbxSensorVerillType");
    TcmbxSensorVerillTypeMeasuredPressure =
        Named(new QComboBox, "TcmbxSensorVerillTypeMeasuredPressure");
    TedaVerillMaterials = CentredEdit("TedaVerillMaterials");
    TedaVerillTempMin = CentredEdit("TedaVerillTempMin");
    TedaVerillTempMax = CentredEdit("TedaVerillTempMax");
    TedaVerillMaxUpLimit = CentredEdit("TedaVerillMaxUpLimit");
    TedaVerillMinPressure = CentredEdit("TedaVerillMinPressure");
    TedaVerillMinValueRange = CentredEdit("TedaVerillMinValueRange");
    // labels and sensorInputs pair by index, nine each, so a new row must go into both at the same
    // place.
    const std::pair<const char*, const char*> labels[] = {
        {"LabelSensorVerillSN", "Серийный номер:"},
        {"LabelSensorVerillType", "Тип сенсора:"},
        {"LabelSensorVerillModel", "Вид изм. давления:"},
        {"LabelVerillMaterials", "Исполн. по матер.:"},
        {"LabelVerillTempMin", "Тмин, °С:"},
        {"LabelVerillTempMax", "Тмакс, °С:"},
        {"LabelVerillMaxUpLimit", "Макс. Верх. Предел:"},
        {"LabelVerillMinPressure", "Мин. Давление:"},
        {"LabelVerillMinValueRange", "Мин. Знач. Диап:"},
    };
    QWidget* const sensorInputs[] = {
        TedaSensorVerillSN,   TcmbxSensorVerillType, TcmbxSensorVerillTypeMeasuredPressure,
        TedaVerillMaterials,  TedaVerillTempMin,     TedaVerillTempMax,
        TedaVerillMaxUpLimit, TedaVerillMinPressure, TedaVerillMinValueRange};
    for (std::size_t i = 0; i < std::size(labels); ++i)
        sensor->addRow(Named(new QLabel(labels[i].second), labels[i].first), sensorInputs[i]);
    structure->addWidget(TgrbxSensorVerill, 1, 0);

    auto* right = new QVBoxLayout;
    TgrbxTWs = Named(new QGroupBox("Коэффициенты Т(Ws)"), "TgrbxTWs");
    auto* tws = new QHBoxLayout(TgrbxTWs);
    TgrbxM = Named(new QGroupBox("M"), "TgrbxM");
    TgrbxS = Named(new QGroupBox("S"), "TgrbxS");
    auto* m = new QFormLayout(TgrbxM);
    auto* s = new QFormLayout(TgrbxS);
    TedaVerillM0 = CentredEdit("TedaVerillM0");
    TedaVerillM1 = CentredEdit("TedaVerillM1");
    TedaVerillS0 = CentredEdit("TedaVerillS0");
    TedaVerillS1 = CentredEdit("TedaVerillS1");
    TedaVerillS2 = CentredEdit("TedaVerillS2");
    TedaVerillS3 = CentredEdit("TedaVerillS3");
    m->addRow("M0:", TedaVerillM0);
    m->addRow("M1:", TedaVerillM1);
    s->addRow("S0:", TedaVerillS0);
    s->addRow("S1:", TedaVerillS1);
    s->addRow("S2:", TedaVerillS2);
    s->addRow("S3:", TedaVerillS3);
    tws->addWidget(TgrbxM);
    tws->addWidget(TgrbxS);
    right->addWidget(TgrbxTWs);

    TgrbxADCGain = Named(new QGroupBox("Параметры АЦП"), "TgrbxADCGain");
    auto* adc = new QFormLayout(TgrbxADCGain);
    TcmbxVerillADCGain0 = Named(new QComboBox, "TcmbxVerillADCGain0");
    TcmbxVerillADCGain1 = Named(new QComboBox, "TcmbxVerillADCGain1");
    TcmbxVerillCurrentControl = Named(new QComboBox, "TcmbxVerillCurrentControl");
    adc->addRow("Усил. АЦП 1 (U):", TcmbxVerillADCGain0);
    adc->addRow("Усил. АЦП 2 (Ws):", TcmbxVerillADCGain1);
    adc->addRow("Управление током:", TcmbxVerillCurrentControl);
    right->addWidget(TgrbxADCGain);
    right->addStretch(1);
    structure->addLayout(right, 1, 1);

    TgrbxABCDEF = Named(new QGroupBox("Коэффициенты P(U)"), "TgrbxABCDEF");
    auto* table = new QVBoxLayout(TgrbxABCDEF);
    AdvStringGridVerill = Named(new QTableWidget, "AdvStringGridVerill");
    AdvStringGridVerill->horizontalHeader()->hide();
    AdvStringGridVerill->verticalHeader()->hide();
    table->addWidget(AdvStringGridVerill);
    structure->addWidget(TgrbxABCDEF, 2, 0, 1, 2);

    connect(TsbReadDeviceParametersVerill, &QPushButton::clicked, this,
            &TCalibrationParametersPage::TsbReadDeviceParametersVerillClick);
    connect(TsbWriteDeviceParametersVerill, &QPushButton::clicked, this,
            &TCalibrationParametersPage::TsbWriteDeviceParametersVerillClick);
    connect(TsbReadFile, &QPushButton::clicked, this,
            &TCalibrationParametersPage::TsbReadFileClick);
    connect(TsbWriteFile, &QPushButton::clicked, this,
            &TCalibrationParametersPage::TsbWriteFileClick);
}

// The table gets a heading row and column around its 10 by 6 cells, which is why every cell access
// adds 1 to row and column. Each list starts with no selection.
void TCalibrationParametersPage::InitSensorCoefficientsPage() {
    TDateTimePickerVerill->setDateTime(QDateTime::currentDateTime());
    LayOutHeadedGrid(AdvStringGridVerill, 1 + vr::kTableColumns, 1 + vr::kTableRows);

    FillCombo(TcmbxSensorVerillType, vr::kSensorTypeTexts);
    FillCombo(TcmbxSensorVerillTypeMeasuredPressure, vr::kPressureKindTexts);
    FillCombo(TcmbxVerillADCGain0, vr::kGainTexts);
    FillCombo(TcmbxVerillADCGain1, vr::kGainTexts);
    FillCombo(TcmbxVerillCurrentControl, vr::kCurrentControlTexts);
}

// ------------------------------------------------------------ the inputs

QLineEdit* TCalibrationParametersPage::FloatEdit(int input) const {
    // Covers inputs 0..8 only; the table cells are reached through the grid, so callers test
    // against kCellInputs first.
    QLineEdit* const edits[] = {
        TedaVerillMinPressure, TedaVerillMaxUpLimit, TedaVerillMinValueRange,
        TedaVerillM0,          TedaVerillM1,         TedaVerillS0,
        TedaVerillS1,          TedaVerillS2,         TedaVerillS3};
    return edits[input];
}

QString TCalibrationParametersPage::FloatText(int input) const {
    // Input 22 is cell 13, which is grid item (3, 2); a cell without an item reads as empty text.
    if (input >= kCellInputs) {
        const int cell = input - kCellInputs;
        const QTableWidgetItem* item =
            AdvStringGridVerill->item(1 + cell / vr::kTableColumns, 1 + cell % vr::kTableColumns);
        return item ? item->text() : QString();
    }
    return FloatEdit(input)->text();
}

void TCalibrationParametersPage::ShowFloat(int input, float value) {
    // FShown records the shown text together with the value, and FloatOfInput later hands it the
    // input's current text.
    const QString text = QString::fromStdString(ombrel::FormatCalibrationFloat(value));
    if (input >= kCellInputs) {
        const int cell = input - kCellInputs;
        AdvStringGridVerill->item(1 + cell / vr::kTableColumns, 1 + cell % vr::kTableColumns)
            ->setText(text);
    } else {
        FloatEdit(input)->setText(text);
    }
    FShown.Shown(static_cast<std::size_t>(input), text, value);
}

void TCalibrationParametersPage::ForgetFloat(int input) {
    FShown.Forget(static_cast<std::size_t>(input));
}

// The float a write would use; when this gives nothing, CheckInputs refuses the input.
std::optional<float> TCalibrationParametersPage::FloatOfInput(int input) const {
    return FShown.ValueOf(static_cast<std::size_t>(input), FloatText(input));
}

// Shows the error and unlocks the page so the value can be corrected, then selects the edit's
// whole text.
void TCalibrationParametersPage::RefuseEdit(QLineEdit* edit) {
    MessageBoxCentered(&Form, "Неверные данные в выделенном поле.", "Ошибка", MB_ICONERROR);
    UnlockPage();
    edit->setFocus();
    edit->selectAll();
}

// For a cell input the grid's current cell moves to the refused cell, since there is no edit to
// focus.
void TCalibrationParametersPage::RefuseInput(int input) {
    if (input < kCellInputs) {
        RefuseEdit(FloatEdit(input));
        return;
    }
    MessageBoxCentered(&Form, "Неверные данные в выделенном поле.", "Ошибка", MB_ICONERROR);
    UnlockPage();
    const int cell = input - kCellInputs;
    AdvStringGridVerill->setFocus();
    AdvStringGridVerill->clearSelection();
    AdvStringGridVerill->setCurrentCell(1 + cell / vr::kTableColumns, 1 + cell % vr::kTableColumns);
}

// The first refused input stops the check, and the refusal has already unlocked the page. The
// order is: page-0 floats, temperatures and serial, materials, then M, S and the table.
bool TCalibrationParametersPage::CheckInputs() {
    for (int i = kPage0Inputs; i < kPage0Inputs + 3; ++i)
        if (!FloatOfInput(i)) {
            RefuseInput(i);
            return false;
        }
    // Whole numbers within what their fields hold.
    const std::tuple<QLineEdit*, int64_t, int64_t> integers[] = {
        {TedaVerillTempMin, std::numeric_limits<int16_t>::min(),
         std::numeric_limits<int16_t>::max()},
        {TedaVerillTempMax, std::numeric_limits<int16_t>::min(),
         std::numeric_limits<int16_t>::max()},
        {TedaSensorVerillSN, 0, 0xFFFFFF},
    };
    for (const auto& [edit, low, high] : integers)
        if (!ombrel::ParseWholeNumber(edit->text().toStdString(), low, high)) {
            RefuseEdit(edit);
            return false;
        }
    // The materials must convert to code page 1251 exactly and fit the 63-byte field.
    const auto materials = vr::ExactCp1251(TedaVerillMaterials->text().toStdString());
    if (!materials || materials->size() > vr::kMaterialsSize) {
        RefuseEdit(TedaVerillMaterials);
        return false;
    }
    // kFloatInputs ends after the last table cell, so this loop covers M, S and every cell.
    for (int i = kPage1Inputs; i < kFloatInputs; ++i)
        if (!FloatOfInput(i)) {
            RefuseInput(i);
            return false;
        }
    return true;
}

// Expects CheckInputs to have accepted every input, because each optional is taken without a test.
// Bytes with no control, and lists left unselected, keep what the page held.
void TCalibrationParametersPage::ApplyPage0(Page& page) const {
    for (int i = 0; i < 3; ++i)
        vr::SetFloatAt(page, vr::kPage0Floats[static_cast<std::size_t>(i)],
                       *FloatOfInput(kPage0Inputs + i));
    if (auto code = SelectedCode(TcmbxSensorVerillType, vr::kSensorTypeTexts))
        page[vr::kSensorType] = *code;
    // The pressure kind fills a two-byte field, so its high byte is written as zero.
    if (auto code = SelectedCode(TcmbxSensorVerillTypeMeasuredPressure, vr::kPressureKindTexts))
        vr::SetU16At(page, vr::kPressureKind, *code);
    vr::SetMaterials(page, *vr::ExactCp1251(TedaVerillMaterials->text().toStdString()));
    // Parsed in the wide range; CheckInputs has already held each value to its field's range, so
    // the narrowing casts keep it.
    auto whole = [](const QLineEdit* edit) {
        return *ombrel::ParseWholeNumber(edit->text().toStdString(),
                                         std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max());
    };
    vr::SetU16At(page, vr::kTempMin, static_cast<uint16_t>(whole(TedaVerillTempMin)));
    vr::SetU16At(page, vr::kTempMax, static_cast<uint16_t>(whole(TedaVerillTempMax)));
    vr::SetU24At(page, vr::kSensorSerial, static_cast<uint32_t>(whole(TedaSensorVerillSN)));
}

// A gain or current list left unselected keeps the bits that the device's byte holds.
void TCalibrationParametersPage::ApplyPage1(Page& page) const {
    for (int i = 0; i < 6; ++i)
        vr::SetFloatAt(page, vr::Page1Float(i), *FloatOfInput(kPage1Inputs + i));
    page[vr::kAdcControl] =
        vr::AdcControlByte(page[vr::kAdcControl], SelectedCode(TcmbxVerillADCGain0, vr::kGainTexts),
                           SelectedCode(TcmbxVerillCurrentControl, vr::kCurrentControlTexts));
    page[vr::kAdcGainWs] =
        vr::AdcGainWsByte(page[vr::kAdcGainWs], SelectedCode(TcmbxVerillADCGain1, vr::kGainTexts));
}

// Cell n goes to row n / 6, column n % 6; cell 13 lands at byte 1 + 48 + 4 = 53.
void TCalibrationParametersPage::ApplyPage2(Page& page) const {
    for (int cell = 0; cell < kCellCount; ++cell)
        vr::SetFloatAt(page, vr::TablePosition(cell / vr::kTableColumns, cell % vr::kTableColumns),
                       *FloatOfInput(kCellInputs + cell));
}

// ------------------------------------------------------- showing pages

void TCalibrationParametersPage::ClearPage0() {
    // The floats are forgotten as well as cleared, so FShown keeps no value left from an earlier
    // read or file.
    for (QLineEdit* edit :
         {TedaSensorVerillSN, TedaVerillMaterials, TedaVerillTempMin, TedaVerillTempMax})
        edit->clear();
    for (int i = kPage0Inputs; i < kPage0Inputs + 3; ++i) {
        ForgetFloat(i);
        FloatEdit(i)->clear();
    }
    TcmbxSensorVerillType->setCurrentIndex(-1);
    TcmbxSensorVerillTypeMeasuredPressure->setCurrentIndex(-1);
}

void TCalibrationParametersPage::ClearPage1() {
    for (QLineEdit* edit :
         {TedaVerillM0, TedaVerillM1, TedaVerillS0, TedaVerillS1, TedaVerillS2, TedaVerillS3})
        edit->clear();
    for (int i = kPage1Inputs; i < kPage1Inputs + 6; ++i)
        ForgetFloat(i);
    for (QComboBox* combo : {TcmbxVerillADCGain0, TcmbxVerillADCGain1, TcmbxVerillCurrentControl})
        combo->setCurrentIndex(-1);
}

void TCalibrationParametersPage::ClearPage2() {
    for (int cell = 0; cell < kCellCount; ++cell) {
        ForgetFloat(kCellInputs + cell);
        // A cell whose item does not exist is skipped.
        if (QTableWidgetItem* item = AdvStringGridVerill->item(1 + cell / vr::kTableColumns,
                                                               1 + cell % vr::kTableColumns))
            item->setText(QString());
    }
}

void TCalibrationParametersPage::ShowPage0(const Page& page) {
    TedaSensorVerillSN->setText(QString::number(vr::U24At(page, vr::kSensorSerial)));
    Form.SelectComboItemByText(
        TcmbxSensorVerillType,
        QString::fromStdString(vr::TextOfCode(vr::kSensorTypeTexts, page[vr::kSensorType])));
    Form.SelectComboItemByText(TcmbxSensorVerillTypeMeasuredPressure,
                               QString::fromStdString(vr::TextOfCode(
                                   vr::kPressureKindTexts, vr::U16At(page, vr::kPressureKind))));
    // Each byte up to the first zero goes through ombrel::CharToText, and then the whole text is
    // read as code page 1251.
    std::string materials;
    for (uint8_t byte : vr::MaterialsOf(page))
        materials += ombrel::CharToText(byte);
    TedaVerillMaterials->setText(FromCp1251(materials));
    // The two-byte temperatures are read as signed: 0xFFD8 shows as -40.
    TedaVerillTempMin->setText(
        QString::number(static_cast<int16_t>(vr::U16At(page, vr::kTempMin))));
    TedaVerillTempMax->setText(
        QString::number(static_cast<int16_t>(vr::U16At(page, vr::kTempMax))));
    for (int i = 0; i < 3; ++i)
        ShowFloat(kPage0Inputs + i,
                  vr::FloatAt(page, vr::kPage0Floats[static_cast<std::size_t>(i)]));
}

void TCalibrationParametersPage::ShowPage1(const Page& page) {
    for (int i = 0; i < 6; ++i)
        ShowFloat(kPage1Inputs + i, vr::FloatAt(page, vr::Page1Float(i)));
    // Byte 25 holds the U gain in bits 0..3 and the current control in bits 6..7; byte 26 holds
    // the Ws gain in its low four bits. For example, 0x43 selects gain "8" and the second current
    // item.
    Form.SelectComboItemByText(TcmbxVerillADCGain0,
                               QString::fromStdString(vr::TextOfCode(
                                   vr::kGainTexts, vr::Gain0Code(page[vr::kAdcControl]))));
    Form.SelectComboItemByText(TcmbxVerillADCGain1,
                               QString::fromStdString(vr::TextOfCode(
                                   vr::kGainTexts, vr::GainWsCode(page[vr::kAdcGainWs]))));
    Form.SelectComboItemByText(
        TcmbxVerillCurrentControl,
        QString::fromStdString(vr::TextOfCode(vr::kCurrentControlTexts,
                                              vr::CurrentControlCode(page[vr::kAdcControl]))));
}

void TCalibrationParametersPage::ShowPage2(const Page& page) {
    for (int cell = 0; cell < kCellCount; ++cell)
        ShowFloat(kCellInputs + cell,
                  vr::FloatAt(
                      page, vr::TablePosition(cell / vr::kTableColumns, cell % vr::kTableColumns)));
}

// ---------------------------------------------------- lock and unlock

void TCalibrationParametersPage::LockPage() {
    // Disables every control, the widget from Sheet() included, for the length of a device
    // exchange.
    for (QWidget* w : std::initializer_list<QWidget*>{TsbReadDeviceParametersVerill,
                                                      TsbWriteDeviceParametersVerill,
                                                      TsbReadFile,
                                                      TsbWriteFile,
                                                      TedaFileName,
                                                      TDateTimePickerVerill,
                                                      Sheet(),
                                                      TedaSensorVerillSN,
                                                      TedaVerillMaterials,
                                                      TedaVerillTempMin,
                                                      TedaVerillTempMax,
                                                      TedaVerillMaxUpLimit,
                                                      TedaVerillMinPressure,
                                                      TedaVerillMinValueRange,
                                                      TedaVerillM0,
                                                      TedaVerillM1,
                                                      TedaVerillS0,
                                                      TedaVerillS1,
                                                      TedaVerillS2,
                                                      TedaVerillS3,
                                                      TcmbxSensorVerillType,
                                                      TcmbxSensorVerillTypeMeasuredPressure,
                                                      TcmbxVerillADCGain0,
                                                      TcmbxVerillADCGain1,
                                                      TcmbxVerillCurrentControl,
                                                      AdvStringGridVerill})
        w->setEnabled(false);
}

void TCalibrationParametersPage::UnlockPage() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             TsbReadDeviceParametersVerill, TsbWriteDeviceParametersVerill, TsbReadFile,
             TedaFileName, Sheet(), TedaSensorVerillSN, TedaVerillMaterials, TedaVerillTempMin,
             TedaVerillTempMax, TedaVerillMaxUpLimit, TedaVerillMinPressure,
             TedaVerillMinValueRange, TedaVerillM0, TedaVerillM1, TedaVerillS0, TedaVerillS1,
             TedaVerillS2, TedaVerillS3, AdvStringGridVerill})
        w->setEnabled(true);
    // The date picker, the file-save button and the five lists are enabled only in editing mode;
    // the other controls always come back enabled.
    const bool editing = Form.EditingMode();
    for (QWidget* w :
         std::initializer_list<QWidget*>{TDateTimePickerVerill, TsbWriteFile, TcmbxSensorVerillType,
                                         TcmbxSensorVerillTypeMeasuredPressure, TcmbxVerillADCGain0,
                                         TcmbxVerillADCGain1, TcmbxVerillCurrentControl})
        w->setEnabled(editing);
}

// ------------------------------------------------------- read and write

void TCalibrationParametersPage::TsbReadDeviceParametersVerillClick() {
    UseDecimalPoint();
    // Needs an idle exchange and a selected device row; otherwise nothing changes.
    if (!Form.CheckExchangeIdle() || Form.TlbxDevicesList->currentRow() < 0)
        return;
    LockPage();
    LabelSoftwareVersionValue->clear();
    // The controls and the copy flags are cleared before any read, so after a failed read nothing
    // from before stays shown or can be saved to a file.
    ClearPage0();
    ClearPage1();
    ClearPage2();
    FCopyFilled.fill(false);
    // Lets the locked, emptied page repaint before the exchange starts.
    QCoreApplication::processEvents();

    TDeviceAction action(Form, DeviceActionOptions().Status("Чтение параметров").Steps(4));
    if (!action.Begin()) {
        UnlockPage();
        return;
    }
    const uint8_t slot = action.Slot();
    // The version label is filled only when identification succeeds; the write and file-save
    // handlers refuse while it is empty.
    if (Form.IdentifyAgain(action, [slot](CHARTDevice& d) { return d.ReadUniqueIdentifier(slot); }))
        LabelSoftwareVersionValue->setText(
            QString::number(action.Device().FUniqueIdentifier.softwareRev));

    // A page shows only what the device answered: a page it does not support
    // stays empty.
    Page page{};
    bool filled = false;
    // The three reads share one buffer, and ReadPage zeroes it on each call.
    auto read = [&](uint8_t number) {
        return action.Command(
            [&, number](CHARTDevice& d) { return ReadPage(d, number, page, filled); });
    };
    // A page counts only when the command succeeded and the device answered; then its copy, its
    // flag and its controls are set together.
    if (read(0) && filled) {
        Form.FCalibrationPage0 = page;
        FCopyFilled[0] = true;
        ShowPage0(page);
    }
    if (read(1) && filled) {
        Form.FCalibrationPage1 = page;
        FCopyFilled[1] = true;
        ShowPage1(page);
    }
    if (read(2) && filled) {
        Form.FCalibrationPage2 = page;
        FCopyFilled[2] = true;
        ShowPage2(page);
    }
    action.Step();
    action.Finish();
    UnlockPage();
}

void TCalibrationParametersPage::TsbWriteDeviceParametersVerillClick() {
    // An empty version label is taken to mean there is nothing to write, and the page is not
    // locked.
    if (LabelSoftwareVersionValue->text().isEmpty()) {
        MessageBoxCentered(&Form, "Нет данных для записи!", "Ошибка", MB_ICONERROR);
        return;
    }
    UseDecimalPoint();
    if (!Form.CheckExchangeIdle() || Form.TlbxDevicesList->currentRow() < 0)
        return;
    LockPage();
    QCoreApplication::processEvents();
    // A list row that maps to no device slot ends the write before any exchange.
    if (Form.DeviceSlotOfListIndex(Form.TlbxDevicesList->currentRow()) >= TTMainForm::kSlotCount) {
        UnlockPage();
        return;
    }
    // A refused input has already unlocked the page and focused the input, so this returns without
    // unlocking.
    if (!CheckInputs())
        return;

    TDeviceAction action(Form, DeviceActionOptions().Status("Запись параметров").Steps(6));
    if (!action.Begin()) {
        UnlockPage();
        return;
    }
    // Each page is read again just before it is written, so that what the
    // page does not show goes back as the device holds it; a page the device
    // did not answer is not written.
    struct Step {
        uint8_t number;
        std::array<uint8_t, 241>* copy;
        void (TCalibrationParametersPage::*apply)(Page&) const;
    };
    // Pages go in order 0, 1, 2, each with the main window's copy it updates and the method that
    // lays the controls over it.
    const Step steps[] = {{0, &Form.FCalibrationPage0, &TCalibrationParametersPage::ApplyPage0},
                          {1, &Form.FCalibrationPage1, &TCalibrationParametersPage::ApplyPage1},
                          {2, &Form.FCalibrationPage2, &TCalibrationParametersPage::ApplyPage2}};
    for (const Step& step : steps) {
        Page page{};
        bool filled = false;
        // The flag drops before the read and rises only once the applied page is in the copy,
        // which happens before the write is sent. A failure breaks the loop, so earlier pages stay
        // written and later pages keep their flags.
        FCopyFilled[step.number] = false;
        if (!action.Command([&](CHARTDevice& d) { return ReadPage(d, step.number, page, filled); }))
            break;
        // An unanswered page fails the action and stops the write with this page's flag down,
        // which also blocks saving a file.
        if (!filled) {
            action.Fail();
            break;
        }
        (this->*step.apply)(page);
        // WritePage takes the page number from byte 0.
        page[0] = step.number;
        *step.copy = page;
        FCopyFilled[step.number] = true;
        if (!action.Command([&page](CHARTDevice& d) { return WritePage(d, page); }))
            break;
    }
    action.Finish();
    UnlockPage();
}

// --------------------------------------------------------- the file

bool TCalibrationParametersPage::ChooseFile(bool save, const QString& proposedName, QString& path) {
    // Uses the main window's shared save or open dialog; only a save proposes a name.
    TFileDialog* dialog = save ? Form.TSaveDialog : Form.TOpenDialog;
    dialog->Title = save ? "Save file" : "Open file";
    dialog->InitialDir = ProgramFolder();
    dialog->Filter = kCoefficientFilter;
    if (save)
        dialog->FileName = proposedName;
    if (!dialog->Execute())
        return false;
    // The chosen name, settled by vr::SettleCoefficientPath against the selected filter index, is
    // shown in the file edit and returned from there.
    TedaFileName->setText(QString::fromStdString(
        vr::SettleCoefficientPath(dialog->FileName.toStdString(), dialog->FilterIndex)));
    path = TedaFileName->text();
    if (path.isEmpty()) {
        MessageBoxCentered(&Form, "Укажите имя файла!", "Ошибка", MB_ICONERROR);
        return false;
    }
    return true;
}

void TCalibrationParametersPage::TsbWriteFileClick() {
    // All three copies must be filled, by a read that reached every page, a write that went
    // through all three steps, or a file load.
    const bool filled =
        std::all_of(FCopyFilled.begin(), FCopyFilled.end(), [](bool f) { return f; });
    if (LabelSoftwareVersionValue->text().isEmpty() || !filled) {
        MessageBoxCentered(&Form, "Нет данных для записи!", "Ошибка", MB_ICONERROR);
        return;
    }
    // The proposed name is built from the serial text and the current time.
    const QString proposed = QString::fromStdString(
        vr::ProposedFileName(TedaSensorVerillSN->text().toStdString(), Now()));
    QString path;
    if (!ChooseFile(true, proposed, path))
        return;
    if (TedaSensorVerillSN->text().isEmpty()) {
        MessageBoxCentered(&Form, "Серийный номер пуст!", "Ошибка", MB_ICONERROR);
        return;
    }
    const std::string file = path.toStdString();
    // An existing file keeps its other sections: it is read first (a file an
    // editor saved in UTF-8 as well), and a file that exists but cannot be
    // read is not replaced.
    platform::IniDocument doc;
    std::error_code exists;
    // The error-code form of exists reports a failure as false instead of throwing.
    if (std::filesystem::exists(file, exists) && !doc.LoadUtf8OrCp1251(file)) {
        MessageBoxCentered(&Form, QString("Unable to write to %1").arg(path), "Ошибка",
                           MB_ICONERROR);
        return;
    }
    // The picker shows the time of saving, and Now() stamps the saved entries.
    TDateTimePickerVerill->setDateTime(QDateTime::currentDateTime());
    const vr::FileDateTime saved = Now();
    // The file takes the main window's page copies, not the controls, so edits made since the last
    // read, write or load are not saved.
    const vr::CalibrationRecord record{Form.FCalibrationPage0, Form.FCalibrationPage1,
                                       Form.FCalibrationPage2};
    // A failed entry write and a failed save give the same message.
    if (!vr::WriteCoefficientEntries(doc, record, LabelSoftwareVersionValue->text().toStdString(),
                                     saved) ||
        !doc.Save(file)) {
        MessageBoxCentered(&Form, QString("Unable to write to %1").arg(path), "Ошибка",
                           MB_ICONERROR);
        return;
    }
    MessageBoxCentered(&Form, "Файл успешно сохранен!", "Информация", MB_ICONINFORMATION);
}

void TCalibrationParametersPage::TsbReadFileClick() {
    QString path;
    if (!ChooseFile(false, {}, path))
        return;
    TDateTimePickerVerill->setDateTime(QDateTime::currentDateTime());
    const std::string file = path.toStdString();
    // Opening the file first gives an errno text when it cannot be opened, before the INI load is
    // tried.
    std::FILE* probe = std::fopen(file.c_str(), "rb");
    if (!probe) {
        MessageBoxCentered(&Form,
                           QString("Не удалось открыть файл %1: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(errno))),
                           "Ошибка", MB_ICONERROR);
        return;
    }
    std::fclose(probe);
    platform::IniDocument doc;
    if (!doc.LoadUtf8OrCp1251(file)) {
        MessageBoxCentered(&Form,
                           QString("Не удалось прочитать файл %1: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(errno))),
                           "Ошибка", MB_ICONERROR);
        return;
    }
    // ReadCoefficientEntries is handed the current copies together with the document.
    const vr::CalibrationRecord current{Form.FCalibrationPage0, Form.FCalibrationPage1,
                                        Form.FCalibrationPage2};
    const vr::CoefficientLoad load = vr::ReadCoefficientEntries(doc, current);
    // On an error the copies, the flags and the controls stay as they were.
    if (!load.error.empty()) {
        MessageBoxCentered(&Form, QString::fromStdString(load.error), "Ошибка", MB_ICONERROR);
        return;
    }

    // The whole file converts: the record and the controls take it.
    Form.FCalibrationPage0 = load.record.page0;
    Form.FCalibrationPage1 = load.record.page1;
    Form.FCalibrationPage2 = load.record.page2;
    // All three flags rise, so saving a file is allowed after a load.
    FCopyFilled.fill(true);
    const Page& p0 = load.record.page0;
    const Page& p1 = load.record.page1;
    // The picker keeps the current time unless the file gives a date.
    if (load.date) {
        const vr::FileDateTime& t = *load.date;
        TDateTimePickerVerill->setDateTime(
            QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second)));
    }
    // Only the entries the load reports are shown; the other edits keep their text.
    auto text = [](QLineEdit* edit, const std::optional<std::string>& value) {
        if (value)
            edit->setText(QString::fromStdString(*value));
    };
    text(TedaSensorVerillSN, load.serialText);
    text(TedaVerillMaterials, load.materialsText);
    text(TedaVerillTempMin, load.tempMinText);
    text(TedaVerillTempMax, load.tempMaxText);
    if (load.version)
        LabelSoftwareVersionValue->setText(QString::fromStdString(*load.version));
    // A code with no item gives empty text, and the list then keeps its selection.
    auto select = [this](QComboBox* combo, const std::string& itemText) {
        if (!itemText.empty())
            Form.SelectComboItemByText(combo, QString::fromStdString(itemText));
    };
    if (load.pressureKind)
        select(TcmbxSensorVerillTypeMeasuredPressure,
               vr::TextOfCode(vr::kPressureKindTexts, *load.pressureKind));
    if (load.sensorType)
        select(TcmbxSensorVerillType, vr::TextOfCode(vr::kSensorTypeTexts, *load.sensorType));
    if (load.gain0)
        select(TcmbxVerillADCGain0, vr::TextOfCode(vr::kGainTexts, *load.gain0));
    if (load.gain1)
        select(TcmbxVerillADCGain1, vr::TextOfCode(vr::kGainTexts, *load.gain1));
    if (load.currentControl)
        select(TcmbxVerillCurrentControl,
               vr::TextOfCode(vr::kCurrentControlTexts, *load.currentControl));
    // A float is shown from the loaded pages only where the load marks its entry, and ShowFloat
    // records it in FShown as well.
    for (int i = 0; i < 3; ++i)
        if (load.page0Floats[static_cast<std::size_t>(i)])
            ShowFloat(kPage0Inputs + i,
                      vr::FloatAt(p0, vr::kPage0Floats[static_cast<std::size_t>(i)]));
    for (int i = 0; i < 6; ++i)
        if (load.page1Floats[static_cast<std::size_t>(i)])
            ShowFloat(kPage1Inputs + i, vr::FloatAt(p1, vr::Page1Float(i)));
    for (int cell = 0; cell < kCellCount; ++cell)
        if (load.tableCells[static_cast<std::size_t>(cell)])
            ShowFloat(kCellInputs + cell,
                      vr::FloatAt(load.record.page2, vr::TablePosition(cell / vr::kTableColumns,
                                                                       cell % vr::kTableColumns)));
    MessageBoxCentered(&Form, "Файл успешно прочитан!", "Информация", MB_ICONINFORMATION);
}
