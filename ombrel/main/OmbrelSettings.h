// The program's settings file Ombrel.ini and the one value of HART.ini that
// the main window reads, as plain data: what a file holds and how it is
// written back. The main window moves the values into its members.
#pragma once

#include "platform/Ini.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel {

constexpr const char* kOmbrelIniName = "Ombrel.ini";
constexpr const char* kHartIniName = "HART.ini";

// The polling period (seconds) that the monitor can use.
constexpr int32_t kMinPollingPeriod = 1;
constexpr int32_t kMaxPollingPeriod = 32767;
// The longest text value read (characters).
constexpr std::size_t kMaxIniText = 2047;

constexpr std::size_t kUnitCodeListCount = 11;
// The unit-code sections by list number (the order of FUnitCodeLists).
extern const std::array<const char*, kUnitCodeListCount> kUnitCodeSections;
// The list numbers in the order in which the sections are read.
extern const std::array<std::size_t, kUnitCodeListCount> kUnitCodeReadOrder;

// An integer as the settings are written: leading blanks, an optional sign,
// then decimal digits, or hexadecimal digits after "$", "x" or "0x" (either
// case); nothing after the digits; within 32 bits. Nothing for anything else.
std::optional<int32_t> ParseIniInteger(std::string_view text);

// The display name in a HARTDevType value: the text before the first '|',
// without trailing blanks and tabs.
std::string DeviceTypeNameFromValue(std::string_view value);

// The [Options] values; the start values are those of a first run.
struct OptionSettings {
    int32_t countOfSearch = 2;
    int32_t periodOfPolling = 1;
    int32_t autoAdditionalDeviceStatus = 1;
    int32_t autoReadDeviceParametres = 1;
    std::string archivePath; // UTF-8
    int32_t enableSavingToFile = 0;
    int32_t addDateToFileName = 0;
    int32_t serialNoStart = 1;
    int32_t serialNoAuto = 0;
    // The default administrator passwords of the password dialogs (8 and 4
    // digits); read only, never written back. Empty when not set.
    std::string adminPassword8;
    std::string adminPassword4;
};

struct OmbrelIniContents {
    std::string portName; // UTF-8; empty when none is saved
    // Device type -> display name in code page 1251; a later line of the
    // same type wins.
    std::map<int32_t, std::string> deviceTypeNames;
    std::array<std::vector<uint8_t>, kUnitCodeListCount> unitCodeLists;
    OptionSettings options;
};

// Reads everything Ombrel.ini holds. The first five options default to the
// values in `current`, the other four to their fixed defaults; a value that
// is not a number gives the default; the polling period is kept within
// kMinPollingPeriod..kMaxPollingPeriod. Device-type lines and unit codes
// that are not numbers are skipped.
OmbrelIniContents ReadOmbrelIni(const platform::IniDocument& ini, const OptionSettings& current);

// Writes the port (when one is given) and the options in their order; the
// serial-number options only in service mode.
void WriteOmbrelIni(platform::IniDocument& ini, const std::optional<std::string>& portName,
                    const OptionSettings& options, bool serviceMode);

// CommOptions/RTS_auto of HART.ini as 1 or 0; `current` when it is missing
// or not a number.
int32_t ReadRtsAuto(const platform::IniDocument& hartIni, int32_t current);

} // namespace ombrel
