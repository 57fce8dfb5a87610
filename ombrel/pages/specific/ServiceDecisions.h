// The decisions of the Specific page's service procedures, as plain
// functions: the factory-settings procedure of a device family, the
// administrator password (length, entry, command form), and the arithmetic
// of the cold-junction calibration.
#pragma once

#include "DeviceGroups.h"
#include "FactoryGuard.h"
#include "hart/HARTRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace ombrel {

// ------------------------------------------------------ factory settings

// How a family restores and stores its factory settings.
enum class FactoryProcedure {
    Lumq,     // the library's delayed-response procedures
    Password, // the delayed-response procedures with the 16-bit administrator password
    Guard,    // one command with the guard byte (136 reset, 123 write)
    Plain,    // the library's two-step procedures (136 reset, 137 write)
};

FactoryProcedure FactoryProcedureOf(uint32_t type, const RevisionVariants& variants);

// The factory reset waits this long for the device to come back, in steps.
constexpr int kFactoryResetWaits = 6;
constexpr uint32_t kFactoryResetWaitMs = 500;

// The indication test: command 72 (squawk, code 2) for the devices of
// revision variants 1 and 3, command 144 for the others.
constexpr uint8_t kSquawkIndicationTest = 2;
uint8_t IndicationTestCommand(const RevisionVariants& variants);

// ---------------------------------------------------- administrator password

// Which form of commands 162 and 163 a device takes.
enum class PasswordCommandForm {
    None,  // no password command
    Long,  // 32-bit passwords
    Short, // 16-bit passwords: the upper half of the parsed value
};

PasswordCommandForm PasswordCommandFormOf(uint32_t type, const RevisionVariants& variants);

// The entry extended on the left with '0' up to digits characters.
std::string PadPassword(const std::string& text, int digits);

// The entry read as digits hexadecimal digits, the first one in bits 31..28
// (a 4-digit entry fills bits 31..16). Nothing when one of the first digits
// characters is no hexadecimal digit or the entry is shorter; 0 for 0 digits.
// An entry of "FFFFFFFF" is valid.
std::optional<uint32_t> ParsePassword(const std::string& text, int digits);

// The 16-bit form of a parsed password.
constexpr uint16_t ShortPassword(uint32_t password) {
    return static_cast<uint16_t>(password >> 16);
}

// The prompts of the two dialogs for a password length (4 or 8).
std::string PasswordPrompt(int digits);
std::string ChangePasswordPrompt(int digits);

// --------------------------------------------------- cold-junction calibration

constexpr int kKxcReadings = 6;
// The input type of a thermocouple.
constexpr uint8_t kThermocoupleInput = 6;
// The byte of coefficient block 5 where Rc0 begins, and the index of the
// cold-junction value among the nine values of the LUMQ record.
constexpr std::size_t kRc0Offset = 20;
constexpr std::size_t kKxcCoefficient = 5;

// The mean of the readings: their 32-bit sum times one sixth.
float KxcMean(const std::array<float, kKxcReadings>& readings);
// The mean lies within -10 to 10 (bounds included); not a number fails.
bool KxcMeanAcceptable(float mean);
// The coefficient corrected by the mean error: k * (1 + 0.0039 * mean).
float KxcCorrected(float coefficient, float mean);

// The record command 126 writes from what commands 125 and 14 read: the
// type byte and all nine values as read, the transducer serial number least
// significant byte first, then the lower and upper limits and the span.
S_CalibrCoeffWrite_LUMQ KxcWriteRecord(const S_CalibrCoeff_LUMQ& coefficients,
                                       const S_TransducerInformation& transducer);

// Rc0 in coefficient block 5: the float at kRc0Offset, least significant
// byte first.
float BlockRc0(const uint8_t (&block)[28]);
void SetBlockRc0(uint8_t (&block)[28], float value);

// A 32-bit value of a record as a float, and back.
float WordAsFloat(uint32_t word);
uint32_t FloatAsWord(float value);

} // namespace ombrel
