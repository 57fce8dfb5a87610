// The maker's commands 122 to 135: current-output calibration coefficients
// and ADC codes (122), factory parameters and coefficients (123), the device
// identifier (124), calibration coefficients, pressure calibration parameters
// and calibration data (125, 126), current output (128, 129), square-root
// relation (130, 131), indication (132, 133) and protection (134, 135); and
// the pressure calibration write, repeated while the device answers with a
// delayed response.
#include "CommandExport.h"
#include "DelayedResponse.h"
#include "hart/HARTExports.h"

#include <array>
#include <cstring>

using hart::CommandCall;
using hart::RunCommand;

namespace {

// Data lengths of the calibration-coefficient blocks of commands 125 and 126,
// by block number. Blocks 0 to 7 can be read and written, block 8 only written.
constexpr std::array<uint8_t, 9> kCalibrCoeffLength = {89, 26, 240, 20, 1, 28, 16, 16, 4};
// Reads accept block numbers below 8, which index entries 0 to 7. Writes accept numbers below 9,
// which reach entry 8 as well, so the table must keep nine entries while kWritableBlocks is 9.
constexpr uint8_t kReadableBlocks = 8;
constexpr uint8_t kWritableBlocks = 9;

// A long answer frame from the delimiter to the check byte: delimiter, five
// address bytes, command, byte count, two status bytes, the data, check byte.
constexpr uint32_t AnswerLength(uint32_t dataBytes) {
    // Eleven framing bytes plus the data: eight data bytes give an expected answer of 19 bytes,
    // and no data gives 11.
    return 11 + dataBytes;
}

// Variant keys: the family's own message rows; the plain number is put back
// after the lookup.
constexpr uint32_t kKeyReadCalibrationParametersPressure = 125 | COMMAND_KEY_VARIANT_A;
constexpr uint32_t kKeyWriteCalibrationParametersPressure = 126 | COMMAND_KEY_VARIANT_A;
constexpr uint32_t kKeyWriteParamCurrentOutLumq = 129 | COMMAND_KEY_VARIANT_A;
constexpr uint32_t kKeyWriteParamSqrtRelationLumq = 131 | COMMAND_KEY_VARIANT_A;

// The session checks of every export: port open, unique address known.
bool RequireSession(CommandCall& c) {
    // Connection is checked before the address, and the && stops at the first failed check.
    return c.RequireConnected() && c.RequireAddress();
}

// A read whose answer data are copied into a byte record as they come.
int32_t ReadBytes(HHART h, uint8_t command, void* out, uint32_t size, uint32_t expectedSize,
                  const uint32_t* spare, ResponseMessageRecord* rec) {
    // The caller's size must pass RequireSize against the record's expected size. spare must be
    // non-null even though nothing else here uses it.
    return RunCommand(h, command, rec, [&](CommandCall& c) {
        if (!RequireSession(c) || !c.Require(out && spare) || !c.RequireSize(size, expectedSize))
            return false;
        if (!c.Exchange(command) || !c.ExpectLength(AnswerLength(expectedSize)))
            return false;
        // The bytes are copied without any byte-order conversion, so the record holds the data in
        // the order the device sent them.
        std::memcpy(out, c.Data(), expectedSize);
        return true;
    });
}

// A write of a byte record as it is, whose echo is not compared.
int32_t WriteBytes(HHART h, uint8_t command, const void* in, uint32_t size, uint32_t expectedSize,
                   const uint32_t* spare, ResponseMessageRecord* rec) {
    // Sends expectedSize bytes of the caller's record in memory order and expects an answer with
    // the same data length. The returned bytes are not examined.
    return RunCommand(h, command, rec, [&](CommandCall& c) {
        if (!RequireSession(c) || !c.Require(in && spare) || !c.RequireSize(size, expectedSize))
            return false;
        return c.Exchange(command, static_cast<const uint8_t*>(in), expectedSize) &&
               c.ExpectLength(AnswerLength(expectedSize));
    });
}

// A write of request data (no pointers to check) whose echo is not compared;
// key is the command number or a variant key of it.
int32_t WriteData(HHART h, uint32_t key, const uint8_t* data, uint32_t count, uint32_t answerData,
                  ResponseMessageRecord* rec) {
    // A key above 0xFF carries variant bits: the lookup runs under the full key, then
    // KeyAfterLookup puts back its low byte. The byte sent is the low eight bits of key in either
    // case, so 129 with a variant bit is sent as 129.
    return RunCommand(h, key, rec, [&](CommandCall& c) {
        if (key > 0xFF)
            c.KeyAfterLookup(key & 0xFF);
        if (!RequireSession(c))
            return false;
        return c.Exchange(static_cast<uint8_t>(key), data, count) &&
               c.ExpectLength(AnswerLength(answerData));
    });
}

// Command 129's ten bytes: output type, alarm level, low and high alarm current.
std::array<uint8_t, 10> CurrentOutRequest(uint8_t outputType, uint8_t alarmLevel, float low,
                                          float high) {
    // Bytes 0 and 1 take the two bytes given and the rest start at zero. The floats then fill
    // bytes 2 to 5 and 6 to 9, big-endian.
    std::array<uint8_t, 10> data{outputType, alarmLevel};
    hart::PutBEFloat(data.data() + 2, low);
    hart::PutBEFloat(data.data() + 6, high);
    return data;
}

// Command 131's twelve bytes.
std::array<uint8_t, 12> SqrtRelationRequest(float linearisation, float cutoffThreshold,
                                            float hysteresisWidth) {
    // The three floats go in big-endian at offsets 0, 4 and 8.
    std::array<uint8_t, 12> data{};
    hart::PutBEFloat(data.data(), linearisation);
    hart::PutBEFloat(data.data() + 4, cutoffThreshold);
    hart::PutBEFloat(data.data() + 8, hysteresisWidth);
    return data;
}

// The one write of WriteCalibrationParameters_PRESSURE, under its variant key.
int32_t WriteCalibrationParametersPressureStep(HHART h,
                                               const S_CalibrationParameters_PRESSURE* params,
                                               uint32_t size, const uint32_t* spare,
                                               ResponseMessageRecord* rec) {
    // KeyAfterLookup is called first, before any of the checks can end the call.
    return RunCommand(h, kKeyWriteCalibrationParametersPressure, rec, [&](CommandCall& c) {
        c.KeyAfterLookup(126);
        if (!RequireSession(c) || !c.Require(params && spare) ||
            !c.RequireSize(size, sizeof(S_CalibrationParameters_PRESSURE)))
            return false;
        // Any answer length is taken.
        return c.Exchange(126, reinterpret_cast<const uint8_t*>(params),
                          sizeof(S_CalibrationParameters_PRESSURE));
    });
}

} // namespace

// ---- command 122 ----------------------------------------------------------------------------

HART_EXPORT int32_t HART_CALL C122_GetCalibrK(HHART h, float* a, float* b,
                                              ResponseMessageRecord* rec) {
    // The answer must carry exactly eight data bytes (19 in all). a and b are read big-endian from
    // offsets 0 and 4, and only after the length check passes.
    return RunCommand(h, 122, rec, [&](CommandCall& c) {
        if (!RequireSession(c) || !c.Require(a && b))
            return false;
        if (!c.Exchange(122) || !c.ExpectLength(AnswerLength(8)))
            return false;
        *a = hart::GetBEFloat(c.Data());
        *b = hart::GetBEFloat(c.Data() + 4);
        return true;
    });
}

namespace {

// Command 122 answering count ADC codes, 32-bit words in the order sent.
template <typename Codes>
int32_t ReadAdcCodes(HHART h, Codes* codes, uint32_t size, const uint32_t* spare,
                     ResponseMessageRecord* rec) {
    // The code count comes from the record size: a 12-byte record, for instance, gives three codes
    // read big-endian from data offsets 0, 4 and 8.
    constexpr uint32_t count = sizeof(Codes) / 4;
    return RunCommand(h, 122, rec, [&](CommandCall& c) {
        if (!RequireSession(c) || !c.Require(codes && spare) || !c.RequireSize(size, sizeof(Codes)))
            return false;
        if (!c.Exchange(122) || !c.ExpectLength(AnswerLength(sizeof(Codes))))
            return false;
        for (uint32_t i = 0; i < count; ++i)
            codes->codes[i] = hart::GetBE32(c.Data() + 4 * i);
        return true;
    });
}

} // namespace

HART_EXPORT int32_t HART_CALL C122_ReadADCcodes_LUMQ(HHART h, S_ADCcodes_LUMQ* codes, uint32_t size,
                                                     uint32_t* spare, ResponseMessageRecord* rec) {
    // The two families share this reader and differ only in the record type, and hence in the
    // expected size and code count.
    return ReadAdcCodes(h, codes, size, spare, rec);
}

HART_EXPORT int32_t HART_CALL C122_ReadADCcodes_ORN69W(HHART h, S_ADCcodes_ORN69W* codes,
                                                       uint32_t size, uint32_t* spare,
                                                       ResponseMessageRecord* rec) {
    return ReadAdcCodes(h, codes, size, spare, rec);
}

// ---- command 123 ----------------------------------------------------------------------------

HART_EXPORT int32_t HART_CALL C123_WriteFactoryParameters(HHART h, uint8_t guard,
                                                          ResponseMessageRecord* rec) {
    // One guard byte is sent, and an answer without data (11 bytes) is expected.
    return WriteData(h, 123, &guard, 1, 0, rec);
}

HART_EXPORT int32_t HART_CALL C123_SetCalibrK(HHART h, float a, float b,
                                              ResponseMessageRecord* rec) {
    // a and b go in big-endian at offsets 0 and 4. The device must return eight data bytes (19 in
    // all), which are not compared with what was sent.
    uint8_t data[8];
    hart::PutBEFloat(data, a);
    hart::PutBEFloat(data + 4, b);
    return WriteData(h, 123, data, sizeof data, 8, rec);
}

// ---- command 124 ----------------------------------------------------------------------------

// The new identifier comes least significant byte first and goes out most
// significant first. The device's long address changes with it, so the
// caller identifies the device again; the address kept here stays the old one.
HART_EXPORT int32_t HART_CALL C124_WriteLongAddr(HHART h, const uint8_t* deviceId,
                                                 ResponseMessageRecord* rec) {
    return RunCommand(h, 124, rec, [&](CommandCall& c) {
        if (!RequireSession(c) || !c.Require(deviceId))
            return false;
        // An identifier given as {0x01, 0x02, 0x03} goes out as 03 02 01. The three echoed bytes
        // are only checked for length.
        const uint8_t data[3] = {deviceId[2], deviceId[1], deviceId[0]};
        return c.Exchange(124, data, sizeof data) && c.ExpectLength(AnswerLength(3));
    });
}

// ---- commands 125 and 126 -------------------------------------------------------------------

HART_EXPORT int32_t HART_CALL C125_ReadCalibrCoeff(HHART h, uint8_t block, uint8_t* buf,
                                                   uint32_t size, uint32_t* outLength,
                                                   ResponseMessageRecord* rec) {
    return RunCommand(h, 125, rec, [&](CommandCall& c) {
        // The block number is checked before it indexes kCalibrCoeffLength, so blocks 8 and above
        // are refused before any table lookup.
        if (!RequireSession(c) || !c.Require(buf && outLength) ||
            !c.Require(block < kReadableBlocks))
            return false;
        // Block 2, for instance, has 240 data bytes; with the echoed block byte the answer must be
        // AnswerLength(241), which is 252 bytes.
        const uint32_t length = kCalibrCoeffLength[block];
        if (!c.RequireSize(size, length))
            return false;
        *outLength = 0;
        // outLength was zeroed just before, so any failure from here on leaves it 0. A failure in
        // the checks above leaves it as it was.
        if (!c.Exchange(125, &block, 1) || !c.ExpectLength(AnswerLength(length + 1)))
            return false;
        // The first data byte must echo the block that was asked for. A mismatch fails with
        // HART_ERR_BAD_ANSWER, and nothing is copied.
        if (c.Data()[0] != block)
            return c.Fail(HART_ERR_BAD_ANSWER);
        std::memcpy(buf, c.Data() + 1, length);
        *outLength = length;
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C126_WriteCalibrCoeff(HHART h, uint8_t block, uint8_t* buf,
                                                    uint32_t size, uint32_t* outLength,
                                                    ResponseMessageRecord* rec) {
    return RunCommand(h, 126, rec, [&](CommandCall& c) {
        // Block 8 can be written though not read, since the limit here is kWritableBlocks.
        if (!RequireSession(c) || !c.Require(buf && outLength) ||
            !c.Require(block < kWritableBlocks))
            return false;
        const uint32_t length = kCalibrCoeffLength[block];
        if (!c.RequireSize(size, length))
            return false;
        // Room for the block byte plus the largest table entry of 240 bytes, so every length in
        // the table fits.
        uint8_t data[1 + 240];
        data[0] = block;
        std::memcpy(data + 1, buf, length);
        // Block 8, for instance, sends five bytes and expects AnswerLength(5), which is 16 bytes,
        // back.
        if (!c.Exchange(126, data, length + 1) || !c.ExpectLength(AnswerLength(length + 1)))
            return false;
        if (c.Data()[0] != block)
            return c.Fail(HART_ERR_BAD_ANSWER);
        // The device's echo replaces what was sent.
        std::memcpy(buf, c.Data() + 1, length);
        *outLength = length;
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C125_ReadCalibrCoeff_LUMQ(HHART h, S_CalibrCoeff_LUMQ* coeff,
                                                        uint32_t size, uint32_t* outLength,
                                                        ResponseMessageRecord* rec) {
    return RunCommand(h, 125, rec, [&](CommandCall& c) {
        if (!RequireSession(c) || !c.Require(coeff && outLength) ||
            !c.RequireSize(size, sizeof(S_CalibrCoeff_LUMQ)))
            return false;
        *outLength = 0;
        // No block byte is sent, and the answer's data length must equal the record size. Only the
        // sensor type at byte 0 and nine big-endian words at offsets 1, 5, and so on up to 33 are
        // decoded.
        if (!c.Exchange(125) || !c.ExpectLength(AnswerLength(sizeof(S_CalibrCoeff_LUMQ))))
            return false;
        const uint8_t* d = c.Data();
        coeff->sensorType = d[0];
        for (uint32_t n = 0; n < 9; ++n)
            coeff->coefficients[n] = hart::GetBE32(d + 1 + 4 * n);
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C126_WriteCalibrCoeff_LUMQ(HHART h,
                                                         const S_CalibrCoeffWrite_LUMQ* coeff,
                                                         uint32_t size, uint32_t* spare,
                                                         ResponseMessageRecord* rec) {
    // The device echoes the request; the sensor type, the coefficients, the
    // serial number and the first two bytes of the lower limit must come back
    // unchanged, the rest of the limits is not compared.
    constexpr uint32_t kCompared = 42;
    return RunCommand(h, 126, rec, [&](CommandCall& c) {
        if (!RequireSession(c) || !c.Require(coeff && spare) ||
            !c.RequireSize(size, sizeof(S_CalibrCoeffWrite_LUMQ)))
            return false;
        // The layout below fills bytes 0 to 51: the sensor type, nine big-endian coefficients at 1
        // to 36, the serial number at 37 to 39, then three big-endian floats at 40, 44 and 48.
        uint8_t data[sizeof(S_CalibrCoeffWrite_LUMQ)];
        data[0] = coeff->sensorType;
        for (uint32_t n = 0; n < 9; ++n)
            hart::PutBE32(data + 1 + 4 * n, coeff->coefficients[n]);
        // The serial number goes out reversed, as the identifier does in command 124.
        data[37] = coeff->serialNumber[2];
        data[38] = coeff->serialNumber[1];
        data[39] = coeff->serialNumber[0];
        hart::PutBEFloat(data + 40, coeff->lowerLimit);
        hart::PutBEFloat(data + 44, coeff->upperLimit);
        hart::PutBEFloat(data + 48, coeff->minimumSpan);
        if (!c.Exchange(126, data, sizeof data) || !c.ExpectLength(AnswerLength(sizeof data)))
            return false;
        // Only the first 42 echoed bytes are compared: 1 + 36 + 3 covers the sensor type, the
        // coefficients and the serial number, and two more bytes reach into the lower limit.
        if (std::memcmp(c.Data(), data, kCompared) != 0)
            return c.Fail(HART_ERR_BAD_ANSWER);
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C125_ReadCalibrationParameters_PRESSURE(
    HHART h, uint8_t block, S_CalibrationParameters_PRESSURE* params, uint32_t size,
    uint32_t* outLength, ResponseMessageRecord* rec) {
    return RunCommand(h, kKeyReadCalibrationParametersPressure, rec, [&](CommandCall& c) {
        // The lookup runs under the variant key, then 125 is put back. The block byte is sent, and
        // the whole answer data, block number included, must match the record size.
        c.KeyAfterLookup(125);
        if (!RequireSession(c) || !c.Require(params && outLength) ||
            !c.RequireSize(size, sizeof(S_CalibrationParameters_PRESSURE)))
            return false;
        *outLength = 0;
        if (!c.Exchange(125, &block, 1) ||
            !c.ExpectLength(AnswerLength(sizeof(S_CalibrationParameters_PRESSURE))))
            return false;
        // The echoed block number lands in byte 0 as it came.
        std::memcpy(params, c.Data(), sizeof(S_CalibrationParameters_PRESSURE));
        return true;
    });
}

HART_EXPORT int32_t HART_CALL WriteCalibrationParameters_PRESSURE(
    HHART h, int32_t /*unusedBlock*/, const S_CalibrationParameters_PRESSURE* params, uint32_t size,
    uint32_t* spare, ResponseMessageRecord* rec) {
    // Each repeat runs the whole step, checks included, inside one RunProcedure. The block
    // argument is not used.
    return hart::RunProcedure(h, [&](hart::CHartProtocol& object) {
        return hart::RepeatWhileDelayed(object, rec, [&] {
            return WriteCalibrationParametersPressureStep(h, params, size, spare, rec);
        });
    });
}

HART_EXPORT int32_t HART_CALL C125_ReadCalibrationData(HHART h, uint8_t block, uint8_t* buf,
                                                       uint32_t size, uint32_t* outLength,
                                                       ResponseMessageRecord* rec) {
    // size is taken as the data length the caller expects. outLength is zeroed before the
    // exchange, so a failed answer leaves it 0.
    return RunCommand(h, 125, rec, [&](CommandCall& c) {
        if (!RequireSession(c) || !c.Require(buf && outLength))
            return false;
        *outLength = 0;
        if (!c.Exchange(125, &block, 1))
            return false;
        // The block number and size bytes; counted wide, so that no size
        // wraps round to a length a short answer could have.
        if (uint64_t{c.AnswerLength()} != uint64_t{size} + AnswerLength(1))
            return c.Fail(HART_ERR_BAD_ANSWER);
        // Size 20, for instance, needs a 32-byte answer (20 data bytes, the block byte and 11
        // framing bytes). The echoed block byte must then match before the 20 bytes are copied.
        if (c.Data()[0] != block)
            return c.Fail(HART_ERR_BAD_ANSWER);
        std::memcpy(buf, c.Data() + 1, size);
        *outLength = size;
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C126_WriteCalibrationData(HHART h, uint8_t block, const uint8_t* data,
                                                        uint32_t dataLength, uint32_t* spare,
                                                        ResponseMessageRecord* rec) {
    return RunCommand(h, 126, rec, [&](CommandCall& c) {
        if (!RequireSession(c) || !c.Require(data && spare))
            return false;
        // The block number and the data must fit in one frame's byte count.
        if (dataLength > hart::kMaxFrameData - 1)
            return c.Fail(HART_ERR_BAD_SIZE);
        // Since dataLength is at most kMaxFrameData - 1, the block byte plus the data fit in this
        // buffer. A zero-length write sends only the block byte.
        uint8_t request[hart::kMaxFrameData];
        request[0] = block;
        std::memcpy(request + 1, data, dataLength);
        // An answer without data (11 bytes) is expected, whatever amount was written.
        return c.Exchange(126, request, dataLength + 1) && c.ExpectLength(AnswerLength(0));
    });
}

// ---- commands 128 and 129 -------------------------------------------------------------------

namespace {

// Command 128: output type, alarm level, low and high alarm current, and with
// outputKind the output kind after them.
int32_t ReadParamCurrentOut(HHART h, uint8_t* outputType, uint8_t* alarmLevel, float* low,
                            float* high, uint8_t* outputKind, bool withKind,
                            ResponseMessageRecord* rec) {
    return RunCommand(h, 128, rec, [&](CommandCall& c) {
        // outputKind only has to be non-null when withKind is set; the plain variant passes
        // nullptr.
        if (!RequireSession(c) || !c.Require(outputType && alarmLevel && low && high) ||
            !c.Require(!withKind || outputKind))
            return false;
        // The answer must hold 10 data bytes, or 11 with the output kind, which is 21 or 22 bytes
        // in all.
        if (!c.Exchange(128) || !c.ExpectLength(AnswerLength(withKind ? 11 : 10)))
            return false;
        // Layout: the type at 0, the alarm level at 1, big-endian floats at 2 and 6, and the kind
        // at 10.
        const uint8_t* d = c.Data();
        *outputType = d[0];
        *alarmLevel = d[1];
        *low = hart::GetBEFloat(d + 2);
        *high = hart::GetBEFloat(d + 6);
        if (withKind)
            *outputKind = d[10];
        return true;
    });
}

} // namespace

HART_EXPORT int32_t HART_CALL C128_ReadParamCurrentOut(HHART h, uint8_t* outputType,
                                                       uint8_t* alarmLevel, float* lowAlarmCurrent,
                                                       float* highAlarmCurrent,
                                                       ResponseMessageRecord* rec) {
    return ReadParamCurrentOut(h, outputType, alarmLevel, lowAlarmCurrent, highAlarmCurrent,
                               nullptr, false, rec);
}

HART_EXPORT int32_t HART_CALL C128_ReadParamCurrentOutLUMQ(
    HHART h, uint8_t* outputType, uint8_t* alarmLevel, float* lowAlarmCurrent,
    float* highAlarmCurrent, uint8_t* outputKind, ResponseMessageRecord* rec) {
    return ReadParamCurrentOut(h, outputType, alarmLevel, lowAlarmCurrent, highAlarmCurrent,
                               outputKind, true, rec);
}

HART_EXPORT int32_t HART_CALL C129_WriteLoopCurrentTypeOutput(HHART h, uint8_t outputType,
                                                              ResponseMessageRecord* rec) {
    return RunCommand(h, 129, rec, [&](CommandCall& c) {
        if (!RequireSession(c))
            return false;
        if (!c.Exchange(129, &outputType, 1) || !c.ExpectLength(AnswerLength(1)))
            return false;
        // The single echoed byte must equal the type that was sent. Otherwise the result is
        // whatever Fail returns for HART_ERR_BAD_ANSWER.
        return c.Data()[0] == outputType || c.Fail(HART_ERR_BAD_ANSWER);
    });
}

HART_EXPORT int32_t HART_CALL C129_WriteParamCurrentOut(HHART h, uint8_t outputType,
                                                        uint8_t alarmLevel, float lowAlarmCurrent,
                                                        float highAlarmCurrent,
                                                        ResponseMessageRecord* rec) {
    const auto data = CurrentOutRequest(outputType, alarmLevel, lowAlarmCurrent, highAlarmCurrent);
    // The ten bytes are sent and ten are expected back (21 in all); the echo is not compared.
    return WriteData(h, 129, data.data(), data.size(), data.size(), rec);
}

HART_EXPORT int32_t HART_CALL C129_WriteParamCurrentOut_LUMQ(HHART h, uint8_t outputType,
                                                             uint8_t alarmLevel,
                                                             float lowAlarmCurrent,
                                                             float highAlarmCurrent,
                                                             ResponseMessageRecord* rec) {
    const auto data = CurrentOutRequest(outputType, alarmLevel, lowAlarmCurrent, highAlarmCurrent);
    // The same request under the variant key; WriteData still sends the low byte, 129.
    return WriteData(h, kKeyWriteParamCurrentOutLumq, data.data(), data.size(), data.size(), rec);
}

// ---- commands 130 and 131 -------------------------------------------------------------------

HART_EXPORT int32_t HART_CALL C130_ReadParamSqrtRelation(HHART h, float* linearisation,
                                                         float* cutoffThreshold,
                                                         float* hysteresisWidth,
                                                         ResponseMessageRecord* rec) {
    return RunCommand(h, 130, rec, [&](CommandCall& c) {
        if (!RequireSession(c) || !c.Require(linearisation && cutoffThreshold && hysteresisWidth))
            return false;
        // Twelve data bytes (23 in all), decoded big-endian at offsets 0, 4 and 8.
        if (!c.Exchange(130) || !c.ExpectLength(AnswerLength(12)))
            return false;
        *linearisation = hart::GetBEFloat(c.Data());
        *cutoffThreshold = hart::GetBEFloat(c.Data() + 4);
        *hysteresisWidth = hart::GetBEFloat(c.Data() + 8);
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C131_WriteParamSqrtRelation(HHART h, float linearisation,
                                                          float cutoffThreshold,
                                                          float hysteresisWidth,
                                                          ResponseMessageRecord* rec) {
    const auto data = SqrtRelationRequest(linearisation, cutoffThreshold, hysteresisWidth);
    // An echo of twelve data bytes is expected but not compared.
    return WriteData(h, 131, data.data(), data.size(), data.size(), rec);
}

HART_EXPORT int32_t HART_CALL C131_WriteParamSqrtRelation_LUMQ(HHART h, float linearisation,
                                                               float cutoffThreshold,
                                                               float hysteresisWidth,
                                                               ResponseMessageRecord* rec) {
    const auto data = SqrtRelationRequest(linearisation, cutoffThreshold, hysteresisWidth);
    // As above, under the variant key; the command byte sent is still 131.
    return WriteData(h, kKeyWriteParamSqrtRelationLumq, data.data(), data.size(), data.size(), rec);
}

// ---- commands 132 and 133 -------------------------------------------------------------------

HART_EXPORT int32_t HART_CALL C132_ReadParamIndication(HHART h, S_ParamIndication* indication,
                                                       uint32_t size, uint32_t* spare,
                                                       ResponseMessageRecord* rec) {
    // A raw copy into the record, with no field converted.
    return ReadBytes(h, 132, indication, size, sizeof(S_ParamIndication), spare, rec);
}

HART_EXPORT int32_t HART_CALL C132_ReadParamIndicationORN58T(HHART h,
                                                             S_ParamIndicationORN58T* indication,
                                                             uint32_t size, uint32_t* spare,
                                                             ResponseMessageRecord* rec) {
    // The same command; the size of the ORN58T record decides the expected answer length.
    return ReadBytes(h, 132, indication, size, sizeof(S_ParamIndicationORN58T), spare, rec);
}

HART_EXPORT int32_t HART_CALL C133_WriteParamIndication(HHART h,
                                                        const S_ParamIndication* indication,
                                                        uint32_t size, uint32_t* spare,
                                                        ResponseMessageRecord* rec) {
    // The record is sent as it is laid out in memory.
    return WriteBytes(h, 133, indication, size, sizeof(S_ParamIndication), spare, rec);
}

HART_EXPORT int32_t HART_CALL
C133_WriteParamIndicationORN58T(HHART h, const S_ParamIndicationORN58T* indication, uint32_t size,
                                uint32_t* spare, ResponseMessageRecord* rec) {
    return WriteBytes(h, 133, indication, size, sizeof(S_ParamIndicationORN58T), spare, rec);
}

// ---- commands 134 and 135 -------------------------------------------------------------------

HART_EXPORT int32_t HART_CALL C134_ReadParamProtection(HHART h, S_ParamProtection* protection,
                                                       uint32_t size, uint32_t* spare,
                                                       ResponseMessageRecord* rec) {
    return RunCommand(h, 134, rec, [&](CommandCall& c) {
        if (!RequireSession(c) || !c.Require(protection && spare) ||
            !c.RequireSize(size, sizeof(S_ParamProtection)))
            return false;
        // The answer's data length must equal the record size, but only its first three bytes are
        // decoded: the password big-endian at 0 and 1, and the access byte at 2.
        if (!c.Exchange(134) || !c.ExpectLength(AnswerLength(sizeof(S_ParamProtection))))
            return false;
        protection->keypadPassword = hart::GetBE16(c.Data());
        protection->access = c.Data()[2];
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C134_ReadParamProtectionORN58T(HHART h,
                                                             S_ParamProtectionORN58T* protection,
                                                             uint32_t size, uint32_t* spare,
                                                             ResponseMessageRecord* rec) {
    // Copied raw, unlike the plain variant above, which decodes its fields.
    return ReadBytes(h, 134, protection, size, sizeof(S_ParamProtectionORN58T), spare, rec);
}

HART_EXPORT int32_t HART_CALL C134_ReadParamProtection_LUMQ(HHART h, uint8_t* protection,
                                                            ResponseMessageRecord* rec) {
    return RunCommand(h, 134, rec, [&](CommandCall& c) {
        if (!RequireSession(c) || !c.Require(protection))
            return false;
        // One data byte, 12 bytes in all.
        if (!c.Exchange(134) || !c.ExpectLength(AnswerLength(1)))
            return false;
        *protection = c.Data()[0];
        return true;
    });
}

HART_EXPORT int32_t HART_CALL C135_WriteParamProtection(HHART h,
                                                        const S_ParamProtection* protection,
                                                        uint32_t size, uint32_t* spare,
                                                        ResponseMessageRecord* rec) {
    return RunCommand(h, 135, rec, [&](CommandCall& c) {
        if (!RequireSession(c) || !c.Require(protection && spare) ||
            !c.RequireSize(size, sizeof(S_ParamProtection)))
            return false;
        // Three bytes in the same layout the read decodes. The echo must be three data bytes (14
        // in all) and is not compared.
        uint8_t data[3];
        hart::PutBE16(data, protection->keypadPassword);
        data[2] = protection->access;
        return c.Exchange(135, data, sizeof data) && c.ExpectLength(AnswerLength(sizeof data));
    });
}

HART_EXPORT int32_t HART_CALL
C135_WriteParamProtectionORN58T(HHART h, const S_ParamProtectionORN58T* protection, uint32_t size,
                                uint32_t* spare, ResponseMessageRecord* rec) {
    // The record goes out raw, in memory order.
    return WriteBytes(h, 135, protection, size, sizeof(S_ParamProtectionORN58T), spare, rec);
}

HART_EXPORT int32_t HART_CALL C135_WriteParamProtection_LUMQ(HHART h, uint8_t protection,
                                                             ResponseMessageRecord* rec) {
    // One byte is sent and one echoed (12 bytes in all); the echo is not compared.
    return WriteData(h, 135, &protection, 1, 1, rec);
}
