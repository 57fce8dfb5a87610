/*
 * Lays out a device's identity bytes and decides which request addresses it takes and whether its
 * loop current is live. The constructor copies the profile before any Init function runs, so each
 * family's store can take its starting values from that copy.
 */
#include "Device.h"

#include "Families.h"

namespace hartsim {

std::vector<uint8_t> DeviceProfile::UniqueAddress() const {
    // Big-endian order: type 0xE19A with id 0x000123 gives E1 9A 00 01 23. Bits of deviceId above
    // 24 are dropped.
    return {static_cast<uint8_t>(expandedType >> 8), static_cast<uint8_t>(expandedType),
            static_cast<uint8_t>(deviceId >> 16), static_cast<uint8_t>(deviceId >> 8),
            static_cast<uint8_t>(deviceId)};
}

Device::Device(const DeviceProfile& p) : profile(p) {
    InitUniversal(*this);
    InitCommon(*this);
    InitMaker122(*this);
    InitFactory(*this);
    InitMaker138(*this);
}

bool Device::TakesAddress(const std::vector<uint8_t>& address) const {
    if (address.size() == 1)
        return (address[0] & 0x3F) == (profile.pollingAddress & 0x3F);
    if (address.size() != 5)
        return false;
    std::vector<uint8_t> own = profile.UniqueAddress();
    // Only the low 6 bits of byte 0 are compared, so master and burst bits in the request never
    // prevent a match. The other four bytes must be equal.
    if ((address[0] & 0x3F) != (own[0] & 0x3F))
        return false;
    for (int i = 1; i < 5; ++i)
        if (address[i] != own[i])
            return false;
    return true;
}

bool Device::LoopCurrentActive() const {
    if (profile.universalRevision < 6)
        return profile.pollingAddress == 0;
    return universal.loopCurrentMode != 0;
}

std::vector<uint8_t> DeviceProfile::IdentityData() const {
    DataWriter out;
    out.U8(254)
        .U16(expandedType)
        .U8(minPreamblesMS)
        .U8(universalRevision)
        .U8(deviceRevision)
        .U8(softwareRevision)
        .U8(static_cast<uint8_t>(((hardwareRevision & 0x1F) << 3) | (physicalSignaling & 0x07)))
        .U8(flags)
        .U24(deviceId & 0xFFFFFF);
    if (universalRevision >= 6 || expandedType == 0xE330) {
        out.U8(responsePreambles)
            .U8(maxDeviceVariables)
            .U16(configChangeCounter)
            .U8(extendedStatus)
            .U16(manufacturerId)
            .U16(distributorId)
            .U8(deviceProfile);
    }
    return std::move(out.bytes());
}

} // namespace hartsim
