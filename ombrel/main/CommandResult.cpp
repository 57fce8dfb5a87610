/*
 * Maps the values that a device object reports after a command to a CommandVerdict. Library errors
 * other than a device response go to JudgeHartError. A device response is sorted by record kind
 * first, then by response-code bit 0x80, then 0x40, and any other code falls to the unknown-code
 * box. Every box carries the error icon.
 */
#include "CommandResult.h"

#include "MessageBoxCentered.h"
#include "NumberFormat.h"
#include "TextCodec.h"

#include "DevicePredicates.h"
#include "hart/HARTErrors.h"
#include "hart/HARTTypes.h"

namespace ombrel {

namespace {

// Response-code bits of a refusal.
constexpr uint32_t kCommunicationErrorBit = 0x80;
constexpr uint32_t kNotImplementedBit = 0x40;
// "Access restricted": two device families accept it as a done command.
constexpr uint32_t kResponseAccessRestricted = 6;

// box is always set, and result is true only for the tolerated "not implemented" answer.
CommandVerdict Box(bool result, const QString& text, const QString& caption) {
    return CommandVerdict{result, true, text, caption, MB_ICONERROR};
}

} // namespace

QString CommandErrorCaption(uint32_t command) {
    return QStringLiteral("Внимание! Ошибка в команде %1.").arg(static_cast<int32_t>(command));
}

CommandVerdict JudgeHartError(uint32_t errorCode, const std::string& lastErrorText) {
    // The default verdict, result true with no box, covers both success and a device response that
    // JudgeCommandResult examines itself.
    if (errorCode == 0 || errorCode == HART_ERR_DEVICE_RESPONSE)
        return {};
    return Box(false, FromCp1251(lastErrorText), QStringLiteral("Ошибка в HART библиотеке."));
}

CommandVerdict JudgeCommandResult(const CommandOutcome& o, bool failOnUnsupported,
                                  RefusalRule rule) {
    const bool generic = rule == RefusalRule::Generic;
    if (o.errorCode != HART_ERR_DEVICE_RESPONSE)
        return JudgeHartError(o.errorCode, o.lastErrorText);

    const QString caption = CommandErrorCaption(o.command);
    if (o.kind == MESSAGE_KIND_ERROR) {
        const bool accessRestrictedIsDone =
            generic &&
            (o.deviceType == kTypeE0E8 || (o.deviceType == kTypeE0E7 && o.revisionVariant2));
        // The access-restricted exception applies only to an error-kind record, before any
        // response-code bits are looked at.
        if (accessRestrictedIsDone && o.responseCode == kResponseAccessRestricted)
            return {};
        return Box(false, FromCp1251(o.recordText), caption);
    }
    // 0x80 is tested before 0x40, so a code of 0xC0 reports the communication error.
    if (o.responseCode & kCommunicationErrorBit)
        return Box(false, FromCp1251(o.responseCodeText), caption);
    if (o.responseCode & kNotImplementedBit)
        return Box(generic && !failOnUnsupported, QStringLiteral("Команда не поддерживается."),
                   caption);
    return Box(false, QStringLiteral("Неизвестный код ошибки в ответе прибора."), caption);
}

QStringList MonitorErrorRow(uint32_t errorCode, uint32_t fieldDeviceStatus) {
    QStringList row;
    for (int i = 0; i < 8; ++i)
        row << QStringLiteral("---");
    // Only the low byte is kept: an errorCode of 0x1A3 is shown as A3 with the h suffix.
    row << QString::fromStdString(ByteToHex(static_cast<uint8_t>(errorCode & 0xFF)) + "h");
    row << QString::fromStdString(ByteToHex(static_cast<uint8_t>(fieldDeviceStatus & 0xFF)) + "h");
    return row;
}

} // namespace ombrel
