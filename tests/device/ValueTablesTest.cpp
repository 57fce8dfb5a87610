// The 27 value tables, row by row and byte by byte, and the lookup rules.
// The expected rows are written here in code page 1251 bytes, independently of
// the tables' own source.
#include "Chartdevice.h"
#include "DeviceTestSupport.h"

#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One expected row: the code the device uses and its text as code page 1251 bytes, checked against
// a Table row's Code and Text.
struct ExpectedRow {
    uint8_t code;
    const char* text; // code page 1251
};

// Links a name for failure traces to the CHARTDevice member holding the table and to the member
// function that rebuilds it, so one loop can check and refill every table.
struct ExpectedTable {
    const char* name;
    // Used as device.*table to read the table, and compared by address to pick out FSensorTypes.
    CHARTDevice::Table CHARTDevice::*table;
    // Called as (device.*fill)(); the tests expect a second call to give the same rows, not to
    // append to them.
    void (CHARTDevice::*fill)();
    // Rows in the order the table must hold them; order matters because the index lookups read by
    // position.
    std::vector<ExpectedRow> rows;
};

// In the order of their descriptions; the input types with the level row,
// which only a table built with ExtendedSensorSet holds.
// clang-format off
const std::vector<ExpectedTable> kTables = {
    {"FTransferFunctions", &CHARTDevice::FTransferFunctions, &CHARTDevice::FillTransferFunctions, {
        {0, "\xCB\xE8\xED\xE5\xE9\xED\xE0\xFF"}, // Линейная
        {1, "\xCA\xEE\xF0\xED\xE5\xE8\xE7\xE2\xEB\xE5\xEA\xE0\xFE\xF9\xE0\xFF"}, // Корнеизвлекающая
    }},
    {"FPhysicalSignalingCodes", &CHARTDevice::FPhysicalSignalingCodes, &CHARTDevice::FillPhysicalSignalingCodes, {
        {0, "Bell 202 Current"}, // Bell 202 Current
        {1, "Bell 202 Voltage"}, // Bell 202 Voltage
        {2, "RS-485"}, // RS-485
        {3, "RS-232"}, // RS-232
        {4, "Wireless"}, // Wireless
        {6, "Special"}, // Special
    }},
    {"FProfiles", &CHARTDevice::FProfiles, &CHARTDevice::FillProfiles, {
        {0, "\xC4\xE0\xE2\xEB\xE5\xED\xE8\xE5"}, // Давление
        {1, "\xD0\xE0\xF1\xF5\xEE\xE4"}, // Расход
        {2, "\xD3\xF0\xEE\xE2\xE5\xED\xFC"}, // Уровень
    }},
    {"FSetpointRelayTypes", &CHARTDevice::FSetpointRelayTypes, &CHARTDevice::FillSetpointRelayTypes, {
        {0, "\xC2\xFB\xEA\xEB\xFE\xF7\xE5\xED\xEE"}, // Выключено
        {1, "\xCD\xE0 \xEF\xEE\xED\xE8\xE6\xE5\xED\xE8\xE5"}, // На понижение
        {2, "\xCD\xE0 \xEF\xEE\xE2\xFB\xF8\xE5\xED\xE8\xE5"}, // На повышение
    }},
    {"FAlarmRelayActivations", &CHARTDevice::FAlarmRelayActivations, &CHARTDevice::FillAlarmRelayActivations, {
        {0, "\xCD\xE5 \xE8\xE7\xEC\xE5\xED\xFF\xE5\xF2\xF1\xFF"}, // Не изменяется
        {1, "\xC2\xEA\xEB\xFE\xF7\xE5\xED\xEE \xEF\xEE \xEE\xF8\xE8\xE1\xEA\xE5"}, // Включено по ошибке
        {2, "\xC2\xFB\xEA\xEB\xFE\xF7\xE5\xED\xEE \xEF\xEE \xEE\xF8\xE8\xE1\xEA\xE5"}, // Выключено по ошибке
    }},
    {"FRelayTypes", &CHARTDevice::FRelayTypes, &CHARTDevice::FillRelayTypes, {
        {0, "\xCF\xEE\xEB\xFF\xF0\xE8\xE7\xEE\xE2\xE0\xED\xED\xEE\xE5"}, // Поляризованное
        {1, "\xCE\xEF\xF2\xEE\xFD\xEB\xE5\xEA\xF2\xF0\xEE\xED\xED\xEE\xE5"}, // Оптоэлектронное
        {3, "\xCD\xE5\xF2"}, // Нет
    }},
    {"FRelayPowerUpStates", &CHARTDevice::FRelayPowerUpStates, &CHARTDevice::FillRelayPowerUpStates, {
        {0, "\xC2\xFB\xEA\xEB\xFE\xF7\xE5\xED\xEE"}, // Выключено
        {1, "\xC2\xEA\xEB\xFE\xF7\xE5\xED\xEE"}, // Включено
    }},
    {"FHoldTypes", &CHARTDevice::FHoldTypes, &CHARTDevice::FillHoldTypes, {
        {0, "\xC2\xF1\xE5\xE3\xE4\xE0"}, // Всегда
        {1, "\xD3\xE4\xE5\xF0\xE6\xE0\xED\xE8\xE5, \xE7\xE0\xF2\xE5\xEC \xED\xE8\xE7\xEA\xE8\xE9"}, // Удержание, затем низкий
        {2, "\xD3\xE4\xE5\xF0\xE6\xE0\xED\xE8\xE5, \xE7\xE0\xF2\xE5\xEC \xE2\xFB\xF1\xEE\xEA\xE8\xE9"}, // Удержание, затем высокий
        {3, "\xD3\xE4\xE5\xF0\xE6\xE0\xED\xE8\xE5, \xE7\xE0\xF2\xE5\xEC \xE4\xE2\xEE\xE9\xED\xEE\xE9"}, // Удержание, затем двойной
    }},
    {"FSensorPolarities", &CHARTDevice::FSensorPolarities, &CHARTDevice::FillSensorPolarities, {
        {0, "\xCF\xF0\xFF\xEC\xE0\xFF"}, // Прямая
        {1, "\xC8\xED\xE2\xE5\xF0\xF1\xED\xE0\xFF"}, // Инверсная
        {2, "\xCD\xE5\xE4\xEE\xF1\xF2\xF3\xEF\xED\xE0"}, // Недоступна
    }},
    {"FSensorPrinciples", &CHARTDevice::FSensorPrinciples, &CHARTDevice::FillSensorPrinciples, {
        {0, "\xD0\xE5\xE7\xE8\xF1\xF2\xE8\xE2\xED\xFB\xE9"}, // Резистивный
        {1, "\xC5\xEC\xEA\xEE\xF1\xF2\xED\xEE\xE9"}, // Емкостной
        {2, "\xCC\xF3\xEB\xFC\xF2\xE8\xF1\xE5\xED\xF1\xEE\xF0"}, // Мультисенсор
    }},
    {"FPressureSensorKinds", &CHARTDevice::FPressureSensorKinds, &CHARTDevice::FillPressureSensorKinds, {
        {0, "\xC4\xC0"}, // ДА
        {1, "\xC4\xC8"}, // ДИ
        {2, "\xC4\xC4"}, // ДД
        {3, "\xC4\xC8\xC2"}, // ДИВ
        {4, "\xC4\xC2"}, // ДВ
        {5, "\xC4\xC3"}, // ДГ
    }},
    {"FVisualSearchTypes", &CHARTDevice::FVisualSearchTypes, &CHARTDevice::FillVisualSearchTypes, {
        {1, "\xC2\xEA\xEB\xFE\xF7\xE8\xF2\xFC"}, // Включить
        {0, "\xC2\xFB\xEA\xEB\xFE\xF7\xE8\xF2\xFC"}, // Выключить
        {2, "\xC2\xEA\xEB\xFE\xF7\xE8\xF2\xFC \xEE\xE4\xED\xEE\xEA\xF0\xE0\xF2\xED\xEE"}, // Включить однократно
    }},
    {"FUnits", &CHARTDevice::FUnits, &CHARTDevice::FillUnits, {
        {32, "\xB0""C"}, // °C
        {33, "\xB0""F"}, // °F
        {35, "\xB0K"}, // °K
        {5, "\xEC\xEC \xF0\xF2. \xF1\xF2."}, // мм рт. ст.
        {7, "\xC1\xE0\xF0"}, // Бар
        {8, "\xEC\xC1\xE0\xF0"}, // мБар
        {10, "\xEA\xE3\xF1/\xF1\xEC""2"}, // кгс/см2
        {176, "\xEA\xE3\xF1/\xEC""2"}, // кгс/м2
        {11, "\xCF\xE0"}, // Па
        {12, "\xEA\xCF\xE0"}, // кПа
        {14, "\xC0\xF2\xEC"}, // Атм
        {237, "\xCC\xCF\xE0"}, // МПа
        {239, "\xEC\xEC \xE2\xEE\xE4. \xF1\xF2."}, // мм вод. ст.
        {171, "\xEC \xE2\xEE\xE4. \xF1\xF2."}, // м вод. ст.
        {39, "\xEC\xC0"}, // мА
        {57, "%"}, // %
        {36, "\xEC\xC2"}, // мВ
        {58, "\xC2"}, // В
        {37, "\xCE\xEC"}, // Ом
        {45, "\xEC"}, // м
        {49, "\xEC\xEC"}, // мм
        {250, "\xED\xE5\xF2 \xE5\xE4\xE8\xED\xE8\xF6"}, // нет единиц
    }},
    {"FConnectionSchemes", &CHARTDevice::FConnectionSchemes, &CHARTDevice::FillConnectionSchemes, {
        {7, "2-\xF5 \xEF\xF0\xEE\xE2\xEE\xE4\xED\xE0\xFF"}, // 2-х проводная
        {8, "3-\xF5 \xEF\xF0\xEE\xE2\xEE\xE4\xED\xE0\xFF"}, // 3-х проводная
    }},
    {"FConnectionSchemesC1025", &CHARTDevice::FConnectionSchemesC1025, &CHARTDevice::FillConnectionSchemesC1025, {
        {2, "2-\xF5 \xEF\xF0\xEE\xE2\xEE\xE4\xED\xE0\xFF"}, // 2-х проводная
        {3, "3-\xF5 \xEF\xF0\xEE\xE2\xEE\xE4\xED\xE0\xFF"}, // 3-х проводная
    }},
    {"FSensorCharacteristics", &CHARTDevice::FSensorCharacteristics, &CHARTDevice::FillSensorCharacteristics, {
        {0, "\xEC\xE5\xE4\xFC, a=0,00428"}, // медь, a=0,00428
        {1, "\xEC\xE5\xE4\xFC, a=0,00426"}, // медь, a=0,00426
        {2, "\xEF\xEB\xE0\xF2\xE8\xED\xE0, a=0,00385"}, // платина, a=0,00385
        {3, "\xEF\xEB\xE0\xF2\xE8\xED\xE0, a=0,00391"}, // платина, a=0,00391
        {4, "\xD2\xD5\xC0(K)"}, // ТХА(K)
        {5, "\xD2\xC6\xCA(J)"}, // ТЖК(J)
        {6, "\xD2\xD5\xCA(L)"}, // ТХК(L)
        {7, "\xD2\xCF\xCF(S)"}, // ТПП(S)
        {8, "\xD2\xCF\xD0(B)"}, // ТПР(B)
        {9, "\xD2\xC2\xD0(A-1)"}, // ТВР(A-1)
        {10, "\xD2\xCD\xCD(N)"}, // ТНН(N)
        {12, "\xED\xE5\xF2"}, // нет
    }},
    {"FSensorTypes", &CHARTDevice::FSensorTypes, &CHARTDevice::FillSensorTypes, {
        {0, "0...100 \xEC\xC2"}, // 0...100 мВ
        {1, "-100...100 \xEC\xC2"}, // -100...100 мВ
        {2, "0...75 \xEC\xC2"}, // 0...75 мВ
        {3, "0...5 \xEC\xC0"}, // 0...5 мА
        {4, "0...20 \xEC\xC0"}, // 0...20 мА
        {5, "4...20 \xEC\xC0"}, // 4...20 мА
        {6, "\xD2\xCF"}, // ТП
        {7, "R, 2-\xF5 \xEF\xF0\xEE\xE2\xEE\xE4\xEA\xE0"}, // R, 2-х проводка
        {8, "R, 3-\xF5 \xEF\xF0\xEE\xE2\xEE\xE4\xEA\xE0"}, // R, 3-х проводка
        {9, "\xCF\xEE\xF2\xE5\xED\xF6\xE8\xEE\xEC\xE5\xF2\xF0\xE8\xF7\xE5\xF1\xEA\xE8\xE9 \xE4\xE0\xF2\xF7\xE8\xEA"}, // Потенциометрический датчик
        {10, "\xD3\xF0\xEE\xE2\xE5\xED\xFC"}, // Уровень
        {0, "\xED\xE5\xF2"}, // нет
    }},
    {"FOutputTypes", &CHARTDevice::FOutputTypes, &CHARTDevice::FillOutputTypes, {
        {0, "0-5"}, // 0-5
        {1, "4-20"}, // 4-20
        {2, "5-0"}, // 5-0
        {3, "20-4"}, // 20-4
        {4, "\xCE\xF2\xEA\xEB\xFE\xF7\xE5\xED"}, // Отключен
        {5, "0-20"}, // 0-20
        {6, "20-0"}, // 20-0
        {7, "0.8-3.2\xC2"}, // 0.8-3.2В
        {10, "3.2-0.8\xC2"}, // 3.2-0.8В
        {8, "1.0-5.0\xC2"}, // 1.0-5.0В
        {11, "5.0-1.0\xC2"}, // 5.0-1.0В
        {9, "0.5-4.5\xC2"}, // 0.5-4.5В
        {12, "4.5-0.5\xC2"}, // 4.5-0.5В
    }},
    {"FCurrentErrorLevels", &CHARTDevice::FCurrentErrorLevels, &CHARTDevice::FillCurrentErrorLevels, {
        {0, "\xED\xE8\xE7\xEA\xE8\xE9"}, // низкий
        {1, "\xE2\xFB\xF1\xEE\xEA\xE8\xE9"}, // высокий
        {2, "\xE2\xFB\xEA\xEB\xFE\xF7\xE5\xED"}, // выключен
        {3, "\xE4\xE2\xEE\xE9\xED\xEE\xE9"}, // двойной
    }},
    {"FAlarmSelections", &CHARTDevice::FAlarmSelections, &CHARTDevice::FillAlarmSelections, {
        {0, "\xE2\xFB\xF1\xEE\xEA\xE8\xE9"}, // высокий
        {1, "\xED\xE8\xE7\xEA\xE8\xE9"}, // низкий
        {240, "\xE2\xFB\xEA\xEB\xFE\xF7\xE5\xED"}, // выключен
        {241, "\xE4\xE2\xEE\xE9\xED\xEE\xE9"}, // двойной
        {242, "\xF3\xE4\xE5\xF0\xE6\xE0\xED\xE8\xE5"}, // удержание
    }},
    {"FIndicationRegimes", &CHARTDevice::FIndicationRegimes, &CHARTDevice::FillIndicationRegimes, {
        {0, "\xE4\xE0\xE2\xEB\xE5\xED\xE8\xE5"}, // давление
        {1, "% \xEE\xF2 \xE4\xE8\xE0\xEF\xE0\xE7\xEE\xED\xE0"}, // % от диапазона
        {2, "\xEC\xC0"}, // мА
    }},
    {"FIndicationRegimesExtended", &CHARTDevice::FIndicationRegimesExtended, &CHARTDevice::FillIndicationRegimesExtended, {
        {0, "\xE4\xE0\xE2\xEB\xE5\xED\xE8\xE5"}, // давление
        {1, "\xF0\xE0\xF1\xF5\xEE\xE4"}, // расход
        {2, "\xF3\xF0\xEE\xE2\xE5\xED\xFC"}, // уровень
        {3, "% \xEE\xF2 \xE4\xE8\xE0\xEF\xE0\xE7\xEE\xED\xE0"}, // % от диапазона
        {4, "\xEC\xC0"}, // мА
        {5, "\xC2"}, // В
    }},
    {"FMagneticReedAccess", &CHARTDevice::FMagneticReedAccess, &CHARTDevice::FillMagneticReedAccess, {
        {0, "\xE7\xE0\xEF\xF0\xE5\xF9\xE5\xED\xEE"}, // запрещено
        {1, "\xF0\xE0\xE7\xF0\xE5\xF8\xE5\xED\xEE"}, // разрешено
    }},
    {"FButtonAccess", &CHARTDevice::FButtonAccess, &CHARTDevice::FillButtonAccess, {
        {0, "\xE7\xE0\xEF\xF0\xE5\xF9\xE5\xED\xEE"}, // запрещено
        {1, "\xF0\xE0\xE7\xF0\xE5\xF8\xE5\xED\xEE"}, // разрешено
    }},
    {"FRelayTestModes", &CHARTDevice::FRelayTestModes, &CHARTDevice::FillRelayTestModes, {
        {0, "\xCE\xF2\xEA\xEB\xFE\xF7\xE5\xED\xEE"}, // Отключено
        {1, "\xC2\xEA\xEB\xFE\xF7\xE8\xF2\xFC \xF0\xE5\xEB\xE5"}, // Включить реле
        {2, "\xC2\xFB\xEA\xEB\xFE\xF7\xE8\xF2\xFC \xF0\xE5\xEB\xE5"}, // Выключить реле
        {3, "\xD2\xE5\xF1\xF2 \xF0\xE5\xEB\xE5"}, // Тест реле
        {4, "\xD2\xE5\xF1\xF2 \xF4\xEB\xE0\xE3\xE0 \xEE\xF8\xE8\xE1\xEA\xE8"}, // Тест флага ошибки
    }},
    {"FRelayActions", &CHARTDevice::FRelayActions, &CHARTDevice::FillRelayActions, {
        {0, "\xCE\xF2\xEA\xEB\xFE\xF7\xE5\xED\xEE"}, // Отключено
        {1, "\xC2\xEA\xEB\xFE\xF7\xE5\xED\xE8\xE5 \xF0\xE5\xEB\xE5"}, // Включение реле
        {2, "\xC2\xFB\xEA\xEB\xFE\xF7\xE5\xED\xE8\xE5 \xF0\xE5\xEB\xE5"}, // Выключение реле
    }},
    {"FRelaySetTypes", &CHARTDevice::FRelaySetTypes, &CHARTDevice::FillRelaySetTypes, {
        {0, "\xCD\xE5 \xEE\xF2\xF1\xEB\xE5\xE6\xE8\xE2\xE0\xE5\xF2\xF1\xFF"}, // Не отслеживается
        {1, "\xCD\xE0 \xEF\xEE\xED\xE8\xE6\xE5\xED\xE8\xE5"}, // На понижение
        {2, "\xCD\xE0 \xEF\xEE\xE2\xFB\xF8\xE5\xED\xE8\xE5"}, // На повышение
        {3, "\xC2\xED\xE5 \xF3\xF1\xF2\xE0\xE2\xEE\xEA"}, // Вне уставок
        {4, "\xCC\xE5\xE6\xE4\xF3 \xF3\xF1\xF2\xE0\xE2\xEA\xE0\xEC\xE8"}, // Между уставками
    }},
};
// clang-format on

constexpr const char* kLevelRow = "\xD3\xF0\xEE\xE2\xE5\xED\xFC"; // Уровень

// The size is asserted first so the loop never indexes past the end of a shorter table.
// SCOPED_TRACE adds the row position to any failure.
void ExpectRows(const CHARTDevice::Table& actual, const std::vector<ExpectedRow>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].Code, expected[i].code);
        // The text is wrapped in std::string so the bytes are compared, not the pointers.
        EXPECT_EQ(actual[i].Text, std::string(expected[i].text));
    }
}

// Finds the expected sensor-type rows by member address rather than by position in kTables, so
// reordering the list does not affect it.
const std::vector<ExpectedRow>& SensorTypeRows() {
    for (const ExpectedTable& t : kTables)
        if (t.table == &CHARTDevice::FSensorTypes)
            return t.rows;
    // A function-local static, so the returned reference stays valid after the call. It is reached
    // only if no entry matched, and then the later size checks fail instead of reading a dangling
    // object.
    static const std::vector<ExpectedRow> none;
    return none;
}

// Takes the rows by value and removes every row whose bytes equal kLevelRow. The 12 expected
// sensor-type rows become the 11 a table built with ExtendedSensorSet at 0 holds.
std::vector<ExpectedRow> WithoutLevelRow(std::vector<ExpectedRow> rows) {
    std::erase_if(rows, [](const ExpectedRow& r) { return std::string(r.text) == kLevelRow; });
    return rows;
}

// The fixture clears the global ExtendedSensorSet after every test, so a test that sets it cannot
// change how devices in later tests build FSensorTypes. The flag is cleared before the base
// TearDown restores the notifier.
class ValueTables : public devicetest::IsolatedDataFolder {
protected:
    void TearDown() override {
        ExtendedSensorSet = 0;
        IsolatedDataFolder::TearDown();
    }
};

} // namespace

// The first pass checks the rows built by the constructor. Each table is refilled right after its
// check, so the second pass shows that a repeated fill gives the same rows and does not add a
// copy.
TEST_F(ValueTables, EveryTableHoldsItsRowsInOrderAndRefillingRepeatsThem) {
    // Fixes the number of tables, so adding or dropping an entry in kTables requires changing this
    // count.
    ASSERT_EQ(kTables.size(), 27u);
    // The flag is cleared before the device is built, because construction reads ExtendedSensorSet
    // when it builds FSensorTypes.
    ExtendedSensorSet = 0;
    CHARTDevice device;
    for (int pass = 0; pass < 2; ++pass) {
        for (const ExpectedTable& t : kTables) {
            SCOPED_TRACE(t.name);
            // Only FSensorTypes depends on the flag; with the flag at 0 its expected rows lose the
            // level row, 12 minus 1 giving 11.
            const bool sensorTypes = t.table == &CHARTDevice::FSensorTypes;
            ExpectRows(device.*t.table, sensorTypes ? WithoutLevelRow(t.rows) : t.rows);
            (device.*t.fill)(); // the second pass sees each table filled twice
        }
    }
}

// The test relies on the flag being 0 at its start, which the ValueTables TearDown restores after
// every test.
TEST_F(ValueTables, LevelRowFollowsTheExtendedSensorSetFlag) {
    CHARTDevice device;
    EXPECT_EQ(device.FSensorTypes.size(), 11u);
    // Code 10 belongs only to the level row, so without that row the lookup finds nothing and
    // returns an empty string.
    EXPECT_EQ(device.SensorTypeCodeToText(10), "");

    // Setting the flag alone does not change an existing device; only a refill or a new
    // construction picks it up.
    ExtendedSensorSet = 1;
    device.FillSensorTypes();
    // With the flag set, the table holds all 12 expected rows, with the level row at index 10
    // before the trailing row.
    ExpectRows(device.FSensorTypes, SensorTypeRows());
    EXPECT_EQ(device.SensorTypeCodeToText(10), kLevelRow);
    // Index 11 is now the last row, which shares code 0 with the first row. It can be reached only
    // by index, because a code lookup for 0 returns the first match.
    EXPECT_EQ(device.SensorTypeIndexToText(11), platform::Utf8ToCp1251("нет"));

    // Shows that construction, not only FillSensorTypes, reads the flag.
    CHARTDevice temporary; // built while the flag is set
    EXPECT_EQ(temporary.FSensorTypes.size(), 12u);

    // Clearing the flag and refilling drops the level row again, so each fill rebuilds the table
    // from scratch.
    ExtendedSensorSet = 0;
    device.FillSensorTypes();
    EXPECT_EQ(device.FSensorTypes.size(), 11u);
}

TEST_F(ValueTables, Lookups) {
    // Built with the flag at 0, so FSensorTypes has 11 rows and index 10 is its last row. The
    // lookups are called on a const device.
    const CHARTDevice d;
    // Tables hold code page 1251 text, so the expected strings are converted from UTF-8 before
    // comparison.
    auto cp = [](const char* utf8) { return platform::Utf8ToCp1251(utf8); };
    // 0xFFFFFFFF is -1 read as unsigned. Index lookups must treat it as out of range and give ""
    // or 255.
    const uint32_t noSelection = 0xFFFFFFFF; // a combo box's -1

    // Every actual value is computed while the array is initialised, before any EXPECT runs; the
    // label is printed with a failure.
    struct TextCase {
        const char* what;
        std::string actual;
        std::string expected;
    } texts[] = {
        {"code twice: first row", d.SensorTypeCodeToText(0), cp("0...100 мВ")},
        {"last row shares code 0", d.SensorTypeIndexToText(10), cp("нет")},
        {"missing unit code", d.UnitCodeToText(6), ""},
        {"Latin K after the degree", d.UnitCodeToText(35), cp("°K")},
        {"no-units row", d.UnitCodeToText(250), cp("нет единиц")},
        {"unit index at the count", d.UnitIndexToText(22), ""},
        {"no selection", d.UnitIndexToText(noSelection), ""},
        {"position 0 is code 1", d.VisualSearchTypeIndexToText(0), cp("Включить")},
        {"relay kind 2 has no row", d.RelayTypeCodeToText(2), ""},
        {"signalling 6", d.PhysicalSignalingCodeToText(6), "Special"},
        {"signalling 5 has no row", d.PhysicalSignalingCodeToText(5), ""},
        {"output type 13", d.OutputTypeCodeToText(13), ""},
        {"output type 10 by code", d.OutputTypeCodeToText(10), cp("3.2-0.8В")},
        {"selection code 2", d.AlarmSelectionCodeToText(2), ""},
        {"level code 240", d.CurrentErrorLevelCodeToText(240), ""},
        {"extended regime 6", d.IndicationRegimeExtendedIndexToText(6), ""},
        {"button position 2", d.ButtonAccessIndexToText(2), ""},
        {"characteristic 11", d.SensorCharacteristicCodeToText(11), ""},
        {"characteristic 12", d.SensorCharacteristicCodeToText(12), cp("нет")},
    };
    // A missing row gives an empty string in several ways. A code can have no row (unit 6, relay
    // kind 2, signalling 5, output 13, characteristic 11). An index can equal the row count (unit
    // 22 of 22 rows, extended regime 6 of 6, button 2 of 2). A code can belong to another table's
    // numbering (selection code 2, level code 240).
    for (const TextCase& c : texts)
        EXPECT_EQ(c.actual, c.expected) << c.what;

    // Text-to-code lookups return 255 when no row matches. Matching is an exact byte comparison in
    // code page 1251, so a lower-case first letter, a trailing blank, UTF-8 bytes, a Latin B for
    // the Cyrillic one or a superscript two all give 255.
    struct CodeCase {
        const char* what;
        int actual;
        int expected;
    } codes[] = {
        {"none of input types", d.SensorTypeTextToCode(cp("нет")), 0},
        {"profile", d.ProfileTextToCode(cp("Давление")), 0},
        {"small first letter", d.ProfileTextToCode(cp("давление")), 255},
        {"trailing blank", d.ProfileTextToCode(cp("Давление ")), 255},
        {"empty text", d.ProfileTextToCode(""), 255},
        {"UTF-8 is not the tables' code page", d.UnitTextToCode("мА"), 255},
        {"wiring by coefficient block", d.ConnectionSchemeTextToCode(cp("2-х проводная")), 7},
        {"wiring by command 1025", d.ConnectionSchemeC1025TextToCode(cp("2-х проводная")), 2},
        {"high in own codes", d.CurrentErrorLevelTextToCode(cp("высокий")), 1},
        {"high in selection codes", d.AlarmSelectionTextToCode(cp("высокий")), 0},
        {"hold", d.AlarmSelectionTextToCode(cp("удержание")), 242},
        {"hold has no own code", d.CurrentErrorLevelTextToCode(cp("удержание")), 255},
        {"mA as unit", d.UnitTextToCode(cp("мА")), 39},
        {"mA as regime", d.IndicationRegimeTextToCode(cp("мА")), 2},
        {"mA as extended regime", d.IndicationRegimeExtendedTextToCode(cp("мА")), 4},
        {"squawk on", d.VisualSearchTypeTextToCode(cp("Включить")), 1},
        {"squawk off", d.VisualSearchTypeTextToCode(cp("Выключить")), 0},
        {"Latin B in a voltage range", d.OutputTypeTextToCode("1.0-5.0B"), 255},
        {"output off", d.OutputTypeTextToCode(cp("Отключен")), 4},
        {"relay action reads Отключено", d.RelayActionTextToCode(cp("Отключен")), 255},
        {"superscript two", d.UnitTextToCode(cp("кгс/см²")), 255},
        {"set-point off", d.SetpointRelayTypeTextToCode(cp("Выключено")), 0},
        {"power-up off", d.RelayPowerUpStateTextToCode(cp("Выключено")), 0},
        {"first unit", d.UnitIndexToCode(0), 32},
        {"last unit", d.UnitIndexToCode(21), 250},
        {"unit at the count", d.UnitIndexToCode(22), 255},
        {"unit without selection", d.UnitIndexToCode(noSelection), 255},
        {"transfer function 1", d.TransferFunctionIndexToCode(1), 1},
        {"transfer function at the count", d.TransferFunctionIndexToCode(2), 255},
    };
    // The same text maps to different codes in different tables: the mA text gives 39 as a unit, 2
    // as a regime and 4 as an extended regime. Each lookup must therefore search only its own
    // table. Index lookups read the position, so visual-search index 0 gives code 1 because that
    // row comes first.
    for (const CodeCase& c : codes)
        EXPECT_EQ(c.actual, c.expected) << c.what;

    // A default-constructed Table is empty, and each static lookup must give "" or 255 for it
    // rather than read a row.
    const CHARTDevice::Table empty;
    EXPECT_EQ(CHARTDevice::CodeToTextIn(empty, 0), "");
    EXPECT_EQ(CHARTDevice::TextToCodeIn(empty, ""), 255);
    EXPECT_EQ(CHARTDevice::IndexToTextIn(empty, 0), "");
    EXPECT_EQ(CHARTDevice::IndexToCodeIn(empty, 0), 255);
}
