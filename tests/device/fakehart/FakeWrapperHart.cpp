/*
 * Stands in for the HART library exports behind the wrappers that do more than pass a buffer on.
 * Each export appends its name to calls, stores the arguments the test wants to inspect, and
 * writes back the outputs primed in the shared FakeWrapperHartState. It then returns the result
 * chosen there. The state starts zeroed, so every export reports failure (0) until the test sets
 * its result field through FakeWrapperHart_State.
 */
#include "FakeWrapperHart.h"

#include "hart/HARTExports.h"

#include <cstring>

namespace {

// Zero-initialised, so every result field starts at 0 (failure) and calls starts empty.
FakeWrapperHartState state{};

// Appends the name and a space only if one more byte stays free for the terminator. With 512 bytes
// and "C1 " taking 3, the check is used + 2 + 2 < 512. It relies on the bytes past the used part
// being zero.
void Called(const char* name) {
    std::size_t used = std::strlen(state.calls);
    std::size_t n = std::strlen(name);
    if (used + n + 2 < sizeof state.calls) {
        std::memcpy(state.calls + used, name, n);
        state.calls[used + n] = ' ';
    }
}

// The password forms: record what was sent, write the reply back.
template <class Block>
int32_t Password(const char* name, Block* io, uint32_t size) {
    // The reply is copied back whatever passwordResult is, so a wrapper that uses the caller's
    // block on failure would pick up the reply bytes.
    Called(name);
    state.passwordSize = size;
    // The sent bytes are captured before the block is overwritten with the reply. Swapping these
    // two copies would record the reply instead.
    std::memcpy(state.passwordSent, io, sizeof(Block));
    std::memcpy(io, state.passwordReply, sizeof(Block));
    return state.passwordResult;
}

} // namespace

extern "C" FakeWrapperHartState* FakeWrapperHart_State() {
    return &state;
}

HHART Create_HART() {
    return 0x7A7A;
}

void Delete_HART(HHART) {}

uint32_t GetLastErrorCode(HHART) {
    return 0;
}

int32_t C1_ReadPrimaryVar(HHART, uint8_t* unitsCode, float* value, ResponseMessageRecord*) {
    Called("C1");
    // Outputs are written only on a nonzero result, unlike C2, which always writes them.
    if (state.c1Result) {
        *unitsCode = state.c1Units;
        *value = state.c1Value;
    }
    return state.c1Result;
}

int32_t C2_ReadCurrenInLoop(HHART, float* loopCurrent, float* percentOfRange,
                            ResponseMessageRecord*) {
    Called("C2");
    // Scribbled on failure too: the wrapper must not take them then.
    *loopCurrent = state.c2LoopCurrent;
    *percentOfRange = state.c2Percent;
    return state.c2Result;
}

int32_t C3_ReadDynamicVariablesAndLoopCurrent(HHART, S_DynamicVariables* vars, uint32_t,
                                              uint32_t* outLength, ResponseMessageRecord*) {
    Called("C3");
    *vars = S_DynamicVariables{};
    *outLength = state.c3Length;
    // The block is zeroed and the length reported even when the result is 0.
    return state.c3Result;
}

int32_t C9_ReadDeviceVariablesWStatus(HHART, uint32_t count, const uint8_t* codes,
                                      uint8_t* extendedStatus, uint32_t* timeStamp, uint32_t size,
                                      S_DeviceVariableWithStatus* records, ResponseMessageRecord*) {
    Called("C9");
    state.c9Count = count;
    state.c9Size = size;
    // At most 8 codes are copied, the size of c9Codes.
    std::memcpy(state.c9Codes, codes, count <= 8 ? count : 8);
    // Records are filled only on success with a count of at most 8 and a size of exactly 8 bytes
    // per record. For example, count 4 must come with size 32. Slot i echoes codes[i] with the
    // value 100 + i.
    if (state.c9Result && count <= 8 && size == count * 8) {
        *extendedStatus = 0x5E;
        *timeStamp = 0x01020304;
        for (uint32_t i = 0; i < count; ++i) {
            records[i].variableCode = codes[i];
            records[i].value = 100.0f + static_cast<float>(i);
        }
    }
    return state.c9Result;
}

int32_t C48_ReadAdditionalDeviceStatus(HHART, S_AdditionalDeviceStatus*, uint32_t,
                                       uint32_t* outLength, ResponseMessageRecord*) {
    Called("C48");
    *outLength = state.c48Length;
    return state.c48Result;
}

int32_t C79_WriteDeviceVariable(HHART, uint8_t variableCode, uint8_t writeCommandCode,
                                uint8_t unitsCode, float value, uint8_t status,
                                ResponseMessageRecord*) {
    Called("C79");
    state.c79Code = variableCode;
    state.c79WriteCommand = writeCommandCode;
    state.c79Units = unitsCode;
    state.c79Value = value;
    state.c79Status = status;
    return state.c79Result;
}

int32_t C124_WriteLongAddr(HHART, const uint8_t* deviceId, ResponseMessageRecord*) {
    Called("C124");
    std::memcpy(state.c124Bytes, deviceId, 3);
    return state.c124Result;
}

int32_t C125_ReadCalibrationParameters_PRESSURE(HHART, uint8_t block,
                                                S_CalibrationParameters_PRESSURE* params,
                                                uint32_t size, uint32_t* outLength,
                                                ResponseMessageRecord*) {
    Called("C125P");
    state.pressureReadBlock = block;
    state.pressureReadSize = size;
    *outLength = 0;
    if (state.pressureReadResult)
        std::memcpy(params, state.pressurePage, sizeof state.pressurePage);
    return state.pressureReadResult;
}

int32_t WriteCalibrationParameters_PRESSURE(HHART, int32_t unusedBlock,
                                            const S_CalibrationParameters_PRESSURE* params,
                                            uint32_t size, uint32_t*, ResponseMessageRecord*) {
    Called("W126P");
    // The block argument is stored as given, so the test can check what the wrapper passes for it.
    state.pressureWriteBlock = unusedBlock;
    state.pressureWriteSize = size;
    std::memcpy(state.pressureWritten, params, sizeof state.pressureWritten);
    return state.pressureWriteResult;
}

int32_t C162_ChangeWriteProtectState(HHART, S_WriteProtectState* io, uint32_t size, uint32_t*,
                                     ResponseMessageRecord*) {
    // The four password forms share Password and differ only in the name logged: C162, C162L, C163
    // and C163L.
    return Password("C162", io, size);
}

int32_t C162_ChangeWriteProtectState_LUMQ(HHART, S_WriteProtectState_LUMQ* io, uint32_t size,
                                          uint32_t*, ResponseMessageRecord*) {
    return Password("C162L", io, size);
}

int32_t C163_WriteHartPassword(HHART, S_HartPassword* io, uint32_t size, uint32_t*,
                               ResponseMessageRecord*) {
    return Password("C163", io, size);
}

int32_t C163_WriteHartPassword_LUMQ(HHART, S_HartPassword_LUMQ* io, uint32_t size, uint32_t*,
                                    ResponseMessageRecord*) {
    return Password("C163L", io, size);
}

int32_t C173_WriteAlarmCurrentParameters(HHART, uint8_t alarmLevel, float first, float second,
                                         ResponseMessageRecord*) {
    Called("C173");
    state.c173Level = alarmLevel;
    state.c173First = first;
    state.c173Second = second;
    return state.c173Result;
}
