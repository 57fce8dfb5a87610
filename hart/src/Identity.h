// The identity that commands 0 and 73 answer with, unpacked into the
// caller's record.
#pragma once

#include "hart/HARTRecords.h"

#include <cstdint>

namespace hart {

// Fills the record from the answer's data bytes (data byte 0 is the leading
// 254). The fields after the flags are taken only when the device reports
// universal revision 7; otherwise they keep what the caller's record held.
void UnpackIdentity(S_UniqueIdentifier& id, const uint8_t* data, bool revision7);

} // namespace hart
