// The sensor decisions of the Parameters page that need no widget: which
// sensor inputs a chosen sensor opens, which nominal values it writes into
// the page (SensorNominalLimits), and which PV unit an input type takes.
#pragma once

#include "DevicePredicates.h"

#include <cstdint>
#include <optional>

namespace ombrel {

// The sensor-code table of the device: table A for most temperature
// transmitters, table B for 0xE30E and 0xF95F.
enum class SensorTable { A, B };

// The inputs a sensor code opens (the scheme code as chosen before any
// default). Open limit edits take typing, whatever state another model's
// read left them in; limitsGrey: the level row's keep their grey.
struct SensorInputs {
    bool scheme = false, wire = false, rc0 = false;
    bool limits = false; // lower, upper limit and minimum span
    bool limitsGrey = false;
    bool description = false; // input type, characteristic and R0
};
SensorInputs SensorInputsFor(SensorTable table, uint8_t code, uint8_t scheme,
                             uint8_t userSensorCode, bool extendedSet);

// What happens to the wiring-scheme combo.
enum class SchemeAction {
    Keep,      // the chosen scheme stays
    Select,    // the scheme of schemeCode is chosen
    Clear,     // nothing chosen
    FirstItem, // the combo's first item is chosen
};

// The nominal values a sensor writes into the page, in the order they are
// written: the common values of the table, then the row.
struct SensorNominal {
    // Common values.
    float wire = 0;                 // TedaWireImpedance
    std::optional<float> commonRc0; // TedaRc0Impedance (table A)
    // The row. Limits not given are left empty.
    SchemeAction scheme = SchemeAction::Keep;
    uint8_t schemeCode = kNoCode;
    std::optional<uint8_t> input; // table A
    std::optional<float> lower, upper, minSpan;
    std::optional<float> r0;               // TedaR0Impedance
    std::optional<float> rc0;              // the thermocouples write Rc0 once more
    std::optional<uint8_t> characteristic; // table A
    std::optional<uint8_t> unit;           // table B
    // The level row: the device's input-type table is rebuilt first, so it
    // holds the level input.
    bool rebuildInputTypes = false;
};

// scheme: the chosen scheme code (kNoCode for none); input and
// characteristic: those chosen now (the user-defined sensor keeps them and
// takes its limits from them).
SensorNominal SensorNominalLimits(SensorTable table, uint8_t code, uint8_t scheme, uint8_t input,
                                  uint8_t characteristic, uint8_t userSensorCode, bool extendedSet);

// The PV unit an input type with a characteristic takes; nothing when it
// takes none.
std::optional<uint8_t> DefaultUnitForInput(uint8_t input, uint8_t characteristic);

} // namespace ombrel
