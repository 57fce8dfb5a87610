// The decisions of the two-point sensor trim without widgets.
#include "TrimDecisions.h"

#include <gtest/gtest.h>

namespace {

using namespace ombrel;

// Every model here shares revisions {7, 1, 1, 2}; only the type varies.
SpecificModel Model(uint32_t type) {
    SpecificModel m;
    m.type = type;
    m.revisions = {7, 1, 1, 2};
    return m;
}

// The two-point trim: the commands of a press and what follows it.
TEST(TrimDecisions, TwoPointTrimSteps) {
    // An idle press on 0xF962 sends 81 alone and asks for no further status. On 0xE0CB it sends 81
    // then 80. A press in the upper stage targets trim point 2.
    EXPECT_EQ(PlanTrimPress(TrimStage::Idle, Model(0xF962)).commands, std::vector<int>{81});
    EXPECT_FALSE(PlanTrimPress(TrimStage::Idle, Model(0xF962)).moreStatus);
    EXPECT_EQ(PlanTrimPress(TrimStage::Idle, Model(0xE0CB)).commands, (std::vector<int>{81, 80}));
    EXPECT_EQ(PlanTrimPress(TrimStage::Upper, Model(0xE0CB)).trimPoint, 2);

    struct Case {
        const char* name;
        TrimStage stage;
        TrimOutcome outcome;
        SpecificModel model;
        TrimStage next;
        bool lowerPrompt, upperPrompt, success, failure;
    };
    // A refused or bad value keeps the lower stage with no prompt. A written lower point moves on
    // to the upper prompt. The upper stage returns to idle with either the success or the failure
    // box. Idle on 0xE319 reaches the lower stage without a prompt.
    const Case cases[] = {
        {"idle 0xF962", TrimStage::Idle, TrimOutcome::Done, Model(0xF962), TrimStage::Lower, true,
         false, false, false},
        {"idle 0xE319: no prompt", TrimStage::Idle, TrimOutcome::Done, Model(0xE319),
         TrimStage::Lower, false, false, false, false},
        {"lower refused", TrimStage::Lower, TrimOutcome::DeviceRefused, Model(0xE0CB),
         TrimStage::Lower, false, false, false, false},
        {"lower bad value", TrimStage::Lower, TrimOutcome::BadValue, Model(0xE0CB),
         TrimStage::Lower, false, false, false, false},
        {"lower written", TrimStage::Lower, TrimOutcome::Done, Model(0xE199), TrimStage::Upper,
         false, true, false, false},
        {"failed connect", TrimStage::Upper, TrimOutcome::Failed, Model(0xE0CB), TrimStage::Idle,
         false, false, false, true},
        {"upper written", TrimStage::Upper, TrimOutcome::Done, Model(0xE0CB), TrimStage::Idle,
         false, false, true, false},
    };
    // Each expected field is checked separately and tagged with the case name.
    for (const Case& c : cases) {
        const TrimNext n = NextTrimStage(c.stage, c.outcome, c.model);
        EXPECT_EQ(n.stage, c.next) << c.name;
        EXPECT_EQ(n.promptLower, c.lowerPrompt) << c.name;
        EXPECT_EQ(n.promptUpper, c.upperPrompt) << c.name;
        EXPECT_EQ(n.successBox, c.success) << c.name;
        EXPECT_EQ(n.failureBox, c.failure) << c.name;
    }
}

} // namespace
