// The loop-current page: the fixed output current, the output coefficients
// and the calibration and adjustment of the current output.
//
// Uses of the main window: the selected slot and its device object, the
// device action, the result checks and the service mode.
#pragma once

#include "DevicePage.h"

class QGroupBox;
class QRadioButton;

class TLoopCurrentPage : public TDevicePage {
    Q_OBJECT
public:
    TLoopCurrentPage(TTMainForm& form, QWidget* sheet);

    QRadioButton* Trdbtn4_0mA = nullptr;
    QGroupBox* TgrbxOutputCurrent4_20mA = nullptr;
    QGroupBox* TgrbxOutputCurrent0_5mA = nullptr;
    QGroupBox* TgrbxOutputCurrent0_20mA = nullptr;
    QGroupBox* TgrbxAdjustmentOutputCurrent4_20mA = nullptr;
    QGroupBox* TgrbxAdjustmentOutputCurrent0_5mA = nullptr;
    QGroupBox* TgrbxAdjustmentOutputCurrent0_20mA = nullptr;

    // The page's part of the window's start-up: the calibration groups of
    // service mode shown, the adjustment groups shown, 4 mA chosen.
    void FormCreate(bool serviceMode);
    // Disables the fixed-current presets.
    void DisableCurrentPresets();

private:
    void Build();
};
