// The 161 exports of the HART library, as both sides see them. The library
// defines every function declared here under its plain C name (the version
// script HART.map lists exactly these names); the program never links the
// library: it resolves each export by name at run time and takes the function
// type from these declarations (decltype(&Name)), so a change here is a change
// of the interface on both sides at once.
//
// Conventions: the first argument is the HHART (Create_HART has none); a
// command export or composite procedure takes the caller's
// ResponseMessageRecord last; a 1/0 result is 1 for success, and the reason of
// a failure is kept for GetLastErrorCode. Sizes and out lengths are unsigned
// 32-bit; an out length is a pointer to such a count. Pointers to const are
// only read. Names are spelled exactly as the callers resolve them.
#pragma once

#include <cstdint>

#include "hart/HARTRecords.h"
#include "hart/HARTTypes.h"

// ---- session and query ------------------------------------------------------

HART_EXPORT HHART HART_CALL Create_HART();
// Returns nothing, so unlike the 1/0 exports there is no result to check. Its HHART comes from
// Create_HART, the only export that returns one.
HART_EXPORT void HART_CALL Delete_HART(HHART h);
// The path is a pointer to const and is only read. capacity is a signed 32-bit count, unlike the
// unsigned sizes of the command exports, so a caller holding a size_t must narrow it before the
// call.
HART_EXPORT int32_t HART_CALL SetINIPath(HHART h, const char* path, int32_t capacity);
HART_EXPORT int32_t HART_CALL GetINIPath(HHART h, char* buf, int32_t size);
// Has exactly the function type of GetINIPath. decltype(&GetINIPath) and
// decltype(&GetINIPathCOMPort) are therefore the same pointer type, and the compiler cannot catch
// an address resolved under the other name.
HART_EXPORT int32_t HART_CALL GetINIPathCOMPort(HHART h, char* buf, int32_t size);
HART_EXPORT int32_t HART_CALL ReloadINI(HHART h);
// The code can be tested with IsHartErrorCode. For example, HART_ERR_CHECKSUM (0x20002009) has bit
// 29 set and tests true. A system code passed through unchanged, such as the small errno value 2,
// tests false.
HART_EXPORT uint32_t HART_CALL GetLastErrorCode(HHART h);
HART_EXPORT uint32_t HART_CALL GetLastCommand(HHART h);
// Returns a plain uint32_t, not a 1/0 result. GetResponseCodeMessage takes a uint32_t command and
// a uint32_t response code, so the results of GetLastCommand and of this export can be passed to
// it without conversion.
HART_EXPORT uint32_t HART_CALL GetResponseCode(HHART h);
HART_EXPORT uint32_t HART_CALL GetFieldDeviceStatus(HHART h);
HART_EXPORT uint32_t HART_CALL GetDevID(HHART h);
// size comes before buf here and is unsigned, the reverse order of GetINIPath and
// GetINIPathCOMPort. GetLongAddr has the identical type, so a pointer resolved under either name
// fits the other's decltype.
HART_EXPORT int32_t HART_CALL GetFullAddr(HHART h, uint32_t size, uint8_t* buf);
HART_EXPORT int32_t HART_CALL GetLongAddr(HHART h, uint32_t size, uint8_t* buf);
HART_EXPORT int32_t HART_CALL HasFullAddr(HHART h);
// The lowercase first letter is part of the exported name, which is looked up by its exact text.
// It has to stay as written here, in HART.map and in the caller. Like Delete_HART, it returns
// nothing.
HART_EXPORT void HART_CALL setExitTransmit(HHART h, int32_t flag);

// ---- connection and raw exchange ----------------------------------------------

HART_EXPORT int32_t HART_CALL Connect(HHART h, const char* portName);
// The polling address is one byte here. ConnectMEx takes the same byte followed by rtsAuto.
// ConnectMExFast takes the address as int32_t and ignores it.
HART_EXPORT int32_t HART_CALL ConnectEx(HHART h, const char* portName, uint8_t pollingAddress);
// rtsAuto is int32_t, the same type that ReadCommSettings writes through its rtsAuto pointer.
HART_EXPORT int32_t HART_CALL ConnectM(HHART h, const char* portName, int32_t rtsAuto);
// Combines ConnectEx's polling byte and ConnectM's rtsAuto, in that order; both arguments come
// after the port name.
HART_EXPORT int32_t HART_CALL ConnectMEx(HHART h, const char* portName, uint8_t pollingAddress,
                                         int32_t rtsAuto);
// The polling address is ignored: the port is reopened for the device identified earlier.
HART_EXPORT int32_t HART_CALL ConnectMExFast(HHART h, const char* portName, int32_t pollingAddress,
                                             int32_t rtsAuto);
HART_EXPORT int32_t HART_CALL Disconnect(HHART h);
HART_EXPORT int32_t HART_CALL IsConnected(HHART h);
// request: delimiter to last data byte; answer: delimiter to check byte (both may be null).
HART_EXPORT int32_t HART_CALL Command(HHART h, const uint8_t* request, uint32_t requestLength,
                                      uint8_t* answer, uint32_t answerSize, uint32_t* answerLength);
// Identifies the device at polling address 0 and copies its unique address; the
// fourth argument is ignored.
HART_EXPORT int32_t HART_CALL C0_ReceiveFullAddr(HHART h, uint32_t size, uint8_t* buf,
                                                 int32_t unused);

// ---- generic texts of the status bytes ----------------------------------------

HART_EXPORT int32_t HART_CALL GetResponseCodeMessage(HHART h, uint32_t command,
                                                     uint32_t responseCode, int32_t maxLen,
                                                     char* buf);
// maxLen is signed and comes before buf, the reverse of GetINIPath's buffer-then-size order.
// status is a uint32_t, the type GetFieldDeviceStatus returns.
HART_EXPORT int32_t HART_CALL GetFieldDeviceStatusMessage(HHART h, uint32_t status, int32_t maxLen,
                                                          char* buf);

// ---- universal commands ----------------------------------------------------------

// buf: its size must be at least 22 (the longest identity written).
HART_EXPORT int32_t HART_CALL C0_ReadUniqueIdentifier_RAW(HHART h, uint8_t pollingAddress,
                                                          uint8_t* buf, uint32_t size,
                                                          uint32_t* outLength,
                                                          ResponseMessageRecord* rec);
// Fills an S_UniqueIdentifier, the same record type that C73_FindDevice fills. The size and
// outLength pair follows the same order as in the RAW variant.
HART_EXPORT int32_t HART_CALL C0_ReadUniqueIdentifier(HHART h, uint8_t pollingAddress,
                                                      S_UniqueIdentifier* identity, uint32_t size,
                                                      uint32_t* outLength,
                                                      ResponseMessageRecord* rec);
// Returns the value as an S_PrimaryVariableRaw record with a reported length. C1_ReadPrimaryVar
// hands out the same reading as a units byte and a float, with no length.
HART_EXPORT int32_t HART_CALL C1_ReadPrimaryVar_RAW(HHART h, S_PrimaryVariableRaw* pv,
                                                    uint32_t size, uint32_t* outLength,
                                                    ResponseMessageRecord* rec);
// Takes no size or out length because both outputs are fixed-size scalars.
HART_EXPORT int32_t HART_CALL C1_ReadPrimaryVar(HHART h, uint8_t* unitsCode, float* value,
                                                ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C2_ReadCurrenInLoop(HHART h, float* loopCurrent,
                                                  float* percentOfRange,
                                                  ResponseMessageRecord* rec);
// One of the record exports: size and outLength come between the record pointer and rec, which is
// the layout most of the exports that fill a record use.
HART_EXPORT int32_t HART_CALL C3_ReadDynamicVariablesAndLoopCurrent(HHART h,
                                                                    S_DynamicVariables* vars,
                                                                    uint32_t size,
                                                                    uint32_t* outLength,
                                                                    ResponseMessageRecord* rec);
// pollingAddress and loopCurrentMode are adjacent bytes, so swapped arguments still compile.
// C7_ReadLoopConfiguration hands back the same pair in the same order.
HART_EXPORT int32_t HART_CALL C6_WritePollingAddress(HHART h, uint8_t pollingAddress,
                                                     uint8_t loopCurrentMode,
                                                     ResponseMessageRecord* rec);
// Reads the pair that C6_WritePollingAddress writes, in the same order, through two byte pointers.
HART_EXPORT int32_t HART_CALL C7_ReadLoopConfiguration(HHART h, uint8_t* pollingAddress,
                                                       uint8_t* loopCurrentMode,
                                                       ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C8_ReadDynamicVariableClassifications(
    HHART h, S_DynamicVariableClassifications* classifications, uint32_t size, uint32_t* outLength,
    ResponseMessageRecord* rec);
// count 1..8 codes; size = count * 8; records: count entries.
HART_EXPORT int32_t HART_CALL C9_ReadDeviceVariablesWStatus(
    HHART h, uint32_t count, const uint8_t* codes, uint8_t* extendedStatus, uint32_t* timeStamp,
    uint32_t size, S_DeviceVariableWithStatus* records, ResponseMessageRecord* rec);
// Fills an S_Message. C17_WriteMessage takes a const S_Message of the same type, so a record read
// here can be edited and passed straight to it.
HART_EXPORT int32_t HART_CALL C12_ReadMessage(HHART h, S_Message* message, uint32_t size,
                                              uint32_t* outLength, ResponseMessageRecord* rec);
// Fills an S_TagDescriptorDate, the type that C18_WriteTagDescriptorDate takes as a const record.
HART_EXPORT int32_t HART_CALL C13_ReadTagDescriptorDate(HHART h, S_TagDescriptorDate* tdd,
                                                        uint32_t size, uint32_t* outLength,
                                                        ResponseMessageRecord* rec);
// Fills an S_TransducerInformation, the same record type that C140_WriteSensorLimits takes. A
// record read here can therefore be passed on to it.
HART_EXPORT int32_t HART_CALL
C14_ReadPrimaryVariableTransducerInformation(HHART h, S_TransducerInformation* info, uint32_t size,
                                             uint32_t* outLength, ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C15_ReadDeviceInformation(HHART h, S_DeviceInformation* info,
                                                        uint32_t size, uint32_t* outLength,
                                                        ResponseMessageRecord* rec);
// The number is a uint32_t, as in C19_WriteFinalAssemblyNumber, so a value read here can be
// written back unchanged.
HART_EXPORT int32_t HART_CALL C16_ReadFinalAssemblyNumber(HHART h, uint32_t* number,
                                                          ResponseMessageRecord* rec);
// The record is only read (pointer to const), yet an out length is still reported, unlike the
// exports that take a "spare" pointer.
HART_EXPORT int32_t HART_CALL C17_WriteMessage(HHART h, const S_Message* message, uint32_t size,
                                               uint32_t* outLength, ResponseMessageRecord* rec);
// Writes the record type that C13_ReadTagDescriptorDate fills; the const pointer means the
// caller's record is left as it was.
HART_EXPORT int32_t HART_CALL C18_WriteTagDescriptorDate(HHART h, const S_TagDescriptorDate* tdd,
                                                         uint32_t size, uint32_t* outLength,
                                                         ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C19_WriteFinalAssemblyNumber(HHART h, uint32_t number,
                                                           ResponseMessageRecord* rec);
// Fills an S_LongTag. C22_WriteLongTag takes the same type as a const record.
HART_EXPORT int32_t HART_CALL C20_ReadLongTag(HHART h, S_LongTag* tag, uint32_t size,
                                              uint32_t* outLength, ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C22_WriteLongTag(HHART h, const S_LongTag* tag, uint32_t size,
                                               uint32_t* outLength, ResponseMessageRecord* rec);

// ---- common-practice commands ------------------------------------------------------

HART_EXPORT int32_t HART_CALL C34_WritePrimaryVariableDampingValue(HHART h, float damping,
                                                                   ResponseMessageRecord* rec);
// upperRangeValue comes before lowerRangeValue, and both are float. Swapped values compile without
// warning, so the order has to be checked at each call.
HART_EXPORT int32_t HART_CALL C35_WritePrimaryVariableRangeValues(HHART h, uint8_t unitsCode,
                                                                  float upperRangeValue,
                                                                  float lowerRangeValue,
                                                                  ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C36_WriteUpperLimitPressure(HHART h, ResponseMessageRecord* rec);
// The counter is 16-bit. A wider integer argument is reduced modulo 65536 at the call, for example
// 70000 arrives as 4464.
HART_EXPORT int32_t HART_CALL C38_ResetConfigurationChangedFlag(HHART h,
                                                                uint16_t configChangeCounter,
                                                                ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C40_SetCurrent(HHART h, float current, ResponseMessageRecord* rec);
// Like C36_WriteUpperLimitPressure and C43_SetPrimaryVariableZero, it takes only the handle and
// rec, with no data argument.
HART_EXPORT int32_t HART_CALL C42_PerformDeviceReset(HHART h, ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C43_SetPrimaryVariableZero(HHART h, ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C44_WritePrimaryVariableUnits(HHART h, uint8_t unitsCode,
                                                            ResponseMessageRecord* rec);
// Has the identical type of C46_TrimLoopCurrentGain. A function pointer resolved under the wrong
// one of the two names is not caught by the compiler.
HART_EXPORT int32_t HART_CALL C45_TrimLoopCurrentZero(HHART h, float measuredCurrent,
                                                      ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C46_TrimLoopCurrentGain(HHART h, float measuredCurrent,
                                                      ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C47_WritePrimaryVariableTransferFunction(HHART h,
                                                                       uint8_t transferFunctionCode,
                                                                       ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C48_ReadAdditionalDeviceStatus(HHART h,
                                                             S_AdditionalDeviceStatus* status,
                                                             uint32_t size, uint32_t* outLength,
                                                             ResponseMessageRecord* rec);
// The four codes come out in the order pv, sv, tv, qv, which is the argument order of
// C51_WriteDynamicVariableAssignments. Values read here can be passed straight to it.
HART_EXPORT int32_t HART_CALL C50_ReadDynamicVariableAssignments(HHART h, uint8_t* pv, uint8_t* sv,
                                                                 uint8_t* tv, uint8_t* qv,
                                                                 ResponseMessageRecord* rec);
// Four adjacent byte arguments, so a swapped order compiles without warning. The order matches
// C50's outputs.
HART_EXPORT int32_t HART_CALL C51_WriteDynamicVariableAssignments(HHART h, uint8_t pv, uint8_t sv,
                                                                  uint8_t tv, uint8_t qv,
                                                                  ResponseMessageRecord* rec);
// variableCode comes before unitsCode, and both are bytes, so exchanging them still compiles.
HART_EXPORT int32_t HART_CALL C53_WriteDeviceVariableUnits(HHART h, uint8_t variableCode,
                                                           uint8_t unitsCode,
                                                           ResponseMessageRecord* rec);
// The count is one byte. A wider integer argument wraps at the call, for example 256 arrives as 0
// and 260 as 4.
HART_EXPORT int32_t HART_CALL C59_WriteNumberOfResponsePreambles(HHART h, uint8_t preambles,
                                                                 ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C72_Squawk(HHART h, uint8_t squawkCode, ResponseMessageRecord* rec);
// Fills the same S_UniqueIdentifier record type as C0_ReadUniqueIdentifier, with the same size and
// outLength pair.
HART_EXPORT int32_t HART_CALL C73_FindDevice(HHART h, S_UniqueIdentifier* identity, uint32_t size,
                                             uint32_t* outLength, ResponseMessageRecord* rec);
// variableCode, writeCommandCode and unitsCode are three adjacent bytes, and status is another
// byte after the float value. A misordered call still compiles.
HART_EXPORT int32_t HART_CALL C79_WriteDeviceVariable(HHART h, uint8_t variableCode,
                                                      uint8_t writeCommandCode, uint8_t unitsCode,
                                                      float value, uint8_t status,
                                                      ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C80_ReadDeviceVariableTrimPoints(HHART h, uint8_t variableCode,
                                                               S_DeviceVariableTrimPoints* points,
                                                               uint32_t size, uint32_t* outLength,
                                                               ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C81_ReadDeviceVariableTrimGuidelines(
    HHART h, uint8_t variableCode, S_DeviceVariableTrimGuidelines* guidelines, uint32_t size,
    uint32_t* outLength, ResponseMessageRecord* rec);
// The trim point is only read. C80_ReadDeviceVariableTrimPoints fills a different record type,
// S_DeviceVariableTrimPoints.
HART_EXPORT int32_t HART_CALL
C82_WriteDeviceVariableTrimPoint(HHART h, const S_DeviceVariableTrimPoint* point, uint32_t size,
                                 uint32_t* outLength, ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C83_ResetDeviceVariableTrim(HHART h, uint8_t variableCode,
                                                          ResponseMessageRecord* rec);

// ---- maker-specific: calibration, current output, indication, protection --------------
// A "spare" out length must be non-null and is neither read nor written.

HART_EXPORT int32_t HART_CALL C122_GetCalibrK(HHART h, float* a, float* b,
                                              ResponseMessageRecord* rec);
// The size comes with a "spare" pointer, so no length is reported. The caller learns only the 1/0
// result and whatever the record holds afterwards.
HART_EXPORT int32_t HART_CALL C122_ReadADCcodes_LUMQ(HHART h, S_ADCcodes_LUMQ* codes, uint32_t size,
                                                     uint32_t* spare, ResponseMessageRecord* rec);
// Differs from C122_ReadADCcodes_LUMQ only in the record type, so the struct passed must match the
// name that was resolved.
HART_EXPORT int32_t HART_CALL C122_ReadADCcodes_ORN69W(HHART h, S_ADCcodes_ORN69W* codes,
                                                       uint32_t size, uint32_t* spare,
                                                       ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C123_WriteFactoryParameters(HHART h, uint8_t guard,
                                                          ResponseMessageRecord* rec);
// a and b go in the same order in which C122_GetCalibrK hands them out, so a pair read there can
// be written back unchanged.
HART_EXPORT int32_t HART_CALL C123_SetCalibrK(HHART h, float a, float b,
                                              ResponseMessageRecord* rec);
// The three bytes of the new device identifier, least significant first.
HART_EXPORT int32_t HART_CALL C124_WriteLongAddr(HHART h, const uint8_t* deviceId,
                                                 ResponseMessageRecord* rec);
// Has the identical type of C125_ReadCalibrationData: block, a byte buffer, its size and an out
// length. The compiler cannot tell the two apart if the wrong name is resolved.
HART_EXPORT int32_t HART_CALL C125_ReadCalibrCoeff(HHART h, uint8_t block, uint8_t* buf,
                                                   uint32_t size, uint32_t* outLength,
                                                   ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C125_ReadCalibrCoeff_LUMQ(HHART h, S_CalibrCoeff_LUMQ* coeff,
                                                        uint32_t size, uint32_t* outLength,
                                                        ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C125_ReadCalibrationData(HHART h, uint8_t block, uint8_t* buf,
                                                       uint32_t size, uint32_t* outLength,
                                                       ResponseMessageRecord* rec);
// Fills S_CalibrationParameters_PRESSURE, the type that WriteCalibrationParameters_PRESSURE takes.
// That export reads the block from the record's block field, not from its own block argument.
HART_EXPORT int32_t HART_CALL C125_ReadCalibrationParameters_PRESSURE(
    HHART h, uint8_t block, S_CalibrationParameters_PRESSURE* params, uint32_t size,
    uint32_t* outLength, ResponseMessageRecord* rec);
// buf is sent and then receives the device's echo.
HART_EXPORT int32_t HART_CALL C126_WriteCalibrCoeff(HHART h, uint8_t block, uint8_t* buf,
                                                    uint32_t size, uint32_t* outLength,
                                                    ResponseMessageRecord* rec);
// Takes S_CalibrCoeffWrite_LUMQ, a different type from the S_CalibrCoeff_LUMQ that
// C125_ReadCalibrCoeff_LUMQ fills. A record read there cannot be passed here without building the
// write record.
HART_EXPORT int32_t HART_CALL C126_WriteCalibrCoeff_LUMQ(HHART h,
                                                         const S_CalibrCoeffWrite_LUMQ* coeff,
                                                         uint32_t size, uint32_t* spare,
                                                         ResponseMessageRecord* rec);
// dataLength counts the bytes of data, which are only read. Unlike C126_WriteCalibrCoeff, the
// buffer is const, gets no echo, and no length comes back through spare.
HART_EXPORT int32_t HART_CALL C126_WriteCalibrationData(HHART h, uint8_t block, const uint8_t* data,
                                                        uint32_t dataLength, uint32_t* spare,
                                                        ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C128_ReadParamCurrentOut(HHART h, uint8_t* outputType,
                                                       uint8_t* alarmLevel, float* lowAlarmCurrent,
                                                       float* highAlarmCurrent,
                                                       ResponseMessageRecord* rec);
// Has the four outputs of C128_ReadParamCurrentOut in the same order, with outputKind added before
// rec.
HART_EXPORT int32_t HART_CALL C128_ReadParamCurrentOutLUMQ(
    HHART h, uint8_t* outputType, uint8_t* alarmLevel, float* lowAlarmCurrent,
    float* highAlarmCurrent, uint8_t* outputKind, ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C129_WriteLoopCurrentTypeOutput(HHART h, uint8_t outputType,
                                                              ResponseMessageRecord* rec);
// Has exactly the type of C129_WriteParamCurrentOut_LUMQ. A pointer resolved under the wrong name
// is not caught by the compiler.
HART_EXPORT int32_t HART_CALL C129_WriteParamCurrentOut(HHART h, uint8_t outputType,
                                                        uint8_t alarmLevel, float lowAlarmCurrent,
                                                        float highAlarmCurrent,
                                                        ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C129_WriteParamCurrentOut_LUMQ(HHART h, uint8_t outputType,
                                                             uint8_t alarmLevel,
                                                             float lowAlarmCurrent,
                                                             float highAlarmCurrent,
                                                             ResponseMessageRecord* rec);
// The three floats come out in the order linearisation, cutoffThreshold, hysteresisWidth, which is
// the argument order of both C131 write exports.
HART_EXPORT int32_t HART_CALL C130_ReadParamSqrtRelation(HHART h, float* linearisation,
                                                         float* cutoffThreshold,
                                                         float* hysteresisWidth,
                                                         ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C131_WriteParamSqrtRelation(HHART h, float linearisation,
                                                          float cutoffThreshold,
                                                          float hysteresisWidth,
                                                          ResponseMessageRecord* rec);
// Has the identical type of C131_WriteParamSqrtRelation, so the choice between them rests only on
// the name that is resolved.
HART_EXPORT int32_t HART_CALL C131_WriteParamSqrtRelation_LUMQ(HHART h, float linearisation,
                                                               float cutoffThreshold,
                                                               float hysteresisWidth,
                                                               ResponseMessageRecord* rec);
// Fills an S_ParamIndication, the type that C133_WriteParamIndication takes. The ORN58T pair uses
// a separate record type.
HART_EXPORT int32_t HART_CALL C132_ReadParamIndication(HHART h, S_ParamIndication* indication,
                                                       uint32_t size, uint32_t* spare,
                                                       ResponseMessageRecord* rec);
// Fills S_ParamIndicationORN58T, which C133_WriteParamIndicationORN58T takes back as a const
// record.
HART_EXPORT int32_t HART_CALL C132_ReadParamIndicationORN58T(HHART h,
                                                             S_ParamIndicationORN58T* indication,
                                                             uint32_t size, uint32_t* spare,
                                                             ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C133_WriteParamIndication(HHART h,
                                                        const S_ParamIndication* indication,
                                                        uint32_t size, uint32_t* spare,
                                                        ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL
C133_WriteParamIndicationORN58T(HHART h, const S_ParamIndicationORN58T* indication, uint32_t size,
                                uint32_t* spare, ResponseMessageRecord* rec);
// Fills an S_ParamProtection. C135_WriteParamProtection takes the same type, and the ORN58T and
// _LUMQ forms use other types.
HART_EXPORT int32_t HART_CALL C134_ReadParamProtection(HHART h, S_ParamProtection* protection,
                                                       uint32_t size, uint32_t* spare,
                                                       ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C134_ReadParamProtectionORN58T(HHART h,
                                                             S_ParamProtectionORN58T* protection,
                                                             uint32_t size, uint32_t* spare,
                                                             ResponseMessageRecord* rec);
// The LUMQ protection is a single byte, with no record, size or spare.
// C135_WriteParamProtection_LUMQ takes the same byte by value.
HART_EXPORT int32_t HART_CALL C134_ReadParamProtection_LUMQ(HHART h, uint8_t* protection,
                                                            ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C135_WriteParamProtection(HHART h,
                                                        const S_ParamProtection* protection,
                                                        uint32_t size, uint32_t* spare,
                                                        ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL
C135_WriteParamProtectionORN58T(HHART h, const S_ParamProtectionORN58T* protection, uint32_t size,
                                uint32_t* spare, ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C135_WriteParamProtection_LUMQ(HHART h, uint8_t protection,
                                                             ResponseMessageRecord* rec);
// Repeats while the device reports a delayed response; the block number travels
// in params->block, the first argument is not used.
HART_EXPORT int32_t HART_CALL WriteCalibrationParameters_PRESSURE(
    HHART h, int32_t unusedBlock, const S_CalibrationParameters_PRESSURE* params, uint32_t size,
    uint32_t* spare, ResponseMessageRecord* rec);

// ---- factory settings ---------------------------------------------------------------------

// stepOrGuard: only the low byte is sent.
HART_EXPORT int32_t HART_CALL C136_ResetToFactorySettings(HHART h, uint8_t stepOrGuard,
                                                          ResponseMessageRecord* rec);
// Takes no step or guard byte, unlike C136_ResetToFactorySettings, so only the handle and rec are
// passed.
HART_EXPORT int32_t HART_CALL C136_ResetToFactorySettings_LUMQ(HHART h, ResponseMessageRecord* rec);
// step is one byte, so a wider integer argument wraps at the call, for example 257 arrives as 1.
HART_EXPORT int32_t HART_CALL C137_WriteFactorySettings(HHART h, uint8_t step,
                                                        ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C123_WriteFactorySettings_LUMQ(HHART h, ResponseMessageRecord* rec);
// ResetToFactorySettings, WriteFactorySettings and their _LUMQ forms have one identical type. A
// pointer resolved under any of the four names fits the decltype of the others.
HART_EXPORT int32_t HART_CALL ResetToFactorySettings(HHART h, ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL WriteFactorySettings(HHART h, ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL ResetToFactorySettings_LUMQ(HHART h, ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL WriteFactorySettings_LUMQ(HHART h, ResponseMessageRecord* rec);
// password: a 16-bit value in a 32-bit argument; the upper 16 bits are ignored.
HART_EXPORT int32_t HART_CALL ResetToFactorySettings_PASS(HHART h, uint32_t password,
                                                          ResponseMessageRecord* rec);
// The same 16-bit rule as ResetToFactorySettings_PASS applies, for example 0x00012345 acts as
// 0x2345. C177_ResetOverrangeValues instead takes a uint16_t, so there the narrowing happens at
// the call.
HART_EXPORT int32_t HART_CALL WriteFactorySettings_PASS(HHART h, uint32_t password,
                                                        ResponseMessageRecord* rec);

// ---- maker-specific: sensor, relays, flow and level, status, firmware ------------------

HART_EXPORT int32_t HART_CALL C138_ReadSensorParameters(HHART h, S_SensorParameters* params,
                                                        uint32_t size, uint32_t* spare,
                                                        ResponseMessageRecord* rec);
// Takes the S_SensorParameters type that C138_ReadSensorParameters fills, as a const record with a
// "spare" pointer.
HART_EXPORT int32_t HART_CALL C139_WriteSensorParameters(HHART h, const S_SensorParameters* params,
                                                         uint32_t size, uint32_t* spare,
                                                         ResponseMessageRecord* rec);
// Sends only the record's three limits.
HART_EXPORT int32_t HART_CALL C140_WriteSensorLimits(HHART h, const S_TransducerInformation* info,
                                                     uint32_t size, uint32_t* spare,
                                                     ResponseMessageRecord* rec);
// The three limits go by value as floats in the order lowerLimit, upperLimit, minimumSpan, so a
// swapped order still compiles.
HART_EXPORT int32_t HART_CALL C140_WriteSensorLimits_Params(HHART h, float lowerLimit,
                                                            float upperLimit, float minimumSpan,
                                                            ResponseMessageRecord* rec);
// The three bytes of a 24-bit number, least significant first.
HART_EXPORT int32_t HART_CALL C141_WriteSensorNumber(HHART h, const uint8_t* number,
                                                     ResponseMessageRecord* rec);
// The value is one byte, the type that C143_WriteManualAdjustment takes, so a value read here can
// be written back.
HART_EXPORT int32_t HART_CALL C142_ReadManualAdjustment(HHART h, uint8_t* value,
                                                        ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C143_WriteManualAdjustment(HHART h, uint8_t value,
                                                         ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C144_StartIndicationTest(HHART h, ResponseMessageRecord* rec);
// Reads a float. C146_WriteOffsetScale takes a float of the same type.
HART_EXPORT int32_t HART_CALL C145_ReadOffsetScale(HHART h, float* value,
                                                   ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C146_WriteOffsetScale(HHART h, float value,
                                                    ResponseMessageRecord* rec);
// Reads a float. C148_WriteOffsetScaleCurrentOutput takes a float of the same type.
HART_EXPORT int32_t HART_CALL C147_ReadOffsetScaleCurrentOutput(HHART h, float* value,
                                                                ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C148_WriteOffsetScaleCurrentOutput(HHART h, float value,
                                                                 ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C149_ReadRelayTestMode(HHART h, uint8_t* mode,
                                                     ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C150_WriteRelayTestMode(HHART h, uint8_t mode,
                                                      ResponseMessageRecord* rec);
// bySetpoint comes before byErrorFlag, the same order in which C152 takes them by value.
HART_EXPORT int32_t HART_CALL C151_ReadRelayActivation(HHART h, uint8_t* bySetpoint,
                                                       uint8_t* byErrorFlag,
                                                       ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C152_WriteRelayActivationfromSetting(HHART h, uint8_t bySetpoint,
                                                                   uint8_t byErrorFlag,
                                                                   ResponseMessageRecord* rec);
// setType is followed by setpoint1, setpoint2 and hysteresis, the argument order of
// C154_WriteRelaySettingParameters.
HART_EXPORT int32_t HART_CALL C153_ReadRelaySettingParameters(HHART h, uint8_t* setType,
                                                              float* setpoint1, float* setpoint2,
                                                              float* hysteresis,
                                                              ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C154_WriteRelaySettingParameters(HHART h, uint8_t setType,
                                                               float setpoint1, float setpoint2,
                                                               float hysteresis,
                                                               ResponseMessageRecord* rec);
// Found at run time by its exact text. The name has to stay exactly as written in this file, in
// HART.map and in the caller.
HART_EXPORT int32_t HART_CALL C155_ReadReayActivationDelay(HHART h, float* delay,
                                                           ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C156_WriteRelayActivationDelay(HHART h, float delay,
                                                             ResponseMessageRecord* rec);
// Reads a float. C161_WriteTwoWireResistance takes a float of the same type.
HART_EXPORT int32_t HART_CALL C160_ReadTwoWireResistance(HHART h, float* ohms,
                                                         ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C161_WriteTwoWireResistance(HHART h, float ohms,
                                                          ResponseMessageRecord* rec);
// io is a non-const pointer, so the call may change the caller's record. Keep a copy if the values
// passed in are still needed afterwards.
HART_EXPORT int32_t HART_CALL C162_ChangeWriteProtectState(HHART h, S_WriteProtectState* io,
                                                           uint32_t size, uint32_t* outLength,
                                                           ResponseMessageRecord* rec);
// Uses S_WriteProtectState_LUMQ, a different type from the one C162_ChangeWriteProtectState takes,
// so the record has to match the resolved name.
HART_EXPORT int32_t HART_CALL C162_ChangeWriteProtectState_LUMQ(HHART h,
                                                                S_WriteProtectState_LUMQ* io,
                                                                uint32_t size, uint32_t* outLength,
                                                                ResponseMessageRecord* rec);
// io is non-const, as with C162, so the record may be written by the call. The _LUMQ form uses its
// own record type.
HART_EXPORT int32_t HART_CALL C163_WriteHartPassword(HHART h, S_HartPassword* io, uint32_t size,
                                                     uint32_t* outLength,
                                                     ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C163_WriteHartPassword_LUMQ(HHART h, S_HartPassword_LUMQ* io,
                                                          uint32_t size, uint32_t* outLength,
                                                          ResponseMessageRecord* rec);
// io->RelayIndex selects the relay; the record is refilled from the answer.
HART_EXPORT int32_t HART_CALL C164_ReadRelayParameters(HHART h, S_RelayParameters* io,
                                                       uint32_t size, uint32_t* outLength,
                                                       ResponseMessageRecord* rec);
// relay and setpointType are adjacent bytes, so a swapped order compiles without warning. The
// setpoint is a float.
HART_EXPORT int32_t HART_CALL C165_WriteSetPointparameters(HHART h, uint8_t relay,
                                                           uint8_t setpointType, float setpoint,
                                                           ResponseMessageRecord* rec);
// hysteresis comes before activationDelay, and both are float, so their order is not checked by
// the compiler.
HART_EXPORT int32_t HART_CALL C166_WriteHysteresisActivationDelay(HHART h, uint8_t relay,
                                                                  float hysteresis,
                                                                  float activationDelay,
                                                                  ResponseMessageRecord* rec);
// stateOnError comes before stateAtPowerUp, after the relay byte. All three are bytes.
HART_EXPORT int32_t HART_CALL
C167_WriteAlarmRelayActivationPowerUpState(HHART h, uint8_t relay, uint8_t stateOnError,
                                           uint8_t stateAtPowerUp, ResponseMessageRecord* rec);
// The five floats come out in the order Phi, Plo, FLoH, LEvH, LEvL, which is the argument order of
// C169. The values can be passed on directly.
HART_EXPORT int32_t HART_CALL C168_ReadBasicParametersFlowLevel(HHART h, float* Phi, float* Plo,
                                                                float* FLoH, float* LEvH,
                                                                float* LEvL,
                                                                ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C169_WriteBasicParametersFlowLevel(HHART h, float Phi, float Plo,
                                                                 float FLoH, float LEvH, float LEvL,
                                                                 ResponseMessageRecord* rec);
// cutoff comes before hysteresis, the order C171_WriteFlowCutoffHysteresis takes them by value.
HART_EXPORT int32_t HART_CALL C170_ReadFlowCutoffHysteresis(HHART h, float* cutoff,
                                                            float* hysteresis,
                                                            ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C171_WriteFlowCutoffHysteresis(HHART h, float cutoff,
                                                             float hysteresis,
                                                             ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C172_ReadRelayStatus(HHART h, uint8_t* status1, uint8_t* status2,
                                                   ResponseMessageRecord* rec);
// first and second are both float and follow the alarm-level byte, so exchanging them still
// compiles.
HART_EXPORT int32_t HART_CALL C173_WriteAlarmCurrentParameters(HHART h, uint8_t alarmLevel,
                                                               float first, float second,
                                                               ResponseMessageRecord* rec);
// Hands out holdType as a byte and holdTime as a float. C175 takes holdType through a pointer to
// const and holdTime through a pointer it may overwrite, so pass the address of a float that can
// be changed.
HART_EXPORT int32_t HART_CALL C174_ReadHoldAlarmCurrentTypeParameters(HHART h, uint8_t* holdType,
                                                                      float* holdTime,
                                                                      ResponseMessageRecord* rec);
// holdTime is sent and, when the device rounded it (response code 8), written back.
HART_EXPORT int32_t HART_CALL C175_WriteHoldAlarmCurrentTypeParameters(HHART h,
                                                                       const uint8_t* holdType,
                                                                       float* holdTime,
                                                                       ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C176_ReadOverrangeValues(HHART h, S_OverrangeValues* values,
                                                       uint32_t size, uint32_t* outLength,
                                                       ResponseMessageRecord* rec);
// Differs from C176_ReadOverrangeValues only in its record type, S_OverrangeValues_ORN69W.
HART_EXPORT int32_t HART_CALL C176_ReadOverrangeValues_ORN69W(HHART h,
                                                              S_OverrangeValues_ORN69W* values,
                                                              uint32_t size, uint32_t* outLength,
                                                              ResponseMessageRecord* rec);
// The password is uint16_t, so a wider value is narrowed before the library sees it, for example
// 0x12345 arrives as 0x2345.
HART_EXPORT int32_t HART_CALL C177_ResetOverrangeValues(HHART h, uint16_t password,
                                                        ResponseMessageRecord* rec);
// The polarity is one byte, the type that C179_WriteDifferentialPressureSensorPolarity takes by
// value.
HART_EXPORT int32_t HART_CALL
C178_ReadDifferentialPressureSensorPolarity(HHART h, uint8_t* polarity, ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL
C179_WriteDifferentialPressureSensorPolarity(HHART h, uint8_t polarity, ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C180_ReadSensorInformation(HHART h, S_SensorInformation* info,
                                                         uint32_t size, uint32_t* outLength,
                                                         ResponseMessageRecord* rec);
// The status is one byte, the type that C193_WriteLockStatusReedSwitch takes by value.
HART_EXPORT int32_t HART_CALL C192_ReadLockStatusReedSwitch(HHART h, uint8_t* status,
                                                            ResponseMessageRecord* rec);
HART_EXPORT int32_t HART_CALL C193_WriteLockStatusReedSwitch(HHART h, uint8_t status,
                                                             ResponseMessageRecord* rec);
// The answer must carry exactly size data bytes.
HART_EXPORT int32_t HART_CALL C194_ReadDetailedStatusDevice(HHART h, uint8_t* out, uint32_t size,
                                                            uint32_t* outLength,
                                                            ResponseMessageRecord* rec);
// The version comes back as one uint16_t through the pointer; there is no size or out length.
HART_EXPORT int32_t HART_CALL C195_ReadFirmwareVesion(HHART h, uint16_t* version,
                                                      ResponseMessageRecord* rec);

// ---- extended commands (through command 31) ------------------------------------------------

HART_EXPORT int32_t HART_CALL C1025_ReadSensorParameters(HHART h, S_ExtSensorParameters* params,
                                                         uint32_t size, uint32_t* spare,
                                                         ResponseMessageRecord* rec);
// io is sent and then receives the device's values.
HART_EXPORT int32_t HART_CALL C1152_WriteSensorParameters(HHART h, S_ExtSensorParameters* io,
                                                          uint32_t size, uint32_t* outLength,
                                                          ResponseMessageRecord* rec);
