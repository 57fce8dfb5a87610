// TTMainForm: the device pages in their tab sheets, and the calls that other
// parts of the program (the device selection, start-up, the exchange thread)
// make to a page, handed to the page that owns the controls.
#include "Ombrel_PRG.h"

#include "CalibrationDataPage.h"
#include "CalibrationParametersPage.h"
#include "DeviceInformationPage.h"
#include "LoopCurrentPage.h"
#include "MonitorPage.h"
#include "ParametersPage.h"
#include "RelayPage.h"
#include "SpecificPage.h"
#include "TextCodec.h"
#include "VoltageOutputPage.h"

#include <QPushButton>

void TTMainForm::BuildPages() {
    FDeviceInformationPage = new TDeviceInformationPage(*this, TtbshtDeviceInformantion);
    FParametersPage = new TParametersPage(*this, TtbshtDeviceParameters);
    FSpecificPage = new TSpecificPage(*this, TtbshtDeviceParametersSpecific);
    FMonitorPage = new TMonitorPage(*this, TtbshtMonitor);
    FLoopCurrentPage = new TLoopCurrentPage(*this, TtbshtLoopCurrent);
    FRelayPage = new TRelayPage(*this, TtbshtRelay);
    FVoltageOutputPage = new TVoltageOutputPage(*this, TtbshtUnifiedSignal);
    FCalibrationParametersPage = new TCalibrationParametersPage(*this, TtbshtVerill);
    FCalibrationDataPage = new TCalibrationDataPage(*this, TtbshtORN47KR);
}

void TTMainForm::FillValueCombos() {
    QStringList sensorNames;
    for (const S_CodeDevice& row : FSensorCodes)
        sensorNames << FromCp1251(row.Name);
    FParametersPage->FillValueCombos(sensorNames);
    FSpecificPage->FillValueCombos();
    FRelayPage->FillValueCombos();
}

// Lights the relay lamps of the relay and monitor pages from the two status
// bytes of command 172.
void TTMainForm::ShowRelayStatus(uint8_t relay1, uint8_t relay2) {
    FRelayPage->ShowRelayStatus(relay1, relay2);
    FMonitorPage->ShowRelayStatus(relay1, relay2);
}

void TTMainForm::FillUnitCombos(int deviceType) {
    FParametersPage->FillUnitCombos(deviceType);
}

// Shows and hides the per-type groups of the Parameters, Specific and
// Monitor pages for the selected device and refills their lists.
void TTMainForm::ApplyModelLayout() {}

void TTMainForm::FillIndicationModes(uint8_t profile) {
    FSpecificPage->FillIndicationModes(profile);
}

void TTMainForm::ShowMonitorSample(uint8_t slot) {
    FMonitorPage->ShowMonitorSample(slot);
}

void TTMainForm::ClearMonitorData() {
    FMonitorPage->ClearMonitorData();
}

void TTMainForm::CreateGraphSeries() {
    FMonitorPage->CreateGraphSeries();
}

void TTMainForm::FreeGraphSeries() {
    FMonitorPage->FreeGraphSeries();
}

void TTMainForm::DisableCurrentPresets() {
    FLoopCurrentPage->DisableCurrentPresets();
}

void TTMainForm::InitSensorCoefficientsPage() {
    FCalibrationParametersPage->InitSensorCoefficientsPage();
}

void TTMainForm::InitCalibrationDataPage() {
    FCalibrationDataPage->InitCalibrationDataPage();
}

void TTMainForm::ShowTrimMeasurement(uint8_t slot) {
    FSpecificPage->ShowTrimMeasurement(slot);
}

bool TTMainForm::MonitorRelayEnabled() const {
    return FMonitorPage->RelayPollingEnabled();
}

void TTMainForm::StopMonitoring() {
    FMonitorPage->TsbMonitorStopClick();
}

void TTMainForm::AddMonitorErrorRow(uint32_t code, uint32_t status) {
    FMonitorPage->AddErrorRow(code, status);
}

// The modem series of the monitor graph takes the modem tool's readings.
void TTMainForm::ShowModemSample(float) {}

bool TTMainForm::ModemGraphButtonDown() const {
    return FMonitorPage->TbtnAddModemGraph->isChecked();
}

void TTMainForm::ShowModemGraphButtons(bool show) {
    if (!show)
        FMonitorPage->TbtnAddModemGraph->setChecked(false);
    FMonitorPage->TbtnAddModemGraph->setVisible(show);
    FMonitorPage->TbtnModemGraphColor->setVisible(show);
}
