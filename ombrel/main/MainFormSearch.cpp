// TTMainForm: the device search (the address walk on the exchange thread, or
// the broadcast search for a device activated by hand), the device list's
// lines and slots, and the connection controls during a search.
#include "Ombrel_PRG.h"

#include "MonitorPage.h"

#include "DeviceAction.h"
#include "TextCodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr uint8_t kSlots = 64;

} // namespace

void TTMainForm::TsbSearchDevicesClick() {
    if (!CheckExchangeIdle())
        return;
    if (TlbxDevicesList->count() > 0 &&
        MessageBoxCentered(this, "Обновить список приборов?", "Поиск",
                           MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;

    setWindowTitle(FMainCaption);
    TsbStopSearch->setEnabled(true);
    TsbStopSearch->show();
    ResetFieldDeviceStatusLamps();
    ResetAdditionalStatusLamps();
    LockConnectionControls();
    ResetDeviceSlots();
    ClearDeviceIdentity();
    ClearMonitorData();
    TlbxDevicesList->clear();
    TProgressBarExchange->setRange(1, kSlots);
    FSearchMode = 1;
    UpdateModemPortCommands();

    if (!BroadcastCheckBox->isChecked()) {
        // The walk ends through TsbStopSearchClick, from the thread's last
        // call or from the stop button.
        StartExchangeThread();
        if (!FThreadRunning)
            TsbStopSearchClick();
        return;
    }

    // The broadcast search, on the main thread with slot 0. It holds the port
    // like every device action; the selection of the device found is an
    // action of its own and runs after the port is free again.
    FExchangeBusy = ConnectDevice(0) ? 1 : 0;
    CHARTDevice& device = FDevices[0];
    bool found = false;
    // Only a device activated by hand answers command 73; with a port that
    // did not open it fails too. Either way silently.
    if (device.FindDevice()) {
        uint8_t pollingAddress = 0;
        uint8_t loopCurrentMode = 0;
        const bool addressRead =
            device.C7_ReadLoopConfiguration(&pollingAddress, &loopCurrentMode) != 0;
        if (CheckCommandResult(0, false)) {
            // The device is listed at its own polling address, where the
            // selection's command 0 reaches it; slot 0 when it did not say.
            const uint8_t slot = addressRead && pollingAddress < kSlots ? pollingAddress : 0;
            AddDeviceToList(slot, static_cast<int>(device.GetDevID()));
            FDevices[slot].FFound = 1;
            found = true;
        }
    }
    DisconnectDevice();
    FExchangeBusy = 0;
    if (found) {
        TlbxDevicesList->setCurrentRow(0);
        TlbxDevicesListClick();
    }
    FSearchMode = 0;
    UpdateModemPortCommands();
    UnlockConnectionControls();
}

void TTMainForm::TsbStopSearchClick() {
    StopExchangeThread();
    // The stop button waits for the walk to end, and the walk's last call
    // runs this handler on its own; then the search is over already and its
    // first device has been read.
    if (!FSearchMode)
        return;
    SetProgressPosition(TProgressBarExchange, 0);
    TMainFormStatusBar->setPanelText(3, QString());
    if (TlbxDevicesList->count() > 0) {
        TlbxDevicesList->setCurrentRow(0);
        TlbxDevicesListClick();
    }
    FSearchMode = 0;
    UpdateModemPortCommands();
    UnlockConnectionControls();
    FMonitorPage->TsbClearMonitorDataClick();
    QCoreApplication::processEvents();
}

void TTMainForm::AddDeviceToList(uint8_t slot, int deviceType) {
    if (slot >= kSlots)
        return;
    CHARTDevice& device = FDevices[slot];
    if (deviceType < 0)
        deviceType = static_cast<int>(device.GetDevID());
    const std::string line = ZeroPadded(slot, 2) + " - " + DeviceTypeName(deviceType);
    TlbxDevicesList->addItem(FromCp1251(line));
    device.FListIndex = static_cast<uint8_t>(TlbxDevicesList->count() - 1);
}

void TTMainForm::LockConnectionControls() {
    TcmbHARTPortName->setEnabled(false);
    TsbSearchDevices->setEnabled(false);
    TsbPollingAddressWrite->setEnabled(false);
    SetControlColor(TcmbHARTPortName, clBtnFace);
    QCoreApplication::processEvents();
}

void TTMainForm::UnlockConnectionControls() {
    TcmbHARTPortName->setEnabled(true);
    // Only a selected line names a device (index -1 would find the first
    // unlisted slot).
    const int index = TlbxDevicesList->currentRow();
    const uint8_t slot = index >= 0 ? DeviceSlotOfListIndex(index) : ombrel::kNoSlot;
    if (slot != ombrel::kNoSlot)
        TsbPollingAddressWrite->setEnabled(FDevices[slot].GetDevID() != ombrel::kTypeF962);
    TsbStopSearch->setEnabled(false);
    TsbStopSearch->hide();
    TsbSearchDevices->setEnabled(true);
    TsbSearchDevices->show();
    SetControlColor(TcmbHARTPortName, clWindow);
    QCoreApplication::processEvents();
}

void TTMainForm::ResetDeviceSlots() {
    // A new search may find other devices at the same addresses.
    TellPagesOfSelection(ombrel::kNoSlot);
    for (CHARTDevice& device : FDevices) {
        device.FFound = 0;
        device.FListIndex = ombrel::kNoSlot;
    }
}
