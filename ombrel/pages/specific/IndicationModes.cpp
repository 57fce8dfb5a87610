/*
 * Profiles 0, 1 and 2 give {0, 3}, {0, 1, 3} and {0, 2, 3}, each followed by 5 for a voltage
 * output or 4 otherwise. Any other profile gives an empty list.
 */
#include "IndicationModes.h"

namespace ombrel {

std::vector<uint32_t> IndicationModeRows(uint8_t profile, bool voltageOutput) {
    std::vector<uint32_t> rows;
    switch (profile) {
    case 0:
        rows = {0, 3};
        break;
    case 1:
        rows = {0, 1, 3};
        break;
    case 2:
        rows = {0, 2, 3};
        break;
    default:
        return rows;
    }
    rows.push_back(voltageOutput ? 5 : 4);
    return rows;
}

} // namespace ombrel
