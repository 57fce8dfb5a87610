// The decisions of the Specific page's two-point sensor trim, without
// widgets: the commands of a press, and the stage and boxes that follow it.
#pragma once

#include "SpecificRead.h"

#include <cstdint>
#include <vector>

namespace ombrel {

enum class TrimStage { Idle, Lower, Upper };
enum class TrimPrompts { Pressure, Temperature, None };
// The prompts of the two-point trim for a model.
TrimPrompts TrimPromptsOf(const SpecificModel& model);

// One press of the two-point trim's step button: the commands it sends, in
// order (81 then 80, except 80 for the 0xF962; or 82 with the point), and
// whether it ends with the more-status check.
struct TrimPressPlan {
    std::vector<int> commands;
    uint8_t trimPoint = 0; // 1 lower, 2 upper; 0 for the first press
    bool moreStatus = true;
};
TrimPressPlan PlanTrimPress(TrimStage stage, const SpecificModel& model);

// What follows a press: the next stage and what is shown.
enum class TrimOutcome {
    Done,          // every command and the more-status check succeeded
    DeviceRefused, // a command answered with a response code
    Failed,        // the connect, the library or the more-status check
    BadValue,      // the typed point is not a number: nothing was sent
};
struct TrimNext {
    TrimStage stage;
    bool promptLower = false;
    bool promptUpper = false;
    bool successBox = false; // "Подстройка прошла успешно."
    bool failureBox = false; // "Подстройка непрошла."
};
TrimNext NextTrimStage(TrimStage stage, TrimOutcome outcome, const SpecificModel& model);

} // namespace ombrel
