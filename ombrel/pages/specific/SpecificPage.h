// The Specific page: the model-specific settings of the maker's devices
// (output and alarm currents, hold, square-root relation, indication,
// protection, zeroing, offset scales, the reed-switch lock of the 0xF962),
// and the groups of the sensor trims, the factory settings, the cold-junction
// calibration and the indication test.
//
// Uses of the main window: the selected slot and its device object, the
// device action, the result checks, the settings, the shared flags of the
// page (square-root relation loaded, hold inputs, offset scale unsupported,
// loop-current output on), the loop-current tab timer and the exchange
// thread (the live measurement of the range and zero trims).
#pragma once

#include "Chartdevice.h"
#include "DevicePage.h"
#include "SpecificRead.h"
#include "SpecificWrite.h"
#include "TrimDecisions.h"

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QGridLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TShape;
class TDeviceAction;

class TSpecificPage : public TDevicePage {
    Q_OBJECT
public:
    TSpecificPage(TTMainForm& form, QWidget* sheet);

    // Actions.
    QGroupBox* TgrbxDeviceParamtersSpecificEvent = nullptr;
    QPushButton* TsbDeviceParametersReadParametresSpecific = nullptr;
    QPushButton* TsbDeviceParametersWriteParametresSpecific = nullptr;

    // The output signal.
    QGroupBox* TgrbxCurrentLoopDeviceParametresSpecific = nullptr;
    QComboBox* TcmbxCurrentOutType = nullptr;
    QComboBox* TcmbxCurrentErrorLevel = nullptr;
    QLineEdit* TedaCurrentErrorLow = nullptr;
    QLineEdit* TedaCurrentErrorHi = nullptr;
    QLabel* TlblOffsetScaleCurrentOutput = nullptr;
    QLineEdit* TedaOffsetScaleCurrentOutput = nullptr;
    QLabel* TlblHoldType = nullptr;
    QComboBox* TcmbxHoldType = nullptr;
    QLabel* TlblHoldDuration = nullptr;
    QLineEdit* TedaHoldDuration = nullptr;

    // The square-root relation.
    QGroupBox* TgrbxParamSqrtRelation = nullptr;
    QComboBox* TcmbxLinearization = nullptr;
    QComboBox* TcmbxThresholdCutoff = nullptr;
    QLineEdit* TedaHysteresisWidth = nullptr;

    // The two-point trim.
    QGroupBox* TgrbxTransducerTrimProcedure = nullptr;
    QLineEdit* TedaLowerTrimPoint = nullptr;
    QLineEdit* TedaUpperTrimPoint = nullptr;
    QLabel* TlblMinimumLowerTrimPointValue = nullptr;
    QLabel* TlblMaximumLowerTrimPointValue = nullptr;
    QLabel* TlblMinimumUpperTrimPointValue = nullptr;
    QLabel* TlblMaximumUpperTrimPointValue = nullptr;
    QLabel* TlblMinimumDifferentialValue = nullptr;
    QLabel* TlblTrimValueEngCode = nullptr;
    QPushButton* TsbTransducerTrimProcedureStart = nullptr;
    QPushButton* TsbTransducerTrimProcedureStop = nullptr;
    QPushButton* TbtnResetDeviceVariableTrim = nullptr;

    // The factory settings.
    QGroupBox* TgrbxResetToFactorySettings = nullptr;
    QPushButton* TsbResetToFactorySettings = nullptr;
    QPushButton* TsbWriteFactorySettings = nullptr;

    // The range and zero trims by reference value.
    QGroupBox* TgrbxTransducerTrimProcedureWSK = nullptr;
    // The live value of the range and zero trims and its unit.
    QLineEdit* TedaMeasurePV_Val = nullptr;
    QLabel* TlblDiapValueEngCode = nullptr;
    QLineEdit* TedaDeistvitVal = nullptr;
    QPushButton* TsbTransducerDiapProcedureDiapStart = nullptr;
    QPushButton* TsbTransducerDiapProcedureZeroStart = nullptr;
    QPushButton* TsbTransducerDiapProcedureStop = nullptr;
    QCheckBox* TchbxManualAdjustment = nullptr;

    // Indication.
    QGroupBox* TgrbxParamIndication = nullptr;
    QComboBox* TcmbxNumberOfSign = nullptr;
    QLabel* TlblIndicationRegime = nullptr;
    QComboBox* TcmbxIndicationRegime = nullptr;

    // Protection: the keypad password digits, write protection, zeroing.
    QGroupBox* TgrbxParamProtection = nullptr;
    QLabel* TlblKeypadPasswd = nullptr;
    QLineEdit* TedaPasswdDigit1 = nullptr;
    QLineEdit* TedaPasswdDigit2 = nullptr;
    QLineEdit* TedaPasswdDigit3 = nullptr;
    QLineEdit* TedaPasswdDigit4 = nullptr;
    QLineEdit* TmskedKeypadPasswd = nullptr; // never shown
    QComboBox* TcmbxWriteProtection = nullptr;
    QLabel* TlblMagneticReed = nullptr;
    QComboBox* TcmbxMagneticReed = nullptr;
    QLabel* TlblButton = nullptr;
    QComboBox* TcmbxButton = nullptr;

    // The offset scale.
    QGroupBox* TgrbxOffsetScale = nullptr;
    QLineEdit* TedaOffsetScale = nullptr;
    QLabel* TlblOffsetScaleEngCode = nullptr;

    // Cold-junction calibration and indication test.
    QGroupBox* TgrbxCalibrationKXC = nullptr;
    QPushButton* TspbCalibrationKXCStart = nullptr;
    QPushButton* TspbCalibrationKXCStop = nullptr;
    QGroupBox* TgrbxTestIndication = nullptr;
    QPushButton* TspbTestIndication = nullptr;

    // Write protection by administrator password and manual adjustment.
    QGroupBox* TgrbxProtectState = nullptr;
    QComboBox* TcmbxProtectState = nullptr;
    QLabel* TlblManualAdjustment = nullptr;
    QComboBox* TcmbxManualAdjustment = nullptr;
    QPushButton* TsbChangePassAdmin = nullptr;

    // The 0xF962's reed-switch lock and detailed status.
    QGroupBox* TgrbxReedSwitchORN47KR = nullptr;
    QComboBox* TcmbxBlockingReedSwitchORN47KR = nullptr;
    QGroupBox* TgrbxDetailedStatusORN47KR = nullptr;
    // In the order of ombrel::kDetailedStatusLamps.
    std::array<TShape*, 12> DetailedStatusLamps{};

    // The page's part of the window's start-up.
    void FillValueCombos();
    void FormCreate();
    // Refills the indication modes for a measurement profile.
    void FillIndicationModes(uint8_t profile);
    // The slot's last command-1 value and unit in the live display of the
    // range and zero trims.
    // polled: the command 1 of this poll succeeded.
    void ShowTrimMeasurement(uint8_t slot, bool polled);

    // The read and its parts.
    void DisableSpecificControls();
    void ClearSpecificFields();
    // Another device selected: the fields of the device before are emptied
    // and its trims cancelled.
    void DeviceSelected(bool another) override;
    void EnableSpecificButtons(bool on);
    void LayoutSpecificPage();
    void ReadSpecificTemperature(uint8_t slot);
    void ReadSpecificTemperatureRelay(uint8_t slot);
    void ReadSpecificPressure(uint8_t slot);

    // The write and its writers.
    void WriteSpecificTemperature(uint8_t slot);
    void WriteSpecificTemperatureRelay(uint8_t slot);
    void WriteSpecificPressure(uint8_t slot);

    // The range and zero trims' buttons for the armed state; the live
    // fields emptied.
    void ResetRangeTrimButtons();

    // The keypad password digits.
    void FocusAndSelectEdit(QLineEdit* edit);
    bool CheckKeypadPasswordDigits() const;
    static bool IsSingleDigit(const QString& text);
    void TedaPasswdDigit1KeyPress(QChar& key);
    void TedaPasswdDigit2KeyPress(QChar& key);
    void TedaPasswdDigit3KeyPress(QChar& key);
    void TedaPasswdDigit4KeyPress(QChar& key);

    // What each slot's last read filled (ombrel::SpecificReadGroup bits).
    const TPageReads& Reads() const { return FReads; }

public slots:
    void TtbshtDeviceParametersSpecificShow();
    void TsbDeviceParametersReadParametresSpecificClick();
    void TcmbxCurrentErrorLevelChange();
    void TsbDeviceParametersWriteParametresSpecificClick();
    // One step of the two-point sensor trim, and its cancel.
    void TsbTransducerTrimProcedureStartClick();
    void TsbTransducerTrimProcedureStopClick();
    // The range and zero trims by reference value: the first press starts
    // the live measurement, the second writes the trim point.
    void TsbTransducerDiapProcedureDiapStartClick();
    void TsbTransducerDiapProcedureZeroStartClick();
    // Cancels the range and zero trims (and stops their measurement).
    void TsbTransducerDiapProcedureStopClick();
    // Resets the device-variable trim (command 83).
    void TbtnResetDeviceVariableTrimClick();

    void TedaPasswdDigit1Click();
    void TedaPasswdDigit2Click();
    void TedaPasswdDigit3Click();
    void TedaPasswdDigit4Click();
    void TedaPasswdDigit1Change();
    void TedaPasswdDigit2Change();
    void TedaPasswdDigit3Change();
    void TedaPasswdDigit4Change();
    void TedaPasswdDigit1Exit();
    void TedaPasswdDigit2Exit();
    void TedaPasswdDigit3Exit();
    void TedaPasswdDigit4Exit();

    // The service procedures (SpecificServices.cpp).
    void TsbResetToFactorySettingsClick();
    void TsbWriteFactorySettingsClick();
    void TcmbxProtectStateChange();
    void TsbChangePassAdminClick();
    void TspbCalibrationKXCStartClick();
    void TspbCalibrationKXCStopClick();
    void TspbTestIndicationClick();

protected:
    // The digit edits' keys, clicks and focus changes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void BuildOutputGroups(QVBoxLayout* column);
    void BuildTrimGroups(QVBoxLayout* column);
    void BuildProtectionGroups(QVBoxLayout* column);
    void ConnectHandlers();
    void ConnectServiceHandlers();
    // The cold-junction calibration's steps on its open device action.
    void CalibrateKxc(TDeviceAction& action, bool lumq);
    // The reed-switch row in its own row, or moved up into the password row.
    void PlaceReedRow(bool inPasswordRow);

    std::array<QLineEdit*, 4> PasswdDigits() const;
    void PasswdDigitKeyPress(QChar& key);
    void PasswdDigitChange(int index);
    void PasswdDigitExit(int index);
    void ShowEmptyDigitBox(int index);

    ombrel::SpecificModel ModelOf(uint8_t slot);
    ombrel::SpecificListTexts ListTexts(uint8_t slot);
    void PrepareLists(const ombrel::SpecificModel& model, uint8_t slot);
    // A square-root threshold in its editable combo: the list item with the
    // text, else the text itself.
    static void ShowThreshold(QComboBox* combo, const QString& text);
    // The output type, the alarm level (as an alarm selection or an error
    // level) and the two alarm currents.
    void ShowCurrentOutput(uint8_t slot, uint8_t outputType, uint8_t alarmLevel, float low,
                           float high, bool alarmSelections);
    void ShowDetailedStatus(uint8_t byte0, uint8_t byte1);
    // The protect-state list at a write-protect code (1: protected).
    void ShowProtectState(uint8_t writeProtectCode);
    // Switches write protection on or off for a pick of the other item;
    // before: the item shown before the pick, shown again when the change
    // is not carried out.
    void ChangeProtectState(bool switchOn, int before);

    // The opening of the read and the write: the decimal point, the guard,
    // the selected line's slot, the page disabled. kNoSlot: refused, the
    // page unchanged.
    uint8_t BeginPageExchange();
    // The page's values for a writer (boxes for numbers that do not read).
    ombrel::SpecificPageValues PageValues(uint8_t slot, const ombrel::SpecificModel& model);
    ombrel::SpecificWriteInputs WriteInputs(uint8_t slot);
    // Sends a plan's steps in one device action, each group stored before
    // its command and put back when it fails; then the re-read or the box.
    void RunSpecificWrite(uint8_t slot, const ombrel::SpecificWritePlan& plan,
                          bool failOnUnsupported, bool moreStatus);
    // The number in an editable combo's text, or the box of a wrong entry.
    bool ReadFloatFromCombo(QComboBox* combo, float& value);
    // The two-point trim's controls for a stage.
    void ShowTrimStage(ombrel::TrimStage stage);
    // The first and second press of the range and zero trims.
    void RangeTrimPress(bool range);

    QGridLayout* FProtectionRows = nullptr;
    // The two-point trim's stage.
    ombrel::TrimStage FTrimStage = ombrel::TrimStage::Idle;
    // The range and zero trims: which is armed, for which slot, and the unit
    // of the last good command-1 poll of that slot since it was armed.
    bool FRangeTrimArmed = false;
    bool FZeroTrimArmed = false;
    uint8_t FTrimSlot = ombrel::kNoSlot;
    std::optional<uint8_t> FTrimPolledUnits;
    TPageReads FReads;
    // The item of the protect-state list that shows the device's state; -1
    // when it shows none.
    int FProtectStateShown = -1;
    // The digit edit whose empty-field box waits for the focus to settle;
    // -1 when none.
    int FDigitBoxPending = -1;
    // The box of an empty digit edit is up, or the focus is being put back.
    bool FDigitBoxActive = false;
};
