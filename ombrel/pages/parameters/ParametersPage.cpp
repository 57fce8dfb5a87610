// The Parameters page: its controls, the read by device group, and the lock,
// clear and unlock around it.
#include "ParametersPage.h"

#include "DeviceAction.h"
#include "FloatKeyFilter.h"
#include "Ombrel_PRG.h"
#include "PackedAscii.h"
#include "TextCodec.h"

#include "platform/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using ombrel::kTypeE30E;
using ombrel::kTypeE330;
using ombrel::kTypeF95F;
using ombrel::kTypeF962;

// The height of the transducer-information group with and without the
// sensor group of the temperature transmitters.
constexpr int kSensorInfoTallHeight = 372;
// This height applies when the sensor group inside the transducer-information group is hidden;
// LockParametersPage picks between the two heights by device type.
constexpr int kSensorInfoShortHeight = 132;
// Unit code 32, which the one-command-set device's SV shows.
constexpr uint8_t kUnitDegreesCelsius = 32;

// Sends a read as the action's next step; true when the device answered it,
// so the buffer the read names holds the device's values. (A command the
// device does not implement passes the page's check after its box, but
// fills nothing.) always: sent whatever the result so far.
bool Read(TDeviceAction& action, const std::function<int32_t(CHARTDevice&)>& send,
          bool always = false) {
    // Keeps the last value that send returned. If the action never calls the lambda, the value
    // stays 0 and Read gives false.
    int32_t answered = 0;
    auto sendAndKeep = [&](CHARTDevice& d) { return answered = send(d); };
    // always chooses Always over Command. Without it, a step is skipped once an earlier step of
    // the action has failed.
    const bool ok = always ? action.Always(sendAndKeep) : action.Command(sendAndKeep);
    // Both conditions must hold: the action must report success and the command must have returned
    // nonzero.
    return ok && answered != 0;
}

// A control of another page shown or hidden by its name.
ombrel::ControlPlan Visibility(const char* name, bool visible) {
    // A plan with one entry, so applying it touches only the control with that name.
    ombrel::ControlPlan plan;
    plan[name].visible = visible;
    return plan;
}

} // namespace

// Formats with six significant digits; TParametersPage::Fixed gives a fixed number of decimals
// instead.
QString TParametersPage::General(float value) {
    return QString::fromStdString(TTMainForm::FormatFloatValue(false, 6, 6, value));
}

// Formats with a fixed count of decimals, for example Fixed(3, 1.5f) for the flow fields; General
// is used where the value's own digits are wanted.
QString TParametersPage::Fixed(int decimals, float value) {
    return QString::fromStdString(TTMainForm::FormatFloatValue(true, 15, decimals, value));
}

// ------------------------------------------------------------ controls

TParametersPage::TParametersPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TParametersPage") {
    // Build must run before the connects, since they need the buttons and combos to exist.
    Build();
    connect(TsbDeviceParametersWriteParametres, &QPushButton::clicked, this,
            &TParametersPage::TsbDeviceParametersWriteParametresClick);
    connect(TsbDeviceParametersReadParametres, &QPushButton::clicked, this,
            &TParametersPage::TsbDeviceParametersReadParametresClick);
    // activated is emitted only when the user picks an item, so a read that selects items from
    // code does not run these handlers.
    connect(TcmbxVarSlot0, &QComboBox::activated, this, &TParametersPage::TcmbxVarSlot0Change);
    connect(TcmbxVarSlot3, &QComboBox::activated, this, &TParametersPage::TcmbxVarSlot3Change);
    connect(TcmbxProfile, &QComboBox::activated, this, &TParametersPage::TcmbxProfileChange);
    connect(TcmbxDeviceType, &QComboBox::activated, this, &TParametersPage::TcmbxDeviceTypeChange);
    connect(TcmbxSchemeConnectType, &QComboBox::activated, this,
            &TParametersPage::TcmbxSchemeConnectTypeChange);
    connect(TcmbxSensorType, &QComboBox::activated, this, &TParametersPage::TcmbxSensorTypeChange);
    connect(TcmbxHCXType, &QComboBox::activated, this, &TParametersPage::TcmbxHCXTypeChange);
    // The flow and level edits take only what a number can hold.
    for (QLineEdit* edit : {TeditMinPlo, TeditMaxPhi, TeditMinLEvL, TeditMaxLEvH, TeditMaxFLoH,
                            TEditHysteresisConsumption})
        Form.FloatKeys()->Install(edit);
    // Hooks up the page's service handlers after the controls exist.
    ConnectServiceHandlers();
    // Each time the sheet is shown, the device may be read automatically (see
    // TtbshtDeviceParametersShow).
    OnSheetShow([this] { TtbshtDeviceParametersShow(); });
}

// Builds the page in two columns. The left column holds the main parameters, the transducer and
// sensor groups and the action buttons. The right column holds flow and level, peak detector,
// polarity and sensor description. Several groups start hidden (FormCreate) and are shown by the
// read.
void TParametersPage::Build() {
    auto* page = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    page->addLayout(left, 1);
    page->addLayout(right, 1);
    auto combo = [](const char* name) { return Named(new QComboBox, name); };
    auto edit = [](const char* name) { return Named(new QLineEdit, name); };
    // Its default text is empty, so a unit label can be made empty and filled by a read.
    auto label = [](const char* name, const char* text = "") {
        return Named(new QLabel(QString::fromUtf8(text)), name);
    };
    // A caption that wraps where its column is narrower than its text.
    auto wrapped = [](const char* text) {
        auto* caption = new QLabel(QString::fromUtf8(text));
        caption->setWordWrap(true);
        return caption;
    };
    // Puts the field first with stretch 1 and the unit label after it at its natural width.
    auto withUnit = [](QWidget* field, QLabel* unit) {
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(unit);
        return row;
    };
    // A number with its unit label after it.
    auto unitRow = [&](QFormLayout* rows, const char* caption, QLineEdit** field,
                       const char* fieldName, QLabel** unit, const char* unitName) {
        *field = edit(fieldName);
        *unit = label(unitName);
        // The caption goes in as UTF-8, since the captions are Cyrillic literals.
        rows->addRow(QString::fromUtf8(caption), withUnit(*field, *unit));
    };

    // Range, damping, transfer function, units, write protection.
    auto* main = new QGroupBox(" Основные параметры ");
    auto* mainRows = new QFormLayout(main);
    TlblProfile = label("TlblProfile", "Профиль:");
    TcmbxProfile = combo("TcmbxProfile");
    TedaPV_lower = edit("TedaPV_lower");
    TlblPV_lower_EngCode = label("TlblPV_lower_EngCode");
    TedaPV_upper = edit("TedaPV_upper");
    TlblPV_upper_EngCode = label("TlblPV_upper_EngCode");
    TedaPV_damping_value = edit("TedaPV_damping_value");
    TcmbxPV_transfer_func = combo("TcmbxPV_transfer_func");
    TcmbxVarSlot0 = combo("TcmbxVarSlot0");
    TcmbxVarSlot1 = combo("TcmbxVarSlot1");
    TcmbxVarSlot2 = combo("TcmbxVarSlot2");
    TcmbxVarSlot3 = combo("TcmbxVarSlot3");
    // The drop-down of each unit combo shows at most 12 rows before it scrolls.
    for (QComboBox* units : {TcmbxVarSlot0, TcmbxVarSlot1, TcmbxVarSlot2, TcmbxVarSlot3})
        SetDropDownCount(units, 12);
    // The check box of the write-protect code stays out of sight: the edit
    // shows the protection.
    TchbxWriteProtection = Named(new QCheckBox(main), "TchbxWriteProtection");
    TchbxWriteProtection->hide();
    TedaWriteProtection = edit("TedaWriteProtection");
    // The protection is shown only; the read sets its text from the write-protect code.
    TedaWriteProtection->setReadOnly(true);
    mainRows->addRow(TlblProfile, TcmbxProfile);
    mainRows->addRow("Нижний предел измерений:", withUnit(TedaPV_lower, TlblPV_lower_EngCode));
    mainRows->addRow("Верхний предел измерений:", withUnit(TedaPV_upper, TlblPV_upper_EngCode));
    mainRows->addRow("Время демпфирования, с:", TedaPV_damping_value);
    mainRows->addRow("Передаточная функция", TcmbxPV_transfer_func);
    mainRows->addRow(wrapped("Единицы измерения основной переменной"), TcmbxVarSlot0);
    mainRows->addRow("Единицы SV:", TcmbxVarSlot1);
    mainRows->addRow("Единицы TV:", TcmbxVarSlot2);
    mainRows->addRow(wrapped("Единицы измерения четвертой переменной"), TcmbxVarSlot3);
    mainRows->addRow("Защита от записи:", TedaWriteProtection);
    left->addWidget(main);

    // Transducer information, and inside it the temperature sensor.
    TgrbxSensorInfo = Named(new QGroupBox(" Информация о сенсоре "), "TgrbxSensorInfo");
    auto* infoRows = new QFormLayout(TgrbxSensorInfo);
    TedaSensorInfoSerialNumbr = edit("TedaSensorInfoSerialNumbr");
    infoRows->addRow("Серийный номер сенсора", TedaSensorInfoSerialNumbr);
    unitRow(infoRows, "Нижняя граница сенсора", &TedaSensorInfoLowerLimit,
            "TedaSensorInfoLowerLimit", &TlblSensorInfoLowerLimitUnit,
            "TlblSensorInfoLowerLimitUnit");
    unitRow(infoRows, "Верхняя граница сенсора", &TedaSensorInfoUpperLimit,
            "TedaSensorInfoUpperLimit", &TlblSensorInfoUpperLimitUnit,
            "TlblSensorInfoUpperLimitUnit");
    unitRow(infoRows, "Минимальный диапазон", &TedaSensorInfoMinSpan, "TedaSensorInfoMinSpan",
            &TlblSensorInfoMinSpanUnit, "TlblSensorInfoMinSpanUnit");
    // This group sits inside the transducer group (see the row added below). Hiding it when the
    // device is not a temperature one changes the height the outer group needs.
    TgrbxDeviceSensorParametres =
        Named(new QGroupBox(" Параметры сенсора "), "TgrbxDeviceSensorParametres");
    auto* sensorRows = new QFormLayout(TgrbxDeviceSensorParametres);
    TcmbxDeviceType = combo("TcmbxDeviceType");
    TcmbxSchemeConnectType = combo("TcmbxSchemeConnectType");
    TedaWireImpedance = edit("TedaWireImpedance");
    TlblRc0Impedance = label("TlblRc0Impedance", "Cопротивление Rc0");
    TedaRc0Impedance = edit("TedaRc0Impedance");
    TlblRc0ImpedanceOm = label("TlblRc0ImpedanceOm", "Ом");
    sensorRows->addRow("Тип датчика", TcmbxDeviceType);
    sensorRows->addRow("Схема подключения", TcmbxSchemeConnectType);
    sensorRows->addRow("Сопротивление линии ", TedaWireImpedance);
    // The Rc0 caption is a named label rather than a plain string, so it exists as a member of its
    // own.
    sensorRows->addRow(TlblRc0Impedance, withUnit(TedaRc0Impedance, TlblRc0ImpedanceOm));
    TgrbxSensorDescription = Named(new QGroupBox(" Описание сенсора "), "TgrbxSensorDescription");
    auto* descriptionRows = new QFormLayout(TgrbxSensorDescription);
    TcmbxSensorType = combo("TcmbxSensorType");
    TcmbxHCXType = combo("TcmbxHCXType");
    TedaR0Impedance = edit("TedaR0Impedance");
    descriptionRows->addRow("Тип сенсора", TcmbxSensorType);
    descriptionRows->addRow("НСХ", TcmbxHCXType);
    descriptionRows->addRow("Сопротивление в 0 [R0] ", TedaR0Impedance);
    // The sensor description is nested one level further, inside the sensor-parameters group.
    sensorRows->addRow(TgrbxSensorDescription);
    infoRows->addRow(TgrbxDeviceSensorParametres);
    left->addWidget(TgrbxSensorInfo);

    TgrbxDeviceParamtersEvent = Named(new QGroupBox(" Действия "), "TgrbxDeviceParamtersEvent");
    auto* actions = new QHBoxLayout(TgrbxDeviceParamtersEvent);
    TsbDeviceParametersReadParametres =
        Named(new QPushButton("Чтение параметров"), "TsbDeviceParametersReadParametres");
    TsbDeviceParametersWriteParametres =
        Named(new QPushButton("Запись параметров"), "TsbDeviceParametersWriteParametres");
    actions->addWidget(TsbDeviceParametersReadParametres);
    actions->addWidget(TsbDeviceParametersWriteParametres);
    left->addWidget(TgrbxDeviceParamtersEvent);
    TgrbxSetPrimaryVariableZero =
        Named(new QGroupBox(" Подстройка ноля датчика "), "TgrbxSetPrimaryVariableZero");
    auto* zero = new QHBoxLayout(TgrbxSetPrimaryVariableZero);
    TsbSetPrimaryVariableZero =
        Named(new QPushButton("Установить ноль"), "TsbSetPrimaryVariableZero");
    zero->addWidget(TsbSetPrimaryVariableZero);
    // The zero button is connected here and not in the constructor with the other buttons; either
    // place works, since both run before the page is used.
    connect(TsbSetPrimaryVariableZero, &QPushButton::clicked, this,
            &TParametersPage::TsbSetPrimaryVariableZeroClick);
    left->addWidget(TgrbxSetPrimaryVariableZero);
    left->addStretch(1);

    // Flow and level.
    TgrbxConsumptionLevel =
        Named(new QGroupBox("Параметры вычисления расхода и уровня"), "TgrbxConsumptionLevel");
    auto* flowLevel = new QVBoxLayout(TgrbxConsumptionLevel);
    auto* pressures = new QFormLayout;
    unitRow(pressures, "Phi:", &TeditMaxPhi, "TeditMaxPhi", &TlblMaxPhiCode, "TlblMaxPhiCode");
    unitRow(pressures, "Plo:", &TeditMinPlo, "TeditMinPlo", &TlblMinPloCode, "TlblMinPloCode");
    flowLevel->addLayout(pressures);
    TgrbxParametersConsumption =
        Named(new QGroupBox("Параметры расхода"), "TgrbxParametersConsumption");
    auto* flowRows = new QFormLayout(TgrbxParametersConsumption);
    unitRow(flowRows, "FLoH:", &TeditMaxFLoH, "TeditMaxFLoH", &TlblMaxFLoHCode, "TlblMaxFLoHCode");
    TSpinCutoff = Named(new QSpinBox, "TSpinCutoff");
    // Its range 0..100 is the bound ShowCutoff clamps a read cutoff to.
    TSpinCutoff->setRange(0, 100);
    TEditHysteresisConsumption = edit("TEditHysteresisConsumption");
    flowRows->addRow("Отсечка, %:", TSpinCutoff);
    flowRows->addRow("Гистерезис, %:", TEditHysteresisConsumption);
    flowLevel->addWidget(TgrbxParametersConsumption);
    TgrbxParametersLevel = Named(new QGroupBox("Параметры уровня"), "TgrbxParametersLevel");
    auto* levelRows = new QFormLayout(TgrbxParametersLevel);
    unitRow(levelRows, "LEvH:", &TeditMaxLEvH, "TeditMaxLEvH", &TlblMinLEvHCode, "TlblMinLEvHCode");
    unitRow(levelRows, "LEvL:", &TeditMinLEvL, "TeditMinLEvL", &TlblMinLEvLCode, "TlblMinLEvLCode");
    flowLevel->addWidget(TgrbxParametersLevel);
    right->addWidget(TgrbxConsumptionLevel);

    // Peak detector, polarity, sensor description.
    TgrbxPeakDetector = Named(new QGroupBox("Пиковый детектор"), "TgrbxPeakDetector");
    auto* peakRows = new QFormLayout(TgrbxPeakDetector);
    struct EditRow {
        QLineEdit** edit;
        const char* name;
        const char* caption;
    };
    // The order sets the row order. Only the first four rows, the pressures, get a unit label; the
    // three temperatures do not.
    const EditRow peaks[] = {
        {&TedaPressureSensorDown, "TedaPressureSensorDown", "P: абсолютный минимум"},
        {&TedaPressureSensorUp, "TedaPressureSensorUp", "P: абсолютный максимум"},
        {&TedaPressureConversionDown, "TedaPressureConversionDown", "P: пользовательский минимум"},
        {&TedaPressureConversionUp, "TedaPressureConversionUp", "P: пользовательский максимум"},
        {&TedaTempSensorDown, "TedaTempSensorDown", "T сенсора: абсолютный минимум"},
        {&TedaTempSensorUp, "TedaTempSensorUp", "T сенсора: абсолютный максимум"},
        {&TedaTempDeviceUp, "TedaTempDeviceUp", "T прибора: абсолютный максимум"},
    };
    QLabel** peakUnits[] = {&TlblUnitPressureSensorDown, &TlblUnitPressureSensorUp,
                            &TlblUnitPressureConversionDown, &TlblUnitPressureConversionUp};
    const char* peakUnitNames[] = {"TlblUnitPressureSensorDown", "TlblUnitPressureSensorUp",
                                   "TlblUnitPressureConversionDown",
                                   "TlblUnitPressureConversionUp"};
    // peakRow matches each row to the unit label at the same index while any are left.
    std::size_t peakRow = 0;
    for (const EditRow& row : peaks) {
        *row.edit = edit(row.name);
        // When the index reaches the end of peakUnits, rows go in without a unit label.
        if (peakRow < std::size(peakUnits)) {
            *peakUnits[peakRow] = label(peakUnitNames[peakRow]);
            peakRows->addRow(QString::fromUtf8(row.caption),
                             withUnit(*row.edit, *peakUnits[peakRow]));
        } else {
            peakRows->addRow(QString::fromUtf8(row.caption), *row.edit);
        }
        ++peakRow;
    }
    TsbResetConversionRangePeaks = Named(new QPushButton("Сброс пользовательских пиковых значений"),
                                         "TsbResetConversionRangePeaks");
    // The reset button fills a whole row under the peak values.
    peakRows->addRow(TsbResetConversionRangePeaks);
    right->addWidget(TgrbxPeakDetector);

    TgrbxPolarityCameras = Named(new QGroupBox("Дифференциальный сенсор"), "TgrbxPolarityCameras");
    auto* polarity = new QFormLayout(TgrbxPolarityCameras);
    TcmbxPolarityCameras = combo("TcmbxPolarityCameras");
    polarity->addRow("Полярность камер", TcmbxPolarityCameras);
    right->addWidget(TgrbxPolarityCameras);

    TgrbxDescriptionSensor =
        Named(new QGroupBox("Дополнительная информация о сенсоре"), "TgrbxDescriptionSensor");
    auto* descriptionSensorRows = new QFormLayout(TgrbxDescriptionSensor);
    TcmbxCodeSensor = combo("TcmbxCodeSensor");
    TcmbxCodeSensorCodes = combo("TcmbxCodeSensorCodes");
    // The materials text comes from the sensor information read and cannot be edited.
    MemoMaterialsAssemblySensor = Named(new QPlainTextEdit, "MemoMaterialsAssemblySensor");
    MemoMaterialsAssemblySensor->setReadOnly(true);
    TedaSensorMinTemp = edit("TedaSensorMinTemp");
    TedaSensorMaxTemp = edit("TedaSensorMaxTemp");
    TedaSensorClass = edit("TedaSensorClass");
    descriptionSensorRows->addRow("Тип сенсора", TcmbxCodeSensor);
    descriptionSensorRows->addRow("Вид измеряемого давления", TcmbxCodeSensorCodes);
    descriptionSensorRows->addRow("Материалы", MemoMaterialsAssemblySensor);
    descriptionSensorRows->addRow("Температура, мин.", TedaSensorMinTemp);
    descriptionSensorRows->addRow("Температура, макс.", TedaSensorMaxTemp);
    descriptionSensorRows->addRow("Класс точности", TedaSensorClass);
    right->addWidget(TgrbxDescriptionSensor);
    right->addStretch(1);
}

// Fills the value lists from a device object's own tables, so no device has to be selected or read
// first.
void TParametersPage::FillValueCombos(const QStringList& sensorNames) {
    // A device object of its own, for its value tables only.
    CHARTDevice device;
    FillFromTable(TcmbxPV_transfer_func, device.FTransferFunctions.size(),
                  [&](uint32_t i) { return device.TransferFunctionIndexToText(i); });
    // Unit lists are filled for device type 0 first; the read refills them for the selected
    // device's type before it connects.
    FillUnitCombos(0);
    // SV and TV start with just this one unit text, with no item selected, until a read sets them.
    const QString unit32 = FromCp1251(device.UnitCodeToText(32));
    for (QComboBox* combo : {TcmbxVarSlot1, TcmbxVarSlot2}) {
        combo->addItem(unit32);
        combo->setCurrentIndex(-1);
    }
    FillFromTable(TcmbxSchemeConnectType, device.FConnectionSchemes.size(),
                  [&](uint32_t i) { return device.ConnectionSchemeIndexToText(i); });
    FillFromTable(TcmbxHCXType, device.FSensorCharacteristics.size(),
                  [&](uint32_t i) { return device.SensorCharacteristicIndexToText(i); });
    FillFromTable(TcmbxSensorType, device.FSensorTypes.size(),
                  [&](uint32_t i) { return device.SensorTypeIndexToText(i); });
    // The sensor names come from the caller; no item is selected until a read picks one.
    TcmbxDeviceType->addItems(sensorNames);
    TcmbxDeviceType->setCurrentIndex(-1);
}

void TParametersPage::FormCreate() {
    // These groups start hidden; the read of a device that has them shows them.
    TgrbxPeakDetector->hide();
    for (QLineEdit* edit :
         {TedaPressureSensorDown, TedaPressureSensorUp, TedaPressureConversionDown,
          TedaPressureConversionUp, TedaTempSensorDown, TedaTempSensorUp, TedaTempDeviceUp})
        edit->setEnabled(false);
    TgrbxPolarityCameras->hide();
    TgrbxDescriptionSensor->hide();
    TgrbxConsumptionLevel->hide();
}

// ------------------------------------------------- lock, clear, unlock

QList<QWidget*> TParametersPage::LockableControls() const {
    // The order is fixed: UnlockParametersPage enables the control at index i when entry i of
    // ParametersUnlockMask is set, so the list and the mask's indices must stay matched.
    return {TcmbxProfile,          TedaPV_lower,    TedaPV_upper,         TedaPV_damping_value,
            TcmbxPV_transfer_func, TcmbxVarSlot0,   TcmbxVarSlot1,        TcmbxVarSlot2,
            TcmbxVarSlot3,         TcmbxDeviceType, TchbxWriteProtection, TedaWriteProtection};
}

void TParametersPage::EnableParameterButtons(bool on) {
    for (QPushButton* button : {TsbDeviceParametersReadParametres,
                                TsbDeviceParametersWriteParametres, TsbSetPrimaryVariableZero})
        button->setEnabled(on);
    // Processing events lets the buttons repaint at once. It also runs any other pending events,
    // so handlers can run here.
    QCoreApplication::processEvents();
}

void TParametersPage::DisableSensorControls() {
    // These are the transducer and sensor inputs; UnlockParametersPage enables again only those
    // that suit the device type.
    const QList<QWidget*> inputs = {TedaSensorInfoSerialNumbr,
                                    TedaSensorInfoLowerLimit,
                                    TedaSensorInfoUpperLimit,
                                    TedaSensorInfoMinSpan,
                                    TcmbxSchemeConnectType,
                                    TedaWireImpedance,
                                    TedaRc0Impedance,
                                    TcmbxSensorType,
                                    TcmbxHCXType,
                                    TedaR0Impedance};
    for (QWidget* input : inputs) {
        input->setEnabled(false);
        SetControlColor(input, clBtnFace);
    }
    // The zero group is disabled as a whole, its button included.
    TgrbxSetPrimaryVariableZero->setEnabled(false);
}

// Disables and grays the page before a read. Then it sets the height of the sensor-information
// group and, for some pressure devices, disables the peak reset and polarity controls.
void TParametersPage::LockParametersPage() {
    for (QWidget* control : LockableControls())
        control->setEnabled(false);
    EnableParameterButtons(false);
    for (QWidget* control :
         {static_cast<QWidget*>(TedaPV_lower), static_cast<QWidget*>(TedaPV_upper),
          static_cast<QWidget*>(TedaPV_damping_value), static_cast<QWidget*>(TcmbxPV_transfer_func),
          static_cast<QWidget*>(TcmbxVarSlot0), static_cast<QWidget*>(TcmbxVarSlot1),
          static_cast<QWidget*>(TcmbxVarSlot2), static_cast<QWidget*>(TcmbxVarSlot3),
          static_cast<QWidget*>(TcmbxDeviceType)})
        SetControlColor(control, clBtnFace);
    // Called after the combos are disabled, so the unit handler sees the page locked.
    TcmbxVarSlot0Change();
    SetControlColor(TcmbxProfile, clBtnFace);
    DisableSensorControls();
    const uint8_t slot = Form.SelectedSlot();
    // A slot at or past kSlotCount means no device is selected; the type-dependent settings are
    // then skipped.
    if (slot < TTMainForm::kSlotCount) {
        const uint32_t type = Form.DeviceTypeOf(slot);
        const bool temperature = ombrel::IsTemperatureDeviceType(type);
        TgrbxDeviceSensorParametres->setVisible(temperature);
        // The group's height, but never less than its rows need.
        TgrbxSensorInfo->setMinimumHeight(
            std::max(temperature ? kSensorInfoTallHeight : kSensorInfoShortHeight,
                     TgrbxSensorInfo->layout()->totalMinimumSize().height()));
        const bool variants13 = Form.IsRevisionVariant1() || Form.IsRevisionVariant3();
        // Pressure-list devices under revision variant 1 or 3 lock the peak reset and polarity;
        // UnlockParametersPage enables them again only under v13.
        if (!temperature && ombrel::IsPressureListType(type, Variants()) && variants13) {
            TsbResetConversionRangePeaks->setEnabled(false);
            TcmbxPolarityCameras->setEnabled(false);
        }
    }
    QCoreApplication::processEvents();
}

// Clears the page only when another device was chosen, so reselecting the same one keeps its
// values.
void TParametersPage::DeviceSelected(bool another) {
    if (another)
        ClearParametersPage();
}

void TParametersPage::ClearParametersPage() {
    // Index -1 leaves a combo showing no item, which is different from selecting the first row.
    for (QComboBox* combo :
         {TcmbxPV_transfer_func, TcmbxVarSlot0, TcmbxVarSlot1, TcmbxVarSlot2, TcmbxVarSlot3,
          TcmbxDeviceType, TcmbxSchemeConnectType, TcmbxSensorType, TcmbxHCXType})
        combo->setCurrentIndex(-1);
    for (QLineEdit* edit :
         {TedaPV_lower, TedaPV_upper, TedaPV_damping_value, TedaSensorInfoSerialNumbr,
          TedaSensorInfoLowerLimit, TedaSensorInfoUpperLimit, TedaSensorInfoMinSpan,
          TedaWireImpedance, TedaRc0Impedance, TedaR0Impedance, TedaWriteProtection})
        edit->clear();
    for (QLabel* label : {TlblPV_lower_EngCode, TlblPV_upper_EngCode, TlblSensorInfoLowerLimitUnit,
                          TlblSensorInfoUpperLimitUnit, TlblSensorInfoMinSpanUnit})
        label->clear();
    TchbxWriteProtection->setChecked(false);

    // The fields of the flow and level settings, the peak detector and the
    // sensor description too: a read that does not reach their commands must
    // not show the values of the device read before.
    for (QLineEdit* edit :
         {TeditMaxPhi, TeditMinPlo, TeditMaxFLoH, TeditMaxLEvH, TeditMinLEvL,
          TEditHysteresisConsumption, TedaPressureSensorDown, TedaPressureSensorUp,
          TedaPressureConversionDown, TedaPressureConversionUp, TedaTempSensorDown,
          TedaTempSensorUp, TedaTempDeviceUp, TedaSensorMinTemp, TedaSensorMaxTemp,
          TedaSensorClass})
        edit->clear();
    TSpinCutoff->clear();
    // Forgets the shown text of each index up to and including kShownCutoff, so the change rule
    // has no value from an earlier device to compare against.
    for (std::size_t field = 0; field <= kShownCutoff; ++field)
        FFlowLevelShown.Forget(field);
    // Polarity and sensor description are cleared too, since ReadSensorDescription runs only under
    // revision variants 1 or 3.
    for (QComboBox* combo : {TcmbxPolarityCameras, TcmbxCodeSensor, TcmbxCodeSensorCodes})
        combo->setCurrentIndex(-1);
    MemoMaterialsAssemblySensor->clear();
}

// Enables the lockable controls that ParametersUnlockMask allows, then sets the type-dependent
// controls. For example, a temperature device gets the sensor type enabled and the zero group
// hidden, while a pressure device other than E330 gets the transfer function and the zero group.
void TParametersPage::UnlockParametersPage() {
    const QList<QWidget*> lockable = LockableControls();
    // The loop runs over the mask's size and indexes the list by the same i, so the mask must not
    // be longer than LockableControls.
    for (std::size_t i = 0; i < ParametersUnlockMask.size(); ++i)
        if (ParametersUnlockMask[i])
            lockable[static_cast<int>(i)]->setEnabled(true);
    // SV and TV turn white only when the read found them reported; ReadUnitsByCommand3 sets these
    // two mask entries.
    if (ParametersUnlockMask[ombrel::kUnlockSv])
        SetControlColor(TcmbxVarSlot1, clWindow);
    if (ParametersUnlockMask[ombrel::kUnlockTv])
        SetControlColor(TcmbxVarSlot2, clWindow);
    EnableParameterButtons(true);
    for (QWidget* control :
         {static_cast<QWidget*>(TedaPV_lower), static_cast<QWidget*>(TedaPV_upper),
          static_cast<QWidget*>(TedaPV_damping_value), static_cast<QWidget*>(TcmbxProfile)})
        SetControlColor(control, clWindow);

    const uint8_t slot = Form.SelectedSlot();
    if (slot < TTMainForm::kSlotCount) {
        const uint32_t type = Form.DeviceTypeOf(slot);
        auto enable = [](QWidget* control, bool on) {
            control->setEnabled(on);
            SetControlColor(control, on ? clWindow : clBtnFace);
        };
        // Devices that use the second sensor table keep the PV units disabled and gray.
        if (ombrel::IsSensorTableBDeviceType(type))
            enable(TcmbxVarSlot0, false);
        else
            SetControlColor(TcmbxVarSlot0, clWindow);

        if (ombrel::IsTemperatureDeviceType(type)) {
            enable(TcmbxDeviceType, true);
            // Only these types change the transfer function; any other temperature type keeps the
            // state the mask gave it.
            if (type == ombrel::kTypeE199 || type == ombrel::kTypeE319)
                enable(TcmbxPV_transfer_func, true);
            else if (type == ombrel::kTypeE30D || ombrel::IsSensorTableBDeviceType(type))
                enable(TcmbxPV_transfer_func, false);
            TgrbxSetPrimaryVariableZero->hide();
        } else if (ombrel::IsPressureListType(type, Variants())) {
            // Enabled but read-only: the text can be selected but not typed into.
            for (QLineEdit* edit : {TedaSensorInfoSerialNumbr, TedaSensorInfoLowerLimit,
                                    TedaSensorInfoUpperLimit, TedaSensorInfoMinSpan}) {
                edit->setEnabled(true);
                edit->setReadOnly(true);
            }
            // E330 keeps the transfer function locked but unlocks all four unit combos and the
            // profile.
            if (type != kTypeE330) {
                enable(TcmbxPV_transfer_func, true);
                TgrbxSetPrimaryVariableZero->show();
                TgrbxSetPrimaryVariableZero->setEnabled(true);
            } else {
                enable(TcmbxPV_transfer_func, false);
                for (QWidget* control :
                     {static_cast<QWidget*>(TcmbxVarSlot0), static_cast<QWidget*>(TcmbxVarSlot1),
                      static_cast<QWidget*>(TcmbxVarSlot2), static_cast<QWidget*>(TcmbxVarSlot3),
                      static_cast<QWidget*>(TcmbxProfile)})
                    enable(control, true);
            }
            // Undoes what LockParametersPage disabled for variants 1 and 3.
            if (Variants().v13()) {
                TsbResetConversionRangePeaks->setEnabled(true);
                TcmbxPolarityCameras->setEnabled(true);
            }
        } else {
            // Devices that are neither temperature nor pressure-list types get the transfer
            // function except for F962, though it is colored white either way.
            TcmbxPV_transfer_func->setEnabled(type != kTypeF962);
            SetControlColor(TcmbxPV_transfer_func, clWindow);
            TgrbxSetPrimaryVariableZero->show();
            TgrbxSetPrimaryVariableZero->setEnabled(true);
        }
    }
    QCoreApplication::processEvents();
}

// ------------------------------------------------------------------ read

void TParametersPage::TtbshtDeviceParametersShow() {
    // Reads only when the main form's auto-read setting is on; otherwise showing the sheet changes
    // nothing.
    if (Form.AutoReadDeviceParametres())
        TsbDeviceParametersReadParametresClick();
}

// Reads the selected device into the page: lock and clear, connect, read by device kind, then
// unlock. ParametersReadDone is false for the whole call, and the Done guard sets it true on every
// return, early ones included.
void TParametersPage::TsbDeviceParametersReadParametresClick() {
    UseDecimalPoint();
    ParametersReadDone = false;
    struct Done {
        bool& done;
        ~Done() { done = true; }
    } readDone{ParametersReadDone};

    // The page is locked and cleared before its port opens: the lock's unit
    // handler talks to a two-relay device on a connection of its own. Then
    // the guard once more, since messages ran meanwhile: another exchange
    // begun then stops the read before its connect, the page left empty. A
    // port that does not open is reported: nothing is sent then.
    bool cleared = false;
    // The action reports its own status and progress. Steps(4) sets the progress length, which the
    // temperature read widens to 7.
    TDeviceAction action(
        Form, DeviceActionOptions()
                  .Status("Чтение параметров")
                  .Steps(4)
                  .ProgressAfterConnect()
                  .ReportConnectError()
                  .MoreStatus(false)
                  .BeforeConnect([this, &cleared] {
                      LockParametersPage();
                      ClearParametersPage();
                      cleared = true;
                      // Unit lists are refilled for the selected device's type while the port is
                      // still closed.
                      Form.FillUnitCombos(static_cast<int>(Form.DeviceTypeOf(Form.SelectedSlot())));
                      return Form.CheckExchangeIdle();
                  }));
    const bool begun = action.Begin();
    // The read record starts only when the page was cleared, so the groups marked filled later
    // always belong to this read and this selection.
    if (cleared)
        FReads.Begin(action.Slot(), Form.SelectionNumber());
    // On a failed start the page is unlocked only if it was locked; otherwise it is left as it
    // was.
    if (!begun) {
        if (cleared)
            UnlockParametersPage();
        return;
    }
    // The branch is chosen by the ID the device object holds, not by the type the main form stores
    // for the slot.
    const uint32_t type = action.Device().GetDevID();
    if (action.Connected()) {
        if (ombrel::IsTemperatureDeviceType(type))
            ReadTemperatureParameters(action);
        else
            ReadPressureParameters(action);
        // Finish comes before the unit handler, so the handler runs once this action's exchange is
        // over.
        action.Finish();
        TcmbxVarSlot0Change();
    } else {
        action.Finish();
    }
    // Unlocks on both connected and unconnected paths once Begin succeeded.
    UnlockParametersPage();
}

ombrel::RevisionVariants TParametersPage::Variants() {
    // Flags of revision variants 1, 2 and 3, in that order.
    return {Form.IsRevisionVariant1(), Form.IsRevisionVariant2(), Form.IsRevisionVariant3()};
}

// Shows the range, damping, transfer function and write protection from the device-information
// buffer. Damping has two decimals; the limits use the general form.
void TParametersPage::ShowDeviceInformation(const CHARTDevice& device) {
    const S_DeviceInformation& info = device.FDeviceInformation;
    TedaPV_lower->setText(General(info.lowerRangeValue));
    TedaPV_upper->setText(General(info.upperRangeValue));
    // Damping is shown with two decimals, so 1.257 is shown as 1.26.
    TedaPV_damping_value->setText(Fixed(2, info.dampingValue));
    Form.SelectComboItemByText(TcmbxPV_transfer_func, FromCp1251(device.TransferFunctionCodeToText(
                                                          info.transferFunctionCode)));
    TedaWriteProtection->setText(
        QString::fromStdString(ombrel::WriteProtectionText(info.writeProtectCode)));
}

// Shows the serial number and limits of the transducer-information buffer. The same unit text goes
// on all three unit labels, and into their tool tips for labels too narrow to show it.
void TParametersPage::ShowTransducerInformation(const CHARTDevice& device) {
    const S_TransducerInformation& info = device.FTransducerInformation;
    TedaSensorInfoSerialNumbr->setText(QString::number(ombrel::TransducerSerialNumber(info)));
    TedaSensorInfoLowerLimit->setText(General(info.lowerLimit));
    TedaSensorInfoUpperLimit->setText(General(info.upperLimit));
    TedaSensorInfoMinSpan->setText(General(info.minimumSpan));
    const QString unit = FromCp1251(device.UnitCodeToText(info.limitsUnitsCode));
    for (QLabel* label :
         {TlblSensorInfoLowerLimitUnit, TlblSensorInfoUpperLimitUnit, TlblSensorInfoMinSpanUnit}) {
        label->setText(unit);
        label->setToolTip(unit);
    }
}

// Reads the E330 variable assignments into pv..qv for the caller's later variable read, then sets
// flow or level visibility by pv. If the assignment read fails, it returns at once and pv..qv keep
// what the caller passed.
void TParametersPage::ReadProfileBlock(TDeviceAction& action, uint8_t& pv, uint8_t& sv, uint8_t& tv,
                                       uint8_t& qv) {
    CHARTDevice& device = action.Device();
    if (!Read(action, [&](CHARTDevice& d) {
            return d.C50_ReadDynamicVariableAssignments(&pv, &sv, &tv, &qv);
        }))
        return;
    Filled(action, ombrel::kParamsProfile);
    FillVariableUnitLists(pv, sv, tv, qv);
    // A nonzero pv means a profile: it shows the flow and level group and hides zero trimming,
    // both here and on the page named in the plan.
    if (pv != 0) {
        TgrbxSetPrimaryVariableZero->hide();
        Form.ApplyControlPlan(Visibility("TgrbxTransducerTrimProcedure", false));
        TgrbxConsumptionLevel->show();
        // pv 1 shows the flow group and pv 2 the level group; Plo can be edited only for level.
        if (pv == 1 || pv == 2) {
            const bool level = pv == 2;
            TgrbxParametersLevel->setVisible(level);
            TgrbxParametersConsumption->setVisible(!level);
            SetControlColor(TeditMinPlo, level ? clWindow : clBtnFace);
            TeditMinPlo->setEnabled(level);
        }
        float phi = 0, plo = 0, floh = 0, levh = 0, levl = 0;
        if (Read(action, [&](CHARTDevice& d) {
                return d.C168_ReadBasicParametersFlowLevel(&phi, &plo, &floh, &levh, &levl);
            }))
            ShowFlowLevel(action, pv, phi, plo, floh, levh, levl);
        float cutoff = 0, hysteresis = 0;
        // The cutoff is read only for pv 1. always sends it even if the flow-level read failed.
        if (pv == 1 && Read(
                           action,
                           [&](CHARTDevice& d) {
                               return d.C170_ReadFlowCutoffHysteresis(&cutoff, &hysteresis);
                           },
                           true))
            ShowCutoff(action, cutoff, hysteresis);
    } else {
        TgrbxSetPrimaryVariableZero->show();
        TgrbxSetPrimaryVariableZero->setEnabled(true);
        Form.ApplyControlPlan(Visibility("TgrbxTransducerTrimProcedure", true));
        TgrbxConsumptionLevel->hide();
    }
    // The profile text is selected even for pv 0, so the combo shows that profile's text.
    Form.SelectComboItemByText(TcmbxProfile, FromCp1251(device.ProfileCodeToText(pv)));
    Form.FillIndicationModes(pv);
}

// Fills the flow and level edits and records each one's text and raw value in FFlowLevelShown, so
// the page writer can compare against what the page showed.
void TParametersPage::ShowFlowLevel(TDeviceAction& action, uint8_t profile, float phi, float plo,
                                    float floh, float levh, float levl) {
    auto show = [this](QLineEdit* edit, ombrel::ParamsNumber field, const QString& text,
                       float value) {
        edit->setText(text);
        FFlowLevelShown.Shown(ShownIndex(field), text, value);
    };
    using ombrel::ParamsNumber;
    show(TeditMaxPhi, ParamsNumber::Phi, Fixed(3, phi), phi);
    // The flow profile shows "0" in place of Plo.
    if (profile == 1 || profile == 2)
        show(TeditMinPlo, ParamsNumber::Plo, profile == 1 ? QString("0") : Fixed(3, plo), plo);
    show(TeditMinLEvL, ParamsNumber::LevL, Fixed(3, levl), levl);
    show(TeditMaxLEvH, ParamsNumber::LevH, Fixed(3, levh), levh);
    show(TeditMaxFLoH, ParamsNumber::FloH, Fixed(3, floh), floh);
    Filled(action, ombrel::kParamsFlowLevel);
}

// Shows the cutoff in the spin and the hysteresis with one decimal, and records both in
// FFlowLevelShown.
void TParametersPage::ShowCutoff(TDeviceAction& action, float cutoff, float hysteresis) {
    // The cutoff truncated toward zero (the spin holds no more than its
    // range).
    const float whole = std::clamp(std::trunc(cutoff), static_cast<float>(TSpinCutoff->minimum()),
                                   static_cast<float>(TSpinCutoff->maximum()));
    // Examples: 12.7 becomes 12, -3.2 becomes 0 and 250 becomes 100. NaN and infinity are not
    // finite, so they give 0 and the clamp result is not used.
    TSpinCutoff->setValue(std::isfinite(cutoff) ? static_cast<int>(whole) : 0);
    // The recorded text is the spin's own value, so the change check compares against what the
    // spin holds.
    FFlowLevelShown.Shown(kShownCutoff, QString::number(TSpinCutoff->value()), cutoff);
    const QString text = Fixed(1, hysteresis);
    TEditHysteresisConsumption->setText(text);
    FFlowLevelShown.Shown(ShownIndex(ombrel::ParamsNumber::Hysteresis), text, hysteresis);
    Filled(action, ombrel::kParamsCutoff);
}

// Sets PV and, as far as the device reported them, SV, TV and QV from the dynamic-variables reply.
// It also sets the SV and TV unlock entries to match. If the read fails, it returns and leaves
// every unit control as it was.
void TParametersPage::ReadUnitsByCommand3(TDeviceAction& action) {
    CHARTDevice& device = action.Device();
    uint32_t length = 0;
    if (!Read(action, [&](CHARTDevice& d) { return d.ReadDynamicVariablesAndLoopCurrent(length); }))
        return;
    const S_DynamicVariables& dv = device.FDynamicVariables;
    auto unitText = [&](uint8_t code) { return FromCp1251(device.UnitCodeToText(code)); };
    // SV, TV and QV start disabled and gray, and the mask entries are cleared. Only those the
    // reply length covers are turned back on below.
    for (QComboBox* combo : {TcmbxVarSlot1, TcmbxVarSlot2, TcmbxVarSlot3}) {
        combo->setEnabled(false);
        SetControlColor(combo, clBtnFace);
    }
    ParametersUnlockMask[ombrel::kUnlockSv] = false;
    ParametersUnlockMask[ombrel::kUnlockTv] = false;
    SetControlColor(TcmbxVarSlot0, clWindow);
    Form.SelectComboItemByText(TcmbxVarSlot0, unitText(dv.primaryUnitsCode));
    // The reply length gives how many variables came back. For example, 2 fills and enables PV and
    // SV, while TV and QV stay disabled.
    const int reported = ombrel::DynamicVariablesReported(length);
    for (int i = 0; i < reported; ++i)
        Filled(action, ombrel::ParamsUnit(i));
    if (reported >= 2) {
        Form.SelectComboItemByText(TcmbxVarSlot1, unitText(dv.secondaryUnitsCode));
        TcmbxVarSlot1->setEnabled(true);
        ParametersUnlockMask[ombrel::kUnlockSv] = true;
    }
    if (reported >= 3) {
        Form.SelectComboItemByText(TcmbxVarSlot2, unitText(dv.tertiaryUnitsCode));
        TcmbxVarSlot2->setEnabled(true);
        ParametersUnlockMask[ombrel::kUnlockTv] = true;
    }
    if (reported >= 4) {
        // The last QV unit is recorded only when the reply included QV; the PV unit is recorded in
        // every case.
        Form.LastQvUnitCode() = dv.quaternaryUnitsCode;
        Form.SelectComboItemByText(TcmbxVarSlot3, unitText(dv.quaternaryUnitsCode));
        TcmbxVarSlot3->setEnabled(true);
        SetControlColor(TcmbxVarSlot3, clWindow);
    }
    Form.LastPvUnitCode() = dv.primaryUnitsCode;
}

// Reads the peak values, the sensor polarity and the sensor information, each with always. Each is
// sent even after an earlier step failed, and a failure shows nothing for that step only.
void TParametersPage::ReadSensorDescription(TDeviceAction& action) {
    CHARTDevice& device = action.Device();
    if (Read(
            action, [](CHARTDevice& d) { return d.ReadOverrangeValues(); }, true)) {
        ShowPeakValues(device.FOverrangeValues);
    }
    uint8_t polarity = 0;
    if (Read(
            action,
            [&](CHARTDevice& d) { return d.ReadDifferentialPressureSensorPolarity(&polarity); },
            true)) {
        // The polarity is kept on the device object and marked filled, so the writer knows the
        // page shows the device's value.
        device.FSensorPolarity = polarity;
        Filled(action, ombrel::kParamsPolarity);
        Form.SelectComboItemByText(TcmbxPolarityCameras,
                                   FromCp1251(device.SensorPolarityCodeToText(polarity)));
    }
    if (Read(
            action, [](CHARTDevice& d) { return d.ReadSensorInformation(); }, true)) {
        const S_SensorInformation& info = device.FSensorInformation;
        Form.SelectComboItemByText(
            TcmbxCodeSensor, FromCp1251(device.SensorPrincipleCodeToText(info.sensingPrinciple)));
        const uint16_t kind = info.sensorKind;
        Form.SelectComboItemByText(
            TcmbxCodeSensorCodes,
            FromCp1251(device.PressureSensorKindCodeToText(static_cast<uint8_t>(kind & 0xFF))));
        TedaSensorMinTemp->setText(Fixed(3, info.minTemperature));
        TedaSensorMaxTemp->setText(Fixed(3, info.maxTemperature));
        MemoMaterialsAssemblySensor->setPlainText(
            FromCp1251(ombrel::FieldTextOf(info.materials, sizeof info.materials)));
        TedaSensorClass->setText(
            FromCp1251(ombrel::FieldTextOf(info.sensorClass, sizeof info.sensorClass)));
    }
}

// Reads a pressure device: device information, the profile block for E330, transducer information,
// the variable units by the command that suits the device and revision, then the sensor
// description for variants 1 or 3. From the profile block on, each step runs only while the action
// is still Ok.
void TParametersPage::ReadPressureParameters(TDeviceAction& action) {
    const uint8_t slot = action.Slot();
    CHARTDevice& device = action.Device();
    const uint32_t type = device.GetDevID();

    // The device information is read first but shown only after the profile block, and only if the
    // action is still Ok.
    const bool information = Read(action, [](CHARTDevice& d) { return d.ReadDeviceInformation(); });
    platform::WaitMs(50);
    // The two-relay device's variables as its profile assigns them.
    uint8_t pv = 0, sv = 1, tv = 2, qv = 3;
    if (type == kTypeE330 && action.Ok())
        ReadProfileBlock(action, pv, sv, tv, qv);
    if (action.Ok() && information) {
        ShowDeviceInformation(device);
        Filled(action, ombrel::kParamsInformation);
    }

    if (action.Ok() &&
        Read(action, [](CHARTDevice& d) { return d.ReadPrimaryVariableTransducerInformation(); })) {
        ShowTransducerInformation(device);
        Filled(action, ombrel::kParamsTransducer);
        // F962 takes its PV unit from the transducer limits and shows SV as degrees Celsius. Only
        // PV is marked filled.
        if (type == kTypeF962) {
            Filled(action, ombrel::ParamsUnit(0));
            Form.SelectComboItemByText(
                TcmbxVarSlot0,
                FromCp1251(device.UnitCodeToText(device.FTransducerInformation.limitsUnitsCode)));
            Form.SelectComboItemByText(TcmbxVarSlot1,
                                       FromCp1251(device.UnitCodeToText(kUnitDegreesCelsius)));
        }
    }

    if (action.Ok()) {
        // The command comes from the device type and the universal revision; None reads no units
        // at all.
        switch (ombrel::VariablesCommandFor(type, device.FUniqueIdentifier.universalRev)) {
        case ombrel::VariablesCommand::DeviceVariables:
            if (Read(action, [&](CHARTDevice& d) {
                    // E330 reads the variables its profile assigns, and other types read variables
                    // 0 to 3.
                    return type == kTypeE330 ? d.ReadDeviceVariables(pv, sv, tv, qv)
                                             : d.ReadDeviceVariables0123();
                })) {
                const auto& vars = device.FDeviceVariables.Variables;
                QComboBox* combos[] = {TcmbxVarSlot0, TcmbxVarSlot1, TcmbxVarSlot2, TcmbxVarSlot3};
                for (int i = 0; i < 4; ++i)
                    Form.SelectComboItemByText(
                        combos[i], FromCp1251(device.UnitCodeToText(vars[i].unitsCode)));
                Form.LastQvUnitCode() = vars[3].unitsCode;
                Form.LastPvUnitCode() = vars[0].unitsCode;
                Filled(action, ombrel::ParamsUnit(0) | ombrel::ParamsUnit(1) |
                                   ombrel::ParamsUnit(2) | ombrel::ParamsUnit(3));
            }
            break;
        case ombrel::VariablesCommand::DynamicVariables:
            ReadUnitsByCommand3(action);
            break;
        case ombrel::VariablesCommand::None:
            break;
        }
    }

    // The sensor description depends only on the variants, and its reads are sent even if the
    // action has failed.
    if (Variants().v13())
        ReadSensorDescription(action);
    // The extra-status check is skipped for F962 and after any failure.
    if (type != kTypeF962 && action.Ok())
        Form.CheckMoreStatusAvailable(slot);
}

// Reads a temperature device: information, transducer and variables, then the sensor block for its
// kind. Devices of the second table read via command 1025, calibration coefficients and two-wire
// resistance; the others read sensor type, block 5 and sensor parameters. It ends with the sensor
// code and sensor controls.
void TParametersPage::ReadTemperatureParameters(TDeviceAction& action) {
    const uint8_t slot = action.Slot();
    CHARTDevice& device = action.Device();
    // The bar maximum goes from the action's 4 steps to 7 for this longer read.
    Form.TProgressBarExchange->setMaximum(7);

    if (Read(action, [](CHARTDevice& d) { return d.ReadDeviceInformation(); })) {
        ShowDeviceInformation(device);
        Filled(action, ombrel::kParamsInformation);
    }
    if (action.Ok() &&
        Read(action, [](CHARTDevice& d) { return d.ReadPrimaryVariableTransducerInformation(); })) {
        ShowTransducerInformation(device);
        Filled(action, ombrel::kParamsTransducer);
        // The read transducer information is copied into the calibration block the device writes
        // back.
        ombrel::StoreTransducerInformation(device.FWriteCalibrCoeffLUMQ,
                                           device.FTransducerInformation);
    }
    if (action.Ok() && Read(action, [](CHARTDevice& d) { return d.ReadDeviceVariables0123(); })) {
        const auto& vars = device.FDeviceVariables.Variables;
        QComboBox* combos[] = {TcmbxVarSlot0, TcmbxVarSlot1, TcmbxVarSlot2, TcmbxVarSlot3};
        for (int i = 0; i < 4; ++i) {
            // Only variables the device reports present are selected; the others are left showing
            // no item.
            if (ombrel::DeviceVariablePresent(vars[i])) {
                Form.SelectComboItemByText(combos[i],
                                           FromCp1251(device.UnitCodeToText(vars[i].unitsCode)));
                if (i == 3)
                    Form.LastQvUnitCode() = vars[3].unitsCode;
                Filled(action, ombrel::ParamsUnit(i));
            } else {
                combos[i]->setCurrentIndex(-1);
            }
        }
        Form.LastPvUnitCode() = vars[0].unitsCode;
    }

    const uint32_t type = device.GetDevID();
    bool sensor = false; // command 1025 gave the second table's sensor
    if (action.Ok() && ombrel::IsSensorTableBDeviceType(type)) {
        // The PV units stay disabled for these devices.
        TcmbxVarSlot0->setEnabled(false);
        // The sensor and its wiring; a failure here shows nothing and stops
        // nothing.
        sensor = action.Ignored([](CHARTDevice& d) { return d.ReadSensorParameters1025(); });
        if (Read(action, [](CHARTDevice& d) { return d.ReadCalibrCoeff_LUMQ(); }))
            ombrel::StoreCalibrationCoefficients(device.FWriteCalibrCoeffLUMQ,
                                                 device.FCalibrCoeffLUMQ);
        if (action.Ok()) {
            // The scheme list is replaced with the command-1025 table, since these devices name
            // schemes by that table's codes.
            TcmbxSchemeConnectType->clear();
            for (const CHARTDevice::CTS& row : device.FConnectionSchemesC1025)
                TcmbxSchemeConnectType->addItem(FromCp1251(row.Text));
            Form.SelectComboItemByText(TcmbxSchemeConnectType,
                                       FromCp1251(device.ConnectionSchemeC1025CodeToText(
                                           device.FSensorParameters1025.connectionScheme)));
        }
        float wire = 0;
        if (action.Ok() &&
            Read(action, [&](CHARTDevice& d) { return d.C160_ReadTwoWireResistance(&wire); })) {
            device.FSensorParameters.wireResistance = wire;
            TedaWireImpedance->setText(General(wire));
            Filled(action, ombrel::kParamsTwoWire);
        }
    } else if (action.Ok()) {
        if (Read(action, [](CHARTDevice& d) { return d.ReadCalibrCoeffSensorType(); })) {
            const uint8_t input = device.FSensorType;
            TcmbxSchemeConnectType->clear();
            for (const CHARTDevice::CTS& row : device.FConnectionSchemes)
                TcmbxSchemeConnectType->addItem(FromCp1251(row.Text));
            // With the extended sensor set and input code 10, row 1 is removed and row 0 selected,
            // without a text lookup.
            if (ExtendedSensorSet && input == 10) {
                TcmbxSchemeConnectType->removeItem(1);
                TcmbxSchemeConnectType->setCurrentIndex(0);
            } else {
                Form.SelectComboItemByText(TcmbxSchemeConnectType,
                                           FromCp1251(device.ConnectionSchemeCodeToText(input)));
            }
            // The input types as the selected device's sensor set has them,
            // the level row included from the first read on.
            device.FillSensorTypes();
            Form.SelectComboItemByText(TcmbxSensorType,
                                       FromCp1251(device.SensorTypeCodeToText(input)));
            Filled(action, ombrel::kParamsSensorType);
        }
        if (action.Ok() && Read(action, [](CHARTDevice& d) { return d.ReadCalibrCoeffBlock5(); })) {
            TedaRc0Impedance->setText(General(ombrel::Rc0OfBlock5(device.FCalibrCoeffBlock5)));
            Filled(action, ombrel::kParamsBlock5);
        }
        if (action.Ok() && Read(action, [](CHARTDevice& d) { return d.ReadSensorParameters(); })) {
            const S_SensorParameters& sensor = device.FSensorParameters;
            TedaWireImpedance->setText(General(sensor.wireResistance));
            Form.SelectComboItemByText(
                TcmbxHCXType,
                FromCp1251(device.SensorCharacteristicCodeToText(sensor.sensorCharacteristic)));
            TedaR0Impedance->setText(General(sensor.resistanceR0));
            Filled(action, ombrel::kParamsSensorParameters);
        }
    }

    // A failed extra-status check fails the action, so the sensor-code step below is skipped.
    if (action.Ok() && !Form.CheckMoreStatusAvailable(slot))
        action.Fail();
    if (action.Ok()) {
        Form.SensorEditsFilled() = 1;
        // Devices of the second table take their code from command 1025; the others derive it from
        // the sensor type, characteristic and R0.
        uint8_t code = device.FSensorParameters1025.sensorType;
        bool derived = true;
        if (!ombrel::IsSensorTableBDeviceType(type)) {
            derived = DeriveCurrentSensorCode();
            code = Form.CurrentSensorCode();
        }
        // Sensor data that give no code show no sensor: the code kept from
        // the read before may be another device's.
        if (derived)
            Form.SelectComboItemByText(TcmbxDeviceType, FromCp1251(Form.SensorCodeName(code)));
        else
            TcmbxDeviceType->setCurrentIndex(-1);
        // The second table's sensor as the device reported it.
        if (ombrel::IsSensorTableBDeviceType(type) && sensor)
            Filled(action, ombrel::kParamsTableBSensor);
        // Runs only when the whole read stayed Ok.
        UpdateSensorControls();
    }
}

// Records the groups as filled for the action's slot in the current read record.
void TParametersPage::Filled(TDeviceAction& action, uint32_t groups) {
    FReads.Filled(action.Slot(), groups);
}

// Derives the sensor code of the selected device from its sensor type, characteristic and R0,
// using the user's sensor class and code. CurrentSensorCode changes only when a code results; with
// no selected device it returns false.
bool TParametersPage::DeriveCurrentSensorCode() {
    const uint8_t slot = Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount)
        return false;
    const CHARTDevice& device = Form.Device(slot);
    const std::optional<uint8_t> code = ombrel::DeriveCurrentSensorCode(
        static_cast<int8_t>(device.FSensorType), device.FSensorParameters.sensorCharacteristic,
        device.FSensorParameters.resistanceR0, UserSensorClass, UserSensorCode);
    if (code)
        Form.CurrentSensorCode() = *code;
    return code.has_value();
}
