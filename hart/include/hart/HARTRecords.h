// The command records of the HART library boundary: the S_ structures that the
// command exports fill or send for their callers. Both sides include this
// header: the library fills and reads the records, the program keeps one per
// command in its device objects and passes their addresses. Every record is
// packed, so the size argument that an export checks is the sum of the field
// widths and part of the interface; the static_asserts pin each size.
//
// Multi-byte numbers (16-bit, 32-bit, IEEE 754 single) travel most significant
// byte first on the wire and stand in host order here; byte arrays (packed
// ASCII, Latin-1 texts, serial numbers, codes) stand as received.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hart/HARTTypes.h"

#pragma pack(push, 1)

// ---- universal commands ----------------------------------------------------

// command 0 (also command 73): the device's identity
struct S_UniqueIdentifier {
    uint8_t expandedTypeHi; // high byte of the expanded device type
    uint8_t expandedTypeLo; // low byte of the expanded device type
    uint8_t deviceId[3];    // device identifier, most significant byte first
    uint8_t minPreamblesMS; // preambles from master to slave
    uint8_t universalRev;   // universal command revision
    uint8_t deviceRev;      // device revision
    uint8_t softwareRev;    // software revision
    uint8_t hardwareRev;    // hardware revision (bits 3..7 of the wire byte)
    uint8_t signalingCode;  // physical signaling code (bits 0..2 of the wire byte)
    uint8_t flags;          // flags
    // Filled only when the device reports universal revision 7.
    uint8_t preamblesSM;          // preambles from slave to master
    uint8_t maxDeviceVars;        // maximum number of device variables
    uint16_t configChangeCounter; // configuration change counter
    uint8_t extendedStatus;       // extended field-device status
    uint8_t manufacturerId[2];    // manufacturer identification code, as received
    uint8_t distributorId[2];     // private-label distributor code, as received
    uint8_t deviceProfile;        // device profile
};

// command 1: the primary variable with its value bytes as received
struct S_PrimaryVariableRaw {
    uint8_t unitsCode; // units code of the primary variable
    uint8_t value[4];  // the value's four bytes as received (big-endian float)
};

// command 3: loop current and the four dynamic variables
struct S_DynamicVariables {
    float loopCurrent; // mA
    uint8_t primaryUnitsCode;
    float primaryValue;
    uint8_t secondaryUnitsCode;
    float secondaryValue;
    uint8_t tertiaryUnitsCode;
    float tertiaryValue;
    uint8_t quaternaryUnitsCode;
    float quaternaryValue;
};

// command 8: classifications of the four dynamic variables
struct S_DynamicVariableClassifications {
    uint8_t primaryClassification;
    uint8_t secondaryClassification;
    uint8_t tertiaryClassification;
    uint8_t quaternaryClassification;
};

// command 9: one device variable with its status (one per requested slot)
struct S_DeviceVariableWithStatus {
    uint8_t variableCode;   // device-variable code
    uint8_t classification; // device-variable classification
    uint8_t unitsCode;      // units code
    float value;            // value
    uint8_t status;         // device-variable status
};

// commands 12 and 17: the message, 32 characters in packed ASCII
struct S_Message {
    uint8_t message[24];
};

// commands 13 and 18: tag, descriptor and date
struct S_TagDescriptorDate {
    uint8_t tag[6];         // 8 characters in packed ASCII
    uint8_t descriptor[12]; // 16 characters in packed ASCII
    uint8_t date[3];        // day, month, year minus 1900
};

// command 14: transducer information (also the input of command 140)
struct S_TransducerInformation {
    uint8_t serialNumber[3]; // transducer serial number, most significant byte first
    uint8_t limitsUnitsCode; // units code of the limits and the span
    float upperLimit;        // upper transducer limit
    float lowerLimit;        // lower transducer limit
    float minimumSpan;       // minimum span
};

// command 15: device information
struct S_DeviceInformation {
    uint8_t alarmSelectionCode;   // alarm selection code
    uint8_t transferFunctionCode; // transfer function code
    uint8_t rangeUnitsCode;       // range values units code
    float upperRangeValue;        // upper range value
    float lowerRangeValue;        // lower range value
    float dampingValue;           // damping value, seconds
    uint8_t writeProtectCode;     // write-protect code
    uint8_t distributorCode;      // private-label distributor code
    uint8_t analogChannelFlags;   // analog channel flags
};

// commands 20 and 22: the long tag, 32 ISO Latin-1 characters
struct S_LongTag {
    uint8_t longTag[32];
};

// ---- common-practice commands ----------------------------------------------

// command 48: additional device status, the answer's data bytes as they came
struct S_AdditionalDeviceStatus {
    uint8_t cells[25];
};

// command 80: trim points of a device variable
struct S_DeviceVariableTrimPoints {
    uint8_t variableCode; // device-variable code
    uint8_t unitsCode;    // units code of the trim points
    float lowerTrimPoint;
    float upperTrimPoint;
};

// command 81: trim guidelines of a device variable
struct S_DeviceVariableTrimGuidelines {
    uint8_t variableCode;        // device-variable code
    uint8_t trimPointsSupported; // which trim points the device supports
    uint8_t unitsCode;
    float minLowerTrim;    // minimum lower trim point
    float maxLowerTrim;    // maximum lower trim point
    float minUpperTrim;    // minimum upper trim point
    float maxUpperTrim;    // maximum upper trim point
    float minDifferential; // minimum difference between the two points
};

// command 82: one trim point to write
struct S_DeviceVariableTrimPoint {
    uint8_t variableCode; // device-variable code
    uint8_t trimPoint;    // which point is trimmed (lower or upper)
    uint8_t unitsCode;
    float value; // the trim point's value
};

// ---- maker-specific commands: calibration, output, indication, protection --

// command 122: ADC codes of the LUMQ family
struct S_ADCcodes_LUMQ {
    uint32_t codes[4]; // in the order the device sends them
};

// command 122: ADC codes of the ORN69W family
struct S_ADCcodes_ORN69W {
    uint32_t codes[5]; // in the order the device sends them
};

// command 125: calibration coefficients of the LUMQ family
struct S_CalibrCoeff_LUMQ {
    uint8_t sensorType;       // sensor type code
    uint32_t coefficients[9]; // 6th: cold-junction compensation; 8th, 9th: output A and B (floats)
};

// command 126: calibration coefficients of the LUMQ family, as written
struct S_CalibrCoeffWrite_LUMQ {
    uint8_t sensorType;       // sensor type code
    uint32_t coefficients[9]; // as in S_CalibrCoeff_LUMQ
    uint8_t serialNumber[3];  // sensor serial number, least significant byte first
    float lowerLimit;         // lower transducer limit
    float upperLimit;         // upper transducer limit
    float minimumSpan;        // minimum span
};

// commands 125 and 126: one block (page) of the pressure-sensor calibration parameters
struct S_CalibrationParameters_PRESSURE {
    uint8_t block;        // block (page) number
    uint8_t content[240]; // the block's content in wire order
};

// commands 132 and 133: indicator settings
struct S_ParamIndication {
    uint8_t byte0;       // passed through unchanged
    uint8_t digits;      // number of digits shown
    uint8_t displayMode; // display mode code
};

// commands 132 and 133: indicator settings of the ORN58T family
struct S_ParamIndicationORN58T {
    uint8_t digits;      // number of digits shown
    uint8_t displayMode; // display mode code
};

// commands 134 and 135: protection settings
struct S_ParamProtection {
    uint16_t keypadPassword; // keypad password, 0 to 9999
    uint8_t access;          // bit 0: zeroing by the reed switch; bits 1..7: button access code
};

// commands 134 and 135: protection settings of the ORN58T family
struct S_ParamProtectionORN58T {
    uint8_t reedAccess;   // reed-switch access
    uint8_t buttonAccess; // button access
};

// ---- maker-specific commands: sensor, relays, status, extended commands ----

// commands 138 and 139: sensor parameters
struct S_SensorParameters {
    uint8_t sensorCharacteristic; // code of the sensor's nominal static characteristic
    float wireResistance;         // resistance of the connecting wires, ohms
    float resistanceR0;           // nominal resistance R0, ohms
};

// command 162: write-protection state
struct S_WriteProtectState {
    uint8_t state; // 0: write protection off; otherwise on
    uint32_t password;
};

// command 162: write-protection state of the LUMQ family
struct S_WriteProtectState_LUMQ {
    uint8_t state; // 0: write protection off; otherwise on
    uint16_t password;
};

// command 163: HART password change
struct S_HartPassword {
    uint32_t oldPassword;
    uint32_t newPassword;
};

// command 163: HART password change of the LUMQ family
struct S_HartPassword_LUMQ {
    uint16_t oldPassword;
    uint16_t newPassword;
};

// command 164: parameters of one relay
struct S_RelayParameters {
    uint8_t RelayIndex;     // relay 0 or 1; set before the read, the device's echo after it
    uint8_t SetpointType;   // set-point type code
    float Setpoint;         // set-point value
    float Hysteresis;       // hysteresis
    float ActivationDelay;  // activation delay
    uint8_t StateOnError;   // relay state on a device error
    uint8_t StateAtPowerUp; // relay state at power-up
    uint8_t RelayKind;      // kind of the fitted relay
};

// command 176: peak values kept by a pressure transmitter
struct S_OverrangeValues {
    float pressureSensorDown;     // lowest pressure at the sensor
    float pressureSensorUp;       // highest pressure at the sensor
    float pressureConversionDown; // lowest pressure in the conversion range
    float pressureConversionUp;   // highest pressure in the conversion range
    float tempSensorDown;         // lowest sensor temperature
    float tempSensorUp;           // highest sensor temperature
    float tempDeviceUp;           // highest device temperature
};

// command 176: peak values of the ORN69W family
struct S_OverrangeValues_ORN69W {
    uint32_t values[9]; // in the order of the answer
};

// command 180: sensor information
struct S_SensorInformation {
    uint8_t sensingPrinciple; // sensing principle code
    uint16_t sensorKind;      // low byte: pressure-sensor kind code
    uint8_t materials[63];    // materials of the sensor assembly, as received
    float minTemperature;     // lowest permitted temperature
    float maxTemperature;     // highest permitted temperature
    uint8_t sensorClass[4];   // sensor class, as received
};

// extended commands 1025 and 1152: sensor type and connection scheme
struct S_ExtSensorParameters {
    uint8_t sensorType;
    uint8_t connectionScheme; // 2: two-wire, 3: three-wire
};

#pragma pack(pop)

static_assert(sizeof(S_UniqueIdentifier) == 22);
static_assert(offsetof(S_UniqueIdentifier, deviceId) == 2);
static_assert(offsetof(S_UniqueIdentifier, minPreamblesMS) == 5);
static_assert(offsetof(S_UniqueIdentifier, flags) == 11);
static_assert(offsetof(S_UniqueIdentifier, preamblesSM) == 12);
static_assert(offsetof(S_UniqueIdentifier, configChangeCounter) == 14);
static_assert(offsetof(S_UniqueIdentifier, extendedStatus) == 16);
static_assert(offsetof(S_UniqueIdentifier, manufacturerId) == 17);
static_assert(offsetof(S_UniqueIdentifier, distributorId) == 19);
static_assert(offsetof(S_UniqueIdentifier, deviceProfile) == 21);

static_assert(sizeof(S_PrimaryVariableRaw) == 5);

static_assert(sizeof(S_DynamicVariables) == 24);
static_assert(offsetof(S_DynamicVariables, primaryUnitsCode) == 4);
static_assert(offsetof(S_DynamicVariables, secondaryUnitsCode) == 9);
static_assert(offsetof(S_DynamicVariables, tertiaryUnitsCode) == 14);
static_assert(offsetof(S_DynamicVariables, quaternaryUnitsCode) == 19);
static_assert(offsetof(S_DynamicVariables, quaternaryValue) == 20);

static_assert(sizeof(S_DynamicVariableClassifications) == 4);

static_assert(sizeof(S_DeviceVariableWithStatus) == 8);
static_assert(offsetof(S_DeviceVariableWithStatus, value) == 3);
static_assert(offsetof(S_DeviceVariableWithStatus, status) == 7);

static_assert(sizeof(S_Message) == 24);

static_assert(sizeof(S_TagDescriptorDate) == 21);
static_assert(offsetof(S_TagDescriptorDate, descriptor) == 6);
static_assert(offsetof(S_TagDescriptorDate, date) == 18);

static_assert(sizeof(S_TransducerInformation) == 16);
static_assert(offsetof(S_TransducerInformation, limitsUnitsCode) == 3);
static_assert(offsetof(S_TransducerInformation, upperLimit) == 4);
static_assert(offsetof(S_TransducerInformation, lowerLimit) == 8);
static_assert(offsetof(S_TransducerInformation, minimumSpan) == 12);

static_assert(sizeof(S_DeviceInformation) == 18);
static_assert(offsetof(S_DeviceInformation, upperRangeValue) == 3);
static_assert(offsetof(S_DeviceInformation, writeProtectCode) == 15);
static_assert(offsetof(S_DeviceInformation, analogChannelFlags) == 17);

static_assert(sizeof(S_LongTag) == 32);

static_assert(sizeof(S_AdditionalDeviceStatus) == 25);

static_assert(sizeof(S_DeviceVariableTrimPoints) == 10);
static_assert(offsetof(S_DeviceVariableTrimPoints, lowerTrimPoint) == 2);
static_assert(offsetof(S_DeviceVariableTrimPoints, upperTrimPoint) == 6);

static_assert(sizeof(S_DeviceVariableTrimGuidelines) == 23);
static_assert(offsetof(S_DeviceVariableTrimGuidelines, minLowerTrim) == 3);
static_assert(offsetof(S_DeviceVariableTrimGuidelines, minDifferential) == 19);

static_assert(sizeof(S_DeviceVariableTrimPoint) == 7);
static_assert(offsetof(S_DeviceVariableTrimPoint, value) == 3);

static_assert(sizeof(S_ADCcodes_LUMQ) == 16);
static_assert(sizeof(S_ADCcodes_ORN69W) == 20);

static_assert(sizeof(S_CalibrCoeff_LUMQ) == 37);
static_assert(offsetof(S_CalibrCoeff_LUMQ, coefficients) == 1);

static_assert(sizeof(S_CalibrCoeffWrite_LUMQ) == 52);
static_assert(offsetof(S_CalibrCoeffWrite_LUMQ, coefficients) == 1);
static_assert(offsetof(S_CalibrCoeffWrite_LUMQ, serialNumber) == 37);
static_assert(offsetof(S_CalibrCoeffWrite_LUMQ, lowerLimit) == 40);
static_assert(offsetof(S_CalibrCoeffWrite_LUMQ, upperLimit) == 44);
static_assert(offsetof(S_CalibrCoeffWrite_LUMQ, minimumSpan) == 48);

static_assert(sizeof(S_CalibrationParameters_PRESSURE) == 241);
static_assert(offsetof(S_CalibrationParameters_PRESSURE, content) == 1);

static_assert(sizeof(S_ParamIndication) == 3);
static_assert(sizeof(S_ParamIndicationORN58T) == 2);
static_assert(sizeof(S_ParamProtection) == 3);
static_assert(offsetof(S_ParamProtection, access) == 2);
static_assert(sizeof(S_ParamProtectionORN58T) == 2);

static_assert(sizeof(S_SensorParameters) == 9);
static_assert(offsetof(S_SensorParameters, wireResistance) == 1);
static_assert(offsetof(S_SensorParameters, resistanceR0) == 5);

static_assert(sizeof(S_WriteProtectState) == 5);
static_assert(offsetof(S_WriteProtectState, password) == 1);
static_assert(sizeof(S_WriteProtectState_LUMQ) == 3);
static_assert(offsetof(S_WriteProtectState_LUMQ, password) == 1);
static_assert(sizeof(S_HartPassword) == 8);
static_assert(sizeof(S_HartPassword_LUMQ) == 4);

static_assert(sizeof(S_RelayParameters) == 17);
static_assert(offsetof(S_RelayParameters, RelayIndex) == 0);
static_assert(offsetof(S_RelayParameters, SetpointType) == 1);
static_assert(offsetof(S_RelayParameters, Setpoint) == 2);
static_assert(offsetof(S_RelayParameters, Hysteresis) == 6);
static_assert(offsetof(S_RelayParameters, ActivationDelay) == 10);
static_assert(offsetof(S_RelayParameters, StateOnError) == 14);
static_assert(offsetof(S_RelayParameters, StateAtPowerUp) == 15);
static_assert(offsetof(S_RelayParameters, RelayKind) == 16);

static_assert(sizeof(S_OverrangeValues) == 28);
static_assert(sizeof(S_OverrangeValues_ORN69W) == 36);

static_assert(sizeof(S_SensorInformation) == 78);
static_assert(offsetof(S_SensorInformation, sensingPrinciple) == 0);
static_assert(offsetof(S_SensorInformation, sensorKind) == 1);
static_assert(offsetof(S_SensorInformation, materials) == 3);
static_assert(offsetof(S_SensorInformation, minTemperature) == 66);
static_assert(offsetof(S_SensorInformation, maxTemperature) == 70);
static_assert(offsetof(S_SensorInformation, sensorClass) == 74);

static_assert(sizeof(S_ExtSensorParameters) == 2);
