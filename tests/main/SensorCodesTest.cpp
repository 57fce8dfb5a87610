// The sensor code tables: rows by device type and sensor set, the two code
// spaces, and the table and sensor box of the selected device.
#include "SensorCodes.h"
#include "PanelsTestAccess.h"
#include "ParametersPage.h"
#include "TextCodec.h"

#include "platform/Cp1251.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

using ombrel::BuildSensorCodeTable;
using ombrel::SensorCode;

// Collects only the code of each row, in table order, so a whole table can be compared with one
// expected list.
std::vector<int> Codes(const std::vector<SensorCode>& rows) {
    std::vector<int> codes;
    for (const SensorCode& r : rows)
        codes.push_back(r.code);
    return codes;
}

// Returns the first row's name with that code, converted from code page 1251 to UTF-8, or an empty
// string when no row has the code.
std::string NameOf(const std::vector<SensorCode>& rows, uint8_t code) {
    for (const SensorCode& r : rows)
        if (r.code == code)
            return platform::Cp1251ToUtf8(r.name);
    return {};
}

// Both ends are included, so Range(0, 17) gives 18 values; from greater than to gives an empty
// vector.
std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST(SensorCodes, RowsByDeviceTypeAndSensorSet) {
    struct Case {
        uint32_t type;
        bool extended;
        uint8_t userCode;
        std::vector<int> codes;
    };
    // 0 to 17 followed by 21, 22 and 23: 21 codes, with 18 to 20 left out.
    std::vector<int> e30d = Range(0, 17);
    e30d.insert(e30d.end(), {21, 22, 23});
    // Range(0, 22) plus the user code 23 gives 0 to 23 in order, 24 rows.
    std::vector<int> ordinary = Range(0, 22);
    ordinary.push_back(23);
    // With the extended set, code 23 stays an ordinary row and the user code 24 follows it, giving
    // 25 rows.
    std::vector<int> extended = Range(0, 23);
    extended.push_back(24);
    // Table B is expected in this order, not sorted by code, so its index 7 is code 91 and index 6
    // is code 92.
    const std::vector<int> tableB{12,  11,  32,  31,  105, 104, 92,  91,
                                  137, 136, 142, 140, 131, 138, 129, 1};
    const Case cases[] = {
        {0xE30D, false, 23, e30d},     {0xE19A, false, 23, ordinary}, {0xE19A, true, 24, extended},
        {0xE0CA, false, 23, ordinary}, {0xE30E, false, 23, tableB},   {0xF95F, true, 24, tableB},
    };
    for (const Case& c : cases) {
        // The user code passed here must match the last expected code, 23 for the ordinary set and
        // 24 for the extended one.
        const std::vector<SensorCode> rows = BuildSensorCodeTable(c.type, c.extended, c.userCode);
        EXPECT_EQ(Codes(rows), c.codes) << std::hex << c.type << " " << c.extended;
    }

    // One code, different sensors in the two code spaces.
    const auto a = BuildSensorCodeTable(0xE19A, false, 23);
    const auto aExtended = BuildSensorCodeTable(0xE19A, true, 24);
    const auto b = BuildSensorCodeTable(0xE30E, false, 23);
    EXPECT_EQ(NameOf(a, 1), "Pt50");
    EXPECT_EQ(NameOf(b, 1), "0...320 Ом");
    EXPECT_EQ(NameOf(a, 23), "Пользовательский");
    EXPECT_EQ(NameOf(aExtended, 23), "Уровень");
    EXPECT_EQ(NameOf(aExtended, 24), "Пользовательский");
    // Table B has no row with code 23, so NameOf falls through to its empty result.
    EXPECT_EQ(NameOf(b, 23), "");
    for (const char* absent : {"ТВР(A-1)", "-100...100 мВ", "0...75 мВ", "0...5 мА", "0...20 мА",
                               "4...20 мА", "Потенциометр", "Пользовательский", "Уровень"})
        for (const SensorCode& r : b)
            EXPECT_NE(platform::Cp1251ToUtf8(r.name), absent);

    // Names are stored in code page 1251: the copper rows' M is Cyrillic
    // (0xCC), but code 91 of table B has the Latin M (0x4D).
    EXPECT_EQ(a[7].name, std::string("50\xCC (a=0,00426)"));
    EXPECT_EQ(b[7].code, 91);
    EXPECT_EQ(b[7].name, std::string("50M (a=0,00426)"));
    EXPECT_EQ(b[6].name, std::string("100\xCC (a=0,00426)"));
    EXPECT_EQ(a[8].name, platform::Utf8ToCp1251("ТХА(K)"));
    // Within one table every code and every name occurs once.
    for (const auto* table : {&a, &aExtended, &b}) {
        // Every pair is compared once, with j starting after i, so each duplicate code or name
        // fails separately.
        for (std::size_t i = 0; i < table->size(); ++i)
            for (std::size_t j = i + 1; j < table->size(); ++j) {
                EXPECT_NE((*table)[i].code, (*table)[j].code);
                EXPECT_NE((*table)[i].name, (*table)[j].name);
            }
    }
}

namespace {
class SensorCodesWindowTest : public panelstest::WindowFixture {
protected:
    // Puts back the sensor-set globals the test changes (0, 10, 23), so later tests start with the
    // ordinary set and user code 23.
    void TearDown() override {
        ExtendedSensorSet = 0;
        UserSensorClass = 10;
        UserSensorCode = 23;
        panelstest::WindowFixture::TearDown();
    }
};
} // namespace

TEST_F(SensorCodesWindowTest, TableAndSensorBoxOfTheSelectedDevice) {
    TTMainForm& form = Create();
    PanelsTestAccess access(form);
    // With no device selected, the table and the box stay empty, a name lookup gives "", and a
    // code lookup gives 255.
    EXPECT_TRUE(access.SensorCodes().empty());
    EXPECT_EQ(form.ParametersPage()->TcmbxDeviceType->count(), 0);
    EXPECT_EQ(form.SensorCodeName(0), "");
    EXPECT_EQ(form.SensorCodeOfName("Pt100"), 255);

    // The device of line 0 (its type unknown without the library: table A).
    access.Device(4).FListIndex = 0;
    // Row 0 is the list index stored in slot 4; row 1, "other", matches no slot.
    form.TlbxDevicesList->addItems({"04", "other"});
    form.TlbxDevicesList->setCurrentRow(0);
    ExtendedSensorSet = 1;
    UserSensorClass = 11;
    UserSensorCode = 24;
    form.BuildSensorCodes();
    // 25 rows are the extended set with user code 24: codes 0 to 24.
    ASSERT_EQ(access.SensorCodes().size(), 25u);
    ASSERT_EQ(form.ParametersPage()->TcmbxDeviceType->count(), 25);
    // The rebuilt box has no selection until one is made.
    EXPECT_EQ(form.ParametersPage()->TcmbxDeviceType->currentIndex(), -1);
    EXPECT_EQ(form.ParametersPage()->TcmbxDeviceType->itemText(0), "Pt100");
    EXPECT_EQ(form.ParametersPage()->TcmbxDeviceType->itemText(23), "Уровень");
    EXPECT_EQ(form.ParametersPage()->TcmbxDeviceType->itemText(24), "Пользовательский");
    EXPECT_EQ(FromCp1251(form.SensorCodeName(23)), "Уровень");
    EXPECT_EQ(form.SensorCodeOfName(ToCp1251("Пользовательский")), 24);
    // The lookup compares names exactly, so a lowercase first letter finds nothing and gives 255.
    EXPECT_EQ(form.SensorCodeOfName(ToCp1251("пользовательский")), 255);
    EXPECT_EQ(form.SensorCodeName(99), "");

    // Rebuilt whole for the next device.
    form.ParametersPage()->TcmbxDeviceType->setCurrentIndex(3);
    // Index 3 was selected just before; the rebuild must still clear it to -1, and the ordinary
    // set shrinks the table to 24 rows.
    ExtendedSensorSet = 0;
    UserSensorCode = 23;
    form.BuildSensorCodes();
    EXPECT_EQ(access.SensorCodes().size(), 24u);
    EXPECT_EQ(form.ParametersPage()->TcmbxDeviceType->count(), 24);
    EXPECT_EQ(form.ParametersPage()->TcmbxDeviceType->currentIndex(), -1);
    EXPECT_EQ(FromCp1251(form.SensorCodeName(23)), "Пользовательский");

    // A line with no device slot changes neither the table nor the box.
    form.TlbxDevicesList->setCurrentRow(1);
    ExtendedSensorSet = 1;
    form.BuildSensorCodes();
    // Had the table been rebuilt with ExtendedSensorSet set to 1, it would hold 25 rows; 24 shows
    // it was left as it was.
    EXPECT_EQ(access.SensorCodes().size(), 24u);
    EXPECT_EQ(form.ParametersPage()->TcmbxDeviceType->count(), 24);
}
