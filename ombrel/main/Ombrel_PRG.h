// The main window TTMainForm: the frame (menu, tabs, status bar, the
// connection tab with the device list) and the shared state and services on
// which every page of the program works.
//
// The class is implemented across several files, one per concern:
//   MainForm.cpp          construction, the window frame, connection tab,
//                         device-information tab, menu and status bar
//   MainFormCreate.cpp    FormCreate, FormClose, FormDestroy, FillValueCombos
//   MainFormMenu.cpp      menu commands and the port box
//   MainFormSettings.cpp  Ombrel.ini and HART.ini
//   MainFormNumbers.cpp   number display and entry, packed ASCII
//   MainFormDevices.cpp   device slots and device-type predicates
//   MainFormHooks.cpp     the missing-library notice, combo selection by text
//   MainFormStatusLamps.cpp     the field-device status lamps, their
//                               description panel and the clock
//   MainFormAdditionalStatus.cpp  the additional-status window's display
//   MainFormModelLayout.cpp     tabs, groups, menu items and lamps per device
//   MainFormSensorCodes.cpp     the sensor code table of the selected device
//   MainFormSelection.cpp       the selection of a device and its identity
//   MainFormServiceCommands.cpp address write, device reset, flag reset,
//                               visual search
//   MainFormSerialNo.cpp        serial-number writing
//   MainFormPages.cpp           the device pages in their tab sheets and the
//                               calls that reach across pages
// Each device page is a class of its own under pages/ (DevicePage.h); the
// main window builds them, keeps one pointer to each and hands them the
// calls that the other parts of the program make.
// New concerns go into new files.
#pragma once

#include "Chartdevice.h"

#include "CommandResult.h"
#include "DeviceGroups.h"
#include "DevicePredicates.h"
#include "MessageBoxCentered.h"
#include "ModelLayout.h"
#include "SensorCodes.h"
#include "VclControls.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QWidget;

class FloatKeyFilter;
class TObmenThread;
class TCalibrationDataPage;
class TCalibrationParametersPage;
class TDeviceInformationPage;
class TLoopCurrentPage;
class TMonitorPage;
class TParametersPage;
class TRelayPage;
class TSpecificPage;
class TDeviceAction;
class TVoltageOutputPage;
class TFileDialog;
class TColorDialog;
class TPrintDialog;

// What the command line switches on: "/tun" the service mode, "/editing" the
// editing of the service pages; each argument compared whole, case-sensitive.
struct CommandLineSwitches {
    bool serviceMode = false;
    bool editingMode = false;
};
CommandLineSwitches ParseCommandLineSwitches(const QStringList& arguments);

// Where the operator manual "Ombrel_manual.pdf" is: beside the program, else
// in the working folder; empty when in neither.
QString FindOperatorManual(const QString& programFolder, const QString& workingFolder);

// Routes the device model's missing-library notice to an owner-less error
// box through MessageBoxCentered. The program's entry calls it before any
// device object is built. Returns the notifier it replaces.
LibraryNotifier InstallMissingLibraryNotice();

class TTMainForm : public QMainWindow {
    Q_OBJECT
    friend class TTParametersForm;
    friend class TTFileSettingsForm;
    friend class TfrmAbout;
    friend class TTFormAdditionalDeviceStatus;
    friend class TfrmSerialNo;
    friend class TChangePassDialog;
    friend class TPasswordDlg;
    friend class TTFormHartModem;
    friend class TObmenThread;
    friend class TDeviceAction;
    friend class MainFormTestAccess;
    friend class PanelsTestAccess;
    friend class ProgramLineAccess;

public:
    // arguments: the command-line arguments after the program's name.
    explicit TTMainForm(const QStringList& arguments, QWidget* owner = nullptr);
    ~TTMainForm() override;

    // The caption at design time, and the suffix of service mode.
    static const QString kDesignCaption;
    static const QString kServiceSuffix;

    // ---------------------------------------------------------------- frame
    QWidget* TpnlMainPanel = nullptr;
    QTabWidget* TPageControlWork = nullptr;
    QWidget* TtbshtDeviceConnection = nullptr;
    QWidget* TtbshtDeviceInformantion = nullptr;
    QWidget* TtbshtDeviceParameters = nullptr;
    QWidget* TtbshtDeviceParametersSpecific = nullptr;
    QWidget* TtbshtMonitor = nullptr;
    QWidget* TtbshtLoopCurrent = nullptr;
    QWidget* TtbshtRelay = nullptr;
    QWidget* TtbshtUnifiedSignal = nullptr;
    QWidget* TtbshtVerill = nullptr;
    QWidget* TtbshtORN47KR = nullptr;

    // Shows or hides a tab sheet's tab (a hidden sheet keeps its place).
    void SetTabSheetVisible(QWidget* sheet, bool visible);
    bool IsTabSheetVisible(QWidget* sheet) const;

    // ------------------------------------------------------------- menu
    QMenuBar* TMainMenu = nullptr;
    QAction* N3 = nullptr;
    QAction* TMainMenuExit = nullptr;
    QAction* TMainMenuPerformDeviceReset = nullptr;
    QAction* TMainMenuResetConfigurationChangedFlag = nullptr;
    QAction* TMainMenuShowAdditionalDeviceStatus = nullptr;
    QAction* TMainMenuParameters = nullptr;
    QAction* RM45T21 = nullptr;
    QAction* TMainMenuDocumantation = nullptr;
    QAction* TMainMenuAbout = nullptr;

    // ------------------------------------------------------- status bar
    TStatusBar* TMainFormStatusBar = nullptr;
    QProgressBar* TProgressBarExchange = nullptr;
    TShape* TshpDeviceMalfunctionOuter = nullptr;
    TShape* TshpConfigurationChangedOuter = nullptr;
    TShape* TshpColdStartOuter = nullptr;
    TShape* TshpMoreStatusAvailableOuter = nullptr;
    TShape* TshpLoopCurrentFixedOuter = nullptr;
    TShape* TshpLoopCurrentSaturatedOuter = nullptr;
    TShape* TshpNonPrimaryVariableOutLimitsOuter = nullptr;
    TShape* TshpPrimaryVariableOutLimitsOuter = nullptr;
    QFrame* TpnlFieldDeviceStatusDescription = nullptr;
    // The eight lamps, field-device status bit 7 first.
    std::array<TShape*, 8> StatusLamps() const;
    // The description panel: one label per lamp, joined to its lamp by a
    // vertical and a horizontal line (bit 7 first), and its close button.
    QLabel* TlblDeviceMalfunctionDescription = nullptr;
    QLabel* TlblConfigurationChangedDescription = nullptr;
    QLabel* TlblColdStartDescription = nullptr;
    QLabel* TlblMoreStatusAvailableDescription = nullptr;
    QLabel* TlblLoopCurrentFixedDescription = nullptr;
    QLabel* TlblLoopCurrentSaturateDescription = nullptr;
    QLabel* TlblNonPrimaryVariableOutLimitsDescriprion = nullptr;
    QLabel* TlblTshpPrimaryVariableOutLimitsDescription = nullptr;
    std::array<QLabel*, 8> StatusDescriptionLabels() const;
    std::array<TShape*, 8> StatusVerticalLines() const;
    std::array<TShape*, 8> StatusHorizontalLines() const;
    QPushButton* TsbCloseFieldDeviceStatusDescription = nullptr;
    QTimer* TTimerCurrentTime = nullptr;
    QTimer* TTimerFieldDeviceStatusDescription = nullptr;

    // --------------------------------------------------- connection tab
    TListBox* TlbxDevicesList = nullptr;
    QComboBox* TcmbHARTPortName = nullptr;
    QPushButton* TsbSearchDevices = nullptr;
    QPushButton* TsbStopSearch = nullptr;
    QCheckBox* BroadcastCheckBox = nullptr;
    QGroupBox* TgrbxDeviceInformation = nullptr;
    QLabel* TlblDeviceExTypeValue = nullptr;
    QLabel* TlblSerialNumberValue = nullptr;
    QLabel* TlblHARTVersionValue = nullptr;
    QLabel* TlblDeviceVersionValue = nullptr;
    QLabel* TlblPOVersionValue = nullptr;
    QLabel* TlblModulesVersionValue = nullptr;
    QLabel* TlblHardInterfaceValue = nullptr;
    QLineEdit* TedaDeviceFullAddress = nullptr;
    QGroupBox* TgrbxPollingAddress = nullptr;
    QSpinBox* RzSpinPollingAddress = nullptr;
    QPushButton* TsbPollingAddressWrite = nullptr;
    QGroupBox* TgrbxVisualSearch = nullptr;
    QComboBox* TcmbxTypeVisualSearch = nullptr;
    QPushButton* TsbWriteVisualSearch = nullptr;

    // ---------------------------------------------------------- pages
    // The device pages, each in its tab sheet.
    TDeviceInformationPage* DeviceInformationPage() const { return FDeviceInformationPage; }
    TParametersPage* ParametersPage() const { return FParametersPage; }
    TSpecificPage* SpecificPage() const { return FSpecificPage; }
    TRelayPage* RelayPage() const { return FRelayPage; }
    TMonitorPage* MonitorPage() const { return FMonitorPage; }
    TLoopCurrentPage* LoopCurrentPage() const { return FLoopCurrentPage; }
    TVoltageOutputPage* VoltageOutputPage() const { return FVoltageOutputPage; }
    TCalibrationParametersPage* CalibrationParametersPage() const {
        return FCalibrationParametersPage;
    }
    TCalibrationDataPage* CalibrationDataPage() const { return FCalibrationDataPage; }

    // What the pages use of the device slots and the settings.
    static constexpr uint8_t kSlotCount = 64;
    // The device object of a polling address (slot < kSlotCount).
    CHARTDevice& Device(uint8_t slot) { return FDevices[slot]; }
    // The slot of the line selected in the device list; ombrel::kNoSlot when
    // none.
    uint8_t SelectedSlot() const;
    // The expanded device type that the slot's device object holds.
    uint32_t DeviceTypeOf(uint8_t slot);
    // Counts the selections and the searches: what a page read of a slot
    // belongs to the selection it ran in, and no longer holds after the next
    // one, a click on the selected device's own line included (the click
    // lays the pages out afresh).
    uint32_t SelectionNumber() const { return FSelectionNumber; }
    // Command 0 of an action (command0) into the identity record of the
    // action's slot. When the record then names another device than before,
    // another transmitter answers at the slot's address: the pages let go of
    // what they show, as at a selection. Returns the command's result.
    bool IdentifyAgain(TDeviceAction& action, const std::function<int32_t(CHARTDevice&)>& command0);
    // Pages read themselves when their tab is shown.
    bool AutoReadDeviceParametres() const { return FAutoReadDeviceParametres != 0; }
    // The selected 0xE330's analog output is a voltage output.
    bool VoltageOutput() const { return FVoltageOutput; }
    // The voltage trim and calibration wait for their second press (each
    // refuses while the other waits), and the output type the calibration
    // switched from (0: none saved).
    int32_t& AdjustingVoltage() { return FAdjustingVoltage; }
    int32_t& CalibratingVoltage() { return FCalibratingVoltage; }
    uint8_t& VoltageCalibrationSavedType() { return FVoltageCalibrationSavedType; }
    // The command-line switch "/editing": the service pages' inputs writable.
    bool EditingMode() const { return FEditingMode != 0; }
    // The HART unit codes of a _UNIT_CODE section of Ombrel.ini, in file
    // order (empty when the section is missing or unknown).
    const std::vector<uint8_t>& UnitCodeList(std::string_view section) const;
    // The units in which the Parameters page shows its PV values, and the
    // flow and level pressures.
    uint8_t& LastPvUnitCode() { return FLastPvUnitCode; }
    uint8_t& LastQvUnitCode() { return FLastQvUnitCode; }
    // The sensor code derived from the selected device's sensor data (255
    // before any), and whether the read has filled the sensor inputs.
    uint8_t& CurrentSensorCode() { return FCurrentSensorCode; }
    int32_t& SensorEditsFilled() { return FSensorEditsFilled; }
    // The command line holds "/tun".
    bool ServiceMode() const { return FServiceMode != 0; }
    // The Specific page's flags that its layout, its writers and the
    // loop-current tab timer share.
    int32_t& SqrtRelationLoaded() { return FSqrtRelationLoaded; }
    int32_t& HoldInputsEnabled() { return FHoldInputsEnabled; }
    int32_t& OffsetScaleUnsupported() { return FOffsetScaleUnsupported; }
    bool& LoopCurrentOutputOn() { return FLoopCurrentOutputOn; }
    // The unit codes of the Ombrel.ini sections, in ombrel::kUnitCodeSections
    // order.
    const std::array<std::vector<uint8_t>, 11>& UnitCodeLists() const { return FUnitCodeLists; }

    // ------------------------------------------------- number helpers
    // The display text of a value ('.' as decimal separator).
    static std::string FormatFloatValue(bool fixed, int precision, int digits, float value);
    // The number in the edit; otherwise the box "Неверные данные в выделенном
    // поле.", the edit enabled, focused and selected, and false.
    bool ReadFloatFromEdit(QLineEdit* edit, float& value);
    static bool FloatsEqualWithin(float tolerance, float a, float b);
    // The key filter of the numeric edits, on one typed character (0: dropped).
    static void FilterFloatKey(QChar& key);
    static std::string ByteToHex(uint8_t value);
    static std::string ZeroPadded(int value, int width);
    // The one key filter object of the numeric edits.
    FloatKeyFilter* FloatKeys() const { return FFloatKeyFilter; }

    // ------------------------------------------- packed ASCII and texts
    static std::string PackAsciiText(const std::string& text, int characters);
    static std::string UnpackAsciiText(const std::string& bytes);
    static bool IsPackedAsciiText(const std::string& text);
    static bool IsLongTagText(const std::string& text);
    static std::string BytesToText(const uint8_t* bytes, uint8_t count);
    static void TextToField(const std::string& text, uint8_t* field, uint8_t count);

    // ------------------------------------ device slots and predicates
    uint8_t DeviceSlotOfListIndex(int index) const;
    // The predicates ask the slot's device object for its type, which the
    // library holds; so they are not const.
    bool IsRevisionVariant1();
    bool IsRevisionVariant2();
    bool IsRevisionVariant3();
    bool IsTanvorDevice(uint8_t slot);
    bool SupportsLoopCurrentTrim(uint8_t slot);

    // --------------------------------------------------------- settings
    void LoadSettings();
    void SaveSettings();
    void ReloadHartIni();

    // ------------------- write protection and administrator password
    // (MainFormProtection.cpp)
    // The expanded type and the revision variants of the selected line's
    // device (0 and none when no line is selected).
    uint32_t SelectedDeviceType();
    ombrel::RevisionVariants SelectedVariants();
    // The administrator password's digits of the selected device: 8, 4 or 0.
    int SelectedAdminPasswordDigits();
    // The default administrator password of that many digits from Ombrel.ini
    // ([Options] Admin_Password_8, Admin_Password_4); empty when not set.
    QString DefaultAdminPassword(int digits) const;
    // Command 162 (on: 1, off: 0) and command 163 for the selected device, in
    // the form of its type. They use the port of the open protection frame,
    // else a device action of their own.
    bool SetWriteProtection(bool on, uint32_t password);
    bool WriteAdminPassword(uint32_t oldPassword, uint32_t newPassword);
    // The password dialog in ask mode: the parsed administrator password, or
    // nothing when the user cancelled (or there is no dialog).
    std::optional<uint32_t> AskAdminPassword();
    // The device action whose port the protection commands use while it is
    // open (null: none).
    void SetProtectionFrame(TDeviceAction* action) { FProtectionFrame = action; }
    // "Остановить" was pressed during the cold-junction calibration.
    int32_t& KxcStopRequested() { return FKxcStopRequested; }

    // ----------------------------- calls across pages (MainFormPages.cpp)
    void ShowRelayStatus(uint8_t relay1, uint8_t relay2);
    void FillUnitCombos(int deviceType);
    void SelectComboItemByText(QComboBox* combo, const QString& text);
    void ApplyModelLayout();
    void FillIndicationModes(uint8_t profile);
    void ShowMonitorSample(uint8_t slot);
    void ClearMonitorData();
    void CreateGraphSeries();
    void FreeGraphSeries();
    void DisableCurrentPresets();
    void InitSensorCoefficientsPage();
    void InitCalibrationDataPage();
    // The live value of the range and zero trims from the slot's last poll;
    // polled: its command 1 succeeded.
    void ShowTrimMeasurement(uint8_t slot, bool polled);
    // The exchange thread reads command 1 for the range and zero trims.
    std::atomic<int32_t>& TrimMeasureMode() { return FTrimMeasureMode; }
    // Whether monitoring polls the two-relay device's relay status.
    bool MonitorRelayEnabled() const;
    // The monitor's stop: monitoring ends and its controls come back.
    void StopMonitoring();
    // A failed exchange of a monitoring run in the monitor's report table.
    void AddMonitorErrorRow(uint32_t code, uint32_t status);
    // The modem tool's value on the monitor graph, and the modem series
    // hidden when the tool stops measuring.
    void AddModemSample(float value);
    void ResetModemGraphButton();

    // ------------------------------------- monitor state and dialogs
    // What the monitor page keeps on the window: the monitoring flag (read
    // by the thread and the result checks), the poll period, the archive
    // settings (saved with Ombrel.ini) and the open archive.
    std::atomic<int32_t>& MonitorMode() { return FMonitorMode; }
    bool ThreadRunning() const { return FThreadRunning != 0; }
    int32_t PeriodOfPolling() const { return FPeriodOfPolling; }
    // seconds: 1..32767; the period in milliseconds follows.
    void SetPeriodOfPolling(int32_t seconds) {
        FPeriodOfPolling = seconds;
        FPollPeriodMs = seconds * 1000;
    }
    int32_t& EnableSavingToFile() { return FEnableSavingToFile; }
    int32_t& AddDateToFileName() { return FAddDateToFileName; }
    QString& ArchivePath() { return FArchivePath; }
    QString& ArchiveFileName() { return FArchiveFileName; }
    std::FILE*& ArchiveHandle() { return FArchiveHandle; }
    int32_t& ArchiveHeaderWritten() { return FArchiveHeaderWritten; }
    int32_t& RecordCounter() { return FRecordCounter; }
    uint8_t LastFieldDeviceStatus() const { return static_cast<uint8_t>(FLastFieldDeviceStatus); }
    // The window's file dialog (the last name and filter carry over), and
    // the graph's colour and print dialogs.
    TFileDialog* TOpenDialog = nullptr;
    // The window's save dialog (the filter chosen last carries over).
    TFileDialog* TSaveDialog = nullptr;
    // The last calibration-parameter page of each kind that the sensor
    // calibration page read or wrote, or that a coefficient file gave: the
    // whole 241-byte block, page number first.
    std::array<uint8_t, 241> FCalibrationPage0{};
    std::array<uint8_t, 241> FCalibrationPage1{};
    std::array<uint8_t, 241> FCalibrationPage2{};
    TColorDialog* CraphColorDialog = nullptr;
    TPrintDialog* CraphPrintDialog = nullptr;
    // The loop-current tab follows the selected device's current output:
    // the Specific page's read sets the flag (false for the output off) and
    // starts the one-shot timer, whose tick shows or hides the tab.
    QTimer* TimerShowPageCurrent = nullptr;
    void SetLoopCurrentOutputOn(bool on);
    void EnableTimerShowPageCurrent();
    // The modem tool's side of the monitor graph: a value reading (as shown)
    // for the modem series, whether the graph's modem button is down, and
    // the modem graph buttons shown while the tool measures (hiding them
    // puts the modem button up).
    void ShowModemSample(float value);
    bool ModemGraphButtonDown() const;
    void ShowModemGraphButtons(bool show);
    // Whether a device search runs: the modem tool's stop then leaves the
    // port choice and the search button to the search's end.
    bool SearchRunning() const { return FSearchMode != 0; }
    // Tells the modem tool whether a device search or a device action of
    // this window holds the port (its commands that open the port are then
    // disabled). Monitoring does not count: the modem measures between polls.
    void UpdateModemPortCommands();

    // ------------------------------------ exchange guard and frame
    // True when no device action holds the port and the exchange thread does
    // not run; otherwise the warning box and false. Reserves nothing.
    bool CheckExchangeIdle();
    // The tab change veto of TPageControlWork: allowChange := CheckExchangeIdle.
    void TPageControlWorkChanging(QObject* sender, bool& allowChange);
    // Pauses the modem tool and opens the port for the slot's device object
    // (identifies nothing). True when the port is open.
    bool ConnectDevice(uint8_t slot);
    // Closes the port that the last ConnectDevice opened (the selected line's
    // when there was none) and resumes the modem tool.
    void DisconnectDevice();

    // ------------------------------------------ command-result checks
    // rule: EveryRefusal for a command whose every refusal is a failure
    // (the serial-number write); the generic check otherwise.
    bool CheckCommandResult(uint8_t slot, bool failOnUnsupported,
                            ombrel::RefusalRule rule = ombrel::RefusalRule::Generic);
    bool CheckHartError(uint8_t slot);
    bool CheckMoreStatusAvailable(uint8_t slot);
    bool RefreshAdditionalDeviceStatus(uint8_t slot);

    // ------------------------------------- exchange thread and search
    void StartExchangeThread();
    void StopExchangeThread();
    // deviceType: the type to name when the slot's own object has not
    // identified the device (the broadcast search); -1: the slot's.
    void AddDeviceToList(uint8_t slot, int deviceType = -1);
    void LockConnectionControls();
    void UnlockConnectionControls();
    void ResetDeviceSlots();
    // A new selection: the pages' reads belong to the one before, and every
    // device page lets go of what it shows of another device; slot: the
    // line's, its identity record as its command 0 left it, or none when a
    // search begins.
    void TellPagesOfSelection(uint8_t slot);
    void ResetFieldDeviceStatusLamps();
    // The identity of the slot's device in the labels of the connection and
    // information tabs, and the sensor table it brings. deviceType: the type
    // the library holds; firmwareVersion: command 195's word (0xF962 only).
    void ShowDeviceIdentity(uint8_t slot, int deviceType, uint16_t firmwareVersion);
    // Empties the identity labels (the device selection's).
    void ClearDeviceIdentity();

    // ------------------------------------------ serial-number writing
    // Command 124 with FSerialNoStart, then the device identified anew and
    // the serial labels rewritten. True when command 124 succeeded.
    bool WriteSerialNo();

    // ------------- status lamps, additional status, layout, sensor codes
    // The status byte of the slot's last answer on the eight lamps.
    void ShowFieldDeviceStatus(uint8_t slot);
    void ResetStatusHover();
    void HideFieldDeviceStatusDescription();
    // The slot's command-48 bytes in the additional-status window; false when
    // the device asks for a restart after an output-type change.
    bool ShowAdditionalDeviceStatus(uint8_t slot);
    // The lamps of the additional status: the window's and, for a one-relay
    // device, the monitor's relay lamps (of the selected or the given slot).
    void ResetAdditionalStatusLamps();
    void ResetAdditionalStatusLamps(uint8_t slot);
    // The layout of the pages, of the monitor's relay groups, and of the
    // device menu items and status lamps, for the selected device.
    void ShowModelPages(int deviceType);
    void ShowMonitorRelayGroups(int deviceType);
    void ShowModelMenuAndLamps(int deviceType);
    // Gives the controls of the plan, found by their names on any page, the
    // states it names; a control that does not exist is passed over.
    void ApplyControlPlan(const ombrel::ControlPlan& plan);
    // The sensor code table of the selected device, and its lookups (code
    // page 1251 names; "" and 255 when not found).
    void BuildSensorCodes();
    std::string SensorCodeName(uint8_t code) const;
    uint8_t SensorCodeOfName(const std::string& name) const;

public slots:
    // Window life.
    void FormCreate();
    void FormClose();
    void FormDestroy();

    // Menu commands and the port box.
    void N3Click();
    void TMainMenuExitClick();
    void TMainMenuParametersClick();
    void TMainMenuAboutClick();
    void TMainMenuDocumantationClick();
    void RM45T21Click();
    void TcmbHARTPortNameChange();

    // Device actions wired to the controls (filled by their issues).
    void TsbSearchDevicesClick();
    void TsbStopSearchClick();
    void TlbxDevicesListClick();
    void TsbPollingAddressWriteClick();
    void TsbWriteVisualSearchClick();
    void TMainMenuPerformDeviceResetClick();
    void TMainMenuResetConfigurationChangedFlagClick();
    void TMainMenuShowAdditionalDeviceStatusClick();
    void TlblDevInfoSerialNumberValueDblClick();

    // Status lamps and their description panel.
    void TTimerCurrentTimeTimer();
    void TMainFormStatusBarMouseMove(int x, int y);
    void TshpDeviceMalfunctionOuterMouseMove(int x, int y);
    void TshpConfigurationChangedOuterMouseMove(int x, int y);
    void TshpColdStartOuterMouseMove(int x, int y);
    void TshpMoreStatusAvailableOuterMouseMove(int x, int y);
    void TshpLoopCurrentFixedOuterMouseMove(int x, int y);
    void TshpLoopCurrentSaturatedOuterMouseMove(int x, int y);
    void TshpNonPrimaryVariableOutLimitsOuterMouseMove(int x, int y);
    void TshpPrimaryVariableOutLimitsOuterMouseMove(int x, int y);
    void TpnlFieldDeviceStatusDescriptionMouseMove();
    void TTimerFieldDeviceStatusDescriptionTimer();
    void TsbCloseFieldDeviceStatusDescriptionClick();

    // The loop-current tab's one-shot timer.
    void TimerShowPageCurrentTimer();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct S_CodeDevice {
        uint8_t Code = 0;
        std::string Name; // code page 1251
    };

    void BuildFrame();
    void BuildMenu();
    void BuildStatusBar();
    void BuildConnectionPage();
    // The device pages in their tab sheets.
    void BuildPages();
    void ConnectHandlers();
    // Installs the key filter on the numeric edits by their names; an edit of
    // that list gets it when its page's Build function creates it.
    void InstallFloatKeyFilters();
    // The description panel's contents, the timers and the lamps' wiring.
    void BuildStatusDescription();
    void ShowFieldDeviceStatusValue(int32_t status);
    void StatusLampMouseMove(std::size_t lamp, int x, int y);
    ombrel::ModelLayout SelectedModelLayout(int deviceType);
    // Routes every user tab change of TPageControlWork through
    // TPageControlWorkChanging.
    void InstallTabChangeVeto();
    // Ends and frees the exchange thread object before the window goes.
    void FinishExchangeThread();

    void FillValueCombos();
    void ListSerialPorts();
    // The identity of the device of a slot (revisions, expanded type).
    ombrel::DeviceRevisions RevisionsOf(uint8_t slot) const;

    QStringList FArguments;
    FloatKeyFilter* FFloatKeyFilter = nullptr;

    // The shared state of the pages, in this order.
    bool FVoltageOutput = false;
    bool FLoopCurrentOutputOn = false;
    int32_t FCountOfSearch = 0;
    int32_t FPeriodOfPolling = 0;
    int32_t FAutoAdditionalDeviceStatus = 0;
    int32_t FAutoReadDeviceParametres = 0;
    // One device object per HART polling address; index = polling address.
    CHARTDevice FDevices[64];
    std::atomic<int32_t> FThreadFinished{0};
    std::atomic<int32_t> FTrimMeasureMode{0};
    std::atomic<int32_t> FThreadRunning{0};
    std::atomic<int32_t> FMonitorMode{0};
    std::atomic<int32_t> FSearchMode{0};
    std::atomic<int32_t> FRtsAuto{0};
    QString FArchivePath;
    QString FArchiveFileName;
    int32_t FAddDateToFileName = 0;
    int32_t FEnableSavingToFile = 0;
    std::atomic<int32_t> FPollPeriodMs{0};
    int32_t FServiceMode = 0;
    int32_t FEditingMode = 0;
    QString FServiceVersionSuffix;
    int32_t FSerialNoStart = 0;
    int32_t FSerialNoAuto = 0;
    TObmenThread* FExchangeThread = nullptr;
    std::vector<S_CodeDevice> FSensorCodes;
    std::array<std::vector<uint8_t>, 11> FUnitCodeLists;
    int32_t FSensorEditsFilled = 0;
    uint8_t FCurrentSensorCode = 0;
    int32_t FCalibratingVoltage = 0;
    int32_t FAdjustingVoltage = 0;
    int32_t FExchangeBusy = 0;
    int32_t FSqrtRelationLoaded = 0;
    int32_t FHoldInputsEnabled = 0;
    int32_t FRecordCounter = 0;
    int32_t FKxcStopRequested = 0;
    // The default administrator passwords of the password dialogs.
    QString FAdminPassword8;
    QString FAdminPassword4;
    TDeviceAction* FProtectionFrame = nullptr;
    std::FILE* FArchiveHandle = nullptr;
    int32_t FArchiveHeaderWritten = 0;
    int32_t FLastFieldDeviceStatus = 0;
    uint8_t FLastPvUnitCode = 0;
    uint8_t FLastQvUnitCode = 0;
    int32_t FOffsetScaleUnsupported = 0;
    int32_t FColdStartLit = 0;
    // Monotonic milliseconds of the last status byte with the cold-start bit.
    uint64_t FColdStartTime = 0;
    uint8_t FVoltageCalibrationSavedType = 0;
    QString FMainCaption;
    // The slot whose port the last ConnectDevice opened; 255 when none.
    uint8_t FConnectedSlot = 255;
    // The last exchange thread object, owned here until it has ended.
    TObmenThread* FThreadObject = nullptr;

    uint32_t FSelectionNumber = 0;

    TDeviceInformationPage* FDeviceInformationPage = nullptr;
    TParametersPage* FParametersPage = nullptr;
    TSpecificPage* FSpecificPage = nullptr;
    TRelayPage* FRelayPage = nullptr;
    TMonitorPage* FMonitorPage = nullptr;
    TLoopCurrentPage* FLoopCurrentPage = nullptr;
    TVoltageOutputPage* FVoltageOutputPage = nullptr;
    TCalibrationParametersPage* FCalibrationParametersPage = nullptr;
    TCalibrationDataPage* FCalibrationDataPage = nullptr;
};

extern TTMainForm* TMainForm;
