// The Specific page's write decisions, without widgets: which groups of the
// page changed against what the device's last read left in its device
// object, the commands that send them in their order and variant, and the
// values each group stores when its command succeeds.
//
// A group is compared only when a read of the selected device filled it
// (SpecificReadGroup bits); a number is compared with the stored value as
// the page shows it, so an untouched page writes nothing.
#pragma once

#include "DevicePredicates.h"

#include "Chartdevice.h"
#include "SpecificRead.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ombrel {

// The alarm level "hold" of the alarm selections.
constexpr uint8_t kHoldAlarmLevel = 242;

// The device object's values that the writers compare with and send.
struct SpecificStored {
    CHARTDevice::S_ParamCurrentOut currentOut{};
    CHARTDevice::S_ParamCurrentOutLUMQ currentOutLumq{};
    CHARTDevice::S_HoldAlarmCurrentType hold{};
    CHARTDevice::S_ParamSqrtRelation sqrt{};
    S_ParamIndication indication{};
    S_ParamIndicationORN58T indicationOrn58t{};
    // For the 0xF962, byte 2 (access) holds the reed-switch lock status.
    S_ParamProtection protection{};
    S_ParamProtectionORN58T protectionOrn58t{};
    float offsetScale = 0;
    float offsetScaleCurrentOutput = 0;
    uint8_t manualAdjustment = 0;
};
SpecificStored StoredOf(const CHARTDevice& device);

// What the page holds: list codes (kNoCode for none), numbers (nothing for a
// text that is not a number; for a group that no read filled, whether the
// text is one).
struct SpecificPageValues {
    uint8_t outputType = kNoCode;
    uint8_t alarmLevel = kNoCode;
    std::optional<float> low;
    std::optional<float> high;
    uint8_t holdType = kNoCode;
    std::optional<float> holdDuration;
    std::optional<float> linearization;
    std::optional<float> cutoff;
    std::optional<float> hysteresis;
    int decimals = -1; // the selected item of the decimals list
    uint8_t indicationMode = kNoCode;
    uint16_t keypadPassword = 0; // the four digits (keypad types only)
    int writeProtection = -1;    // the selected item: 0 "Выключена", 1 "Включена"
    uint8_t reedAccess = kNoCode;
    uint8_t buttonAccess = kNoCode;
    std::optional<float> offsetScale;
    std::optional<float> offsetScaleCurrentOutput;
    int reedSwitchLock = -1; // 0 "Разблокирован", 1 "Заблокирован", -1 none
    int manualAdjustment = -1; // 1 allowed, 0 not, -1 none selected
};

// How the page shows a number; a typed number is compared with the stored
// one shown this way and read back.
enum class ShownAs {
    Fixed1,    // 1 decimal
    Fixed3,    // 3 decimals
    Fixed4,    // 4 decimals
    General6,  // not fixed, precision 6, digits 6
    General15, // 15 significant digits (the temperature reader's thresholds)
};
// True when typed differs from the stored value as shown; a value that
// cannot be shown or compared (NaN, infinity) counts as changed.
bool ChangedAsShown(float typed, float stored, ShownAs shown);

// A keypad password of four digits against the stored 16-bit value: a stored
// value above 9999 shows its last four digits, which count as unchanged.
bool KeypadPasswordChanged(uint16_t typed, uint16_t stored);

// The commands of the writers, each with its variant.
enum class SpecificCommand {
    ReedSwitchLock193,     // C193_WriteLockStatusReedSwitch(value)
    Protection135,         // three bytes of FParamProtection
    Protection135Orn58t,   // two bytes of FParamProtectionORN58T
    Protection135Lumq,     // the access byte alone
    CurrentOut129,         // the four values of FParamCurrentOut
    CurrentOut129Lumq,     // the same, LUMQ variant
    LoopCurrentType129,    // the output type of FParamCurrentOutLUMQ alone
    AlarmCurrent173,       // level, low, high of FParamCurrentOutLUMQ
    Hold175,               // FHoldAlarmCurrentType
    SqrtRelation131,       // FParamSqrtRelation
    SqrtRelation131Lumq,   // the same, LUMQ variant
    Indication133,         // FParamIndication (three bytes)
    Indication133Orn58t,   // FParamIndicationORN58T (two bytes)
    OffsetScale146,        // FOffsetScale
    OffsetScaleCurrent148, // FOffsetScaleCurrentOutput
    ManualAdjustment143,   // FManualAdjustment
};
// The command number on the wire.
int CommandNumber(SpecificCommand command);

// The groups of stored values; a group is stored before its first command
// and put back when one of its commands fails.
enum class SpecificGroup {
    ReedSwitchLock, // stores nothing (the re-read refreshes it)
    Protection,
    CurrentOut,
    Hold,
    SqrtRelation,
    Indication,
    OffsetScale,
    OffsetScaleCurrent,
    ManualAdjustment,
};

struct SpecificWriteStep {
    SpecificCommand command;
    SpecificGroup group;
    bool announce = true; // status text "Запись параметров" and a progress step
    uint8_t value = 0;    // the argument of command 193
};

struct SpecificWritePlan {
    std::vector<SpecificWriteStep> steps;
    // The stored values with every planned group's page values in it.
    SpecificStored after;
    // The port is not opened: the four keypad digits are not four digits.
    bool badKeypadDigits = false;
    // The groups (SpecificReadGroup bits) in which the page holds an entry (a
    // list with a selection, a number) that no read of the device filled:
    // the write leaves them out.
    uint32_t unread = 0;
};

// The inputs of a writer's plan besides the page and the stored values.
struct SpecificWriteInputs {
    SpecificModel model;
    uint32_t readGroups = 0; // what a read of this device filled
    bool offsetScaleUnsupported = false;
    bool sqrtRelationLoaded = false; // the temperature read showed it
    bool keypadDigitsValid = true;   // each digit edit holds one digit
};

// The pressure group's alarm levels are alarm selections for variant 1 or 3
// and the 0xE330, error levels otherwise.
bool PressureAlarmSelections(const SpecificModel& model);
bool IsKeypadPasswordModel(const SpecificModel& model);

// The writers' plans, in the order of the commands.
SpecificWritePlan PlanSpecificPressureWrite(const SpecificWriteInputs& in,
                                            const SpecificPageValues& page,
                                            const SpecificStored& stored);
SpecificWritePlan PlanSpecificTemperatureWrite(const SpecificWriteInputs& in,
                                               const SpecificPageValues& page,
                                               const SpecificStored& stored);
SpecificWritePlan PlanSpecificTemperatureRelayWrite(const SpecificWriteInputs& in,
                                                    const SpecificPageValues& page,
                                                    const SpecificStored& stored);

// Copies one group of values between stored sets (and device objects).
void StoreGroup(SpecificGroup group, const SpecificStored& from, SpecificStored& to);
void StoreGroup(SpecificGroup group, const SpecificStored& from, CHARTDevice& to);

} // namespace ombrel
