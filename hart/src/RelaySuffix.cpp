/*
 * Appends the relay suffix to a record's text in place and updates textLength, stopping at the
 * text buffer's last character.
 */
#include "RelaySuffix.h"

#include "platform/Cp1251.h"

#include <string>

namespace hart {

namespace {
constexpr uint32_t kMaxTextCharacters = sizeof(ResponseMessageRecord::text) - 1;
} // namespace

void AppendRelaySuffix(ResponseMessageRecord* record, uint8_t relay) {
    if (!record)
        return;
    static const std::string kRelayWord = platform::Utf8ToCp1251(" Реле №");
    // relay + 1 is computed as int, so relay 255 gives 256 rather than wrapping to 0.
    const std::string suffix = kRelayWord + std::to_string(relay + 1);
    const uint32_t textLength = record->textLength;
    // textLength counts the NUL, so a textLength of 6 means the suffix starts at index 5.
    uint32_t length = textLength == 0 ? 0 : textLength - 1;
    if (length > kMaxTextCharacters)
        length = kMaxTextCharacters;
    for (char ch : suffix) {
        if (length == kMaxTextCharacters)
            break;
        record->text[length++] = ch;
    }
    record->text[length] = '\0';
    record->textLength = static_cast<uint16_t>(length + 1);
}

} // namespace hart
