// The voltage-output page ("Унифицированный сигнал"): the voltage output of
// the 0xE330 (its type, error level and error voltages), the fixed voltage,
// the output coefficients A and B, the two-point trim (commands 45 and 46)
// and the calibration at 1 V and 5 V, for which the output is switched to
// "1.0-5.0В" and back.
//
// A procedure is bound to the device it began with (its slot and identity):
// its second press, its point buttons and its abort talk to that device
// whatever line is selected meanwhile, and let go of it, with one box, when
// it is gone from its slot. Showing the tab again, which reads the page (when
// automatic reading is on) and resets both procedures, leaves the page as it
// is while a procedure waits on the selected device.
//
// Uses of the main window: the selected slot and its device object, the
// device action, the result checks, the number helpers, the voltage-output
// flag and the two procedures' flags.
#pragma once

#include "DevicePage.h"
#include "VoltageOutputPlan.h"

#include <array>
#include <cstdint>
#include <optional>

class QBoxLayout;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDeviceAction;

class TVoltageOutputPage : public TDevicePage {
    Q_OBJECT
public:
    TVoltageOutputPage(TTMainForm& form, QWidget* sheet);

    // --------------------------------------------- output parameters
    QGroupBox* TgrbxVoltageDeviceParametresSpecific = nullptr;
    QComboBox* TcmbxOutType = nullptr;
    QComboBox* TcmbxErrorLevel = nullptr;
    QLineEdit* TedaErrorLow = nullptr;
    QLineEdit* TedaErrorHi = nullptr;
    QGroupBox* TgrbxUnifiedSignalEvent = nullptr;
    QPushButton* TsbUnifiedSignalReadParametres = nullptr;
    QPushButton* TsbUnifiedSignalWriteParametres = nullptr;

    // ------------------------------------------------- fixed voltage
    QGroupBox* TgrbxFixedLoopVoltage = nullptr;
    QRadioButton* Trdbtnm_0_5V = nullptr;
    QRadioButton* Trdbtnm_0_8V = nullptr;
    QRadioButton* Trdbtnm_1_0V = nullptr;
    QRadioButton* Trdbtnm_1_4V = nullptr;
    QRadioButton* Trdbtnm_1_5V = nullptr;
    QRadioButton* Trdbtnm_2_0V = nullptr;
    QRadioButton* Trdbtnm_2_5V = nullptr;
    QRadioButton* Trdbtnm_2_6V = nullptr;
    QRadioButton* Trdbtnm_3_0V = nullptr;
    QRadioButton* Trdbtnm_3_2V = nullptr;
    QRadioButton* Trdbtnm_3_5V = nullptr;
    QRadioButton* Trdbtnm_4_0V = nullptr;
    QRadioButton* Trdbtnm_4_5V = nullptr;
    QRadioButton* Trdbtnm_5_0V = nullptr;
    QRadioButton* TrdbtnCustomVoltage = nullptr;
    QLineEdit* TeditFixedVoltage = nullptr;
    QPushButton* TsbSetFixedVoltage = nullptr;
    QPushButton* TsbResetFixedVoltage = nullptr;

    // ---------------------------------- coefficients and calibration
    QGroupBox* TgrbxOutputVoltage = nullptr;
    QGroupBox* TgrbxCalibrCoeffVoltage = nullptr;
    QLineEdit* TedaCalibrVoltageCoeffA = nullptr;
    QLineEdit* TedaCalibrVoltageCoeffB = nullptr;
    QPushButton* TsbCalibrVoltageCoeffRead = nullptr;
    QPushButton* TsbCalibrVoltageCoeffWrite = nullptr;
    QGroupBox* TgrbxCalibrationVoltage = nullptr;
    QPushButton* TsbFixedVoltageCalibration = nullptr;
    QPushButton* TsbFixedVoltageCalibrationAbort = nullptr;
    QPushButton* TsbFixedVoltageFirst = nullptr;
    QPushButton* TsbFixedVoltageSecond = nullptr;
    QLineEdit* TedaLoopVoltageFirst = nullptr;
    QLineEdit* TedaLoopVoltageSecond = nullptr;

    // ---------------------------------------------------------- trim
    QGroupBox* TgrbxAdjustmentOutputVoltage = nullptr;
    QPushButton* TsbFixedVoltageAdjustmentStart = nullptr;
    QPushButton* TsbFixedVoltageAdjustmentAbort = nullptr;
    QPushButton* TsbAdjustmentFixedVoltageFirst = nullptr;
    QPushButton* TsbAdjustmentFixedVoltageSecond = nullptr;
    QLineEdit* TedaAdjustmentVoltageFirst = nullptr;
    QLineEdit* TedaAdjustmentVoltageSecond = nullptr;

    // The page's part of the window's start-up: the calibration group in
    // service mode only.
    void FormCreate(bool serviceMode);

    void LockUnifiedSignalPage();
    void UnlockUnifiedSignalPage();
    // The voltage of the chosen preset, or the typed one ("Другой", which
    // shows its own box on bad text); false when nothing is chosen.
    bool GetFixedVoltagePreset(float& volts);

    // The coefficient edits of the device before are emptied; another device
    // also empties the output type, the error level and the error voltages.
    void DeviceSelected(bool another) override;

public slots:
    void TtbshtUnifiedSignalShow();
    void TsbUnifiedSignalReadParametresClick();
    void TsbUnifiedSignalWriteParametresClick();
    void TcmbxOutTypeChange();
    // The handler of every one of the 14 presets.
    void TrdbtnPresetClick();
    void TrdbtnCustomVoltageClick();
    void TsbSetFixedVoltageClick();
    void TsbResetFixedVoltageClick();
    void TsbCalibrVoltageCoeffReadClick();
    void TsbCalibrVoltageCoeffWriteClick();

    void TsbFixedVoltageAdjustmentStartClick();
    void TsbFixedVoltageAdjustmentAbortClick();
    void TsbAdjustmentFixedVoltageFirstClick();
    void TsbAdjustmentFixedVoltageSecondClick();

    void TsbFixedVoltageCalibrationClick();
    void TsbFixedVoltageCalibrationAbortClick();
    void TsbFixedVoltageFirstClick();
    void TsbFixedVoltageSecondClick();

private:
    // What the page's reads filled (TPageReads groups).
    static constexpr uint32_t kReadOutput = 1; // command 128

    void Build();
    void BuildOutputGroups(QBoxLayout* column);
    void BuildFixedVoltageGroup(QBoxLayout* column);
    void BuildCalibrationGroup(QBoxLayout* column);
    void BuildAdjustmentGroup(QBoxLayout* column);
    void ConnectHandlers();
    std::array<QRadioButton*, ombrel::voltageoutput::kPresetCount> PresetButtons() const;

    // The code of the type the page shows (kNoCode when none).
    uint8_t ShownType() const;
    void SelectType(uint8_t code);
    // The output parameters of the slot's last read in the page's controls.
    void ShowOutput(uint8_t slot);
    // Command 40 with the voltage on the target slot (the selected line's
    // when kNoSlot); the box "text" on success.
    bool SendFixedVoltage(float volts, uint8_t target, const QString& text);

    // A and B read (strict) into the page's copy; written from it.
    bool ReadCoefficients(TDeviceAction& action);
    bool WriteCoefficients(TDeviceAction& action, ombrel::voltageoutput::Coefficients k);
    void StoreCoefficients(uint8_t slot, ombrel::voltageoutput::Coefficients k);
    void ShowCoefficients(uint8_t slot);
    void ResetProcedures();
    // The trim or the calibration waits for its second press on the device
    // of the selected line.
    bool ProcedureWaitsOnSelected() const;

    // The trim: its points from the type a read of the device stored
    // (nothing, and a box, without one).
    std::optional<ombrel::voltageoutput::Points> StoredTrimPoints(uint8_t slot);
    void ResetAdjustmentControls();
    void AdjustmentPoint(bool second);

    // The calibration.
    bool SwitchToCalibrationType();
    std::optional<ombrel::voltageoutput::Points> CalibrationPoints(uint8_t slot);
    void CalibrationPoint(bool second);
    void CalibrationCleanUp();
    bool RestoreSavedType(const DeviceKey& device, uint8_t saved);
    bool SetOutputType(const DeviceKey& device, uint8_t code);
    void DropGoneSavedType();

    ombrel::voltageoutput::OutputValues StoredValues(uint8_t slot);
    void Store(uint8_t slot, const ombrel::voltageoutput::OutputValues& values);
    // A command 128 of the slot begins, and its answer came.
    void OutputReadBegins(uint8_t slot);
    void OutputRead(uint8_t slot);
    // The slot's stored output type counts for a step: a read of the selected
    // device since its selection gave it, or, for the procedure bound to the
    // slot's device (`procedure`), any read of that device did, so that a
    // click on a line (its own or another) leaves the procedure the points it
    // announced.
    bool TypeRead(uint8_t slot, const DeviceKey& procedure) const;

    TPageReads FOutputReads;
    // The device whose command 128 last filled each slot's stored output
    // (unbound: none, or that read failed).
    std::array<DeviceKey, 64> FOutputReadFrom{};
    // The device whose coefficients the edits show (unbound: none).
    DeviceKey FCoefficientsShownFor;
    // A and B as the last read or write of each slot left them.
    std::array<ombrel::voltageoutput::Coefficients, 64> FCoefficients{};
    DeviceKey FAdjustmentDevice;
    DeviceKey FCalibrationDevice;
    // The calibration's abort must leave fixed mode: a point button set a
    // voltage that no later command 40 with 0 ended.
    bool FCalibrationFixedSet = false;
    // The device the saved output type belongs to.
    DeviceKey FSavedTypeDevice;
};
