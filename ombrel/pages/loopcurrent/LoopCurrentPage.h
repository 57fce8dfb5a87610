// The loop-current page: the fixed output current, the output coefficients
// A and B with the two-press calibration of the current output, and the
// two-press loop-current trim (commands 45 and 46), for the 4-20, 0-5 and
// 0-20 mA ranges; and the temporary switch of the output type that the
// procedures make and undo.
//
// A procedure is bound to the device it began with (its slot and identity):
// its second press, its point buttons, its abort and the restore of a
// switched output talk to that device whatever line is selected meanwhile,
// and let go of it, with one box, when it is gone from its slot. The
// settings saved by a switch serve one restore attempt. Showing the tab
// again, which reads the output type and resets every procedure, leaves the
// page as it is while a procedure waits on the selected device.
//
// Uses of the main window: the selected slot and its device object, the
// device action, the result checks, the number helpers and the service mode.
#pragma once

#include "DevicePage.h"
#include "LoopCurrentPlan.h"

#include <array>
#include <cstdint>
#include <tuple>

class QBoxLayout;
class QGroupBox;
class TDeviceAction;
struct DeviceActionOptions;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TLoopCurrentPage : public TDevicePage {
    Q_OBJECT
public:
    using CurrentRange = ombrel::loopcurrent::CurrentRange;

    TLoopCurrentPage(TTMainForm& form, QWidget* sheet);

    // ------------------------------------------------- fixed current
    QGroupBox* TgrbxFixedLoopCurrent = nullptr;
    QPushButton* TsbSetFixedLoopCurrent = nullptr;
    QPushButton* TsbResetFixedLoopCurrent = nullptr;
    QRadioButton* Trdbtnm_0_1mA = nullptr;
    QRadioButton* Trdbtn3_8mA = nullptr;
    QRadioButton* Trdbtn4_0mA = nullptr;
    QRadioButton* Trdbtn8_0mA = nullptr;
    QRadioButton* Trdbtn10_0mA = nullptr;
    QRadioButton* Trdbtn12_0mA = nullptr;
    QRadioButton* Trdbtn15_0mA = nullptr;
    QRadioButton* Trdbtn16_0mA = nullptr;
    QRadioButton* Trdbtn20_0mA = nullptr;
    QRadioButton* Trdbtn20_8mA = nullptr;
    QRadioButton* Trdbtn22_5mA = nullptr;
    QRadioButton* Trdbtn0_0mA = nullptr;
    QRadioButton* Trdbtn1_25mA = nullptr;
    QRadioButton* Trdbtn2_5mA = nullptr;
    QRadioButton* Trdbtn3_75mA = nullptr;
    QRadioButton* Trdbtn5_0mA = nullptr;
    QRadioButton* Trdbtn5_25mA = nullptr;
    QRadioButton* TrdbtnCustom = nullptr;
    QLineEdit* TedaFixedLoopCurrent = nullptr;

    // ------------------------------------------- calibration groups
    QGroupBox* TgrbxOutputCurrent4_20mA = nullptr;
    QGroupBox* TgrbxOutputCurrent0_5mA = nullptr;
    QGroupBox* TgrbxOutputCurrent0_20mA = nullptr;
    QGroupBox* TgrbxCalibration4_20mA = nullptr;
    QGroupBox* TgrbxCalibration0_5mA = nullptr;
    QGroupBox* TgrbxCalibration0_20mA = nullptr;
    QGroupBox* TgrbxCalibrCoeff4_20mA = nullptr;
    QGroupBox* TgrbxCalibrCoeff0_5mA = nullptr;
    QGroupBox* TgrbxCalibrCoeff0_20mA = nullptr;
    QPushButton* TsbFixedLoopCurrentCalibration4_20mA = nullptr;
    QPushButton* TsbFixedLoopCurrentCalibration0_5mA = nullptr;
    QPushButton* TsbFixedLoopCurrentCalibration0_20mA = nullptr;
    QPushButton* TsbFixedLoopCurrentCalibrationAbort4_20mA = nullptr;
    QPushButton* TsbFixedLoopCurrentCalibrationAbort0_5mA = nullptr;
    QPushButton* TsbFixedLoopCurrentCalibrationAbort0_20mA = nullptr;
    QPushButton* TsbFixedLoopCurrent4mA = nullptr;
    QPushButton* TsbFixedLoopCurrent20mA = nullptr;
    QPushButton* TsbFixedLoopCurrent0_1mA = nullptr;
    QPushButton* TsbFixedLoopCurrent5mA = nullptr;
    QPushButton* TsbFixedLoopCurrent0mA = nullptr;
    QPushButton* TsbFixedLoopCurrent020mA = nullptr;
    QLineEdit* TedaLoopCurrent4mA = nullptr;
    QLineEdit* TedaLoopCurrent20mA = nullptr;
    QLineEdit* TedaLoopCurrent0_1mA = nullptr;
    QLineEdit* TedaLoopCurrent5mA = nullptr;
    QLineEdit* TedaLoopCurrent0mA = nullptr;
    QLineEdit* TedaLoopCurrent020mA = nullptr;
    QLineEdit* TedaCalibrCoeffA4_20mA = nullptr;
    QLineEdit* TedaCalibrCoeffB4_20mA = nullptr;
    QLineEdit* TedaCalibrCoeffA0_5mA = nullptr;
    QLineEdit* TedaCalibrCoeffB0_5mA = nullptr;
    QLineEdit* TedaCalibrCoeffA0_20mA = nullptr;
    QLineEdit* TedaCalibrCoeffB0_20mA = nullptr;
    QPushButton* TsbCalibrCoeffRead4_20mA = nullptr;
    QPushButton* TsbCalibrCoeffWrite4_20mA = nullptr;
    QPushButton* TsbCalibrCoeffRead0_5mA = nullptr;
    QPushButton* TsbCalibrCoeffWrite0_5mA = nullptr;
    QPushButton* TsbCalibrCoeffRead0_20mA = nullptr;
    QPushButton* TsbCalibrCoeffWrite0_20mA = nullptr;

    // ------------------------------------------------- trim groups
    QGroupBox* TgrbxAdjustmentOutputCurrent4_20mA = nullptr;
    QGroupBox* TgrbxAdjustmentOutputCurrent0_5mA = nullptr;
    QGroupBox* TgrbxAdjustmentOutputCurrent0_20mA = nullptr;
    QPushButton* TsbFixedLoopCurrentAdjustment4_20mA = nullptr;
    QPushButton* TsbFixedLoopCurrentAdjustment0_5mA = nullptr;
    QPushButton* TsbFixedLoopCurrentAdjustment0_20mA = nullptr;
    QPushButton* TsbFixedLoopCurrentAdjustmentAbort4_20mA = nullptr;
    QPushButton* TsbFixedLoopCurrentAdjustmentAbort0_5mA = nullptr;
    QPushButton* TsbFixedLoopCurrentAdjustmentAbort0_20mA = nullptr;
    QPushButton* TsbAdjustmentFixedLoopCurrent4mA = nullptr;
    QPushButton* TsbAdjustmentFixedLoopCurrent20mA = nullptr;
    QPushButton* TsbAdjustmentFixedLoopCurrent0_1mA = nullptr;
    QPushButton* TsbAdjustmentFixedLoopCurrent5mA = nullptr;
    QPushButton* TsbAdjustmentFixedLoopCurrent0mA = nullptr;
    QPushButton* TsbAdjustmentFixedLoopCurrent020mA = nullptr;
    QLineEdit* TedaAdjustmentLoopCurrent4mA = nullptr;
    QLineEdit* TedaAdjustmentLoopCurrent20mA = nullptr;
    QLineEdit* TedaAdjustmentLoopCurrent0_1mA = nullptr;
    QLineEdit* TedaAdjustmentLoopCurrent5mA = nullptr;
    QLineEdit* TedaAdjustmentLoopCurrent0mA = nullptr;
    QLineEdit* TedaAdjustmentLoopCurrent020mA = nullptr;

    // The page's part of the window's start-up: the calibration groups of
    // service mode shown, the trim groups shown, no procedure, no switch,
    // the 4 mA preset chosen.
    void FormCreate(bool serviceMode);

    // The 17 presets disabled ("Другой" stays).
    void DisableCurrentPresets();
    // The presets of an output type code enabled, the others disabled.
    void EnableCurrentPresets(uint8_t outputType);
    // The nine action buttons of the page.
    void EnableLoopCurrentButtons(bool enable);
    // The current of the chosen preset, or the typed one ("Другой", which
    // shows its own box on bad text); false when nothing is chosen.
    bool GetFixedCurrentPreset(float& current);

    // The temporary output-type switch of a procedure (the port open, in
    // `action`); procedure: a calibration or trim (not a coefficient read
    // or write), which shows the range's presets afterwards.
    bool SwitchLoopCurrentOutputType(TDeviceAction& action, CurrentRange range, bool procedure);
    // Writes the saved settings back to the switched device, nowhere when
    // it is gone from its slot (a box says so); one attempt clears them.
    void RestoreLoopCurrentOutputType();

    // Whether a procedure waits for its second press, and whether the output
    // holds a switch (for the checks of tests and of the window).
    bool Calibrating(CurrentRange range) const;
    bool Adjusting(CurrentRange range) const;
    bool OutputTypeSwitched() const { return FOutputTypeSwitched; }

    // The coefficient edits of the device before are emptied.
    void DeviceSelected(bool another) override;

public slots:
    void TtbshtLoopCurrentShow();
    void TrdbtnCustomClick();
    // The handler of every one of the 17 presets.
    void TrdbtnPresetClick();
    void TsbSetFixedLoopCurrentClick();
    void TsbResetFixedLoopCurrentClick();

    void TsbFixedLoopCurrent4mAClick();
    void TsbFixedLoopCurrent20mAClick();
    void TsbFixedLoopCurrent0_1mAClick();
    void TsbFixedLoopCurrent5mAClick();
    void TsbFixedLoopCurrent0mAClick();
    void TsbFixedLoopCurrent020mAClick();
    void TsbAdjustmentFixedLoopCurrent4mAClick();
    void TsbAdjustmentFixedLoopCurrent20mAClick();
    void TsbAdjustmentFixedLoopCurrent0_1mAClick();
    void TsbAdjustmentFixedLoopCurrent5mAClick();
    void TsbAdjustmentFixedLoopCurrent0mAClick();
    void TsbAdjustmentFixedLoopCurrent020mAClick();

    void TsbCalibrCoeffRead4_20mAClick();
    void TsbCalibrCoeffRead0_5mAClick();
    void TsbCalibrCoeffRead0_20mAClick();
    void TsbCalibrCoeffWrite4_20mAClick();
    void TsbCalibrCoeffWrite0_5mAClick();
    void TsbCalibrCoeffWrite0_20mAClick();
    void TsbFixedLoopCurrentCalibration4_20mAClick();
    void TsbFixedLoopCurrentCalibration0_5mAClick();
    void TsbFixedLoopCurrentCalibration0_20mAClick();
    void TsbFixedLoopCurrentCalibrationAbort4_20mAClick();
    void TsbFixedLoopCurrentCalibrationAbort0_5mAClick();
    void TsbFixedLoopCurrentCalibrationAbort0_20mAClick();

    void TsbFixedLoopCurrentAdjustment4_20mAClick();
    void TsbFixedLoopCurrentAdjustment0_5mAClick();
    void TsbFixedLoopCurrentAdjustment0_20mAClick();
    void TsbFixedLoopCurrentAdjustmentAbort4_20mAClick();
    void TsbFixedLoopCurrentAdjustmentAbort0_5mAClick();
    void TsbFixedLoopCurrentAdjustmentAbort0_20mAClick();

private:
    // What the page's last show gave for a slot's device: an output type
    // (read, or 4-20 mA taken for a device that does not tell it), and
    // whether a read filled the output settings.
    struct OutputRead {
        bool valid = false;
        bool typeGiven = false;
        DeviceKey device;
    };
    struct CoeffRecord {
        bool valid = false;
        DeviceKey device;
        float a = 0;
        float b = 0;
        S_CalibrCoeff_LUMQ record{};
        S_CalibrCoeffWrite_LUMQ block{};
    };
    // The controls of one range, as the page builds them.
    struct RangeControls {
        QGroupBox* output;      // calibration: " Токовый выход ... "
        QGroupBox* calibration; // " Градуировка тока "
        QGroupBox* coeff;       // " Градуировочные коэффициенты "
        QPushButton* calStart;
        QPushButton* calAbort;
        QPushButton* calLow; // the point buttons
        QPushButton* calHigh;
        QLineEdit* calEditLow; // the measured currents
        QLineEdit* calEditHigh;
        QLineEdit* coeffA;
        QLineEdit* coeffB;
        QPushButton* coeffRead;
        QPushButton* coeffWrite;
        QGroupBox* adjustment; // trim: "Подстройка тока ... "
        QPushButton* adjStart;
        QPushButton* adjAbort;
        QPushButton* adjLow;
        QPushButton* adjHigh;
        QLineEdit* adjEditLow;
        QLineEdit* adjEditHigh;
    };

    void Build();
    void BuildFixedCurrentGroup(QBoxLayout* page);
    void BuildRange(CurrentRange range, QBoxLayout* calibrations, QBoxLayout* adjustments);
    void ConnectHandlers();
    // The fields of a range's controls in their order, for the named members.
    using RangeFields =
        std::tuple<QGroupBox*, QGroupBox*, QGroupBox*, QPushButton*, QPushButton*, QPushButton*,
                   QPushButton*, QLineEdit*, QLineEdit*, QLineEdit*, QLineEdit*, QPushButton*,
                   QPushButton*, QGroupBox*, QPushButton*, QPushButton*, QPushButton*, QPushButton*,
                   QLineEdit*, QLineEdit*>;
    static RangeFields Fields(const RangeControls& c);
    void NameRangeControls();
    const RangeControls& Controls(CurrentRange range) const;

    ombrel::loopcurrent::PageIdentity IdentityOf(uint8_t slot) const;

    // The action of a fixed current (the set button, the reset, the point
    // buttons): the slot of `target`, or the selected line's.
    bool SendFixedCurrent(float current, uint8_t target, const QString& text);
    void PointClick(CurrentRange range, bool adjustment, bool upper);
    void ResetProcedures();
    // A calibration or trim of any range waits for its second press on the
    // device of the selected line.
    bool ProcedureWaitsOnSelected() const;

    bool ReadCoefficients(TDeviceAction& action, CurrentRange range);
    // The range's A and B as the device's last read or write left them, in
    // its edits, when the device is the selected one.
    void ShowCoefficients(CurrentRange range, const DeviceKey& device);
    void CoeffRead(CurrentRange range);
    void CoeffWrite(CurrentRange range);
    // One two-press procedure of a range: the calibration or the trim.
    struct Procedure {
        bool& armed; // waits for its second press
        DeviceKey& device;
        QPushButton* start;
        QPushButton* abort;
        QPushButton* low; // the point buttons
        QPushButton* high;
        QLineEdit* editLow; // the measured currents
        QLineEdit* editHigh;
    };
    Procedure ProcedureOf(CurrentRange range, bool adjustment);
    // The action of a press: the device the procedure began with, once armed.
    static DeviceActionOptions PressOptions(const Procedure& p);
    // A press up to its commands: the selection (first press), the guards,
    // the measured currents and the device it began with (second press),
    // then the action begun and the page's buttons locked. False: the press
    // ends here.
    bool BeginPress(CurrentRange range, const Procedure& p, TDeviceAction& action,
                    float& measuredLow, float& measuredHigh);
    // The procedure waits for its second press; the prompt says what to do.
    void Arm(CurrentRange range, const Procedure& p, const char* startCaption,
             const char* closingWord, const char* boxCaption);
    // The procedure back to idle, the output type restored; returns the
    // device it concerned.
    DeviceKey EndProcedure(const Procedure& p);
    // The calibration guard: false (and the box) while another range's
    // calibration waits.
    bool CalibrationGuard(CurrentRange own);
    void Calibration(CurrentRange range);
    // leaveFixed: the output may stand at a fixed point.
    void CalibrationAbort(CurrentRange range, bool leaveFixed);
    void Adjustment(CurrentRange range);
    void AdjustmentAbort(CurrentRange range);
    // The slot a procedure of the range talks to.
    uint8_t ProcedureSlot(CurrentRange range, bool adjustment) const;

    // One entry per range, and the 17 presets in the order of their table.
    std::array<RangeControls, ombrel::loopcurrent::kRangeCount> FRanges{};
    std::array<QRadioButton*, ombrel::loopcurrent::kPresetCount> FPresets{};

    bool FServiceMode = false;
    std::array<bool, ombrel::loopcurrent::kRangeCount> FCalibrating{};
    std::array<bool, ombrel::loopcurrent::kRangeCount> FAdjusting{};
    std::array<DeviceKey, ombrel::loopcurrent::kRangeCount> FCalibrationDevice{};
    std::array<DeviceKey, ombrel::loopcurrent::kRangeCount> FAdjustmentDevice{};

    bool FOutputTypeSwitched = false;
    DeviceKey FSwitchedDevice;
    uint8_t FSavedOutputType = 0;
    uint8_t FSavedAlarmLevel = 0;
    float FSavedAlarmLow = 0;
    float FSavedAlarmHigh = 0;

    std::array<OutputRead, 64> FOutputRead{};
    std::array<std::array<CoeffRecord, ombrel::loopcurrent::kRangeCount>, 64> FCoeffRecords{};
    // The device whose coefficients each range's edits show (unbound: none).
    std::array<DeviceKey, ombrel::loopcurrent::kRangeCount> FCoeffShownFor{};
};
