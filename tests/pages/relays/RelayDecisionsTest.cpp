// The relay page's decisions without widgets: which fields of a write
// changed, which commands go with which values, and what a failed command
// puts back.
#include "RelayLamps.h"
#include "RelayWrite.h"

#include "NumberFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using ombrel::OneRelayEntries;
using ombrel::OneRelayValues;
using ombrel::TwoRelayCommand;
using ombrel::TwoRelayEntries;

// A number as the page shows it and takes it back.
float Shown(float value, int decimals) {
    // Prints the value with the given number of decimals and parses the text back, so 2.34 at one
    // decimal becomes 2.3; the parse result is dereferenced, so the text must always parse.
    return *ombrel::ParseFloatText(ombrel::RelayValueText(value, decimals));
}

// The one-relay page as a read of these values leaves it.
OneRelayEntries AsRead(const OneRelayValues& v) {
    // List codes go in as they are, while numbers go through Shown at one decimal, so an untouched
    // entry can differ from its stored value, as 2.3 against 2.34.
    OneRelayEntries e;
    e.testMode = v.testMode;
    e.setAction = v.setAction;
    e.errAction = v.errAction;
    e.setType = v.setType;
    e.delay = Shown(v.delay, 1);
    e.setpoint1 = Shown(v.setpoint1, 1);
    e.setpoint2 = Shown(v.setpoint2, 1);
    e.hysteresis = Shown(v.hysteresis, 1);
    return e;
}

// Going by the step test below, the fields are test mode, set action, error action, delay,
// set-point type, set point 1, set point 2 and hysteresis; 150 carries the test mode, 152 the two
// actions, 156 the delay, and 154 the type, both set points and the hysteresis.
const OneRelayValues kOneRelay{0, 1, 2, 1.5f, 3, 10.0f, 90.0f, 1.0f};

// Each case starts from the page as a read of last leaves it, applies its edit, and expects the
// planned commands, the values they carry (last with the case's changes) and the refusal flag.
TEST(RelayDecisions, OneRelayWrite) {
    struct Case {
        const char* name;
        OneRelayValues last;
        std::function<void(OneRelayEntries&)> edit;
        std::vector<uint8_t> commands;
        std::function<void(OneRelayValues&)> sent; // the values the commands carry
        bool refused = false;
    };
    // Set point 1 is shown as 2.3, so an untouched page must send no 154, and a 154 sent for
    // another field must still carry 2.34.
    OneRelayValues stored = kOneRelay;
    stored.setpoint1 = 2.34f;
    // A test mode the list lacks leaves its entry empty; the cases below reset it to match, and
    // the plan keeps the 3 it read.
    OneRelayValues testMode3 = kOneRelay;
    testMode3.testMode = 3;
    const Case cases[] = {
        {"untouched", kOneRelay, [](OneRelayEntries&) {}, {}, [](OneRelayValues&) {}},
        {"only the delay",
         kOneRelay,
         [](OneRelayEntries& e) { e.delay = 2.5f; },
         {156},
         [](OneRelayValues& v) { v.delay = 2.5f; }},
        {"test mode and delay",
         kOneRelay,
         [](OneRelayEntries& e) {
             e.testMode = 2;
             e.delay = 0.0f;
         },
         {150, 156},
         [](OneRelayValues& v) {
             v.testMode = 2;
             v.delay = 0.0f;
         }},
        {"one action",
         kOneRelay,
         [](OneRelayEntries& e) { e.errAction = 0; },
         {152},
         [](OneRelayValues& v) { v.errAction = 0; }},
        // The untouched set point shown as 2.3 keeps its 2.34.
        {"stored 2.34 untouched", stored, [](OneRelayEntries&) {}, {}, [](OneRelayValues&) {}},
        {"stored 2.34 and a new hysteresis",
         stored,
         [](OneRelayEntries& e) { e.hysteresis = 2.0f; },
         {154},
         [](OneRelayValues& v) { v.hysteresis = 2.0f; }},
        {"set point 1 typed as 2.4 over 2.34",
         stored,
         [](OneRelayEntries& e) { e.setpoint1 = 2.4f; },
         {154},
         [](OneRelayValues& v) { v.setpoint1 = 2.4f; }},
        // Test mode 3 is not in the list: its field stays, the rest goes.
        {"test mode 3, a changed delay",
         testMode3,
         [](OneRelayEntries& e) {
             e.testMode.reset();
             e.delay = 4.0f;
         },
         {156},
         [](OneRelayValues& v) { v.delay = 4.0f; }},
        {"test mode 3 untouched",
         testMode3,
         [](OneRelayEntries& e) { e.testMode.reset(); },
         {},
         [](OneRelayValues&) {}},
        {"an empty set-point type keeps its code",
         kOneRelay,
         [](OneRelayEntries& e) {
             e.setType.reset();
             e.setpoint2 = 80.0f;
         },
         {154},
         [](OneRelayValues& v) { v.setpoint2 = 80.0f; }},
        {"a delay that is no number",
         kOneRelay,
         [](OneRelayEntries& e) {
             e.testMode = 1;
             // An edit that does not parse refuses the whole one-relay write: no command goes,
             // even for the changed test mode, and the values stay as read.
             e.delay.reset();
         },
         {},
         [](OneRelayValues&) {},
         true},
    };
    // The same AsRead is used for every case, so only the edit separates one case from another.
    for (const Case& c : cases) {
        OneRelayEntries page = AsRead(c.last);
        c.edit(page);
        const ombrel::OneRelayWritePlan plan = ombrel::PlanOneRelayWrite(page, c.last);
        // The expected values start from last, so every field a case does not name must come out
        // of the plan unchanged.
        OneRelayValues sent = c.last;
        c.sent(sent);
        EXPECT_EQ(plan.commands, c.commands) << c.name;
        EXPECT_EQ(plan.values, sent) << c.name;
        EXPECT_EQ(plan.refused, c.refused) << c.name;
    }
}

// A step takes its command's fields, and a failed one gives them back.
TEST(RelayDecisions, OneRelayStepFields) {
    // Every field of next differs from kOneRelay, so each step shows exactly which fields its
    // command takes.
    const OneRelayValues next{4, 0, 0, 9.0f, 1, 5.0f, 6.0f, 7.0f};
    OneRelayValues v = kOneRelay;
    // 154 takes the set-point type, both set points and the hysteresis; the test mode, the actions
    // and the delay stay.
    v = ombrel::WithOneRelayFields(v, next, 154);
    EXPECT_EQ(v, (OneRelayValues{0, 1, 2, 1.5f, 1, 5.0f, 6.0f, 7.0f}));
    v = ombrel::WithOneRelayFields(v, next, 152);
    EXPECT_EQ(v, (OneRelayValues{0, 0, 0, 1.5f, 1, 5.0f, 6.0f, 7.0f}));
    // Applying the earlier values for both commands undoes both steps, as a failed command does.
    v = ombrel::WithOneRelayFields(v, kOneRelay, 154);
    v = ombrel::WithOneRelayFields(v, kOneRelay, 152);
    EXPECT_EQ(v, kOneRelay);
}

// RelayKind is fixed at 1, and SameFields never compares it or the index.
S_RelayParameters Record(uint8_t index, uint8_t type, float setpoint, float hysteresis, float delay,
                         uint8_t onError, uint8_t powerUp) {
    S_RelayParameters r{};
    r.RelayIndex = index;
    r.SetpointType = type;
    r.Setpoint = setpoint;
    r.Hysteresis = hysteresis;
    r.ActivationDelay = delay;
    r.StateOnError = onError;
    r.StateAtPowerUp = powerUp;
    r.RelayKind = 1;
    return r;
}

// Two-relay numbers are shown with three decimals, so 12.3456 reads back as 12.346.
TwoRelayEntries AsRead(const std::array<S_RelayParameters, 2>& last) {
    TwoRelayEntries e;
    for (int i = 0; i < 2; ++i) {
        e.setpointType[i] = last[i].SetpointType;
        e.stateOnError[i] = last[i].StateOnError;
        e.stateAtPowerUp[i] = last[i].StateAtPowerUp;
        e.setpoint[i] = Shown(last[i].Setpoint, 3);
        e.delay[i] = Shown(last[i].ActivationDelay, 3);
        e.hysteresis[i] = Shown(last[i].Hysteresis, 3);
    }
    return e;
}

bool SameFields(const S_RelayParameters& a, const S_RelayParameters& b) {
    return a.SetpointType == b.SetpointType && a.Setpoint == b.Setpoint &&
           a.Hysteresis == b.Hysteresis && a.ActivationDelay == b.ActivationDelay &&
           a.StateOnError == b.StateOnError && a.StateAtPowerUp == b.StateAtPowerUp;
}

TEST(RelayDecisions, TwoRelayWrite) {
    // A TwoRelayCommand pairs a command with a relay index: 165 carries the set-point type and set
    // point, 166 the hysteresis and delay, and 167 the two states, as the refusal test below
    // shows.
    const std::array<S_RelayParameters, 2> kLast = {Record(0, 1, 12.3456f, 1.0f, 2.0f, 0, 0),
                                                    Record(1, 2, 50.0f, 0.5f, 3.0f, 1, 1)};
    struct Case {
        const char* name;
        std::function<void(TwoRelayEntries&)> edit;
        std::vector<TwoRelayCommand> commands;
        std::function<void(std::array<S_RelayParameters, 2>&)> sent;
    };
    const Case cases[] = {
        // 12.3456 is shown 12.346 and stays 12.3456.
        {"untouched", [](TwoRelayEntries&) {}, {}, [](auto&) {}},
        {"only relay 2's hysteresis",
         [](TwoRelayEntries& e) { e.hysteresis[1] = 0.75f; },
         {{166, 1}},
         [](auto& r) { r[1].Hysteresis = 0.75f; }},
        {"relay 1's type with a set point that is no number",
         [](TwoRelayEntries& e) {
             // The set point of relay 1 no longer parses, but its 165 still goes with the new type
             // and the stored set point. The changed list of relay 2 is still compared, while the
             // hysteresis edit after the bad field is not.
             e.setpointType[0] = 2;
             e.setpoint[0].reset();
             e.hysteresis[1] = 0.75f; // after the bad edit: unchanged
             e.stateAtPowerUp[1] = 0;
         },
         {{165, 0}, {167, 1}},
         [](auto& r) {
             r[0].SetpointType = 2;
             r[1].StateAtPowerUp = 0;
         }},
        {"a bad edit leaves the edits before it",
         [](TwoRelayEntries& e) {
             // The edits are compared in the order set points, then delays, then hysteresis, so
             // delay[0] comes after the bad setpoint[1] and is dropped, while setpoint[0] before
             // it goes.
             e.setpoint[0] = 20.0f;
             e.setpoint[1].reset();
             e.delay[0] = 9.0f;
         },
         {{165, 0}},
         [](auto& r) { r[0].Setpoint = 20.0f; }},
        // An empty power-up list of relay 2 leaves the edits compared.
        {"an empty relay-2 power-up list",
         [](TwoRelayEntries& e) {
             // An empty list does not stop the comparison the way a bad number does: relay 2's set
             // point and relay 1's delay still go.
             e.stateAtPowerUp[1].reset();
             e.setpoint[1] = 60.0f;
             e.delay[0] = 5.0f;
         },
         {{165, 1}, {166, 0}},
         [](auto& r) {
             r[1].Setpoint = 60.0f;
             r[0].ActivationDelay = 5.0f;
         }},
        {"empty lists keep their fields",
         [](TwoRelayEntries& e) {
             // An empty list counts as unchanged, so only relay 2's new error state sends a 167.
             e.setpointType = {std::nullopt, std::nullopt};
             e.stateOnError[0].reset();
             e.stateOnError[1] = 2;
         },
         {{167, 1}},
         [](auto& r) { r[1].StateOnError = 2; }},
        {"every command in order",
         [](TwoRelayEntries& e) {
             e.stateOnError = {1, 0};
             e.setpoint = {1.0f, 2.0f};
             e.delay = {3.0f, 4.0f};
         },
         {{165, 0}, {165, 1}, {166, 0}, {166, 1}, {167, 0}, {167, 1}},
         [](auto& r) {
             r[0].StateOnError = 1;
             r[1].StateOnError = 0;
             r[0].Setpoint = 1.0f;
             r[1].Setpoint = 2.0f;
             r[0].ActivationDelay = 3.0f;
             r[1].ActivationDelay = 4.0f;
         }},
    };
    for (const Case& c : cases) {
        TwoRelayEntries page = AsRead(kLast);
        c.edit(page);
        const ombrel::TwoRelayWritePlan plan = ombrel::PlanTwoRelayWrite(page, kLast);
        std::array<S_RelayParameters, 2> sent = kLast;
        c.sent(sent);
        EXPECT_EQ(plan.commands, c.commands) << c.name;
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(SameFields(plan.records[i], sent[i])) << c.name << " relay " << i + 1;
    }
}

// A refused command gives back exactly the fields it carried.
TEST(RelayDecisions, TwoRelayRefusedCommandPutsBackItsFields) {
    // The two records differ in every compared field, so any field that matches last was put back.
    const S_RelayParameters last = Record(0, 1, 12.3456f, 1.0f, 2.0f, 0, 0);
    const S_RelayParameters next = Record(0, 2, 20.0f, 3.0f, 4.0f, 2, 1);
    // For each command, exactly one pair of fields must equal last, and it must be the pair that
    // command carries.
    for (uint8_t command : {165, 166, 167}) {
        S_RelayParameters r = next;
        ombrel::TakeTwoRelayFields(r, last, command);
        EXPECT_EQ(r.SetpointType == last.SetpointType && r.Setpoint == last.Setpoint,
                  command == 165);
        EXPECT_EQ(r.Hysteresis == last.Hysteresis && r.ActivationDelay == last.ActivationDelay,
                  command == 166);
        EXPECT_EQ(r.StateOnError == last.StateOnError && r.StateAtPowerUp == last.StateAtPowerUp,
                  command == 167);
    }
}

// A command goes only when a read of the device filled the fields it
// carries.
TEST(RelayDecisions, CommandsOnlyOfWhatAReadFilled) {
    using namespace ombrel;
    const uint32_t all =
        kReadRelayTestMode | kReadRelayActivation | kReadRelayDelay | kReadRelaySetting;
    // Each one-relay command needs its own read flag; none goes with no flags.
    for (uint8_t command : {150, 152, 156, 154}) {
        EXPECT_TRUE(OneRelayCommandRead(command, all)) << int(command);
        EXPECT_FALSE(OneRelayCommandRead(command, 0)) << int(command);
    }
    // 154 needs the setting flag even when every other group was read.
    EXPECT_FALSE(OneRelayCommandRead(154, all & ~kReadRelaySetting));
    EXPECT_TRUE(OneRelayCommandRead(150, kReadRelayTestMode));
    // A two-relay command needs the read flag of its own relay index, so relay 2's 166 fails with
    // only relay 1 read.
    EXPECT_TRUE(TwoRelayCommandRead({165, 0}, kReadRelay1));
    EXPECT_FALSE(TwoRelayCommandRead({166, 1}, kReadRelay1));
    EXPECT_TRUE(TwoRelayCommandRead({167, 1}, kReadRelay1 | kReadRelay2));
}

// Entries that the write leaves out for want of a read: a list with a
// selection or an edit that parses, in a group no read filled; none while a
// one-relay edit does not parse, and none after a two-relay edit that does
// not.
TEST(RelayDecisions, EntriesLeftOutForWantOfARead) {
    using namespace ombrel;
    const OneRelayEntries full = AsRead(kOneRelay);
    OneRelayEntries empty;
    // A fully filled page with nothing read reports all four groups.
    EXPECT_EQ(OneRelayUnreadEntries(full, 0),
              kReadRelayTestMode | kReadRelayActivation | kReadRelayDelay | kReadRelaySetting);
    EXPECT_EQ(OneRelayUnreadEntries(full, kReadRelayTestMode | kReadRelayActivation |
                                              kReadRelayDelay | kReadRelaySetting),
              0u);
    // A default OneRelayEntries has no list selection, so numbers alone need only the delay and
    // setting reads.
    empty.delay = empty.setpoint1 = empty.setpoint2 = empty.hysteresis = 1.0f;
    EXPECT_EQ(OneRelayUnreadEntries(empty, kReadRelayDelay | kReadRelaySetting), 0u);
    empty.errAction = 1;
    EXPECT_EQ(OneRelayUnreadEntries(empty, kReadRelayDelay | kReadRelaySetting),
              kReadRelayActivation);
    OneRelayEntries unparsed = full;
    unparsed.hysteresis.reset();
    // While a one-relay edit does not parse, the write is refused outright, so no group is
    // reported.
    EXPECT_EQ(OneRelayUnreadEntries(unparsed, 0), 0u);

    TwoRelayEntries two;
    EXPECT_EQ(TwoRelayUnreadEntries(two, 0), 0u);
    two.stateAtPowerUp[1] = 1;
    // A relay-2 selection with only relay 1 read reports relay 2's flag.
    EXPECT_EQ(TwoRelayUnreadEntries(two, kReadRelay1), kReadRelay2);
    EXPECT_EQ(TwoRelayUnreadEntries(two, kReadRelay1 | kReadRelay2), 0u);
    // Relay 1's set point does not parse: relay 2's edits after it count as
    // empty.
    TwoRelayEntries edits;
    edits.setpoint[1] = edits.delay[1] = edits.hysteresis[1] = 4.5f;
    // setpoint[0] is empty by default and does not parse, so relay 2's edits after it count as
    // empty.
    EXPECT_EQ(TwoRelayUnreadEntries(edits, kReadRelay1), 0u);
    edits.setpoint[0] = 3.5f;
    EXPECT_EQ(TwoRelayUnreadEntries(edits, kReadRelay1), kReadRelay2);
}

TEST(RelayDecisions, ValuesComparedAsShown) {
    EXPECT_EQ(ombrel::RelayValueText(2.34f, 1), "2.3");
    EXPECT_EQ(ombrel::RelayValueText(12.3456f, 3), "12.346");
    // Values are compared as shown: 2.3 and 2.34 print alike at one decimal, while 2.4 does not.
    EXPECT_FALSE(ombrel::RelayValueChanged(2.3f, 2.34f, 1));
    EXPECT_TRUE(ombrel::RelayValueChanged(2.4f, 2.34f, 1));
    EXPECT_FALSE(ombrel::RelayValueChanged(12.346f, 12.3456f, 3));
    EXPECT_TRUE(ombrel::RelayValueChanged(12.345f, 12.3456f, 3));
    // A NaN last value prints differently from 0.0, so it counts as changed.
    EXPECT_TRUE(ombrel::RelayValueChanged(0.0f, std::numeric_limits<float>::quiet_NaN(), 1));
}

TEST(RelayDecisions, StatusBitsLightTheirRows) {
    const bool lit[4] = {true, false, true, false};
    for (int row = 0; row < ombrel::kRelayLampRows; ++row) {
        // Row n is lit by bit n of the status byte: 0x05 sets bits 0 and 2, and of 0xF8 only bit 3
        // falls in a row.
        EXPECT_EQ(ombrel::RelayLampLit(0x05, row), lit[row]) << row;
        EXPECT_EQ(ombrel::RelayLampLit(0xF8, row), row == 3) << row;
    }
}

} // namespace
