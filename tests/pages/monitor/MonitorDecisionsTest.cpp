// The monitor page's decisions without widgets: one sample from a device
// snapshot, the report row and captions, the poll period, the archive's name
// and bytes, the browse rule and the axis windows of the graph.
#include "ArchiveFile.h"
#include "GraphAxes.h"
#include "MonitorSample.h"

#include "platform/Cp1251.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace {

using namespace ombrel;

// Builds a float from raw bits through memcpy, so a marker given as a bit pattern reaches the code
// unchanged.
float FromBits(uint32_t bits) {
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The default status 0xC0 is the one MonitorStatusColour maps to 0xCCFFCC.
S_DeviceVariableWithStatus Slot(uint8_t code, uint8_t units, float value, uint8_t status = 0xC0) {
    S_DeviceVariableWithStatus s{};
    s.variableCode = code;
    s.unitsCode = units;
    s.value = value;
    s.status = status;
    return s;
}

// Every source in the snapshot holds a distinct value. Slot i has code i, unit 20 + i and value
// 1.5 + i. The command-3 block holds 12.5 and then PV 10 (unit 12), SV 20 (32), TV 30 (33) and QV
// 40 (34). The percent is 55.5 and the current 12.75. Each expected value therefore shows which
// source it came from.
MonitorSnapshot Poll(uint32_t type, uint8_t universal, uint8_t software = 10) {
    MonitorSnapshot p;
    p.type = type;
    p.revisions.hart = universal;
    p.revisions.software = software;
    p.revisions.device = 1;
    p.revisions.hardware = 1;
    for (uint8_t i = 0; i < 6; ++i)
        p.variables[i] = Slot(i, static_cast<uint8_t>(20 + i), 1.5f + i, 0xC0);
    p.dynamic = {12.5f, 12, 10.0f, 32, 20.0f, 33, 30.0f, 34, 40.0f};
    p.percentOfRange = 55.5f;
    p.loopCurrent = 12.75f;
    p.fieldDeviceStatus = 0x40;
    return p;
}

// Which values a layout shows, and from where.
struct LayoutCase {
    const char* name;
    MonitorSnapshot poll;
    // Whether the sample reports the command-9 slots as its source.
    bool command9;
    std::array<std::optional<float>, 6> values; // nothing: not shown
    std::array<uint8_t, 6> units;               // of the shown values
};

// 0xE330 takes all six slots at revisions 5 and 6. Other types at revision 7 map five slots to PV,
// SV, TV, percent and current, with QV hidden. 0xF962 at revision 7 takes PV and SV from command
// 3, the percent from its TV and the current from its first field. Older revisions use command 3
// for PV to TV and the separate percent and current. Percent and current from those sources get
// units 57 and 39.
TEST(MonitorSampleTest, LayoutsByTypeAndRevision) {
    const LayoutCase cases[] = {
        {"0xE330 at revision 5: six command-9 slots",
         Poll(0xE330, 5),
         true,
         {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f},
         {20, 21, 22, 23, 24, 25}},
        {"0xE330 at revision 6: the same",
         Poll(0xE330, 6),
         true,
         {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f},
         {20, 21, 22, 23, 24, 25}},
        {"other type at revision 7: five slots, no QV",
         Poll(0xE19A, 7),
         true,
         {1.5f, 2.5f, 3.5f, std::nullopt, 4.5f, 5.5f},
         {20, 21, 22, 0, 23, 24}},
        {"0xF962 at revision 7: command 3 alone",
         Poll(0xF962, 7),
         false,
         {10.0f, 20.0f, std::nullopt, std::nullopt, 30.0f, 12.5f},
         {12, 32, 0, 0, 57, 39}},
        {"older type: commands 3 and 2",
         Poll(0xE19A, 6),
         false,
         {10.0f, 20.0f, 30.0f, std::nullopt, 55.5f, 12.75f},
         {12, 32, 33, 0, 57, 39}},
    };
    for (const LayoutCase& c : cases) {
        const MonitorSample s = BuildMonitorSample(c.poll);
        ASSERT_TRUE(s.accepted) << c.name;
        EXPECT_EQ(s.command9, c.command9) << c.name;
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(s.values[i].shown, c.values[i].has_value()) << c.name << " " << i;
            if (c.values[i]) {
                EXPECT_FLOAT_EQ(s.values[i].value, *c.values[i]) << c.name << " " << i;
                EXPECT_EQ(s.values[i].unitCode, c.units[i]) << c.name << " " << i;
            }
        }
        // The status cell is fieldDeviceStatus 0x40 in hex with an "h", and with no error the
        // error cell is "00h".
        EXPECT_EQ(s.statusCell, "40h") << c.name;
        EXPECT_EQ(s.errorCell, "00h") << c.name;
    }
}

// The same 12.3456 gets a fixed number of decimals per column: PV 4, SV 1, TV 0, QV 3, percent 1,
// current 3.
TEST(MonitorSampleTest, FormatsOfTheSixValues) {
    MonitorSnapshot p = Poll(0xE330, 5);
    for (std::size_t i = 0; i < 6; ++i)
        p.variables[i].value = 12.3456f;
    const MonitorSample s = BuildMonitorSample(p);
    EXPECT_EQ(s.values[kMonitorPV].text, "12.3456");
    EXPECT_EQ(s.values[kMonitorSV].text, "12.3");
    EXPECT_EQ(s.values[kMonitorTV].text, "12");
    EXPECT_EQ(s.values[kMonitorQV].text, "12.346");
    EXPECT_EQ(s.values[kMonitorPercent].text, "12.3");
    EXPECT_EQ(s.values[kMonitorCurrent].text, "12.346");
}

// A slot is hidden only when its value has the not-used bits and its unit code is 250. The same
// bits with unit 12 are still shown.
TEST(MonitorSampleTest, NotUsedPairIsSkippedOnlyWithItsUnit) {
    const float notUsed = FromBits(kNotUsedValueBits);
    MonitorSnapshot p = Poll(0xE19A, 7);
    p.variables[1] = Slot(1, 250, notUsed);
    p.variables[2] = Slot(2, 12, notUsed);
    MonitorSample s = BuildMonitorSample(p);
    EXPECT_FALSE(s.values[kMonitorSV].shown);
    EXPECT_TRUE(s.values[kMonitorTV].shown);

    // Command 2's values have no unit: the bits alone decide.
    p = Poll(0xE19A, 5);
    p.loopCurrent = notUsed;
    s = BuildMonitorSample(p);
    EXPECT_FALSE(s.values[kMonitorCurrent].shown);
    EXPECT_TRUE(s.values[kMonitorPercent].shown);

    // 0xF962: the percent's bits take the current with them.
    p = Poll(0xF962, 5);
    p.dynamic.tertiaryValue = notUsed;
    s = BuildMonitorSample(p);
    EXPECT_FALSE(s.values[kMonitorPercent].shown);
    EXPECT_FALSE(s.values[kMonitorCurrent].shown);
    EXPECT_TRUE(s.values[kMonitorPV].shown);
}

// The value in the percent slot (index 4 for 0xE330, 3 otherwise) is divided by 100 for 0xE30E at
// software 6, 0xF95F at 1 and 0xE19A at 6. It is kept as is for 0xE30E at 7, and for 0xE330 and
// 0xE0E7 even at software 1.
TEST(MonitorSampleTest, PercentInHundredthsOfOlderSoftware) {
    struct Case {
        uint32_t type;
        uint8_t software;
        float percent;
    } cases[] = {
        {0xE30E, 6, 0.455f}, {0xE30E, 7, 45.5f}, {0xF95F, 1, 0.455f},
        {0xE19A, 6, 0.455f}, {0xE330, 1, 45.5f}, {0xE0E7, 1, 45.5f},
    };
    for (const Case& c : cases) {
        MonitorSnapshot p = Poll(c.type, 7, c.software);
        p.variables[c.type == 0xE330 ? 4 : 3].value = 45.5f;
        const MonitorSample s = BuildMonitorSample(p);
        EXPECT_FLOAT_EQ(s.values[kMonitorPercent].value, c.percent)
            << std::hex << c.type << " " << int(c.software);
    }
    // A "not used" percent stays not used, scaled or not.
    MonitorSnapshot p = Poll(0xE30E, 7, 6);
    // The slot carries code 244, unit 250 and the not-used bits, so it is hidden before any
    // scaling could change its value.
    p.variables[3] = Slot(244, 250, FromBits(kNotUsedValueBits));
    EXPECT_FALSE(BuildMonitorSample(p).values[kMonitorPercent].shown);
}

// A device-response error with response code 6 still yields a sample for 0xE0E8, 0xE330, and
// 0xE0E7 at device revision 1. It yields none for 0xE0E7 at 3, for 0xE19A, or with response 5.
// Either way the error cell is the error's low byte in hex, for example 0x20002013 gives "13h".
TEST(MonitorSampleTest, WhichErrorsStillGiveASample) {
    constexpr uint32_t kDeviceResponse = 0x20002013;
    constexpr uint32_t kReadFailed = 0x20001003;
    struct Case {
        uint32_t type;
        uint8_t deviceRevision;
        uint32_t error;
        uint32_t response;
        bool accepted;
        const char* errorCell;
    } cases[] = {
        {0xE0E8, 1, kDeviceResponse, 6, true, "13h"},
        {0xE330, 1, kDeviceResponse, 6, true, "13h"},
        {0xE0E7, 1, kDeviceResponse, 6, true, "13h"},  // revision variant 2
        {0xE0E7, 3, kDeviceResponse, 6, false, "13h"}, // not variant 2
        {0xE19A, 1, kDeviceResponse, 6, false, "13h"},
        {0xE0E8, 1, kDeviceResponse, 5, false, "13h"},
        {0xE19A, 1, kReadFailed, 0, false, "03h"},
    };
    for (const Case& c : cases) {
        MonitorSnapshot p = Poll(c.type, 7);
        p.revisions.device = c.deviceRevision;
        p.errorCode = c.error;
        p.responseCode = c.response;
        const MonitorSample s = BuildMonitorSample(p);
        EXPECT_EQ(s.accepted, c.accepted) << std::hex << c.type;
        EXPECT_EQ(s.errorCell, c.errorCell) << std::hex << c.type;
        // A rejected sample shows none of its six values.
        if (!s.accepted) {
            for (const MonitorShownValue& v : s.values)
                EXPECT_FALSE(v.shown);
        }
    }
}

// Status 0xC0 maps to 0xCCFFCC, and 0x80 or 0x40 alone maps to 0xAAFFFF. With neither top bit set,
// both 0x3F and 0x00 map to 0x7280FA, which is why PV turns that colour below. QV stays uncoloured
// even at status 0.
TEST(MonitorSampleTest, ColoursByStatusBitsForTheirTypes) {
    EXPECT_EQ(MonitorStatusColour(0xC0), 0xCCFFCCu);
    EXPECT_EQ(MonitorStatusColour(0x80), 0xAAFFFFu);
    EXPECT_EQ(MonitorStatusColour(0x40), 0xAAFFFFu);
    EXPECT_EQ(MonitorStatusColour(0x3F), 0x7280FAu);

    MonitorSnapshot p = Poll(0xE330, 5);
    p.variables[0].status = 0x00;
    p.variables[3].status = 0x00;
    MonitorSample s = BuildMonitorSample(p);
    EXPECT_EQ(s.values[kMonitorPV].colour, 0x7280FAu);
    EXPECT_EQ(s.values[kMonitorSV].colour, 0xCCFFCCu);
    EXPECT_FALSE(s.values[kMonitorQV].colour); // never coloured
    // Types without colours, and the command-3 layout.
    for (const MonitorSnapshot& q : {Poll(0xE19A, 7), Poll(0xE30E, 6)})
        for (const MonitorShownValue& v : BuildMonitorSample(q).values)
            EXPECT_FALSE(v.colour);
    // 0xE0E7 only as revision variant 3.
    p = Poll(0xE0E7, 7);
    p.revisions.device = 3;
    p.revisions.hardware = 2;
    EXPECT_TRUE(BuildMonitorSample(p).values[kMonitorPV].colour);
    p.revisions.device = 1;
    EXPECT_FALSE(BuildMonitorSample(p).values[kMonitorPV].colour);
}

// Columns a type does not show get "---" in place of the edit text: 0xE30E drops the 2nd to 4th
// values and 0xF962 the 3rd and 4th. Captions 2 to 4 get an ordinal prefix with a slash even when
// the unit is empty. Period text is clamped: 0 becomes 1 and 99999 becomes 32767. An empty or
// non-numeric text gives nothing, and a leading zero is accepted.
TEST(MonitorSampleTest, RowCellsCaptionsHintsAndPeriod) {
    const std::array<std::string, 6> edits = {"1", "2", "3", "4", "5", "6"};
    using Cells = std::vector<std::string>;
    EXPECT_EQ(MonitorRowCells(0xE330, "7:01:02", edits, "00h", "40h"),
              (Cells{"7:01:02", "1", "2", "3", "4", "5", "6", "00h", "40h"}));
    EXPECT_EQ(MonitorRowCells(0xE30E, "t", edits, "e", "s"),
              (Cells{"t", "1", "---", "---", "---", "5", "6", "e", "s"}));
    EXPECT_EQ(MonitorRowCells(0xF962, "t", edits, "e", "s"),
              (Cells{"t", "1", "2", "---", "---", "5", "6", "e", "s"}));

    EXPECT_EQ(MonitorColumnCaptions({"кПа", "°C", "", "", "%", "мА"}),
              (std::array<std::string, 6>{"кПа", "2-я/°C", "3-я/", "4-я/", "%", "мА"}));

    EXPECT_EQ(MeasurementStatusHint(0xE30E, 0xC0), "Статус измерений: нормальный");
    EXPECT_EQ(MeasurementStatusHint(0xF95F, 0x40), "Статус измерений: низкая точность");
    EXPECT_EQ(MeasurementStatusHint(0xF95F, 0x00), "Статус измерений: плохой");
    EXPECT_EQ(MeasurementStatusHint(0xE330, 0x00), "");

    struct Period {
        const char* text;
        std::optional<int> seconds;
    } periods[] = {{"0", 1}, {"99999", 32767}, {"", std::nullopt},
                   {"5", 5}, {"05", 5},        {"1#", std::nullopt}};
    for (const Period& p : periods)
        EXPECT_EQ(PollPeriodOfText(p.text), p.seconds) << p.text;
}

// ------------------------------------------------------------- archive

const QDateTime kNow(QDate(2026, 12, 15), QTime(7, 13, 49));

// With addDate, " 15.12.2026 7.13.49" goes before the extension of the last path part only. A
// taken name gets _1, _2 and so on until one is free. For /data/data.dat the dated name and _1
// exist, so _2 is used. An empty name stays empty.
TEST(ArchiveFileTest, NamesOfTheFileToCreate) {
    const std::set<QString> existing = {"/data/log 15.12.2026 7.13.49",
                                        "/data/data 15.12.2026 7.13.49.dat",
                                        "/data/data 15.12.2026 7.13.49_1.dat"};
    auto exists = [&](const QString& name) { return existing.count(name) > 0; };
    struct Case {
        const char* name;
        bool addDate;
        const char* expected;
    } cases[] = {
        {"/data/data.dat", false, "/data/data.dat"},
        {"/data/new.dat", true, "/data/new 15.12.2026 7.13.49.dat"},
        {"/data/data.dat", true, "/data/data 15.12.2026 7.13.49_2.dat"},
        {"/data/log", true, "/data/log 15.12.2026 7.13.49_1"},
        {"/data/log", false, "/data/log"},
        // A '.' in a folder's name is no extension.
        {"/data/my.dir/log", true, "/data/my.dir/log 15.12.2026 7.13.49"},
        {"/data/my.dir/log.txt", true, "/data/my.dir/log 15.12.2026 7.13.49.txt"},
        {"", true, ""},
        {"", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArchiveFileName(c.name, c.addDate, kNow, exists), QString(c.expected)) << c.name;
    // A relative name is taken against the working folder.
    EXPECT_TRUE(QFileInfo(ArchiveFileName("rel.dat", false, kNow, exists)).isAbsolute());
}

// Lines are compared as Cp1251 bytes. The first line uses colons in the time, while file names use
// dots.
TEST(ArchiveFileTest, BytesOfTheLines) {
    using platform::Utf8ToCp1251;
    EXPECT_EQ(ArchiveFirstLine(kNow), Utf8ToCp1251("Дата: 15.12.2026 7:13:49"));

    ArchiveHeader header;
    header.deviceNameLabel = "Имя прибора:";
    header.deviceName = "ДД";
    header.typeLabel = "Расширенный тип прибора :";
    header.typeValue = "0xE19A";
    header.columnCaptions = {"№",    "Время", "кПа", "2-я/°C", "3-я/",
                             "4-я/", "%",     "мА",  "Ошибка", "Статус"};
    const QStringList cells = {"7:13:49", "1.25",   "21.5", "50", "---",
                               "50.0",    "12.000", "00h",  "40h"};
    // With a header, a CRLF comes first, then the name and type lines, three CRLFs, and the
    // tab-separated captions. The row follows after its own CRLF: a tab, the number, then cells
    // joined by double tabs.
    EXPECT_EQ(ArchiveRowBytes(&header, "1", cells),
              Utf8ToCp1251("\r\nИмя прибора:\t\t\tДД\r\n"
                           "Расширенный тип прибора :\t0xE19A\r\n\r\n\r\n"
                           "\t№\t\tВремя\t\t\tкПа\t\t2-я/°C\t\t3-я/\t\t4-я/\t\t%\t\tмА\t\t"
                           "Ошибка\t\tСтатус\r\n"
                           "\t1\t\t7:13:49\t\t1.25\t\t21.5\t\t50\t\t---\t\t50.0\t\t12.000\t\t"
                           "00h\t\t40h"));
    const QStringList dashes = {"---", "---", "---", "---", "---", "---", "---", "13h", "08h"};
    // Without a header only the CRLF and the row are written. This ASCII-only row needs no
    // conversion to compare.
    EXPECT_EQ(ArchiveRowBytes(nullptr, "---", dashes),
              "\r\n\t---\t\t---\t\t---\t\t---\t\t---\t\t---\t\t---\t\t---\t\t13h\t\t08h");
}

// Filter 1 appends ".dat" unless the name already ends in lowercase ".dat", so ".DAT" still gets
// it. Filter 2 keeps the name as typed. EACCES and EPERM share one access text, and any other
// errno uses the system's strerror text.
TEST(ArchiveFileTest, BrowsedPathAndErrorTexts) {
    EXPECT_EQ(BrowsedArchivePath("/d/report.DAT", 1), "/d/report.DAT.dat");
    EXPECT_EQ(BrowsedArchivePath("/d/report.DAT", 2), "/d/report.DAT");
    EXPECT_EQ(BrowsedArchivePath("/d/report.dat", 1), "/d/report.dat");
    EXPECT_EQ(BrowsedArchivePath("/d/report", 1), "/d/report.dat");

    EXPECT_EQ(ArchiveCreateErrorText(EACCES), "Ошибка доступа при создании файла архива");
    EXPECT_EQ(ArchiveCreateErrorText(EPERM), "Ошибка доступа при создании файла архива");
    EXPECT_EQ(ArchiveCreateErrorText(ENOENT), QString::fromLocal8Bit(std::strerror(ENOENT)));
}

// ----------------------------------------------------------------- axes

TEST(GraphAxesTest, ShiftAndZoom) {
    // A shift adds the step to both ends. Zooming {0, 100} out doubles its width about the centre,
    // giving −50 to 150.
    AxisWindow up = ShiftAxisWindow({0, 100}, 10);
    EXPECT_EQ(up, (AxisWindow{10, 110}));
    EXPECT_EQ(ShiftAxisWindow(up, -10), (AxisWindow{0, 100}));
    EXPECT_EQ(ZoomAxisWindow({0, 100}, false), (AxisWindow{-50, 150}));

    // A 4-minute window about 12:00:00, zoomed in twice: one minute about
    // the same instant, to the millisecond.
    const double noon =
        static_cast<double>(QDateTime(QDate(2026, 1, 1), QTime(12, 0)).toMSecsSinceEpoch());
    // Each zoom in halves the width about the centre: 240000 ms becomes 120000, then 60000, with
    // both ends still exact to the millisecond.
    AxisWindow w{noon - 120000, noon + 120000};
    w = ZoomAxisWindow(ZoomAxisWindow(w, true), true);
    EXPECT_EQ(w, (AxisWindow{noon - 30000, noon + 30000}));
}

// "#,##0.####": grouped thousands, at most four decimals, no trailing zeros.
TEST(GraphAxesTest, ValueLabels) {
    const struct {
        double value;
        const char* label;
    } cases[] = {
        {0, "0"},
        {5, "5"},
        {-2.5, "-2.5"},
        {0.12345, "0.1235"},
        {0.00004, "0"},
        {-0.00004, "0"},
        {999.99999, "1 000"},
        {1234.5, "1 234.5"},
        {-1234567.125, "-1 234 567.125"},
        {100000, "100 000"},
        {10.1, "10.1"},
    };
    // Labels are rounded to four decimals and grouped with spaces. ±0.00004 both show "0" with no
    // minus sign, and 999.99999 rounds to 1000 before it is grouped into "1 000".
    for (const auto& c : cases)
        EXPECT_EQ(AxisValueLabel(c.value), c.label) << c.value;
}

// The labelled values are round multiples inside the window.
TEST(GraphAxesTest, Ticks) {
    // The tick step is a round value that fits about the given count: 20 for {0, 100}, 1 for {3.2,
    // 7.9}, and 0.2 for {−0.3, 0.3} with 4. Only multiples inside the window are listed, so {10,
    // 110} starts at 20. A zero-width or infinite window gives no ticks.
    EXPECT_EQ(AxisTicks({0, 100}, 6), (std::vector<double>{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(AxisTicks({10, 110}, 6), (std::vector<double>{20, 40, 60, 80, 100}));
    EXPECT_EQ(AxisTicks({3.2, 7.9}, 6), (std::vector<double>{4, 5, 6, 7}));
    EXPECT_EQ(AxisTicks({-0.3, 0.3}, 4), (std::vector<double>{-0.2, 0, 0.2}));
    const std::vector<double> tenths = AxisTicks({0.1, 0.6}, 6);
    ASSERT_EQ(tenths.size(), 6u);
    // Whatever small binary error the third tenth carries, its label still reads 0.3.
    EXPECT_EQ(AxisValueLabel(tenths[2]), "0.3");
    EXPECT_TRUE(AxisTicks({1, 1}, 6).empty());
    EXPECT_TRUE(AxisTicks({0, INFINITY}, 6).empty());
}

} // namespace
