/*
 * Sorts a device into the groups the pages branch on by its expanded type; only kTypeE0CB and
 * kTypeE0E7 also depend on the revision variants, which RevisionVariantsOf gathers once so each
 * test is a plain switch or comparison.
 */
#include "DeviceGroups.h"

namespace ombrel {

RevisionVariants RevisionVariantsOf(uint32_t type, const DeviceRevisions& revisions) {
    return {IsRevisionVariant1(type, revisions), IsRevisionVariant2(type, revisions),
            IsRevisionVariant3(type, revisions)};
}

bool IsTemperatureDeviceType(uint32_t type) {
    switch (type) {
    case kTypeE199:
    case kTypeE19A:
    case kTypeE19B:
    case kTypeE30D:
    case kTypeE30E:
    case kTypeE319:
    case kTypeF95F:
        return true;
    default:
        return false;
    }
}

bool IsPressureListType(uint32_t type, const RevisionVariants& variants) {
    switch (type) {
    case kTypeE0CA:
    case kTypeE0CB:
    case kTypeE0E8:
    case kTypeE1F1:
    case kTypeE1F2:
    case kTypeE330:
        return true;
    // kTypeE0E7 counts only with variant 2 or 3; variant 1 is not looked at for it.
    case kTypeE0E7:
        return variants.variant2 || variants.variant3;
    default:
        return false;
    }
}

bool IsPressureDeviceType(uint32_t type, const RevisionVariants& variants) {
    return type == kTypeF962 || IsPressureListType(type, variants);
}

bool IsSensorTableBDeviceType(uint32_t type) {
    return type == kTypeE30E || type == kTypeF95F;
}

bool IsRelayDeviceType(uint32_t type) {
    return type == kTypeE30D || type == kTypeE330;
}

bool IsAdminPasswordDeviceType(uint32_t type, const RevisionVariants& variants) {
    // kTypeE0CB takes the admin form only with variant 1; without it the keypad test below takes
    // it, so the two forms never both hold for that type.
    return AdminPasswordDigits(type, variants) != 0 && (type != kTypeE0CB || variants.variant1);
}

bool IsKeypadPasswordDeviceType(uint32_t type, const RevisionVariants& variants) {
    return (type == kTypeE0CB && !variants.variant1) || (type == kTypeE0E7 && variants.variant2) ||
           type == kTypeE0E8;
}

int AdminPasswordDigits(uint32_t type, const RevisionVariants& variants) {
    if (type == kTypeE30E || type == kTypeF95F)
        return 8;
    if (type == kTypeE0CB || type == kTypeE330 || (type == kTypeE0E7 && variants.variant3))
        return 4;
    return 0;
}

} // namespace ombrel
