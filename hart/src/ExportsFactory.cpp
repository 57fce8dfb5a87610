// Factory settings: restoring the device's factory configuration (command
// 136) and keeping the present configuration as the new factory one (command
// 137; command 123 for the families with a delayed response or a password).
//
// Single steps are one exchange each. The two-step procedures send their
// command twice, with the first-step byte and, after a pause, the second-step
// byte. The delayed-response procedures send their command again while the
// device answers 33 or 34 (see DelayedResponse.h).
#include "CommandExport.h"
#include "DelayedResponse.h"
#include "FactorySteps.h"
#include "Options.h"
#include "hart/HARTExports.h"
#include "platform/Clock.h"

#include <algorithm>

using hart::CHartProtocol;
using hart::CommandCall;

namespace {

constexpr uint8_t kResetCommand = 136;
constexpr uint8_t kWriteCommand = 137;
constexpr uint8_t kWriteCommandLumq = 123;
// An answer with the two status bytes and no data, and with one data byte.
constexpr uint32_t kAnswerNoData = 11;
constexpr uint32_t kAnswerOneByte = 12;

// One exchange of command with the request data; key is the command key
// during the exchange, a variant key reading as the plain command number
// after the lookup. The answer must be answerLength bytes long; its data are
// not examined.
int32_t SingleStep(HHART handle, uint32_t key, uint8_t command, const uint8_t* data, uint8_t count,
                   uint32_t answerLength, ResponseMessageRecord* record) {
    return hart::RunCommand(handle, key, record, [&](CommandCall& c) {
        if (key != command)
            c.KeyAfterLookup(command);
        return c.RequireConnected() && c.RequireAddress() && c.Exchange(command, data, count) &&
               c.ExpectLength(answerLength);
    });
}

// The password as two data bytes, high byte first.
int32_t PasswordStep(HHART handle, uint32_t key, uint8_t command, uint16_t password,
                     ResponseMessageRecord* record) {
    uint8_t data[2];
    hart::PutBE16(data, password);
    return SingleStep(handle, key, command, data, sizeof data, kAnswerNoData, record);
}

int32_t ResetToFactorySettingsPassStep(HHART handle, uint16_t password,
                                       ResponseMessageRecord* record) {
    return PasswordStep(handle, COMMAND_KEY_VARIANT_B | kResetCommand, kResetCommand, password,
                        record);
}

int32_t WriteFactorySettingsPassStep(HHART handle, uint16_t password,
                                     ResponseMessageRecord* record) {
    return PasswordStep(handle, COMMAND_KEY_VARIANT_B | kWriteCommandLumq, kWriteCommandLumq,
                        password, record);
}

// The two-step procedure: the step with the first-step byte; only when it
// succeeded, the pause (the setting as it stands now) and the step with the
// second-step byte. The record is looked up once more at the end.
int32_t TwoStep(HHART handle, int32_t(HART_CALL* step)(HHART, uint8_t, ResponseMessageRecord*),
                const std::atomic<int32_t>& pauseSetting, ResponseMessageRecord* record) {
    return hart::RunProcedure(handle, [&](CHartProtocol& object) {
        int32_t result = step(handle, hart::kFactoryFirstStep, record);
        if (result == 1) {
            platform::WaitMs(static_cast<uint32_t>(std::max(pauseSetting.load(), 0)));
            result = step(handle, hart::kFactorySecondStep, record);
        }
        object.FindMessage(object.lastCommand, object.responseCode, record);
        return result;
    });
}

// The delayed-response procedure around one single step.
template <typename Step>
int32_t Delayed(HHART handle, ResponseMessageRecord* record, Step&& step) {
    return hart::RunProcedure(handle, [&](CHartProtocol& object) {
        return hart::RepeatWhileDelayed(object, record, [&]() { return step(); });
    });
}

} // namespace

HART_EXPORT int32_t HART_CALL C136_ResetToFactorySettings(HHART h, uint8_t stepOrGuard,
                                                          ResponseMessageRecord* rec) {
    return SingleStep(h, kResetCommand, kResetCommand, &stepOrGuard, 1, kAnswerNoData, rec);
}

HART_EXPORT int32_t HART_CALL C136_ResetToFactorySettings_LUMQ(HHART h,
                                                               ResponseMessageRecord* rec) {
    return SingleStep(h, COMMAND_KEY_VARIANT_A | kResetCommand, kResetCommand, nullptr, 0,
                      kAnswerNoData, rec);
}

HART_EXPORT int32_t HART_CALL C137_WriteFactorySettings(HHART h, uint8_t step,
                                                        ResponseMessageRecord* rec) {
    return SingleStep(h, kWriteCommand, kWriteCommand, &step, 1, kAnswerOneByte, rec);
}

HART_EXPORT int32_t HART_CALL C123_WriteFactorySettings_LUMQ(HHART h, ResponseMessageRecord* rec) {
    return SingleStep(h, COMMAND_KEY_VARIANT_A | kWriteCommandLumq, kWriteCommandLumq, nullptr, 0,
                      kAnswerNoData, rec);
}

HART_EXPORT int32_t HART_CALL ResetToFactorySettings(HHART h, ResponseMessageRecord* rec) {
    return TwoStep(h, C136_ResetToFactorySettings, hart::Options().resetToFactorySettingsTimeout,
                   rec);
}

HART_EXPORT int32_t HART_CALL WriteFactorySettings(HHART h, ResponseMessageRecord* rec) {
    return TwoStep(h, C137_WriteFactorySettings, hart::Options().writeFactorySettingsTimeout, rec);
}

HART_EXPORT int32_t HART_CALL ResetToFactorySettings_LUMQ(HHART h, ResponseMessageRecord* rec) {
    return Delayed(h, rec, [&]() { return C136_ResetToFactorySettings_LUMQ(h, rec); });
}

HART_EXPORT int32_t HART_CALL WriteFactorySettings_LUMQ(HHART h, ResponseMessageRecord* rec) {
    return Delayed(h, rec, [&]() { return C123_WriteFactorySettings_LUMQ(h, rec); });
}

HART_EXPORT int32_t HART_CALL ResetToFactorySettings_PASS(HHART h, uint32_t password,
                                                          ResponseMessageRecord* rec) {
    const auto low = static_cast<uint16_t>(password);
    return Delayed(h, rec, [&]() { return ResetToFactorySettingsPassStep(h, low, rec); });
}

HART_EXPORT int32_t HART_CALL WriteFactorySettings_PASS(HHART h, uint32_t password,
                                                        ResponseMessageRecord* rec) {
    const auto low = static_cast<uint16_t>(password);
    return Delayed(h, rec, [&]() { return WriteFactorySettingsPassStep(h, low, rec); });
}
