// The decisions of the Parameters page's read that need no widget: which
// command reads the units of the variables, what a command-3 answer
// reports, the sensor code of a temperature transmitter, the texts of the
// page's fields, the request block of the coefficient write of the second
// sensor table, and the state of the page's lockable controls.
#pragma once

#include "Chartdevice.h"
#include "DeviceGroups.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace ombrel {

// The command that reads the units of the four dynamic variables.
enum class VariablesCommand {
    DeviceVariables,  // command 9
    DynamicVariables, // command 3
    None,
};
VariablesCommand VariablesCommandFor(uint32_t type, uint8_t hartRevision);

// How many dynamic variables a command-3 answer of n data bytes reports
// (the loop current, then 5 bytes per variable): 1 to 4.
int DynamicVariablesReported(uint32_t dataLength);

// The twelve lockable controls of the page, in the order of the unlock mask.
inline constexpr std::array<const char*, 12> kLockableParameterControls = {
    "TcmbxProfile",          "TedaPV_lower",    "TedaPV_upper",         "TedaPV_damping_value",
    "TcmbxPV_transfer_func", "TcmbxVarSlot0",   "TcmbxVarSlot1",        "TcmbxVarSlot2",
    "TcmbxVarSlot3",         "TcmbxDeviceType", "TchbxWriteProtection", "TedaWriteProtection"};
// Which of them the unlock enables; only the SV and TV entries ever change.
using ParametersUnlockMask = std::array<bool, 12>;
inline constexpr ParametersUnlockMask kInitialParametersUnlockMask = {
    false, true, true, true, true, true, false, false, false, true, true, true};
inline constexpr std::size_t kUnlockSv = 6;
inline constexpr std::size_t kUnlockTv = 7;

// The sensor code of a temperature transmitter from its input type (taken
// as a signed byte), nominal static characteristic and R0; nothing when
// the combination leaves the code as it was.
std::optional<uint8_t> DeriveCurrentSensorCode(int8_t input, uint8_t characteristic, float r0,
                                               uint8_t userSensorClass, uint8_t userSensorCode);

// "Включена" for write-protect code 1, else "Отключена" (UTF-8).
std::string WriteProtectionText(uint8_t code);
// The transducer serial number, most significant byte first.
uint32_t TransducerSerialNumber(const S_TransducerInformation& info);
// Rc0 in ohm: the float at byte 20 of coefficient block 5, which the device
// keeps as its own memory image, least significant byte first.
float Rc0OfBlock5(const uint8_t (&block)[28]);
// Whether command 9 reports a device variable as present.
bool DeviceVariablePresent(const S_DeviceVariableWithStatus& slot);

// The coefficient write of the second sensor table takes the transducer
// serial number and limits as command 14 read them...
void StoreTransducerInformation(S_CalibrCoeffWrite_LUMQ& write,
                                const S_TransducerInformation& info);
// ...and the input type and all nine values as command 125 read them.
void StoreCalibrationCoefficients(S_CalibrCoeffWrite_LUMQ& write, const S_CalibrCoeff_LUMQ& read);

} // namespace ombrel
