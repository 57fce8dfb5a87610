// The program's words for error codes and device responses.
#include "Chartdevice.h"

#include "platform/Cp1251.h"

#include <cstring>
#include <iterator>

namespace {

// Pairs an error code with its UTF-8 text; ErrorCodeText scans the table for a code and converts
// the text to code page 1251 only when it is returned.
struct ErrorText {
    uint32_t code;
    const char* text; // UTF-8
};

// Two texts end without a period, as the program has always shown them.
constexpr ErrorText kErrorTexts[] = {
    {HART_ERR_PORT_WRITE_TIMEOUT, "Тайм-аут записи в порт."},
    {HART_ERR_PORT_WRITE, "Ошибка записи в порт."},
    {HART_ERR_PORT_READ, "Ошибка чтения из порта."},
    {HART_ERR_PORT_READ_TIMEOUT, "Тайм-аут чтения из порта."},
    {HART_ERR_PORT_MASK, "Ошибка настройки маски порта."},
    {HART_ERR_PORT_OPEN, "COM-порт занят другой программой или не существует."},
    {HART_ERR_BAD_OBJECT, "Неверный адрес объекта CHART."},
    {HART_ERR_SEND, "Ошибка отправки команды."},
    {HART_ERR_NO_ANSWER, "Нет ответа."},
    {HART_ERR_RECEIVE_BUFFER_SMALL, "Буфер приема слишком мал."},
    {HART_ERR_NO_DATA, "Ответ не содержит данных."},
    {HART_ERR_FRAME_TOO_SHORT, "Длина кадра слишком мала."},
    {HART_ERR_ADDRESS_MISMATCH, "Адрес не совпадает с запрашиваемым."},
    {HART_ERR_COMMAND_MISMATCH, "Код команды в ответе не совпадает с запрашиваемым."},
    {HART_ERR_BYTE_COUNT, "Некорректная длина кадра."},
    {HART_ERR_CHECKSUM, "Неверный контрольный байт."},
    {HART_ERR_DELIMITER, "Неверный символ разделителя."},
    {HART_ERR_ANSWER_TOO_LONG, "Буфер приема ответа слишком мал."},
    {HART_ERR_REQUEST_TOO_LONG, "Слишком много данных для передачи."},
    {HART_ERR_NO_ADDRESS, "Попытка выполнить команду не имея полного адреса прибора (или в "
                          "отсутствии подключения)."},
    {HART_ERR_DATA_BUFFER_SMALL, "Буфер приема данных слишком мал."},
    {HART_ERR_BAD_REQUEST, "Неправильная строка команды"},
    {HART_ERR_BAD_ARGUMENT, "Неправильные данные команды."},
    {HART_ERR_NOT_CONNECTED, "Соединение не установлено."},
    {HART_ERR_BAD_ANSWER, "Ошибка в данных ответа."},
    {HART_ERR_DEVICE_RESPONSE, "Сообщение об ошибке в коде ответа прибора."},
    {HART_ERR_TOO_MANY_PREAMBLES, "Слишком много символов FF."},
    {HART_ERR_TOO_FEW_PREAMBLES, "Слишком мало символов FF."},
    {HART_ERR_BAD_SIZE, "Буфер приема данных имеет неправильный размер."},
    {HART_ERR_CALCULATION, "Ошибка в вычислениях."},
    {HART_ERR_LIBRARY_NOT_LOADED, "Библиотека не найдена."},
    {HART_ERR_EXPORT_NOT_FOUND, "В библиотеке нет функции с указанным именем"},
    {HART_ERR_NO_INI, "Отсутствует файл настроек."},
    {HART_ERR_BAD_INI, "Файл настроек поврежден."},
};

// The capacity of the buffer for the library's generic response text.
constexpr int32_t kResponseTextCapacity = 255;

} // namespace

// A linear search in table order, so if a code were listed twice only its first text would ever be
// returned. The match is converted from UTF-8 to code page 1251 on each call, and a code with no
// row falls through to the fallback.
std::string CHARTDevice::ErrorCodeText(uint32_t code) {
    for (const ErrorText& entry : kErrorTexts)
        if (entry.code == code)
            return platform::Utf8ToCp1251(entry.text);
    // The fallback is plain ASCII, which reads the same in code page 1251, so it is returned
    // without conversion.
    return "---";
}

// Looks up the library's last error code in the same table; an unlisted code gives "---".
std::string CHARTDevice::GetLastErrorText() {
    return ErrorCodeText(GetLastErrorCode());
}

// Asks the library for the text of the response code that came with the last command. A zero
// return gives an empty string. Otherwise the length comes from strnlen bounded by the 255-byte
// buffer, so text that fills the buffer with no NUL still stops at its end. The buffer starts
// zeroed, so any bytes the library leaves unwritten end the text.
std::string CHARTDevice::GetResponseCodeText() {
    const uint32_t responseCode = GetResponseCode();
    const uint32_t command = GetLastCommand();
    char buffer[kResponseTextCapacity] = {};
    if (GetResponseCodeMessage(command, responseCode, kResponseTextCapacity, buffer) == 0)
        return {};
    return std::string(buffer, ::strnlen(buffer, sizeof buffer));
}

// textLength only decides whether a record text exists. The returned length comes from strnlen
// bounded by the size of the text array, so the stored text need not be NUL-terminated.
std::string CHARTDevice::GetResponseRecordText() const {
    if (FResponseMessage.textLength == 0)
        return {};
    const char* text = FResponseMessage.text;
    return std::string(text, ::strnlen(text, sizeof FResponseMessage.text));
}
