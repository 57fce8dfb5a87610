/*
 * Decides, without widgets, what the Parameters page does when a sensor code is chosen.
 * SensorInputsFor says which input groups open for a code in table A or B. SensorNominalLimits
 * looks the code up in the constant rows of kTableA or kTableB and returns the scheme action,
 * limits, R0 and related values to write. For the user-defined sensor it takes limits from
 * UserLimits by input type and characteristic; for the level row it builds fixed values.
 * DefaultUnitForInput picks the PV unit of an input type. All functions are stateless and only
 * read the constant tables.
 */
#include "ParametersSensor.h"

#include <algorithm>
#include <initializer_list>

namespace ombrel {

namespace {

// A linear search over the braced list; an empty list gives false.
bool OneOf(uint8_t code, std::initializer_list<uint8_t> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Scheme codes of the two tables; in table A the resistance inputs share
// their codes.
constexpr uint8_t kTwoWireA = 7, kThreeWireA = 8;
constexpr uint8_t kTwoWireB = 2, kThreeWireB = 3;
constexpr uint8_t kLevelRow = 23;
constexpr uint8_t kLevelInput = 10;
constexpr uint8_t kNoCharacteristic = 12;
constexpr uint8_t kThermocoupleInput = 6;

// The nine table-B codes that take a wiring scheme. TableBTakesScheme in the write lists the same
// nine codes, so the two sets must stay in step.
bool TableBWired(uint8_t code) {
    return OneOf(code, {12, 11, 32, 31, 105, 104, 92, 91, 1});
}

struct RowA {
    uint8_t code;
    bool wired; // kept; three-wire when none; input type of the scheme
    uint8_t input;
    uint8_t characteristic;
    float lower, upper, minSpan;
    float r0; // 0: not written
};

// Each row's code equals its position, 0 to 22, but lookups match on the code field. The level
// code 23 has no row and is handled separately.
constexpr RowA kTableA[] = {
    {0, true, 0, 2, -200, 600, 10, 100},  {1, true, 0, 2, -200, 600, 10, 50},
    {2, true, 0, 3, -200, 600, 10, 100},  {3, true, 0, 3, -200, 600, 10, 50},
    {4, true, 0, 0, -50, 200, 10, 100},   {5, true, 0, 0, -50, 200, 10, 50},
    {6, true, 0, 1, -50, 200, 10, 100},   {7, true, 0, 1, -50, 200, 10, 50},
    {8, false, 6, 4, -50, 1300, 10, 0},   {9, false, 6, 5, -50, 1100, 10, 0},
    {10, false, 6, 6, -50, 600, 10, 0},   {11, false, 6, 7, 0, 1700, 10, 0},
    {12, false, 6, 8, 280, 1800, 10, 0},  {13, false, 6, 9, 0, 2500, 10, 0},
    {14, false, 6, 10, -50, 1300, 10, 0}, {15, false, 0, 12, 0, 100, 10, 0},
    {16, false, 1, 12, -100, 100, 20, 0}, {17, false, 2, 12, 0, 75, 7.5f, 0},
    {18, false, 3, 12, 0, 5, 0.5f, 0},    {19, false, 4, 12, 0, 20, 2, 0},
    {20, false, 5, 12, 4, 20, 1.6f, 0},   {21, true, 0, 12, 0, 320, 32, 0},
    {22, false, 9, 12, 0, 100, 1.6f, 0},
};

struct RowB {
    uint8_t code;
    uint8_t unit;
    float lower, upper, minSpan;
};

// The table-B lookup scans every row without stopping. If a code were duplicated, the last
// matching row would win; every code here is distinct.
constexpr RowB kTableB[] = {
    {12, 32, -200, 600, 10},   {11, 32, -200, 600, 10},  {32, 32, -200, 600, 10},
    {31, 32, -200, 600, 10},   {105, 32, -50, 200, 10},  {104, 32, -50, 200, 10},
    {92, 32, -50, 200, 10},    {91, 32, -50, 200, 10},   {137, 32, -50, 1300, 50},
    {136, 32, -50, 1100, 50},  {142, 32, -50, 600, 50},  {140, 32, 0, 1700, 100},
    {131, 32, 300, 1800, 100}, {138, 32, -50, 1300, 50}, {129, 36, 0, 100, 10},
    {1, 37, 0, 320, 10},
};

// The limits of the user-defined sensor by its input type and
// characteristic; the first matching line wins.
struct UserRow {
    std::initializer_list<uint8_t> inputs, characteristics;
    float lower, upper;
};

// The first matching line wins; for example, input 7 with characteristic 12 gives 0 to 320. If no
// line matches, such as input 6 with characteristic 12, the function returns false and leaves
// lower and upper untouched.
bool UserLimits(uint8_t input, uint8_t characteristic, float& lower, float& upper) {
    static const UserRow kRows[] = {
        {{7, 8}, {0, 1}, -50, 200}, {{7, 8}, {2, 3}, -200, 600}, {{7, 8}, {12}, 0, 320},
        {{6}, {4}, -50, 1300},      {{6}, {5}, -50, 1100},       {{6}, {6}, -50, 600},
        {{6}, {7}, 0, 1700},        {{6}, {8}, 290, 1800},       {{6}, {9}, 0, 2500},
        {{6}, {10}, -50, 1300},     {{0}, {12}, 0, 100},         {{1}, {12}, -100, 100},
        {{2}, {12}, 0, 75},         {{9}, {12}, 0, 100},         {{10}, {12}, 0, 4000},
        {{3}, {12}, 0, 5},          {{4}, {12}, 0, 20},          {{5}, {12}, 4, 20},
    };
    for (const UserRow& row : kRows) {
        if (OneOf(input, row.inputs) && OneOf(characteristic, row.characteristics)) {
            lower = row.lower;
            upper = row.upper;
            return true;
        }
    }
    return false;
}

} // namespace

SensorInputs SensorInputsFor(SensorTable table, uint8_t code, uint8_t scheme,
                             uint8_t userSensorCode, bool extendedSet) {
    SensorInputs in;
    // In table B, only wired codes open anything: the scheme input, plus the wire flag when the
    // chosen scheme is the two-wire code 2.
    if (table == SensorTable::B) {
        if (TableBWired(code)) {
            in.scheme = true;
            in.wire = scheme == kTwoWireB;
        }
        return in;
    }
    // The checks run in order, so a userSensorCode of 0 to 22 never opens the description. If
    // userSensorCode is 23, it wins over the level row even with extendedSet. Code 21 opens both
    // the scheme and the limits.
    if (code >= 8 && code <= 14) {
        in.rc0 = true;
    } else if (code <= 7 || code == 21) {
        in.scheme = true;
        in.wire = scheme == kTwoWireA;
        in.limits = code == 21;
    } else if ((code >= 15 && code <= 20) || code == 22) {
        in.limits = true;
    } else if (code == userSensorCode) {
        in.description = true;
    } else if (code == kLevelRow && extendedSet) {
        in.limits = true;
        in.limitsGrey = true;
    }
    return in;
}

SensorNominal SensorNominalLimits(SensorTable table, uint8_t code, uint8_t scheme, uint8_t input,
                                  uint8_t characteristic, uint8_t userSensorCode,
                                  bool extendedSet) {
    SensorNominal n;
    // A wired sensor preselects the three-wire code only when no scheme is chosen; a chosen scheme
    // is kept.
    auto wired = [&](uint8_t threeWire) {
        if (scheme == kNoCode) {
            n.scheme = SchemeAction::Select;
            n.schemeCode = threeWire;
        }
    };
    // Table B leaves commonRc0 empty and sets a unit. An unknown code returns the defaults: Keep
    // and nothing written.
    if (table == SensorTable::B) {
        for (const RowB& row : kTableB) {
            if (row.code != code)
                continue;
            if (TableBWired(code))
                wired(kThreeWireB);
            else
                n.scheme = SchemeAction::Clear;
            n.unit = row.unit;
            n.lower = row.lower;
            n.upper = row.upper;
            n.minSpan = row.minSpan;
        }
        return n;
    }
    // Table A always writes the common Rc0 of 100, even when the code matches no row.
    n.commonRc0 = 100;
    for (const RowA& row : kTableA) {
        if (row.code != code)
            continue;
        if (row.wired) {
            wired(kThreeWireA);
            // A wired row's input is the scheme code itself, because table A's scheme codes equal
            // the resistance input codes 7 and 8. With no scheme chosen, it is the three-wire code
            // 8.
            n.input = scheme == kNoCode ? kThreeWireA : scheme;
        } else {
            n.scheme = SchemeAction::Clear;
            n.input = row.input;
        }
        n.lower = row.lower;
        n.upper = row.upper;
        n.minSpan = row.minSpan;
        if (row.r0 > 0)
            n.r0 = row.r0;
        // Thermocouple rows 8 to 14 write Rc0 of 100 a second time, as the row value.
        if (row.input == kThermocoupleInput && !row.wired)
            n.rc0 = 100;
        n.characteristic = row.characteristic;
        return n;
    }
    // For the user-defined sensor, input and characteristic stay as chosen. When UserLimits finds
    // no line, lower and upper stay empty.
    if (code == userSensorCode) {
        n.scheme = SchemeAction::Clear;
        float lower = 0, upper = 0;
        if (UserLimits(input, characteristic, lower, upper)) {
            n.lower = lower;
            n.upper = upper;
        }
        return n;
    }
    // The level row applies only with extendedSet; otherwise an unknown code returns just
    // commonRc0.
    if (code == kLevelRow && extendedSet) {
        if (scheme == kNoCode)
            n.scheme = SchemeAction::FirstItem;
        n.rebuildInputTypes = true;
        n.input = kLevelInput;
        n.lower = 0;
        n.upper = 4000;
        n.minSpan = 1.6f;
        n.characteristic = kNoCharacteristic;
    }
    return n;
}

std::optional<uint8_t> DefaultUnitForInput(uint8_t input, uint8_t characteristic) {
    constexpr uint8_t kDegC = 32, kMillivolt = 36, kOhm = 37, kMilliampere = 39, kMillimetre = 49,
                      kPercent = 57;
    std::optional<uint8_t> unit;
    // The order matters. Inputs 3 to 5 and 9 take their unit whatever the characteristic.
    // Characteristics 0 to 10 give °C only for inputs 6 to 8. Characteristic 12 gives mV for
    // inputs 0 to 2 and ohm for 7 and 8. Example: input 7 with characteristic 12 gives ohm, while
    // input 0 with characteristic 3 gives nothing. Characteristic 11 or above 12 gives nothing.
    if (OneOf(input, {3, 4, 5}))
        unit = kMilliampere;
    else if (input == 9)
        unit = kPercent;
    else if (characteristic <= 10)
        unit = OneOf(input, {6, 7, 8}) ? std::optional<uint8_t>(kDegC) : std::nullopt;
    else if (characteristic == kNoCharacteristic)
        unit = OneOf(input, {0, 1, 2}) ? std::optional<uint8_t>(kMillivolt)
               : OneOf(input, {7, 8})  ? std::optional<uint8_t>(kOhm)
                                       : std::nullopt;
    // Input 10 overrides any earlier choice with millimetres.
    if (input == kLevelInput)
        unit = kMillimetre;
    return unit;
}

} // namespace ombrel
