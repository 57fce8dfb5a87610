// Exports of the HART universal commands 0, 1, 2, 3, 6, 7, 8, 9, 12 to 20 and
// 22. Every one runs the common frame of CommandExport.h; multi-byte values
// travel most significant byte first and reach the caller in host order.
#include "CommandExport.h"
#include "Identity.h"
#include "hart/HARTExports.h"

#include <cstring>

using hart::CommandCall;
using hart::RunCommand;

namespace {

// What command 0 writes into its caller's buffer at most: data bytes 0 to 21.
constexpr uint32_t kIdentifierBytes = 22;
// Answer lengths of command 0 (short frame: data bytes + 7).
constexpr uint32_t kIdentifierAnswerShort = 19; // 12 data bytes
// 22 data bytes + 7 = 29; it equals kIdentifierBytes + 7, so the long answer fills the caller's
// 22-byte minimum exactly.
constexpr uint32_t kIdentifierAnswerLong = 29;  // 22 data bytes
// The two-relay device that sends the long identity also at revision 5.
constexpr uint32_t kLongIdentityRevision5Type = 0xE330;
// Device types whose answer to command 9 with response code 6 still carries
// the values.
constexpr uint32_t kCode6ValuesTypeA = 0xE0E7;
// Both types are compared with devID, which command 0 sets from its data bytes 1 and 2.
constexpr uint32_t kCode6ValuesTypeB = 0xE0E8;
// Compared with the object's responseCode in C9_ReadDeviceVariablesWStatus.
constexpr uint32_t kDeviceSpecificError = 6;

// Long-frame answer length for n data bytes.
constexpr uint32_t AnswerOf(uint32_t dataBytes) {
    // Long frames carry 11 bytes besides the data, 4 more than short frames: the 3 data bytes of
    // command 16 make an answer of 14.
    return dataBytes + 11;
}

// A read of a fixed number of data bytes copied as received into a record of
// the same size.
int32_t ReadBytesAsReceived(HHART handle, uint8_t command, void* record, uint32_t recordSize,
                            uint32_t size, uint32_t* outLength, ResponseMessageRecord* rec) {
    // The record must match the wire byte for byte: the answer must be exactly recordSize + 11
    // long and is copied unchanged, so multi-byte fields stay most significant byte first, as
    // C1_ReadPrimaryVar shows by decoding raw.value itself.
    return RunCommand(handle, command, rec, [&](CommandCall& c) {
        // Checks run in order and stop at the first refusal: connection, stored address, non-null
        // pointers, then the caller's size against the record size.
        if (!c.RequireConnected() || !c.RequireAddress() || !c.Require(record && outLength) ||
            !c.RequireSize(size, recordSize))
            return false;
        if (!c.Exchange(command) || !c.ExpectLength(AnswerOf(recordSize)))
            return false;
        // outLength is written only after the copy, so a refused answer leaves it as the caller
        // set it.
        std::memcpy(record, c.Data(), recordSize);
        *outLength = recordSize;
        return true;
    });
}

// A write of a record sent as it stands; the device's echo is neither
// compared nor copied back.
int32_t WriteBytesAsTheyStand(HHART handle, uint8_t command, const void* record,
                              uint32_t recordSize, uint32_t size, uint32_t* outLength,
                              ResponseMessageRecord* rec) {
    // As in the read helper, the connection, a stored address, both pointers and the caller's size
    // are checked before anything is sent.
    return RunCommand(handle, command, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress() || !c.Require(record && outLength) ||
            !c.RequireSize(size, recordSize))
            return false;
        // The record length is cast to uint8_t, so records sent through here must not exceed 255
        // bytes; the answer is only required to be as long as the request plus 11.
        if (!c.Exchange(command, static_cast<const uint8_t*>(record),
                        static_cast<uint8_t>(recordSize)) ||
            !c.ExpectLength(AnswerOf(recordSize)))
            return false;
        *outLength = recordSize;
        return true;
    });
}

// The lookup of a composite export after its inner call, whatever that call
// did: the row of the key the inner call left for the last response code.
void LookUpAfterInnerCall(CommandCall& c) {
    // lastCommand and responseCode are whatever the inner export left on the object; FindMessage
    // writes the matching row into the outer call's record.
    hart::CHartProtocol& o = c.Object();
    o.FindMessage(o.lastCommand, o.responseCode, c.Record());
}

} // namespace

HART_EXPORT int32_t HART_CALL C0_ReadUniqueIdentifier_RAW(HHART handle, uint8_t pollingAddress,
                                                          uint8_t* buf, uint32_t size,
                                                          uint32_t* outLength,
                                                          ResponseMessageRecord* rec) {
    // Command 0 goes in a short frame to a polling address, so it needs no stored address and is
    // what fills uniqueAddress and devID for the other exports.
    return RunCommand(handle, 0, rec, [&](CommandCall& c) {
        // The revision, and so the length written, is known only after the
        // exchange: the buffer must hold the longest identity.
        if (!c.RequireConnected() || !c.Require(buf && outLength))
            return false;
        // A 12-byte buffer is refused even when the device would answer with only 12 data bytes.
        if (size < kIdentifierBytes)
            return c.Fail(HART_ERR_BAD_SIZE);
        // The short frame addresses the device by polling address and carries no data bytes.
        if (!c.ExchangeFrame(hart::ShortFrame(pollingAddress, 0, nullptr, 0)))
            return false;
        // The revision (data byte 4) and the type (data bytes 1 and 2) tell
        // the length; an answer too short to hold them tells nothing.
        const uint8_t* data = c.Data();
        // Five data bytes are needed to reach byte 4, the revision read next.
        if (c.DataLength() < 5)
            return c.Fail(HART_ERR_BAD_ANSWER);
        // Device type from data bytes 1 and 2, most significant first: bytes 0x12 0x34 give
        // 0x1234.
        const uint32_t type = hart::GetBE16(data + 1);
        uint32_t expected = 0;
        // Revision 5 expects 19 bytes (12 data) unless the type is kLongIdentityRevision5Type,
        // revision 7 expects 29 (22 data); any other revision leaves expected at 0 and the answer
        // is refused.
        if (data[4] == 5)
            expected =
                type == kLongIdentityRevision5Type ? kIdentifierAnswerLong : kIdentifierAnswerShort;
        else if (data[4] == 7)
            expected = kIdentifierAnswerLong;
        if (expected == 0 || !c.ExpectLength(expected))
            return c.Fail(HART_ERR_BAD_ANSWER);
        // The data count follows from the accepted length: 19 − 7 = 12 or 29 − 7 = 22, never more
        // than the 22 bytes required of the buffer.
        const uint32_t count = c.AnswerLength() - 7;
        std::memcpy(buf, data, count);
        *outLength = count;
        hart::CHartProtocol& o = c.Object();
        // Data bytes 9 to 11 exist in both accepted lengths; GetLongAddr later hands out these
        // three, GetFullAddr the two type bytes before them too.
        o.uniqueAddress = hart::ByteArray{data[1], data[2], data[9], data[10], data[11]};
        // devID keeps the full 16-bit type; the command 9 exception compares it with
        // kCode6ValuesTypeA and kCode6ValuesTypeB.
        o.devID = type;
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C0_ReadUniqueIdentifier(HHART handle, uint8_t pollingAddress,
                                                      S_UniqueIdentifier* identity, uint32_t size,
                                                      uint32_t* outLength,
                                                      ResponseMessageRecord* rec) {
    // The outer frame checks the connection and the typed record; the exchange and its length
    // checks happen in the nested RAW export, called with the same handle and rec.
    return RunCommand(handle, 0, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.Require(identity && outLength) ||
            !c.RequireSize(size, sizeof *identity))
            return false;
        // Zeroed so that a 12-byte answer leaves bytes 12 to 21 at 0 for UnpackIdentity.
        uint8_t d[kIdentifierBytes] = {};
        uint32_t length = 0;
        const bool ok =
            C0_ReadUniqueIdentifier_RAW(handle, pollingAddress, d, sizeof d, &length, rec) == 1;
        // Runs before the result is tested, so even after a refusal rec holds the row for the last
        // command and response code.
        LookUpAfterInnerCall(c);
        if (!ok)
            return false;
        // Whether the object's lastRevision is 7 selects the layout UnpackIdentity reads from the
        // 22 bytes.
        hart::UnpackIdentity(*identity, d, c.Object().lastRevision == 7);
        *outLength = sizeof *identity;
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C1_ReadPrimaryVar_RAW(HHART handle, S_PrimaryVariableRaw* pv,
                                                    uint32_t size, uint32_t* outLength,
                                                    ResponseMessageRecord* rec) {
    // The answer's data is copied unchanged into the raw record; C1_ReadPrimaryVar builds its
    // decoded form on this.
    return ReadBytesAsReceived(handle, 1, pv, sizeof *pv, size, outLength, rec);
}

HART_EXPORT int32_t HART_CALL C1_ReadPrimaryVar(HHART handle, uint8_t* unitsCode, float* value,
                                                ResponseMessageRecord* rec) {
    return RunCommand(handle, 1, rec, [&](CommandCall& c) {
        // No connection or address check here; the inner RAW call makes them, and its failure ends
        // this call after the lookup.
        if (!c.Require(unitsCode && value))
            return false;
        S_PrimaryVariableRaw raw{};
        uint32_t length = 0;
        // raw keeps the value as received, so the float is decoded from big-endian only after the
        // inner call succeeds.
        const bool ok = C1_ReadPrimaryVar_RAW(handle, &raw, sizeof raw, &length, rec) == 1;
        // Also after a refusal of the inner call: the row of command 1 for the
        // last answer's response code.
        LookUpAfterInnerCall(c);
        if (!ok)
            return false;
        *unitsCode = raw.unitsCode;
        *value = hart::GetBEFloat(raw.value);
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C2_ReadCurrenInLoop(HHART handle, float* loopCurrent,
                                                  float* percentOfRange,
                                                  ResponseMessageRecord* rec) {
    return RunCommand(handle, 2, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress() ||
            !c.Require(loopCurrent && percentOfRange))
            return false;
        // Eight data bytes: two big-endian floats, loop current at offset 0 and percent of range
        // at 4; any other length is refused.
        if (!c.Exchange(2) || !c.ExpectLength(AnswerOf(8)))
            return false;
        *loopCurrent = hart::GetBEFloat(c.Data());
        *percentOfRange = hart::GetBEFloat(c.Data() + 4);
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C3_ReadDynamicVariablesAndLoopCurrent(HHART handle,
                                                                    S_DynamicVariables* vars,
                                                                    uint32_t size,
                                                                    uint32_t* outLength,
                                                                    ResponseMessageRecord* rec) {
    return RunCommand(handle, 3, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress() || !c.Require(vars && outLength) ||
            !c.RequireSize(size, sizeof *vars))
            return false;
        // The exchange result is kept before the memset so that the zeroing also happens on
        // failure.
        const bool exchanged = c.Exchange(3);
        // Whatever the exchange gave, the caller sees no values of an earlier read.
        std::memset(static_cast<void*>(vars), 0, sizeof *vars);
        if (!exchanged)
            return false;
        // The out length tells the data bytes received, also of an answer
        // whose length is refused.
        *outLength = c.AnswerLength() - AnswerOf(0);
        const uint32_t length = c.AnswerLength();
        // Accepted answers are 20, 25, 30 or 35 bytes: 4 bytes of loop current plus one to four
        // 5-byte variables, each a units code and a float.
        if (length != AnswerOf(9) && length != AnswerOf(14) && length != AnswerOf(19) &&
            length != AnswerOf(24))
            return c.Fail(HART_ERR_BAD_ANSWER);
        const uint8_t* d = c.Data();
        // Example: a 25-byte answer has 14 data bytes, (14 − 4) / 5 = 2, so primary and secondary
        // are filled and the other two stay 0 from the memset.
        const uint32_t variables = (c.DataLength() - 4) / 5;
        vars->loopCurrent = hart::GetBEFloat(d);
        if (variables >= 1) {
            vars->primaryUnitsCode = d[4];
            vars->primaryValue = hart::GetBEFloat(d + 5);
        }
        if (variables >= 2) {
            vars->secondaryUnitsCode = d[9];
            vars->secondaryValue = hart::GetBEFloat(d + 10);
        }
        if (variables >= 3) {
            vars->tertiaryUnitsCode = d[14];
            vars->tertiaryValue = hart::GetBEFloat(d + 15);
        }
        if (variables >= 4) {
            vars->quaternaryUnitsCode = d[19];
            vars->quaternaryValue = hart::GetBEFloat(d + 20);
        }
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C6_WritePollingAddress(HHART handle, uint8_t pollingAddress,
                                                     uint8_t loopCurrentMode,
                                                     ResponseMessageRecord* rec) {
    return RunCommand(handle, 6, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress())
            return false;
        // The request always carries both bytes; only the expected echo length depends on
        // universalRevision: at least 12 bytes below revision 6, at least 13 from 6 on, and longer
        // answers also pass.
        const uint8_t data[] = {pollingAddress, loopCurrentMode};
        if (!c.Exchange(6, data, sizeof data))
            return false;
        // From revision 6 on the device echoes the loop current mode too.
        return c.ExpectLengthAtLeast(AnswerOf(c.Object().universalRevision >= 6 ? 2 : 1));
    });
}

HART_EXPORT int32_t HART_CALL C7_ReadLoopConfiguration(HHART handle, uint8_t* pollingAddress,
                                                       uint8_t* loopCurrentMode,
                                                       ResponseMessageRecord* rec) {
    return RunCommand(handle, 7, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress() ||
            !c.Require(pollingAddress && loopCurrentMode))
            return false;
        // Exactly 2 data bytes, 13 in all: the polling address first, then the loop current mode.
        if (!c.Exchange(7) || !c.ExpectLength(AnswerOf(2)))
            return false;
        *pollingAddress = c.Data()[0];
        *loopCurrentMode = c.Data()[1];
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C8_ReadDynamicVariableClassifications(
    HHART handle, S_DynamicVariableClassifications* classifications, uint32_t size,
    uint32_t* outLength, ResponseMessageRecord* rec) {
    return ReadBytesAsReceived(handle, 8, classifications, sizeof *classifications, size, outLength,
                               rec);
}

HART_EXPORT int32_t HART_CALL C9_ReadDeviceVariablesWStatus(HHART handle, uint32_t count,
                                                            const uint8_t* codes,
                                                            uint8_t* extendedStatus,
                                                            uint32_t* timeStamp, uint32_t size,
                                                            S_DeviceVariableWithStatus* records,
                                                            ResponseMessageRecord* rec) {
    return RunCommand(handle, 9, rec, [&](CommandCall& c) {
        // count is both the number of request bytes and of records: 1 to 8 codes, with size
        // checked against count record sizes, e.g. three records' worth for three codes.
        if (!c.RequireConnected() || !c.RequireAddress() ||
            !c.Require(codes && extendedStatus && timeStamp && records && count >= 1 &&
                       count <= 8) ||
            !c.RequireSize(size, count * sizeof(S_DeviceVariableWithStatus)))
            return false;
        if (!c.Exchange(9, codes, static_cast<uint8_t>(count))) {
            // Two device types answer code 6 with their values all the same.
            // Only an answer that came now counts, not a code left from before.
            hart::CHartProtocol& o = c.Object();
            // When the exception holds, the code falls through to the same length check and
            // decoding as an accepted answer; otherwise the failure of Exchange stands.
            const bool valuesWithCode6 =
                o.lastErrorCode == HART_ERR_DEVICE_RESPONSE &&
                o.responseCode == kDeviceSpecificError &&
                (o.devID == kCode6ValuesTypeA || o.devID == kCode6ValuesTypeB);
            if (!valuesWithCode6)
                return false;
        }
        // Data is 1 status byte, 8 bytes per variable and a 4-byte time stamp; for count 2 that is
        // 21 data bytes and a 32-byte answer.
        if (!c.ExpectLength(AnswerOf(count * 8 + 5)))
            return false;
        // The time stamp follows the last slot at byte 1 + 8·count, e.g. byte 17 when count is 2,
        // and is read as a big-endian 32-bit value.
        const uint8_t* d = c.Data();
        *extendedStatus = d[0];
        for (uint32_t i = 0; i < count; ++i) {
            // Each slot holds code, classification, units, a 4-byte big-endian value and status;
            // slot i starts at byte 1 + 8·i, e.g. byte 17 for i = 2.
            const uint8_t* slot = d + 1 + 8 * i;
            S_DeviceVariableWithStatus& r = records[i];
            r.variableCode = slot[0];
            r.classification = slot[1];
            r.unitsCode = slot[2];
            r.value = hart::GetBEFloat(slot + 3);
            r.status = slot[7];
        }
        *timeStamp = hart::GetBE32(d + 1 + 8 * count);
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C12_ReadMessage(HHART handle, S_Message* message, uint32_t size,
                                              uint32_t* outLength, ResponseMessageRecord* rec) {
    return ReadBytesAsReceived(handle, 12, message, sizeof *message, size, outLength, rec);
}

HART_EXPORT int32_t HART_CALL C13_ReadTagDescriptorDate(HHART handle, S_TagDescriptorDate* tdd,
                                                        uint32_t size, uint32_t* outLength,
                                                        ResponseMessageRecord* rec) {
    return ReadBytesAsReceived(handle, 13, tdd, sizeof *tdd, size, outLength, rec);
}

HART_EXPORT int32_t HART_CALL C14_ReadPrimaryVariableTransducerInformation(
    HHART handle, S_TransducerInformation* info, uint32_t size, uint32_t* outLength,
    ResponseMessageRecord* rec) {
    return RunCommand(handle, 14, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress() || !c.Require(info && outLength) ||
            !c.RequireSize(size, sizeof *info))
            return false;
        // Exactly 16 data bytes: 3 serial number bytes copied as sent, a units code, then three
        // big-endian floats at offsets 4, 8 and 12.
        if (!c.Exchange(14) || !c.ExpectLength(AnswerOf(16)))
            return false;
        const uint8_t* d = c.Data();
        std::memcpy(info->serialNumber, d, 3);
        info->limitsUnitsCode = d[3];
        info->upperLimit = hart::GetBEFloat(d + 4);
        info->lowerLimit = hart::GetBEFloat(d + 8);
        info->minimumSpan = hart::GetBEFloat(d + 12);
        *outLength = sizeof *info;
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C15_ReadDeviceInformation(HHART handle, S_DeviceInformation* info,
                                                        uint32_t size, uint32_t* outLength,
                                                        ResponseMessageRecord* rec) {
    return RunCommand(handle, 15, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress() || !c.Require(info && outLength) ||
            !c.RequireSize(size, sizeof *info))
            return false;
        if (!c.Exchange(15))
            return false;
        // Revision 7 sends 18 data bytes; older devices may leave out the
        // analog channel flags. Nothing past the answer is ever taken, so an
        // answer without the first 17 fields is refused.
        const uint32_t length = c.AnswerLength();
        // Accepted: 29 bytes from any revision, or 28 from a device whose universalRevision is not
        // 7; a revision-7 device sending 28 is refused.
        const bool whole = length == AnswerOf(18);
        const bool withoutFlags = length == AnswerOf(17) && c.Object().universalRevision != 7;
        if (!whole && !withoutFlags)
            return c.Fail(HART_ERR_BAD_ANSWER);
        const uint8_t* d = c.Data();
        // Offsets: three codes at 0 to 2, floats at 3, 7 and 11, write protect at 15 and
        // distributor at 16.
        info->alarmSelectionCode = d[0];
        info->transferFunctionCode = d[1];
        info->rangeUnitsCode = d[2];
        info->upperRangeValue = hart::GetBEFloat(d + 3);
        info->lowerRangeValue = hart::GetBEFloat(d + 7);
        info->dampingValue = hart::GetBEFloat(d + 11);
        info->writeProtectCode = d[15];
        info->distributorCode = d[16];
        // A 17-byte answer has no byte 17, so the flags are set to 0 instead of being read past
        // the data.
        info->analogChannelFlags = whole ? d[17] : 0;
        *outLength = sizeof *info;
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C16_ReadFinalAssemblyNumber(HHART handle, uint32_t* number,
                                                          ResponseMessageRecord* rec) {
    return RunCommand(handle, 16, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress() || !c.Require(number != nullptr))
            return false;
        // Three data bytes form the 24-bit number, most significant first: 0x01 0x02 0x03 give
        // 0x010203.
        if (!c.Exchange(16) || !c.ExpectLength(AnswerOf(3)))
            return false;
        *number = hart::GetBE24(c.Data());
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C17_WriteMessage(HHART handle, const S_Message* message,
                                               uint32_t size, uint32_t* outLength,
                                               ResponseMessageRecord* rec) {
    return WriteBytesAsTheyStand(handle, 17, message, sizeof *message, size, outLength, rec);
}

HART_EXPORT int32_t HART_CALL C18_WriteTagDescriptorDate(HHART handle,
                                                         const S_TagDescriptorDate* tdd,
                                                         uint32_t size, uint32_t* outLength,
                                                         ResponseMessageRecord* rec) {
    return WriteBytesAsTheyStand(handle, 18, tdd, sizeof *tdd, size, outLength, rec);
}

HART_EXPORT int32_t HART_CALL C19_WriteFinalAssemblyNumber(HHART handle, uint32_t number,
                                                           ResponseMessageRecord* rec) {
    return RunCommand(handle, 19, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress())
            return false;
        uint8_t data[3];
        // Only the low 24 bits are sent: 0x01234567 goes out as 0x23 0x45 0x67, and the device
        // must answer with 3 data bytes.
        hart::PutBE24(data, number & 0xFFFFFF);
        return c.Exchange(19, data, sizeof data) && c.ExpectLength(AnswerOf(3));
    });
}

HART_EXPORT int32_t HART_CALL C20_ReadLongTag(HHART handle, S_LongTag* tag, uint32_t size,
                                              uint32_t* outLength, ResponseMessageRecord* rec) {
    return ReadBytesAsReceived(handle, 20, tag, sizeof *tag, size, outLength, rec);
}

HART_EXPORT int32_t HART_CALL C22_WriteLongTag(HHART handle, const S_LongTag* tag, uint32_t size,
                                               uint32_t* outLength, ResponseMessageRecord* rec) {
    return WriteBytesAsTheyStand(handle, 22, tag, sizeof *tag, size, outLength, rec);
}
