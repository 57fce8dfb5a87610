/*
 * Builds Russian message texts for a HART response code and a field device status; the texts are
 * kept as UTF-8 tables and handed out in code page 1251. Each text starts with the value as a
 * signed decimal. A response code with RC_COMM_ERROR_FLAG set lists the communication-error bits
 * it has, any other code takes its row of the generic table or a fallback text, and a status lists
 * its set bits. CopyTextCut then puts the result, cut and 0-terminated, into the caller's buffer,
 * as the message exports do.
 */
#include "GenericTexts.h"

#include "hart/HARTTypes.h"
#include "platform/Cp1251.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace hart {
namespace {

struct BitText {
    uint32_t bit;
    const char* text; // UTF-8
};

// Communication-error summary bits, in the order in which they are joined.
constexpr BitText kCommErrorBits[] = {
    {0x40, "ошибка вертикальной четности"},
    {0x20, "ошибка переполнения"},
    {0x10, "ошибка кадра"},
    {0x08, "ошибка продольной четности"},
    {0x04, "код 0x04"},
    {0x02, "переполнение приемного буфера"},
    {0x01, "код 0x01"},
};

constexpr BitText kStatusBits[] = {
    {FDS_DEVICE_MALFUNCTION, "Серьезная неисправность прибора"},
    {FDS_CONFIG_CHANGED, "Конфигурация изменена"},
    {FDS_COLD_START, "Прибор загрузился после пропадания питания"},
    {FDS_MORE_STATUS_AVAILABLE, "Доступен дополнительный статус"},
    {FDS_LOOP_CURRENT_FIXED, "Установлен фиксированный ток"},
    {FDS_LOOP_CURRENT_SATURATED, "Токовый выход в насыщении"},
    {FDS_NON_PV_OUT_OF_LIMITS,
     "Измеренное значение одной из вторичных переменных вне допустимых пределов"},
    {FDS_PV_OUT_OF_LIMITS, "Измеренное значение первичной переменной вне допустимых пределов"},
};

struct CodeText {
    uint32_t code;
    const char* text; // UTF-8
};

// Response codes of one meaning for every command.
constexpr CodeText kGenericTexts[] = {
    {0, "Все в порядке."},
    {2, "Переданные параметры не допустимы в этой команде или для данного устройства."},
    {3, "Значение переданного параметра слишком велико."},
    {4, "Значение переданного параметра слишком мало."},
    {5, "Данная команда должна содержать больше данных."},
    {6, "Ошибка работы устройства."},
    {7, "Устройство в режиме защиты от записи."},
    {16, "Данная команда запрещена для текущего режима работы устройства."},
    {17, "В устройстве нет переменной с указанным номером."},
    {18, "Переданный код данных не поддерживается."},
    {19, "Указанная переменная не может быть использована в данной команде."},
    {20, "Расширенный номер команды меньше чем 512."},
    {21, "В устройстве отсутствует карта ввода/вывода с указанным номером."},
    {22, "В карте ввода/вывода отсутствует канал с указанным номером."},
    {23, "Передданный суб-устройством объем данных слишком велик."},
    {32, "Устройство занято."},
    {33, "Команда не может быть выполнена в данный момент, попробуйте позже."},
    {34, "Команда не может быть выполнена в данный момент, попробуйте позже."},
    {35, "Команда не может быть выполнена для данного устройства."},
    {36, "Выполнение команды конфликтует с выполняемой в данный момент задачей."},
    {64, "Команда не поддерживается."},
};

constexpr const char* kOtherCodeText = "Ошибка выполнения команды.";

// The value as the signed decimal number it reads as.
std::string Prefix(uint32_t value) {
    // The cast shows values with the top bit set as negative: 0xFFFFFFFF appears as -1.
    return "Ответ устройства - " + std::to_string(static_cast<int32_t>(value)) + ": ";
}

// Bits are joined in table order and bits without a row are skipped: 0x50 with kCommErrorBits
// gives the 0x40 text, a comma, then the 0x10 text; no matching bit gives an empty string.
std::string JoinBits(uint32_t value, const BitText* begin, const BitText* end) {
    std::string joined;
    for (const BitText* b = begin; b != end; ++b) {
        if ((value & b->bit) == 0)
            continue;
        if (!joined.empty())
            joined += ", ";
        joined += b->text;
    }
    return joined;
}

} // namespace

std::string ResponseCodeText(uint32_t code) {
    std::string text = Prefix(code);
    if (code & RC_COMM_ERROR_FLAG) {
        text += JoinBits(code, std::begin(kCommErrorBits), std::end(kCommErrorBits));
        // The full stop is added even when no listed bit is set, leaving only the prefix and '.'.
        text += ".";
    } else {
        const char* generic = kOtherCodeText;
        // The whole table is scanned and a later match would win; each code appears once, and a
        // code with no row keeps kOtherCodeText.
        for (const CodeText& c : kGenericTexts)
            if (c.code == code)
                generic = c.text;
        text += generic;
    }
    return platform::Utf8ToCp1251(text);
}

std::string FieldDeviceStatusText(uint32_t status) {
    // A zero status yields an empty string, which GetFieldDeviceStatusMessage reports as result 0.
    if (status == 0)
        return {};
    std::string text = Prefix(status);
    text += JoinBits(status, std::begin(kStatusBits), std::end(kStatusBits));
    text += ".";
    return platform::Utf8ToCp1251(text);
}

void CopyTextCut(const std::string& text, int32_t maxLen, char* buf) {
    if (buf == nullptr || maxLen <= 0)
        return;
    // maxLen counts the terminator: maxLen 10 with a 25-byte text copies 9 bytes, and maxLen 1
    // leaves just the 0 byte. Code page 1251 uses one byte per character, so the cut never splits
    // a character.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(maxLen) - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
}

} // namespace hart
