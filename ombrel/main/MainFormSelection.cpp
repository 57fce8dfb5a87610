// TTMainForm: the selection of a device in the device list. The device is
// identified once more, the values that the page layout depends on are read,
// its identity goes into the labels of the connection and information tabs,
// the sensor table follows it, the pages, menu items and status lamps are
// laid out for its type and the caption names it.
#include "Ombrel_PRG.h"

#include "CalibrationDataPage.h"
#include "DeviceAction.h"
#include "DeviceIdentity.h"
#include "DeviceInformationPage.h"
#include "DevicePage.h"
#include "ParametersPage.h"
#include "TextCodec.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

namespace {

void SetIdentityLabels(QLabel* connection, QLabel* information, const std::string& text) {
    connection->setText(QString::fromStdString(text));
    information->setText(connection->text());
}

} // namespace

void TTMainForm::TlbxDevicesListClick() {
    // A click on no line does nothing. A port that does not open is reported,
    // and then no command is sent.
    TDeviceAction action(*this,
                         DeviceActionOptions().SlotFirst().ReportConnectError().MoreStatus(false));
    if (!action.Begin())
        return;
    const uint8_t slot = action.Slot();
    CHARTDevice& device = action.Device();
    uint16_t firmware = 0;
    LockConnectionControls();

    const bool identified =
        action.Command([slot](CHARTDevice& d) { return d.ReadUniqueIdentifier(slot); });
    // The pages judge "another device" by the identity the line's device
    // gives now. A failed identification leaves the record, and the address
    // the long frames go to, as they were: the pages keep what they show.
    TellPagesOfSelection(slot);
    // The type the library now holds; after a failed identification, the one
    // of the object's last identification.
    const uint32_t type = device.GetDevID();
    const ombrel::SelectionReads reads = ombrel::SelectionReadsOf(type);

    if (reads.additionalStatus && action.Ok() && !RefreshAdditionalDeviceStatus(slot))
        action.Fail();
    // The reads below follow an identified device whatever the reads before
    // them gave; a device that was not identified gets no further command.
    if (reads.firmware && identified)
        action.Always([&firmware](CHARTDevice& d) { return d.C195_ReadFirmwareVesion(&firmware); });
    if (reads.outputAndProfile) {
        if (action.Command([](CHARTDevice& d) { return d.ReadParamCurrentOutLUMQ(); }))
            FVoltageOutput = device.FParamCurrentOutLUMQ.OutputKind == 2;
        uint8_t pv = 0, sv = 0, tv = 0, qv = 0;
        if (identified && action.Always([&](CHARTDevice& d) {
                return d.C50_ReadDynamicVariableAssignments(&pv, &sv, &tv, &qv);
            })) {
            // The PV's device variable is the measurement profile; the
            // indication modes depend on FVoltageOutput, read above.
            SelectComboItemByText(FParametersPage->TcmbxProfile,
                                  FromCp1251(device.ProfileCodeToText(pv)));
            FillIndicationModes(pv);
        }
    }

    const bool ok = action.Finish();
    ClearMonitorData();
    UnlockConnectionControls();

    // The labels show the selected device or nothing: never a device selected
    // before this one.
    if (ok)
        ShowDeviceIdentity(slot, static_cast<int>(type), firmware);
    else
        ClearDeviceIdentity();

    // The layout gives every control its whole state for the type, so what
    // one device hid comes back for the next.
    ShowModelMenuAndLamps(static_cast<int>(type));
    ShowModelPages(static_cast<int>(type));
    ApplyModelLayout();
    ShowMonitorRelayGroups(static_cast<int>(type));

    if (ok) {
        const std::string serial =
            ombrel::CaptionSerialNumber(TlblSerialNumberValue->text().toStdString());
        setWindowTitle(FMainCaption + " Текущее устройство: " +
                       FromCp1251(DeviceTypeName(static_cast<int>(device.GetDevID()))) + " № " +
                       QString::fromStdString(serial));
    } else {
        setWindowTitle(FMainCaption);
    }
}

void TTMainForm::TellPagesOfSelection(uint8_t slot) {
    ++FSelectionNumber;
    for (TDevicePage* page : findChildren<TDevicePage*>())
        page->SelectionMade(slot);
}

bool TTMainForm::IdentifyAgain(TDeviceAction& action,
                               const std::function<int32_t(CHARTDevice&)>& command0) {
    const uint8_t slot = action.Slot();
    const ombrel::IdentityKey before = ombrel::IdentityKeyOf(FDevices[slot].FUniqueIdentifier);
    const bool ok = action.Command(command0);
    if (ombrel::IdentityKeyOf(FDevices[slot].FUniqueIdentifier) != before)
        TellPagesOfSelection(slot);
    return ok;
}

void TTMainForm::ShowDeviceIdentity(uint8_t slot, int deviceType, uint16_t firmwareVersion) {
    if (slot >= std::size(FDevices))
        return;
    CHARTDevice& device = FDevices[slot];
    const S_UniqueIdentifier& id = device.FUniqueIdentifier;
    const ombrel::IdentityTexts texts =
        ombrel::FormatIdentity(id, static_cast<uint32_t>(deviceType), firmwareVersion);

    RzSpinPollingAddress->setValue(slot);
    SetIdentityLabels(TlblDeviceExTypeValue, FDeviceInformationPage->TlblDevInfoDeviceExTypeValue,
                      texts.expandedType);
    SetIdentityLabels(TlblSerialNumberValue, FDeviceInformationPage->TlblDevInfoSerialNumberValue,
                      texts.serialNumber);
    SetIdentityLabels(TlblHARTVersionValue, FDeviceInformationPage->TlblDevInfoHARTVersionValue,
                      texts.hartRevision);
    SetTabSheetVisible(TtbshtDeviceParametersSpecific, IsTanvorDevice(slot));
    SetIdentityLabels(TlblDeviceVersionValue, FDeviceInformationPage->TlblDevInfoDeviceVersionValue,
                      texts.deviceRevision);
    SetIdentityLabels(TlblPOVersionValue, FDeviceInformationPage->TlblDevInfoPOVersionValue,
                      texts.softwareVersion);
    if (static_cast<uint32_t>(deviceType) == ombrel::kTypeF962) {
        FCalibrationDataPage->TLblHARTversionSoftValue->setText(QString::number(id.softwareRev));
        FCalibrationDataPage->TLblMetrologyVersionSoftValue->setText(TlblPOVersionValue->text());
    }
    SetIdentityLabels(TlblModulesVersionValue,
                      FDeviceInformationPage->TlblDevInfoModulesVersionValue,
                      texts.hardwareRevision);
    TlblHardInterfaceValue->setText(
        FromCp1251(device.PhysicalSignalingCodeToText(id.signalingCode)));
    FDeviceInformationPage->TlblDevInfoHardInterfaceValue->setText(TlblHardInterfaceValue->text());
    TedaDeviceFullAddress->setText(QString::fromStdString(texts.fullAddress));
    FDeviceInformationPage->TedaDeviceName->setText(
        FromCp1251(DeviceTypeName(static_cast<int>(device.GetDevID()))));

    // The sensor set of the device, before anything builds a table from it.
    const uint16_t identityType =
        static_cast<uint16_t>((id.expandedTypeHi << 8) | id.expandedTypeLo);
    const ombrel::SensorSet set = ombrel::SensorSetOf(identityType, id.deviceRev);
    UserSensorClass = set.userSensorClass;
    UserSensorCode = set.userSensorCode;
    ExtendedSensorSet = set.extended ? 1 : 0;
    BuildSensorCodes();

    // The input types: a device object built now has the level row exactly
    // when the extended set is in force.
    const CHARTDevice inputTypes;
    const int index = FParametersPage->TcmbxSensorType->currentIndex();
    FParametersPage->TcmbxSensorType->clear();
    for (uint32_t row = 0; row < inputTypes.FSensorTypes.size(); ++row)
        FParametersPage->TcmbxSensorType->addItem(
            FromCp1251(inputTypes.SensorTypeIndexToText(row)));
    FParametersPage->TcmbxSensorType->setCurrentIndex(index);
}

void TTMainForm::ClearDeviceIdentity() {
    RzSpinPollingAddress->setValue(0);
    for (QLabel* label :
         {TlblDeviceExTypeValue, FDeviceInformationPage->TlblDevInfoDeviceExTypeValue,
          TlblSerialNumberValue, FDeviceInformationPage->TlblDevInfoSerialNumberValue,
          TlblHARTVersionValue, FDeviceInformationPage->TlblDevInfoHARTVersionValue,
          TlblDeviceVersionValue, FDeviceInformationPage->TlblDevInfoDeviceVersionValue,
          TlblPOVersionValue, FDeviceInformationPage->TlblDevInfoPOVersionValue,
          TlblModulesVersionValue, FDeviceInformationPage->TlblDevInfoModulesVersionValue,
          TlblHardInterfaceValue, FDeviceInformationPage->TlblDevInfoHardInterfaceValue})
        label->clear();
    TedaDeviceFullAddress->clear();
    FDeviceInformationPage->TedaDeviceName->clear();
}
