// TTMainForm: writing the maker's serial number (service mode): the device
// identifier of command 124, the device identified anew, the serial labels.
#include "Ombrel_PRG.h"

#include "DeviceAction.h"
#include "DeviceInformationPage.h"
#include "TextCodec.h"
#include "UnitSerialNo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>

void TTMainForm::TlblDevInfoSerialNumberValueDblClick() {
    const int line = TlbxDevicesList->currentRow();
    if (line < 0)
        return;
    const uint8_t slot = DeviceSlotOfListIndex(line);
    if (slot == ombrel::kNoSlot)
        return;
    if (!FServiceMode || !IsTanvorDevice(slot) || DeviceTypeOf(slot) == ombrel::kTypeF962)
        return;
    if (frmSerialNo)
        frmSerialNo->exec();
}

bool TTMainForm::WriteSerialNo() {
    const int32_t number = FSerialNoStart;
    if (number < 0 || number > TfrmSerialNo::kMaxSerialNo)
        return false;
    // A port that does not open, a refusal and a link error each show their
    // error, once.
    TDeviceAction action(*this, DeviceActionOptions().ReportConnectError().MoreStatus(false));
    if (!action.Begin())
        return false;
    QCoreApplication::processEvents();
    const uint8_t slot = action.Slot();
    // The command's own result decides. Every refusal is a failure, also the
    // access-restricted answer that the generic check lets other commands of
    // these devices pass with: the device keeps its old number then.
    bool written = action.Ignored([number](CHARTDevice& d) { return d.WriteLongAddr(number); });
    if (action.Connected())
        written = CheckCommandResult(slot, true, ombrel::RefusalRule::EveryRefusal) && written;
    if (written) {
        // The library addresses the long frames to the identifier it learns
        // here; the device's identity record and labels follow.
        const std::string port = "\\\\.\\" + ToCp1251(TcmbHARTPortName->currentText());
        CHARTDevice& device = FDevices[slot];
        if (device.ConnectMEx(port.c_str(), slot, FRtsAuto)) {
            uint8_t* id = device.FUniqueIdentifier.deviceId;
            id[0] = static_cast<uint8_t>(number >> 16);
            id[1] = static_cast<uint8_t>(number >> 8);
            id[2] = static_cast<uint8_t>(number);
            const QString text = FromCp1251(ZeroPadded(number, 7) + "     ( " + ByteToHex(id[0]) +
                                            ByteToHex(id[1]) + ByteToHex(id[2]) + " HEX )");
            TlblSerialNumberValue->setText(text);
            FDeviceInformationPage->TlblDevInfoSerialNumberValue->setText(text);
        }
    }
    action.Finish();
    return written;
}
