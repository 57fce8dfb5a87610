/*
 * Plans the two-point sensor trim one press at a time: PlanTrimPress gives the commands for the
 * current stage, and NextTrimStage turns the press's outcome into the next stage and the prompts
 * or boxes to show. The caller feeds the returned stage into the next PlanTrimPress, so three Done
 * presses run Idle, Lower, Upper and back to Idle.
 */
#include "TrimDecisions.h"

namespace ombrel {

TrimPrompts TrimPromptsOf(const SpecificModel& model) {
    if (SpecificReaderOf(model) == SpecificReader::Pressure)
        return TrimPrompts::Pressure;
    if (IsOneOf(model.type, {kTypeE199, kTypeE19A, kTypeE19B, kTypeE30D, kTypeE30E, kTypeF95F}))
        return TrimPrompts::Temperature;
    return TrimPrompts::None;
}

TrimPressPlan PlanTrimPress(TrimStage stage, const SpecificModel& model) {
    TrimPressPlan plan;
    const bool f962 = model.type == kTypeF962;
    plan.moreStatus = !f962;
    switch (stage) {
    case TrimStage::Idle:
        // The 0xF962 sends command 81 alone and also skips the more-status check.
        plan.commands = f962 ? std::vector<int>{81} : std::vector<int>{81, 80};
        break;
    case TrimStage::Lower:
        plan.commands = {82};
        plan.trimPoint = 1;
        break;
    case TrimStage::Upper:
        plan.commands = {82};
        plan.trimPoint = 2;
        break;
    }
    return plan;
}

TrimNext NextTrimStage(TrimStage stage, TrimOutcome outcome, const SpecificModel& model) {
    TrimNext next{stage};
    const bool prompts = TrimPromptsOf(model) != TrimPrompts::None;
    switch (outcome) {
    case TrimOutcome::Done:
        if (stage == TrimStage::Idle) {
            next.stage = TrimStage::Lower;
            next.promptLower = prompts;
        } else if (stage == TrimStage::Lower) {
            next.stage = TrimStage::Upper;
            next.promptUpper = prompts;
        } else {
            next.stage = TrimStage::Idle;
            next.successBox = true;
        }
        break;
    // A refused command or an unparsed value keeps the stage, so the same press can be retried;
    // only Failed resets the trim to Idle.
    case TrimOutcome::DeviceRefused:
    case TrimOutcome::BadValue:
        break;
    case TrimOutcome::Failed:
        next.stage = TrimStage::Idle;
        next.failureBox = true;
        break;
    }
    return next;
}

} // namespace ombrel
