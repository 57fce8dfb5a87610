/*
 * Builds a device's value tables and answers lookups in them. The constructor fills every table
 * once, in a fixed order; the four lookups scan rows in the order they were appended, so the first
 * matching row wins, and a miss gives an empty string or 255.
 */
#include "Chartdevice.h"

// Starts cleared, so a device built before the flag is set has no level row in its input-type
// table.
uint8_t ExtendedSensorSet = 0;

CHARTDevice::CHARTDevice() {
    // The CHART part has loaded the library and taken a HART object; the
    // buffers start zeroed, the list state absent and unlisted. The tables
    // are filled in this order.
    FillProfiles();
    FillPhysicalSignalingCodes();
    FillTransferFunctions();
    FillUnits();
    FillConnectionSchemes();
    FillConnectionSchemesC1025();
    FillSensorCharacteristics();
    // Reads ExtendedSensorSet at this moment; a later change of the flag takes effect only through
    // another FillSensorTypes call.
    FillSensorTypes();
    FillOutputTypes();
    FillCurrentErrorLevels();
    FillAlarmSelections();
    FillIndicationRegimes();
    FillIndicationRegimesExtended();
    FillMagneticReedAccess();
    FillButtonAccess();
    FillRelayTestModes();
    FillRelayActions();
    FillRelaySetTypes();
    FillSetpointRelayTypes();
    FillAlarmRelayActivations();
    FillRelayTypes();
    FillHoldTypes();
    FillSensorPolarities();
    FillSensorPrinciples();
    FillPressureSensorKinds();
    FillVisualSearchTypes();
    FillRelayPowerUpStates();
}

std::string CHARTDevice::CodeToTextIn(const Table& table, uint8_t code) {
    for (const CTS& row : table)
        if (row.Code == code)
            return row.Text;
    return {};
}

uint8_t CHARTDevice::TextToCodeIn(const Table& table, const std::string& text) {
    for (const CTS& row : table)
        if (row.Text == text)
            return row.Code;
    // A row whose code is 255 gives the same result as a miss.
    return 255;
}

std::string CHARTDevice::IndexToTextIn(const Table& table, uint32_t index) {
    return index < table.size() ? table[index].Text : std::string();
}

uint8_t CHARTDevice::IndexToCodeIn(const Table& table, uint32_t index) {
    return index < table.size() ? table[index].Code : uint8_t{255};
}
