#include "Device.h"

#include "Families.h"

namespace hartsim {

std::vector<uint8_t> DeviceProfile::UniqueAddress() const {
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
    if ((address[0] & 0x3F) != (own[0] & 0x3F))
        return false;
    for (int i = 1; i < 5; ++i)
        if (address[i] != own[i])
            return false;
    return true;
}

} // namespace hartsim
