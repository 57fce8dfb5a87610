// State of a simulated device behind the maker's commands 138 to 195 and the extended commands 1025
// and 1152.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hartsim {

// One relay of the two-relay device (commands 164 to 167).
struct Relay138 {
    uint8_t setpointType = 1; // 0 off, 1 on decrease, 2 on increase
    float setpoint = 50.0f;
    float hysteresis = 1.0f;
    float activationDelay = 0.0f;
    uint8_t stateOnError = 0;   // 0 to 2
    uint8_t stateAtPowerUp = 0; // 0 to 2
    uint8_t kind = 1;           // kind of the fitted relay
};

struct StoreMaker138 {
    // Write protection (command 162) and the HART password (162, 163). The
    // two-relay device and the LUMQ family lay the password out in 16 bits,
    // the others in 32 bits.
    bool writeProtected = false;
    bool shortPasswords = false;
    uint32_t hartPassword = 0;
    // The administrator password that resets the peak values (command 177).
    uint16_t adminPassword = 0;

    // Sensor parameters (138, 139): characteristic code 0 to 20.
    uint8_t sensorCharacteristic = 1;
    float wireResistance = 0.0f;
    float resistanceR0 = 100.0f;
    // Sensor limits (140) within the sensor's own bounds, and the sensor
    // number (141, 24 bits).
    float lowerSensorLimit = -50.0f;
    float upperSensorLimit = 500.0f;
    float minimumSpan = 10.0f;
    float sensorBoundLow = -200.0f;
    float sensorBoundHigh = 850.0f;
    float minimumSpanLow = 1.0f;
    float minimumSpanHigh = 100.0f;
    uint32_t sensorNumber = 0;

    // Manual adjustment on/off (142, 143), indication tests started (144).
    uint8_t manualAdjustment = 0;
    unsigned indicationTests = 0;
    // Offset of the scale (145, 146) and of the current output (147, 148),
    // each within plus or minus its limit. A device without the offset scale
    // answers 145 and 146 with code 64 (not implemented).
    bool offsetScaleImplemented = true;
    float offsetScale = 0.0f;
    float offsetScaleLimit = 100.0f;
    float offsetCurrentOutput = 0.0f;
    float offsetCurrentOutputLimit = 1.0f;

    // The one-relay device (149 to 156).
    uint8_t relayTestMode = 0;   // 0 to 4
    uint8_t relayBySetpoint = 0; // 0 to 2
    uint8_t relayByErrorFlag = 0;
    uint8_t relaySetType = 0;
    float relaySetpoint1 = 10.0f;
    float relaySetpoint2 = 90.0f;
    float relayHysteresis = 1.0f;
    float relaySetpointLow = -100.0f;
    float relaySetpointHigh = 1000.0f;
    float relayHysteresisLow = 0.0f;
    float relayHysteresisHigh = 100.0f;
    float relayDelay = 0.0f;
    float relayDelayHigh = 3600.0f;

    // Two-wire resistance (160, 161), ohms, 0 to 100.
    float twoWireResistance = 0.0f;
    float twoWireResistanceHigh = 100.0f;

    // The two-relay device (164 to 167) and the status of both relays (172).
    std::array<Relay138, 2> relays{};
    std::array<uint8_t, 2> relayStatus{};
    float relayDelayLow2 = 0.0f;
    float relayDelayHigh2 = 255.0f;

    // Flow and level (168 to 171).
    float pressureHigh = 100.0f; // Phi
    float pressureLow = 0.0f;    // Plo
    float flowHigh = 1000.0f;    // FLoH
    float levelHigh = 10.0f;     // LEvH
    float levelLow = 0.0f;       // LEvL
    float pressureBoundLow = -100.0f;
    float pressureBoundHigh = 1000.0f;
    float pressureMinimumSpan = 1.0f;
    float flowCutoff = 1.0f;     // percent, 0 to 20
    float flowHysteresis = 0.5f; // percent, 0 to 10

    // Alarm current (173): level 0 low, 1 high; the low current within
    // 3.4 to 3.8 mA, the high one within 20.5 to 23.0 mA.
    uint8_t alarmLevel = 0;
    float alarmLow = 3.6f;
    float alarmHigh = 22.0f;
    // Hold of the alarm current (174, 175): type 0 to 2, whole seconds 0 to 60.
    uint8_t holdType = 0;
    float holdTime = 0.0f;

    // Peak values (176, 177): bit patterns in the order of the answer; seven
    // floats, nine words on the ORN69W models.
    std::vector<uint32_t> overrange = std::vector<uint32_t>(7, 0);

    // Polarity of a differential-pressure sensor (178, 179): 0 direct,
    // 1 inverse, 2 not available; a write needs a specially made sensor.
    uint8_t polarity = 0;
    bool polarityAvailable = true;

    // Sensor information (180).
    uint8_t sensingPrinciple = 0;
    uint16_t sensorKind = 1;
    std::string materials = "316L";
    float minTemperature = -40.0f;
    float maxTemperature = 85.0f;
    std::string sensorClass = "A";

    // Reed-switch lock (192, 193), detailed status (194), firmware (195).
    uint8_t reedSwitchLock = 0;
    std::vector<uint8_t> detailedStatus = {0, 0};
    uint16_t firmwareVersion = 0x0102;

    // Extended sensor parameters (1025, 1152): type 0 to extSensorTypeHigh,
    // scheme 2 or 3.
    uint8_t extSensorType = 1;
    uint8_t extSensorTypeHigh = 120;
    uint8_t extConnectionScheme = 3;
};

} // namespace hartsim
