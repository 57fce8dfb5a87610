// Universal commands 0 to 22.
#include "CommandTable.h"
#include "Device.h"
#include "Families.h"

namespace hartsim {

namespace {

// Command 0, read unique identifier: data bytes 0 to 11 for universal
// revision 5, 0 to 21 for revisions 6 and 7. The two-relay device 0xE330
// sends all 22 bytes also at revision 5.
Reply ReadUniqueIdentifier(Device& device, const Request&) {
    const DeviceProfile& p = device.profile;
    DataWriter out;
    out.U8(254)
        .U16(p.expandedType)
        .U8(p.minPreamblesMS)
        .U8(p.universalRevision)
        .U8(p.deviceRevision)
        .U8(p.softwareRevision)
        .U8(static_cast<uint8_t>(((p.hardwareRevision & 0x1F) << 3) | (p.physicalSignaling & 0x07)))
        .U8(p.flags)
        .U24(p.deviceId & 0xFFFFFF);
    if (p.universalRevision >= 6 || p.expandedType == 0xE330) {
        out.U8(p.responsePreambles)
            .U8(p.maxDeviceVariables)
            .U16(p.configChangeCounter)
            .U8(p.extendedStatus)
            .U16(p.manufacturerId)
            .U16(p.distributorId)
            .U8(p.deviceProfile);
    }
    return out.Ok();
}

} // namespace

void RegisterUniversal(CommandTable& table) {
    table.Add(0, ReadUniqueIdentifier);
}

void InitUniversal(Device& /*device*/) {}

} // namespace hartsim
