// The sensor code tables of the temperature transmitters: the one-byte code
// a device stores for its measuring sensor and the name the Parameters page
// shows. Two code spaces: table A for most device types, table B for the
// types of SensorTableBDeviceTypes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Set by the device selection before the table is built, read by the
// Parameters page: the sensor class of a user-defined sensor (10, or 11 with
// the extended sensor set) and the code of the user-defined row (23, or 24).
// ExtendedSensorSet, the third of them, lives with the device model.
extern uint8_t UserSensorClass;
extern uint8_t UserSensorCode;

namespace ombrel {

enum class SensorRowCondition : uint8_t {
    Always,
    NotE30D,         // not for expanded device type 0xE30D
    ExtendedSetOnly, // only while ExtendedSensorSet is set
    UserDefined,     // always, last, with the code UserSensorCode
};

struct SensorCodeTableRow {
    uint8_t code;
    const char* name; // UTF-8; stored in code page 1251
    SensorRowCondition condition;
};

extern const std::array<SensorCodeTableRow, 25> SensorCodeTableA;
extern const std::array<SensorCodeTableRow, 16> SensorCodeTableB;
extern const std::array<uint32_t, 2> SensorTableBDeviceTypes;

struct SensorCode {
    uint8_t code = 0;
    std::string name; // code page 1251
};

// The rows of the table for the device type, in order, the rows whose
// condition does not hold left out.
std::vector<SensorCode> BuildSensorCodeTable(uint32_t deviceType, bool extendedSensorSet,
                                             uint8_t userSensorCode);

} // namespace ombrel
