/*
 * Copies the identity fields out of a command 0 or 73 answer by fixed data-byte offsets, leaving
 * the trailing revision 7 fields untouched unless revision7 is set, in which case bytes up to
 * d[21] are read.
 */
#include "Identity.h"

#include "platform/BigEndian.h"

#include <cstring>

namespace hart {

void UnpackIdentity(S_UniqueIdentifier& id, const uint8_t* d, bool revision7) {
    id.expandedTypeHi = d[1];
    id.expandedTypeLo = d[2];
    std::memcpy(id.deviceId, d + 9, sizeof id.deviceId);
    id.minPreamblesMS = d[3];
    id.universalRev = d[4];
    id.deviceRev = d[5];
    id.softwareRev = d[6];
    // Example: 0x4A gives hardware revision 9 (high five bits) and signaling code 2 (low three
    // bits).
    id.hardwareRev = static_cast<uint8_t>(d[7] >> 3);
    id.signalingCode = static_cast<uint8_t>(d[7] & 0x07);
    id.flags = d[8];
    if (!revision7)
        return;
    id.preamblesSM = d[12];
    id.maxDeviceVars = d[13];
    // Data bytes 14 and 15 form the counter, high byte first.
    id.configChangeCounter = platform::GetBE16(d + 14);
    id.extendedStatus = d[16];
    std::memcpy(id.manufacturerId, d + 17, sizeof id.manufacturerId);
    std::memcpy(id.distributorId, d + 19, sizeof id.distributorId);
    id.deviceProfile = d[21];
}

} // namespace hart
