// CHART: the program's run-time binding to the HART library.
//
// The program never links the library. Each CHART object loads the library file
// from the per-user data folder, asks it for its own HART object (Create_HART)
// and offers one method per export that the program uses, named after the
// export. Every method looks its export up by name at the moment of the call
// and calls it with the object's handle first and, for a command export, the
// address of the object's own response record last. The binding keeps its own
// last error for the failures on the program's side (library missing, export
// missing, no HART object) and reports it ahead of the library's code.
#pragma once

#include "Device.h"

#include "hart/HARTErrors.h"
#include "hart/HARTExports.h"
#include "hart/HARTRecords.h"
#include "hart/HARTTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// The per-user data folder that holds the library and both settings files, as
// a UTF-8 path ending in the path separator. Every load step of a CHART object
// writes it before it loads anything; empty when no absolute per-user folder is
// known, in which case nothing is loaded or stored relative to the working
// folder.
extern std::string DataFolder;

// Set at start; cleared once the missing-library notice has been raised, so the
// notice comes at most once per run, however many objects fail to load.
extern std::atomic<bool> LibraryNoticePending;

// Raises the missing-library notice (caption and text in UTF-8). The program
// installs a presenter that shows an owner-less error box; the default writes
// the notice to standard error. Returns the notifier it replaces.
using LibraryNotifier = std::function<void(const std::string& caption, const std::string& text)>;
LibraryNotifier SetLibraryNotifier(LibraryNotifier notifier);

// The command methods below are one line each: look the export up by its own
// name, take its function type from its declaration, call it.
#define OMBREL_HART_COMMAND(name, ...) Command<decltype(&::name)>(#name __VA_OPT__(, ) __VA_ARGS__)

class CHART : public CDevice {
public:
    CHART();
    // Not virtual, like CDevice's: deletes the HART object, releases the library.
    ~CHART();
    CHART(const CHART&) = delete;
    CHART& operator=(const CHART&) = delete;

    // The load step: locates the data folder, loads the library unless it is
    // loaded, and creates the HART object unless one is held. 1 when a HART
    // object is held, else 0 (FLastError tells why).
    int32_t LoadLibrary();
    // The address of the named export, or null (FLastError tells why); loads
    // the library first when it is not loaded.
    void* GetProc(const char* name);

    // ---- session and query ----
    // The binding's own code when there is one, else the library's last error.
    uint32_t GetLastErrorCode();
    // The four getters give 0xFFFFFFFF when the export cannot be reached.
    uint32_t GetLastCommand();
    uint32_t GetResponseCode();
    uint32_t GetFieldDeviceStatus();
    uint32_t GetDevID();
    // 1 when a text was written into buffer (capacity maxLen with its NUL).
    int32_t GetResponseCodeMessage(uint32_t command, uint32_t responseCode, int32_t maxLen,
                                   char* buffer);
    // Both clear the library's exit flag first. portName: "\\.\" and the port's name.
    int32_t ConnectMEx(const char* portName, uint8_t pollingAddress, int32_t rtsAuto);
    int32_t ConnectMExFast(const char* portName, uint8_t pollingAddress, int32_t rtsAuto);
    // Sets the library's exit flag first, then closes the port.
    int32_t Disconnect();
    // The one method that another thread may call while an exchange runs on
    // this object: it never loads the library and leaves FLastError alone.
    void setExitTransmit(int32_t flag);
    // The preamble count the library read; 0 when the export cannot be reached.
    int32_t ReloadINI();

    // ---- command methods: 1 success, 0 failure (the reason from GetLastErrorCode) ----
    // clang-format off
    // Structure shape: the record, its size, where the library reports a length.
    int32_t C3_ReadDynamicVariablesAndLoopCurrent(S_DynamicVariables* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C3_ReadDynamicVariablesAndLoopCurrent, data, size, length); }
    int32_t C12_ReadMessage(S_Message* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C12_ReadMessage, data, size, length); }
    int32_t C13_ReadTagDescriptorDate(S_TagDescriptorDate* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C13_ReadTagDescriptorDate, data, size, length); }
    int32_t C14_ReadPrimaryVariableTransducerInformation(S_TransducerInformation* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C14_ReadPrimaryVariableTransducerInformation, data, size, length); }
    int32_t C15_ReadDeviceInformation(S_DeviceInformation* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C15_ReadDeviceInformation, data, size, length); }
    int32_t C17_WriteMessage(const S_Message* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C17_WriteMessage, data, size, length); }
    int32_t C18_WriteTagDescriptorDate(const S_TagDescriptorDate* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C18_WriteTagDescriptorDate, data, size, length); }
    int32_t C20_ReadLongTag(S_LongTag* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C20_ReadLongTag, data, size, length); }
    int32_t C22_WriteLongTag(const S_LongTag* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C22_WriteLongTag, data, size, length); }
    int32_t C48_ReadAdditionalDeviceStatus(S_AdditionalDeviceStatus* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C48_ReadAdditionalDeviceStatus, data, size, length); }
    int32_t C73_FindDevice(S_UniqueIdentifier* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C73_FindDevice, data, size, length); }
    int32_t C82_WriteDeviceVariableTrimPoint(const S_DeviceVariableTrimPoint* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C82_WriteDeviceVariableTrimPoint, data, size, length); }
    int32_t C122_ReadADCcodes_LUMQ(S_ADCcodes_LUMQ* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C122_ReadADCcodes_LUMQ, data, size, length); }
    int32_t C125_ReadCalibrCoeff_LUMQ(S_CalibrCoeff_LUMQ* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C125_ReadCalibrCoeff_LUMQ, data, size, length); }
    int32_t C126_WriteCalibrCoeff_LUMQ(const S_CalibrCoeffWrite_LUMQ* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C126_WriteCalibrCoeff_LUMQ, data, size, length); }
    int32_t C132_ReadParamIndication(S_ParamIndication* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C132_ReadParamIndication, data, size, length); }
    int32_t C133_WriteParamIndication(const S_ParamIndication* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C133_WriteParamIndication, data, size, length); }
    int32_t C132_ReadParamIndicationORN58T(S_ParamIndicationORN58T* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C132_ReadParamIndicationORN58T, data, size, length); }
    int32_t C133_WriteParamIndicationORN58T(const S_ParamIndicationORN58T* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C133_WriteParamIndicationORN58T, data, size, length); }
    int32_t C134_ReadParamProtection(S_ParamProtection* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C134_ReadParamProtection, data, size, length); }
    int32_t C135_WriteParamProtection(const S_ParamProtection* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C135_WriteParamProtection, data, size, length); }
    int32_t C134_ReadParamProtectionORN58T(S_ParamProtectionORN58T* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C134_ReadParamProtectionORN58T, data, size, length); }
    int32_t C135_WriteParamProtectionORN58T(const S_ParamProtectionORN58T* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C135_WriteParamProtectionORN58T, data, size, length); }
    int32_t C138_ReadSensorParameters(S_SensorParameters* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C138_ReadSensorParameters, data, size, length); }
    int32_t C139_WriteSensorParameters(const S_SensorParameters* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C139_WriteSensorParameters, data, size, length); }
    int32_t C162_ChangeWriteProtectState(S_WriteProtectState* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C162_ChangeWriteProtectState, data, size, length); }
    int32_t C163_WriteHartPassword(S_HartPassword* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C163_WriteHartPassword, data, size, length); }
    int32_t C162_ChangeWriteProtectState_LUMQ(S_WriteProtectState_LUMQ* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C162_ChangeWriteProtectState_LUMQ, data, size, length); }
    int32_t C163_WriteHartPassword_LUMQ(S_HartPassword_LUMQ* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C163_WriteHartPassword_LUMQ, data, size, length); }
    // data->RelayIndex selects the relay; the record is refilled from the answer.
    int32_t C164_ReadRelayParameters(S_RelayParameters* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C164_ReadRelayParameters, data, size, length); }
    int32_t C176_ReadOverrangeValues(S_OverrangeValues* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C176_ReadOverrangeValues, data, size, length); }
    int32_t C180_ReadSensorInformation(S_SensorInformation* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C180_ReadSensorInformation, data, size, length); }
    int32_t C194_ReadDetailedStatusDevice(uint8_t* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C194_ReadDetailedStatusDevice, data, size, length); }
    int32_t C1025_ReadSensorParameters(S_ExtSensorParameters* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C1025_ReadSensorParameters, data, size, length); }
    int32_t C1152_WriteSensorParameters(S_ExtSensorParameters* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C1152_WriteSensorParameters, data, size, length); }

    // Indexed structure shape: a polling address, device-variable code or block number first.
    int32_t C0_ReadUniqueIdentifier(uint8_t pollingAddress, S_UniqueIdentifier* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C0_ReadUniqueIdentifier, pollingAddress, data, size, length); }
    int32_t C80_ReadDeviceVariableTrimPoints(uint8_t variableCode, S_DeviceVariableTrimPoints* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C80_ReadDeviceVariableTrimPoints, variableCode, data, size, length); }
    int32_t C81_ReadDeviceVariableTrimGuidelines(uint8_t variableCode, S_DeviceVariableTrimGuidelines* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C81_ReadDeviceVariableTrimGuidelines, variableCode, data, size, length); }
    int32_t C125_ReadCalibrCoeff(uint8_t block, uint8_t* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C125_ReadCalibrCoeff, block, data, size, length); }
    int32_t C125_ReadCalibrationParameters_PRESSURE(uint8_t block, S_CalibrationParameters_PRESSURE* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C125_ReadCalibrationParameters_PRESSURE, block, data, size, length); }
    int32_t C125_ReadCalibrationData(uint8_t block, uint8_t* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C125_ReadCalibrationData, block, data, size, length); }
    int32_t C126_WriteCalibrCoeff(uint8_t block, uint8_t* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C126_WriteCalibrCoeff, block, data, size, length); }
    int32_t WriteCalibrationParameters_PRESSURE(uint8_t block, const S_CalibrationParameters_PRESSURE* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(WriteCalibrationParameters_PRESSURE, block, data, size, length); }
    int32_t C126_WriteCalibrationData(uint8_t block, const uint8_t* data, uint32_t size, uint32_t* length) { return OMBREL_HART_COMMAND(C126_WriteCalibrationData, block, data, size, length); }

    // No arguments.
    int32_t C42_PerformDeviceReset() { return OMBREL_HART_COMMAND(C42_PerformDeviceReset); }
    int32_t C43_SetPrimaryVariableZero() { return OMBREL_HART_COMMAND(C43_SetPrimaryVariableZero); }
    int32_t C144_StartIndicationTest() { return OMBREL_HART_COMMAND(C144_StartIndicationTest); }
    int32_t ResetToFactorySettings() { return OMBREL_HART_COMMAND(ResetToFactorySettings); }
    int32_t ResetToFactorySettings_LUMQ() { return OMBREL_HART_COMMAND(ResetToFactorySettings_LUMQ); }
    int32_t WriteFactorySettings() { return OMBREL_HART_COMMAND(WriteFactorySettings); }
    int32_t WriteFactorySettings_LUMQ() { return OMBREL_HART_COMMAND(WriteFactorySettings_LUMQ); }

    // One byte.
    int32_t C44_WritePrimaryVariableUnits(uint8_t unitsCode) { return OMBREL_HART_COMMAND(C44_WritePrimaryVariableUnits, unitsCode); }
    int32_t C47_WritePrimaryVariableTransferFunction(uint8_t code) { return OMBREL_HART_COMMAND(C47_WritePrimaryVariableTransferFunction, code); }
    int32_t C59_WriteNumberOfResponsePreambles(uint8_t preambles) { return OMBREL_HART_COMMAND(C59_WriteNumberOfResponsePreambles, preambles); }
    int32_t C72_Squawk(uint8_t code) { return OMBREL_HART_COMMAND(C72_Squawk, code); }
    int32_t C83_ResetDeviceVariableTrim(uint8_t variableCode) { return OMBREL_HART_COMMAND(C83_ResetDeviceVariableTrim, variableCode); }
    int32_t C123_WriteFactoryParameters(uint8_t value) { return OMBREL_HART_COMMAND(C123_WriteFactoryParameters, value); }
    int32_t C129_WriteLoopCurrentTypeOutput(uint8_t outputType) { return OMBREL_HART_COMMAND(C129_WriteLoopCurrentTypeOutput, outputType); }
    int32_t C135_WriteParamProtection_LUMQ(uint8_t protection) { return OMBREL_HART_COMMAND(C135_WriteParamProtection_LUMQ, protection); }
    int32_t C136_ResetToFactorySettings(uint8_t step) { return OMBREL_HART_COMMAND(C136_ResetToFactorySettings, step); }
    int32_t C143_WriteManualAdjustment(uint8_t value) { return OMBREL_HART_COMMAND(C143_WriteManualAdjustment, value); }
    int32_t C150_WriteRelayTestMode(uint8_t mode) { return OMBREL_HART_COMMAND(C150_WriteRelayTestMode, mode); }
    int32_t C179_WriteDifferentialPressureSensorPolarity(uint8_t polarity) { return OMBREL_HART_COMMAND(C179_WriteDifferentialPressureSensorPolarity, polarity); }
    int32_t C193_WriteLockStatusReedSwitch(uint8_t status) { return OMBREL_HART_COMMAND(C193_WriteLockStatusReedSwitch, status); }

    // One 16-bit value.
    int32_t C38_ResetConfigurationChangedFlag(uint16_t configChangeCounter) { return OMBREL_HART_COMMAND(C38_ResetConfigurationChangedFlag, configChangeCounter); }
    int32_t ResetToFactorySettings_PASS(uint16_t password) { return OMBREL_HART_COMMAND(ResetToFactorySettings_PASS, password); }
    int32_t WriteFactorySettings_PASS(uint16_t password) { return OMBREL_HART_COMMAND(WriteFactorySettings_PASS, password); }
    int32_t C177_ResetOverrangeValues(uint16_t value) { return OMBREL_HART_COMMAND(C177_ResetOverrangeValues, value); }

    // One float.
    int32_t C34_WritePrimaryVariableDampingValue(float seconds) { return OMBREL_HART_COMMAND(C34_WritePrimaryVariableDampingValue, seconds); }
    // 0 leaves the fixed-current mode.
    int32_t C40_SetCurrent(float milliamperes) { return OMBREL_HART_COMMAND(C40_SetCurrent, milliamperes); }
    int32_t C45_TrimLoopCurrentZero(float measured) { return OMBREL_HART_COMMAND(C45_TrimLoopCurrentZero, measured); }
    int32_t C46_TrimLoopCurrentGain(float measured) { return OMBREL_HART_COMMAND(C46_TrimLoopCurrentGain, measured); }
    int32_t C146_WriteOffsetScale(float value) { return OMBREL_HART_COMMAND(C146_WriteOffsetScale, value); }
    int32_t C148_WriteOffsetScaleCurrentOutput(float value) { return OMBREL_HART_COMMAND(C148_WriteOffsetScaleCurrentOutput, value); }
    int32_t C156_WriteRelayActivationDelay(float delay) { return OMBREL_HART_COMMAND(C156_WriteRelayActivationDelay, delay); }
    int32_t C161_WriteTwoWireResistance(float ohms) { return OMBREL_HART_COMMAND(C161_WriteTwoWireResistance, ohms); }

    // One pointer.
    int32_t C134_ReadParamProtection_LUMQ(uint8_t* protection) { return OMBREL_HART_COMMAND(C134_ReadParamProtection_LUMQ, protection); }
    int32_t C142_ReadManualAdjustment(uint8_t* value) { return OMBREL_HART_COMMAND(C142_ReadManualAdjustment, value); }
    int32_t C149_ReadRelayTestMode(uint8_t* mode) { return OMBREL_HART_COMMAND(C149_ReadRelayTestMode, mode); }
    int32_t C178_ReadDifferentialPressureSensorPolarity(uint8_t* polarity) { return OMBREL_HART_COMMAND(C178_ReadDifferentialPressureSensorPolarity, polarity); }
    int32_t C192_ReadLockStatusReedSwitch(uint8_t* status) { return OMBREL_HART_COMMAND(C192_ReadLockStatusReedSwitch, status); }
    int32_t C145_ReadOffsetScale(float* value) { return OMBREL_HART_COMMAND(C145_ReadOffsetScale, value); }
    int32_t C147_ReadOffsetScaleCurrentOutput(float* value) { return OMBREL_HART_COMMAND(C147_ReadOffsetScaleCurrentOutput, value); }
    int32_t C155_ReadReayActivationDelay(float* delay) { return OMBREL_HART_COMMAND(C155_ReadReayActivationDelay, delay); }
    int32_t C160_ReadTwoWireResistance(float* ohms) { return OMBREL_HART_COMMAND(C160_ReadTwoWireResistance, ohms); }
    int32_t C195_ReadFirmwareVesion(uint16_t* version) { return OMBREL_HART_COMMAND(C195_ReadFirmwareVesion, version); }
    // The three bytes of the new device identifier, least significant first.
    int32_t C124_WriteLongAddr(const uint8_t* deviceId) { return OMBREL_HART_COMMAND(C124_WriteLongAddr, deviceId); }

    // The others, arguments in the export's order.
    int32_t C1_ReadPrimaryVar(uint8_t* unitsCode, float* value) { return OMBREL_HART_COMMAND(C1_ReadPrimaryVar, unitsCode, value); }
    int32_t C2_ReadCurrenInLoop(float* loopCurrent, float* percentOfRange) { return OMBREL_HART_COMMAND(C2_ReadCurrenInLoop, loopCurrent, percentOfRange); }
    int32_t C6_WritePollingAddress(uint8_t pollingAddress, uint8_t loopCurrentMode) { return OMBREL_HART_COMMAND(C6_WritePollingAddress, pollingAddress, loopCurrentMode); }
    int32_t C7_ReadLoopConfiguration(uint8_t* pollingAddress, uint8_t* loopCurrentMode) { return OMBREL_HART_COMMAND(C7_ReadLoopConfiguration, pollingAddress, loopCurrentMode); }
    int32_t C9_ReadDeviceVariablesWStatus(uint32_t count, const uint8_t* codes, uint8_t* extendedStatus, uint32_t* timeStamp, uint32_t size, S_DeviceVariableWithStatus* variables) { return OMBREL_HART_COMMAND(C9_ReadDeviceVariablesWStatus, count, codes, extendedStatus, timeStamp, size, variables); }
    // Takes the range lower value first; the export takes the upper value first.
    int32_t C35_WritePrimaryVariableRangeValues(uint8_t unitsCode, float lowerRangeValue, float upperRangeValue) { return OMBREL_HART_COMMAND(C35_WritePrimaryVariableRangeValues, unitsCode, upperRangeValue, lowerRangeValue); }
    int32_t C50_ReadDynamicVariableAssignments(uint8_t* pv, uint8_t* sv, uint8_t* tv, uint8_t* qv) { return OMBREL_HART_COMMAND(C50_ReadDynamicVariableAssignments, pv, sv, tv, qv); }
    int32_t C51_WriteDynamicVariableAssignments(uint8_t pv, uint8_t sv, uint8_t tv, uint8_t qv) { return OMBREL_HART_COMMAND(C51_WriteDynamicVariableAssignments, pv, sv, tv, qv); }
    int32_t C53_WriteDeviceVariableUnits(uint8_t variableCode, uint8_t unitsCode) { return OMBREL_HART_COMMAND(C53_WriteDeviceVariableUnits, variableCode, unitsCode); }
    int32_t C79_WriteDeviceVariable(uint8_t variableCode, uint8_t writeCommandCode, uint8_t unitsCode, float value, uint8_t status) { return OMBREL_HART_COMMAND(C79_WriteDeviceVariable, variableCode, writeCommandCode, unitsCode, value, status); }
    int32_t C122_GetCalibrK(float* a, float* b) { return OMBREL_HART_COMMAND(C122_GetCalibrK, a, b); }
    int32_t C123_SetCalibrK(float a, float b) { return OMBREL_HART_COMMAND(C123_SetCalibrK, a, b); }
    int32_t C128_ReadParamCurrentOut(uint8_t* outputType, uint8_t* alarmLevel, float* lowAlarmCurrent, float* highAlarmCurrent) { return OMBREL_HART_COMMAND(C128_ReadParamCurrentOut, outputType, alarmLevel, lowAlarmCurrent, highAlarmCurrent); }
    int32_t C128_ReadParamCurrentOutLUMQ(uint8_t* outputType, uint8_t* alarmLevel, float* lowAlarmCurrent, float* highAlarmCurrent, uint8_t* outputKind) { return OMBREL_HART_COMMAND(C128_ReadParamCurrentOutLUMQ, outputType, alarmLevel, lowAlarmCurrent, highAlarmCurrent, outputKind); }
    int32_t C129_WriteParamCurrentOut(uint8_t outputType, uint8_t alarmLevel, float lowAlarmCurrent, float highAlarmCurrent) { return OMBREL_HART_COMMAND(C129_WriteParamCurrentOut, outputType, alarmLevel, lowAlarmCurrent, highAlarmCurrent); }
    int32_t C129_WriteParamCurrentOut_LUMQ(uint8_t outputType, uint8_t alarmLevel, float lowAlarmCurrent, float highAlarmCurrent) { return OMBREL_HART_COMMAND(C129_WriteParamCurrentOut_LUMQ, outputType, alarmLevel, lowAlarmCurrent, highAlarmCurrent); }
    int32_t C130_ReadParamSqrtRelation(float* linearisation, float* cutoffThreshold, float* hysteresisWidth) { return OMBREL_HART_COMMAND(C130_ReadParamSqrtRelation, linearisation, cutoffThreshold, hysteresisWidth); }
    int32_t C131_WriteParamSqrtRelation(float linearisation, float cutoffThreshold, float hysteresisWidth) { return OMBREL_HART_COMMAND(C131_WriteParamSqrtRelation, linearisation, cutoffThreshold, hysteresisWidth); }
    int32_t C131_WriteParamSqrtRelation_LUMQ(float linearisation, float cutoffThreshold, float hysteresisWidth) { return OMBREL_HART_COMMAND(C131_WriteParamSqrtRelation_LUMQ, linearisation, cutoffThreshold, hysteresisWidth); }
    int32_t C140_WriteSensorLimits_Params(float lowerLimit, float upperLimit, float minimumSpan) { return OMBREL_HART_COMMAND(C140_WriteSensorLimits_Params, lowerLimit, upperLimit, minimumSpan); }
    int32_t C151_ReadRelayActivation(uint8_t* bySetpoint, uint8_t* byErrorFlag) { return OMBREL_HART_COMMAND(C151_ReadRelayActivation, bySetpoint, byErrorFlag); }
    int32_t C172_ReadRelayStatus(uint8_t* status1, uint8_t* status2) { return OMBREL_HART_COMMAND(C172_ReadRelayStatus, status1, status2); }
    int32_t C152_WriteRelayActivationfromSetting(uint8_t bySetpoint, uint8_t byErrorFlag) { return OMBREL_HART_COMMAND(C152_WriteRelayActivationfromSetting, bySetpoint, byErrorFlag); }
    int32_t C153_ReadRelaySettingParameters(uint8_t* setType, float* setpoint1, float* setpoint2, float* hysteresis) { return OMBREL_HART_COMMAND(C153_ReadRelaySettingParameters, setType, setpoint1, setpoint2, hysteresis); }
    int32_t C154_WriteRelaySettingParameters(uint8_t setType, float setpoint1, float setpoint2, float hysteresis) { return OMBREL_HART_COMMAND(C154_WriteRelaySettingParameters, setType, setpoint1, setpoint2, hysteresis); }
    int32_t C165_WriteSetPointparameters(uint8_t relay, uint8_t setpointType, float setpoint) { return OMBREL_HART_COMMAND(C165_WriteSetPointparameters, relay, setpointType, setpoint); }
    int32_t C166_WriteHysteresisActivationDelay(uint8_t relay, float hysteresis, float activationDelay) { return OMBREL_HART_COMMAND(C166_WriteHysteresisActivationDelay, relay, hysteresis, activationDelay); }
    int32_t C167_WriteAlarmRelayActivationPowerUpState(uint8_t relay, uint8_t stateOnError, uint8_t stateAtPowerUp) { return OMBREL_HART_COMMAND(C167_WriteAlarmRelayActivationPowerUpState, relay, stateOnError, stateAtPowerUp); }
    int32_t C168_ReadBasicParametersFlowLevel(float* Phi, float* Plo, float* FLoH, float* LEvH, float* LEvL) { return OMBREL_HART_COMMAND(C168_ReadBasicParametersFlowLevel, Phi, Plo, FLoH, LEvH, LEvL); }
    int32_t C169_WriteBasicParametersFlowLevel(float Phi, float Plo, float FLoH, float LEvH, float LEvL) { return OMBREL_HART_COMMAND(C169_WriteBasicParametersFlowLevel, Phi, Plo, FLoH, LEvH, LEvL); }
    int32_t C170_ReadFlowCutoffHysteresis(float* cutoff, float* hysteresis) { return OMBREL_HART_COMMAND(C170_ReadFlowCutoffHysteresis, cutoff, hysteresis); }
    int32_t C171_WriteFlowCutoffHysteresis(float cutoff, float hysteresis) { return OMBREL_HART_COMMAND(C171_WriteFlowCutoffHysteresis, cutoff, hysteresis); }
    int32_t C173_WriteAlarmCurrentParameters(uint8_t alarmLevel, float first, float second) { return OMBREL_HART_COMMAND(C173_WriteAlarmCurrentParameters, alarmLevel, first, second); }
    int32_t C174_ReadHoldAlarmCurrentTypeParameters(uint8_t* holdType, float* holdTime) { return OMBREL_HART_COMMAND(C174_ReadHoldAlarmCurrentTypeParameters, holdType, holdTime); }
    // holdTime is sent and, when the device rounded it, written back.
    int32_t C175_WriteHoldAlarmCurrentTypeParameters(const uint8_t* holdType, float* holdTime) { return OMBREL_HART_COMMAND(C175_WriteHoldAlarmCurrentTypeParameters, holdType, holdTime); }
    // clang-format on

    // ---- state ----
    void* FLibrary = nullptr;                 // the loaded library module; null while not loaded
    HHART FHandle = 0;                        // this object's HART object; 0 while there is none
    std::atomic<uint32_t> FLastError{0};      // the binding's own last error, 0 when none
    ResponseMessageRecord FResponseMessage{}; // filled by every command export

private:
    // The export as a callable of type Fn, or null when it cannot be reached
    // (library missing, export missing, or no HART object to call it with).
    template <class Fn>
    Fn Resolve(const char* name) {
        void* address = GetProc(name);
        if (!address)
            return nullptr;
        if (FHandle == 0) {
            FLastError = HART_ERR_BAD_OBJECT;
            return nullptr;
        }
        return reinterpret_cast<Fn>(address);
    }

    // A command export: the handle first, the arguments, the response record
    // last; 0 without calling anything when the export cannot be reached.
    template <class Fn, class... Args>
    int32_t Command(const char* name, Args... args) {
        Fn fn = Resolve<Fn>(name);
        return fn ? fn(FHandle, args..., &FResponseMessage) : 0;
    }

    // A query export: the handle and the arguments; missing when it cannot be reached.
    template <class Fn, class Result, class... Args>
    Result Query(const char* name, Result missing, Args... args) {
        Fn fn = Resolve<Fn>(name);
        return fn ? static_cast<Result>(fn(FHandle, args...)) : missing;
    }
};

#undef OMBREL_HART_COMMAND
