// The frame shared by every command export:
//   1. a null (or unknown) handle gives 0 at once, nothing stored, no record filled;
//   2. the command key hint is stored in lastCommand;
//   3.-6. the checks, in this order: port open (HART_ERR_NOT_CONNECTED), unique
//      address known (HART_ERR_NO_ADDRESS), pointers and ranges
//      (HART_ERR_BAD_ARGUMENT), size argument (HART_ERR_BAD_SIZE); a refusal
//      stores its code without clearing the earlier one, sends nothing and
//      leaves the caller's variables and record untouched;
//   7.-8. the request frame and the exchange with its repeated attempts;
//   9. the answer length checked (HART_ERR_BAD_ANSWER) and the data unpacked;
//   10. the caller's record filled from the message table after every
//      exchange that was started, whatever its outcome (never through a null
//      record pointer);
//   11. 1 or 0.
//
// An export writes its body as a function of a CommandCall:
//
//   return hart::RunCommand(handle, 14, record, [&](hart::CommandCall& c) {
//       if (!c.RequireConnected() || !c.RequireAddress() || !c.Require(info && outLength) ||
//           !c.RequireSize(size, sizeof *info))
//           return false;
//       if (!c.Exchange(14) || !c.ExpectLength(27))
//           return false;
//       ... unpack c.Data() ...
//       return true;
//   });
#pragma once

#include "HandleRegistry.h"
#include "HartProtocol.h"
#include "hart/HARTErrors.h"
#include "platform/BigEndian.h"

#include <optional>

namespace hart {

// The most data bytes one request frame can carry: its byte count is one byte.
constexpr uint32_t kMaxFrameData = 255;

class CommandCall {
public:
    CommandCall(CHartProtocol& object, ResponseMessageRecord* record)
        : object_(object), record_(record) {}

    CHartProtocol& Object() { return object_; }
    ResponseMessageRecord* Record() { return record_; }

    // Step 3: the port must be open.
    bool RequireConnected() { return object_.port.IsOpen() || Fail(HART_ERR_NOT_CONNECTED); }
    // Step 4: the device's unique address must be known.
    bool RequireAddress() { return object_.HasAddress() || Fail(HART_ERR_NO_ADDRESS); }
    // Step 5: pointers and ranges.
    bool Require(bool condition) { return condition || Fail(HART_ERR_BAD_ARGUMENT); }
    // Step 6: the size argument must equal the record's size.
    bool RequireSize(uint32_t size, uint32_t expected) {
        return size == expected || Fail(HART_ERR_BAD_SIZE);
    }

    // Steps 7 and 8: a long frame to the device's unique address with the
    // given command byte and request data. More data than one frame's byte
    // count can carry is refused (HART_ERR_BAD_SIZE) before anything is sent.
    bool Exchange(uint8_t command, const uint8_t* data = nullptr, uint32_t count = 0) {
        if (count > kMaxFrameData)
            return Fail(HART_ERR_BAD_SIZE);
        return ExchangeFrame(object_.RequestTo(command, data, static_cast<uint8_t>(count)));
    }
    // An extended command: command 31 whose first two data bytes hold the
    // 16-bit command number, followed by the command's own data.
    bool ExchangeExtended(uint16_t number, const uint8_t* data, uint8_t count);
    // Any request frame (without its check byte): short frames, the all-zero
    // address of command 73.
    bool ExchangeFrame(const ByteArray& request);

    // Whether an exchange was started (the record is then filled).
    bool Exchanged() const { return exchanged_; }
    // The last exchange's answer from the delimiter to the check byte.
    const ByteArray& Answer() const { return answer_; }
    uint32_t AnswerLength() const { return answer_.size(); }
    // Data byte 0 of the answer (after the two status bytes), and how many
    // data bytes the answer holds.
    const uint8_t* Data() const;
    uint32_t DataLength() const;

    // Overwrites the kept answer (for exchanges that carry a password).
    void WipeAnswer() { answer_.Wipe(); }

    // Step 9: the answer must be exactly this long (delimiter to check byte).
    bool ExpectLength(uint32_t length) {
        return answer_.size() == length || Fail(HART_ERR_BAD_ANSWER);
    }
    bool ExpectLengthAtLeast(uint32_t length) {
        return answer_.size() >= length || Fail(HART_ERR_BAD_ANSWER);
    }

    // Stores an error code and gives false.
    bool Fail(uint32_t code) {
        object_.lastErrorCode = code;
        return false;
    }

    // Step 10 now (composite procedures look up after each step), when an
    // exchange was started and the record is not null.
    void FillRecord();
    // The key that lastCommand holds after the final lookup (variant exports
    // set it back to the plain command number); a refusal before any
    // exchange leaves the hint in place.
    void KeyAfterLookup(uint32_t key) { keyAfterLookup_ = key; }
    // Skips the final lookup (the export filled the record itself).
    void SkipFinalLookup() { skipFinalLookup_ = true; }

    // Runs the final step 10 and the key restore; used by RunCommand.
    void Finish();

private:
    CHartProtocol& object_;
    ResponseMessageRecord* record_;
    ByteArray answer_;
    bool exchanged_ = false;
    bool skipFinalLookup_ = false;
    std::optional<uint32_t> keyAfterLookup_;
};

// Steps 1, 2, the body, step 10 and 11 for one command export. Exceptions
// never cross the boundary: one thrown by the body gives 0.
template <typename Body>
int32_t RunCommand(HHART handle, uint32_t keyHint, ResponseMessageRecord* record, Body&& body) {
    return Guarded<int32_t>(0, [&]() -> int32_t {
        CHartProtocol* object = FindObject(handle);
        if (!object)
            return 0;
        object->lastCommand = keyHint;
        CommandCall call(*object, record);
        const bool ok = body(call);
        call.Finish();
        return ok ? 1 : 0;
    });
}

// The frame of a composite procedure (several single steps, each a command
// export of its own): a null handle gives 0; a closed port or an unknown
// address refuses with its code and leaves the key and the record as they
// were; then the body runs with the object.
template <typename Body>
int32_t RunProcedure(HHART handle, Body&& body) {
    return Guarded<int32_t>(0, [&]() -> int32_t {
        CHartProtocol* object = FindObject(handle);
        if (!object)
            return 0;
        if (!object->port.IsOpen()) {
            object->lastErrorCode = HART_ERR_NOT_CONNECTED;
            return 0;
        }
        if (!object->HasAddress()) {
            object->lastErrorCode = HART_ERR_NO_ADDRESS;
            return 0;
        }
        return body(*object);
    });
}

// The 16-bit, 24-bit, 32-bit and float values of an answer's data, most
// significant byte first on the wire, in host order for the caller.
using platform::GetBE16;
using platform::GetBE24;
using platform::GetBE32;
using platform::GetBEFloat;
using platform::PutBE16;
using platform::PutBE24;
using platform::PutBE32;
using platform::PutBEFloat;

// A long frame to the all-zero address (command 73's broadcast): delimiter
// 0x82, five 0 bytes (the primary-master bit clear as well).
ByteArray ZeroAddressFrame(uint8_t command, const uint8_t* data, uint8_t count);

} // namespace hart
