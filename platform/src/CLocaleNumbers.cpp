#include "platform/CLocaleNumbers.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace platform {
namespace {

// The "C" locale object, made once; it lives as long as the process. For
// "C" the C library hands out its built-in object, so this cannot fail.
locale_t CLocale() {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

} // namespace

double StrToDouble(const char* text, char** end) {
    return ::strtod_l(text, end, CLocale());
}

float StrToFloat(const char* text, char** end) {
    return ::strtof_l(text, end, CLocale());
}

} // namespace platform
