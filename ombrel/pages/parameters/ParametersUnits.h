// The unit decisions of the Parameters page that need no widget: which units
// the PV list offers for a model, which units a dynamic variable of the
// two-relay device offers, the conversion between the ten pressure units,
// and the units and sensor combinations that a temperature transmitter cannot measure.
#pragma once

#include "DeviceGroups.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ombrel {

// ------------------------------------------------------------ unit lists

// The Ombrel.ini section whose unit codes the PV list offers for a type
// (variants of the selected device); nullptr for a type that no section
// serves, which is offered every unit.
const char* UnitCodeSectionOf(uint32_t type, const RevisionVariants& variants);
// Whether the section's code 171 ("м вод. ст.") is left out for the type.
bool LeavesOutWaterMetres(uint32_t type, const RevisionVariants& variants);
// The HART unit code left out for variant 1.
inline constexpr uint8_t kUnitWaterMetres = 171;

// The units a device variable of the two-relay device offers, in list order:
// 0 pressure, 1 flow, 2 level, 3 and 4 temperature; none for other codes.
const std::vector<uint8_t>& VariableUnitCodes(uint8_t variableCode);

// ------------------------------------------------------ pressure units

// Factor [from * 10 + to]: a value in unit index from times the factor is
// the value in unit index to.
extern const std::array<double, 100> PressureConversionFactors;
inline constexpr uint8_t kNoPressureUnit = 255;
// The row of a HART pressure unit code in the factors (0 to 9), 255 for any
// other code.
uint8_t PressureUnitIndex(uint8_t code);
// value := value * factor; false (value untouched) when an index is above 9.
bool ConvertPressureUnit(double& value, uint8_t fromIndex, uint8_t toIndex);
// A value as the page shows it (general form), converted between two unit
// codes; nothing when either is no pressure unit or the codes are equal.
// The shown value, not the stored one, is converted.
bool ConvertShownPressure(float& value, uint8_t fromCode, uint8_t toCode);

// ----------------------------------------------- unit and sensor checks

enum class UnitWarningKind { Unit, TransferFunction, SensorType };

// The page's choices as codes (255 for a text no table row holds) and the
// texts the warnings name.
struct UnitSensorChoice {
    uint32_t type = 0;
    uint8_t sensor = 255; // code of the sensor-code table
    uint8_t transferFunction = 255;
    uint8_t unit = 255;
    uint8_t input = 255; // input type
    uint8_t userSensorCode = 23;
    std::string unitText, transferFunctionText, inputText, sensorName;
};

struct UnitWarning {
    UnitWarningKind kind;
    std::string value1; // the unit, transfer function or input type
    std::string value2; // the sensor
    bool operator==(const UnitWarning&) const = default;
};

// The warnings in the order their boxes are shown: unit, transfer function,
// sensor type; empty when the combination is sound.
std::vector<UnitWarning> CheckUnitsMatchSensor(const UnitSensorChoice& choice);
// The text of a warning's box; the values and the text in UTF-8.
std::string UnitWarningText(const UnitWarning& warning);

} // namespace ombrel
