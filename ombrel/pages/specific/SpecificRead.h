// The Specific page's decisions, without widgets: which reader serves a
// model, which commands the pressure reader sends in which variant, how the
// page's lists change per model, and how the device's bytes are shown (output
// types by output kind, protection bytes by model, the keypad password
// digits, the detailed-status lamps).
#pragma once

#include "DevicePredicates.h"

#include "hart/HARTRecords.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace ombrel {

// The selected device as the page's decisions see it.
struct SpecificModel {
    uint32_t type = 0;
    DeviceRevisions revisions{};
    bool voltageOutput = false; // the 0xE330's output is a voltage output

    bool Variant1() const { return IsRevisionVariant1(type, revisions); }
    bool Variant2() const { return IsRevisionVariant2(type, revisions); }
    bool Variant3() const { return IsRevisionVariant3(type, revisions); }
    // 0xE0CB of variant 1 or 0xE0E7 of variant 3.
    bool Variant1Or3() const { return Variant1() || Variant3(); }
};

// The type is one of the types listed.
inline bool IsOneOf(uint32_t type, std::initializer_list<uint32_t> types) {
    for (uint32_t t : types)
        if (t == type)
            return true;
    return false;
}

// The reader of the page for a model.
enum class SpecificReader {
    None,             // a type outside all groups
    Temperature,      // 0xE199, 0xE19A, 0xE19B, 0xE30E, 0xE319, 0xF95F
    TemperatureRelay, // 0xE30D
    Pressure,         // 0xE0CA, 0xE0CB, 0xE0E7 of variant 2 or 3, 0xE0E8, 0xE1F1,
                      // 0xE1F2, 0xE330, 0xF962
};
SpecificReader SpecificReaderOf(const SpecificModel& model);

// 0xE30E and 0xF95F: alarm levels as alarm selections, protect state and
// manual adjustment in combos.
bool IsLumqTemperatureType(uint32_t type);

// The temperature reader reads the square-root relation of the millivolt and
// milliampere inputs (0 to 5) and of the potentiometric sensor (9).
bool InputTypeHasSqrtRelation(uint8_t inputType);

// ------------------------------------------------------ pressure reader

enum class CurrentOutputRead { None, Standard, Lumq };
enum class IndicationRead { None, Standard, Orn58t };
// Command 145, then the units of command 9 (for variables 0 to 3, or for the
// variables that command 50 assigns).
enum class OffsetScaleRead { None, Variables0123, AssignedVariables };
enum class ProtectionRead { Standard, Orn58t, Lumq, DetailedStatus };

struct PressureReadPlan {
    CurrentOutputRead currentOutput = CurrentOutputRead::None; // 128
    bool hold = false;                                         // 174
    bool sqrtRelation = false;                                 // 130
    IndicationRead indication = IndicationRead::None;          // 132
    bool protectState = false;                                 // 15
    OffsetScaleRead offsetScale = OffsetScaleRead::None;       // 145 (50) 9
    bool reedSwitchLock = false;                               // 192, then 100 ms
    ProtectionRead protection = ProtectionRead::Standard;      // 134 or 194
    bool currentOutputOffset = false;                          // 147
};
PressureReadPlan PlanPressureRead(const SpecificModel& model);

// The commands of a plan in the order sent, when every one succeeds.
std::vector<int> PressureReadCommands(const PressureReadPlan& plan);

// Command 145 counts as not implemented only when the device answered it with
// a response code that has bit 0x40 set and bit 0x80 clear: the last error is
// the device-response error and the code is a real one (not the -1 of a
// missing export).
bool IsNotImplementedAnswer(uint32_t lastErrorCode, uint32_t responseCode);

// -------------------------------------------------------------- lists

// The value-table texts the list changes use.
struct SpecificListTexts {
    std::array<QString, 7> outputTypes;     // output-type codes 0 to 6
    QString doubleErrorLevel;               // the last row of the error levels
    std::array<QString, 3> indicationModes; // indication-mode codes 0 to 2
};

// The page's lists that the read rebuilds for the model.
struct SpecificLists {
    QStringList outputTypes;
    QStringList errorLevels;
    QStringList decimals;
    QStringList indicationModes;
};

// What the read does to the lists before its reader runs: two output types
// for every type but 0xE330, and the additions of the pressure group.
void PrepareSpecificLists(const SpecificModel& model, const SpecificListTexts& texts,
                          SpecificLists& lists);

// The output types that an 0xE330 offers by the output kind of its command
// 128: kind 1 "4-20", "20-4"; kind 0 the codes 0 to 6; another kind none.
QStringList OutputTypesOfKind(uint8_t kind, const SpecificListTexts& texts);

// --------------------------------------------------------- protection

// The keypad password's four decimal digits, thousands first (a value above
// 9999 gives its last four digits), and the value of four digits.
std::array<uint8_t, 4> KeypadDigits(uint16_t value);
uint16_t KeypadValue(const std::array<uint8_t, 4>& digits);
// True when the text (code page 1251) is exactly one of "0" to "9".
bool IsSingleDigit(const std::string& text);

// What command 134 shows on the page, by model.
struct ProtectionShown {
    std::optional<std::array<uint8_t, 4>> digits; // the keypad password
    std::optional<uint16_t> writeProtection;      // item of the write-protection list
    std::optional<uint8_t> reedAccess;            // code of the reed-switch access
    std::optional<uint8_t> buttonAccess;          // code of the button access
};
// lumqButton: the one byte of the LUMQ variant (0xE330).
ProtectionShown DecodeProtection(const SpecificModel& model, const S_ParamProtection& standard,
                                 const S_ParamProtectionORN58T& orn58t, uint8_t lumqButton);

// ------------------------------------------------------ detailed status

// The twelve lamps of the 0xF962's detailed status (command 194), lit or
// not, in the order of DetailedStatusLampNames.
std::array<bool, 12> DetailedStatusLamps(uint8_t byte0, uint8_t byte1);
struct DetailedStatusLamp {
    const char* name;    // the lamp's object name
    const char* caption; // its label (UTF-8)
};
extern const std::array<DetailedStatusLamp, 12> kDetailedStatusLamps;

// ------------------------------------------------------ what a read filled

// Groups of the page that a read filled (TPageReads bits); a writer sends
// only groups that a read of the selected device filled.
enum SpecificReadGroup : uint32_t {
    kSpecificCurrentOut = 1u << 0,       // 128
    kSpecificHold = 1u << 1,             // 174
    kSpecificSqrtRelation = 1u << 2,     // 130
    kSpecificIndication = 1u << 3,       // 132
    kSpecificProtectState = 1u << 4,     // 15
    kSpecificOffsetScale = 1u << 5,      // 145
    kSpecificReedSwitchLock = 1u << 6,   // 192
    kSpecificProtection = 1u << 7,       // 134
    kSpecificCurrentOffset = 1u << 8,    // 147
    kSpecificManualAdjustment = 1u << 9, // 142
};

} // namespace ombrel
