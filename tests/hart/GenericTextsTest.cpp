/*
 * Checks the code-to-text builders from GenericTexts.h. The expected strings are written in UTF-8
 * and converted to CP1251, so each comparison is byte for byte. It also checks how CopyTextCut
 * cuts a text to fit a capacity, and that the two message exports return 0 without writing when
 * given a null or unknown handle or a null buffer.
 */
#include "GenericTexts.h"

#include "hart/HARTExports.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Cp(const std::string& utf8) {
    return platform::Utf8ToCp1251(utf8);
}

// Every non-empty text begins with this prefix, then the value in decimal and a colon.
const std::string kPrefix = "Ответ устройства - ";

struct TextCase {
    uint32_t value;
    std::string utf8;
};

} // namespace

TEST(GenericTexts, ResponseCodes) {
    const std::string later = "Команда не может быть выполнена в данный момент, попробуйте позже.";
    const std::string other = "Ошибка выполнения команды.";
    const TextCase cases[] = {
        {0, kPrefix + "0: Все в порядке."},
        {1, kPrefix + "1: " + other},
        {7, kPrefix + "7: Устройство в режиме защиты от записи."},
        {8, kPrefix + "8: " + other},
        {23, kPrefix + "23: Передданный суб-устройством объем данных слишком велик."},
        {32, kPrefix + "32: Устройство занято."},
        {33, kPrefix + "33: " + later},
        {34, kPrefix + "34: " + later},
        {35, kPrefix + "35: Команда не может быть выполнена для данного устройства."},
        {64, kPrefix + "64: Команда не поддерживается."},
        {65, kPrefix + "65: " + other},
        {128, kPrefix + "128: ."},
        {194, kPrefix + "194: ошибка вертикальной четности, переполнение приемного буфера."},
        {0x85, kPrefix + "133: код 0x04, код 0x01."},
        {256, kPrefix + "256: " + other},
        // Bit 7 of the low byte decides; the number is the whole value, signed.
        {0x1A0, kPrefix + "416: ошибка переполнения."},
        {0xFFFFFFFF, kPrefix +
                         "-1: ошибка вертикальной четности, ошибка переполнения, ошибка кадра, "
                         "ошибка продольной четности, код 0x04, переполнение приемного буфера, "
                         "код 0x01."},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(hart::ResponseCodeText(c.value), Cp(c.utf8)) << "code " << c.value;
    // With every bit of the low byte set, only the byte length is pinned instead of the whole
    // text.
    EXPECT_EQ(hart::ResponseCodeText(255).size(), 167u);
}

TEST(GenericTexts, FieldDeviceStatus) {
    const TextCase cases[] = {
        {0, ""},
        {0x50, kPrefix + "80: Конфигурация изменена, Доступен дополнительный статус."},
        {0x80, kPrefix + "128: Серьезная неисправность прибора."},
        {0x0C, kPrefix + "12: Установлен фиксированный ток, Токовый выход в насыщении."},
        {0x23, kPrefix +
                   "35: Прибор загрузился после пропадания питания, Измеренное значение одной "
                   "из вторичных переменных вне допустимых пределов, Измеренное значение "
                   "первичной переменной вне допустимых пределов."},
        {256, kPrefix + "256: ."},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(hart::FieldDeviceStatusText(c.value), Cp(c.utf8)) << "status " << c.value;
    // As with response codes, the all-bits-set text is checked only by its byte length.
    EXPECT_EQ(hart::FieldDeviceStatusText(255).size(), 353u);
}

// Each case gives a capacity and how many text bytes must precede the NUL: a capacity of zero or
// below writes nothing at all, 1 writes only the NUL, 10 writes 9 bytes plus the NUL, and `full`
// (size + 1) or more writes the whole text.
TEST(GenericTexts, CopyIsCutToTheCapacity) {
    const std::string text = hart::ResponseCodeText(0);
    const int32_t full = static_cast<int32_t>(text.size()) + 1;
    struct Case {
        int32_t maxLen;
        std::size_t written; // bytes of text before the NUL; npos: nothing written
    };
    constexpr std::size_t kNothing = std::string::npos;
    const Case cases[] = {
        {-1, kNothing}, {-1000, kNothing},           {0, kNothing},       {1, 0},
        {10, 9},        {full - 1, text.size() - 1}, {full, text.size()}, {full + 50, text.size()}};
    // The buffer is prefilled with '#' so that any byte written past the expected NUL, or any
    // write when nothing is allowed, shows up in the scan below.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "maxLen " << c.maxLen);
        char buf[128];
        std::memset(buf, '#', sizeof buf);
        hart::CopyTextCut(text, c.maxLen, buf);
        std::size_t untouchedFrom = 0;
        if (c.written != kNothing) {
            EXPECT_EQ(std::string(buf, c.written), text.substr(0, c.written));
            EXPECT_EQ(buf[c.written], '\0');
            untouchedFrom = c.written + 1;
        }
        for (std::size_t i = untouchedFrom; i < sizeof buf; ++i)
            ASSERT_EQ(buf[i], '#') << "byte " << i;
    }
}

// The address of a local buffer serves as a handle that no Create_HART call ever returned.
TEST(GenericTexts, ExportsRefuseANullOrUnknownHandleAndANullBuffer) {
    char buf[64];
    std::memset(buf, '#', sizeof buf);
    const HHART unknown = reinterpret_cast<HHART>(&buf);
    // Each of the two handles gets both a real buffer and a null one; every call must return 0.
    for (HHART h : {HHART{0}, unknown}) {
        EXPECT_EQ(GetResponseCodeMessage(h, 0, 0, sizeof buf, buf), 0);
        EXPECT_EQ(GetResponseCodeMessage(h, 0, 0, sizeof buf, nullptr), 0);
        EXPECT_EQ(GetFieldDeviceStatusMessage(h, 0x50, sizeof buf, buf), 0);
        EXPECT_EQ(GetFieldDeviceStatusMessage(h, 0x50, sizeof buf, nullptr), 0);
    }
    // No call may have written anything, so all 64 bytes must still hold '#'.
    for (char c : buf)
        ASSERT_EQ(c, '#');
}
