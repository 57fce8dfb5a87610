// A stand-in for the HART library with only a few exports, for the binding's
// tests. The test reaches its state through the export FakeHart_State of the
// same loaded copy.
#pragma once

#include "hart/HARTTypes.h"

#include <cstdint>

struct FakeHartState {
    HHART nextHandle;    // what Create_HART returns
    int creates;         // Create_HART calls
    int deletes;         // Delete_HART calls
    HHART deletedHandle; // the handle Delete_HART got last
    HHART lastHandle;    // the handle the last other export got
    uint8_t squawkCode;  // C72_Squawk's argument
    int squawks;         // C72_Squawk calls
    uint8_t unitsCode;   // C35's arguments, in the export's order
    float upper;
    float lower;
    char calls[256]; // one letter per call: X exit flag 0, Y exit flag 1, C connect, D disconnect
};

using FakeHartStateFn = FakeHartState* (*)();

// What the fake's GetLastErrorCode reports, and the text its command exports leave.
constexpr uint32_t kFakeLibraryError = 0x20002002;
constexpr const char* kFakeRecordText = "fake record";
constexpr uint32_t kFakeDeviceType = 0xE330;
