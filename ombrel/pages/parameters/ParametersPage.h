// The Parameters page: range, damping, transfer function, the units of the
// four dynamic variables, and by model the sensor of the temperature
// transmitters, the measurement profile, the chamber polarity and the peak
// detector.
//
// Uses of the main window: the selected slot and its device object, the
// device action, the result checks, the settings, the unit lists and the
// sensor codes.
#pragma once

#include "DevicePage.h"

#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class TParametersPage : public TDevicePage {
    Q_OBJECT
public:
    TParametersPage(TTMainForm& form, QWidget* sheet);

    QComboBox* TcmbxPV_transfer_func = nullptr;
    QComboBox* TcmbxVarSlot0 = nullptr;
    QComboBox* TcmbxVarSlot1 = nullptr;
    QComboBox* TcmbxVarSlot2 = nullptr;
    QComboBox* TcmbxVarSlot3 = nullptr;
    QGroupBox* TgrbxDescriptionSensor = nullptr;
    QComboBox* TcmbxDeviceType = nullptr;
    QComboBox* TcmbxSchemeConnectType = nullptr;
    QComboBox* TcmbxHCXType = nullptr;
    QComboBox* TcmbxSensorType = nullptr;
    // The measurement profile of the two-relay device.
    QLabel* TlblProfile = nullptr;
    QComboBox* TcmbxProfile = nullptr;
    QGroupBox* TgrbxPolarityCameras = nullptr;
    QGroupBox* TgrbxPeakDetector = nullptr;
    QLineEdit* TedaPressureSensorDown = nullptr;
    QLineEdit* TedaPressureSensorUp = nullptr;
    QLineEdit* TedaPressureConversionDown = nullptr;
    QLineEdit* TedaPressureConversionUp = nullptr;
    QLineEdit* TedaTempSensorDown = nullptr;
    QLineEdit* TedaTempSensorUp = nullptr;
    QLineEdit* TedaTempDeviceUp = nullptr;

    // The page's part of the window's start-up: the lists from the value
    // tables (sensorNames: the sensor code table's names), the groups hidden.
    void FillValueCombos(const QStringList& sensorNames);
    void FormCreate();
    // The unit boxes for a device type.
    void FillUnitCombos(int deviceType);

private:
    void Build();
};
