// The rows of the 27 value tables. Texts are written in UTF-8 here and stored
// in code page 1251.
#include "Chartdevice.h"

#include "platform/Cp1251.h"

#include <initializer_list>

namespace {

// One table row as written in the source: a device code and its UTF-8 text, which Fill converts
// before storing.
struct Row {
    uint8_t code;
    const char* text; // UTF-8
};

// Replaces the table's content; clearing first lets a Fill method run again without doubling its
// rows. Rows are stored in the order listed, not sorted by code, and codes need not be contiguous,
// so a row's position is not its code: in FPhysicalSignalingCodes the row for code 6 sits at
// position 5.
void Fill(CHARTDevice::Table& table, std::initializer_list<Row> rows) {
    table.clear();
    for (const Row& row : rows)
        table.push_back({row.code, platform::Utf8ToCp1251(row.text)});
}

} // namespace

// ---- transfer function, physical signalling, profiles, relays, hold, sensor description ----

void CHARTDevice::FillTransferFunctions() {
    Fill(FTransferFunctions, {{0, "Линейная"}, {1, "Корнеизвлекающая"}});
}

void CHARTDevice::FillPhysicalSignalingCodes() {
    // Code 5 has no row; 6 follows 4 directly.
    Fill(FPhysicalSignalingCodes, {{0, "Bell 202 Current"},
                                   {1, "Bell 202 Voltage"},
                                   {2, "RS-485"},
                                   {3, "RS-232"},
                                   {4, "Wireless"},
                                   {6, "Special"}});
}

void CHARTDevice::FillProfiles() {
    Fill(FProfiles, {{0, "Давление"}, {1, "Расход"}, {2, "Уровень"}});
}

void CHARTDevice::FillSetpointRelayTypes() {
    Fill(FSetpointRelayTypes, {{0, "Выключено"}, {1, "На понижение"}, {2, "На повышение"}});
}

void CHARTDevice::FillAlarmRelayActivations() {
    Fill(FAlarmRelayActivations,
         {{0, "Не изменяется"}, {1, "Включено по ошибке"}, {2, "Выключено по ошибке"}});
}

void CHARTDevice::FillRelayTypes() {
    // Code 2 has no row: the table holds 0, 1 and 3.
    Fill(FRelayTypes, {{0, "Поляризованное"}, {1, "Оптоэлектронное"}, {3, "Нет"}});
}

void CHARTDevice::FillRelayPowerUpStates() {
    Fill(FRelayPowerUpStates, {{0, "Выключено"}, {1, "Включено"}});
}

void CHARTDevice::FillHoldTypes() {
    Fill(FHoldTypes, {{0, "Всегда"},
                      {1, "Удержание, затем низкий"},
                      {2, "Удержание, затем высокий"},
                      {3, "Удержание, затем двойной"}});
}

void CHARTDevice::FillSensorPolarities() {
    Fill(FSensorPolarities, {{0, "Прямая"}, {1, "Инверсная"}, {2, "Недоступна"}});
}

void CHARTDevice::FillSensorPrinciples() {
    Fill(FSensorPrinciples, {{0, "Резистивный"}, {1, "Емкостной"}, {2, "Мультисенсор"}});
}

void CHARTDevice::FillPressureSensorKinds() {
    Fill(FPressureSensorKinds, {{0, "ДА"}, {1, "ДИ"}, {2, "ДД"}, {3, "ДИВ"}, {4, "ДВ"}, {5, "ДГ"}});
}

void CHARTDevice::FillVisualSearchTypes() {
    // Listed as 1, 0, 2, so the row at position 0 has code 1.
    Fill(FVisualSearchTypes, {{1, "Включить"}, {0, "Выключить"}, {2, "Включить однократно"}});
}

// ---- units, sensor wiring, characteristics, input types ----
// Latin letters: C, F, K after the degree sign, "a=", the thermocouple grades,
// the leading R of the resistance inputs; every other letter is Cyrillic.

void CHARTDevice::FillUnits() {
    // Codes are listed in display order, not numeric order: 32, 33 and 35 come before 5, and 250
    // is last.
    Fill(FUnits, {{32, "°C"},           {33, "°F"},          {35, "°K"},      {5, "мм рт. ст."},
                  {7, "Бар"},           {8, "мБар"},         {10, "кгс/см2"}, {176, "кгс/м2"},
                  {11, "Па"},           {12, "кПа"},         {14, "Атм"},     {237, "МПа"},
                  {239, "мм вод. ст."}, {171, "м вод. ст."}, {39, "мА"},      {57, "%"},
                  {36, "мВ"},           {58, "В"},           {37, "Ом"},      {45, "м"},
                  {49, "мм"},           {250, "нет единиц"}});
}

void CHARTDevice::FillConnectionSchemes() {
    // The same two texts as FillConnectionSchemesC1025, under codes 7 and 8 instead of 2 and 3.
    Fill(FConnectionSchemes, {{7, "2-х проводная"}, {8, "3-х проводная"}});
}

void CHARTDevice::FillConnectionSchemesC1025() {
    Fill(FConnectionSchemesC1025, {{2, "2-х проводная"}, {3, "3-х проводная"}});
}

void CHARTDevice::FillSensorCharacteristics() {
    // Code 11 has no row; 12 is last.
    Fill(FSensorCharacteristics, {{0, "медь, a=0,00428"},
                                  {1, "медь, a=0,00426"},
                                  {2, "платина, a=0,00385"},
                                  {3, "платина, a=0,00391"},
                                  {4, "ТХА(K)"},
                                  {5, "ТЖК(J)"},
                                  {6, "ТХК(L)"},
                                  {7, "ТПП(S)"},
                                  {8, "ТПР(B)"},
                                  {9, "ТВР(A-1)"},
                                  {10, "ТНН(N)"},
                                  {12, "нет"}});
}

void CHARTDevice::FillSensorTypes() {
    // Codes 0 to 9 are always present. The two rows below are appended after Fill, because Fill
    // clears the table and would drop them.
    Fill(FSensorTypes, {{0, "0...100 мВ"},
                        {1, "-100...100 мВ"},
                        {2, "0...75 мВ"},
                        {3, "0...5 мА"},
                        {4, "0...20 мА"},
                        {5, "4...20 мА"},
                        {6, "ТП"},
                        {7, "R, 2-х проводка"},
                        {8, "R, 3-х проводка"},
                        {9, "Потенциометрический датчик"}});
    // With ExtendedSensorSet the table gets code 10 as its eleventh row, giving twelve rows in
    // all; without it there are eleven.
    if (ExtendedSensorSet)
        FSensorTypes.push_back({10, platform::Utf8ToCp1251("Уровень")});
    // Always the last row, whatever value NoSensorTypeCode holds. The text is converted here
    // because push_back bypasses Fill's conversion.
    FSensorTypes.push_back({NoSensorTypeCode, platform::Utf8ToCp1251("нет")});
}

// ---- outputs, alarms, indication, access, relay actions ----
// The final В of the voltage ranges is Cyrillic.

void CHARTDevice::FillOutputTypes() {
    // Each voltage range is followed by its reverse, so the listed codes run 7, 10, 8, 11, 9, 12.
    Fill(FOutputTypes, {{0, "0-5"},
                        {1, "4-20"},
                        {2, "5-0"},
                        {3, "20-4"},
                        {4, "Отключен"},
                        {5, "0-20"},
                        {6, "20-0"},
                        {7, "0.8-3.2В"},
                        {10, "3.2-0.8В"},
                        {8, "1.0-5.0В"},
                        {11, "5.0-1.0В"},
                        {9, "0.5-4.5В"},
                        {12, "4.5-0.5В"}});
}

void CHARTDevice::FillCurrentErrorLevels() {
    Fill(FCurrentErrorLevels, {{0, "низкий"}, {1, "высокий"}, {2, "выключен"}, {3, "двойной"}});
}

void CHARTDevice::FillAlarmSelections() {
    // The last three rows use codes 240 to 242, while FCurrentErrorLevels numbers its rows 0 to 3.
    Fill(FAlarmSelections,
         {{0, "высокий"}, {1, "низкий"}, {240, "выключен"}, {241, "двойной"}, {242, "удержание"}});
}

void CHARTDevice::FillIndicationRegimes() {
    Fill(FIndicationRegimes, {{0, "давление"}, {1, "% от диапазона"}, {2, "мА"}});
}

void CHARTDevice::FillIndicationRegimesExtended() {
    // Two texts of FIndicationRegimes reappear here under other codes (1 becomes 3, 2 becomes 4),
    // so the same code names different rows in the two tables.
    Fill(FIndicationRegimesExtended, {{0, "давление"},
                                      {1, "расход"},
                                      {2, "уровень"},
                                      {3, "% от диапазона"},
                                      {4, "мА"},
                                      {5, "В"}});
}

void CHARTDevice::FillMagneticReedAccess() {
    Fill(FMagneticReedAccess, {{0, "запрещено"}, {1, "разрешено"}});
}

void CHARTDevice::FillButtonAccess() {
    // The same rows as FMagneticReedAccess, kept as a separate table.
    Fill(FButtonAccess, {{0, "запрещено"}, {1, "разрешено"}});
}

void CHARTDevice::FillRelayTestModes() {
    Fill(FRelayTestModes, {{0, "Отключено"},
                           {1, "Включить реле"},
                           {2, "Выключить реле"},
                           {3, "Тест реле"},
                           {4, "Тест флага ошибки"}});
}

void CHARTDevice::FillRelayActions() {
    Fill(FRelayActions, {{0, "Отключено"}, {1, "Включение реле"}, {2, "Выключение реле"}});
}

void CHARTDevice::FillRelaySetTypes() {
    Fill(FRelaySetTypes, {{0, "Не отслеживается"},
                          {1, "На понижение"},
                          {2, "На повышение"},
                          {3, "Вне уставок"},
                          {4, "Между уставками"}});
}
