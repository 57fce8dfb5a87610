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
#include "StandardDialogs.h"
#include "TextCodec.h"
#include "VoltageOutputPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

namespace {

// The texts of a list that the model layout names, from the value tables of
// a device object.
QStringList ValueListTexts(ombrel::ValueList list, const CHARTDevice& device) {
    using ombrel::ValueList;
    if (list == ValueList::ProtectStates)
        return {"Включена", "Отключена"};
    if (list == ValueList::ManualAdjustments)
        return {"Запрещена", "Разрешена"};
    struct Source {
        ValueList list;
        const CHARTDevice::Table CHARTDevice::*table;
        std::size_t skipLast = 0; // rows left out at the end
        int skipCode = -1;        // the code of a row left out
    };
    static const Source kSources[] = {
        {ValueList::AlarmSelectionsFirstThree, &CHARTDevice::FAlarmSelections, 2},
        {ValueList::AlarmSelections, &CHARTDevice::FAlarmSelections},
        {ValueList::CurrentErrorLevels, &CHARTDevice::FCurrentErrorLevels},
        {ValueList::HoldTypes, &CHARTDevice::FHoldTypes},
        {ValueList::SensorPolarities, &CHARTDevice::FSensorPolarities},
        {ValueList::SensorPrinciples, &CHARTDevice::FSensorPrinciples},
        {ValueList::PressureSensorKinds, &CHARTDevice::FPressureSensorKinds},
        {ValueList::VisualSearchTypes, &CHARTDevice::FVisualSearchTypes},
        {ValueList::RelayTestModesWithoutTest, &CHARTDevice::FRelayTestModes, 0, 3},
        {ValueList::TransferFunctions, &CHARTDevice::FTransferFunctions},
        {ValueList::Profiles, &CHARTDevice::FProfiles},
        {ValueList::SetpointRelayTypes, &CHARTDevice::FSetpointRelayTypes},
        {ValueList::AlarmRelayActivations, &CHARTDevice::FAlarmRelayActivations},
        {ValueList::RelayPowerUpStates, &CHARTDevice::FRelayPowerUpStates},
    };
    QStringList texts;
    for (const Source& source : kSources) {
        if (source.list != list)
            continue;
        const CHARTDevice::Table& table = device.*source.table;
        for (std::size_t i = 0; i + source.skipLast < table.size(); ++i)
            if (table[i].Code != source.skipCode)
                texts << FromCp1251(table[i].Text);
    }
    return texts;
}

} // namespace

void TTMainForm::BuildPages() {
    TOpenDialog = new TFileDialog(this);
    TSaveDialog = new TFileDialog(this, true);
    CraphColorDialog = new TColorDialog(this);
    CraphPrintDialog = new TPrintDialog(this);
    FDeviceInformationPage = new TDeviceInformationPage(*this, TtbshtDeviceInformantion);
    FParametersPage = new TParametersPage(*this, TtbshtDeviceParameters);
    FSpecificPage = new TSpecificPage(*this, TtbshtDeviceParametersSpecific);
    FMonitorPage = new TMonitorPage(*this, TtbshtMonitor);
    FLoopCurrentPage = new TLoopCurrentPage(*this, TtbshtLoopCurrent);
    FRelayPage = new TRelayPage(*this, TtbshtRelay);
    FVoltageOutputPage = new TVoltageOutputPage(*this, TtbshtUnifiedSignal);
    FCalibrationParametersPage = new TCalibrationParametersPage(*this, TtbshtVerill);
    FCalibrationDataPage = new TCalibrationDataPage(*this, TtbshtORN47KR);
    // A list is never narrower than its widest item, whenever its items
    // change.
    for (QComboBox* combo : TPageControlWork->findChildren<QComboBox*>()) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        QSizePolicy policy = combo->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Minimum);
        combo->setSizePolicy(policy);
    }

    TimerShowPageCurrent = new QTimer(this);
    TimerShowPageCurrent->setObjectName("TimerShowPageCurrent");
    TimerShowPageCurrent->setInterval(100);
    TimerShowPageCurrent->setSingleShot(true);
    connect(TimerShowPageCurrent, &QTimer::timeout, this, &TTMainForm::TimerShowPageCurrentTimer);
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
    QCoreApplication::processEvents();
}

void TTMainForm::FillUnitCombos(int deviceType) {
    FParametersPage->FillUnitCombos(deviceType);
}

// Shows and hides the per-type groups of the Parameters, Specific, relay,
// monitor and connection tabs for the selected device and refills their
// lists; each page's controls take their state by name, so a page that is
// not built yet simply has nothing to take.
void TTMainForm::ApplyModelLayout() {
    const uint8_t slot = SelectedSlot();
    if (slot >= kSlotCount) {
        ApplyControlPlan(ombrel::NoDevicePagesLayout().controls);
        return;
    }
    ombrel::ModelLayoutInputs in;
    in.type = DeviceTypeOf(slot);
    in.revisions = RevisionsOf(slot);
    in.serviceMode = FServiceMode != 0;
    const ombrel::ModelPagesLayout layout = ombrel::ComputeModelPagesLayout(in);
    ApplyControlPlan(layout.controls);
    FHoldInputsEnabled = layout.holdInputsEnabled ? 1 : 0;
    for (const ombrel::ListFill& fill : layout.lists) {
        auto* combo = findChild<QComboBox*>(QString::fromStdString(fill.combo));
        if (!combo)
            continue;
        combo->clear();
        combo->addItems(ValueListTexts(fill.list, FDevices[slot]));
        combo->setCurrentIndex(fill.selectFirst && combo->count() > 0 ? 0 : -1);
    }
}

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

void TTMainForm::ShowTrimMeasurement(uint8_t slot, bool polled) {
    FSpecificPage->ShowTrimMeasurement(slot, polled);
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

void TTMainForm::AddModemSample(float value) {
    FMonitorPage->AddModemSample(value);
}

void TTMainForm::ResetModemGraphButton() {
    FMonitorPage->ResetModemGraphButton();
}

void TTMainForm::SetLoopCurrentOutputOn(bool on) {
    FLoopCurrentOutputOn = on;
}

void TTMainForm::EnableTimerShowPageCurrent() {
    TimerShowPageCurrent->start();
}

void TTMainForm::TimerShowPageCurrentTimer() {
    TimerShowPageCurrent->stop();
    SetTabSheetVisible(TtbshtLoopCurrent, FLoopCurrentOutputOn);
}

// The modem series of the monitor graph takes the modem tool's readings.
void TTMainForm::ShowModemSample(float value) {
    AddModemSample(value);
}

bool TTMainForm::ModemGraphButtonDown() const {
    return FMonitorPage->TbtnAddModemGraph->isChecked();
}

void TTMainForm::ShowModemGraphButtons(bool show) {
    // Hidden: the button goes up and the modem series with it.
    if (!show)
        ResetModemGraphButton();
    FMonitorPage->TbtnAddModemGraph->setVisible(show);
    FMonitorPage->TbtnModemGraphColor->setVisible(show);
}
