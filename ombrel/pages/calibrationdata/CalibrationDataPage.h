// The calibration-data page of service mode ("ОРН-47KR"): the ADC codes and
// the checksummed calibration-data pages of the 0xF962.
//
// Uses of the main window: the selected slot and its device object, the
// device action, the result checks and the unit lists; the main window tells
// it of each device selection.
#pragma once

#include "DevicePage.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TCalibrationDataPage : public TDevicePage {
    Q_OBJECT
public:
    TCalibrationDataPage(TTMainForm& form, QWidget* sheet);

    // Group "Версия ПО": the software revision and the firmware version
    // (filled by the device selection).
    QLabel* TLblHARTversionSoftValue = nullptr;
    QLabel* TLblMetrologyVersionSoftValue = nullptr;

    // Prepares the page at start-up; its unit box takes the unit codes of
    // the section "ORN_47KR_UNIT_CODE", so it runs after the settings are
    // loaded.
    void InitCalibrationDataPage();

    // A device of the list was selected. Until the first read the page keeps
    // what it shows (the start-up values commission a blank transmitter);
    // after a read, another device than the one selected before finds the
    // page as a failed read leaves it, so a write sends nothing until its
    // own read.
    void DeviceSelected(bool another) override;

    QGroupBox* TgrbxSensorORN47KR = nullptr;
    QLineEdit* TedaSerialSensorORN47KR = nullptr;
    QLineEdit* TedaCoeffCorrPORN47KR = nullptr;
    QLineEdit* TedaCoeffCorrTORN47KR = nullptr;
    QLineEdit* TedaMinLimitORN47KR = nullptr;
    QLineEdit* TedaMaxLimitORN47KR = nullptr;
    QGroupBox* TgrbxDeviceORN47KR = nullptr;
    QLineEdit* TedaMinDiapTransform = nullptr;
    QLineEdit* TedaMaxDiapTransform = nullptr;
    QLineEdit* TedaOffsetNullP = nullptr;
    QLineEdit* TedaScaleP = nullptr;
    QLabel* LabelCoeffCurrentOffset = nullptr;
    QLineEdit* TedaCoeffCurrentOffset = nullptr;
    QLabel* LabelCoeffCurrentScale = nullptr;
    QLineEdit* TedaCoeffCurrentScale = nullptr;
    QLineEdit* TedaTimeDamping = nullptr;
    QLineEdit* TedaSerialDeviceORN47KR = nullptr;
    QComboBox* TcmbxUnit = nullptr;
    QComboBox* TcmbxBlockingReedSwitch = nullptr;
    QGroupBox* TgrbxADCGainORN47KR = nullptr;
    QComboBox* TcmbxORN47KRADCGain0 = nullptr;
    QComboBox* TcmbxORN47KRADCGain1 = nullptr;
    QGroupBox* TgrbxTWsORN47KR = nullptr;
    QGroupBox* TgrbxMORN47KR = nullptr;
    QGroupBox* TgrbxSORN47KR = nullptr;
    QLineEdit* TedaORN47KRM0 = nullptr;
    QLineEdit* TedaORN47KRM1 = nullptr;
    QLineEdit* TedaORN47KRS0 = nullptr;
    QLineEdit* TedaORN47KRS1 = nullptr;
    QLineEdit* TedaORN47KRS2 = nullptr;
    QLineEdit* TedaORN47KRS3 = nullptr;
    QGroupBox* TgrbxABCDEFORN47KR = nullptr;
    QTableWidget* AdvStringGridORN47KR = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* TedadPCode = nullptr;
    QLineEdit* TedadTCode = nullptr;
    QLineEdit* TedadP = nullptr;
    QLineEdit* TedadT = nullptr;
    QGroupBox* TgrbxDeviceActionORN47KR = nullptr;
    QPushButton* TsbReadDeviceParametersORN47KR = nullptr;
    QPushButton* TsbWriteDeviceParametersORN47KR = nullptr;

public slots:
    void TsbReadDeviceParametersORN47KRClick();
    void TsbWriteDeviceParametersORN47KRClick();
    void TtbshtORN47KRShow();

private:
    // The float inputs: the eleven page-0 floats, M0, M1, S0..S3, then the
    // 16 table cells row by row.
    static constexpr int kFloatInputs = 11 + 6 + 16;

    void BuildOrn47krPage();
    // The values of a blank transmitter; the ADC edits empty.
    void ShowStartUpValues();
    void LockCalibrationDataPage();
    void UnlockCalibrationDataPage();
    void ClearPage0();
    void ClearPages12();
    // The page as a read that reached no page leaves it, the ADC codes
    // emptied too.
    void ShowNothingRead();
    QLineEdit* FloatEdit(int input) const;
    QString FloatText(int input) const;
    void ShowFloat(int input, float value);
    std::optional<float> FloatOfInput(int input, uint8_t slot) const;
    // The box of a value that does not convert, the page unlocked and the
    // focus on the input.
    void RefuseWidget(QWidget* widget);
    void RefuseInput(int input);

    TShownFloats FShown{kFloatInputs};
    // The device the shown floats were read from (expanded type and device
    // identifier, as command 0 gives them).
    std::array<uint8_t, 5> FShownDevice{};
    // A read has run since the program started: the start-up values are gone.
    bool FReadRun = false;
};
