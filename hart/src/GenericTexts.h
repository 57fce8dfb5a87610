// Texts for the two status bytes of a HART answer that do not depend on the
// command: the response code (or the communication-error summary) and the
// field-device status. The texts are in code page 1251.
#pragma once

#include <cstdint>
#include <string>

namespace hart {

// "Ответ устройства - <code>: " and the generic text of the code, or the texts
// of the communication-error bits when bit 7 of its low byte is set.
std::string ResponseCodeText(uint32_t code);

// "Ответ устройства - <status>: " and the texts of the status bits set in its
// low byte; empty when the status is 0.
std::string FieldDeviceStatusText(uint32_t status);

// Copies at most maxLen - 1 bytes of text and a NUL into buf. A maxLen of 0 or
// less writes nothing.
void CopyTextCut(const std::string& text, int32_t maxLen, char* buf);

} // namespace hart
