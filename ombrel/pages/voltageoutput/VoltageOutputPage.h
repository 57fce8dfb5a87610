// The voltage-output page ("Унифицированный сигнал"): the voltage output of
// the 0xE330, its trim and its calibration.
//
// Uses of the main window: the selected slot and its device object, the
// device action, the result checks and the service mode.
#pragma once

#include "DevicePage.h"

class QGroupBox;

class TVoltageOutputPage : public TDevicePage {
    Q_OBJECT
public:
    TVoltageOutputPage(TTMainForm& form, QWidget* sheet);

    QGroupBox* TgrbxOutputVoltage = nullptr;

    // The page's part of the window's start-up: the calibration group in
    // service mode only.
    void FormCreate(bool serviceMode);

private:
    void Build();
};
