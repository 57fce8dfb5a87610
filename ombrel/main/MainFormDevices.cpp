// TTMainForm: the device slot of a list line and the device-type predicates.
#include "Ombrel_PRG.h"

#include <QListWidget>

namespace {
constexpr uint8_t kSlots = 64;
}

uint8_t TTMainForm::DeviceSlotOfListIndex(int index) const {
    std::array<uint8_t, kSlots> lines{};
    for (uint8_t slot = 0; slot < kSlots; ++slot)
        lines[slot] = FDevices[slot].FListIndex;
    return ombrel::DeviceSlotOfListIndex(index, lines);
}

uint8_t TTMainForm::SelectedSlot() const {
    // No line selected is no slot (taken as a byte, -1 would be the list
    // index 255 of every unlisted slot).
    const int row = TlbxDevicesList->currentRow();
    return row < 0 ? ombrel::kNoSlot : DeviceSlotOfListIndex(row);
}

uint32_t TTMainForm::DeviceTypeOf(uint8_t slot) {
    // The type the library learned at the object's last identification.
    return FDevices[slot].GetDevID();
}

ombrel::DeviceRevisions TTMainForm::RevisionsOf(uint8_t slot) const {
    const S_UniqueIdentifier& id = FDevices[slot].FUniqueIdentifier;
    return {id.universalRev, id.deviceRev, id.softwareRev, id.hardwareRev};
}

bool TTMainForm::IsRevisionVariant1() {
    uint8_t slot = SelectedSlot();
    return slot < kSlots && ombrel::IsRevisionVariant1(DeviceTypeOf(slot), RevisionsOf(slot));
}

bool TTMainForm::IsRevisionVariant2() {
    uint8_t slot = SelectedSlot();
    return slot < kSlots && ombrel::IsRevisionVariant2(DeviceTypeOf(slot), RevisionsOf(slot));
}

bool TTMainForm::IsRevisionVariant3() {
    uint8_t slot = SelectedSlot();
    return slot < kSlots && ombrel::IsRevisionVariant3(DeviceTypeOf(slot), RevisionsOf(slot));
}

bool TTMainForm::IsTanvorDevice(uint8_t slot) {
    if (slot >= kSlots)
        return false;
    return ombrel::IsTanvorDevice(DeviceTypeOf(slot), RevisionsOf(slot).hart, IsRevisionVariant2(),
                                  IsRevisionVariant3());
}

bool TTMainForm::SupportsLoopCurrentTrim(uint8_t slot) {
    if (slot >= kSlots)
        return false;
    return ombrel::SupportsLoopCurrentTrim(DeviceTypeOf(slot), RevisionsOf(slot),
                                           IsRevisionVariant2(), IsRevisionVariant3());
}
