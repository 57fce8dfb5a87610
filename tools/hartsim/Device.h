// One simulated HART field device: its identity, the state behind each family
// of commands, its faults and its field-device status.
#pragma once

#include "Command.h"
#include "Fault.h"
#include "StoreCommon.h"
#include "StoreFactory.h"
#include "StoreMaker122.h"
#include "StoreMaker138.h"
#include "StoreUniversal.h"

#include <cstdint>
#include <map>
#include <vector>

namespace hartsim {

// The identity that command 0 reports, and how the device talks on the line.
struct DeviceProfile {
    uint16_t expandedType = 0xE19A;
    uint32_t deviceId = 0x000001;  // 24 bits
    uint8_t pollingAddress = 0;    // 0 to 63
    uint8_t universalRevision = 7; // 5, 6 or 7
    uint8_t deviceRevision = 1;
    uint8_t softwareRevision = 1;
    uint8_t hardwareRevision = 1;  // 5 bits
    uint8_t physicalSignaling = 0; // 3 bits
    uint8_t flags = 0;
    uint8_t minPreamblesMS = 5; // preambles the master must send (reported)
    // Preambles in front of every answer; command 0 of revision 6 and 7
    // reports the same number (preambles slave to master).
    uint8_t responsePreambles = 5;
    // Revision 6 and 7 fields of command 0.
    uint8_t maxDeviceVariables = 4;
    uint16_t configChangeCounter = 0;
    uint8_t extendedStatus = 0;
    uint16_t manufacturerId = 0x6066;
    uint16_t distributorId = 0x6066;
    uint8_t deviceProfile = 1;
    // One-byte manufacturer code (private-label distributor byte of the
    // older commands).
    uint8_t manufacturerCode = 0x66;

    // The 5-byte unique address: expanded type, then the device identifier.
    std::vector<uint8_t> UniqueAddress() const;
    // The answer data of command 0 (and of command 73): data bytes 0 to 11
    // at universal revision 5, 0 to 21 at revisions 6 and 7; the two-relay
    // device 0xE330 sends all 22 bytes also at revision 5.
    std::vector<uint8_t> IdentityData() const;
};

class Device {
public:
    explicit Device(const DeviceProfile& profile);

    DeviceProfile profile;
    uint8_t status = 0; // field-device status, second status byte of every answer

    StoreUniversal universal;
    StoreCommon common;
    StoreMaker122 maker122;
    StoreFactory factory;
    StoreMaker138 maker138;

    std::vector<Fault> faults;
    // Handlers of this device only, in place of the command table's (tests).
    std::map<CommandNumber, Handler> handlers;

    // Whether a request frame is addressed to this device (short frame: the
    // polling address in bits 0 to 5; long frame: the unique address with
    // the master and burst bits of byte 0 masked off).
    bool TakesAddress(const std::vector<uint8_t>& address) const;

    // Whether the loop current follows the primary variable: at universal
    // revision 5 only at polling address 0 (elsewhere the device is in
    // multidrop mode, its current parked at 4 mA); from revision 6 on while
    // the loop current mode of commands 6 and 7 is enabled, at any address.
    bool LoopCurrentActive() const;
};

} // namespace hartsim
