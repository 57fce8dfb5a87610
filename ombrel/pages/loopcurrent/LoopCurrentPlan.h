// The decisions of the loop-current page, as plain functions of the values
// they judge: the current ranges and their output type codes, the presets
// of the fixed current, which groups the page shows, the temporary switch of
// the output type, where a device keeps its output coefficients, the
// coefficient write block, the calibration formula and the change test of a
// typed coefficient.
#pragma once

#include "DevicePredicates.h"
#include "OutputPlan.h"

#include "hart/HARTRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ombrel::loopcurrent {

// The three current ranges of the output.
enum class CurrentRange : uint8_t { Range4_20 = 0, Range0_5 = 1, Range0_20 = 2 };
inline constexpr std::size_t kRangeCount = 3;
inline constexpr std::array<CurrentRange, kRangeCount> kRanges = {
    CurrentRange::Range4_20, CurrentRange::Range0_5, CurrentRange::Range0_20};

inline std::size_t IndexOf(CurrentRange range) {
    return static_cast<std::size_t>(range);
}

// Output type codes.
inline constexpr uint8_t kOutputType0_5 = 0;
inline constexpr uint8_t kOutputType4_20 = 1;
inline constexpr uint8_t kOutputTypeOff = 4;
inline constexpr uint8_t kOutputType0_20 = 5;
// No output type known (the show's read failed).
inline constexpr uint8_t kUnknownOutputType = 255;

struct RangeInfo {
    std::array<uint8_t, 2> codes; // the rising and the falling scale
    uint8_t switchCode;           // the code the switch writes
    float lowAlarm;               // alarm currents the switch writes, mA
    float highAlarm;
    float lowerPoint; // the two points of the calibration and the trim, mA
    float upperPoint;
    const char* name; // "4-20", "0-5", "0-20"
};

const RangeInfo& RangeOf(CurrentRange range);
bool IsCodeOfRange(CurrentRange range, uint8_t code);

// ------------------------------------------------------------ presets

inline constexpr std::size_t kPresetCount = 17;

struct PresetRow {
    const char* name;    // the radio button's name
    const char* caption; // its caption
    float current;       // the current it sends, mA
    uint16_t codes;      // bit c: enabled for output type code c
};

// The 17 presets in the order the fixed-current value is looked up.
const std::array<PresetRow, kPresetCount>& Presets();

// Which presets an output type code enables (none for codes outside 0..6
// and for 4).
std::array<bool, kPresetCount> PresetsEnabledFor(uint8_t outputType);

// ------------------------------------------------------- the device

// What the page's decisions need to know of a device.
struct PageIdentity {
    uint32_t type = 0;
    DeviceRevisions rev;
    bool tanvor = false;        // one of the maker's own devices
    bool trimSupported = false; // it trims its loop current (45, 46)

    bool variant1() const { return IsRevisionVariant1(type, rev); }
    bool variant2() const { return IsRevisionVariant2(type, rev); }
    bool variant3() const { return IsRevisionVariant3(type, rev); }
};

// The identity of a device from its type and identity record.
PageIdentity IdentityOf(uint32_t type, const DeviceRevisions& rev);

// ------------------------------------------------------ group visibility

// The groups the page's show sets; nothing: the group keeps its state. The
// 0-20 mA groups are hidden by every show.
struct GroupVisibility {
    std::optional<bool> output4_20;
    std::optional<bool> output0_5;
    std::optional<bool> adjustment4_20;
    std::optional<bool> adjustment0_5;
};

// outputKind: the output-kind byte of the current-output buffer with that
// byte (used for 0xE330 only).
GroupVisibility PlanGroupVisibility(const PageIdentity& device, bool serviceMode,
                                    uint8_t outputKind);

// -------------------------------------------------- output type switch

// The device's current-output settings (command 128's first four values).
struct OutputParams {
    uint8_t type = 0;
    uint8_t level = 0;
    float low = 0;
    float high = 0;
};

// Which buffer of the device object holds the settings that the switch saves
// and writes: the one with the output kind (0xE330) or the plain one.
enum class OutputBuffer : uint8_t { Plain, WithKind };
OutputBuffer OutputBufferOf(uint32_t type);

// How the settings go to the device.
enum class OutputWrite : uint8_t {
    None,          // the output is already in the range
    TypeThenAlarm, // 129 with the output type alone, then 173 (level, low, high)
    ParamLumq,     // one 129 with the four values, the LUMQ message texts
    Param,         // one 129 with the four values
};

struct SwitchPlan {
    OutputWrite write = OutputWrite::None;
    OutputParams written; // what goes to the device
};

// The switch of a device whose settings are `current` into the range.
SwitchPlan PlanOutputSwitch(CurrentRange range, const PageIdentity& device,
                            const OutputParams& current);

// How the restore writes the saved settings back.
OutputWrite RestoreWriteOf(const PageIdentity& device);

// -------------------------------------------------- output coefficients

enum class CoeffStorage : uint8_t {
    PressureBlock, // calibration-parameters block 1 (125, 126 by page)
    LumqRecord,    // the 37-byte coefficient record (125) and command 14; 126 writes 52 bytes
    CalibrK,       // commands 122 and 123
};

CoeffStorage CoeffStorageOf(CurrentRange range, const PageIdentity& device);
// The output type code whose block positions hold the range's coefficients.
uint8_t PressureCodeOf(CurrentRange range);

// A and B of the coefficient record (its eighth and ninth values).
float RecordA(const S_CalibrCoeff_LUMQ& record);
float RecordB(const S_CalibrCoeff_LUMQ& record);

// The write block of 0xE30E and 0xF95F, built from a read in which both the
// coefficient record and the transducer information came.
S_CalibrCoeffWrite_LUMQ BuildCoeffWriteBlock(const S_CalibrCoeff_LUMQ& record,
                                             const S_TransducerInformation& transducer);
// A and B into both blocks, every other byte kept.
void SetRecordCoefficients(S_CalibrCoeff_LUMQ& record, S_CalibrCoeffWrite_LUMQ& block, float a,
                           float b);

// The new coefficients of a calibration from the old ones and the currents
// measured at the range's two points: A' = A × K / (mHi − mLo), B' = P × A −
// mHi × A' + B, each rounded once to a float. Nothing when the currents are
// equal or a result is not a finite float.
struct Coefficients {
    float a;
    float b;
};
std::optional<Coefficients> CalibratedCoefficients(CurrentRange range, float a, float b,
                                                   float measuredLow, float measuredHigh);

// The display text of a coefficient and its change test (OutputPlan.h).
using ombrel::CoefficientChanged;
using ombrel::CoefficientText;

// ------------------------------------------------------ procedure texts

// The calibration ranges a calibration of `own` refuses to start beside, in
// the order they are tested.
std::array<CurrentRange, 2> CalibrationGuardOrder(CurrentRange own);
// The refusal while the calibration of `armed` waits (UTF-8).
std::string CalibrationArmedText(CurrentRange armed);
// The prompt of a first press (UTF-8): the two point buttons and the button
// to press next, named by closingWord.
std::string ProcedurePrompt(CurrentRange range, const char* closingWord);

} // namespace ombrel::loopcurrent
