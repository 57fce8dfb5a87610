/*
 * Reads the serial port's settings file and fills the path field that names it. CopyIniPath stores
 * a path in the fixed field, DefaultIniPath puts HART.ini beside the module that holds this code,
 * and ReadCommSettings reads the CommOptions and CommTimeouts sections into the caller's records.
 * A missing or empty key keeps the value the caller passed in, and out-of-range numbers are
 * clamped. Only the text multiplier can make the read fail.
 */
#include "CommSettings.h"

#include "hart/HARTErrors.h"
#include "platform/CLocaleNumbers.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace hart {
namespace {

constexpr const char* kCommOptions = "CommOptions";
constexpr const char* kCommTimeouts = "CommTimeouts";

// A negative value falls back to the built-in default, not to the caller's current value; larger
// values are capped at kMaxSettingMs.
uint32_t ClampTimeout(int32_t read, uint32_t def) {
    if (read < 0)
        return def;
    return static_cast<uint32_t>(std::min(read, kMaxSettingMs));
}

int32_t ClampDelay(int32_t read) {
    return std::clamp(read, 0, kMaxSettingMs);
}

} // namespace

int CopyIniPath(char (&field)[kIniPathSize], const char* path, int64_t capacity) {
    if (!path || capacity < 1)
        return EINVAL;
    // Whichever is smaller, the caller's capacity or the field, limits the copy. With capacity 10,
    // a 9-character path fits, but a 10-character one makes strnlen return 10 == room, which gives
    // ERANGE.
    const auto room = static_cast<std::size_t>(std::min<int64_t>(capacity, kIniPathSize));
    const std::size_t length = ::strnlen(path, room);
    if (length == room)
        return ERANGE; // no room left for the terminator
    // The field is zeroed first, so the terminator and every unused byte are 0.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, path, length);
    return 0;
}

std::string DefaultIniPath() {
    std::string module = platform::ModuleFileOf(reinterpret_cast<const void*>(&DefaultIniPath));
    std::string folder = platform::DirectoryOf(module);
    if (folder.empty())
        return {};
    return platform::JoinPath(folder, "HART.ini");
}

bool ParseDecimalSetting(std::string_view text, double& value) {
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', '.');
    const char* begin = s.c_str();
    char* end = nullptr;
    // Commas were turned into dots, so "1,5" parses as 1.5.
    double v = platform::StrToDouble(begin, &end);
    if (end == begin)
        return false;
    if (!std::isfinite(v))
        return false;
    // A parsed prefix is still stored: "1,5x" sets value to 1.5 and returns false.
    value = v;
    return *end == '\0';
}

std::string FormatG(double value) {
    // "%G" is "%g" with capitals; to_chars with a precision prints as printf
    // does in the "C" locale.
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    std::string text(buf, result.ptr);
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

uint32_t ReadCommSettings(const std::string& path, int32_t* rtsAuto, CommTimeouts& t,
                          RtsDelays& d) {
    platform::IniDocument doc;
    doc.Load(path);
    auto readInt = [&](const char* section, const char* key, int32_t def) {
        auto v = doc.Get(section, key);
        if (!v || v->empty())
            return def;
        return platform::ParseProfileInt(*v);
    };

    // RTS_auto is read only when the caller asks for it; its current value is the default.
    if (rtsAuto)
        *rtsAuto = readInt(kCommOptions, "RTS_auto", *rtsAuto);

    auto timeout = [&](const char* key, uint32_t& field, uint32_t def) {
        field = ClampTimeout(readInt(kCommTimeouts, key, static_cast<int32_t>(field)), def);
    };
    const CommTimeouts defaults;
    timeout("ReadIntervalTimeout", t.readIntervalTimeout, defaults.readIntervalTimeout);
    timeout("ReadTotalTimeoutMultiplier", t.readTotalTimeoutMultiplier,
            defaults.readTotalTimeoutMultiplier);
    timeout("ReadTotalTimeoutConstant", t.readTotalTimeoutConstant,
            defaults.readTotalTimeoutConstant);
    timeout("WriteTotalTimeoutMultiplier", t.writeTotalTimeoutMultiplier,
            defaults.writeTotalTimeoutMultiplier);
    timeout("WriteTotalTimeoutConstant", t.writeTotalTimeoutConstant,
            defaults.writeTotalTimeoutConstant);
    // Delays have no separate default: a negative value becomes 0.
    d.setRtsDelay = ClampDelay(readInt(kCommTimeouts, "SetRTS_delay", d.setRtsDelay));
    d.clrRtsDelayConstant =
        ClampDelay(readInt(kCommTimeouts, "ClrRTS_delay_constant", d.clrRtsDelayConstant));

    // The multiplier is read as text of up to 259 characters, the current
    // value printed with "%G" standing for a missing key.
    std::string text = doc.Get(kCommTimeouts, "ClrRTS_delay_multiplier")
                           .value_or(FormatG(d.clrRtsDelayMultiplier));
    if (text.size() > 259)
        text.resize(259);
    // An empty multiplier leaves the current value and succeeds.
    if (text.empty())
        return 0;
    double v = d.clrRtsDelayMultiplier;
    bool whole = ParseDecimalSetting(text, v);
    // The clamped value is stored even when the text was not all a number. The caller then gets
    // HART_ERR_BAD_INI.
    d.clrRtsDelayMultiplier = std::clamp(v, 0.0, static_cast<double>(kMaxSettingMs));
    return whole ? 0 : HART_ERR_BAD_INI;
}

} // namespace hart
