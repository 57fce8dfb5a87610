/*
 * Turns a device's identity record into what the main window uses: the identity block's texts, the
 * sensor set, the reads after a selection, a five-byte key to tell devices apart and the caption's
 * serial number.
 */
#include "DeviceIdentity.h"

#include "DevicePredicates.h"
#include "NumberFormat.h"

namespace ombrel {

std::string FirmwareVersionText(uint16_t firmware) {
    const unsigned high = firmware >> 8;
    const unsigned low = firmware & 0xFF;
    // A low byte below 10 gets a leading zero: 0x0A05 gives "10.05".
    return std::to_string(high) + (low < 10 ? ".0" : ".") + std::to_string(low);
}

IdentityTexts FormatIdentity(const S_UniqueIdentifier& id, uint32_t deviceType, uint16_t firmware) {
    IdentityTexts t;
    const unsigned type = (unsigned{id.expandedTypeHi} << 8) | id.expandedTypeLo;
    const std::string typeHex = ByteToHex(id.expandedTypeHi) + ByteToHex(id.expandedTypeLo);
    t.expandedType = std::to_string(type) + "     ( " + typeHex + " HEX )";

    // The three identifier bytes, most significant first: 00 01 00 give 256.
    const int serial = (id.deviceId[0] << 16) | (id.deviceId[1] << 8) | id.deviceId[2];
    const std::string serialHex =
        ByteToHex(id.deviceId[0]) + ByteToHex(id.deviceId[1]) + ByteToHex(id.deviceId[2]);
    t.serialNumber = ZeroPadded(serial, 7) + "  ( " + serialHex + " HEX )";

    t.hartRevision = "HART_" + std::to_string(id.universalRev);
    t.deviceRevision = std::to_string(id.deviceRev);
    // Chosen by the library's type, not the record's; only kTypeF962 shows the firmware word.
    t.softwareVersion =
        deviceType == kTypeF962 ? FirmwareVersionText(firmware) : std::to_string(id.softwareRev);
    t.hardwareRevision = std::to_string(id.hardwareRev);
    t.fullAddress = typeHex + serialHex;
    return t;
}

SensorSet SensorSetOf(uint16_t identityType, uint8_t deviceRevision) {
    if ((identityType == kTypeE19A || identityType == kTypeE19B) && deviceRevision >= 2)
        return {11, 24, true};
    return {};
}

SelectionReads SelectionReadsOf(uint32_t deviceType) {
    SelectionReads reads;
    reads.additionalStatus = deviceType != kTypeF962;
    reads.firmware = deviceType == kTypeF962;
    reads.outputAndProfile = deviceType == kTypeE330;
    return reads;
}

IdentityKey IdentityKeyOf(const S_UniqueIdentifier& id) {
    return {id.expandedTypeHi, id.expandedTypeLo, id.deviceId[0], id.deviceId[1], id.deviceId[2]};
}

std::string CaptionSerialNumber(const std::string& serialLabel) {
    // Without a "(" find gives npos and the whole label is kept; the spaces before "(" stay in the
    // result.
    return serialLabel.substr(0, serialLabel.find('('));
}

} // namespace ombrel
