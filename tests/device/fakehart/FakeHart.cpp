/*
 * Stands in for a few HART library exports and records how the binding calls them. Every export
 * writes into one file-scope FakeHartState. The handle exports store the handle they got, the
 * connection exports append one letter to calls, and the command exports store their arguments and
 * fill the response record with kFakeRecordText. The test primes and reads that state through
 * FakeHart_State.
 */
#include "FakeHart.h"

#include "hart/HARTExports.h"

#include <cstring>

namespace {

// The first Create_HART hands out 0x5A5A, then 0x5A5B, and so on. All counters start at zero and
// calls starts as an empty string.
FakeHartState state{0x5A5A, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}};

// Adds the letter only while one byte stays free after it, so at most 255 letters fit. It relies
// on every byte past the used part being zero, which the zero-initialised array gives.
void Log(char c) {
    std::size_t n = std::strlen(state.calls);
    if (n + 1 < sizeof state.calls)
        state.calls[n] = c;
}

// The caller must pass a record whose text can hold the whole string. For "fake record",
// textLength becomes 11 + 1 = 12, because the count includes the terminator.
void Fill(ResponseMessageRecord* rec) {
    std::strcpy(rec->text, kFakeRecordText);
    rec->textLength = static_cast<uint16_t>(std::strlen(kFakeRecordText) + 1);
}

} // namespace

extern "C" FakeHartState* FakeHart_State() {
    return &state;
}

#ifndef FAKE_HART_NO_CREATE
HHART Create_HART() {
    ++state.creates;
    // When the test sets nextHandle to 0, every call returns 0 and the handle never advances, but
    // creates is still counted.
    return state.nextHandle ? state.nextHandle++ : 0;
}
#endif

void Delete_HART(HHART h) {
    ++state.deletes;
    state.deletedHandle = h;
}

uint32_t GetLastErrorCode(HHART h) {
    state.lastHandle = h;
    return kFakeLibraryError;
}

uint32_t GetDevID(HHART h) {
    state.lastHandle = h;
    return kFakeDeviceType;
}

void setExitTransmit(HHART h, int32_t flag) {
    state.lastHandle = h;
    Log(flag ? 'Y' : 'X');
}

int32_t ConnectMEx(HHART h, const char*, uint8_t, int32_t) {
    state.lastHandle = h;
    Log('C');
    return 1;
}

int32_t Disconnect(HHART h) {
    state.lastHandle = h;
    Log('D');
    return 1;
}

int32_t C72_Squawk(HHART h, uint8_t squawkCode, ResponseMessageRecord* rec) {
    state.lastHandle = h;
    state.squawkCode = squawkCode;
    ++state.squawks;
    Fill(rec);
    return 1;
}

int32_t C35_WritePrimaryVariableRangeValues(HHART h, uint8_t unitsCode, float upperRangeValue,
                                            float lowerRangeValue, ResponseMessageRecord* rec) {
    state.lastHandle = h;
    state.unitsCode = unitsCode;
    state.upper = upperRangeValue;
    state.lower = lowerRangeValue;
    Fill(rec);
    return 1;
}
