// The relay page's decisions, without widgets: what its reads filled, which
// fields of a write changed, which commands go in which order with which
// values, and what is put back when a command fails.
//
// Values are compared as the page shows them (1 decimal for the one-relay
// device, 3 for the two-relay device): a value that the user left as shown
// is unchanged and keeps the value last read, so an untouched page writes
// nothing and an untouched value is never rounded in the device.
#pragma once

#include "hart/HARTRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrel {

// The decimals the page shows its numbers with.
inline constexpr int kOneRelayDecimals = 1;
inline constexpr int kTwoRelayDecimals = 3;

// What a relay read filled (TPageReads groups of the relay page).
enum RelayReadGroup : uint32_t {
    kReadRelayTestMode = 1u << 0,   // command 149
    kReadRelayActivation = 1u << 1, // command 151
    kReadRelayDelay = 1u << 2,      // command 155
    kReadRelaySetting = 1u << 3,    // command 153
    kReadRelay1 = 1u << 4,          // command 164, relay 1
    kReadRelay2 = 1u << 5,          // command 164, relay 2
};

// Whether a read of the device filled the fields a command carries (read:
// the groups the reads of the device since its selection filled): a field
// that no read filled would go out as whatever its buffer holds.
bool OneRelayCommandRead(uint8_t command, uint32_t read);

// A relay value as the page shows it: fixed-point with `decimals` decimals.
std::string RelayValueText(float value, int decimals);
// Whether a typed value differs from the value last read as it is shown.
bool RelayValueChanged(float typed, float last, int decimals);

// ---------------------------------------------------------------- one relay

// The one-relay device's settings (commands 149 to 156).
struct OneRelayValues {
    uint8_t testMode = 0;  // 149, 150
    uint8_t setAction = 0; // 151, 152: the action on reaching the set point
    uint8_t errAction = 0; //           the action on the error flag
    float delay = 0;       // 155, 156
    uint8_t setType = 0;   // 153, 154
    float setpoint1 = 0;
    float setpoint2 = 0;
    float hysteresis = 0;
    bool operator==(const OneRelayValues&) const = default;
};

// The one-relay page as entered: a list without a selection and an edit that
// does not parse are empty.
struct OneRelayEntries {
    std::optional<uint8_t> testMode, setAction, errAction, setType;
    std::optional<float> delay, setpoint1, setpoint2, hysteresis;
};

struct OneRelayWritePlan {
    // An edit did not parse: nothing is sent.
    bool refused = false;
    // The commands to send, in order: 150, 152, 156, 154.
    std::vector<uint8_t> commands;
    // What they carry: the changed fields as entered, the others as last read.
    OneRelayValues values;
};

OneRelayWritePlan PlanOneRelayWrite(const OneRelayEntries& page, const OneRelayValues& last);

// The groups (RelayReadGroup bits) in which the page holds an entry (a list
// with a selection, an edit that parses) that no read of the device filled
// (read): entries the write leaves out for want of a read. None while an edit
// does not parse, for then nothing is sent whatever was read.
uint32_t OneRelayUnreadEntries(const OneRelayEntries& page, uint32_t read);

// values with the fields that command carries taken from source (the step
// of a write, or its undo when the command failed).
OneRelayValues WithOneRelayFields(OneRelayValues values, const OneRelayValues& source,
                                  uint8_t command);

// ---------------------------------------------------------------- two relays

// The two-relay page as entered, relay 1 then relay 2.
struct TwoRelayEntries {
    std::array<std::optional<uint8_t>, 2> setpointType, stateOnError, stateAtPowerUp;
    std::array<std::optional<float>, 2> setpoint, delay, hysteresis;
};

// One command of a two-relay write: 165, 166 or 167 for relay index 0 or 1.
struct TwoRelayCommand {
    uint8_t command;
    uint8_t relay;
    bool operator==(const TwoRelayCommand&) const = default;
};
// Whether a read of the device filled the record of the command's relay.
bool TwoRelayCommandRead(const TwoRelayCommand& command, uint32_t read);

struct TwoRelayWritePlan {
    std::vector<TwoRelayCommand> commands;
    // The records the commands carry.
    std::array<S_RelayParameters, 2> records{};
};

// The changes in the order the device takes them: the set-point types, the states on error,
// the power-up states, then the edits set point 1, set point 2, delay 1,
// hysteresis 1, delay 2, hysteresis 2; once an edit did not parse, the edits
// after it count as unchanged. A list without a selection leaves its own
// field unchanged.
TwoRelayWritePlan PlanTwoRelayWrite(const TwoRelayEntries& page,
                                    const std::array<S_RelayParameters, 2>& last);

// The relays (kReadRelay1, kReadRelay2) whose page holds an entry that no
// read of the device filled; the edits after one that does not parse count
// as empty, as the write takes them.
uint32_t TwoRelayUnreadEntries(const TwoRelayEntries& page, uint32_t read);

// record with the fields that command carries taken from source.
void TakeTwoRelayFields(S_RelayParameters& record, const S_RelayParameters& source,
                        uint8_t command);

} // namespace ombrel
