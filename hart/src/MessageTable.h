// The response-message table: rows of (command key, response code, kind,
// text), searched by key and code to fill a caller's ResponseMessageRecord.
#pragma once

#include "hart/HARTTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hart {

class ResponseMessageTable {
public:
    // Appends one row; the text (code page 1251) keeps at most 1023 bytes.
    void AddMessage(uint32_t key, uint32_t code, uint32_t kind, const std::string& textCp1251);

    // Fills the record from the first row whose key and code equal the given
    // ones (whole 32-bit values) and returns 1; without a match marks the
    // record as not found (its text untouched) and returns 0.
    int FindMessage(uint32_t key, uint32_t code, ResponseMessageRecord* record) const;

    std::size_t size() const { return rows_.size(); }
    const ResponseMessageRecord& row(std::size_t i) const { return rows_[i]; }

private:
    std::vector<ResponseMessageRecord> rows_;
};

// Adds the rows of the catalogue, in order.
void BuildMessageTable(ResponseMessageTable& table);

} // namespace hart
