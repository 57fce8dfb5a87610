// TTMainForm: start-up (FormCreate), close and destruction, the serial-port
// list and the value combo boxes.
#include "Ombrel_PRG.h"

#include "NumberFormat.h"
#include "TextCodec.h"
#include "platform/SerialPorts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <clocale>

void TTMainForm::FormCreate() {
    // 1. Numbers are shown and read with '.' from here on.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");

    // 2. Defaults of the settings that LoadSettings reads.
    TMainFormStatusBar->setPanelText(1, " Статус");
    ExtendedSensorSet = 0;
    FCountOfSearch = 2;
    FPeriodOfPolling = 1;
    FAutoAdditionalDeviceStatus = 1;
    FAutoReadDeviceParametres = 1;
    FRtsAuto = 0;

    // 3. The progress bar on status panel 2.
    const int panel0 = TMainFormStatusBar->panelWidth(0);
    const int panel1 = TMainFormStatusBar->panelWidth(1);
    const int panel2 = TMainFormStatusBar->panelWidth(2);
    TProgressBarExchange->setValue(0);
    TProgressBarExchange->setGeometry(panel0 + panel1 + 4, 3, panel2 - 5,
                                      TMainFormStatusBar->height() - 3);

    // 4. The eight lamps on status panel 1, 4 pixels apart.
    QRect lamp(panel0 + 50, 5, 11, 11);
    for (TShape* shape : StatusLamps()) {
        shape->setGeometry(lamp);
        lamp.moveLeft(lamp.left() + lamp.width() + 4);
    }
    ResetFieldDeviceStatusLamps();

    // 5. The status description panel just above the status bar.
    const int statusTop = height() - TMainFormStatusBar->height();
    TpnlFieldDeviceStatusDescription->move(
        panel0 + 3, statusTop - TpnlFieldDeviceStatusDescription->height() - 2);
    TpnlFieldDeviceStatusDescription->raise();

    // 6.
    TspbCalibrationKXCStop->setGeometry(TspbCalibrationKXCStart->geometry());
    DisableCurrentPresets();
    TdtpDevDate->setDate(QDate::currentDate());

    // 7, 8. The ports, then the settings (which select the saved port).
    ListSerialPorts();
    LoadSettings();

    // 9.
    FVoltageOutput = false;
    TchbxArch->setChecked(FEnableSavingToFile != 0);
    FillValueCombos();

    // 10.
    FCurrentSensorCode = 255;
    FSensorEditsFilled = 0;
    TsbTransducerTrimProcedureStopClick();
    FThreadFinished = 1;
    FTrimMeasureMode = 0;
    FExchangeThread = nullptr;
    FThreadRunning = 0;

    // 11.
    TsbTransducerDiapProcedureStopClick();
    TsbMonitorStopClick();
    ClearMonitorData();
    CreateGraphSeries();
    FExchangeBusy = 0;

    // 12.
    TPageControlWork->setCurrentWidget(TtbshtDeviceConnection);
    TsbStopSearch->setEnabled(false);
    TsbStopSearch->hide();
    TsbStopSearch->setGeometry(TsbSearchDevices->geometry());
    FSearchMode = 0;
    Trdbtn4_0mA->setChecked(true);

    // 13. The command line.
    const CommandLineSwitches switches = ParseCommandLineSwitches(FArguments);
    FServiceMode = switches.serviceMode ? 1 : 0;
    FEditingMode = switches.editingMode ? 1 : 0;

    // 14.
    if (FServiceMode) {
        TgrbxOutputCurrent0_20mA->show();
        TgrbxOutputCurrent4_20mA->show();
        TgrbxOutputCurrent0_5mA->show();
        TgrbxOutputVoltage->show();
        setWindowTitle(windowTitle() + kServiceSuffix);
        FServiceVersionSuffix = kServiceSuffix;
    } else {
        TgrbxOutputVoltage->hide();
    }
    FMainCaption = windowTitle();

    // 15.
    TgrbxAdjustmentOutputCurrent4_20mA->show();
    TgrbxAdjustmentOutputCurrent0_20mA->show();
    TgrbxAdjustmentOutputCurrent0_5mA->show();

    // 16. No procedure is under way.
    FCalibrating4_20mA = FCalibrating0_5mA = FCalibrating0_20mA = FCalibratingVoltage = 0;
    FAdjusting4_20mA = FAdjusting0_5mA = FAdjusting0_20mA = FAdjustingVoltage = 0;
    FTrimLowerStage = FTrimUpperStage = FRangeTrimArmed = FZeroTrimArmed = 0;
    FOutputTypeSwitched = 0;
    FSavedOutputType = FSavedAlarmLevel = 0;
    FSavedAlarmLow = FSavedAlarmHigh = 0;
    FKxcStopRequested = 0;
    FArchiveHeaderWritten = 0;
    FLastFieldDeviceStatus = 0;

    // 17.
    FPollPeriodMs = FPeriodOfPolling * 1000;
    TudPeriodOfPolling->setValue(FPeriodOfPolling);

    // 18.
    FOffsetScaleUnsupported = 0;
    FSqrtRelationLoaded = 0;
    FColdStartLit = 0;
    TbtnAddModemGraph->hide();
    TbtnModemGraphColor->hide();

    // 19. Only the connection tab until a device is chosen.
    for (QWidget* sheet :
         {TtbshtDeviceInformantion, TtbshtDeviceParameters, TtbshtDeviceParametersSpecific,
          TtbshtMonitor, TtbshtLoopCurrent, TtbshtRelay, TtbshtUnifiedSignal})
        SetTabSheetVisible(sheet, false);

    // 20. The service pages.
    InitSensorCoefficientsPage();
    InitCalibrationDataPage();
    TgrbxDetailedStatusORN47KR->hide();
    TgrbxReedSwitchORN47KR->hide();
    TcmbxBlockingReedSwitchORN47KR->clear();
    TcmbxBlockingReedSwitchORN47KR->addItems({"Разблокирован", "Заблокирован"});
    TcmbxBlockingReedSwitchORN47KR->setCurrentIndex(-1);
    SetTabSheetVisible(TtbshtVerill, false);
    SetTabSheetVisible(TtbshtORN47KR, false);

    // 21.
    TcmbxHoldType->setEnabled(false);
    TedaHoldDuration->setEnabled(false);
    TlblHoldType->setEnabled(false);
    TlblHoldDuration->setEnabled(false);
    FHoldInputsEnabled = 0;
    TgrbxPeakDetector->hide();
    for (QLineEdit* edit :
         {TedaPressureSensorDown, TedaPressureSensorUp, TedaPressureConversionDown,
          TedaPressureConversionUp, TedaTempSensorDown, TedaTempSensorUp, TedaTempDeviceUp})
        edit->setEnabled(false);
    TgrbxPolarityCameras->hide();
    TgrbxDescriptionSensor->hide();
    TgrbxVisualSearch->hide();
    FVoltageCalibrationSavedType = 0;
}

void TTMainForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    // Closing the main window ends the program, whatever other window is open.
    QCoreApplication::quit();
}

void TTMainForm::FormClose() {
    // The thread first: its synchronised calls feed the graph series.
    try {
        StopExchangeThread();
    } catch (...) {
    }
    try {
        FreeGraphSeries();
    } catch (...) {
    }
}

void TTMainForm::FormDestroy() {
    try {
        SaveSettings();
    } catch (...) {
    }
}

void TTMainForm::ListSerialPorts() {
    TcmbHARTPortName->clear();
    for (const std::string& name : platform::ListSerialPorts())
        TcmbHARTPortName->addItem(QString::fromStdString(name));
    // The settings choose the selection.
    TcmbHARTPortName->setCurrentIndex(-1);
}

void TTMainForm::FillValueCombos() {
    // A device object of its own, for its value tables only.
    CHARTDevice device;
    auto fill = [](QComboBox* combo, const CHARTDevice::Table& table, auto text) {
        for (uint32_t i = 0; i < table.size(); ++i)
            combo->addItem(FromCp1251(text(i)));
        combo->setCurrentIndex(-1);
    };
    auto texts = [](QComboBox* combo, std::initializer_list<QString> items) {
        combo->addItems(QStringList(items));
        combo->setCurrentIndex(-1);
    };

    fill(TcmbxPV_transfer_func, device.FTransferFunctions,
         [&](uint32_t i) { return device.TransferFunctionIndexToText(i); });
    FillUnitCombos(0);
    const QString unit32 = FromCp1251(device.UnitCodeToText(32));
    TcmbxVarSlot1->addItem(unit32);
    TcmbxVarSlot1->setCurrentIndex(-1);
    TcmbxVarSlot2->addItem(unit32);
    TcmbxVarSlot2->setCurrentIndex(-1);
    fill(TcmbxSchemeConnectType, device.FConnectionSchemes,
         [&](uint32_t i) { return device.ConnectionSchemeIndexToText(i); });
    fill(TcmbxHCXType, device.FSensorCharacteristics,
         [&](uint32_t i) { return device.SensorCharacteristicIndexToText(i); });
    fill(TcmbxSensorType, device.FSensorTypes,
         [&](uint32_t i) { return device.SensorTypeIndexToText(i); });
    for (const S_CodeDevice& row : FSensorCodes)
        TcmbxDeviceType->addItem(FromCp1251(row.Name));
    TcmbxDeviceType->setCurrentIndex(-1);
    fill(TcmbxCurrentErrorLevel, device.FCurrentErrorLevels,
         [&](uint32_t i) { return device.CurrentErrorLevelIndexToText(i); });
    for (uint8_t code : {1, 3, 0, 2})
        TcmbxCurrentOutType->addItem(FromCp1251(device.OutputTypeCodeToText(code)));
    TcmbxCurrentOutType->setCurrentIndex(-1);
    fill(TcmbxIndicationRegime, device.FIndicationRegimes,
         [&](uint32_t i) { return device.IndicationRegimeIndexToText(i); });
    texts(TcmbxNumberOfSign, {"0", "1", "2", "3"});
    fill(TcmbxMagneticReed, device.FMagneticReedAccess,
         [&](uint32_t i) { return device.MagneticReedAccessIndexToText(i); });
    fill(TcmbxButton, device.FButtonAccess,
         [&](uint32_t i) { return device.ButtonAccessIndexToText(i); });
    texts(TcmbxWriteProtection, {"Выключена", "Включена"});
    auto numbers = [](QComboBox* combo, std::initializer_list<double> values) {
        for (double v : values)
            combo->addItem(QString::fromStdString(ombrel::FormatGeneral(v, 15, 0)));
        combo->setCurrentIndex(-1);
    };
    numbers(TcmbxLinearization, {0, 0.5, 1, 2, 3});
    numbers(TcmbxThresholdCutoff, {0, 0.25, 1, 2.25, 4});
    fill(TcmbxRelayTestMode, device.FRelayTestModes,
         [&](uint32_t i) { return device.RelayTestModeIndexToText(i); });
    fill(TcmbxRelaySetAction, device.FRelayActions,
         [&](uint32_t i) { return device.RelayActionIndexToText(i); });
    fill(TcmbxRelayErrAction, device.FRelayActions,
         [&](uint32_t i) { return device.RelayActionIndexToText(i); });
    fill(TcmbxRelaySetType, device.FRelaySetTypes,
         [&](uint32_t i) { return device.RelaySetTypeIndexToText(i); });
}
