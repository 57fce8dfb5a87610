// A stand-in for the HART library with the exports behind the wrappers that
// do more than pass a buffer on: it records what each export got, answers
// what the test put into its state, and returns the result the test chose.
// The test reaches the state through FakeWrapperHart_State of the same
// loaded copy.
#pragma once

#include "hart/HARTRecords.h"
#include "hart/HARTTypes.h"

#include <cstdint>

struct FakeWrapperHartState {
    char calls[512]; // the exports called, each name followed by a space

    // What the next call of each export returns.
    int32_t c1Result;
    int32_t c2Result;
    int32_t c3Result;
    int32_t c9Result;
    int32_t c48Result;
    int32_t c79Result;
    int32_t c124Result;
    int32_t pressureReadResult;
    int32_t pressureWriteResult;
    int32_t passwordResult; // commands 162 and 163, all four forms
    int32_t c173Result;

    // Command 1: what the device reports.
    uint8_t c1Units;
    float c1Value;
    // Command 2: what the device reports (written only on success).
    float c2LoopCurrent;
    float c2Percent;
    // Commands 3 and 48: the length reported, even on failure.
    uint32_t c3Length;
    uint32_t c48Length;
    // Command 9: what the call got; slot i answers code codes[i] with value 100 + i.
    uint32_t c9Count;
    uint8_t c9Codes[8];
    uint32_t c9Size;
    // Command 79: the arguments.
    uint8_t c79Code;
    uint8_t c79WriteCommand;
    uint8_t c79Units;
    float c79Value;
    uint8_t c79Status;
    // Command 124: the three bytes the export takes.
    uint8_t c124Bytes[3];
    // The pressure page: what the read answers, and what the read and the
    // write got.
    uint8_t pressurePage[241];
    uint8_t pressureReadBlock;
    uint32_t pressureReadSize;
    uint8_t pressureWritten[241];
    int32_t pressureWriteBlock;
    uint32_t pressureWriteSize;
    // Commands 162 and 163: the bytes each form got, and what it writes back
    // into the caller's block, on failure as well as on success.
    uint8_t passwordSent[8];
    uint32_t passwordSize;
    uint8_t passwordReply[8];
    // Command 173: the arguments.
    uint8_t c173Level;
    float c173First;
    float c173Second;
};

using FakeWrapperHartStateFn = FakeWrapperHartState* (*)();
