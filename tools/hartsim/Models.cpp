#include "Models.h"

#include "OutputRange.h"

#include <array>
#include <cstring>
#include <functional>

namespace hartsim {

namespace {

// HART unit codes used below.
constexpr uint8_t kDegC = 32;
constexpr uint8_t kKPa = 12;
constexpr uint8_t kMPa = 237;
constexpr uint8_t kPercent = 57;
constexpr uint8_t kMetre = 45;
constexpr uint8_t kOhm = 37;
constexpr uint8_t kNotUsed = 250;
// Device-variable classifications and the status of a variable the device
// does not have.
constexpr uint8_t kPressureClass = 65;
constexpr uint8_t kTemperatureClass = 64;
constexpr uint8_t kAbsentStatus = 0x30;

struct Model {
    const char* name;
    const char* what;
    uint16_t type;
    uint8_t universalRevision;
    uint8_t deviceRevision;
    uint8_t hardwareRevision;
    std::function<void(Device&)> stores;
};

// The float's bytes as the device keeps them in a coefficient block: its own
// memory image, least significant byte first.
void PutMemoryFloat(std::vector<uint8_t>& block, std::size_t at, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        block[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// The range of the primary variable and the sensor's limits, in the range
// units, and the transducer's serial number.
struct Measuring {
    uint8_t units;
    float lower, upper, damping;
    float sensorLower, sensorUpper, minimumSpan;
    uint32_t transducerSerial;
};

void SetMeasuring(Device& d, const Measuring& m, const std::array<uint8_t, 4>& variableUnits) {
    StoreCommon& c = d.common;
    c.rangeUnits = m.units;
    c.lowerRange = m.lower;
    c.upperRange = m.upper;
    c.damping = m.damping;
    c.sensorLower = m.sensorLower;
    c.sensorUpper = m.sensorUpper;
    c.minimumSpan = m.minimumSpan;
    for (uint8_t code = 0; code < 4; ++code)
        c.variables[code].units = variableUnits[code];
    d.universal.transducerSerial = m.transducerSerial;
}

// A pressure transmitter measuring in kPa: PV pressure, SV the sensor's
// temperature, TV and QV not used by default.
void Pressure(Device& d) {
    SetMeasuring(d, {kKPa, 0.0f, 250.0f, 0.5f, -100.0f, 400.0f, 10.0f, 123456},
                 {kKPa, kDegC, kPercent, kMPa});
    d.universal.measurements = {
        {0, {kPressureClass, 101.3f, 0xC0}},
        {1, {kTemperatureClass, 23.5f, 0xC0}},
        {2, {0, 40.5f, 0xC0}},
        {3, {kPressureClass, 0.1013f, 0xC0}},
    };
}

// Variants 1 and 3: peak values, chamber polarity and sensor description.
void PressureWithSensorDescription(Device& d) {
    Pressure(d);
    StoreMaker138& s = d.maker138;
    s.overrange = {Bits(-1.5f),  Bits(412.25f), Bits(0.125f), Bits(260.0f),
                   Bits(-20.5f), Bits(61.0f),   Bits(48.5f)};
    s.polarity = 1;
    s.sensingPrinciple = 1; // capacitive
    s.sensorKind = 0x0102;  // low byte: differential pressure
    s.materials = "316L/Hastelloy C";
    s.minTemperature = -40.0f;
    s.maxTemperature = 85.0f;
    s.sensorClass = "0.1";
}

// A temperature transmitter with a two-wire Pt100: input type 7,
// characteristic 2 (platinum 0.00385), R0 100 ohm, Rc0 100 ohm.
void Temperature(Device& d) {
    SetMeasuring(d, {kDegC, -50.0f, 150.0f, 1.0f, -200.0f, 850.0f, 10.0f, 654321},
                 {kDegC, kDegC, kOhm, kDegC});
    d.universal.measurements = {
        {0, {kTemperatureClass, 21.5f, 0xC0}},
        {1, {kTemperatureClass, 24.0f, 0xC0}},
        {2, {0, 0.0f, kAbsentStatus, false}},
        {3, {0, 0.0f, kAbsentStatus, false}},
    };
    StoreMaker122& m = d.maker122;
    m.coefficientBlocks[4] = {7};
    std::vector<uint8_t>& block5 = m.coefficientBlocks[5];
    block5.assign(block5.size(), 0);
    PutMemoryFloat(block5, 20, 100.0f);
    StoreMaker138& s = d.maker138;
    s.sensorCharacteristic = 2;
    s.wireResistance = 0.5f;
    s.resistanceR0 = 100.0f;
}

// The family with the second sensor table: the sensor and its wiring from
// command 1025, the line resistance from 160, the coefficient record of 125.
void TemperatureTableB(Device& d) {
    Temperature(d);
    StoreMaker122& m = d.maker122;
    m.sensorType = 5;
    m.coefficients = {Bits(1.0f),  Bits(0.0f), Bits(1.0f), Bits(0.5f), Bits(0.0f),
                      Bits(25.0f), Bits(1.0f), Bits(4.0f), Bits(16.0f)};
    StoreMaker138& s = d.maker138;
    s.extSensorType = 12; // Pt100
    s.extConnectionScheme = 3;
    // The second sensor table's thermocouples go up to code 142.
    s.extSensorTypeHigh = 142;
    s.twoWireResistance = 1.5f;
}

// The two-relay device in one of its measurement profiles (PV device
// variable 0 pressure, 1 flow, 2 level).
std::function<void(Device&)> TwoRelay(uint8_t profile, bool voltage) {
    return [profile, voltage](Device& d) {
        Pressure(d);
        StoreCommon& c = d.common;
        c.variables[1].units = kPercent;
        c.variables[2].units = kMetre;
        c.variables[3].units = kDegC;
        c.variables[4].units = kDegC;
        d.universal.measurements[1] = {0, 45.0f, 0xC0};
        d.universal.measurements[2] = {0, 2.5f, 0xC0};
        d.universal.measurements[3] = {kTemperatureClass, 23.0f, 0xC0};
        d.universal.measurements[4] = {kTemperatureClass, 24.5f, 0xC0};
        // The device assigns its dynamic variables by profile: PV the
        // profile's variable, SV and TV the two temperatures, QV the pressure.
        const uint8_t order[4] = {profile, 3, 4, 0};
        std::memcpy(c.assignments, order, 4);
        StoreMaker138& s = d.maker138;
        s.pressureHigh = 160.0f;
        s.pressureLow = 10.0f;
        s.flowHigh = 1250.0f;
        s.levelHigh = 12.5f;
        s.levelLow = 0.5f;
        s.flowCutoff = 12.9f;
        s.flowHysteresis = 0.5f;
        // The output coefficients A and B on calibration page 1, as the
        // factory left them: the 0-5 mA output at positions 31 and 27, the
        // 4-20 mA and the voltage output at 39 and 35.
        std::vector<uint8_t>& page1 = d.maker122.pressurePages[1];
        PutMemoryFloat(page1, 31 - 1, 1.0021f);
        PutMemoryFloat(page1, 27 - 1, -0.0043f);
        PutMemoryFloat(page1, 39 - 1, 0.9987f);
        PutMemoryFloat(page1, 35 - 1, 0.0125f);
        UseVoltageOutput(d, voltage);
    };
}

// The 0xF962: its third variable carries the percent of range, and command
// 122 sends the ADC codes of pressure and temperature and the values they
// give (floats, as the device sends them).
void PressureF962(Device& d) {
    Pressure(d);
    d.universal.percentVariable = 2;
    d.maker122.adcCodes = {Bits(4182016.0f), Bits(2621440.0f), Bits(101.3f), Bits(23.5f), 0};
}

} // namespace

void UseVoltageOutput(Device& d, bool voltage) {
    StoreMaker122& out = d.maker122;
    out.outputKind = voltage ? kVoltageOutputKind : 0;
    out.outputType = voltage ? 8 : 1;
    out.lowAlarmCurrent = voltage ? 0.4f : 3.6f;
    out.highAlarmCurrent = voltage ? 5.2f : 22.0f;
    d.maker138.alarmLow = out.lowAlarmCurrent;
    d.maker138.alarmHigh = out.highAlarmCurrent;
}

namespace {

// A revision-5 pressure device that reports only the PV in command 3.
void PressureOneVariable(Device& d) {
    Pressure(d);
    std::memset(d.common.assignments + 1, kNotUsed, 3);
}

const std::vector<Model>& Models() {
    static const std::vector<Model> models = {
        {"E0CA", "pressure, HART 7, hardware revision 1", 0xE0CA, 7, 1, 1, Pressure},
        {"E0CA-hw2", "pressure, HART 7, hardware revision 2", 0xE0CA, 7, 1, 2, Pressure},
        {"E0CA-hart5", "pressure, HART 5, four dynamic variables", 0xE0CA, 5, 1, 1, Pressure},
        {"E0CA-hart5-pv", "pressure, HART 5, the PV only", 0xE0CA, 5, 1, 1, PressureOneVariable},
        {"E0CB", "pressure, device revision 1 (keypad password)", 0xE0CB, 7, 1, 1, Pressure},
        {"E0CB-v1", "pressure, device revision 2 (revision variant 1)", 0xE0CB, 7, 2, 1,
         PressureWithSensorDescription},
        {"E0E7-v2", "pressure, device revision 2 (revision variant 2)", 0xE0E7, 7, 2, 1, Pressure},
        {"E0E7-v3", "pressure, device revision 3, hardware 2 (revision variant 3)", 0xE0E7, 7, 3, 2,
         PressureWithSensorDescription},
        {"E0E8", "pressure", 0xE0E8, 7, 1, 1, Pressure},
        {"E1F1", "pressure", 0xE1F1, 7, 1, 1, Pressure},
        {"E1F2", "pressure", 0xE1F2, 7, 1, 1, Pressure},
        {"E330", "two relays, pressure profile, current output", 0xE330, 5, 1, 1,
         TwoRelay(0, false)},
        {"E330-flow", "two relays, flow profile", 0xE330, 5, 1, 1, TwoRelay(1, false)},
        {"E330-level", "two relays, level profile", 0xE330, 5, 1, 1, TwoRelay(2, false)},
        {"E330-voltage", "two relays, pressure profile, voltage output", 0xE330, 5, 1, 1,
         TwoRelay(0, true)},
        {"F962", "pressure, one command set of its own", 0xF962, 7, 1, 1, PressureF962},
        {"E199", "temperature", 0xE199, 7, 1, 1, Temperature},
        {"E19A", "temperature, device revision 1", 0xE19A, 7, 1, 1, Temperature},
        {"E19A-ext", "temperature, device revision 2 (extended sensor set)", 0xE19A, 7, 2, 1,
         Temperature},
        {"E19B", "temperature", 0xE19B, 7, 1, 1, Temperature},
        {"E30D", "temperature, one relay", 0xE30D, 7, 1, 1, Temperature},
        {"E319", "temperature", 0xE319, 7, 1, 1, Temperature},
        {"E30E", "temperature, second sensor table", 0xE30E, 7, 1, 1, TemperatureTableB},
        {"F95F", "temperature, second sensor table", 0xF95F, 7, 1, 1, TemperatureTableB},
        {"other", "a device of no known family (pressure read)", 0x1F00, 7, 1, 1, Pressure},
    };
    return models;
}

} // namespace

bool ApplyModel(std::string_view name, DeviceSpec& spec) {
    for (const Model& m : Models()) {
        if (name != m.name)
            continue;
        DeviceProfile& p = spec.profile;
        p.expandedType = m.type;
        p.universalRevision = m.universalRevision;
        p.deviceRevision = m.deviceRevision;
        p.hardwareRevision = m.hardwareRevision;
        spec.storeSettings.push_back(m.stores);
        return true;
    }
    return false;
}

bool DemoDeviceSpecs(std::optional<uint8_t> alone, std::vector<DeviceSpec>& specs,
                     std::string& error) {
    // The HART 7 devices drive their loop current at their polling addresses
    // (loop current mode 1); the two-relay devices answer at HART 5, where
    // only address 0 does.
    static constexpr const char* kDemo[] = {
        "model=E0CA,poll=1,id=0x000101,tag=PT-101,loopmode=1",
        "model=E19A,poll=2,id=0x000202,tag=TT-202,loopmode=1",
        "model=E30D,poll=3,id=0x000303,tag=TR-303,loopmode=1",
        "model=E330,poll=4,id=0x000404,tag=LS-404",
        "model=E330-voltage,poll=5,id=0x000505,tag=LS-505",
        "model=E30E,poll=6,id=0x000606,tag=TT-606,loopmode=1",
        "model=E0CB-v1,poll=7,id=0x000707,tag=PT-707,loopmode=1",
        "model=E0E7-v3,poll=8,id=0x000808,tag=PT-808,loopmode=1",
        "model=F962,poll=9,id=0x000909,loopmode=1",
    };
    for (const char* text : kDemo) {
        DeviceSpec spec;
        if (!ParseDeviceSpec(text, spec, error))
            return false;
        if (alone && spec.profile.pollingAddress != *alone)
            continue;
        if (alone)
            spec.profile.pollingAddress = 0;
        specs.push_back(std::move(spec));
        if (alone)
            return true;
    }
    if (alone) {
        error = "no demo device at polling address " + std::to_string(*alone) +
                " (the demo has 1 to " + std::to_string(std::size(kDemo)) + ")";
        return false;
    }
    return true;
}

std::vector<std::pair<std::string, std::string>> ModelNames() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Model& m : Models())
        out.emplace_back(m.name, m.what);
    return out;
}

} // namespace hartsim
