// Exports of the HART common-practice commands (34 to 83): damping, range
// values, configuration-changed flag, fixed current, reset, zero, units,
// loop-current trims, transfer function, additional status, dynamic-variable
// assignments, device-variable units, response preambles, squawk, find
// device, write device variable and the device-variable trims.
#include "CommandExport.h"
#include "Identity.h"
#include "hart/HARTExports.h"
#include "hart/HARTRecords.h"

#include <algorithm>
#include <cstring>

using hart::CommandCall;
using hart::RunCommand;

namespace {

// The answer frame of a long frame carrying n data bytes.
constexpr uint32_t LongAnswer(uint32_t dataBytes) {
    return dataBytes + 11;
}

// A write whose only argument is one float (damping, fixed current, trims):
// the float goes out big-endian and the echo is neither compared nor kept.
int32_t WriteFloat(HHART handle, uint8_t command, float value, ResponseMessageRecord* record) {
    return RunCommand(handle, command, record, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress())
            return false;
        uint8_t data[4];
        hart::PutBEFloat(data, value);
        return c.Exchange(command, data, sizeof data) && c.ExpectLength(LongAnswer(4));
    });
}

// A write of one byte answered with its one-byte echo, not compared.
int32_t WriteByte(HHART handle, uint8_t command, uint8_t value, ResponseMessageRecord* record) {
    return RunCommand(handle, command, record, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress())
            return false;
        return c.Exchange(command, &value, 1) && c.ExpectLength(LongAnswer(1));
    });
}

// A command without request data whose answer carries no data.
int32_t PlainCommand(HHART handle, uint8_t command, ResponseMessageRecord* record) {
    return RunCommand(handle, command, record, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress())
            return false;
        return c.Exchange(command) && c.ExpectLength(LongAnswer(0));
    });
}

} // namespace

HART_EXPORT int32_t HART_CALL C34_WritePrimaryVariableDampingValue(HHART h, float damping,
                                                                   ResponseMessageRecord* rec) {
    return WriteFloat(h, 34, damping, rec);
}

HART_EXPORT int32_t HART_CALL C35_WritePrimaryVariableRangeValues(HHART h, uint8_t unitsCode,
                                                                  float upperRangeValue,
                                                                  float lowerRangeValue,
                                                                  ResponseMessageRecord* rec) {
    return RunCommand(h, 35, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress())
            return false;
        uint8_t data[9];
        data[0] = unitsCode;
        hart::PutBEFloat(data + 1, upperRangeValue);
        hart::PutBEFloat(data + 5, lowerRangeValue);
        return c.Exchange(35, data, sizeof data) && c.ExpectLength(LongAnswer(9));
    });
}

// The answer's length and data are not judged: the result is the exchange's.
HART_EXPORT int32_t HART_CALL C36_WriteUpperLimitPressure(HHART h, ResponseMessageRecord* rec) {
    return RunCommand(h, 36, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress() || !c.Require(rec != nullptr))
            return false;
        return c.Exchange(36);
    });
}

// Devices of universal revision 6 and above take the configuration change
// counter (and echo it); older ones take nothing.
HART_EXPORT int32_t HART_CALL C38_ResetConfigurationChangedFlag(HHART h,
                                                                uint16_t configChangeCounter,
                                                                ResponseMessageRecord* rec) {
    return RunCommand(h, 38, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress())
            return false;
        if (c.Object().universalRevision < 6)
            return c.Exchange(38) && c.ExpectLength(LongAnswer(0));
        uint8_t data[2];
        hart::PutBE16(data, configChangeCounter);
        return c.Exchange(38, data, sizeof data) && c.ExpectLength(LongAnswer(2));
    });
}

// A current of 0 ends the fixed-current mode.
HART_EXPORT int32_t HART_CALL C40_SetCurrent(HHART h, float current, ResponseMessageRecord* rec) {
    return WriteFloat(h, 40, current, rec);
}

HART_EXPORT int32_t HART_CALL C42_PerformDeviceReset(HHART h, ResponseMessageRecord* rec) {
    return PlainCommand(h, 42, rec);
}

HART_EXPORT int32_t HART_CALL C43_SetPrimaryVariableZero(HHART h, ResponseMessageRecord* rec) {
    return PlainCommand(h, 43, rec);
}

HART_EXPORT int32_t HART_CALL C44_WritePrimaryVariableUnits(HHART h, uint8_t unitsCode,
                                                            ResponseMessageRecord* rec) {
    return WriteByte(h, 44, unitsCode, rec);
}

HART_EXPORT int32_t HART_CALL C45_TrimLoopCurrentZero(HHART h, float measuredCurrent,
                                                      ResponseMessageRecord* rec) {
    return WriteFloat(h, 45, measuredCurrent, rec);
}

HART_EXPORT int32_t HART_CALL C46_TrimLoopCurrentGain(HHART h, float measuredCurrent,
                                                      ResponseMessageRecord* rec) {
    return WriteFloat(h, 46, measuredCurrent, rec);
}

HART_EXPORT int32_t HART_CALL C47_WritePrimaryVariableTransferFunction(HHART h,
                                                                       uint8_t transferFunctionCode,
                                                                       ResponseMessageRecord* rec) {
    return WriteByte(h, 47, transferFunctionCode, rec);
}

// Every status byte the device sends is kept, up to the 25 cells of the
// record; the out length tells how many were written.
HART_EXPORT int32_t HART_CALL C48_ReadAdditionalDeviceStatus(HHART h,
                                                             S_AdditionalDeviceStatus* status,
                                                             uint32_t size, uint32_t* outLength,
                                                             ResponseMessageRecord* rec) {
    return RunCommand(h, 48, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress() || !c.Require(status && outLength) ||
            !c.RequireSize(size, sizeof *status))
            return false;
        if (!c.Exchange(48))
            return false;
        const uint32_t count = std::min<uint32_t>(c.DataLength(), sizeof status->cells);
        if (count > 0)
            std::memcpy(status->cells, c.Data(), count);
        *outLength = count;
        return true;
    });
}

// The four codes stand in data bytes 0 to 3; an answer without all four is
// refused and nothing is stored.
HART_EXPORT int32_t HART_CALL C50_ReadDynamicVariableAssignments(HHART h, uint8_t* pv, uint8_t* sv,
                                                                 uint8_t* tv, uint8_t* qv,
                                                                 ResponseMessageRecord* rec) {
    return RunCommand(h, 50, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress() || !c.Require(pv && sv && tv && qv))
            return false;
        if (!c.Exchange(50))
            return false;
        if (c.DataLength() < 4)
            return c.Fail(HART_ERR_BAD_ANSWER);
        const uint8_t* d = c.Data();
        *pv = d[0];
        *sv = d[1];
        *tv = d[2];
        *qv = d[3];
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C51_WriteDynamicVariableAssignments(HHART h, uint8_t pv, uint8_t sv,
                                                                  uint8_t tv, uint8_t qv,
                                                                  ResponseMessageRecord* rec) {
    return RunCommand(h, 51, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress())
            return false;
        const uint8_t data[4] = {pv, sv, tv, qv};
        return c.Exchange(51, data, sizeof data);
    });
}

HART_EXPORT int32_t HART_CALL C53_WriteDeviceVariableUnits(HHART h, uint8_t variableCode,
                                                           uint8_t unitsCode,
                                                           ResponseMessageRecord* rec) {
    return RunCommand(h, 53, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress())
            return false;
        const uint8_t data[2] = {variableCode, unitsCode};
        return c.Exchange(53, data, sizeof data) && c.ExpectLength(LongAnswer(2));
    });
}

HART_EXPORT int32_t HART_CALL C59_WriteNumberOfResponsePreambles(HHART h, uint8_t preambles,
                                                                 ResponseMessageRecord* rec) {
    return WriteByte(h, 59, preambles, rec);
}

// The device echoes the squawk code; another byte is a wrong answer.
HART_EXPORT int32_t HART_CALL C72_Squawk(HHART h, uint8_t squawkCode, ResponseMessageRecord* rec) {
    return RunCommand(h, 72, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress())
            return false;
        if (!c.Exchange(72, &squawkCode, 1) || !c.ExpectLength(LongAnswer(1)))
            return false;
        return c.Data()[0] == squawkCode || c.Fail(HART_ERR_BAD_ANSWER);
    });
}

// Asks the device that has been armed for it to identify itself, through the
// all-zero address, so no unique address need be known. An accepted answer
// makes the device found the object's device.
HART_EXPORT int32_t HART_CALL C73_FindDevice(HHART h, S_UniqueIdentifier* identity, uint32_t size,
                                             uint32_t* outLength, ResponseMessageRecord* rec) {
    return RunCommand(h, 73, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.Require(identity && outLength) ||
            !c.RequireSize(size, sizeof *identity))
            return false;
        if (!c.ExchangeFrame(hart::ZeroAddressFrame(73, nullptr, 0)) ||
            !c.ExpectLength(LongAnswer(22)))
            return false;
        hart::CHartProtocol& o = c.Object();
        const uint8_t* d = c.Data();
        o.uniqueAddress = hart::ByteArray{d[1], d[2], d[9], d[10], d[11]};
        o.devID = (uint32_t{d[1]} << 8) | d[2];
        hart::UnpackIdentity(*identity, d, o.lastRevision == 7);
        *outLength = sizeof *identity;
        return true;
    });
}

// The device echoes the variable code, the write-command code, the units and
// the value, which must come back as sent; the status byte it echoes may be
// its own and is not compared.
HART_EXPORT int32_t HART_CALL C79_WriteDeviceVariable(HHART h, uint8_t variableCode,
                                                      uint8_t writeCommandCode, uint8_t unitsCode,
                                                      float value, uint8_t status,
                                                      ResponseMessageRecord* rec) {
    return RunCommand(h, 79, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress())
            return false;
        uint8_t data[8];
        data[0] = variableCode;
        data[1] = writeCommandCode;
        data[2] = unitsCode;
        hart::PutBEFloat(data + 3, value);
        data[7] = status;
        if (!c.Exchange(79, data, sizeof data) || !c.ExpectLength(LongAnswer(8)))
            return false;
        return std::memcmp(c.Data(), data, 7) == 0 || c.Fail(HART_ERR_BAD_ANSWER);
    });
}

// The record is cleared once the exchange has run, whatever its outcome, and
// filled only from an answer of the right length.
HART_EXPORT int32_t HART_CALL C80_ReadDeviceVariableTrimPoints(HHART h, uint8_t variableCode,
                                                               S_DeviceVariableTrimPoints* points,
                                                               uint32_t size, uint32_t* outLength,
                                                               ResponseMessageRecord* rec) {
    return RunCommand(h, 80, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress() || !c.Require(points && outLength) ||
            !c.RequireSize(size, sizeof *points))
            return false;
        const bool exchanged = c.Exchange(80, &variableCode, 1);
        std::memset(points, 0, sizeof *points);
        if (!exchanged || !c.ExpectLength(LongAnswer(sizeof *points)))
            return false;
        const uint8_t* d = c.Data();
        points->variableCode = d[0];
        points->unitsCode = d[1];
        points->lowerTrimPoint = hart::GetBEFloat(d + 2);
        points->upperTrimPoint = hart::GetBEFloat(d + 6);
        *outLength = sizeof *points;
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C81_ReadDeviceVariableTrimGuidelines(
    HHART h, uint8_t variableCode, S_DeviceVariableTrimGuidelines* guidelines, uint32_t size,
    uint32_t* outLength, ResponseMessageRecord* rec) {
    return RunCommand(h, 81, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress() || !c.Require(guidelines && outLength) ||
            !c.RequireSize(size, sizeof *guidelines))
            return false;
        const bool exchanged = c.Exchange(81, &variableCode, 1);
        std::memset(guidelines, 0, sizeof *guidelines);
        if (!exchanged || !c.ExpectLength(LongAnswer(sizeof *guidelines)))
            return false;
        const uint8_t* d = c.Data();
        guidelines->variableCode = d[0];
        guidelines->trimPointsSupported = d[1];
        guidelines->unitsCode = d[2];
        guidelines->minLowerTrim = hart::GetBEFloat(d + 3);
        guidelines->maxLowerTrim = hart::GetBEFloat(d + 7);
        guidelines->minUpperTrim = hart::GetBEFloat(d + 11);
        guidelines->maxUpperTrim = hart::GetBEFloat(d + 15);
        guidelines->minDifferential = hart::GetBEFloat(d + 19);
        *outLength = sizeof *guidelines;
        return true;
    });
}

HART_EXPORT int32_t HART_CALL
C82_WriteDeviceVariableTrimPoint(HHART h, const S_DeviceVariableTrimPoint* point, uint32_t size,
                                 uint32_t* outLength, ResponseMessageRecord* rec) {
    return RunCommand(h, 82, rec, [&](CommandCall& c) {
        if (!c.RequireConnected() || !c.RequireAddress() || !c.Require(point && outLength) ||
            !c.RequireSize(size, sizeof *point))
            return false;
        uint8_t data[7];
        data[0] = point->variableCode;
        data[1] = point->trimPoint;
        data[2] = point->unitsCode;
        hart::PutBEFloat(data + 3, point->value);
        if (!c.Exchange(82, data, sizeof data) || !c.ExpectLength(LongAnswer(7)))
            return false;
        *outLength = sizeof *point;
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C83_ResetDeviceVariableTrim(HHART h, uint8_t variableCode,
                                                          ResponseMessageRecord* rec) {
    return WriteByte(h, 83, variableCode, rec);
}
