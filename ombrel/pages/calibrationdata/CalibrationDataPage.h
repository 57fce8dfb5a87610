// The calibration-data page of service mode ("ОРН-47KR"): the ADC codes and
// the checksummed calibration-data pages of the 0xF962.
//
// Uses of the main window: the selected slot and its device object, the
// device action, the result checks and the unit lists.
#pragma once

#include "DevicePage.h"

class QLabel;

class TCalibrationDataPage : public TDevicePage {
    Q_OBJECT
public:
    TCalibrationDataPage(TTMainForm& form, QWidget* sheet);

    // Group "Версия ПО": the software revision and the firmware version
    // (filled by the device selection).
    QLabel* TLblHARTversionSoftValue = nullptr;
    QLabel* TLblMetrologyVersionSoftValue = nullptr;

    // Prepares the page at start-up; its unit box takes the unit codes of
    // the eleventh unit list, so it runs after the settings are loaded.
    void InitCalibrationDataPage();
};
