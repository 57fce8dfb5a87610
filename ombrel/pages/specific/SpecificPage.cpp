// The Specific page: its controls, the read of every model with its layout,
// and the keypad password digits.
//
// The read disables and clears the page, prepares the model's lists, runs
// the reader of the device's group (each with its own device action), lays
// the page out for the model and, after an 0xE330, starts the loop-current
// tab timer. What each read filled is kept per slot for the writers.
#include "SpecificPage.h"

#include "DeviceAction.h"
#include "IndicationModes.h"
#include "NumberFormat.h"
#include "Ombrel_PRG.h"
#include "SpecificLayout.h"
#include "TextCodec.h"

#include "platform/Clock.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char* const kReadStatus = "Чтение параметров";
const char* const kDigitBoxCaption = "Ошибка в поле ввода пароля";
const char* const kEmptyDigitTexts[4] = {
    "Введите первую цифру в первое поле ввода пароля.",
    "Введите вторую цифру во второе поле ввода пароля.",
    "Введите третью цифру в третье поле ввода пароля.",
    "Введите четвертую цифру в четвертое поле ввода пароля.",
};

QString Fixed(float value, int decimals) {
    return QString::fromStdString(TTMainForm::FormatFloatValue(true, 15, decimals, value));
}

QString General(float value) {
    return QString::fromStdString(TTMainForm::FormatFloatValue(false, 6, 6, value));
}

void SetLamp(TShape* lamp, bool lit) {
    lamp->setBrushColor(lit ? clRed : clBtnFace);
    lamp->setPenColor(lit ? clBlack : clGray);
}

} // namespace

TSpecificPage::TSpecificPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TSpecificPage") {
    Build();
    ConnectHandlers();
    OnSheetShow([this] { TtbshtDeviceParametersSpecificShow(); });
}

// ------------------------------------------------------------ controls

void TSpecificPage::Build() {
    // Two columns, so captions and lists keep their width; the page scrolls
    // where the groups of a model are taller than the window.
    auto* page = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    page->addLayout(left, 1);
    page->addLayout(right, 1);
    BuildOutputGroups(left);
    BuildProtectionGroups(right);
    BuildTrimGroups(right);
}

void TSpecificPage::BuildOutputGroups(QVBoxLayout* column) {
    auto combo = [](const char* name) { return Named(new QComboBox, name); };
    auto edit = [](const char* name) { return Named(new QLineEdit, name); };

    TgrbxDeviceParamtersSpecificEvent =
        Named(new QGroupBox(" Действия "), "TgrbxDeviceParamtersSpecificEvent");
    auto* actions = new QHBoxLayout(TgrbxDeviceParamtersSpecificEvent);
    TsbDeviceParametersReadParametresSpecific =
        Named(new QPushButton("Чтение параметров"), "TsbDeviceParametersReadParametresSpecific");
    TsbDeviceParametersWriteParametresSpecific =
        Named(new QPushButton("Запись параметров"), "TsbDeviceParametersWriteParametresSpecific");
    actions->addWidget(TsbDeviceParametersReadParametresSpecific);
    actions->addWidget(TsbDeviceParametersWriteParametresSpecific);
    column->addWidget(TgrbxDeviceParamtersSpecificEvent);

    TgrbxCurrentLoopDeviceParametresSpecific =
        Named(new QGroupBox(" Выходной сигнал "), "TgrbxCurrentLoopDeviceParametresSpecific");
    auto* output = new QFormLayout(TgrbxCurrentLoopDeviceParametresSpecific);
    TcmbxCurrentOutType = combo("TcmbxCurrentOutType");
    TcmbxCurrentErrorLevel = combo("TcmbxCurrentErrorLevel");
    TedaCurrentErrorLow = edit("TedaCurrentErrorLow");
    TedaCurrentErrorHi = edit("TedaCurrentErrorHi");
    TlblOffsetScaleCurrentOutput =
        Named(new QLabel("Сдвиг шкалы (мА)"), "TlblOffsetScaleCurrentOutput");
    TedaOffsetScaleCurrentOutput = edit("TedaOffsetScaleCurrentOutput");
    TlblHoldType = Named(new QLabel("Тип удержания"), "TlblHoldType");
    TcmbxHoldType = combo("TcmbxHoldType");
    TlblHoldDuration = Named(new QLabel("Время удержания"), "TlblHoldDuration");
    TedaHoldDuration = edit("TedaHoldDuration");
    output->addRow("Тип токового выхода", TcmbxCurrentOutType);
    output->addRow("Уровень тока ошибки", TcmbxCurrentErrorLevel);
    output->addRow("Значение тока ошибки Lo (мА)", TedaCurrentErrorLow);
    output->addRow("Значение тока ошибки Hi (мА)", TedaCurrentErrorHi);
    output->addRow(TlblOffsetScaleCurrentOutput, TedaOffsetScaleCurrentOutput);
    output->addRow(TlblHoldType, TcmbxHoldType);
    output->addRow(TlblHoldDuration, TedaHoldDuration);
    column->addWidget(TgrbxCurrentLoopDeviceParametresSpecific);

    TgrbxParamSqrtRelation =
        Named(new QGroupBox(" Корнеизвлекающая зависимость "), "TgrbxParamSqrtRelation");
    auto* sqrt = new QFormLayout(TgrbxParamSqrtRelation);
    TcmbxLinearization = combo("TcmbxLinearization");
    TcmbxThresholdCutoff = combo("TcmbxThresholdCutoff");
    // The user may type a threshold of his own.
    TcmbxLinearization->setEditable(true);
    TcmbxThresholdCutoff->setEditable(true);
    TedaHysteresisWidth = edit("TedaHysteresisWidth");
    sqrt->addRow("Порог линеаризации (%) ", TcmbxLinearization);
    sqrt->addRow("Порог отсечки (%) ", TcmbxThresholdCutoff);
    sqrt->addRow("Ширина гистерезиса (%) ", TedaHysteresisWidth);
    column->addWidget(TgrbxParamSqrtRelation);

    TgrbxParamIndication = Named(new QGroupBox(" Параметры индикации "), "TgrbxParamIndication");
    auto* indication = new QFormLayout(TgrbxParamIndication);
    TcmbxNumberOfSign = combo("TcmbxNumberOfSign");
    TlblIndicationRegime = Named(new QLabel("Режим индикации"), "TlblIndicationRegime");
    TcmbxIndicationRegime = combo("TcmbxIndicationRegime");
    indication->addRow("Количество знаков после запятой", TcmbxNumberOfSign);
    indication->addRow(TlblIndicationRegime, TcmbxIndicationRegime);
    column->addWidget(TgrbxParamIndication);
    column->addStretch(1);
}

void TSpecificPage::BuildProtectionGroups(QVBoxLayout* column) {
    auto combo = [](const char* name) { return Named(new QComboBox, name); };

    TgrbxParamProtection = Named(new QGroupBox(" Параметры защиты "), "TgrbxParamProtection");
    FProtectionRows = new QGridLayout(TgrbxParamProtection);
    TlblKeypadPasswd = Named(new QLabel, "TlblKeypadPasswd");
    auto* passwordRow = new QHBoxLayout;
    const char* digitNames[4] = {"TedaPasswdDigit1", "TedaPasswdDigit2", "TedaPasswdDigit3",
                                 "TedaPasswdDigit4"};
    QLineEdit** digits[4] = {&TedaPasswdDigit1, &TedaPasswdDigit2, &TedaPasswdDigit3,
                             &TedaPasswdDigit4};
    for (int i = 0; i < 4; ++i) {
        auto* digit = Named(new QLineEdit, digitNames[i]);
        digit->setMaxLength(1);
        digit->setAlignment(Qt::AlignCenter);
        digit->setFixedWidth(24);
        passwordRow->addWidget(digit);
        *digits[i] = digit;
    }
    TmskedKeypadPasswd = Named(new QLineEdit(TgrbxParamProtection), "TmskedKeypadPasswd");
    TmskedKeypadPasswd->hide();
    TcmbxWriteProtection = combo("TcmbxWriteProtection");
    passwordRow->addWidget(TcmbxWriteProtection, 1);
    passwordRow->addStretch(1);
    TlblMagneticReed = Named(new QLabel("Обнуление от геркона"), "TlblMagneticReed");
    TcmbxMagneticReed = combo("TcmbxMagneticReed");
    TlblButton = Named(new QLabel("Обнуление от кнопки"), "TlblButton");
    TcmbxButton = combo("TcmbxButton");
    FProtectionRows->addWidget(TlblKeypadPasswd, 0, 0);
    FProtectionRows->addLayout(passwordRow, 0, 1);
    FProtectionRows->addWidget(TlblButton, 2, 0);
    FProtectionRows->addWidget(TcmbxButton, 2, 1);
    PlaceReedRow(false);
    column->addWidget(TgrbxParamProtection);

    TgrbxOffsetScale = Named(new QGroupBox(" Сдвиг шкалы "), "TgrbxOffsetScale");
    auto* offset = new QHBoxLayout(TgrbxOffsetScale);
    TedaOffsetScale = Named(new QLineEdit, "TedaOffsetScale");
    TlblOffsetScaleEngCode = Named(new QLabel, "TlblOffsetScaleEngCode");
    offset->addWidget(new QLabel("Сдвиг шкалы "));
    offset->addWidget(TedaOffsetScale, 1);
    offset->addWidget(TlblOffsetScaleEngCode);
    column->addWidget(TgrbxOffsetScale);

    TgrbxProtectState = Named(new QGroupBox("Параметры защиты"), "TgrbxProtectState");
    auto* protect = new QFormLayout(TgrbxProtectState);
    TcmbxProtectState = combo("TcmbxProtectState");
    TlblManualAdjustment = Named(new QLabel("Ручная подстройка:"), "TlblManualAdjustment");
    TcmbxManualAdjustment = combo("TcmbxManualAdjustment");
    TsbChangePassAdmin =
        Named(new QPushButton("Изменить пароль администратора"), "TsbChangePassAdmin");
    protect->addRow("Защита от записи:", TcmbxProtectState);
    protect->addRow(TlblManualAdjustment, TcmbxManualAdjustment);
    protect->addRow(TsbChangePassAdmin);
    column->addWidget(TgrbxProtectState);

    TgrbxReedSwitchORN47KR = Named(new QGroupBox("Геркон"), "TgrbxReedSwitchORN47KR");
    auto* reed = new QHBoxLayout(TgrbxReedSwitchORN47KR);
    TcmbxBlockingReedSwitchORN47KR = combo("TcmbxBlockingReedSwitchORN47KR");
    reed->addWidget(TcmbxBlockingReedSwitchORN47KR);
    column->addWidget(TgrbxReedSwitchORN47KR);

    TgrbxDetailedStatusORN47KR =
        Named(new QGroupBox("Дополнительный статус"), "TgrbxDetailedStatusORN47KR");
    auto* lamps = new QGridLayout(TgrbxDetailedStatusORN47KR);
    for (std::size_t i = 0; i < DetailedStatusLamps.size(); ++i) {
        const ombrel::DetailedStatusLamp& row = ombrel::kDetailedStatusLamps[i];
        auto* lamp = Named(new TShape(TShape::Kind::Circle), row.name);
        lamp->setFixedSize(13, 13);
        SetLamp(lamp, false);
        DetailedStatusLamps[i] = lamp;
        lamps->addWidget(lamp, static_cast<int>(i), 0);
        lamps->addWidget(new QLabel(QString::fromUtf8(row.caption)), static_cast<int>(i), 1);
    }
    // The trim groups follow in the same column: its one stretch is theirs,
    // at the bottom.
    column->addWidget(TgrbxDetailedStatusORN47KR);
}

void TSpecificPage::BuildTrimGroups(QVBoxLayout* column) {
    auto edit = [](const char* name) { return Named(new QLineEdit, name); };
    auto label = [](const char* name) { return Named(new QLabel, name); };

    TgrbxTransducerTrimProcedure =
        Named(new QGroupBox(" Подстройка характеристики по двум точкам "),
              "TgrbxTransducerTrimProcedure");
    auto* trim = new QGridLayout(TgrbxTransducerTrimProcedure);
    TedaLowerTrimPoint = edit("TedaLowerTrimPoint");
    TedaUpperTrimPoint = edit("TedaUpperTrimPoint");
    TlblMinimumLowerTrimPointValue = label("TlblMinimumLowerTrimPointValue");
    TlblMaximumLowerTrimPointValue = label("TlblMaximumLowerTrimPointValue");
    TlblMinimumUpperTrimPointValue = label("TlblMinimumUpperTrimPointValue");
    TlblMaximumUpperTrimPointValue = label("TlblMaximumUpperTrimPointValue");
    TlblMinimumDifferentialValue = label("TlblMinimumDifferentialValue");
    TlblTrimValueEngCode = label("TlblTrimValueEngCode");
    TsbTransducerTrimProcedureStart =
        Named(new QPushButton("Подстройка"), "TsbTransducerTrimProcedureStart");
    TsbTransducerTrimProcedureStop =
        Named(new QPushButton("Отмена"), "TsbTransducerTrimProcedureStop");
    TbtnResetDeviceVariableTrim = Named(new QPushButton("Сброс"), "TbtnResetDeviceVariableTrim");
    trim->addWidget(new QLabel("Нижняя точка"), 0, 0);
    trim->addWidget(TedaLowerTrimPoint, 0, 1);
    trim->addWidget(TlblMinimumLowerTrimPointValue, 0, 2);
    trim->addWidget(TlblMaximumLowerTrimPointValue, 0, 3);
    trim->addWidget(new QLabel("Верхняя точка"), 1, 0);
    trim->addWidget(TedaUpperTrimPoint, 1, 1);
    trim->addWidget(TlblMinimumUpperTrimPointValue, 1, 2);
    trim->addWidget(TlblMaximumUpperTrimPointValue, 1, 3);
    trim->addWidget(new QLabel("Минимальная разность"), 2, 0);
    trim->addWidget(TlblMinimumDifferentialValue, 2, 1);
    trim->addWidget(TlblTrimValueEngCode, 2, 2);
    trim->addWidget(TsbTransducerTrimProcedureStart, 3, 0);
    trim->addWidget(TsbTransducerTrimProcedureStop, 3, 1);
    trim->addWidget(TbtnResetDeviceVariableTrim, 3, 2);
    column->addWidget(TgrbxTransducerTrimProcedure);

    TgrbxTransducerTrimProcedureWSK =
        Named(new QGroupBox(" Подстройка диапазона "), "TgrbxTransducerTrimProcedureWSK");
    auto* wsk = new QGridLayout(TgrbxTransducerTrimProcedureWSK);
    TedaMeasurePV_Val = edit("TedaMeasurePV_Val");
    TlblDiapValueEngCode = label("TlblDiapValueEngCode");
    TedaDeistvitVal = edit("TedaDeistvitVal");
    TsbTransducerDiapProcedureDiapStart =
        Named(new QPushButton("Подстройка диапазона"), "TsbTransducerDiapProcedureDiapStart");
    TsbTransducerDiapProcedureZeroStart =
        Named(new QPushButton("Подстройка нуля"), "TsbTransducerDiapProcedureZeroStart");
    TsbTransducerDiapProcedureStop =
        Named(new QPushButton("Отмена"), "TsbTransducerDiapProcedureStop");
    TchbxManualAdjustment = Named(new QCheckBox("Ручная подстройка"), "TchbxManualAdjustment");
    wsk->addWidget(new QLabel("Измеренное значение"), 0, 0);
    wsk->addWidget(TedaMeasurePV_Val, 0, 1);
    wsk->addWidget(TlblDiapValueEngCode, 0, 2);
    wsk->addWidget(new QLabel("Действительное значение"), 1, 0);
    wsk->addWidget(TedaDeistvitVal, 1, 1);
    wsk->addWidget(TsbTransducerDiapProcedureDiapStart, 2, 0);
    wsk->addWidget(TsbTransducerDiapProcedureZeroStart, 2, 1);
    wsk->addWidget(TsbTransducerDiapProcedureStop, 2, 2);
    wsk->addWidget(TchbxManualAdjustment, 3, 0, 1, 3);
    column->addWidget(TgrbxTransducerTrimProcedureWSK);

    TgrbxResetToFactorySettings =
        Named(new QGroupBox(" Заводские параметры "), "TgrbxResetToFactorySettings");
    auto* factory = new QHBoxLayout(TgrbxResetToFactorySettings);
    TsbResetToFactorySettings = Named(new QPushButton("Восстановить"), "TsbResetToFactorySettings");
    TsbWriteFactorySettings = Named(new QPushButton("Записать"), "TsbWriteFactorySettings");
    factory->addWidget(TsbResetToFactorySettings);
    factory->addWidget(TsbWriteFactorySettings);
    column->addWidget(TgrbxResetToFactorySettings);

    TgrbxCalibrationKXC = Named(new QGroupBox(" Калибровка КХС "), "TgrbxCalibrationKXC");
    auto* kxcCell = new QGridLayout(TgrbxCalibrationKXC);
    TspbCalibrationKXCStart = Named(new QPushButton("Калибровка КХС"), "TspbCalibrationKXCStart");
    TspbCalibrationKXCStop = Named(new QPushButton("Остановить"), "TspbCalibrationKXCStop");
    kxcCell->addWidget(TspbCalibrationKXCStart, 0, 0);
    kxcCell->addWidget(TspbCalibrationKXCStop, 0, 0);
    column->addWidget(TgrbxCalibrationKXC);

    TgrbxTestIndication = Named(new QGroupBox("Тест индикации"), "TgrbxTestIndication");
    auto* test = new QHBoxLayout(TgrbxTestIndication);
    TspbTestIndication = Named(new QPushButton("Тест"), "TspbTestIndication");
    test->addWidget(TspbTestIndication);
    column->addWidget(TgrbxTestIndication);
    column->addStretch(1);
}

void TSpecificPage::PlaceReedRow(bool inPasswordRow) {
    const int row = inPasswordRow ? 0 : 1;
    int index = FProtectionRows->indexOf(TcmbxMagneticReed);
    if (index >= 0) {
        int at = 0, column = 0, rows = 0, columns = 0;
        FProtectionRows->getItemPosition(index, &at, &column, &rows, &columns);
        if (at == row)
            return;
        FProtectionRows->removeWidget(TlblMagneticReed);
        FProtectionRows->removeWidget(TcmbxMagneticReed);
    }
    FProtectionRows->addWidget(TlblMagneticReed, row, 0);
    FProtectionRows->addWidget(TcmbxMagneticReed, row, 1);
}

void TSpecificPage::ConnectHandlers() {
    connect(TsbDeviceParametersReadParametresSpecific, &QPushButton::clicked, this,
            &TSpecificPage::TsbDeviceParametersReadParametresSpecificClick);
    connect(TcmbxCurrentErrorLevel, &QComboBox::activated, this,
            &TSpecificPage::TcmbxCurrentErrorLevelChange);
    connect(TsbDeviceParametersWriteParametresSpecific, &QPushButton::clicked, this,
            &TSpecificPage::TsbDeviceParametersWriteParametresSpecificClick);
    connect(TsbTransducerTrimProcedureStart, &QPushButton::clicked, this,
            &TSpecificPage::TsbTransducerTrimProcedureStartClick);
    connect(TsbTransducerTrimProcedureStop, &QPushButton::clicked, this,
            &TSpecificPage::TsbTransducerTrimProcedureStopClick);
    connect(TsbTransducerDiapProcedureDiapStart, &QPushButton::clicked, this,
            &TSpecificPage::TsbTransducerDiapProcedureDiapStartClick);
    connect(TsbTransducerDiapProcedureZeroStart, &QPushButton::clicked, this,
            &TSpecificPage::TsbTransducerDiapProcedureZeroStartClick);
    connect(TsbTransducerDiapProcedureStop, &QPushButton::clicked, this,
            &TSpecificPage::TsbTransducerDiapProcedureStopClick);
    connect(TbtnResetDeviceVariableTrim, &QPushButton::clicked, this,
            &TSpecificPage::TbtnResetDeviceVariableTrimClick);
    void (TSpecificPage::*changes[4])() = {
        &TSpecificPage::TedaPasswdDigit1Change, &TSpecificPage::TedaPasswdDigit2Change,
        &TSpecificPage::TedaPasswdDigit3Change, &TSpecificPage::TedaPasswdDigit4Change};
    const auto digits = PasswdDigits();
    for (std::size_t i = 0; i < digits.size(); ++i) {
        connect(digits[i], &QLineEdit::textChanged, this, changes[i]);
        digits[i]->installEventFilter(this);
    }
    ConnectServiceHandlers();
}

void TSpecificPage::FillValueCombos() {
    // A device object of its own, for its value tables only.
    CHARTDevice device;
    auto texts = [](QComboBox* combo, std::initializer_list<QString> items) {
        combo->addItems(QStringList(items));
        combo->setCurrentIndex(-1);
    };
    FillFromTable(TcmbxCurrentErrorLevel, device.FCurrentErrorLevels.size(),
                  [&](uint32_t i) { return device.CurrentErrorLevelIndexToText(i); });
    for (uint8_t code : {1, 3, 0, 2})
        TcmbxCurrentOutType->addItem(FromCp1251(device.OutputTypeCodeToText(code)));
    TcmbxCurrentOutType->setCurrentIndex(-1);
    FillFromTable(TcmbxIndicationRegime, device.FIndicationRegimes.size(),
                  [&](uint32_t i) { return device.IndicationRegimeIndexToText(i); });
    texts(TcmbxNumberOfSign, {"0", "1", "2", "3"});
    FillFromTable(TcmbxMagneticReed, device.FMagneticReedAccess.size(),
                  [&](uint32_t i) { return device.MagneticReedAccessIndexToText(i); });
    FillFromTable(TcmbxButton, device.FButtonAccess.size(),
                  [&](uint32_t i) { return device.ButtonAccessIndexToText(i); });
    texts(TcmbxWriteProtection, {"Выключена", "Включена"});
    auto numbers = [](QComboBox* combo, std::initializer_list<double> values) {
        for (double v : values)
            combo->addItem(QString::fromStdString(ombrel::FormatGeneral(v, 15, 0)));
        combo->setCurrentIndex(-1);
    };
    numbers(TcmbxLinearization, {0, 0.5, 1, 2, 3});
    numbers(TcmbxThresholdCutoff, {0, 0.25, 1, 2.25, 4});
}

void TSpecificPage::FormCreate() {
    TspbCalibrationKXCStop->setGeometry(TspbCalibrationKXCStart->geometry());
    TgrbxDetailedStatusORN47KR->hide();
    TgrbxReedSwitchORN47KR->hide();
    TsbTransducerDiapProcedureStop->hide();
    TcmbxBlockingReedSwitchORN47KR->clear();
    TcmbxBlockingReedSwitchORN47KR->addItems({"Разблокирован", "Заблокирован"});
    TcmbxBlockingReedSwitchORN47KR->setCurrentIndex(-1);
    TcmbxHoldType->setEnabled(false);
    TedaHoldDuration->setEnabled(false);
    TlblHoldType->setEnabled(false);
    TlblHoldDuration->setEnabled(false);
}

// The modes of the two-relay device's indicator for a measurement profile;
// nothing is selected (the page's read selects the device's mode).
void TSpecificPage::FillIndicationModes(uint8_t profile) {
    TcmbxIndicationRegime->clear();
    CHARTDevice device;
    for (uint32_t row : ombrel::IndicationModeRows(profile, Form.VoltageOutput()))
        TcmbxIndicationRegime->addItem(FromCp1251(device.IndicationRegimeExtendedIndexToText(row)));
    TcmbxIndicationRegime->setCurrentIndex(-1);
}

void TSpecificPage::ShowTrimMeasurement(uint8_t slot, bool polled) {
    // A failed poll leaves the last good value shown.
    if (!polled)
        return;
    const CHARTDevice& device = Form.Device(slot);
    // The unit an armed range or zero trim sends its point in.
    if ((FRangeTrimArmed || FZeroTrimArmed) && slot == FTrimSlot)
        FTrimPolledUnits = device.FPolledPVUnits;
    TedaMeasurePV_Val->setText(General(device.FPolledPV));
    TlblDiapValueEngCode->setText(FromCp1251(device.UnitCodeToText(device.FPolledPVUnits)));
}

// ------------------------------------------------ disable, clear, layout

void TSpecificPage::DisableSpecificControls() {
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
    EnableSpecificButtons(false);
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
    TgrbxDetailedStatusORN47KR->setEnabled(false);
    TgrbxReedSwitchORN47KR->setEnabled(false);
    TcmbxBlockingReedSwitchORN47KR->setEnabled(false);
    QCoreApplication::processEvents();
}

void TSpecificPage::DeviceSelected(bool another) {
    if (!another)
        return;
    ClearSpecificFields();
    // A read keeps these when its command fails; another device's are gone.
    // The layout refills the hold-type list only for the types that have
    // one, so its choice goes here too.
    TcmbxHoldType->setCurrentIndex(-1);
    TedaHoldDuration->clear();
    TchbxManualAdjustment->setChecked(false);
}

void TSpecificPage::ClearSpecificFields() {
    for (QComboBox* combo : {TcmbxCurrentOutType, TcmbxCurrentErrorLevel, TcmbxLinearization,
                             TcmbxThresholdCutoff, TcmbxNumberOfSign, TcmbxIndicationRegime,
                             TcmbxMagneticReed, TcmbxButton, TcmbxWriteProtection})
        combo->setCurrentIndex(-1);
    TcmbxLinearization->clearEditText();
    TcmbxThresholdCutoff->clearEditText();
    for (QLineEdit* edit : {TedaCurrentErrorLow, TedaCurrentErrorHi, TedaHysteresisWidth,
                            TedaPasswdDigit1, TedaPasswdDigit2, TedaPasswdDigit3, TedaPasswdDigit4,
                            TedaOffsetScale, TedaOffsetScaleCurrentOutput})
        edit->clear();
    TlblOffsetScaleEngCode->clear();
}

void TSpecificPage::EnableSpecificButtons(bool on) {
    for (const char* name : ombrel::kSpecificButtons)
        if (auto* button = findChild<QPushButton*>(QString::fromLatin1(name)))
            button->setEnabled(on);
    QCoreApplication::processEvents();
}

void TSpecificPage::LayoutSpecificPage() {
    ombrel::SpecificLayoutInputs in;
    const uint8_t slot = Form.SelectedSlot();
    if (slot < TTMainForm::kSlotCount)
        in.model = ModelOf(slot);
    in.serviceMode = Form.ServiceMode();
    in.sqrtRelationLoaded = Form.SqrtRelationLoaded() != 0;
    in.holdInputsEnabled = Form.HoldInputsEnabled() != 0;
    in.offsetScaleUnsupported = Form.OffsetScaleUnsupported() != 0;
    const ombrel::SpecificLayout layout = ombrel::LayoutSpecificPage(in);
    Form.ApplyControlPlan(layout.plan);
    for (const std::string& name : layout.windowColour)
        if (auto* control = findChild<QWidget*>(QString::fromStdString(name)))
            SetControlColor(control, clWindow);
    PlaceReedRow(layout.reedRowInPasswordRow);
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------- read

ombrel::SpecificModel TSpecificPage::ModelOf(uint8_t slot) {
    const S_UniqueIdentifier& id = Form.Device(slot).FUniqueIdentifier;
    ombrel::SpecificModel model;
    model.type = Form.DeviceTypeOf(slot);
    model.revisions = {id.universalRev, id.deviceRev, id.softwareRev, id.hardwareRev};
    model.voltageOutput = Form.VoltageOutput();
    return model;
}

ombrel::SpecificListTexts TSpecificPage::ListTexts(uint8_t slot) {
    // The value tables are alike in every device object.
    const CHARTDevice& tables = Form.Device(slot);
    ombrel::SpecificListTexts texts;
    for (uint8_t code = 0; code < texts.outputTypes.size(); ++code)
        texts.outputTypes[code] = FromCp1251(tables.OutputTypeCodeToText(code));
    texts.doubleErrorLevel = FromCp1251(tables.CurrentErrorLevelIndexToText(
        static_cast<uint32_t>(tables.FCurrentErrorLevels.size()) - 1));
    for (uint8_t code = 0; code < texts.indicationModes.size(); ++code)
        texts.indicationModes[code] = FromCp1251(tables.IndicationRegimeCodeToText(code));
    return texts;
}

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

void TSpecificPage::TtbshtDeviceParametersSpecificShow() {
    if (Form.AutoReadDeviceParametres())
        TsbDeviceParametersReadParametresSpecificClick();
}

uint8_t TSpecificPage::BeginPageExchange() {
    UseDecimalPoint();
    if (!Form.CheckExchangeIdle())
        return ombrel::kNoSlot;
    const int row = Form.TlbxDevicesList->currentRow();
    if (row < 0)
        return ombrel::kNoSlot;
    const uint8_t slot = Form.DeviceSlotOfListIndex(row);
    if (slot != ombrel::kNoSlot)
        DisableSpecificControls();
    return slot;
}

void TSpecificPage::TsbDeviceParametersReadParametresSpecificClick() {
    const uint8_t slot = BeginPageExchange();
    if (slot == ombrel::kNoSlot)
        return;
    ClearSpecificFields();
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
    case ombrel::SpecificReader::None:
        break;
    }

    Form.TMainFormStatusBar->setPanelText(3, QString());
    LayoutSpecificPage();
    if (model.type == ombrel::kTypeE330)
        Form.TimerShowPageCurrent->start();
    QCoreApplication::processEvents();
}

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
    const int index = combo->findText(text, Qt::MatchExactly);
    combo->setCurrentIndex(index);
    // A threshold the list does not offer is shown as typed, so that the
    // page holds what the device holds.
    if (index < 0)
        combo->setEditText(text);
}

void TSpecificPage::ReadSpecificTemperature(uint8_t slot) {
    TDeviceAction action(Form, DeviceActionOptions().Target(slot).Steps(3).ReportConnectError());
    if (!action.Begin())
        return;
    CHARTDevice& device = action.Device();
    const uint32_t type = Form.DeviceTypeOf(slot);
    const bool lumq = ombrel::IsLumqTemperatureType(type);
    FReads.Begin(slot, Form.SelectionNumber());
    auto command = [&action](const std::function<int32_t(CHARTDevice&)>& send) {
        return action.Command(send, true);
    };

    command([](CHARTDevice& d) { return d.ReadParamCurrentOut(); });
    if (lumq && command([](CHARTDevice& d) { return d.ReadDeviceInformation(); }))
        FReads.Filled(slot, ombrel::kSpecificProtectState);
    if (action.Ok()) {
        const CHARTDevice::S_ParamCurrentOut& out = device.FParamCurrentOut;
        ShowCurrentOutput(slot, out.OutputType, out.AlarmLevel, out.LowAlarmCurrent,
                          out.HighAlarmCurrent, lumq);
        FReads.Filled(slot, ombrel::kSpecificCurrentOut);
    }
    if (command([](CHARTDevice& d) { return d.ReadManualAdjustment(); })) {
        TchbxManualAdjustment->setChecked(device.FManualAdjustment == 1);
        if (lumq)
            TcmbxManualAdjustment->setCurrentIndex(device.FManualAdjustment == 1 ? 1 : 0);
        FReads.Filled(slot, ombrel::kSpecificManualAdjustment);
    }
    // The protect state as the device object holds it, even after a failure.
    if (lumq)
        ShowProtectState(device.FDeviceInformation.writeProtectCode);

    Form.SqrtRelationLoaded() = 0;
    if (action.Ok() && (type == ombrel::kTypeE199 || type == ombrel::kTypeE319)) {
        Form.TProgressBarExchange->setMaximum(5);
        if (command([](CHARTDevice& d) { return d.ReadCalibrCoeffSensorType(); }) &&
            ombrel::InputTypeHasSqrtRelation(device.FSensorType) &&
            command([](CHARTDevice& d) { return d.ReadParamSqrtRelation(); })) {
            const CHARTDevice::S_ParamSqrtRelation& sqrt = device.FParamSqrtRelation;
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
    TDeviceAction action(Form, DeviceActionOptions().Target(slot).Steps(6).ReportConnectError());
    if (!action.Begin())
        return;
    CHARTDevice& device = action.Device();
    const SpecificModel model = ModelOf(slot);
    const uint32_t type = model.type;
    const PressureReadPlan plan = PlanPressureRead(model);
    FReads.Begin(slot, Form.SelectionNumber());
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
            TcmbxCurrentOutType->clear();
            TcmbxCurrentOutType->addItems(OutputTypesOfKind(out.OutputKind, ListTexts(slot)));
            TcmbxCurrentOutType->setCurrentIndex(-1);
            ShowCurrentOutput(slot, out.OutputType, out.AlarmLevel, out.LowAlarmCurrent,
                              out.HighAlarmCurrent, true);
            Form.LoopCurrentOutputOn() = out.OutputType != 4;
            FReads.Filled(slot, kSpecificCurrentOut);
        }
    } else if (type == kTypeE330) {
        // A voltage output: the device has no loop current to show.
        Form.LoopCurrentOutputOn() = false;
    }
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
            if (plan.offsetScale == OffsetScaleRead::AssignedVariables) {
                uint8_t pv = 0, sv = 0, tv = 0, qv = 0;
                if (command([&](CHARTDevice& d) {
                        return d.C50_ReadDynamicVariableAssignments(&pv, &sv, &tv, &qv);
                    }))
                    command([&](CHARTDevice& d) { return d.ReadDeviceVariables(pv, sv, tv, qv); });
            } else {
                command([](CHARTDevice& d) { return d.ReadDeviceVariables0123(); });
            }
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
            device.FParamProtection.access = status;
            TcmbxBlockingReedSwitchORN47KR->setCurrentIndex(status != 0 ? 1 : 0);
            FReads.Filled(slot, kSpecificReedSwitchLock);
            action.Step();
            platform::WaitMs(100);
        }
    }

    // Protection, or the 0xF962's detailed status.
    if (plan.protection == ProtectionRead::DetailedStatus) {
        uint8_t status[2] = {0, 0};
        uint32_t length = 0;
        if (command([&](CHARTDevice& d) {
                return d.C194_ReadDetailedStatusDevice(status, sizeof status, &length);
            }))
            ShowDetailedStatus(status[0], status[1]);
    } else {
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
            if (shown.digits) {
                const auto edits = PasswdDigits();
                for (std::size_t i = 0; i < edits.size(); ++i)
                    edits[i]->setText(QString::number((*shown.digits)[i]));
            }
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
        TedaOffsetScaleCurrentOutput->setText(Fixed(device.FOffsetScaleCurrentOutput, 4));
        FReads.Filled(slot, kSpecificCurrentOffset);
    }
    action.Finish();
}

void TSpecificPage::ShowProtectState(uint8_t writeProtectCode) {
    TcmbxProtectState->setCurrentIndex(writeProtectCode == 1 ? 0 : 1);
    FProtectStateShown = TcmbxProtectState->currentIndex();
}

void TSpecificPage::ShowDetailedStatus(uint8_t byte0, uint8_t byte1) {
    const std::array<bool, 12> lit = ombrel::DetailedStatusLamps(byte0, byte1);
    for (std::size_t i = 0; i < lit.size(); ++i)
        SetLamp(DetailedStatusLamps[i], lit[i]);
}

void TSpecificPage::TcmbxCurrentErrorLevelChange() {
    const uint8_t slot = Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount)
        return;
    const ombrel::SpecificModel model = ModelOf(slot);
    if (model.type != ombrel::kTypeE330 && !model.Variant1Or3())
        return;
    const QString text = TcmbxCurrentErrorLevel->currentIndex() < 0
                             ? QString()
                             : TcmbxCurrentErrorLevel->currentText();
    const bool hold = Form.Device(slot).AlarmSelectionTextToCode(ToCp1251(text)) == 242;
    TcmbxHoldType->setEnabled(hold);
    TedaHoldDuration->setEnabled(hold);
}

// -------------------------------------------------- keypad password digits

std::array<QLineEdit*, 4> TSpecificPage::PasswdDigits() const {
    return {TedaPasswdDigit1, TedaPasswdDigit2, TedaPasswdDigit3, TedaPasswdDigit4};
}

void TSpecificPage::FocusAndSelectEdit(QLineEdit* edit) {
    if (!edit->isEnabled() || !edit->isVisible())
        return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

bool TSpecificPage::IsSingleDigit(const QString& text) {
    return ombrel::IsSingleDigit(ToCp1251(text));
}

bool TSpecificPage::CheckKeypadPasswordDigits() const {
    bool all = true;
    for (QLineEdit* edit : PasswdDigits())
        all = IsSingleDigit(edit->text()) && all;
    return all;
}

void TSpecificPage::PasswdDigitKeyPress(QChar& key) {
    if (!(key >= QChar('0') && key <= QChar('9')) && key != QChar(8))
        key = QChar();
}

void TSpecificPage::PasswdDigitChange(int index) {
    const auto edits = PasswdDigits();
    if (!edits[index]->text().isEmpty())
        FocusAndSelectEdit(edits[(index + 1) % 4]);
}

void TSpecificPage::PasswdDigitExit(int index) {
    // The box waits until the focus has settled, and one at a time: moving
    // from one empty digit to the next, or the box itself taking the focus,
    // must not raise another.
    if (FDigitBoxActive || FDigitBoxPending >= 0 || !PasswdDigits()[index]->text().isEmpty())
        return;
    FDigitBoxPending = index;
    QTimer::singleShot(0, this, [this, index] { ShowEmptyDigitBox(index); });
}

void TSpecificPage::ShowEmptyDigitBox(int index) {
    FDigitBoxPending = -1;
    QLineEdit* edit = PasswdDigits()[index];
    // Filled meanwhile, back in focus, or its tab is no longer showing.
    if (!edit->text().isEmpty() || edit->hasFocus() || !edit->isVisible())
        return;
    FDigitBoxActive = true;
    MessageBoxCentered(&Form, kEmptyDigitTexts[index], kDigitBoxCaption, MB_OK | MB_ICONERROR);
    FocusAndSelectEdit(edit);
    FDigitBoxActive = false;
}

bool TSpecificPage::eventFilter(QObject* watched, QEvent* event) {
    const auto edits = PasswdDigits();
    for (int i = 0; i < 4; ++i) {
        if (watched != edits[i])
            continue;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->text().size() != 1 ||
                (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return false;
            QChar typed = key->text().at(0);
            // Keys that type nothing (Tab, Enter, Delete) work as usual.
            if (!typed.isPrint() && typed != QChar(8))
                return false;
            switch (i) {
            case 0:
                TedaPasswdDigit1KeyPress(typed);
                break;
            case 1:
                TedaPasswdDigit2KeyPress(typed);
                break;
            case 2:
                TedaPasswdDigit3KeyPress(typed);
                break;
            default:
                TedaPasswdDigit4KeyPress(typed);
                break;
            }
            return typed.isNull();
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            // After the edit has placed its cursor.
            QTimer::singleShot(0, this, [this, i] {
                switch (i) {
                case 0:
                    TedaPasswdDigit1Click();
                    break;
                case 1:
                    TedaPasswdDigit2Click();
                    break;
                case 2:
                    TedaPasswdDigit3Click();
                    break;
                default:
                    TedaPasswdDigit4Click();
                    break;
                }
            });
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Another window taking the focus is no exit from the field, nor
            // is a click on the write button: the writer checks the digits
            // with a box of its own.
            const bool toWrite =
                reason == Qt::MouseFocusReason &&
                QApplication::focusWidget() == TsbDeviceParametersWriteParametresSpecific;
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                !toWrite) {
                switch (i) {
                case 0:
                    TedaPasswdDigit1Exit();
                    break;
                case 1:
                    TedaPasswdDigit2Exit();
                    break;
                case 2:
                    TedaPasswdDigit3Exit();
                    break;
                default:
                    TedaPasswdDigit4Exit();
                    break;
                }
            }
        }
        break;
    }
    return TDevicePage::eventFilter(watched, event);
}

void TSpecificPage::TedaPasswdDigit1Click() {
    FocusAndSelectEdit(TedaPasswdDigit1);
}
void TSpecificPage::TedaPasswdDigit2Click() {
    FocusAndSelectEdit(TedaPasswdDigit2);
}
void TSpecificPage::TedaPasswdDigit3Click() {
    FocusAndSelectEdit(TedaPasswdDigit3);
}
void TSpecificPage::TedaPasswdDigit4Click() {
    FocusAndSelectEdit(TedaPasswdDigit4);
}
void TSpecificPage::TedaPasswdDigit1KeyPress(QChar& key) {
    PasswdDigitKeyPress(key);
}
void TSpecificPage::TedaPasswdDigit2KeyPress(QChar& key) {
    PasswdDigitKeyPress(key);
}
void TSpecificPage::TedaPasswdDigit3KeyPress(QChar& key) {
    PasswdDigitKeyPress(key);
}
void TSpecificPage::TedaPasswdDigit4KeyPress(QChar& key) {
    PasswdDigitKeyPress(key);
}
void TSpecificPage::TedaPasswdDigit1Change() {
    PasswdDigitChange(0);
}
void TSpecificPage::TedaPasswdDigit2Change() {
    PasswdDigitChange(1);
}
void TSpecificPage::TedaPasswdDigit3Change() {
    PasswdDigitChange(2);
}
void TSpecificPage::TedaPasswdDigit4Change() {
    PasswdDigitChange(3);
}
void TSpecificPage::TedaPasswdDigit1Exit() {
    PasswdDigitExit(0);
}
void TSpecificPage::TedaPasswdDigit2Exit() {
    PasswdDigitExit(1);
}
void TSpecificPage::TedaPasswdDigit3Exit() {
    PasswdDigitExit(2);
}
void TSpecificPage::TedaPasswdDigit4Exit() {
    PasswdDigitExit(3);
}
