// Factory-settings commands: 136, 137 and the factory steps of 123.
//
// What a device does: a write keeps its present configuration as the factory
// copy; a reset puts the factory copy back in place of the configuration. How
// it is asked depends on its family (FactoryScheme): two steps with step bytes
// it checks, a delayed response, a delayed response behind a password, or a
// single command with a guard byte.
#include "CommandTable.h"
#include "Device.h"
#include "Families.h"

#include "FactoryGuard.h"

namespace hartsim {

namespace {

// The step bytes of the two-step scheme.
constexpr uint8_t kFirstStep = 1;
constexpr uint8_t kSecondStep = 2;

constexpr uint8_t kReset = 136;
constexpr uint8_t kWrite = 137;
constexpr uint8_t kWriteDelayed = 123;

FactoryConfiguration PresentConfiguration(const Device& device) {
    const StoreCommon& c = device.common;
    return {.tag = device.universal.tag,
            .damping = c.damping,
            .rangeUnits = c.rangeUnits,
            .upperRange = c.upperRange,
            .lowerRange = c.lowerRange,
            .transferFunction = c.transferFunction,
            .zeroOffset = c.zeroOffset};
}

void RestoreFactoryCopy(Device& device) {
    const FactoryConfiguration& f = device.factory.factory;
    StoreCommon& c = device.common;
    device.universal.tag = f.tag;
    c.damping = f.damping;
    c.rangeUnits = f.rangeUnits;
    c.upperRange = f.upperRange;
    c.lowerRange = f.lowerRange;
    c.transferFunction = f.transferFunction;
    c.zeroOffset = f.zeroOffset;
    // The configuration changed: the flag in every answer and the counter of
    // command 0.
    device.status |= fds::ConfigurationChanged;
    ++device.profile.configChangeCounter;
    ++device.factory.resets;
}

void KeepFactoryCopy(Device& device) {
    device.factory.factory = PresentConfiguration(device);
    ++device.factory.writes;
}

void CarryOut(Device& device, uint8_t command) {
    if (command == kReset)
        RestoreFactoryCopy(device);
    else
        KeepFactoryCopy(device);
}

// Two-step scheme: the first-step byte arms the command, the second-step
// byte right after it carries it out. A second step without a first, or any
// other byte, is refused (and disarms). Command 137 answers with the step byte.
Reply TwoSteps(Device& device, const Request& request, uint8_t command, bool& firstStepDone) {
    if (auto refused = RequireData(request, 1))
        return *refused;
    const uint8_t step = request.data[0];
    const bool armed = firstStepDone;
    firstStepDone = step == kFirstStep;
    if (step == kSecondStep && armed)
        CarryOut(device, command);
    else if (step != kFirstStep)
        return Reply::Error(rc::UpdateFailure);
    DataWriter out;
    if (command == kWrite)
        out.U8(step);
    return out.Ok();
}

// Delayed-response schemes: the first request starts the job and answers 33;
// a request for the same command answers 34 while the job runs and 0 (the
// command carried out) once it is done; a request for the other command while
// a job runs answers 36.
Reply DelayedStep(Device& device, uint8_t command) {
    StoreFactory& f = device.factory;
    const auto now = std::chrono::steady_clock::now();
    if (!f.job) {
        f.job = StoreFactory::DelayedJob{command, now, 0};
        return Reply::Error(rc::DelayedResponseInitiated);
    }
    if (f.job->command != command)
        return Reply::Error(rc::DelayedResponseConflict);
    const bool done = f.runningTime.count() > 0 ? now - f.job->started >= f.runningTime
                                                : f.job->runningAnswered >= f.runningAnswers;
    if (!done) {
        ++f.job->runningAnswered;
        return Reply::Error(rc::DelayedResponseRunning);
    }
    f.job.reset();
    CarryOut(device, command);
    return Reply::Ok();
}

// Password scheme: the 16-bit password, most significant byte first; a wrong
// one is refused with code 2.
Reply PasswordStep(Device& device, const Request& request, uint8_t command) {
    if (auto refused = RequireData(request, 2))
        return *refused;
    if (DataReader(request).U16() != device.factory.password)
        return Reply::Error(rc::InvalidSelection);
    return DelayedStep(device, command);
}

// Command 136, reset to factory settings.
Reply ResetToFactorySettings(Device& device, const Request& request) {
    StoreFactory& f = device.factory;
    switch (f.scheme) {
    case FactoryScheme::TwoStep:
        return TwoSteps(device, request, kReset, f.resetFirstStepDone);
    case FactoryScheme::Delayed:
        return DelayedStep(device, kReset);
    case FactoryScheme::Password:
        return PasswordStep(device, request, kReset);
    case FactoryScheme::Guard:
        if (auto refused = RequireData(request, 1))
            return *refused;
        if (f.guard && request.data[0] != *f.guard)
            return Reply::Error(rc::UpdateFailure);
        RestoreFactoryCopy(device);
        return Reply::Ok();
    }
    return Reply::Error(rc::CommandNotImplemented);
}

// Command 137, write factory settings (two-step devices only).
Reply WriteFactorySettings(Device& device, const Request& request) {
    if (device.factory.scheme != FactoryScheme::TwoStep)
        return Reply::Error(rc::CommandNotImplemented);
    return TwoSteps(device, request, kWrite, device.factory.writeFirstStepDone);
}

// Command 123 of the delayed-response and password devices, write factory
// settings; the other requests of command 123 are not the factory family's.
Reply WriteFactorySettingsDelayed(Device& device, const Request& request) {
    switch (device.factory.scheme) {
    case FactoryScheme::Delayed:
        return DelayedStep(device, kWriteDelayed);
    case FactoryScheme::Password:
        return PasswordStep(device, request, kWriteDelayed);
    default:
        return Reply::Pass();
    }
}

FactoryScheme SchemeOf(const DeviceProfile& p) {
    switch (p.expandedType) {
    case 0xE30E:
    case 0xF95F:
        return FactoryScheme::Delayed;
    case 0xE330:
        return FactoryScheme::Password;
    case 0xE0CB:
        return p.deviceRevision >= 2 ? FactoryScheme::Password : FactoryScheme::TwoStep;
    case 0xE0E7:
        return p.deviceRevision == 3 && p.hardwareRevision > 1 ? FactoryScheme::Password
                                                               : FactoryScheme::TwoStep;
    case 0xF962:
        return FactoryScheme::Guard;
    default:
        return FactoryScheme::TwoStep;
    }
}

} // namespace

void RegisterFactory(CommandTable& table) {
    table.Add(kReset, ResetToFactorySettings);
    table.Add(kWrite, WriteFactorySettings);
    table.Add(kWriteDelayed, WriteFactorySettingsDelayed);
}

// Runs after the universal and common stores have their starting values: the
// device leaves the factory with them.
void InitFactory(Device& device) {
    device.factory.scheme = SchemeOf(device.profile);
    // The 0xF962 takes its factory commands only with the program's guard byte.
    if (device.factory.scheme == FactoryScheme::Guard)
        device.factory.guard = ombrel::kFactoryGuardF962;
    device.factory.factory = PresentConfiguration(device);
}

} // namespace hartsim
