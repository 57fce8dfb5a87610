// The Specific page's write decisions without widgets: which groups each
// model's write sends, in which order and variant, and what they store.
#include "SpecificWrite.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace ombrel;

// Builds a model whose revisions list is {7, deviceRev, 1, hardwareRev}. Cases vary the second
// entry, as in Model(0xE0CB, 2), and the fourth, as in Model(0xE0CA, 1, 1). They set voltage only
// where a voltage output matters.
SpecificModel Model(uint32_t type, uint8_t deviceRev = 1, uint8_t hardwareRev = 2,
                    bool voltage = false) {
    SpecificModel m;
    m.type = type;
    m.revisions = {7, deviceRev, 1, hardwareRev};
    m.voltageOutput = voltage;
    return m;
}

// Sets the low ten bits. Each loop starts readGroups from this value, so every group counts as
// read until a case clears one group's flag.
constexpr uint32_t kAllRead = 0x3FF;

// A device as read: 4..20 mA, error level 1, alarm currents 3.6 / 22.5,
// hold 1.25 s, thresholds with more decimals than shown.
SpecificStored Stored() {
    SpecificStored s;
    s.currentOut = {1, 1, 3.6f, 22.5f};
    s.currentOutLumq = {1, 1, 3.6f, 22.5f, 0};
    s.hold = {1, 1.25f};
    // The first threshold keeps seven decimals, so the page's 0.123 has to compare equal to it at
    // three decimals for an untouched page to plan nothing.
    s.sqrt = {0.1234567f, 0.25f, 1.5f};
    s.indication = {9, 2, 1};
    s.indicationOrn58t = {2, 1};
    s.protection = {1234, 2};
    s.protectionOrn58t = {0, 1};
    s.offsetScale = 0.5f;
    s.offsetScaleCurrentOutput = 0.01f;
    return s;
}

// The page as the read shows the stored values, parsed back.
SpecificPageValues Untouched(const SpecificStored& s) {
    // Every case starts from this page, so with nothing changed each plan must come out empty.
    // Fields are either copied from the stored groups or written as the text the page would show.
    SpecificPageValues p;
    p.outputType = s.currentOut.OutputType;
    p.alarmLevel = s.currentOut.AlarmLevel;
    p.low = 3.6f;
    p.high = 22.5f;
    p.holdType = s.hold.HoldType;
    p.holdDuration = 1.3f; // 1.25 shown with one decimal
    // The stored 0.1234567 as it is shown with three decimals.
    p.linearization = 0.123f;
    p.cutoff = 0.25f;
    p.hysteresis = 1.5f;
    p.decimals = s.indication.digits;
    p.indicationMode = s.indication.displayMode;
    p.keypadPassword = s.protection.keypadPassword;
    p.reedAccess = 0;
    p.buttonAccess = 1; // (1 << 1) | 0 = the stored access byte 2
    p.offsetScale = 0.5f;
    p.offsetScaleCurrentOutput = 0.01f;
    return p;
}

// Maps each step's command to its number through CommandNumber and keeps the plan's order. Cases
// can then compare against plain lists such as {135, 129}, where the order is part of the result.
std::vector<int> Numbers(const SpecificWritePlan& plan) {
    std::vector<int> out;
    for (const SpecificWriteStep& step : plan.steps)
        out.push_back(CommandNumber(step.command));
    return out;
}

// change edits the fresh stored values, the page and the inputs. commands is the expected
// sequence. check is empty by default and inspects steps or after for details the numbers can't
// show.
struct PressureCase {
    const char* name;
    SpecificModel model;
    std::function<void(SpecificStored&, SpecificPageValues&, SpecificWriteInputs&)> change;
    std::vector<int> commands;
    std::function<void(const SpecificWritePlan&)> check = {};
};

TEST(SpecificWrite, PressurePlans) {
    const PressureCase cases[] = {
        {"nothing changed", Model(0xE0CB), [](auto&, auto&, auto&) {}, {}},
        {"0xE330 output type alone",
         Model(0xE330),
         [](auto&, auto& p, auto&) {
             // Even with buttonAccess also moved to 2, the expected plan for 0xE330 is only 129,
             // in its LoopCurrentType129 form.
             p.outputType = 3;
             p.buttonAccess = 2;
         },
         {129},
         [](const SpecificWritePlan& plan) {
             EXPECT_EQ(plan.steps[0].command, SpecificCommand::LoopCurrentType129);
         }},
        {"0xE330 low current alone",
         Model(0xE330),
         [](auto&, auto& p, auto&) {
             // Only the low current differs, so 173 is sent. after.currentOutLumq keeps level 1
             // and high 22.5 from the stored group and takes 3.7 as the new low.
             p.low = 3.7f;
             p.buttonAccess = 2;
         },
         {173},
         [](const SpecificWritePlan& plan) {
             EXPECT_EQ(plan.after.currentOutLumq.AlarmLevel, 1);
             EXPECT_EQ(plan.after.currentOutLumq.LowAlarmCurrent, 3.7f);
             EXPECT_EQ(plan.after.currentOutLumq.HighAlarmCurrent, 22.5f);
         }},
        {"0xE0CA hardware 1 switched on with a new output type",
         Model(0xE0CA, 1, 1),
         [](auto& s, auto& p, auto&) {
             // A stored password of 0 with writeProtection 1 switches protection on. The current
             // output (129) goes first and protection (135) second, unannounced, and after holds
             // password 1. The next case switches protection off and expects the reverse order.
             s.protection.keypadPassword = 0;
             p.writeProtection = 1;
             p.outputType = 3;
             p.reedAccess = 2;
         },
         {129, 135},
         [](const SpecificWritePlan& plan) {
             EXPECT_FALSE(plan.steps[1].announce);
             EXPECT_EQ(static_cast<int>(plan.after.protection.keypadPassword), 1);
         }},
        {"0xE0CA hardware 1 switched off with a new output type",
         Model(0xE0CA, 1, 1),
         [](auto& s, auto& p, auto&) {
             s.protection.keypadPassword = 1;
             p.writeProtection = 0;
             p.outputType = 3;
             p.reedAccess = 2;
         },
         {135, 129}},
        {"hold 1.25 untouched, level hold",
         Model(0xE0CB, 2),
         [](auto& s, auto& p, auto&) {
             // Level and duration are both unchanged: the stored 1.25 shows as 1.3, which equals
             // the page, so nothing is sent. The page takes the Orn58t indication values so that
             // this group compares equal for device revision 2.
             s.currentOut.AlarmLevel = kHoldAlarmLevel;
             p.alarmLevel = kHoldAlarmLevel;
             p.decimals = s.indicationOrn58t.digits;
             p.indicationMode = s.indicationOrn58t.displayMode;
             p.reedAccess = 0;
             p.buttonAccess = 1;
         },
         {}},
        {"hold duration changed once the level turns to hold",
         Model(0xE0CB, 2),
         [](auto& s, auto& p, auto&) {
             // Turning the level to hold with a new duration sends the current output in its LUMQ
             // form (129), followed by 175.
             p.alarmLevel = kHoldAlarmLevel;
             p.holdDuration = 2.0f;
             p.decimals = s.indicationOrn58t.digits;
             p.indicationMode = s.indicationOrn58t.displayMode;
             p.reedAccess = 0;
             p.buttonAccess = 1;
         },
         {129, 175},
         [](const SpecificWritePlan& plan) {
             EXPECT_EQ(plan.steps[0].command, SpecificCommand::CurrentOut129Lumq);
         }},
        {"0xE0CB not of variant 1: three-byte indication",
         Model(0xE0CB),
         [](auto&, auto& p, auto&) { p.decimals = 3; },
         {133},
         [](const SpecificWritePlan& plan) {
             EXPECT_EQ(plan.steps[0].command, SpecificCommand::Indication133);
             EXPECT_EQ(plan.after.indication.byte0, 9);
             EXPECT_EQ(plan.after.indication.digits, 3);
         }},
        {"0xF962 lock without a selection",
         Model(0xF962),
         [](auto&, auto& p, auto&) { p.reedSwitchLock = -1; },
         {}},
        {"0xF962 locked",
         Model(0xF962),
         [](auto& s, auto& p, auto&) {
             // A stored access of 0 with lock 1 sends 193 carrying the value 1.
             s.protection.access = 0;
             p.reedSwitchLock = 1;
         },
         {193},
         [](const SpecificWritePlan& plan) { EXPECT_EQ(plan.steps[0].value, 1); }},
        {"output type changed, low current no number",
         Model(0xE0CB),
         [](auto&, auto& p, auto&) {
             // A blank low current holds back the whole current-output group. Even the new output
             // type is not sent, and after keeps type 1.
             p.outputType = 3;
             p.low.reset();
         },
         {},
         [](const SpecificWritePlan& plan) { EXPECT_EQ(plan.after.currentOut.OutputType, 1); }},
        {"keypad password 12345 untouched",
         Model(0xE0CB),
         [](auto& s, auto& p, auto&) {
             // A stored password of 12345 shows as 2345, so the page's 2345 is not a change.
             s.protection.keypadPassword = 12345;
             p.keypadPassword = 2345;
         },
         {}},
        {"keypad password typed anew",
         Model(0xE0CB),
         [](auto&, auto& p, auto&) { p.keypadPassword = 4321; },
         {135}},
        {"keypad digits not four digits",
         Model(0xE0CB),
         [](auto&, auto& p, auto& in) {
             // Invalid keypad digits stop the whole write, including the decimals change, and set
             // badKeypadDigits.
             p.decimals = 3;
             in.keypadDigitsValid = false;
         },
         {},
         [](const SpecificWritePlan& plan) { EXPECT_TRUE(plan.badKeypadDigits); }},
        {"a group no read filled",
         Model(0xE0CB),
         [](auto&, auto& p, auto& in) {
             p.outputType = 3;
             p.decimals = 3;
             // With current output and protection unread, the output-type change is dropped. The
             // indication change still sends 133.
             in.readGroups &= ~(kSpecificCurrentOut | kSpecificProtection);
         },
         {133}},
        {"thresholds compared with three decimals",
         Model(0xE1F1),
         [](auto&, auto& p, auto&) { p.reedAccess = 2; },
         {}},
        {"threshold typed anew",
         Model(0xE1F1),
         [](auto&, auto& p, auto&) {
             p.reedAccess = 2;
             p.linearization = 0.5f;
         },
         {131}},
        {"every group of an 0xE0CB in order",
         Model(0xE0CB),
         [](auto&, auto& p, auto&) {
             // Changes in six groups come out in one fixed order: protection first, current
             // output, thresholds, indication, then the two offset commands.
             p.keypadPassword = 1;
             p.high = 22.0f;
             p.cutoff = 1;
             p.indicationMode = 0;
             p.offsetScale = 0.25f;
             p.offsetScaleCurrentOutput = 0.02f;
         },
         {135, 129, 131, 133, 146, 148}},
        {"the offset scale unsupported",
         Model(0xE1F1),
         [](auto&, auto& p, auto& in) {
             // offsetScaleUnsupported keeps the changed offset scale out of the plan.
             p.reedAccess = 2;
             p.offsetScale = 1;
             in.offsetScaleUnsupported = true;
         },
         {}},
    };
    // Each case starts from fresh Stored and Untouched values with every group read, so no change
    // leaks into the next case.
    for (const PressureCase& c : cases) {
        SpecificStored stored = Stored();
        SpecificPageValues page = Untouched(stored);
        SpecificWriteInputs in;
        in.model = c.model;
        in.readGroups = kAllRead;
        c.change(stored, page, in);
        const SpecificWritePlan plan = PlanSpecificPressureWrite(in, page, stored);
        EXPECT_EQ(Numbers(plan), c.commands) << c.name;
        // check runs only when the step count matches. A wrong plan then fails on its numbers
        // instead of indexing past steps inside the check.
        if (c.check && plan.steps.size() == c.commands.size())
            c.check(plan);
    }
}

// The temperature writers on the edge cases of their write.
TEST(SpecificWrite, TemperaturePlans) {
    // relay selects PlanSpecificTemperatureRelayWrite instead of PlanSpecificTemperatureWrite.
    struct Case {
        const char* name;
        SpecificModel model;
        std::function<void(SpecificPageValues&, SpecificWriteInputs&)> change;
        std::vector<int> commands;
        bool relay = false;
    };
    const Case cases[] = {
        {"0xE30D untouched", Model(0xE30D), [](auto&, auto&) {}, {}, true},
        {"0xE30D high current 22.6",
         Model(0xE30D),
         [](auto& p, auto&) { p.high = 22.6f; },
         {129},
         true},
        {"0xE199 low no number, manual adjustment cleared",
         Model(0xE199),
         [](auto& p, auto&) {
             // A blank low holds back the current output but not the manual-adjustment group,
             // which still sends 143.
             p.low.reset();
             p.manualAdjustment = 0;
         },
         {143}},
        {"0xE30E allowed, read allowed", Model(0xE30E), [](auto&, auto&) {}, {}},
        {"0xE30E forbidden, read allowed",
         Model(0xE30E),
         [](auto& p, auto&) { p.manualAdjustment = 0; },
         {143}},
        {"0xE199 relation not shown",
         Model(0xE199),
         [](auto& p, auto& in) {
             // Without a loaded relation, a new linearization is not sent.
             p.linearization = 2;
             in.sqrtRelationLoaded = false;
         },
         {}},
        {"0xE319 relation with a letter",
         Model(0xE319),
         [](auto& p, auto&) {
             // A linearization with no number blocks the threshold group, so the changed cutoff is
             // not sent either. The next case sends 131 for the cutoff alone.
             p.linearization.reset();
             p.cutoff = 4;
         },
         {}},
        {"0xE319 relation changed", Model(0xE319), [](auto& p, auto&) { p.cutoff = 4; }, {131}},
    };
    for (const Case& c : cases) {
        SpecificStored stored = Stored();
        // Manual adjustment 1 and linearization 0.5 are set on both sides, so an untouched page
        // plans nothing. sqrtRelationLoaded stays true except in the one case that clears it.
        stored.manualAdjustment = 1;
        stored.sqrt.Linearization = 0.5f;
        SpecificPageValues page = Untouched(stored);
        page.manualAdjustment = 1;
        page.linearization = 0.5f;
        SpecificWriteInputs in;
        in.model = c.model;
        in.readGroups = kAllRead;
        in.sqrtRelationLoaded = true;
        c.change(page, in);
        const SpecificWritePlan plan = c.relay ? PlanSpecificTemperatureRelayWrite(in, page, stored)
                                               : PlanSpecificTemperatureWrite(in, page, stored);
        EXPECT_EQ(Numbers(plan), c.commands) << c.name;
    }
    // 0xE30E and 0xF95F send the LUMQ form of 129.
    SpecificStored stored = Stored();
    SpecificPageValues page = Untouched(stored);
    // Output type is the only change, so step 0 is the current-output command.
    page.outputType = 3;
    SpecificWriteInputs in;
    in.model = Model(0xF95F);
    in.readGroups = kAllRead;
    EXPECT_EQ(PlanSpecificTemperatureWrite(in, page, stored).steps.at(0).command,
              SpecificCommand::CurrentOut129Lumq);
}

// Entries in groups that no read filled are noted as left out: a list with
// a selection, a number, the manual-adjustment list's either item, the box
// only ticked; a group the model's write never takes is no entry.
TEST(SpecificWrite, EntriesLeftOutForWantOfARead) {
    using Plan = SpecificWritePlan (*)(const SpecificWriteInputs&, const SpecificPageValues&,
                                       const SpecificStored&);
    // unread is the flag removed from kAllRead, and expected is the plan's unread mask.
    struct Case {
        const char* name;
        SpecificModel model;
        Plan plan;
        uint32_t unread; // the group no read filled
        std::function<void(SpecificPageValues&)> change;
        uint32_t expected;
    };
    const Case cases[] = {
        {"0xE0CB offset typed", Model(0xE0CB), PlanSpecificPressureWrite, kSpecificCurrentOffset,
         [](auto&) {}, kSpecificCurrentOffset},
        {"0xE0CB offset empty", Model(0xE0CB), PlanSpecificPressureWrite, kSpecificCurrentOffset,
         [](auto& p) { p.offsetScaleCurrentOutput.reset(); }, 0},
        {"0xE330 of a voltage output", Model(0xE330, 1, 2, true), PlanSpecificPressureWrite,
         kSpecificCurrentOut, [](auto& p) { p.buttonAccess = 2; }, 0},
        {"0xE30D output type picked", Model(0xE30D), PlanSpecificTemperatureRelayWrite,
         kSpecificCurrentOut,
         [](auto& p) {
             // Alarm level kNoCode and both currents blank leave only the picked output type,
             // which still counts as an entry.
             p.alarmLevel = kNoCode;
             p.low.reset();
             p.high.reset();
         },
         kSpecificCurrentOut},
        {"0xE199 box cleared", Model(0xE199), PlanSpecificTemperatureWrite,
         kSpecificManualAdjustment, [](auto& p) { p.manualAdjustment = 0; }, 0},
        {"0xE199 box ticked", Model(0xE199), PlanSpecificTemperatureWrite,
         kSpecificManualAdjustment, [](auto& p) { p.manualAdjustment = 1; },
         kSpecificManualAdjustment},
        {"0xE30E forbidden picked", Model(0xE30E), PlanSpecificTemperatureWrite,
         kSpecificManualAdjustment, [](auto& p) { p.manualAdjustment = 0; },
         kSpecificManualAdjustment},
    };
    for (const Case& c : cases) {
        const SpecificStored stored = Stored();
        SpecificPageValues page = Untouched(stored);
        c.change(page);
        SpecificWriteInputs in;
        in.model = c.model;
        // Only one group goes unread and no case may send anything. The cases differ only in
        // whether the page holds an entry for that group.
        in.readGroups = kAllRead & ~c.unread;
        const SpecificWritePlan plan = c.plan(in, page, stored);
        EXPECT_EQ(plan.unread, c.expected) << c.name;
        EXPECT_EQ(Numbers(plan), std::vector<int>{}) << c.name;
    }
}

// A number is compared as the page shows it.
TEST(SpecificWrite, ChangedAsShown) {
    // The first argument is the page value and is compared with the second, the stored value, as
    // the given format shows it.
    EXPECT_FALSE(ChangedAsShown(3.6f, 3.6f, ShownAs::Fixed3));
    EXPECT_FALSE(ChangedAsShown(1.3f, 1.25f, ShownAs::Fixed1));
    // The stored 1.25 shows as 1.3, so a page value of 1.25 counts as changed.
    EXPECT_TRUE(ChangedAsShown(1.25f, 1.25f, ShownAs::Fixed1));
    EXPECT_FALSE(ChangedAsShown(0.123f, 0.1234567f, ShownAs::Fixed3));
    // NaN on either side counts as changed.
    EXPECT_TRUE(ChangedAsShown(1.0f, std::nanf(""), ShownAs::Fixed3));
    EXPECT_TRUE(ChangedAsShown(std::nanf(""), 1.0f, ShownAs::General6));
    // A stored 12345 shows as 2345, so only a different typed value such as 2346 is a change.
    EXPECT_FALSE(KeypadPasswordChanged(2345, 12345));
    EXPECT_TRUE(KeypadPasswordChanged(2346, 12345));
    EXPECT_FALSE(KeypadPasswordChanged(17, 17));
}

} // namespace
