// The Specific page: the model-specific settings of the maker's devices
// (output and alarm currents, hold, square-root relation, indication,
// protection, zeroing, offset scales, the reed-switch lock of the 0xF962),
// and the groups of the sensor trims, the factory settings, the cold-junction
// calibration and the indication test.
//
// Uses of the main window: the selected slot and its device object, the
// device action, the result checks, the settings and the exchange thread
// (the live measurement of the range and zero trims).
#pragma once

#include "DevicePage.h"

#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TSpecificPage : public TDevicePage {
    Q_OBJECT
public:
    TSpecificPage(TTMainForm& form, QWidget* sheet);

    QComboBox* TcmbxCurrentOutType = nullptr;
    QComboBox* TcmbxCurrentErrorLevel = nullptr;
    QLabel* TlblHoldType = nullptr;
    QComboBox* TcmbxHoldType = nullptr;
    QLabel* TlblHoldDuration = nullptr;
    QLineEdit* TedaHoldDuration = nullptr;
    QComboBox* TcmbxLinearization = nullptr;
    QComboBox* TcmbxThresholdCutoff = nullptr;
    QComboBox* TcmbxIndicationRegime = nullptr;
    QComboBox* TcmbxNumberOfSign = nullptr;
    QComboBox* TcmbxWriteProtection = nullptr;
    QComboBox* TcmbxMagneticReed = nullptr;
    QComboBox* TcmbxButton = nullptr;
    QGroupBox* TgrbxCalibrationKXC = nullptr;
    QPushButton* TspbCalibrationKXCStart = nullptr;
    QPushButton* TspbCalibrationKXCStop = nullptr;
    QGroupBox* TgrbxDetailedStatusORN47KR = nullptr;
    QGroupBox* TgrbxReedSwitchORN47KR = nullptr;
    QComboBox* TcmbxBlockingReedSwitchORN47KR = nullptr;
    // The live value of the range and zero trims and its unit.
    QLineEdit* TedaMeasurePV_Val = nullptr;
    QLabel* TlblDiapValueEngCode = nullptr;

    // The page's part of the window's start-up.
    void FillValueCombos();
    void FormCreate();
    // Refills the indication modes for a measurement profile.
    void FillIndicationModes(uint8_t profile);
    // The slot's last command-1 value and unit in the live display of the
    // range and zero trims.
    void ShowTrimMeasurement(uint8_t slot);

public slots:
    // Cancels the two-point sensor trim.
    void TsbTransducerTrimProcedureStopClick();
    // Cancels the range and zero trims (and stops their measurement).
    void TsbTransducerDiapProcedureStopClick();

private:
    void Build();
};
