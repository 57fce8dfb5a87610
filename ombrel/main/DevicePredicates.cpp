/*
 * Maps device types to display names, finds the device slot behind a line of the device list, and
 * judges from a device's type and revision numbers which revision variant it is, whether it counts
 * as a Tanvor device and whether it supports loop current trim. The variant predicates only read
 * the type and the revisions. The Tanvor and trim predicates take variants 2 and 3 as flags, so
 * callers work those out first with IsRevisionVariant2 and IsRevisionVariant3.
 */
#include "DevicePredicates.h"

#include <cstdio>

std::map<int32_t, std::string> DeviceTypeNames;

// A type missing from the table gets the fallback caption. The type is printed as unsigned
// uppercase hex, so 0xE0CA ends in "(0xE0CA)" and -1 ends in "(0xFFFFFFFF)", which still fits the
// 16-byte buffer.
std::string DeviceTypeName(int deviceType) {
    auto it = DeviceTypeNames.find(deviceType);
    if (it != DeviceTypeNames.end())
        return it->second;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(deviceType));
    // "Тип (0x" in code page 1251.
    return std::string("\xD2\xE8\xEF (0x") + hex + ")";
}

namespace ombrel {

uint8_t DeviceSlotOfListIndex(int index, std::span<const uint8_t> listIndexOfSlot) {
    auto line = static_cast<uint8_t>(index & 0xFF);
    // The search stops before slot 255, so a slot that is found can never be mistaken for kNoSlot.
    for (std::size_t slot = 0; slot < listIndexOfSlot.size() && slot < kNoSlot; ++slot)
        if (listIndexOfSlot[slot] == line)
            return static_cast<uint8_t>(slot);
    return kNoSlot;
}

bool IsRevisionVariant1(uint32_t type, const DeviceRevisions& rev) {
    return type == kTypeE0CB && rev.device >= 2;
}

bool IsRevisionVariant2(uint32_t type, const DeviceRevisions& rev) {
    // Variants 2 and 3 are both E0E7 and never overlap: device revision 1 or 2 here, 3 below.
    // Device revision 3 with hardware below 2 is neither.
    return type == kTypeE0E7 && (rev.device == 1 || rev.device == 2);
}

bool IsRevisionVariant3(uint32_t type, const DeviceRevisions& rev) {
    return type == kTypeE0E7 && rev.device == 3 && rev.hardware >= 2;
}

bool IsTanvorDevice(uint32_t type, uint8_t hartRevision, bool variant2, bool variant3) {
    // HART revision 6 or later admits every listed type. Revision 5 admits E330 alone, and
    // anything lower admits none.
    if (!(hartRevision >= 6 || (hartRevision == 5 && type == kTypeE330)))
        return false;
    switch (type) {
    case kTypeE0CA:
    case kTypeE0CB:
    case kTypeE0E8:
    case kTypeE199:
    case kTypeE19A:
    case kTypeE19B:
    case kTypeE1F1:
    case kTypeE1F2:
    case kTypeE30D:
    case kTypeE30E:
    case kTypeE319:
    case kTypeE330:
    case kTypeF95F:
    case kTypeF962:
        return true;
    case kTypeE0E7:
        // E0E7 counts only as one of its two revision variants.
        return variant2 || variant3;
    default:
        return false;
    }
}

bool SupportsLoopCurrentTrim(uint32_t type, const DeviceRevisions& rev, bool variant2,
                             bool variant3) {
    // At HART revision 5 only E330 qualifies, whatever its other revisions.
    if (rev.hart == 5)
        return type == kTypeE330;
    if (rev.hart < 6)
        return false;
    const unsigned s = rev.software, w = rev.hardware, d = rev.device;
    switch (type) {
    case kTypeE0CB:
    case kTypeE1F1:
    case kTypeE1F2:
    case kTypeE30D:
    case kTypeE30E:
    case kTypeE319:
    case kTypeE330:
    case kTypeF95F:
        return true;
    case kTypeE0E7:
        // Variant 2 further needs software 19, hardware 2 and device revision exactly 1, so
        // variant 2 with device revision 2 never qualifies. F962 is a Tanvor type but falls to the
        // default here, so it never supports trim.
        return variant3 || (variant2 && s >= 19 && w >= 2 && d == 1);
    case kTypeE0CA:
        return s >= 15 && w >= 1 && d >= 1;
    case kTypeE0E8:
        return s >= 28 && w >= 2 && d >= 1;
    case kTypeE199:
        return s >= 11 && w >= 1 && d >= 3;
    case kTypeE19A:
    case kTypeE19B:
        return s >= 10 && w >= 1 && d >= 1;
    default:
        return false;
    }
}

} // namespace ombrel
