// The device groups by which the pages choose their commands, layouts and
// password forms, as plain functions of the expanded device type and the
// revision variants of the selected device (DevicePredicates.h).
#pragma once

#include "DevicePredicates.h"

#include <cstdint>

namespace ombrel {

// The revision variants that the groups look at.
struct RevisionVariants {
    bool variant1 = false; // 0xE0CB of device revision 2 or higher
    bool variant2 = false; // 0xE0E7 of device revision 1 or 2
    bool variant3 = false; // 0xE0E7 of device revision 3, hardware revision 2 or higher

    // Variant 1 or 3: the devices with peak detector, chamber polarity and
    // sensor description.
    bool v13() const { return variant1 || variant3; }
};

RevisionVariants RevisionVariantsOf(uint32_t type, const DeviceRevisions& revisions);

// The universal temperature transmitters: the temperature read and write.
bool IsTemperatureDeviceType(uint32_t type);
// The pressure transmitters (0xE0E7 only of variant 2 or 3). A type in
// neither group also takes the pressure read.
bool IsPressureDeviceType(uint32_t type, const RevisionVariants& variants);
// The pressure list of the Parameters page's lock and unlock: the pressure
// group without 0xF962.
bool IsPressureListType(uint32_t type, const RevisionVariants& variants);
// The second sensor-code table and the LUMQ command forms.
bool IsSensorTableBDeviceType(uint32_t type);
bool IsRelayDeviceType(uint32_t type);
bool IsAdminPasswordDeviceType(uint32_t type, const RevisionVariants& variants);
bool IsKeypadPasswordDeviceType(uint32_t type, const RevisionVariants& variants);
// The digits typed in the password dialogs: 4, 8 or 0.
int AdminPasswordDigits(uint32_t type, const RevisionVariants& variants);

} // namespace ombrel
