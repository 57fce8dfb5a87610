// The identity of a selected device as the connection and information tabs
// show it, the sensor set it brings, the reads that its selection sends and
// the window caption that names it. Plain functions of the identity record;
// the main window puts the texts into its labels.
#pragma once

#include "hart/HARTRecords.h"

#include <array>
#include <cstdint>
#include <string>

namespace ombrel {

// The texts of the identity block (ASCII).
struct IdentityTexts {
    std::string expandedType;    // "58160     ( E330 HEX )"
    std::string serialNumber;    // "0000001  ( 000001 HEX )"
    std::string hartRevision;    // "HART_7"
    std::string deviceRevision;  // "2"
    std::string softwareVersion; // the firmware version of an 0xF962, else "3"
    std::string hardwareRevision;
    std::string fullAddress; // "E330000001": the type and identifier bytes
};

// deviceType: the expanded type the library holds for the device (it decides
// whether the firmware word is shown); firmware: the word of command 195.
IdentityTexts FormatIdentity(const S_UniqueIdentifier& id, uint32_t deviceType, uint16_t firmware);

// The firmware version word as "high.low", the low byte with two digits:
// 0x0305 "3.05", 0x030C "3.12", 0x0A00 "10.00".
std::string FirmwareVersionText(uint16_t firmware);

// The sensor-table settings that a device brings: the sensor class and code
// of the user-defined sensor and whether the extended set (with the level
// input) is in force.
struct SensorSet {
    uint8_t userSensorClass = 10;
    uint8_t userSensorCode = 23;
    bool extended = false;
};
// identityType: the type of the identity record's two bytes.
SensorSet SensorSetOf(uint16_t identityType, uint8_t deviceRevision);

// What a selection reads after command 0, by the type the library holds.
struct SelectionReads {
    bool additionalStatus = false; // command 48
    bool firmware = false;         // command 195
    bool outputAndProfile = false; // command 128 (output kind), command 50
};
SelectionReads SelectionReadsOf(uint32_t deviceType);

// What tells one transmitter from another: the expanded type and the
// device identifier of its identity record.
using IdentityKey = std::array<uint8_t, 5>;
IdentityKey IdentityKeyOf(const S_UniqueIdentifier& id);

// The serial number for the caption: the label's text up to its first "(".
std::string CaptionSerialNumber(const std::string& serialLabel);

} // namespace ombrel
