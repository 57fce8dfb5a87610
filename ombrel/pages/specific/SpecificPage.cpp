// The Specific page's controls: the groups of every model built once, their
// handlers connected, the value lists filled at start-up, and the lamps of
// the 0xF962's detailed status. The read and the layout are in
// SpecificPageRead.cpp, the write in SpecificPageWrite.cpp, the keypad
// password digits in SpecificKeypad.cpp.
#include "SpecificPage.h"

#include "IndicationModes.h"
#include "NumberFormat.h"
#include "Ombrel_PRG.h"
#include "TextCodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A lit lamp is red with a black outline; an unlit one takes the button-face colour with a grey
// outline.
void SetLamp(TShape* lamp, bool lit) {
    lamp->setBrushColor(lit ? clRed : clBtnFace);
    lamp->setPenColor(lit ? clBlack : clGray);
}

} // namespace

TSpecificPage::TSpecificPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TSpecificPage") {
    // Build must run before ConnectHandlers, because connect needs the widget pointers that Build
    // assigns.
    Build();
    ConnectHandlers();
    // The handler runs each time the sheet is shown, not once.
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
    // The left column holds the output-related groups. The right column takes the protection
    // groups and then the trim groups, in that order, so the trim groups sit below the protection
    // ones.
    BuildOutputGroups(left);
    BuildProtectionGroups(right);
    BuildTrimGroups(right);
}

void TSpecificPage::BuildOutputGroups(QVBoxLayout* column) {
    auto combo = [](const char* name) { return Named(new QComboBox, name); };
    auto edit = [](const char* name) { return Named(new QLineEdit, name); };

    // Named gives each widget an object name equal to its member name, which is the key the layout
    // plan uses.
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
    // Some labels are kept as members so the plan can show, hide or disable them by name. Captions
    // passed to addRow as plain strings have no name and cannot be reached that way.
    TlblOffsetScaleCurrentOutput =
        Named(new QLabel("Сдвиг шкалы (мА)"), "TlblOffsetScaleCurrentOutput");
    TedaOffsetScaleCurrentOutput = edit("TedaOffsetScaleCurrentOutput");
    // FormCreate disables the hold label, list and edit. TcmbxCurrentErrorLevelChange and the
    // layout's holdInputsEnabled re-enable the list and edit.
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

    // The layout opens this group's three inputs for pressure models, and for temperature models
    // only once the relation has been loaded.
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
    // The regime caption is a named label so the 0xE1F1/0xE1F2 layout can show it. The
    // decimal-places caption is an anonymous string.
    TlblIndicationRegime = Named(new QLabel("Режим индикации"), "TlblIndicationRegime");
    TcmbxIndicationRegime = combo("TcmbxIndicationRegime");
    indication->addRow("Количество знаков после запятой", TcmbxNumberOfSign);
    indication->addRow(TlblIndicationRegime, TcmbxIndicationRegime);
    column->addWidget(TgrbxParamIndication);
    // The stretch keeps the groups packed at the top when the column is taller than they need.
    column->addStretch(1);
}

void TSpecificPage::BuildProtectionGroups(QVBoxLayout* column) {
    auto combo = [](const char* name) { return Named(new QComboBox, name); };

    TgrbxParamProtection = Named(new QGroupBox(" Параметры защиты "), "TgrbxParamProtection");
    // The grid is kept as a member because PlaceReedRow moves the reed-switch row within it after
    // construction.
    FProtectionRows = new QGridLayout(TgrbxParamProtection);
    // Created with no text; its caption comes from the layout's Caption for the models that show
    // it.
    TlblKeypadPasswd = Named(new QLabel, "TlblKeypadPasswd");
    auto* passwordRow = new QHBoxLayout;
    const char* digitNames[4] = {"TedaPasswdDigit1", "TedaPasswdDigit2", "TedaPasswdDigit3",
                                 "TedaPasswdDigit4"};
    // Pointers to the four member fields, so the loop can store each new edit in its member in the
    // same order as digitNames.
    QLineEdit** digits[4] = {&TedaPasswdDigit1, &TedaPasswdDigit2, &TedaPasswdDigit3,
                             &TedaPasswdDigit4};
    for (int i = 0; i < 4; ++i) {
        auto* digit = Named(new QLineEdit, digitNames[i]);
        // One character per edit, centred in a fixed 24-pixel width, so the four edits read as a
        // single password.
        digit->setMaxLength(1);
        digit->setAlignment(Qt::AlignCenter);
        digit->setFixedWidth(24);
        passwordRow->addWidget(digit);
        *digits[i] = digit;
    }
    // Parented to the group but never added to a layout, and hidden, so it takes no room in the
    // grid.
    TmskedKeypadPasswd = Named(new QLineEdit(TgrbxParamProtection), "TmskedKeypadPasswd");
    TmskedKeypadPasswd->hide();
    passwordRow->addStretch(1);
    // The write-protection list takes the digits' place on the models
    // without a keypad password; where both show, it goes under them.
    TcmbxWriteProtection = combo("TcmbxWriteProtection");
    auto* passwordCell = new QVBoxLayout;
    passwordCell->addLayout(passwordRow);
    passwordCell->addWidget(TcmbxWriteProtection);
    TlblMagneticReed = Named(new QLabel("Обнуление от геркона"), "TlblMagneticReed");
    TcmbxMagneticReed = combo("TcmbxMagneticReed");
    TlblButton = Named(new QLabel("Обнуление от кнопки"), "TlblButton");
    TcmbxButton = combo("TcmbxButton");
    // Row 0 holds the password, row 2 the button row, and row 1 is left for the reed-switch row
    // that PlaceReedRow adds just below.
    FProtectionRows->addWidget(TlblKeypadPasswd, 0, 0);
    FProtectionRows->addLayout(passwordCell, 0, 1);
    FProtectionRows->addWidget(TlblButton, 2, 0);
    FProtectionRows->addWidget(TcmbxButton, 2, 1);
    // The reed combo is not yet in the grid at this point, so PlaceReedRow simply adds it at row
    // 1.
    PlaceReedRow(false);
    column->addWidget(TgrbxParamProtection);

    TgrbxOffsetScale = Named(new QGroupBox(" Сдвиг шкалы "), "TgrbxOffsetScale");
    auto* offset = new QHBoxLayout(TgrbxOffsetScale);
    TedaOffsetScale = Named(new QLineEdit, "TedaOffsetScale");
    // Created with no text; set elsewhere.
    TlblOffsetScaleEngCode = Named(new QLabel, "TlblOffsetScaleEngCode");
    offset->addWidget(new QLabel("Сдвиг шкалы "));
    offset->addWidget(TedaOffsetScale, 1);
    offset->addWidget(TlblOffsetScaleEngCode);
    column->addWidget(TgrbxOffsetScale);

    // The layout enables TcmbxProtectState and TcmbxManualAdjustment for every model, and hides
    // this group for the two-relay and 0xF962 models.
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

    // This group and the status group below are hidden by FormCreate and shown only by the 0xF962
    // layout.
    TgrbxReedSwitchORN47KR = Named(new QGroupBox("Геркон"), "TgrbxReedSwitchORN47KR");
    auto* reed = new QHBoxLayout(TgrbxReedSwitchORN47KR);
    TcmbxBlockingReedSwitchORN47KR = combo("TcmbxBlockingReedSwitchORN47KR");
    reed->addWidget(TcmbxBlockingReedSwitchORN47KR);
    column->addWidget(TgrbxReedSwitchORN47KR);

    TgrbxDetailedStatusORN47KR =
        Named(new QGroupBox("Дополнительный статус"), "TgrbxDetailedStatusORN47KR");
    auto* lamps = new QGridLayout(TgrbxDetailedStatusORN47KR);
    // Lamp i takes its object name and caption from row i of kDetailedStatusLamps and starts
    // unlit. The lamp pointers are stored so ShowDetailedStatus can set them in the same order.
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
    // Rows 0 and 1 hold each trim point with its two limit labels, row 2 the minimum difference
    // and units, and row 3 the buttons across all four columns.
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
    // The buttons in a row of their own: the limits that a trim shows
    // beside the points then take no more room than the group has.
    auto* trimButtons = new QHBoxLayout;
    trimButtons->addWidget(TsbTransducerTrimProcedureStart);
    trimButtons->addWidget(TsbTransducerTrimProcedureStop);
    trimButtons->addWidget(TbtnResetDeviceVariableTrim);
    trim->addLayout(trimButtons, 3, 0, 1, 4);
    column->addWidget(TgrbxTransducerTrimProcedure);

    // The layout hides this group for pressure models and shows it for the temperature, two-relay
    // and base cases.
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
    // Spans the three columns of row 3 under the buttons.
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

    // Start and stop are both placed in cell (0,0), so they overlap; FormCreate also gives stop
    // the start button's geometry.
    TgrbxCalibrationKXC = Named(new QGroupBox(" Калибровка КХС "), "TgrbxCalibrationKXC");
    auto* kxcCell = new QGridLayout(TgrbxCalibrationKXC);
    TspbCalibrationKXCStart = Named(new QPushButton("Калибровка КХС"), "TspbCalibrationKXCStart");
    TspbCalibrationKXCStop = Named(new QPushButton("Остановить"), "TspbCalibrationKXCStop");
    kxcCell->addWidget(TspbCalibrationKXCStart, 0, 0);
    kxcCell->addWidget(TspbCalibrationKXCStop, 0, 0);
    column->addWidget(TgrbxCalibrationKXC);

    // Its visibility follows service mode on the 0xE0CB and Variant3 pressure models; elsewhere it
    // stays hidden.
    TgrbxTestIndication = Named(new QGroupBox("Тест индикации"), "TgrbxTestIndication");
    auto* test = new QHBoxLayout(TgrbxTestIndication);
    TspbTestIndication = Named(new QPushButton("Тест"), "TspbTestIndication");
    test->addWidget(TspbTestIndication);
    column->addWidget(TgrbxTestIndication);
    // The one stretch of the right column, at its bottom, under the trim groups.
    column->addStretch(1);
}

// Moves the reed-switch label and list to row 0, sharing cells with the password label and digits,
// or to row 1. If the list already sits in the target row, nothing changes. Otherwise both widgets
// are removed and added again. For example, a call with true while the list is at row 1 removes
// both widgets and places them at (0,0) and (0,1).
void TSpecificPage::PlaceReedRow(bool inPasswordRow) {
    const int row = inPasswordRow ? 0 : 1;
    int index = FProtectionRows->indexOf(TcmbxMagneticReed);
    // indexOf gives -1 before the first placement, so the first call only adds.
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
    // activated fires on a user's choice, not on setCurrentIndex, so a read that selects a level
    // does not run the hold-input check.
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
    // Four change handlers; the i-th is connected to the i-th edit that PasswdDigits returns.
    void (TSpecificPage::*changes[4])() = {
        &TSpecificPage::TedaPasswdDigit1Change, &TSpecificPage::TedaPasswdDigit2Change,
        &TSpecificPage::TedaPasswdDigit3Change, &TSpecificPage::TedaPasswdDigit4Change};
    const auto digits = PasswdDigits();
    for (std::size_t i = 0; i < digits.size(); ++i) {
        connect(digits[i], &QLineEdit::textChanged, this, changes[i]);
        // The page receives each digit's events through its own event filter as well as through
        // textChanged.
        digits[i]->installEventFilter(this);
    }
    ConnectServiceHandlers();
}

void TSpecificPage::FillValueCombos() {
    // A device object of its own, for its value tables only.
    CHARTDevice device;
    auto texts = [](QComboBox* combo, std::initializer_list<QString> items) {
        combo->addItems(QStringList(items));
        // Leaves nothing selected, so the page's read chooses the current value.
        combo->setCurrentIndex(-1);
    };
    // FillFromTable receives the table size and an index-to-text function for each row.
    FillFromTable(TcmbxCurrentErrorLevel, device.FCurrentErrorLevels.size(),
                  [&](uint32_t i) { return device.CurrentErrorLevelIndexToText(i); });
    // The output types are listed in code order 1, 3, 0, 2. List index 0 shows code 1's text and
    // index 2 shows code 0's, so a list index is not the same as a type code.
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
    // Each value is added as text through FormatGeneral; like the texts lambda, it leaves nothing
    // selected.
    auto numbers = [](QComboBox* combo, std::initializer_list<double> values) {
        for (double v : values)
            combo->addItem(QString::fromStdString(ombrel::FormatGeneral(v, 15, 0)));
        combo->setCurrentIndex(-1);
    };
    numbers(TcmbxLinearization, {0, 0.5, 1, 2, 3});
    numbers(TcmbxThresholdCutoff, {0, 0.25, 1, 2.25, 4});
}

void TSpecificPage::FormCreate() {
    // Stop takes start's position and size, so the two buttons cover each other.
    TspbCalibrationKXCStop->setGeometry(TspbCalibrationKXCStart->geometry());
    // Hidden until the 0xF962 layout shows these groups.
    TgrbxDetailedStatusORN47KR->hide();
    TgrbxReedSwitchORN47KR->hide();
    // The diapason stop button starts hidden; only the start buttons are visible at first.
    TsbTransducerDiapProcedureStop->hide();
    TcmbxBlockingReedSwitchORN47KR->clear();
    TcmbxBlockingReedSwitchORN47KR->addItems({"Разблокирован", "Заблокирован"});
    TcmbxBlockingReedSwitchORN47KR->setCurrentIndex(-1);
    // The hold labels, list and edit start disabled. The list and edit are enabled later by the
    // error-level handler or by the layout; neither of them touches the labels.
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
    // Each row is an index into the device's extended regime table, and its CP1251 text is
    // converted for display. Which rows appear depends on the profile and on the form's
    // voltage-output setting.
    for (uint32_t row : ombrel::IndicationModeRows(profile, Form.VoltageOutput()))
        TcmbxIndicationRegime->addItem(FromCp1251(device.IndicationRegimeExtendedIndexToText(row)));
    TcmbxIndicationRegime->setCurrentIndex(-1);
}

void TSpecificPage::ShowDetailedStatus(uint8_t byte0, uint8_t byte1) {
    // The two status bytes are mapped to twelve flags, and lamp i is lit from flag i.
    const std::array<bool, 12> lit = ombrel::DetailedStatusLamps(byte0, byte1);
    for (std::size_t i = 0; i < lit.size(); ++i)
        SetLamp(DetailedStatusLamps[i], lit[i]);
}

void TSpecificPage::TcmbxCurrentErrorLevelChange() {
    const uint8_t slot = Form.SelectedSlot();
    // No valid slot is selected, so there is no device to check and the hold inputs are left
    // unchanged.
    if (slot >= TTMainForm::kSlotCount)
        return;
    const ombrel::SpecificModel model = ModelOf(slot);
    // Only the 0xE330 and Variant1Or3 models change their hold inputs here; for others the handler
    // returns.
    if (model.type != ombrel::kTypeE330 && !model.Variant1Or3())
        return;
    // With no selection, an empty text is mapped instead of whatever currentText would return.
    const QString text = TcmbxCurrentErrorLevel->currentIndex() < 0
                             ? QString()
                             : TcmbxCurrentErrorLevel->currentText();
    // The hold inputs are enabled only when the chosen level maps to alarm-selection code 242 on
    // the selected slot's device. Any other level disables them again.
    const bool hold = Form.Device(slot).AlarmSelectionTextToCode(ToCp1251(text)) == 242;
    TcmbxHoldType->setEnabled(hold);
    TedaHoldDuration->setEnabled(hold);
}
