// TTMainForm: the service commands on the selected device: the polling
// address write, the device reset, the reset of the configuration-changed
// flag and the visual search.
#include "Ombrel_PRG.h"

#include "DeviceAction.h"
#include "DeviceInfoWrite.h"
#include "TextCodec.h"

#include <QComboBox>
#include <QListWidget>
#include <QSpinBox>

#include <algorithm>

namespace {

// The code of a value-table text that no row has.
constexpr uint8_t kNoCode = 255;

// HART command 6's loop current mode: the current follows the process at
// address 0 only.
uint8_t LoopCurrentModeFor(uint8_t address) {
    return address == 0 ? 1 : 0;
}

} // namespace

void TTMainForm::TsbPollingAddressWriteClick() {
    const int line = TlbxDevicesList->currentRow();
    if (line < 0 || !CheckExchangeIdle())
        return;
    const auto address = static_cast<uint8_t>(std::clamp(RzSpinPollingAddress->value(), 0, 63));
    if (FDevices[address].FFound &&
        MessageBoxCentered(this,
                           "Прибор с таким адресом уже подключен.\n"
                           "Хотите продолжить установку адреса?",
                           "Установка адреса прибора.", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;

    TDeviceAction action(
        *this,
        DeviceActionOptions().Status("Установка короткого адреса").MoreStatus(false).SlotFirst());
    LockConnectionControls();
    if (!action.Begin()) {
        UnlockConnectionControls();
        return;
    }
    const uint8_t oldSlot = action.Slot();
    // The slots are rewritten only when the device took the address: an
    // answer "not implemented" is a failure here.
    action.Command(
        [address](CHARTDevice& d) {
            return d.C6_WritePollingAddress(address, LoopCurrentModeFor(address));
        },
        true);
    const bool ok = action.Finish();
    UnlockConnectionControls();
    if (!ok)
        return;

    // The line now belongs to the slot of the new address; the old slot is
    // free (in this order, so that an unchanged address stays listed).
    FDevices[oldSlot].FListIndex = ombrel::kNoSlot;
    FDevices[oldSlot].FFound = 0;
    FDevices[address].FListIndex = static_cast<uint8_t>(line);
    FDevices[address].FFound = 1;
    const std::string text =
        ZeroPadded(address, 2) + " - " + DeviceTypeName(static_cast<int>(DeviceTypeOf(oldSlot)));
    if (QListWidgetItem* item = TlbxDevicesList->item(line))
        item->setText(FromCp1251(text));
    TlbxDevicesListClick();
    TsbSearchDevicesClick();
}

void TTMainForm::TMainMenuPerformDeviceResetClick() {
    TDeviceAction action(
        *this,
        DeviceActionOptions().Status("Перезагрузка").Steps(1).StepBeforeFirst().MoreStatus(false));
    if (!action.Begin())
        return;
    // A success box follows: "not implemented" is a failure.
    action.Command([](CHARTDevice& d) { return d.C42_PerformDeviceReset(); }, true);
    action.Finish("Прибор успешно перезагружен.", "Перезагрузка прибора");
}

void TTMainForm::TMainMenuResetConfigurationChangedFlagClick() {
    TDeviceAction action(
        *this,
        DeviceActionOptions().Status("Сброс флага").Steps(3).StepBeforeFirst().MoreStatus(false));
    if (!action.Begin())
        return;
    const uint8_t slot = action.Slot();
    CHARTDevice& device = FDevices[slot];
    // Command 0 goes to the device's own polling address: the one command 7
    // reports, or, for a device without command 7, the slot's (never the
    // address typed into the spin for the address write).
    uint8_t address = slot;
    if (ombrel::HasPreambleAndLongTagRows(device.FUniqueIdentifier.universalRev,
                                          device.GetDevID())) {
        action.Command([&address](CHARTDevice& d) {
            uint8_t mode = 0;
            return d.C7_ReadLoopConfiguration(&address, &mode);
        });
    } else if (action.Ok()) {
        action.Step();
    }
    IdentifyAgain(action, [&address](CHARTDevice& d) { return d.ReadUniqueIdentifier(address); });
    action.Command([](CHARTDevice& d) { return d.ResetConfigurationChangedFlag(); }, true);
    action.Finish("Флаг успешно сброшен.", "Сброс флага первичной конфигурации");
}

void TTMainForm::TsbWriteVisualSearchClick() {
    // No status text, no progress, no more-status check; the action holds
    // the port like every other.
    TDeviceAction action(*this, DeviceActionOptions().MoreStatus(false));
    if (!action.Begin())
        return;
    const uint32_t type = DeviceTypeOf(action.Slot());
    const bool squawks = (type == ombrel::kTypeE0CB && IsRevisionVariant1()) ||
                         (type == ombrel::kTypeE0E7 && IsRevisionVariant3());
    const uint8_t code =
        action.Device().VisualSearchTypeTextToCode(ToCp1251(TcmbxTypeVisualSearch->currentText()));
    // Nothing chosen (no row has the text): nothing is sent.
    if (!squawks || code == kNoCode) {
        action.Fail();
        action.Finish();
        return;
    }
    QString done;
    switch (code) {
    case 0:
        done = "Индикация выключена.";
        break;
    case 1:
        done = "Индикация включена.";
        break;
    case 2:
        done = "Индикация включена однократно.";
        break;
    default:
        break;
    }
    action.Command([code](CHARTDevice& d) { return d.Squawk(code); }, true);
    action.Finish(done, "Информация");
}
