// TTMainForm: the sensor code table of the selected device and the sensor
// box of the Parameters page that shows it.
#include "Ombrel_PRG.h"

#include "ParametersPage.h"
#include "TextCodec.h"

#include <QComboBox>

void TTMainForm::BuildSensorCodes() {
    const uint8_t slot = SelectedSlot();
    if (slot >= std::size(FDevices))
        return;
    const uint32_t type = DeviceTypeOf(slot);
    FSensorCodes.clear();
    for (ombrel::SensorCode& row :
         ombrel::BuildSensorCodeTable(type, ExtendedSensorSet != 0, UserSensorCode))
        FSensorCodes.push_back({row.code, std::move(row.name)});
    FParametersPage->TcmbxDeviceType->clear();
    for (const S_CodeDevice& row : FSensorCodes)
        FParametersPage->TcmbxDeviceType->addItem(FromCp1251(row.Name));
    // The pages that read the device select the item.
    FParametersPage->TcmbxDeviceType->setCurrentIndex(-1);
}

std::string TTMainForm::SensorCodeName(uint8_t code) const {
    for (const S_CodeDevice& row : FSensorCodes)
        if (row.Code == code)
            return row.Name;
    return {};
}

uint8_t TTMainForm::SensorCodeOfName(const std::string& name) const {
    for (const S_CodeDevice& row : FSensorCodes)
        if (row.Name == name)
            return row.Code;
    return 255;
}
