// The sensor calibration-parameter page of service mode ("ВЕРИЛЛ-36"): the
// calibration parameters of a sensor, read and written, and the coefficient
// file.
//
// Uses of the main window: the selected slot and its device object, the
// device action, the result checks and the editing mode.
#pragma once

#include "DevicePage.h"

class TCalibrationParametersPage : public TDevicePage {
    Q_OBJECT
public:
    TCalibrationParametersPage(TTMainForm& form, QWidget* sheet);

    // Prepares the page at start-up (date, grid, combo items).
    void InitSensorCoefficientsPage();
};
