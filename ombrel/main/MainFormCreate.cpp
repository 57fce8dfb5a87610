// TTMainForm: start-up (FormCreate), close and destruction, the serial-port
// list and the value combo boxes.
#include "Ombrel_PRG.h"

#include "DeviceInformationPage.h"
#include "LoopCurrentPage.h"
#include "MonitorPage.h"
#include "ParametersPage.h"
#include "SpecificPage.h"
#include "TThreadExchange.h"
#include "VoltageOutputPage.h"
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
#include <QTimer>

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
    DisableCurrentPresets();
    FDeviceInformationPage->TdtpDevDate->setDate(QDate::currentDate());

    // 7, 8. The ports, then the settings (which select the saved port).
    ListSerialPorts();
    LoadSettings();

    // 9.
    FVoltageOutput = false;
    FillValueCombos();

    // 10.
    FCurrentSensorCode = 255;
    FSensorEditsFilled = 0;
    FSpecificPage->TsbTransducerTrimProcedureStopClick();
    FThreadFinished = 1;
    FTrimMeasureMode = 0;
    FExchangeThread = nullptr;
    FThreadRunning = 0;

    // 11.
    FSpecificPage->TsbTransducerDiapProcedureStopClick();
    FMonitorPage->TsbMonitorStopClick();
    ClearMonitorData();
    CreateGraphSeries();
    FExchangeBusy = 0;

    // 12.
    TPageControlWork->setCurrentWidget(TtbshtDeviceConnection);
    TsbStopSearch->setEnabled(false);
    TsbStopSearch->hide();
    TsbStopSearch->setGeometry(TsbSearchDevices->geometry());
    FSearchMode = 0;

    // 13. The command line.
    const CommandLineSwitches switches = ParseCommandLineSwitches(FArguments);
    FServiceMode = switches.serviceMode ? 1 : 0;
    FEditingMode = switches.editingMode ? 1 : 0;

    // 14, 15. The output pages' calibration groups show in service mode.
    FLoopCurrentPage->FormCreate(FServiceMode != 0);
    FVoltageOutputPage->FormCreate(FServiceMode != 0);
    if (FServiceMode) {
        setWindowTitle(windowTitle() + kServiceSuffix);
        FServiceVersionSuffix = kServiceSuffix;
    }
    FMainCaption = windowTitle();

    // 16. No procedure is under way.
    // (The loop-current page's procedures and output switch: its FormCreate.)
    FCalibratingVoltage = FAdjustingVoltage = 0;
    // (The sensor trims' stages: the Specific page's, reset by its cancels above.)
    FKxcStopRequested = 0;
    FArchiveHeaderWritten = 0;
    FLastFieldDeviceStatus = 0;

    // 17, 18. The monitor's poll period and archive switch.
    FPollPeriodMs = FPeriodOfPolling * 1000;
    FMonitorPage->FormCreate(FPeriodOfPolling, FEnableSavingToFile != 0);
    FOffsetScaleUnsupported = 0;
    FSqrtRelationLoaded = 0;
    FColdStartLit = 0;

    // 19. Only the connection tab until a device is chosen.
    for (QWidget* sheet :
         {TtbshtDeviceInformantion, TtbshtDeviceParameters, TtbshtDeviceParametersSpecific,
          TtbshtMonitor, TtbshtLoopCurrent, TtbshtRelay, TtbshtUnifiedSignal})
        SetTabSheetVisible(sheet, false);

    // 20. The service pages.
    InitSensorCoefficientsPage();
    InitCalibrationDataPage();
    SetTabSheetVisible(TtbshtVerill, false);
    SetTabSheetVisible(TtbshtORN47KR, false);

    // 20, 21. The Specific page's reed switch and hold inputs, the
    // Parameters page's groups of the models that have them.
    FSpecificPage->FormCreate();
    FHoldInputsEnabled = 0;
    FParametersPage->FormCreate();
    TgrbxVisualSearch->hide();
    FVoltageCalibrationSavedType = 0;

    // 22. The loop-current tab's timer runs once from the start.
    TimerShowPageCurrent->start();
}

void TTMainForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    // Closing the main window ends the program, whatever other window is open.
    QCoreApplication::quit();
}

void TTMainForm::FormClose() {
    // The thread first: its synchronised calls feed the graph series. A
    // worker that cannot end now (the close came from inside one of its
    // calls) keeps them until the window's destruction has ended it.
    try {
        StopExchangeThread();
    } catch (...) {
    }
    if (FThreadObject && !FThreadObject->isFinished())
        return;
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
