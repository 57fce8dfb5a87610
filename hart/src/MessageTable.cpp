/*
 * Stores rows in insertion order and answers lookups by a linear scan that returns the first exact
 * match, so when key and code are duplicated the earlier row wins.
 */
#include "MessageTable.h"

#include <algorithm>
#include <cstring>

namespace hart {
namespace {

constexpr std::size_t kTextCapacity = sizeof(ResponseMessageRecord::text);
constexpr uint32_t kNotFoundCommand = 0xFF;
constexpr uint32_t kVariantBits = 0x00FF0000;

} // namespace

void ResponseMessageTable::AddMessage(uint32_t key, uint32_t code, uint32_t kind,
                                      const std::string& textCp1251) {
    // Zero-filled, so the reserved bytes and the bytes after the NUL hold nothing.
    ResponseMessageRecord row{};
    // textLength counts the NUL: a five-byte text gives 6, and a longer text is cut to
    // kTextCapacity - 1 bytes.
    const std::size_t capacity = std::min(textCp1251.size() + 1, kTextCapacity);
    std::memcpy(row.text, textCp1251.data(), capacity - 1);
    row.text[capacity - 1] = '\0';
    row.textLength = static_cast<uint16_t>(capacity);
    row.command = key;
    row.responseCode = code;
    row.kind = kind;
    rows_.push_back(row);
}

int ResponseMessageTable::FindMessage(uint32_t key, uint32_t code,
                                      ResponseMessageRecord* record) const {
    if (record == nullptr)
        return 0;
    for (const ResponseMessageRecord& row : rows_) {
        if (row.responseCode != code || row.command != key)
            continue;
        // The variant bits are cleared only in the copy, so a row keyed 0x20005 reports command 5.
        record->command = row.command & ~kVariantBits;
        record->responseCode = row.responseCode;
        record->kind = row.kind;
        record->textLength = row.textLength;
        // Copies textLength bytes, which include the NUL, so nothing past the terminator is
        // copied.
        std::memcpy(record->text, row.text, row.textLength);
        return 1;
    }
    record->command = kNotFoundCommand;
    record->responseCode = 0;
    record->kind = MESSAGE_KIND_NOT_FOUND;
    record->textLength = 0;
    return 0;
}

} // namespace hart
