/*
 * Holds the two sensor code tables and builds a device type's list of code and name pairs from
 * them. BuildSensorCodeTable picks one table, drops the rows whose condition fails, gives the
 * user-defined row the caller's code, and converts each name to code page 1251. The two globals
 * below hold starting values only: the builder takes the user code as an argument.
 */
#include "SensorCodes.h"

#include "DevicePredicates.h"
#include "platform/Cp1251.h"

#include <algorithm>

uint8_t UserSensorClass = 10;
uint8_t UserSensorCode = 23;

namespace ombrel {

using C = SensorRowCondition;

// Row order is display order. The user-defined row's listed code is never output:
// BuildSensorCodeTable writes userSensorCode in its place.
const std::array<SensorCodeTableRow, 25> SensorCodeTableA = {{
    {0, "Pt100", C::Always},
    {1, "Pt50", C::Always},
    {2, "100П", C::Always},
    {3, "50П", C::Always},
    {4, "100М (a=0,00428)", C::Always},
    {5, "50М (a=0,00428)", C::Always},
    {6, "100М (a=0,00426)", C::Always},
    {7, "50М (a=0,00426)", C::Always},
    {8, "ТХА(K)", C::Always},
    {9, "ТЖК(J)", C::Always},
    {10, "ТХК(L)", C::Always},
    {11, "ТПП(S)", C::Always},
    {12, "ТПР(B)", C::Always},
    {13, "ТВР(A-1)", C::Always},
    {14, "ТНН(N)", C::Always},
    {15, "0...100 мВ", C::Always},
    {16, "-100...100 мВ", C::Always},
    {17, "0...75 мВ", C::Always},
    {18, "0...5 мА", C::NotE30D},
    {19, "0...20 мА", C::NotE30D},
    {20, "4...20 мА", C::NotE30D},
    {21, "0...320 Ом", C::Always},
    {22, "Потенциометр", C::Always},
    {23, "Уровень", C::ExtendedSetOnly},
    {0, "Пользовательский", C::UserDefined},
}};

// Every M of the copper rows is the Cyrillic letter but that of code 91,
// which is the Latin one (0x4D).
const std::array<SensorCodeTableRow, 16> SensorCodeTableB = {{
    {12, "Pt100", C::Always},
    {11, "Pt50", C::Always},
    {32, "100П", C::Always},
    {31, "50П", C::Always},
    {105, "100М (a=0,00428)", C::Always},
    {104, "50М (a=0,00428)", C::Always},
    {92, "100М (a=0,00426)", C::Always},
    {91, "50M (a=0,00426)", C::Always},
    {137, "ТХА(K)", C::Always},
    {136, "ТЖК(J)", C::Always},
    {142, "ТХК(L)", C::Always},
    {140, "ТПП(S)", C::Always},
    {131, "ТПР(B)", C::Always},
    {138, "ТНН(N)", C::Always},
    {129, "0...100 мВ", C::Always},
    {1, "0...320 Ом", C::Always},
}};

const std::array<uint32_t, 2> SensorTableBDeviceTypes = {kTypeE30E, kTypeF95F};

std::vector<SensorCode> BuildSensorCodeTable(uint32_t deviceType, bool extendedSensorSet,
                                             uint8_t userSensorCode) {
    // Table B applies only to the two listed types. With extendedSensorSet false, kTypeE30D gets
    // 25 - 3 - 1 = 21 rows of table A, any other table-A type gets 24, and both table-B types
    // always get 16.
    const bool tableB = std::find(SensorTableBDeviceTypes.begin(), SensorTableBDeviceTypes.end(),
                                  deviceType) != SensorTableBDeviceTypes.end();
    std::vector<SensorCode> rows;
    // A generic lambda, because the two tables are arrays of different sizes.
    auto append = [&](const auto& table) {
        for (const SensorCodeTableRow& row : table) {
            uint8_t code = row.code;
            // A continue inside this switch skips to the next table row, so no push_back happens
            // for a row whose condition fails.
            switch (row.condition) {
            case C::Always:
                break;
            case C::NotE30D:
                if (deviceType == kTypeE30D)
                    continue;
                break;
            case C::ExtendedSetOnly:
                if (!extendedSensorSet)
                    continue;
                break;
            case C::UserDefined:
                // The code comes from the argument, not from the UserSensorCode global, so the
                // caller decides which value the row gets.
                code = userSensorCode;
                break;
            }
            // The conversion runs on every build; the tables themselves keep their UTF-8 text.
            rows.push_back({code, platform::Utf8ToCp1251(row.name)});
        }
    };
    if (tableB)
        append(SensorCodeTableB);
    else
        append(SensorCodeTableA);
    return rows;
}

} // namespace ombrel
