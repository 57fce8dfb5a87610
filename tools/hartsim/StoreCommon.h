// State of a simulated device behind the common-practice commands (34 to 83).
// Values are kept in the units the master wrote them in; the simulator does
// no unit conversion.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace hartsim {

// Trim of one device variable (commands 80 to 83).
struct VariableTrim {
    bool supported = true;
    uint8_t units = 12;          // units code of the trim points (kPa)
    uint8_t pointsSupported = 3; // HART code: 1 lower only, 2 upper only, 3 both
    float lower = 0.0f;          // current trim points
    float upper = 100.0f;
    float factoryLower = 0.0f; // what command 83 restores
    float factoryUpper = 100.0f;
    // Guidelines of command 81.
    float minLower = -10.0f;
    float maxLower = 10.0f;
    float minUpper = 50.0f;
    float maxUpper = 150.0f;
    float minDifferential = 10.0f;
};

// One device variable (commands 50 to 53, 79 to 83).
struct DeviceVariable {
    uint8_t units = 12; // kPa
    // Command 79: a value written in place of the measured one.
    bool fixed = false;
    float fixedValue = 0.0f;
    uint8_t fixedStatus = 0;
    // Whether command 79 may write this variable.
    bool writable = true;
    VariableTrim trim;
};

struct StoreCommon {
    // Write commands are refused with code 7 while set.
    bool writeProtected = false;

    // Command 34: damping in seconds and the values the device takes.
    float damping = 1.0f;
    float dampingMin = 0.0f;
    float dampingMax = 60.0f;

    // Commands 35, 36, 44: range values and units of the primary variable,
    // the sensor limits they must lie within and the minimum span.
    uint8_t rangeUnits = 12;
    float upperRange = 100.0f;
    float lowerRange = 0.0f;
    float sensorUpper = 160.0f;
    float sensorLower = -160.0f;
    float minimumSpan = 1.0f;

    // Commands 36 and 43: the process value the device measures now (before
    // its zero correction), the zero correction of command 43 and how far
    // from zero the process may be for it.
    float processValue = 0.0f;
    float zeroOffset = 0.0f;
    float zeroLimit = 5.0f;

    // Command 40: the fixed loop current (0: not fixed) and its bounds.
    float fixedCurrent = 0.0f;
    float fixedCurrentMin = 3.5f;
    float fixedCurrentMax = 23.0f;

    // Command 42: resets taken.
    unsigned resets = 0;

    // Commands 45 and 46: the loop current measured by the master at 4 and
    // 20 mA (0: not trimmed), and how far it may be off.
    float loopZeroTrim = 0.0f;
    float loopGainTrim = 0.0f;
    float loopTrimLimit = 1.0f;

    // Command 47.
    uint8_t transferFunction = 0;

    // Command 48: the status bytes as the device sends them (any number).
    std::vector<uint8_t> additionalStatus = std::vector<uint8_t>(6, 0);

    // Commands 50 and 51: device variables of PV, SV, TV, QV.
    uint8_t assignments[4] = {0, 1, 2, 3};

    // Device variables by code (filled from the profile on construction).
    std::map<uint8_t, DeviceVariable> variables;

    // Command 72: whether the device can squawk, and what it did.
    bool squawkSupported = true;
    bool squawkOn = false;
    unsigned squawks = 0;

    // Command 73 to the all-zero address: only an armed device answers (a
    // real one is armed by a local action, e.g. a button).
    bool findArmed = false;
};

} // namespace hartsim
