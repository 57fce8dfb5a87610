// The port's part of HART.ini: section CommOptions (how RTS is moved) and
// section CommTimeouts (time-outs and RTS delays), read at every open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hart {

// A settings path field: 260 characters, terminator included.
constexpr std::size_t kIniPathSize = 260;

// Copies path into a settings path field. capacity is what the caller says
// the field holds; the field never takes more than its 260 characters,
// whatever the claim. Returns 0 when the path was stored; EINVAL for a null
// path or a capacity below 1, ERANGE for a path that does not fit (with its
// terminator) into the smaller of the two sizes. A refused path leaves the
// field as it was.
int CopyIniPath(char (&field)[kIniPathSize], const char* path, int64_t capacity);

// The default settings path: the folder of the file of the module that holds
// this code (the HART library) followed by "/HART.ini"; empty when that file
// cannot be found.
std::string DefaultIniPath();

// Port time-outs in milliseconds, with the values every open starts from.
struct CommTimeouts {
    uint32_t readIntervalTimeout = 400;
    uint32_t readTotalTimeoutMultiplier = 400;
    uint32_t readTotalTimeoutConstant = 500;
    uint32_t writeTotalTimeoutMultiplier = 400;
    uint32_t writeTotalTimeoutConstant = 500;
};

// RTS delays; they keep the values read last from one open to the next.
struct RtsDelays {
    int32_t setRtsDelay = 0;             // ms between raising RTS and writing
    int32_t clrRtsDelayConstant = 0;     // ms added to the hold time
    double clrRtsDelayMultiplier = 10.0; // ms of hold time per byte
};

// Bounds applied to what the file says, so that no value can make a wait
// longer than a minute or make the wait arithmetic overflow: a negative
// time-out gives its default, a larger one than kMaxSettingMs counts as
// kMaxSettingMs; negative delays count as 0 and larger ones as kMaxSettingMs.
constexpr int32_t kMaxSettingMs = 60000;

// Reads, from the file at path: RTS_auto of CommOptions into *rtsAuto (only
// when rtsAuto is not null), then the five time-outs, SetRTS_delay,
// ClrRTS_delay_constant and ClrRTS_delay_multiplier of CommTimeouts, each
// with the current value as its default. Returns 0, or HART_ERR_BAD_INI when
// ClrRTS_delay_multiplier is not a number; the number read up to the first
// wrong character is stored all the same.
uint32_t ReadCommSettings(const std::string& path, int32_t* rtsAuto, CommTimeouts& timeouts,
                          RtsDelays& delays);

// The number rule of ClrRTS_delay_multiplier: every ',' counts as '.', and
// the whole text must be one decimal number, '.' being its point whatever the
// process's locale. value receives the number read up to the first character
// that does not belong to it (unchanged when none could be read); the result
// tells whether nothing else stood in the text.
bool ParseDecimalSetting(std::string_view text, double& value);

// printf's "%G" of a value in the "C" locale: the text that stands for a
// missing key.
std::string FormatG(double value);

} // namespace hart
