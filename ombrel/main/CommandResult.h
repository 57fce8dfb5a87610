// The verdict on one HART command that the main window sent: whether it
// counts as done, and which box tells the user why not. Plain functions of
// the values that the device object reports, so that every rule can be
// checked without a window or a library.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

namespace ombrel {

// What the device object reports after a command (texts in code page 1251).
struct CommandOutcome {
    uint32_t errorCode = 0;        // CHART::GetLastErrorCode
    uint32_t command = 0;          // CHART::GetLastCommand (0xFFFFFFFF: not reachable)
    uint32_t deviceType = 0;       // CHART::GetDevID
    bool revisionVariant2 = false; // of the device of the selected line
    uint32_t kind = 0;             // ResponseMessageRecord::kind
    uint32_t responseCode = 0;     // CHART::GetResponseCode
    std::string recordText;        // CHARTDevice::GetResponseRecordText
    std::string responseCodeText;  // CHARTDevice::GetResponseCodeText
    std::string lastErrorText;     // CHARTDevice::GetLastErrorText
};

// The result, and the box to show when box is set (OK button; style holds
// the icon flag of MessageBoxCentered).
struct CommandVerdict {
    bool result = true;
    bool box = false;
    QString text;
    QString caption;
    unsigned style = 0;
};

// The caption of a device's refusal: "Внимание! Ошибка в команде N." with the
// command taken as a signed number (-1 when the library lacks the getter).
QString CommandErrorCaption(uint32_t command);

// A library, port or binding error: true for 0 and for a device response
// code; otherwise the box with the program's text for the code.
CommandVerdict JudgeHartError(uint32_t errorCode, const std::string& lastErrorText);

// How a device's refusal counts. Generic: the access-restricted answer
// (response code 6) of 0xE0E8 and of 0xE0E7 variant 2 counts as done, and an
// answer "command not implemented" as failOnUnsupported says. EveryRefusal:
// every refusal is a failure with its box (a command that must have been
// carried out, such as the write of a new device identifier).
enum class RefusalRule { Generic, EveryRefusal };

// The whole check of one command. failOnUnsupported: an answer "command not
// implemented" (response code bit 0x40) counts as a failure.
CommandVerdict JudgeCommandResult(const CommandOutcome& outcome, bool failOnUnsupported,
                                  RefusalRule rule = RefusalRule::Generic);

// The monitor table's row for a failed poll: "---" in the first eight
// columns, then the low byte of the error code and the field-device status
// byte, each as two upper-case hexadecimal digits followed by "h".
QStringList MonitorErrorRow(uint32_t errorCode, uint32_t fieldDeviceStatus);

} // namespace ombrel
