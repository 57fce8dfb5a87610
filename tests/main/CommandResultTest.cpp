// The verdict on a command's result, on one table of what the device object
// reports: no window, no library.
#include "CommandResult.h"
#include "MessageBoxCentered.h"
#include "TextCodec.h"

#include "hart/HARTErrors.h"
#include "hart/HARTTypes.h"

#include <gtest/gtest.h>

namespace {

using ombrel::CommandOutcome;
using ombrel::CommandVerdict;

// One case of the verdict table. The fields up to failOnUnsupported fill the CommandOutcome and
// the flag argument. The fields after them are the verdict expected from JudgeCommandResult.
struct Row {
    const char* name;
    uint32_t errorCode;
    uint32_t command;
    uint32_t deviceType;
    bool variant2;
    uint32_t kind;
    uint32_t responseCode;
    bool failOnUnsupported;
    // Expected.
    bool result;
    // The text and caption are compared only when a box is expected, so rows without a box leave
    // them empty.
    bool box;
    const char* text; // UTF-8; empty with no box
    const char* caption;
    // Rows that give no rule use Generic. Only the kEveryRefusal rows change it, and they show how
    // that rule turns accepted refusals into failures.
    ombrel::RefusalRule rule = ombrel::RefusalRule::Generic;
};

// An errorCode of kResponse means that the device answered. The verdict then depends on
// responseCode, the device type and the rule. Other error codes lead to the library caption and
// lastErrorText.
constexpr uint32_t kResponse = HART_ERR_DEVICE_RESPONSE;
constexpr uint32_t kError = MESSAGE_KIND_ERROR;
constexpr uint32_t kSuccess = MESSAGE_KIND_SUCCESS;
constexpr uint32_t kWarning = MESSAGE_KIND_WARNING;
constexpr uint32_t kNotFound = MESSAGE_KIND_NOT_FOUND;
constexpr ombrel::RefusalRule kEveryRefusal = ombrel::RefusalRule::EveryRefusal;

// Every outcome gets these three texts as recordText, responseCodeText and lastErrorText. An
// expected text therefore tells which of the three sources the verdict used.
const char* const kRecord = "Текст из таблицы сообщений";
const char* const kCodeText = "Ответ устройства - 130: ошибка четности.";
const char* const kErrorText = "COM-порт занят другой программой или не существует.";
const char* const kLibraryCaption = "Ошибка в HART библиотеке.";
const char* const kCaption13 = "Внимание! Ошибка в команде 13.";

// Example: code 6 of 0xE0E8 under Generic gives result true and no box. Under kEveryRefusal the
// same code gives false and a box with kRecord. Response code 0xC0 includes the bit of 64, yet its
// row expects kCodeText rather than the not-supported text. So the communication-error check runs
// before the not-implemented check. A command of 0xFFFFFFFF appears as -1 in the caption.
const Row kRows[] = {
    {"done", 0, 13, 0xE19A, false, kSuccess, 0, false, true, false, "", ""},
    {"warning code passed by the library", 0, 1, 0xE19A, false, kWarning, 8, false, true, false, "",
     ""},
    {"port error", HART_ERR_PORT_OPEN, 13, 0xE19A, false, kNotFound, 0, false, false, true,
     kErrorText, kLibraryCaption},
    {"port error, flag set", HART_ERR_PORT_OPEN, 13, 0xE19A, false, kNotFound, 0, true, false, true,
     kErrorText, kLibraryCaption},
    {"error row of the command", kResponse, 13, 0xE19A, false, kError, 6, false, false, true,
     kRecord, kCaption13},
    {"code 6 of 0xE0E8 is done", kResponse, 13, 0xE0E8, false, kError, 6, false, true, false, "",
     ""},
    {"code 6 of 0xE0E7 variant 2 is done", kResponse, 13, 0xE0E7, true, kError, 6, false, true,
     false, "", ""},
    {"code 6 of 0xE0E7 otherwise", kResponse, 13, 0xE0E7, false, kError, 6, false, false, true,
     kRecord, kCaption13},
    {"other error code of 0xE0E8", kResponse, 13, 0xE0E8, false, kError, 7, false, false, true,
     kRecord, kCaption13},
    {"communication error", kResponse, 13, 0xE19A, false, kNotFound, 0x82, false, false, true,
     kCodeText, kCaption13},
    {"communication error before not implemented", kResponse, 13, 0xE19A, false, kWarning, 0xC0,
     false, false, true, kCodeText, kCaption13},
    {"not implemented goes on", kResponse, 13, 0xE19A, false, kNotFound, 64, false, true, true,
     "Команда не поддерживается.", kCaption13},
    {"not implemented fails with the flag", kResponse, 13, 0xE19A, false, kSuccess, 64, true, false,
     true, "Команда не поддерживается.", kCaption13},
    {"code without a row", kResponse, 13, 0xE19A, false, kWarning, 16, false, false, true,
     "Неизвестный код ошибки в ответе прибора.", kCaption13},
    {"getter missing gives -1", kResponse, 0xFFFFFFFF, 0xE19A, false, kNotFound, 16, false, false,
     true, "Неизвестный код ошибки в ответе прибора.", "Внимание! Ошибка в команде -1."},
    // A command whose every refusal is a failure.
    {"code 6 of 0xE0E8 fails where every refusal does", kResponse, 13, 0xE0E8, false, kError, 6,
     true, false, true, kRecord, kCaption13, kEveryRefusal},
    {"code 6 of 0xE0E7 variant 2 likewise", kResponse, 13, 0xE0E7, true, kError, 6, true, false,
     true, kRecord, kCaption13, kEveryRefusal},
    {"not implemented fails whatever the flag", kResponse, 13, 0xE19A, false, kNotFound, 64, false,
     false, true, "Команда не поддерживается.", kCaption13, kEveryRefusal},
    {"done stays done", 0, 13, 0xE0E8, false, kSuccess, 0, true, true, false, "", "",
     kEveryRefusal},
};

// SCOPED_TRACE adds the row's name to every failure inside the loop, which tells apart rows whose
// inputs differ in only one field.
TEST(CommandResultTest, VerdictTable) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        CommandOutcome o;
        o.errorCode = row.errorCode;
        o.command = row.command;
        o.deviceType = row.deviceType;
        o.revisionVariant2 = row.variant2;
        o.kind = row.kind;
        o.responseCode = row.responseCode;
        // The outcome holds code-page-1251 bytes while the verdict holds a QString. Equal texts
        // show that the verdict decodes them back from code page 1251.
        o.recordText = ToCp1251(QString::fromUtf8(kRecord));
        o.responseCodeText = ToCp1251(QString::fromUtf8(kCodeText));
        o.lastErrorText = ToCp1251(QString::fromUtf8(kErrorText));
        const CommandVerdict v = ombrel::JudgeCommandResult(o, row.failOnUnsupported, row.rule);
        EXPECT_EQ(v.result, row.result);
        EXPECT_EQ(v.box, row.box);
        if (row.box) {
            EXPECT_EQ(v.text, QString::fromUtf8(row.text));
            EXPECT_EQ(v.caption, QString::fromUtf8(row.caption));
            // Every box that the table expects is an error box, whatever the kind or the response
            // code.
            EXPECT_EQ(v.style, MB_ICONERROR);
        }
    }
}

TEST(CommandResultTest, MonitorErrorRow) {
    // The row has ten cells. The first eight are "---" and the last two are two-digit hex numbers
    // with an "h" suffix. The second argument 0x150 appears as "50h", so only its low byte is
    // shown.
    const QStringList row = ombrel::MonitorErrorRow(HART_ERR_PORT_OPEN, 0x150);
    ASSERT_EQ(row.size(), 10);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(row[i], "---");
    EXPECT_EQ(row[8], "06h");
    EXPECT_EQ(row[9], "50h");
    // A second error code checks that cell 8 follows the error code and does not stay fixed at
    // "06h".
    EXPECT_EQ(ombrel::MonitorErrorRow(HART_ERR_PORT_READ_TIMEOUT, 0x0A)[8], "04h");
    EXPECT_EQ(ombrel::MonitorErrorRow(HART_ERR_PORT_READ_TIMEOUT, 0x0A)[9], "0Ah");
}

} // namespace
