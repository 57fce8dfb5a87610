/*
 * Keeps the six option values in one function-local static shared by every object. ReadOptions
 * overwrites them from the Options section of a given file, and ResetOptionsToDefaults restores
 * them.
 */
#include "Options.h"

#include "platform/Ini.h"

#include <algorithm>

namespace hart {

OptionsValues& Options() {
    static OptionsValues values;
    return values;
}

void ResetOptionsToDefaults() {
    OptionsValues& o = Options();
    const OptionsValues defaults;
    // The defaults come from a fresh OptionsValues, so its member initializers are the only place
    // they are defined.
    o.preamblesNum = defaults.preamblesNum.load();
    o.countOfRepeat = defaults.countOfRepeat.load();
    o.writeFactorySettingsTimeout = defaults.writeFactorySettingsTimeout.load();
    o.resetToFactorySettingsTimeout = defaults.resetToFactorySettingsTimeout.load();
    o.maxTimeSendFunctionLUMQ = defaults.maxTimeSendFunctionLUMQ.load();
    o.intervalSendFunctionLUMQ = defaults.intervalSendFunctionLUMQ.load();
}

void ReadOptions(const std::string& iniPath) {
    platform::IniDocument doc;
    doc.Load(iniPath);
    auto read = [&](const char* key, std::atomic<int32_t>& value) {
        auto text = doc.Get("Options", key);
        if (!text || text->empty())
            return;
        // A missing or empty key leaves the value untouched. A parsed value is clamped to zero or
        // more, so "-3" stores 0 and "5" stores 5.
        value = std::max(platform::ParseProfileInt(*text), 0);
    };
    OptionsValues& o = Options();
    read("IntervalSendFunctionLUMQ", o.intervalSendFunctionLUMQ);
    read("MaxTimeSendFunctionLUMQ", o.maxTimeSendFunctionLUMQ);
    read("ResetToFactorySettings_Timeout", o.resetToFactorySettingsTimeout);
    read("WriteFactorySettings_Timeout", o.writeFactorySettingsTimeout);
    read("Count_Of_Repeat", o.countOfRepeat);
    read("Preambles_Num", o.preamblesNum);
}

} // namespace hart
