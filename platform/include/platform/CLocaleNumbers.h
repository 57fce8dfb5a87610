// Number texts read by the rules of the "C" locale, '.' as the decimal
// point, whatever locale the process that loaded us has set: a host program
// of the library may run under a locale with a decimal comma.
#pragma once

namespace platform {

// strtod and strtof of the "C" locale: blanks skipped, the longest number at
// the start of text converted (decimal or hexadecimal, INF, NAN); *end (when
// end is not null) points after it, or at text when nothing was read. Out of
// range gives HUGE_VAL or a tiny value (0 or subnormal) as strtod does.
double StrToDouble(const char* text, char** end);
float StrToFloat(const char* text, char** end);

} // namespace platform
