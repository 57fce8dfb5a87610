/*
 * Widget-free unit logic for the Parameters page. It maps a device type to the ini section listing
 * its PV units, and a variable code of the two-relay device to its unit list. It converts pressure
 * values through a 10×10 factor table whose rows and columns come from PressureUnitIndex. It also
 * checks a chosen sensor against its unit, transfer function and input type, and UnitWarningText
 * turns each mismatch into the text of its box. ConvertShownPressure chains index lookup,
 * format-and-parse rounding and ConvertPressureUnit.
 */
#include "ParametersUnits.h"

#include "NumberFormat.h"

#include <algorithm>

namespace ombrel {

const char* UnitCodeSectionOf(uint32_t type, const RevisionVariants& variants) {
    switch (type) {
    case kTypeE199:
        return "DVK_5812_Q0_T_UNIT_CODE";
    case kTypeE319:
        return "DVK_5912_Q2_T_UNIT_CODE";
    case kTypeE19A:
        return "WSK_7156_Q1_T_UNIT_CODE";
    case kTypeE19B:
        return "WSK_7156_Q2_T_UNIT_CODE";
    case kTypeE30E:
        return "DV_7156_Q1_T_UNIT_CODE";
    case kTypeF95F:
        return "DV_318_T_UNIT_CODE";
    case kTypeE0CA:
        return "ORN_47T_UNIT_CODE";
    case kTypeE0CB:
        return "ORN_58T_UNIT_CODE";
    case kTypeE0E7:
        // E0E7 gets a section only when variant 3 is set; otherwise it gets nullptr and is offered
        // every unit.
        return variants.variant3 ? "ORN_58T_UNIT_CODE" : nullptr;
    case kTypeE1F1:
        return "ORN_47PT_Q1_UNIT_CODE";
    case kTypeE1F2:
        return "ORN_47PT_Q2_UNIT_CODE";
    case kTypeF962:
        return "ORN_47KR_UNIT_CODE";
    default:
        return nullptr;
    }
}

bool LeavesOutWaterMetres(uint32_t type, const RevisionVariants& variants) {
    // Both conditions must hold: variant 1, and either E0CB or E0E7 with variant 3.
    return (type == kTypeE0CB || (type == kTypeE0E7 && variants.variant3)) && variants.variant1;
}

// The lists are function statics returned by reference, so they stay valid for the program's life.
// An unknown code gets the shared empty list.
const std::vector<uint8_t>& VariableUnitCodes(uint8_t variableCode) {
    static const std::vector<uint8_t> kPressure = {239, 5, 7, 8, 10, 11, 12, 14, 176, 237};
    static const std::vector<uint8_t> kFlow = {57, 250};
    static const std::vector<uint8_t> kLevel = {45, 49, 57, 250};
    static const std::vector<uint8_t> kTemperature = {32};
    static const std::vector<uint8_t> kNone;
    switch (variableCode) {
    case 0:
        return kPressure;
    case 1:
        return kFlow;
    case 2:
        return kLevel;
    case 3:
    case 4:
        return kTemperature;
    default:
        return kNone;
    }
}

// Rows and columns: Pa, kPa, MPa, kgf/cm2, kgf/m2, mm Hg, mm H2O, bar, mbar,
// atm (unit codes 11, 12, 237, 10, 176, 5, 239, 7, 8, 14).
const std::array<double, 100> PressureConversionFactors = {
    1.0,          0.001,
    1e-06,        1.019716213e-05,
    0.1019716213, 0.007500637554,
    0.1019716213, 1e-05,
    0.01,         9.869232667e-06,
    1000.0,       1.0,
    0.001,        0.01019716213,
    101.9716213,  7.500637554,
    101.9716213,  0.01,
    10.0,         0.009869232667,
    1000000.0,    1000.0,
    1.0,          10.19716213,
    101971.6213,  7500.637554,
    101971.6213,  10.0,
    10000.0,      9.869232667,
    98066.5,      98.0665,
    0.0980665,    1.0,
    10000.0,      735.5612727,
    10000.0,      0.980665,
    980.665,      0.9678411054,
    9.80665,      0.00980665,
    9.80665e-06,  0.0001,
    1.0,          0.07355612727,
    1.0,          9.80665e-05,
    0.0980665,    9.678411054e-05,
    133.322,      0.133322,
    0.000133322,  0.001359506049,
    13.59506049,  1.0,
    13.59506049,  0.00133322,
    1.33322,      0.001315785838,
    9.80665,      0.00980665,
    9.80665e-06,  0.0001,
    1.0,          0.07355612727,
    1.0,          9.80665e-05,
    0.0980665,    9.678411054e-05,
    100000.0,     100.0,
    0.1,          1.019716213,
    10197.16213,  750.0637554,
    10197.16213,  1.0,
    1000.0,       0.9869232667,
    100.0,        0.1,
    0.0001,       0.001019716213,
    10.19716213,  0.7500637554,
    10.19716213,  0.001,
    1.0,          0.0009869232667,
    101325.0,     101.325,
    0.101325,     1.033227453,
    10332.27453,  760.0021002,
    10332.27453,  1.01325,
    1013.25,      1.0,
};

// The position in kCodes is the row and column in the factors. For example, kPa (12) is index 1
// and bar (7) is index 7, so kPa to bar uses factor 1·10 + 7, which is 0.01.
uint8_t PressureUnitIndex(uint8_t code) {
    static constexpr uint8_t kCodes[10] = {11, 12, 237, 10, 176, 5, 239, 7, 8, 14};
    const auto* it = std::find(std::begin(kCodes), std::end(kCodes), code);
    return it == std::end(kCodes) ? kNoPressureUnit : static_cast<uint8_t>(it - std::begin(kCodes));
}

bool ConvertPressureUnit(double& value, uint8_t fromIndex, uint8_t toIndex) {
    // An index above 9 would read past the table; this also refuses the 255 that PressureUnitIndex
    // returns for a code it does not know.
    if (fromIndex > 9 || toIndex > 9)
        return false;
    value = PressureConversionFactors[fromIndex * 10u + toIndex] * value;
    return true;
}

bool ConvertShownPressure(float& value, uint8_t fromCode, uint8_t toCode) {
    const uint8_t from = PressureUnitIndex(fromCode);
    const uint8_t to = PressureUnitIndex(toCode);
    // Equal codes return false even when both are pressure units, so the value is not rounded
    // through text needlessly.
    if (fromCode == toCode || from == kNoPressureUnit || to == kNoPressureUnit)
        return false;
    // The value is formatted as the page shows it and parsed back, so the conversion starts from
    // the shown digits. If parsing fails, the raw float is used. The arithmetic runs in double and
    // is narrowed at the end. ConvertPressureUnit's result can be ignored here because both
    // indexes are already known valid.
    const std::optional<float> shown = ParseFloatText(FormatFloatValue(false, 6, 6, value));
    double wide = shown.value_or(value);
    ConvertPressureUnit(wide, from, to);
    value = static_cast<float>(wide);
    return true;
}

namespace {

constexpr uint8_t kUnitDegC = 32;
constexpr uint8_t kUnitOhm = 37;
constexpr uint8_t kUnitMillimetre = 49;
constexpr uint8_t kUnitPercent = 57;
constexpr uint8_t kSquareRoot = 1;

bool OneOf(uint8_t code, std::initializer_list<uint8_t> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

std::vector<UnitWarning> CheckUnitsMatchSensor(const UnitSensorChoice& c) {
    bool unit = false, transfer = false, sensorType = false;
    // In table B, the listed codes are the resistance and thermocouple thermometers, and code 1 is
    // the resistance input. Only the first two warnings can arise here.
    if (IsSensorTableBDeviceType(c.type)) {
        const bool thermometer =
            OneOf(c.sensor, {12, 11, 32, 31, 105, 104, 92, 91, 137, 136, 142, 140, 131, 138});
        constexpr uint8_t kResistance = 1;
        if (c.sensor == kResistance && !OneOf(c.unit, {kUnitPercent, kUnitMillimetre, kUnitOhm}))
            unit = true;
        if (thermometer && c.unit != kUnitDegC)
            unit = true;
        if ((thermometer || c.sensor == kResistance) && c.transferFunction == kSquareRoot)
            transfer = true;
    } else {
        constexpr uint8_t kResistance = 21, kPotentiometer = 22;
        // In table A, codes 0 to 14 are thermometers, 21 is resistance and 22 is the
        // potentiometer, which unlike resistance may not use ohm. Square root is flagged for every
        // one of these.
        const bool thermometer = c.sensor <= 14;
        if (c.sensor == kPotentiometer && !OneOf(c.unit, {kUnitPercent, kUnitMillimetre}))
            unit = true;
        if (c.sensor == kResistance && !OneOf(c.unit, {kUnitPercent, kUnitMillimetre, kUnitOhm}))
            unit = true;
        if (thermometer && c.unit != kUnitDegC)
            unit = true;
        if ((thermometer || c.sensor == kResistance || c.sensor == kPotentiometer) &&
            c.transferFunction == kSquareRoot)
            transfer = true;
        // A user-defined sensor whose input type is 6, 7, 8 or 9 draws the sensor-type warning.
        if (c.sensor == c.userSensorCode && OneOf(c.input, {6, 7, 8, 9}))
            sensorType = true;
    }
    // Warnings are appended in a fixed order, each kind at most once.
    std::vector<UnitWarning> out;
    if (unit)
        out.push_back({UnitWarningKind::Unit, c.unitText, c.sensorName});
    if (transfer)
        out.push_back({UnitWarningKind::TransferFunction, c.transferFunctionText, c.sensorName});
    if (sensorType)
        out.push_back({UnitWarningKind::SensorType, c.inputText, c.sensorName});
    return out;
}

std::string UnitWarningText(const UnitWarning& w) {
    const char* what = "";
    // The singular verb is the default; only the unit warning switches to the plural form. Both
    // values are quoted, and a final "!" ends the text.
    const char* verb = " не соответствует типу датчика ";
    switch (w.kind) {
    case UnitWarningKind::Unit:
        what = "Внимание!!! Единицы измерения первичной переменной ";
        verb = " не соответствуют типу датчика ";
        break;
    case UnitWarningKind::TransferFunction:
        what = "Внимание!!! Передаточная функция ";
        break;
    case UnitWarningKind::SensorType:
        what = "Внимание!!! Тип сенсора ";
        break;
    }
    return std::string(what) + "\"" + w.value1 + "\"" + verb + "\"" + w.value2 + "\"!";
}

} // namespace ombrel
