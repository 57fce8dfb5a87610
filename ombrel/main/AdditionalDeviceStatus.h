// The additional device status window: the bytes of command 48 as lamps, a
// fixed column for the standard status bytes and a device page for the
// maker's bytes. Created once, hidden and shown; never freed before exit.
#pragma once

#include "AdditionalStatusDecode.h"
#include "VclControls.h"

#include <QWidget>

#include <array>

class QCloseEvent;
class QLabel;
class QShowEvent;
class QTabWidget;

class TTFormAdditionalDeviceStatus : public QWidget {
    Q_OBJECT
public:
    // Becomes the global instance TFormAdditionalDeviceStatus while it lives.
    explicit TTFormAdditionalDeviceStatus(QWidget* owner = nullptr);
    ~TTFormAdditionalDeviceStatus() override;

    // Lines the lamps up, puts them out, shows only the write-protection
    // lamp of the left column and selects the empty page.
    void FormCreate();
    // Hides the panel; the window itself is hidden, not freed.
    void FormClose();

    // Every lamp unlit: fill clBtnFace, outline clGray, regular text.
    void ResetLamps();
    // Shows the lamps and the page of a display and, unless the device asks
    // for a restart, lights its lamps.
    void ShowDisplay(const ombrel::AdditionalStatusDisplay& display);

    // The lamps and their labels in the order of ombrel::AdditionalLamp.
    std::array<TShape*, ombrel::kAdditionalLampCount> Lamps() const;
    std::array<QLabel*, ombrel::kAdditionalLampCount> LampLabels() const;

    QWidget* TpnlAdditionalDeviceStatus = nullptr;
    QWidget* Panel1 = nullptr;
    QTabWidget* TpcDeviceAdditStatuses = nullptr;
    QWidget* TtbshtEmpty = nullptr;
    QWidget* TtbshtWSK = nullptr;
    TShape* TshpDeviceVariableAlert = nullptr;
    QLabel* TlblDeviceVariableAlert = nullptr;
    TShape* TshpCriticalPowerFailure = nullptr;
    QLabel* TlblCriticalPowerFailure = nullptr;
    TShape* TshpMaintenanceRequired = nullptr;
    QLabel* TlblMaintenanceRequired = nullptr;
    TShape* TshpSimulationActive = nullptr;
    QLabel* TlblSimulationActive = nullptr;
    TShape* TshpNonVolatileMemoryDefect = nullptr;
    QLabel* TlblNonVolatileMemoryDefect = nullptr;
    TShape* TshpVolatileMemoryDefect = nullptr;
    QLabel* TlblVolatileMemoryDefect = nullptr;
    TShape* TshpWatchdogResetExecuted = nullptr;
    QLabel* TlblWatchdogResetExecuted = nullptr;
    TShape* TshpVoltageConditionsOutofRange = nullptr;
    QLabel* TlblVoltageConditionsOutofRange = nullptr;
    TShape* TshpEnvironmentalConditionsOutofRange = nullptr;
    QLabel* TlblEnvironmentalConditionsOutofRange = nullptr;
    TShape* TshpElectronicDefect = nullptr;
    QLabel* TlblElectronicDefect = nullptr;
    TShape* TshpDeviceConfigLocked = nullptr;
    QLabel* TlblDeviceConfigLocked = nullptr;
    TShape* TshpPowFail = nullptr;
    QLabel* TlblPowFail = nullptr;
    TShape* TshpRAM = nullptr;
    QLabel* TlblRAM = nullptr;
    TShape* TshpSystem = nullptr;
    QLabel* TlblSystem = nullptr;
    TShape* TshpNotReady = nullptr;
    QLabel* TlblNotReady = nullptr;
    TShape* TshpCUT_K1_K2 = nullptr;
    QLabel* TlblCUT_K1_K2 = nullptr;
    TShape* TshpCUT_K1_K3 = nullptr;
    QLabel* TlblCUT_K1_K3 = nullptr;
    TShape* TshpCUT_K3_K4 = nullptr;
    QLabel* TlblCUT_K3_K4 = nullptr;
    TShape* TshpCOMP_ERR = nullptr;
    QLabel* TlblCOMP_ERR = nullptr;
    TShape* TshpTrim = nullptr;
    QLabel* TlblTrim = nullptr;
    TShape* TshpADCError = nullptr;
    QLabel* TlblADCError = nullptr;
    TShape* TshpCurrentNotStable = nullptr;
    QLabel* TlblCurrentNotStable = nullptr;
    TShape* TshpSensorBreak = nullptr;
    QLabel* TlblSensorBreak = nullptr;
    TShape* TshpP_Range_Overrange = nullptr;
    QLabel* TlblP_Range_Overrange = nullptr;
    TShape* TshpP_Limits_Overrange = nullptr;
    QLabel* TlblP_Limits_Overrange = nullptr;
    TShape* TshpTsens_Limits_Overrange = nullptr;
    QLabel* TlblTsens_Limits_Overrange = nullptr;
    TShape* TshpTdev_Limits_Overrange = nullptr;
    QLabel* TlblTdev_Limits_Overrange = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Sizes the two columns, and the window, to their longest lamp text.
    void FitColumnsToTexts();
};

extern TTFormAdditionalDeviceStatus* TFormAdditionalDeviceStatus;
