// The coefficient file (".coe"): one sensor's calibration parameters as an
// ini file in code page 1251, exchangeable with the files existing
// installations wrote. The record is the three calibration-parameter pages;
// the file carries only their shown fields. No Qt.
#pragma once

#include "CalibrationPages.h"

#include "platform/Ini.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ombrel::verill {

// The pages a save writes and a load changes (each a whole page block).
struct CalibrationRecord {
    PageBlock page0{};
    PageBlock page1{};
    PageBlock page2{};
};

// A saving date: the calendar date and the time of day.
struct FileDateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    bool operator==(const FileDateTime&) const = default;
};

// dd.MM.yyyy H:mm:ss whatever the desktop's locale; the time left out at
// exactly midnight.
std::string FormatFileDate(const FileDateTime& when);
// d.M.yyyy with an optional H:mm:ss (one or two digits each, seconds
// optional); nothing for any other text or a day the calendar lacks.
std::optional<FileDateTime> ParseFileDate(std::string_view text);

// The proposed file name: SN<serial>_<d><M><yyyy>_<H><m><s>.coe, numbers
// without leading zeros.
std::string ProposedFileName(std::string_view serialText, const FileDateTime& now);

// The path as the file dialog settles it: with the first filter chosen, a
// path whose text after its last '.' is not exactly "coe" gets ".coe".
std::string SettleCoefficientPath(std::string path, int filterIndex);

// Sets the 17 entries of the record into the document (a file's other
// sections and keys stay; a new file gets them in table order). False when
// a value cannot be stored (a version text with a line break).
bool WriteCoefficientEntries(platform::IniDocument& doc, const CalibrationRecord& record,
                             std::string_view softwareVersion, const FileDateTime& saved);

// What a load found: the record with the file's entries stored, and for
// each entry the file named, what its control shows. Only a load without an
// error is to be applied.
struct CoefficientLoad {
    // Empty when every entry converts and fits; else the text to show.
    std::string error;
    CalibrationRecord record;
    std::optional<FileDateTime> date;
    // The file's own texts (UTF-8) of the integer and text entries.
    std::optional<std::string> serialText, materialsText, tempMinText, tempMaxText, version;
    // The stored codes of the list entries.
    std::optional<unsigned> pressureKind, sensorType, gain0, gain1, currentControl;
    // Which floats the file named: the page-0 floats (kPage0Floats order),
    // M0, M1, S0..S3, and the table cells (row * 6 + column).
    std::array<bool, 3> page0Floats{};
    std::array<bool, 6> page1Floats{};
    std::array<bool, kTableRows * kTableColumns> tableCells{};
};

// Reads the entries in the order the file lists them, on a copy of current.
CoefficientLoad ReadCoefficientEntries(const platform::IniDocument& doc,
                                       const CalibrationRecord& current);

} // namespace ombrel::verill
