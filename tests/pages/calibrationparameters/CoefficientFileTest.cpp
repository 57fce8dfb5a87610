// The coefficient file without widgets: the entries a save writes, what a
// load stores, and the files a load refuses as a whole.
#include "CoefficientFile.h"

#include "TempDir.h"

#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace vr = ombrel::verill;

namespace {

// A record with every carried field set, and page bytes 0, 1 and 2 as page numbers, so a load that
// misplaces any field shows up.
vr::CalibrationRecord SampleRecord() {
    vr::CalibrationRecord r;
    r.page0[0] = 0;
    vr::SetFloatAt(r.page0, vr::kMinPressure, 0.7f);
    vr::SetFloatAt(r.page0, vr::kMaxUpLimit, 160.0f);
    vr::SetFloatAt(r.page0, vr::kMinValueRange, 1.0e-4f);
    r.page0[vr::kSensorType] = 1;
    vr::SetU16At(r.page0, vr::kPressureKind, 3);
    vr::SetMaterials(r.page0, platform::Utf8ToCp1251("316L Ст"));
    // -40 is stored as the 16-bit pattern 0xFFD8. The save writes it back as "-40", so the field
    // is read as signed.
    vr::SetU16At(r.page0, vr::kTempMin, static_cast<uint16_t>(-40));
    vr::SetU16At(r.page0, vr::kTempMax, 85);
    vr::SetU24At(r.page0, vr::kSensorSerial, 1234);
    r.page1[0] = 1;
    for (int i = 0; i < 6; ++i)
        vr::SetFloatAt(r.page1, vr::Page1Float(i), std::ldexp(1.0f / 3.0f, i * 9 - 20));
    r.page1[vr::kAdcControl] = 0x83;
    r.page1[vr::kAdcGainWs] = 0x04;
    r.page2[0] = 2;
    for (int row = 0; row < vr::kTableRows; ++row)
        for (int column = 0; column < vr::kTableColumns; ++column)
            vr::SetFloatAt(r.page2, vr::TablePosition(row, column),
                           std::bit_cast<float>(0x3E000000u + 0x1234567u * row + 0x89ABu * column));
    return r;
}

// The sample with the extremes of single precision among its floats: the
// largest of both signs, the smallest normal ones, the smallest subnormal
// and a negative zero.
vr::CalibrationRecord ExtremeRecord() {
    vr::CalibrationRecord r = SampleRecord();
    using limits = std::numeric_limits<float>;
    vr::SetFloatAt(r.page0, vr::kMaxUpLimit, limits::max());
    vr::SetFloatAt(r.page0, vr::kMinPressure, -limits::max());
    vr::SetFloatAt(r.page0, vr::kMinValueRange, limits::min());
    // A negative normal, the smallest subnormal and a negative zero in page 1 test the text round
    // trip where digit counting and sign handling are hardest.
    vr::SetFloatAt(r.page1, vr::Page1Float(0), -limits::min());
    vr::SetFloatAt(r.page1, vr::Page1Float(1), limits::denorm_min());
    vr::SetFloatAt(r.page1, vr::Page1Float(2), -0.0f);
    vr::SetFloatAt(r.page2, vr::TablePosition(9, 5), -limits::max());
    return r;
}

// A fixed save time makes the date line predictable. Its hour is printed without a leading zero.
const vr::FileDateTime kSaved{2026, 12, 15, 7, 5, 3};

// The literals are UTF-8 source text. The document is given them in code page 1251, as the program
// writes its files.
platform::IniDocument Parsed(const std::string& utf8Text) {
    platform::IniDocument doc;
    doc.Parse(platform::Utf8ToCp1251(utf8Text));
    return doc;
}

} // namespace

TEST(CoefficientFile, SaveWritesTheTableInOrder) {
    platform::IniDocument doc;
    // The first two sections are compared as whole text, so their key order and the blank line
    // after each section are fixed.
    ASSERT_TRUE(vr::WriteCoefficientEntries(doc, SampleRecord(), "12", kSaved));
    const std::string text = platform::Cp1251ToUtf8(doc.Text());
    // Floats go out with 15 significant digits of their double value: 0.7f as 0.699999988079071,
    // and 1e-4f as 9.99999974737875E-5 with an upper-case exponent. 160 stays 160.
    EXPECT_EQ(text.substr(0, text.find("[ABCDEF0]")),
              "[Набор коэффициентов от:]\r\nДата сохранения=15.12.2026 7:05:03\r\n\r\n"
              "[Сенсор]\r\nСерийный номер=1234\r\nТип сенсора=3\r\nМодель=1\r\n"
              "Исполнение по материалам=316L Ст\r\nДиап Т.мин=-40\r\nДиап Т.макс=85\r\n"
              "Макс.Верх.Предел=160\r\nМин.Давление=0.699999988079071\r\n"
              "Мин.Знач.Диап=9.99999974737875E-5\r\nВерсия ПО=12\r\n\r\n");
    // The ADC section is derived from the sample's two ADC bytes, 0x83 and 0x04.
    EXPECT_NE(text.find("[ADCGain]\r\n0=3\r\n1=4\r\nУправление током=2\r\n"), std::string::npos);
    // The table rows come before the M coefficients, and M before S.
    EXPECT_LT(text.find("[ABCDEF9]"), text.find("[M]"));
    EXPECT_LT(text.find("[M]"), text.find("[S]"));
}

TEST(CoefficientFile, SavedFileLoadsBackBitExact) {
    const std::pair<const char*, vr::CalibrationRecord> records[] = {
        {"sample", SampleRecord()},
        {"extremes", ExtremeRecord()},
    };
    for (const auto& [name, saved] : records) {
        SCOPED_TRACE(name);
        platform::IniDocument doc;
        ASSERT_TRUE(vr::WriteCoefficientEntries(doc, saved, "12", kSaved));
        platform::IniDocument reread;
        reread.Parse(doc.Text());
        // Every byte of the other record is 0x5A, so any byte the load does not set stands out
        // against the expected record.
        vr::CalibrationRecord other; // a record of another sensor
        other.page0.fill(0x5A);
        other.page1.fill(0x5A);
        other.page2.fill(0x5A);
        const vr::CoefficientLoad load = vr::ReadCoefficientEntries(reread, other);
        ASSERT_EQ(load.error, "");
        EXPECT_EQ(load.date, kSaved);
        EXPECT_EQ(load.version, "12");
        EXPECT_EQ(load.tempMinText, "-40");
        // Every field the file carries is the saved one; the others stay.
        vr::CalibrationRecord expected = other;
        // Bytes 1 to 12 are the three page-0 floats. From kPressureKind the span runs over 2 + 63
        // + 4 bytes: the 16-bit pressure kind, the 63 material bytes and the two 16-bit
        // temperatures. Page 1 adds 26 bytes, and page 2 adds 240 bytes of table. The page-number
        // bytes stay 0x5A.
        std::copy_n(saved.page0.begin() + 1, 12, expected.page0.begin() + 1);
        expected.page0[vr::kSensorType] = saved.page0[vr::kSensorType];
        std::copy_n(saved.page0.begin() + vr::kPressureKind, 2 + 63 + 4,
                    expected.page0.begin() + vr::kPressureKind);
        std::copy_n(saved.page0.begin() + vr::kSensorSerial, 3,
                    expected.page0.begin() + vr::kSensorSerial);
        std::copy_n(saved.page1.begin() + 1, 26, expected.page1.begin() + 1);
        std::copy_n(saved.page2.begin() + 1, 240, expected.page2.begin() + 1);
        EXPECT_EQ(load.record.page0, expected.page0);
        EXPECT_EQ(load.record.page1, expected.page1);
        EXPECT_EQ(load.record.page2, expected.page2);
        // Every table cell the file carried is marked as loaded.
        EXPECT_TRUE(
            std::all_of(load.tableCells.begin(), load.tableCells.end(), [](bool b) { return b; }));
    }
}

TEST(CoefficientFile, EntriesByPositionAndInFileOrder) {
    // Keys in a row section are not positions: the entries fill columns in file order. The
    // out-of-range integers test how they are narrowed.
    const vr::CoefficientLoad load = vr::ReadCoefficientEntries(
        Parsed("[ABCDEF3]\n5=1\n2=7\n[ADCGain]\nУправление током=1\n0=3\n[Сенсор]\n"
               "Тип сенсора=65537\nСерийный номер=-1\nМодель=7\nдиап т.мин=5\n"),
        {});
    ASSERT_EQ(load.error, "");
    // Row 3: the first entry is column A, the second column B.
    EXPECT_EQ(vr::FloatAt(load.record.page2, vr::TablePosition(3, 0)), 1.0f);
    EXPECT_EQ(vr::FloatAt(load.record.page2, vr::TablePosition(3, 1)), 7.0f);
    // Flags are row-major, six per row, so 3 * 6 + 2 is row 3, column C, which had no third entry.
    EXPECT_FALSE(load.tableCells[3 * 6 + 2]);
    // "0" after "Управление током" clears the current-control bits.
    EXPECT_EQ(load.record.page1[vr::kAdcControl], 3);
    EXPECT_EQ(load.currentControl, 1u);
    // Тип сенсора=65537 is narrowed to 16 bits: 65537 - 65536 = 1. The serial -1 keeps its low 24
    // bits, 16777215.
    EXPECT_EQ(vr::U16At(load.record.page0, vr::kPressureKind), 1);
    EXPECT_EQ(vr::U24At(load.record.page0, vr::kSensorSerial), 16777215u);
    EXPECT_EQ(load.record.page0[vr::kSensorType], 7);
    // Keys are compared with their case.
    EXPECT_FALSE(load.tempMinText);
}

TEST(CoefficientFile, BrokenFilesChangeNothing) {
    struct Case {
        const char* file;
        const char* error;
    };
    // Each file holds one bad value, and the error text quotes the value as written.
    const Case cases[] = {
        {"[Сенсор]\nДиап Т.мин=5\nМин.Давление=1,5\n", "'1,5' is not a valid floating point value"},
        {"[Набор коэффициентов от:]\nДата сохранения=12/15/2026 7:05:03\n",
         "'12/15/2026 7:05:03' is not a valid date and time"},
        {"[Сенсор]\nСерийный номер=2147483648\n", "'2147483648' is not a valid integer value"},
        {"[ABCDEF1]\n0=1\n1=1\n2=1\n3=1\n4=1\n5=1\n6=1\n",
         "Раздел ABCDEF1 содержит больше 6 коэффициентов."},
        {"[M]\n0=NAN\n", "'NAN' is not a valid floating point value"},
        {"[S]\n0=1e39\n", "'1e39' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        const vr::CoefficientLoad load = vr::ReadCoefficientEntries(Parsed(c.file), {});
        EXPECT_EQ(load.error, c.error) << c.file;
    }
    // 64 bytes exceed the 63 the materials field holds.
    const vr::CoefficientLoad longMaterials = vr::ReadCoefficientEntries(
        Parsed("[Сенсор]\nИсполнение по материалам=" + std::string(64, 'x') + "\n"), {});
    EXPECT_NE(longMaterials.error, "");
}

// The same file as the program writes it and as an editor saves it in
// UTF-8: every section is found.
TEST(CoefficientFile, LoadsInEitherEncoding) {
    const std::string utf8 = "[Набор коэффициентов от:]\r\nДата сохранения=03.01.2025 14:05:09\r\n"
                             "[Сенсор]\r\nСерийный номер=42\r\nИсполнение по материалам=Ст\r\n"
                             "[M]\r\n0=1.5\r\n";
    const std::pair<const char*, std::string> files[] = {
        {"code page 1251", platform::Utf8ToCp1251(utf8)},
        {"UTF-8", utf8},
        {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF" + utf8},
    };
    testsupport::TempDir dir;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        testsupport::WriteFile(dir.file("sensor.coe"), bytes);
        platform::IniDocument doc;
        // The document decides the encoding from the bytes. Each variant must come out as the same
        // entries.
        ASSERT_TRUE(doc.LoadUtf8OrCp1251(dir.file("sensor.coe")));
        const vr::CoefficientLoad load = vr::ReadCoefficientEntries(doc, {});
        EXPECT_EQ(load.error, "");
        EXPECT_EQ(load.date, (vr::FileDateTime{2025, 1, 3, 14, 5, 9}));
        EXPECT_EQ(load.serialText, "42");
        EXPECT_EQ(load.materialsText, "Ст");
        // The materials are stored in code page 1251 whatever the encoding of the file they came
        // from.
        EXPECT_EQ(vr::MaterialsOf(load.record.page0), "\xD1\xF2");
        EXPECT_EQ(vr::FloatAt(load.record.page1, vr::Page1Float(0)), 1.5f);
    }
}

TEST(CoefficientFile, SaveMergesIntoAnExistingFile) {
    // The existing file has a foreign section and a foreign key in [Сенсор]. Saving overwrites
    // only the program's own keys and keeps the section order.
    platform::IniDocument doc = Parsed("[Свои]\nключ=1\n[Сенсор]\nСерийный номер=9\nЧужой=2\n");
    ASSERT_TRUE(vr::WriteCoefficientEntries(doc, SampleRecord(), "12", kSaved));
    EXPECT_EQ(doc.Get("Свои", "ключ"), "1");
    EXPECT_EQ(doc.Get("Сенсор", "Чужой"), "2");
    EXPECT_EQ(doc.Get("Сенсор", "Серийный номер"), "1234");
    EXPECT_EQ(doc.Sections().front(), "Свои");
}

TEST(CoefficientFile, DatesNamesAndPaths) {
    // With a zero time the date is formatted alone. Parsing accepts single-digit day and month and
    // a missing seconds field.
    EXPECT_EQ(vr::FormatFileDate({2025, 1, 3, 0, 0, 0}), "03.01.2025");
    EXPECT_EQ(vr::ParseFileDate("03.01.2025"), (vr::FileDateTime{2025, 1, 3, 0, 0, 0}));
    EXPECT_EQ(vr::ParseFileDate("3.1.2025 14:05"), (vr::FileDateTime{2025, 1, 3, 14, 5, 0}));
    // A day that does not exist in that year is refused, and so is a two-digit year.
    EXPECT_FALSE(vr::ParseFileDate("29.02.2025 1:00:00"));
    EXPECT_FALSE(vr::ParseFileDate("15.12.26 1:00:00"));
    // The proposed name drops leading zeros from day and month and carries hours and minutes but
    // no seconds.
    EXPECT_EQ(vr::ProposedFileName("1234", {2025, 1, 3, 14, 5, 9}), "SN1234_312025_1459.coe");
    EXPECT_EQ(vr::SettleCoefficientPath("calib", 1), "calib.coe");
    EXPECT_EQ(vr::SettleCoefficientPath("calib.coe", 1), "calib.coe");
    // Only a lower-case ".coe" counts as already present. Filter 2 leaves the path as typed.
    EXPECT_EQ(vr::SettleCoefficientPath("calib.COE", 1), "calib.COE.coe");
    EXPECT_EQ(vr::SettleCoefficientPath("calib", 2), "calib");
}
