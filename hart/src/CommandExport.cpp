/*
 * Implements CommandCall's exchanges and answer parsing. Each exchange keeps its answer and marks
 * the call as exchanged, which FillRecord and Finish check.
 */
#include "CommandExport.h"

namespace hart {

bool CommandCall::ExchangeExtended(uint16_t number, const uint8_t* data, uint8_t count) {
    uint8_t buffer[255];
    // Room for the two number bytes caps the copied data at 253: a count of 10 gives total 12,
    // while 254 or 255 also give 255, dropping the excess.
    const uint8_t total = static_cast<uint8_t>(count > 253 ? 255 : count + 2);
    PutBE16(buffer, number);
    for (uint8_t i = 0; i + 2 < total; ++i)
        buffer[i + 2] = data[i];
    return ExchangeFrame(object_.RequestTo(kExtendedCommand, buffer, total));
}

bool CommandCall::ExchangeFrame(const ByteArray& request) {
    // This is set before the transfer, so a failed exchange still fills the record.
    exchanged_ = true;
    return object_.TransactWithRetry(request, answer_) != 0;
}

const uint8_t* CommandCall::Data() const {
    if (answer_.empty())
        return nullptr;
    // Bit 0x80 of the delimiter marks a five-byte address, so long-frame data starts at byte 10.
    const uint32_t addressLength = (answer_[0] & 0x80) ? 5 : 1;
    return answer_.data() + addressLength + 5;
}

uint32_t CommandCall::DataLength() const {
    if (answer_.empty())
        return 0;
    const uint32_t addressLength = (answer_[0] & 0x80) ? 5 : 1;
    const uint32_t header = addressLength + 5; // delimiter, address, command, count, status
    // The trailing check byte is excluded: a 15-byte long answer holds 4 data bytes.
    return answer_.size() > header + 1 ? answer_.size() - header - 1 : 0;
}

void CommandCall::FillRecord() {
    if (exchanged_ && record_)
        object_.FindMessage(object_.lastCommand, object_.responseCode, record_);
}

void CommandCall::Finish() {
    if (!skipFinalLookup_)
        FillRecord();
    // The key is restored only after the lookup, which still sees the hint.
    if (keyAfterLookup_ && exchanged_)
        object_.lastCommand = *keyAfterLookup_;
}

ByteArray ZeroAddressFrame(uint8_t command, const uint8_t* data, uint8_t count) {
    ByteArray frame{kLongDelimiter, 0, 0, 0, 0, 0, command, count};
    frame.Append(data, count);
    return frame;
}

} // namespace hart
