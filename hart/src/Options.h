// Section Options of HART.ini: six values shared by every HART object of the
// process. Any object that reads the section rewrites them; every exchange
// reads them. They are atomics, so a read on one thread and an exchange on
// another never tear a value.
#pragma once

#include "CommSettings.h" // DefaultIniPath(), CopyIniPath(), kIniPathSize

#include <atomic>
#include <cstdint>
#include <string>

namespace hart {

struct OptionsValues {
    std::atomic<int32_t> preamblesNum{10};
    std::atomic<int32_t> countOfRepeat{2};
    std::atomic<int32_t> writeFactorySettingsTimeout{1000};
    std::atomic<int32_t> resetToFactorySettingsTimeout{1000};
    std::atomic<int32_t> maxTimeSendFunctionLUMQ{10000};
    std::atomic<int32_t> intervalSendFunctionLUMQ{1000};
};

// The process-wide values, holding their defaults from the moment the library
// is loaded.
OptionsValues& Options();

// Puts every value back to its default (for tests; the library never does).
void ResetOptionsToDefaults();

// Reads the section from the file, in the order IntervalSendFunctionLUMQ,
// MaxTimeSendFunctionLUMQ, ResetToFactorySettings_Timeout,
// WriteFactorySettings_Timeout, Count_Of_Repeat, Preambles_Num, each with its
// current value as the default, so a missing key keeps what was there. These
// are counts and milliseconds: a negative number in the file is stored as 0.
void ReadOptions(const std::string& iniPath);

} // namespace hart
