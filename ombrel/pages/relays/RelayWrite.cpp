/*
 * Plans the relay writes: it compares the page's entries with the values last read, picks the
 * commands whose fields changed and builds the values to send. For the one-relay device,
 * PlanOneRelayWrite works on OneRelayValues and yields commands 150, 152, 156 and 154. For the
 * two-relay device, PlanTwoRelayWrite works on the two S_RelayParameters records and yields
 * commands 165, 166 and 167 per relay. The UnreadEntries functions give the read groups an entry
 * needs but the read bits lack. The field-copy functions move just the fields one command carries.
 */
#include "RelayWrite.h"

#include "NumberFormat.h"

#include <utility>

namespace ombrel {

// Each command's fields come from one read group; a command outside the four has no group and
// counts as unread.
bool OneRelayCommandRead(uint8_t command, uint32_t read) {
    switch (command) {
    case 150:
        return read & kReadRelayTestMode;
    case 152:
        return read & kReadRelayActivation;
    case 156:
        return read & kReadRelayDelay;
    case 154:
        return read & kReadRelaySetting;
    default:
        return false;
    }
}

// Relay 0 needs the first relay's read bit; any other index needs the second's.
bool TwoRelayCommandRead(const TwoRelayCommand& command, uint32_t read) {
    return read & (command.relay == 0 ? kReadRelay1 : kReadRelay2);
}

std::string RelayValueText(float value, int decimals) {
    return FormatFloatValue(true, 15, decimals, value);
}

// The last value is compared as the edit shows it, at the given decimals, so retyping the
// displayed digits of a longer stored value is no change.
bool RelayValueChanged(float typed, float last, int decimals) {
    const std::optional<float> shown = ParseFloatText(RelayValueText(last, decimals));
    // A value that cannot be shown (NaN, infinity) is shown empty: whatever
    // is typed over it is a change.
    return !shown || typed != *shown;
}

// ---------------------------------------------------------------- one relay

OneRelayWritePlan PlanOneRelayWrite(const OneRelayEntries& page, const OneRelayValues& last) {
    // Starts from the last values so fields the page leaves untouched are sent as read.
    OneRelayWritePlan plan;
    OneRelayValues& next = plan.values;
    next = last;

    // A list without a selection keeps the value last read.
    auto list = [&](const std::optional<uint8_t>& entry, uint8_t OneRelayValues::*field) {
        if (entry)
            next.*field = *entry;
        return next.*field != last.*field;
    };
    // An edit that does not parse refuses the whole write but leaves the other entries to be
    // checked; a parsed value that matches the shown last value keeps the exact value last read.
    auto edit = [&](const std::optional<float>& entry, float OneRelayValues::*field) {
        if (!entry) {
            plan.refused = true;
            return false;
        }
        if (!RelayValueChanged(*entry, last.*field, kOneRelayDecimals))
            return false;
        next.*field = *entry;
        return true;
    };

    const bool testMode = list(page.testMode, &OneRelayValues::testMode);
    bool activation = list(page.setAction, &OneRelayValues::setAction);
    // Each call sits left of the || so it always runs: with it on the right, a group already
    // marked changed would skip the call, and that field's new value would be lost.
    activation = list(page.errAction, &OneRelayValues::errAction) || activation;
    const bool delay = edit(page.delay, &OneRelayValues::delay);
    bool setting = list(page.setType, &OneRelayValues::setType);
    setting = edit(page.setpoint1, &OneRelayValues::setpoint1) || setting;
    setting = edit(page.setpoint2, &OneRelayValues::setpoint2) || setting;
    setting = edit(page.hysteresis, &OneRelayValues::hysteresis) || setting;

    // A refused plan carries no commands and the values last read.
    if (plan.refused) {
        plan.values = last;
        return plan;
    }
    // Commands go out in the fixed order 150, 152, 156, 154, whatever order the fields changed in.
    if (testMode)
        plan.commands.push_back(150);
    if (activation)
        plan.commands.push_back(152);
    if (delay)
        plan.commands.push_back(156);
    if (setting)
        plan.commands.push_back(154);
    return plan;
}

uint32_t OneRelayUnreadEntries(const OneRelayEntries& page, uint32_t read) {
    // With any edit unparsed the write is refused anyway, so no group is reported missing. The
    // four edits always hold something, so delay and setting always count; for example, with only
    // the delay group read and no list selected, the result is kReadRelaySetting.
    if (!page.delay || !page.setpoint1 || !page.setpoint2 || !page.hysteresis)
        return 0;
    uint32_t entered = kReadRelayDelay | kReadRelaySetting;
    if (page.testMode)
        entered |= kReadRelayTestMode;
    if (page.setAction || page.errAction)
        entered |= kReadRelayActivation;
    return entered & ~read;
}

OneRelayValues WithOneRelayFields(OneRelayValues values, const OneRelayValues& source,
                                  uint8_t command) {
    switch (command) {
    case 150:
        values.testMode = source.testMode;
        break;
    case 152:
        values.setAction = source.setAction;
        values.errAction = source.errAction;
        break;
    case 156:
        values.delay = source.delay;
        break;
    case 154:
        values.setType = source.setType;
        values.setpoint1 = source.setpoint1;
        values.setpoint2 = source.setpoint2;
        values.hysteresis = source.hysteresis;
        break;
    // An unknown command returns the values unchanged.
    default:
        break;
    }
    return values;
}

// ---------------------------------------------------------------- two relays

namespace {

// The written fields of a relay record, unpacked (the record is packed: its
// floats cannot be reached through member pointers).
struct RelayFields {
    // Holds only the six fields that commands 165 to 167 write.
    uint8_t setpointType, stateOnError, stateAtPowerUp;
    float setpoint, hysteresis, delay;
};

RelayFields FieldsOf(const S_RelayParameters& r) {
    return {r.SetpointType, r.StateOnError, r.StateAtPowerUp,
            r.Setpoint,     r.Hysteresis,   r.ActivationDelay};
}

void Store(S_RelayParameters& r, const RelayFields& f) {
    r.SetpointType = f.setpointType;
    r.StateOnError = f.stateOnError;
    r.StateAtPowerUp = f.stateAtPowerUp;
    r.Setpoint = f.setpoint;
    r.Hysteresis = f.hysteresis;
    r.ActivationDelay = f.delay;
}

} // namespace

TwoRelayWritePlan PlanTwoRelayWrite(const TwoRelayEntries& page,
                                    const std::array<S_RelayParameters, 2>& last) {
    // The comparison is made against the fields as last read, not against earlier entries of the
    // same plan.
    const std::array<RelayFields, 2> read = {FieldsOf(last[0]), FieldsOf(last[1])};
    std::array<RelayFields, 2> next = read;
    std::array<bool, 2> setpoint{}, hysteresisDelay{}, states{};

    auto list = [&](const std::optional<uint8_t>& entry, int relay, uint8_t RelayFields::*field) {
        if (entry)
            next[relay].*field = *entry;
        return next[relay].*field != read[relay].*field;
    };
    for (int relay = 0; relay < 2; ++relay)
        setpoint[relay] = list(page.setpointType[relay], relay, &RelayFields::setpointType);
    for (int relay = 0; relay < 2; ++relay)
        states[relay] = list(page.stateOnError[relay], relay, &RelayFields::stateOnError);
    for (int relay = 0; relay < 2; ++relay)
        states[relay] =
            list(page.stateAtPowerUp[relay], relay, &RelayFields::stateAtPowerUp) || states[relay];

    bool parsed = true;
    // Parsing is shared: once an edit fails, it and every later edit return false without changing
    // anything, and the edits before it still count. The failing entry is never dereferenced
    // because the !parsed test comes first.
    auto edit = [&](const std::optional<float>& entry, int relay, float RelayFields::*field) {
        if (!entry)
            parsed = false;
        if (!parsed || !RelayValueChanged(*entry, read[relay].*field, kTwoRelayDecimals))
            return false;
        next[relay].*field = *entry;
        return true;
    };
    for (int relay = 0; relay < 2; ++relay)
        setpoint[relay] =
            edit(page.setpoint[relay], relay, &RelayFields::setpoint) || setpoint[relay];
    for (int relay = 0; relay < 2; ++relay) {
        hysteresisDelay[relay] = edit(page.delay[relay], relay, &RelayFields::delay);
        hysteresisDelay[relay] =
            edit(page.hysteresis[relay], relay, &RelayFields::hysteresis) || hysteresisDelay[relay];
    }

    TwoRelayWritePlan plan;
    // Fields that the three commands do not write stay as they were last read.
    plan.records = last;
    for (int relay = 0; relay < 2; ++relay)
        Store(plan.records[relay], next[relay]);
    const std::pair<uint8_t, const std::array<bool, 2>*> kinds[] = {
        {165, &setpoint}, {166, &hysteresisDelay}, {167, &states}};
    // Commands are ordered by kind first, then by relay: 165 for relay 0, 165 for relay 1, then
    // 166, then 167.
    for (const auto& [command, changed] : kinds)
        for (uint8_t relay = 0; relay < 2; ++relay)
            if ((*changed)[relay])
                plan.commands.push_back({command, relay});
    return plan;
}

uint32_t TwoRelayUnreadEntries(const TwoRelayEntries& page, uint32_t read) {
    const uint32_t relays[2] = {kReadRelay1, kReadRelay2};
    uint32_t entered = 0;
    for (int relay = 0; relay < 2; ++relay)
        if (page.setpointType[relay] || page.stateOnError[relay] || page.stateAtPowerUp[relay])
            entered |= relays[relay];
    // The edits in the order the write takes them.
    const std::pair<const std::optional<float>*, int> edits[] = {
        {&page.setpoint[0], 0},   {&page.setpoint[1], 1}, {&page.delay[0], 0},
        {&page.hysteresis[0], 0}, {&page.delay[1], 1},    {&page.hysteresis[1], 1}};
    // The loop stops at the first unparsed edit, as the write ignores it and every edit after it;
    // for example, an empty second set point leaves only relay 0's set point counted among the
    // edits.
    for (const auto& [edit, relay] : edits) {
        if (!*edit)
            break;
        entered |= relays[relay];
    }
    return entered & ~read;
}

void TakeTwoRelayFields(S_RelayParameters& record, const S_RelayParameters& source,
                        uint8_t command) {
    // Each command takes its own pair of fields; any other command copies nothing.
    switch (command) {
    case 165:
        record.SetpointType = source.SetpointType;
        record.Setpoint = source.Setpoint;
        break;
    case 166:
        record.Hysteresis = source.Hysteresis;
        record.ActivationDelay = source.ActivationDelay;
        break;
    case 167:
        record.StateOnError = source.StateOnError;
        record.StateAtPowerUp = source.StateAtPowerUp;
        break;
    default:
        break;
    }
}

} // namespace ombrel
