// The decisions of the voltage-output page, as plain functions of the values
// they judge: the voltage ranges (output type codes 7 to 12) with their
// presets, trim points and point captions; the write plan of the output
// parameters; the calibration's new coefficients; and the prompts of the two
// procedures.
#pragma once

#include "OutputPlan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ombrel::voltageoutput {

// No output type or alarm level known (no text selected, or a text that is
// not in the table).
inline constexpr uint8_t kNoCode = 255;
// The voltage output types in the order the type list shows them.
inline constexpr std::array<uint8_t, 6> kVoltageTypes = {7, 8, 9, 10, 11, 12};
// The output kind of a voltage output (command 128, last byte).
inline constexpr uint8_t kVoltageOutputKind = 2;
// The calibration runs at code 8 ("1.0-5.0В") only, at 1 V and 5 V.
inline constexpr uint8_t kCalibrationType = 8;
// The output type code whose block positions hold A and B (page 1).
inline constexpr uint8_t kCoefficientType = 7;
// The error voltages are shown with 3 decimals.
inline constexpr int kErrorVoltageDecimals = 3;

// ------------------------------------------------------------ presets

inline constexpr std::size_t kPresetCount = 14;

struct PresetRow {
    const char* name;    // the radio button's name
    const char* caption; // its caption
    float volts;         // the voltage it sends
};

// The 14 presets in the order the fixed voltage is looked up.
const std::array<PresetRow, kPresetCount>& Presets();

// --------------------------------------------------------- the ranges

// Two voltages of a procedure.
struct Points {
    float first;
    float second;
};

struct RangeRow {
    float low; // the range's ends: its presets are 0, 25, 50, 75 and 100 %
    float high;
    Points trim;           // the trim points
    const char* trimFirst; // the trim buttons' captions
    const char* trimSecond;
    const char* calFirst;  // the calibration buttons' captions;
    const char* calSecond; // nullptr: left as they are
};

// The row of a voltage output type code; nothing outside 7..12.
std::optional<RangeRow> RangeOf(uint8_t outputType);
// Which presets the code enables; nothing for a code outside 7..12 (the
// presets then keep their state).
std::optional<std::array<bool, kPresetCount>> PresetsEnabledFor(uint8_t outputType);
// The trim points of the stored output type; nothing outside 7..12.
std::optional<Points> TrimPointsOf(uint8_t storedType);
// The calibration points when the page shows code 8; nothing otherwise.
std::optional<Points> CalibrationPointsOf(uint8_t shownType);

// ----------------------------------------------------- the write plan

// The output settings as command 128 gives them and 129/173 take them.
struct OutputValues {
    uint8_t type = 0;
    uint8_t level = 0;
    float low = 0; // the error voltages, V
    float high = 0;
    bool operator==(const OutputValues&) const = default;
};

// What the page holds: the codes of the selected texts (kNoCode when none)
// and the typed error voltages (nothing when a text did not parse).
struct PageValues {
    uint8_t type = kNoCode;
    uint8_t level = kNoCode;
    std::optional<float> low;
    std::optional<float> high;
};

struct WritePlan {
    bool valid = false;     // every input known and parsed
    bool sendType = false;  // command 129 with the type alone
    bool sendAlarm = false; // command 173 with level, low and high
    OutputValues values;    // the new stored values (the old ones when invalid)
};

// Compares the page with the stored values: the type and level by code, the
// voltages as the page shows them (3 decimals).
WritePlan PlanOutputWrite(const OutputValues& stored, const PageValues& page);
// The stored values after the write: the new ones when it passed; after a
// refused 173 the type that 129 already set stays; else the old ones.
OutputValues ValuesAfterWrite(const OutputValues& stored, const WritePlan& plan, bool typePassed,
                              bool alarmPassed);

// The display text of an error voltage (3 decimals).
std::string ErrorVoltageText(float volts);

// -------------------------------------------------- the calibration

struct Coefficients {
    float a;
    float b;
};

// A' = (p2 - p1) / (b - a) × A and B' = p2 × A - b × A' + B (A' rounded to
// a float first), held in extended precision, each rounded to a float.
// Nothing when the measured values are equal or a result is no finite float.
std::optional<Coefficients> CalibratedCoefficients(float a, float b, Points points,
                                                   float measuredFirst, float measuredSecond);

// -------------------------------------------------------------- texts

// A voltage in the shortest form (1, 1.5).
std::string VoltsText(float volts);
// The prompt of a first press (UTF-8): the two point buttons and the button
// to press next.
std::string ProcedurePrompt(Points points, const char* closingWord);
// The point buttons' report (UTF-8): "Установлено фиксированное напряжение 4 В."
std::string FixedPointText(float volts);

} // namespace ombrel::voltageoutput
