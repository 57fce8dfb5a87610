// The program's texts for error codes and the texts of a device's answer.
#include "Chartdevice.h"
#include "DeviceTestSupport.h"

#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <cstring>

// Each known code must give its text converted from UTF-8 to code page 1251, so the comparison is
// byte for byte against what ErrorCodeText returns. The hex code is streamed into the failure
// message so a mismatch names the code.
TEST(ErrorTexts, EveryCodeOfTheTableAndNoneBeside) {
    const struct {
        uint32_t code;
        const char* text; // UTF-8
    } known[] = {
        {0x20001001u, "Тайм-аут записи в порт."},
        {0x20001002u, "Ошибка записи в порт."},
        {0x20001003u, "Ошибка чтения из порта."},
        {0x20001004u, "Тайм-аут чтения из порта."},
        {0x20001005u, "Ошибка настройки маски порта."},
        {0x20001006u, "COM-порт занят другой программой или не существует."},
        {0x20002000u, "Неверный адрес объекта CHART."},
        {0x20002001u, "Ошибка отправки команды."},
        {0x20002002u, "Нет ответа."},
        {0x20002003u, "Буфер приема слишком мал."},
        {0x20002004u, "Ответ не содержит данных."},
        {0x20002005u, "Длина кадра слишком мала."},
        {0x20002006u, "Адрес не совпадает с запрашиваемым."},
        {0x20002007u, "Код команды в ответе не совпадает с запрашиваемым."},
        {0x20002008u, "Некорректная длина кадра."},
        {0x20002009u, "Неверный контрольный байт."},
        {0x2000200Au, "Неверный символ разделителя."},
        {0x2000200Bu, "Буфер приема ответа слишком мал."},
        {0x2000200Cu, "Слишком много данных для передачи."},
        {0x2000200Du, "Попытка выполнить команду не имея полного адреса прибора (или в отсутствии "
                      "подключения)."},
        {0x2000200Eu, "Буфер приема данных слишком мал."},
        {0x2000200Fu, "Неправильная строка команды"},
        {0x20002010u, "Неправильные данные команды."},
        {0x20002011u, "Соединение не установлено."},
        {0x20002012u, "Ошибка в данных ответа."},
        {0x20002013u, "Сообщение об ошибке в коде ответа прибора."},
        {0x20002014u, "Слишком много символов FF."},
        {0x20002015u, "Слишком мало символов FF."},
        {0x20002016u, "Буфер приема данных имеет неправильный размер."},
        {0x20010001u, "Ошибка в вычислениях."},
        {0x20010002u, "Библиотека не найдена."},
        {0x20010003u, "В библиотеке нет функции с указанным именем"},
        {0x20010004u, "Отсутствует файл настроек."},
        {0x20010005u, "Файл настроек поврежден."},
    };
    for (const auto& k : known)
        EXPECT_EQ(CHARTDevice::ErrorCodeText(k.code), platform::Utf8ToCp1251(k.text))
            << std::hex << k.code;

    // No error, system codes, and one beside each end of the three ranges.
    const uint32_t others[] = {0,          5,          87,         0x20001000, 0x20001007,
                               0x20001FFF, 0x20002017, 0x2000FFFF, 0x20010000, 0x20010006};
    // The list holds zero, small system codes and the values just outside each of the three
    // ranges: 0x20001001–0x20001006, 0x20002000–0x20002016 and 0x20010001–0x20010005. An
    // off-by-one at any range edge would therefore give a text instead of "---".
    for (uint32_t code : others)
        EXPECT_EQ(CHARTDevice::ErrorCodeText(code), "---") << std::hex << code;
}

// Deriving from the isolated fixture gives each test an empty data folder, so the device finds no
// library and its response record holds only what the test writes.
class ResponseTexts : public devicetest::IsolatedDataFolder {};

TEST_F(ResponseTexts, RecordTextOnlyWhileItHasALength) {
    CHARTDevice device; // no library: the record is only what the test puts there
    std::strcpy(device.FResponseMessage.text, "\xCE\xEA"); // an older message
    // With textLength 0 the text is ignored even though the buffer still holds bytes, so the
    // result is empty.
    device.FResponseMessage.textLength = 0;
    EXPECT_EQ(device.GetResponseRecordText(), "");

    // Any non-zero length lets the text through, and the result stops at the first NUL. Here that
    // is after two bytes, not after the three that textLength names.
    device.FResponseMessage.textLength = 3;
    EXPECT_EQ(device.GetResponseRecordText(), "\xCE\xEA");

    // A text without its NUL ends at the record's capacity.
    std::memset(device.FResponseMessage.text, 'a', sizeof device.FResponseMessage.text);
    // textLength is still 3, yet the result is 1024 characters. The length therefore only tells
    // whether a text is present, and the read is bounded by the 1024-byte capacity of the text
    // buffer when no NUL is found.
    EXPECT_EQ(device.GetResponseRecordText(), std::string(1024, 'a'));
}
