/*
 * Converts a sensor calibration record (three page blocks) to and from entries of an INI-style
 * document, and formats and parses the save date, a proposed file name and the settled save path.
 * WriteCoefficientEntries sets every entry from the pages. ReadCoefficientEntries starts from a
 * copy of the current record and overlays each entry it finds. It stops at the first entry that
 * does not convert or fit, with the error text set, and flags which page-0, page-1 and table
 * floats the file supplied.
 */
#include "CoefficientFile.h"

#include "NumberFormat.h"

#include "platform/Cp1251.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace ombrel::verill {

namespace {

// Reading compares section and key names with ==, so a file must spell these exactly as written
// here for its entries to be picked up.
constexpr const char* kDateSection = "Набор коэффициентов от:";
constexpr const char* kDateKey = "Дата сохранения";
constexpr const char* kSensorSection = "Сенсор";
constexpr const char* kSerialKey = "Серийный номер";
constexpr const char* kPressureKindKey = "Тип сенсора";
constexpr const char* kSensorTypeKey = "Модель";
constexpr const char* kMaterialsKey = "Исполнение по материалам";
constexpr const char* kTempMinKey = "Диап Т.мин";
constexpr const char* kTempMaxKey = "Диап Т.макс";
constexpr const char* kVersionKey = "Версия ПО";
constexpr const char* kCurrentControlKey = "Управление током";
// The sensor's floats in file order, with their page-0 positions.
constexpr std::array<std::pair<const char*, std::size_t>, 3> kSensorFloats = {{
    {"Макс.Верх.Предел", kMaxUpLimit},
    {"Мин.Давление", kMinPressure},
    {"Мин.Знач.Диап", kMinValueRange},
}};

// Row 0 gives section "ABCDEF0". Each table row has its own section, keyed by column number when
// written.
std::string RowSection(int row) {
    return "ABCDEF" + std::to_string(row);
}

std::string FileFloat(float value) {
    // A negative zero keeps its sign, so that it reads back bit for bit.
    if (value == 0 && std::signbit(value))
        return "-0";
    return FormatCalibrationFloat(value, 15, 15);
}

// A year divisible by 100 is a leap year only when it is also divisible by 400.
bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The precondition is m in 1..12. ParseFileDate checks the month range before it calls this.
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// Reads up to maxDigits digits (at least one) at text[i].
bool Digits(std::string_view text, std::size_t& i, std::size_t maxDigits, int& value) {
    // Reading stops at maxDigits even if more digits follow, so "123" with maxDigits 2 yields 12
    // and leaves i on the '3'. The caller then rejects the stray digit.
    std::size_t n = 0;
    value = 0;
    while (i < text.size() && n < maxDigits && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        ++i;
        ++n;
    }
    return n > 0;
}

std::string Quoted(const char* format, std::string_view value) {
    std::string out(format);
    // The format must contain "%s". All three error formats below do, and only the first
    // occurrence is replaced.
    return out.replace(out.find("%s"), 2, value);
}

constexpr const char* kIntegerError = "'%s' is not a valid integer value";
constexpr const char* kFloatError = "'%s' is not a valid floating point value";
constexpr const char* kDateError = "'%s' is not a valid date and time";

std::optional<int32_t> FileInteger(std::string_view text) {
    // The int32 limits are passed as the accepted range, so the cast below cannot narrow.
    auto v = ParseWholeNumber(text, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max());
    if (!v)
        return std::nullopt;
    return static_cast<int32_t>(*v);
}

} // namespace

std::string FormatFileDate(const FileDateTime& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", t.day, t.month, t.year);
    std::string out = buffer;
    // The time is written only when it is not exactly midnight. ParseFileDate accepts the date
    // alone, so such a date still reads back.
    if (t.hour != 0 || t.minute != 0 || t.second != 0) {
        // The hour is not zero-padded, unlike the minute and second. The parser accepts one or two
        // hour digits.
        std::snprintf(buffer, sizeof buffer, " %d:%02d:%02d", t.hour, t.minute, t.second);
        out += buffer;
    }
    return out;
}

std::optional<FileDateTime> ParseFileDate(std::string_view text) {
    // Only spaces are trimmed. A tab or other blank makes the text fail to parse.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    FileDateTime t;
    std::size_t i = 0;
    if (!Digits(text, i, 2, t.day) || i >= text.size() || text[i++] != '.' ||
        !Digits(text, i, 2, t.month) || i >= text.size() || text[i++] != '.')
        return std::nullopt;
    const std::size_t yearStart = i;
    // Day and month take one or two digits, but the year must be exactly four.
    if (!Digits(text, i, 4, t.year) || i - yearStart != 4)
        return std::nullopt;
    if (i < text.size()) {
        // A single space must separate the date from the time. Further spaces after it are
        // skipped.
        if (text[i++] != ' ')
            return std::nullopt;
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (!Digits(text, i, 2, t.hour) || i >= text.size() || text[i++] != ':' ||
            !Digits(text, i, 2, t.minute))
            return std::nullopt;
        // The seconds are optional. A trailing ':' with no digits fails.
        if (i < text.size() && (text[i++] != ':' || !Digits(text, i, 2, t.second)))
            return std::nullopt;
        if (i != text.size())
            return std::nullopt;
    }
    // Digits never yields a negative value, so only the upper bounds and the zero cases for year,
    // month and day need checks here.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

std::string ProposedFileName(std::string_view serialText, const FileDateTime& n) {
    // The fields are not padded, so a time of hour 9, minute 5, second 7 gives "957".
    return "SN" + std::string(serialText) + "_" + std::to_string(n.day) + std::to_string(n.month) +
           std::to_string(n.year) + "_" + std::to_string(n.hour) + std::to_string(n.minute) +
           std::to_string(n.second) + ".coe";
}

std::string SettleCoefficientPath(std::string path, int filterIndex) {
    // Only filter index 1 forces the extension. Any other index keeps the path exactly as chosen.
    if (filterIndex != 1)
        return path;
    const std::size_t dot = path.rfind('.');
    const std::string_view extension =
        dot == std::string::npos ? std::string_view(path) : std::string_view(path).substr(dot + 1);
    if (extension != "coe")
        path += ".coe";
    return path;
}

bool WriteCoefficientEntries(platform::IniDocument& doc, const CalibrationRecord& r,
                             std::string_view softwareVersion, const FileDateTime& saved) {
    const PageBlock& p0 = r.page0;
    const PageBlock& p1 = r.page1;
    bool ok = doc.Set(kDateSection, kDateKey, FormatFileDate(saved));
    auto set = [&](const std::string& section, const std::string& key, const std::string& value) {
        // Set is called before ok is tested, so every entry is still written after an earlier
        // failure. The result is false if any one Set failed.
        ok = doc.Set(section, key, value) && ok;
    };
    set(kSensorSection, kSerialKey, std::to_string(U24At(p0, kSensorSerial)));
    set(kSensorSection, kPressureKindKey, std::to_string(U16At(p0, kPressureKind)));
    set(kSensorSection, kSensorTypeKey, std::to_string(p0[kSensorType]));
    set(kSensorSection, kMaterialsKey, platform::Cp1251ToUtf8(MaterialsOf(p0)));
    set(kSensorSection, kTempMinKey, std::to_string(static_cast<int16_t>(U16At(p0, kTempMin))));
    set(kSensorSection, kTempMaxKey, std::to_string(static_cast<int16_t>(U16At(p0, kTempMax))));
    // The three sensor floats are written in kSensorFloats order, each from its page-0 position.
    for (const auto& [key, at] : kSensorFloats)
        set(kSensorSection, key, FileFloat(FloatAt(p0, at)));
    set(kSensorSection, kVersionKey, std::string(softwareVersion));
    for (int row = 0; row < kTableRows; ++row)
        for (int column = 0; column < kTableColumns; ++column)
            set(RowSection(row), std::to_string(column),
                FileFloat(FloatAt(r.page2, TablePosition(row, column))));
    // M entries 0 and 1 come from page-1 floats 0 and 1. S entries 0 to 3 come from floats 2 to 5.
    // The reader maps them back the same way.
    for (int i = 0; i < 2; ++i)
        set("M", std::to_string(i), FileFloat(FloatAt(p1, Page1Float(i))));
    for (int i = 0; i < 4; ++i)
        set("S", std::to_string(i), FileFloat(FloatAt(p1, Page1Float(2 + i))));
    set("ADCGain", "0", std::to_string(Gain0Code(p1[kAdcControl])));
    set("ADCGain", "1", std::to_string(GainWsCode(p1[kAdcGainWs])));
    set("ADCGain", kCurrentControlKey, std::to_string(CurrentControlCode(p1[kAdcControl])));
    return ok;
}

CoefficientLoad ReadCoefficientEntries(const platform::IniDocument& doc,
                                       const CalibrationRecord& current) {
    CoefficientLoad load;
    // Starting from the current record keeps every value the file does not mention.
    load.record = current;
    PageBlock& p0 = load.record.page0;
    PageBlock& p1 = load.record.page1;
    // Each reader stores one entry; false (with the error set) when it does
    // not convert or fit.
    auto integer = [&](const std::string& value, int32_t& out) {
        if (auto v = FileInteger(value)) {
            out = *v;
            return true;
        }
        load.error = Quoted(kIntegerError, value);
        return false;
    };
    auto number = [&](const std::string& value, PageBlock& page, std::size_t at) {
        if (auto v = ParseRoundedFloat(value)) {
            SetFloatAt(page, at, *v);
            return true;
        }
        load.error = Quoted(kFloatError, value);
        return false;
    };

    // Only the save-date key is read. A date that does not parse ends the load with the error set.
    for (const auto& [key, value] : doc.Entries(kDateSection)) {
        if (key != kDateKey)
            continue;
        load.date = ParseFileDate(value);
        if (!load.date) {
            load.error = Quoted(kDateError, value);
            return load;
        }
    }

    for (const auto& [key, value] : doc.Entries(kSensorSection)) {
        int32_t v = 0;
        if (key == kSerialKey) {
            if (!integer(value, v))
                return load;
            // The serial is kept to its low 24 bits, so -1 stores 0xFFFFFF. The file's text is
            // kept unchanged for display.
            SetU24At(p0, kSensorSerial, static_cast<uint32_t>(v) & 0xFFFFFF);
            load.serialText = value;
        } else if (key == kPressureKindKey) {
            if (!integer(value, v))
                return load;
            SetU16At(p0, kPressureKind, static_cast<uint16_t>(v));
            load.pressureKind = static_cast<uint16_t>(v);
        } else if (key == kSensorTypeKey) {
            if (!integer(value, v))
                return load;
            // Only the low byte is stored, so 300 stores 44.
            p0[kSensorType] = static_cast<uint8_t>(v);
            load.sensorType = static_cast<uint8_t>(v);
        } else if (key == kMaterialsKey) {
            const std::string bytes = platform::Utf8ToCp1251(value);
            // The text is converted to the device encoding first, so the length limit applies to
            // its bytes in that encoding.
            if (!SetMaterials(p0, bytes)) {
                load.error = "Исполнение по материалам длиннее " + std::to_string(kMaterialsSize) +
                             " символов: " + value;
                return load;
            }
            load.materialsText = value;
        } else if (key == kTempMinKey || key == kTempMaxKey) {
            if (!integer(value, v))
                return load;
            // A negative value wraps to 16 bits, so -40 stores 65496, which the writer reads back
            // as -40.
            SetU16At(p0, key == kTempMinKey ? kTempMin : kTempMax, static_cast<uint16_t>(v));
            (key == kTempMinKey ? load.tempMinText : load.tempMaxText) = value;
        } else if (key == kVersionKey) {
            // The version is kept only as text in the result and does not change any page.
            load.version = value;
        } else {
            // A key that is none of the sensor floats is ignored. A matched float also flags its
            // slot among the page-0 floats.
            for (std::size_t i = 0; i < kSensorFloats.size(); ++i) {
                if (key != kSensorFloats[i].first)
                    continue;
                if (!number(value, p0, kSensorFloats[i].second))
                    return load;
                for (std::size_t k = 0; k < kPage0Floats.size(); ++k)
                    if (kPage0Floats[k] == kSensorFloats[i].second)
                        load.page0Floats[k] = true;
            }
        }
    }

    for (int row = 0; row < kTableRows; ++row) {
        const auto entries = doc.Entries(RowSection(row));
        if (entries.size() > static_cast<std::size_t>(kTableColumns)) {
            load.error = "Раздел " + RowSection(row) + " содержит больше " +
                         std::to_string(kTableColumns) + " коэффициентов.";
            return load;
        }
        // An entry's position in the section, not its key, picks the column.
        for (std::size_t column = 0; column < entries.size(); ++column) {
            if (!number(entries[column].second, load.record.page2,
                        TablePosition(row, static_cast<int>(column))))
                return load;
            load.tableCells[static_cast<std::size_t>(row * kTableColumns) + column] = true;
        }
    }

    // Keys "0" up to count-1 fill page-1 floats first onward. Any other key is ignored. The lambda
    // returns false at the first value that does not convert, with the error already set.
    auto coefficients = [&](const char* section, int first, int count) {
        for (const auto& [key, value] : doc.Entries(section)) {
            for (int i = 0; i < count; ++i) {
                if (key != std::to_string(i))
                    continue;
                if (!number(value, p1, Page1Float(first + i)))
                    return false;
                load.page1Floats[static_cast<std::size_t>(first + i)] = true;
            }
        }
        return true;
    };
    if (!coefficients("M", 0, 2) || !coefficients("S", 2, 4))
        return load;

    for (const auto& [key, value] : doc.Entries("ADCGain")) {
        int32_t v = 0;
        if (key == "0") {
            if (!integer(value, v))
                return load;
            // Key "0" assigns the whole control byte. Entries are handled in section order, so
            // this clears the bits a current-control entry earlier in the section had set.
            p1[kAdcControl] = static_cast<uint8_t>(v & 0x0F);
            load.gain0 = static_cast<unsigned>(v & 0x0F);
        } else if (key == "1") {
            if (!integer(value, v))
                return load;
            p1[kAdcGainWs] = static_cast<uint8_t>(v);
            load.gain1 = static_cast<uint8_t>(v);
        } else if (key == kCurrentControlKey) {
            if (!integer(value, v))
                return load;
            // Only bits 6 and 7 are set from the value's low two bits; v = 2 ORs in 0x80. The OR
            // keeps any bits already set. The result keeps the value itself, unmasked.
            p1[kAdcControl] = static_cast<uint8_t>(p1[kAdcControl] | (v & 0x03) << 6);
            load.currentControl = static_cast<uint16_t>(v);
        }
    }
    return load;
}

} // namespace ombrel::verill
