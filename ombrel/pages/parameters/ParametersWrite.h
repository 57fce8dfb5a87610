// The decisions of the Parameters page's write that need no widget: what a
// read of the page filled, where a device keeps the unit of a dynamic
// variable, and the steps of the two writers (the pressure group and the
// temperature group): which command each step sends with which values, what
// it stores in the last-read values before the command and puts back when
// the command fails, and what it stores when the command succeeds.
//
// The steps run against a WriteIo: the page hands in the typed numbers (its
// conversion shows the box of a field that holds no number), sends each
// command through the device action and shows the box of a list whose text
// cannot be sent. Tests hand in tables.
#pragma once

#include "ChangeRule.h"
#include "Chartdevice.h"
#include "DeviceGroups.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace ombrel {

// What a read of the page filled (TPageReads bits); a write step sends only
// what a read of the selected device filled since its selection.
enum ParametersReadGroup : uint32_t {
    kParamsInformation = 1u << 0,       // command 15: range, damping, transfer function
    kParamsTransducer = 1u << 1,        // command 14: sensor limits
    kParamsUnit0 = 1u << 2,             // unit of the PV (and, << i, of SV, TV, QV)
    kParamsPolarity = 1u << 6,          // command 178
    kParamsProfile = 1u << 7,           // command 50 of the two-relay device
    kParamsFlowLevel = 1u << 8,         // command 168
    kParamsCutoff = 1u << 9,            // command 170
    kParamsSensorType = 1u << 10,       // coefficient block 4
    kParamsBlock5 = 1u << 11,           // coefficient block 5 (Rc0)
    kParamsSensorParameters = 1u << 12, // command 138
    kParamsTableBSensor = 1u << 13,     // command 1025
    kParamsTwoWire = 1u << 14,          // command 160
};
constexpr uint32_t ParamsUnit(int index) {
    return kParamsUnit0 << index;
}

// The device's identity as the writers choose their steps by it.
struct ParametersIdentity {
    uint32_t type = 0;
    uint8_t hartRevision = 0; // universal command revision
    RevisionVariants variants;
};

// The last-read values the writers compare the page with and keep in step
// with what the device accepted: the device object's buffers.
struct ParametersLastRead {
    S_DeviceInformation information{};
    S_TransducerInformation transducer{};
    std::array<uint8_t, 4> variableUnits{}; // command 9, slots 0 to 3
    std::array<uint8_t, 4> dynamicUnits{};  // command 3: PV, SV, TV, QV
    uint8_t polarity = 0;
    uint8_t sensorType = 0; // coefficient block 4
    std::array<uint8_t, 28> block5{};
    S_SensorParameters sensor{};
    S_ExtSensorParameters tableB{};
};
ParametersLastRead LastReadOf(const CHARTDevice& device);
void StoreLastRead(CHARTDevice& device, const ParametersLastRead& last);

// Rc0 into bytes 20 to 23 of coefficient block 5, least significant first.
void SetRc0OfBlock5(std::array<uint8_t, 28>& block, float rc0);

// Whether the device keeps its units in the slots of command 9: HART 6 or
// later, and the two-relay device from HART 5.
bool UnitsOfNewerKind(const ParametersIdentity& id);
// The unit code of dynamic variable index (0 to 3) at its place; for a
// 0xF962 of the newer kind the limits unit of command 14, whatever the index.
uint8_t GetUnits(const ParametersLastRead& last, const ParametersIdentity& id, int index);
// Stores code at the place of dynamic variable index; another index: nothing.
void SetUnits(ParametersLastRead& last, const ParametersIdentity& id, int index, uint8_t code);

// The page's lists as codes (kNoListCode for a text no row holds).
struct ParametersPageCodes {
    std::array<uint8_t, 4> units{kNoListCode, kNoListCode, kNoListCode, kNoListCode};
    uint8_t transferFunction = kNoListCode;
    uint8_t polarity = kNoListCode;
    uint8_t profile = kNoListCode;
    uint8_t sensorType = kNoListCode; // the input type; "нет" counts as none
    uint8_t characteristic = kNoListCode;
    uint8_t tableBSensor = kNoListCode; // a code of the second sensor table
    uint8_t scheme = kNoListCode;       // the connection scheme of the second table
    // The flow cutoff to send: the device's own while the spin shows what
    // the read put there, else the spin's whole percent.
    float cutoff = 0;
};

// The page's number fields.
enum class ParamsNumber {
    Damping,
    Lower,
    Upper,
    SensorLower,
    SensorUpper,
    MinSpan,
    Rc0,
    Wire,
    R0,
    Hysteresis,
    Phi,
    Plo,
    FloH,
    LevH,
    LevL,
};
// The lists whose text can stop the write.
enum class ParamsList { TableBSensor, Scheme };

// One command of a write. number 126 names its coefficient block in block.
struct ParamsCommand {
    uint16_t number = 0;
    uint8_t block = 0;
    // Sent whatever the result so far (its success does not clear an
    // earlier failure).
    bool always = false;
    // Announced in the status bar ("Запись параметров").
    bool announce = true;
    // The command's bytes: 44, 47, 179 and 126/4 code; 53 variable and code;
    // 51 codes; 1152 codes[0] sensor, codes[1] scheme; 35 code (units).
    uint8_t variable = 0;
    uint8_t code = 0;
    std::array<uint8_t, 4> codes{};
    // 34 values[0]; 35 lower, upper; 140 lower, upper, span; 161 values[0];
    // 171 cutoff, hysteresis; 169 Phi, Plo, FLoH, LEvH, LEvL.
    std::array<float, 5> values{};
};

struct ParamsWriteIo {
    // The typed number of a field; nothing when it holds none (the page has
    // shown its box).
    std::function<std::optional<float>(ParamsNumber)> number;
    // Sends one command and gives its check's result; last holds what the
    // command carries of the last-read values (block 5, the sensor record).
    std::function<bool(const ParamsCommand&, const ParametersLastRead& last)> send;
    // A list whose text cannot be sent: its box.
    std::function<void(ParamsList)> invalid;
    // Whether a field holds a number, without a box (asked of the fields of
    // groups that no read filled); none: no field does.
    std::function<bool(ParamsNumber)> holds;
};

struct ParamsWriteOutcome {
    bool ok = true;       // no command failed and nothing was refused
    bool written = false; // a command was sent
    bool refused = false; // a list's box was shown
    // The groups in which the page holds an entry (a list with a selection,
    // a number) that no read of the device filled: left out of the write.
    uint32_t unread = 0;
};

// The writer of every type outside the temperature group. reads: what a read
// of the device filled since its selection.
ParamsWriteOutcome WritePressureSteps(const ParametersPageCodes& page, ParametersLastRead& last,
                                      const ParametersIdentity& id, uint32_t reads,
                                      const ParamsWriteIo& io);
// The writer of the temperature group.
ParamsWriteOutcome WriteTemperatureSteps(const ParametersPageCodes& page, ParametersLastRead& last,
                                         const ParametersIdentity& id, uint32_t reads,
                                         const ParamsWriteIo& io);

// Codes of the second sensor table that take the connection scheme from the
// page (resistance sensors); every other code is sent with scheme 2.
bool TableBTakesScheme(uint8_t sensorCode);

} // namespace ombrel
