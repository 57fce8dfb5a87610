/*
 * Turns Ombrel.ini and the RTS_auto value of HART.ini into plain data and writes the options back,
 * all through platform::IniDocument. ReadOmbrelIni gathers the port, the device-type names, the
 * unit-code lists and the options into one OmbrelIniContents. Every integer goes through
 * ParseIniInteger, and IntOr and FlagOr give the default when a key is missing or its text does
 * not parse. WriteOmbrelIni writes only the port and the options, so device types, unit codes and
 * passwords in the file are left as they are. No function here keeps state between calls.
 */
#include "OmbrelSettings.h"

#include "platform/Cp1251.h"

#include <algorithm>

namespace ombrel {

const std::array<const char*, kUnitCodeListCount> kUnitCodeSections = {
    "DVK_5812_Q0_T_UNIT_CODE", "DVK_5912_Q2_T_UNIT_CODE", "WSK_7156_Q1_T_UNIT_CODE",
    "WSK_7156_Q2_T_UNIT_CODE", "DV_7156_Q1_T_UNIT_CODE",  "DV_318_T_UNIT_CODE",
    "ORN_47T_UNIT_CODE",       "ORN_58T_UNIT_CODE",       "ORN_47PT_Q1_UNIT_CODE",
    "ORN_47PT_Q2_UNIT_CODE",   "ORN_47KR_UNIT_CODE",
};

// Each list number 0..10 appears once, and each pass clears and fills only its own list, so the
// lists come out the same whatever this order is.
const std::array<std::size_t, kUnitCodeListCount> kUnitCodeReadOrder = {0, 1, 2, 4, 5, 3,
                                                                        6, 7, 8, 9, 10};

namespace {

constexpr const char* kOptions = "Options";

// Gives -1 for a character that is not a hexadecimal digit, which ParseIniInteger takes as a
// reason to reject the whole text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A missing key and a text that does not parse both give def, e.g. "abc" gives def.
int32_t IntOr(const platform::IniDocument& ini, const char* section, const char* key, int32_t def) {
    auto text = ini.Get(section, key);
    if (!text)
        return def;
    return ParseIniInteger(*text).value_or(def);
}

// Any nonzero value becomes 1, e.g. "5" or "$FF" gives 1; a nonzero def is normalized the same
// way.
int32_t FlagOr(const platform::IniDocument& ini, const char* section, const char* key,
               int32_t def) {
    return IntOr(ini, section, key, def) != 0 ? 1 : 0;
}

// Measures and cuts the text in its code page 1251 form, one byte per character, so that the cut
// falls between characters and not inside a UTF-8 sequence.
std::string LimitText(const std::string& utf8) {
    std::string cp = platform::Utf8ToCp1251(utf8);
    if (cp.size() <= kMaxIniText)
        return utf8;
    cp.resize(kMaxIniText);
    return platform::Cp1251ToUtf8(cp);
}

} // namespace

std::optional<int32_t> ParseIniInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // The sign comes before the prefix, so "-$10" gives -16.
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it, such as "-" or "$", gives nothing, as does an
    // empty text.
    if (i == text.size())
        return std::nullopt;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        int d = base == 16 ? HexDigit(text[i])
                           : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (d < 0)
            return std::nullopt;
        magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // Checking after each digit keeps the magnitude far below the uint64_t limit and rejects
        // anything wider than 32 bits.
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 16) {
        // A hexadecimal number is a 32-bit pattern: $FFFFFFFF is -1.
        auto bits = static_cast<uint32_t>(magnitude);
        // The negation wraps in 32 bits, e.g. "-$1" gives the pattern 0xFFFFFFFF, that is -1, and
        // "$80000000" gives -2147483648.
        if (negative)
            bits = 0u - bits;
        return static_cast<int32_t>(bits);
    }
    if (negative) {
        // One more is allowed on the negative side: "-2147483648" parses, while "2147483648" is
        // rejected below.
        if (magnitude > 0x80000000ull)
            return std::nullopt;
        return static_cast<int32_t>(-static_cast<int64_t>(magnitude));
    }
    if (magnitude > 0x7FFFFFFFull)
        return std::nullopt;
    return static_cast<int32_t>(magnitude);
}

std::string DeviceTypeNameFromValue(std::string_view value) {
    auto bar = value.find('|');
    if (bar != std::string_view::npos)
        value = value.substr(0, bar);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    return std::string(value);
}

OmbrelIniContents ReadOmbrelIni(const platform::IniDocument& ini, const OptionSettings& current) {
    OmbrelIniContents out;
    out.portName = ini.Get("HART", "PortName").value_or("");

    // The key is the device type and the value holds the name; a key that is not a number is
    // skipped, and the map assignment lets a later key of the same type replace an earlier one.
    for (const std::string& key : ini.Keys("HARTDevType")) {
        auto type = ParseIniInteger(key);
        if (!type)
            continue;
        std::string value = ini.Get("HARTDevType", key).value_or("");
        out.deviceTypeNames[*type] = platform::Utf8ToCp1251(DeviceTypeNameFromValue(value));
    }

    for (std::size_t list : kUnitCodeReadOrder) {
        const char* section = kUnitCodeSections[list];
        auto& codes = out.unitCodeLists[list];
        codes.clear();
        for (const std::string& key : ini.Keys(section)) {
            // Only the value matters, and the key only gives the order; the low byte is kept, so
            // 300 gives 44 and "-1" gives 255.
            auto code = ParseIniInteger(ini.Get(section, key).value_or(""));
            if (code)
                codes.push_back(static_cast<uint8_t>(*code & 0xFF));
        }
    }

    OptionSettings& o = out.options;
    o.countOfSearch = IntOr(ini, kOptions, "Count_Of_Search", current.countOfSearch);
    // A stored 0 becomes 1 and 40000 becomes 32767.
    o.periodOfPolling =
        std::clamp(IntOr(ini, kOptions, "Period_Of_Polling", current.periodOfPolling),
                   kMinPollingPeriod, kMaxPollingPeriod);
    o.autoAdditionalDeviceStatus =
        FlagOr(ini, kOptions, "Auto_Additional_Device_Status", current.autoAdditionalDeviceStatus);
    o.autoReadDeviceParametres =
        FlagOr(ini, kOptions, "Auto_Read_Device_Parametres", current.autoReadDeviceParametres);
    o.archivePath = LimitText(ini.Get(kOptions, "ArchivePath").value_or(current.archivePath));
    // These four options do not follow current: a file without them always gives 0, 0, 1 and 0.
    o.enableSavingToFile = FlagOr(ini, kOptions, "EnableSavingToFile", 0);
    o.addDateToFileName = FlagOr(ini, kOptions, "AddDateToFileName", 0);
    o.serialNoStart = IntOr(ini, kOptions, "SerialNoStart", 1);
    o.serialNoAuto = IntOr(ini, kOptions, "SerialNoAuto", 0);
    // The passwords are taken as they stand, without the length limit of ArchivePath.
    o.adminPassword8 = ini.Get(kOptions, "Admin_Password_8").value_or("");
    o.adminPassword4 = ini.Get(kOptions, "Admin_Password_4").value_or("");
    return out;
}

void WriteOmbrelIni(platform::IniDocument& ini, const std::optional<std::string>& portName,
                    const OptionSettings& o, bool serviceMode) {
    auto flag = [](int32_t v) { return v != 0 ? "1" : "0"; };
    // Without a port the PortName key is not written at all.
    if (portName)
        ini.Set("HART", "PortName", *portName);
    ini.Set(kOptions, "Count_Of_Search", std::to_string(o.countOfSearch));
    ini.Set(kOptions, "Period_Of_Polling", std::to_string(o.periodOfPolling));
    ini.Set(kOptions, "Auto_Additional_Device_Status", flag(o.autoAdditionalDeviceStatus));
    ini.Set(kOptions, "Auto_Read_Device_Parametres", flag(o.autoReadDeviceParametres));
    ini.Set(kOptions, "EnableSavingToFile", flag(o.enableSavingToFile));
    ini.Set(kOptions, "AddDateToFileName", flag(o.addDateToFileName));
    ini.Set(kOptions, "ArchivePath", o.archivePath);
    // Outside service mode the file keeps its serial-number values as they were.
    if (serviceMode) {
        ini.Set(kOptions, "SerialNoStart", std::to_string(o.serialNoStart));
        ini.Set(kOptions, "SerialNoAuto", std::to_string(o.serialNoAuto));
    }
}

int32_t ReadRtsAuto(const platform::IniDocument& hartIni, int32_t current) {
    // A missing or unparsable value gives current, normalized to 1 or 0.
    return FlagOr(hartIni, "CommOptions", "RTS_auto", current);
}

} // namespace ombrel
