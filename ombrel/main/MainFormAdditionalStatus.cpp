// TTMainForm: the additional device status (command 48) in its window and,
// for the one-relay device, on the monitor page's relay lamps.
#include "Ombrel_PRG.h"

#include "AdditionalDeviceStatus.h"
#include "AdditionalStatusDecode.h"
#include "MonitorPage.h"

#include <QCoreApplication>

// With no line selected, SelectedSlot gives kNoSlot, so the overload clears only the status
// window's lamps and leaves the monitor page alone.
void TTMainForm::ResetAdditionalStatusLamps() {
    ResetAdditionalStatusLamps(SelectedSlot());
}

void TTMainForm::ResetAdditionalStatusLamps(uint8_t slot) {
    if (TFormAdditionalDeviceStatus)
        TFormAdditionalDeviceStatus->ResetLamps();
    // Only the kTypeE30D device has its five monitor relay lamps cleared, back to button face with
    // a grey pen; an out-of-range slot skips this but still clears the window's lamps.
    if (slot < std::size(FDevices) && DeviceTypeOf(slot) == ombrel::kTypeE30D) {
        for (TShape* lamp : FMonitorPage->Relay1Lamps()) {
            lamp->setBrushColor(clBtnFace);
            lamp->setPenColor(clGray);
        }
    }
    // Lets the cleared lamps repaint before the caller goes on.
    QCoreApplication::processEvents();
}

bool TTMainForm::ShowAdditionalDeviceStatus(uint8_t slot) {
    // The bytes are judged by the device they came from, whatever line is
    // selected meanwhile (the exchange thread shows a polled device's).
    ResetAdditionalStatusLamps(slot);
    // An out-of-range slot has nothing to show and asks for no restart, so it counts as success.
    if (slot >= std::size(FDevices))
        return true;
    CHARTDevice& device = FDevices[slot];

    // The decoding depends on the slot's own device type and its three revision variants, together
    // with the stored bytes and their length.
    ombrel::AdditionalStatusDevice kind;
    kind.type = DeviceTypeOf(slot);
    const ombrel::DeviceRevisions revisions = RevisionsOf(slot);
    kind.variant1 = ombrel::IsRevisionVariant1(kind.type, revisions);
    kind.variant2 = ombrel::IsRevisionVariant2(kind.type, revisions);
    kind.variant3 = ombrel::IsRevisionVariant3(kind.type, revisions);
    const ombrel::AdditionalStatusDisplay display = ombrel::DecodeAdditionalStatus(
        kind, device.FAdditionalDeviceStatus.cells, device.FAdditionalDeviceStatusLength);

    if (TFormAdditionalDeviceStatus)
        TFormAdditionalDeviceStatus->ShowDisplay(display);
    // A restart request shows its message and returns false before any relay lamp is lit or the
    // window is opened automatically.
    if (display.restartRequired) {
        MessageBoxCentered(this, "Изменен тип токового выхода. Пожалуйста, перезагрузите прибор.",
                           "Внимание!", MB_OK | MB_ICONERROR);
        return false;
    }
    // Only the lamps whose relayLit entry is set turn yellow with a black pen; the others keep the
    // colours the reset above gave them.
    if (display.relayLamps) {
        const std::array<TShape*, 5> lamps = FMonitorPage->Relay1Lamps();
        for (std::size_t n = 0; n < lamps.size(); ++n) {
            if (!display.relayLit[n])
                continue;
            lamps[n]->setBrushColor(clYellow);
            lamps[n]->setPenColor(clBlack);
        }
    }
    // With automatic display on, any lit lamp opens the status window.
    if (FAutoAdditionalDeviceStatus && display.anyLampLit)
        TMainMenuShowAdditionalDeviceStatusClick();
    QCoreApplication::processEvents();
    return true;
}

void TTMainForm::TMainMenuShowAdditionalDeviceStatusClick() {
    if (!TFormAdditionalDeviceStatus)
        return;
    TFormAdditionalDeviceStatus->TpnlAdditionalDeviceStatus->show();
    if (!TFormAdditionalDeviceStatus->isVisible())
        TFormAdditionalDeviceStatus->show();
    QCoreApplication::processEvents();
}
