// Every command wrapper of CHARTDevice by name, each called with fixed
// arguments, for tests that go over all of them.
#pragma once

#include "Chartdevice.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// One entry of the list: a label and a callable that runs a single wrapper on whatever device it
// is handed and returns that wrapper's int32_t result unchanged. The device is a parameter rather
// than a capture, so the same list can be run against several devices in one test.
struct WrapperCall {
    std::string name;
    // Every lambda stored here has an empty capture list. It reaches its reference and pointer
    // arguments through the static locals of AllWrappers, which need no capture because they have
    // static storage duration, so the function object stays usable after AllWrappers returns.
    std::function<int32_t(CHARTDevice&)> call;
};

// Builds a new vector on each call, but every list shares the same static argument variables
// below. They are initialised once, on the first call, and never reset here. Whatever a wrapper
// writes through them stays for every later call in the process, whichever list that call came
// from. A test that needs a known starting value in one of them cannot count on it once another
// wrapper has run.
inline std::vector<WrapperCall> AllWrappers() {
    using D = CHARTDevice;
    // The variables of the wrappers that take references or a pointer.
    static uint32_t length = 0;
    // Passed by reference, with password to ChangeWriteProtectState and with password16 to
    // ChangeWriteProtectState_LUMQ, so both forms start from the same state value, 1.
    static uint8_t state = 1;
    // The 32-bit value goes to the plain forms. The _LUMQ forms take the 16-bit variables below,
    // so each family gets an argument of its own width rather than a converted one.
    static uint32_t password = 1234;
    // Old and new hold different values, 1 and 2, and both are passed by reference to
    // WriteHartPassword.
    static uint32_t oldPassword = 1, newPassword = 2;
    // Same starting value as password, held in the 16-bit type that ChangeWriteProtectState_LUMQ
    // takes.
    static uint16_t password16 = 1234;
    // 16-bit counterparts of oldPassword and newPassword, with the same values, for
    // WriteHartPassword_LUMQ.
    static uint16_t oldPassword16 = 1, newPassword16 = 2;
    // The only argument passed by address. ReadDifferentialPressureSensorPolarity receives
    // &polarity, so the object has to outlive each lambda call.
    static uint8_t polarity = 0;
    // Entries are grouped as the comments mark them, and each name is the exact name of the
    // wrapper it calls. Every other argument is a literal, so an entry makes the same call with
    // the same values on every run. For example, ReadDeviceVariables is always asked with 3, 0, 1,
    // 2, and WriteLongAddr with 300. Callers that go over the list meet the entries in this order.
    return {
        // universal commands
        {"ReadUniqueIdentifier", [](D& d) { return d.ReadUniqueIdentifier(0); }},
        {"ReadPrimaryVariable", [](D& d) { return d.ReadPrimaryVariable(); }},
        {"ReadCurrentInLoop", [](D& d) { return d.ReadCurrentInLoop(); }},
        {"ReadDynamicVariablesAndLoopCurrent",
         [](D& d) { return d.ReadDynamicVariablesAndLoopCurrent(length); }},
        {"ReadDeviceVariables", [](D& d) { return d.ReadDeviceVariables(3, 0, 1, 2); }},
        {"ReadDeviceVariables0123", [](D& d) { return d.ReadDeviceVariables0123(); }},
        {"ReadMonitorDynamicVariables", [](D& d) { return d.ReadMonitorDynamicVariables(); }},
        {"ReadMonitorDeviceVariables", [](D& d) { return d.ReadMonitorDeviceVariables(); }},
        {"ReadMessage", [](D& d) { return d.ReadMessage(); }},
        {"ReadTagDescriptorDate", [](D& d) { return d.ReadTagDescriptorDate(); }},
        {"ReadPrimaryVariableTransducerInformation",
         [](D& d) { return d.ReadPrimaryVariableTransducerInformation(); }},
        {"ReadDeviceInformation", [](D& d) { return d.ReadDeviceInformation(); }},
        {"WriteTagDescriptorDate", [](D& d) { return d.WriteTagDescriptorDate(); }},
        {"WriteMessage", [](D& d) { return d.WriteMessage(); }},
        {"ReadLongTag", [](D& d) { return d.ReadLongTag(); }},
        {"WriteLongTag", [](D& d) { return d.WriteLongTag(); }},
        // common-practice commands
        {"ResetConfigurationChangedFlag", [](D& d) { return d.ResetConfigurationChangedFlag(); }},
        {"WritePrimaryVariableUnits", [](D& d) { return d.WritePrimaryVariableUnits(); }},
        {"WritePrimaryVariableTransferFunction",
         [](D& d) { return d.WritePrimaryVariableTransferFunction(); }},
        {"ReadAdditionalDeviceStatus", [](D& d) { return d.ReadAdditionalDeviceStatus(); }},
        {"WriteDeviceVariableUnits", [](D& d) { return d.WriteDeviceVariableUnits(0, 32); }},
        {"WriteNumberOfResponsePreambles", [](D& d) { return d.WriteNumberOfResponsePreambles(); }},
        {"Squawk", [](D& d) { return d.Squawk(0); }},
        {"FindDevice", [](D& d) { return d.FindDevice(); }},
        {"WriteDeviceVariable", [](D& d) { return d.WriteDeviceVariable(0, 0, 1.0f); }},
        {"ReadDeviceVariableTrimPoints", [](D& d) { return d.ReadDeviceVariableTrimPoints(); }},
        {"ReadDeviceVariableTrimGuidelines",
         [](D& d) { return d.ReadDeviceVariableTrimGuidelines(); }},
        {"WriteDeviceVariableTrimPoint", [](D& d) { return d.WriteDeviceVariableTrimPoint(); }},
        {"ResetDeviceVariableTrim", [](D& d) { return d.ResetDeviceVariableTrim(); }},
        // maker-specific commands 122 to 135
        {"GetCalibrK", [](D& d) { return d.GetCalibrK(); }},
        {"SetCalibrK", [](D& d) { return d.SetCalibrK(); }},
        {"WriteLongAddr", [](D& d) { return d.WriteLongAddr(300); }},
        {"ReadPressureCalibration", [](D& d) { return d.ReadPressureCalibration(1); }},
        {"WritePressureCalibration", [](D& d) { return d.WritePressureCalibration(1); }},
        {"ReadCalibrCoeffSensorType", [](D& d) { return d.ReadCalibrCoeffSensorType(); }},
        {"ReadCalibrCoeff_LUMQ", [](D& d) { return d.ReadCalibrCoeff_LUMQ(); }},
        {"ReadCalibrCoeffBlock5", [](D& d) { return d.ReadCalibrCoeffBlock5(); }},
        {"WriteCalibrCoeff_LUMQ", [](D& d) { return d.WriteCalibrCoeff_LUMQ(); }},
        {"WriteCalibrCoeffSensorType", [](D& d) { return d.WriteCalibrCoeffSensorType(); }},
        {"WriteCalibrCoeffBlock5", [](D& d) { return d.WriteCalibrCoeffBlock5(); }},
        {"ReadParamCurrentOut", [](D& d) { return d.ReadParamCurrentOut(); }},
        {"ReadParamCurrentOutLUMQ", [](D& d) { return d.ReadParamCurrentOutLUMQ(); }},
        {"WriteParamCurrentOut", [](D& d) { return d.WriteParamCurrentOut(); }},
        {"WriteParamCurrentOut_LUMQ", [](D& d) { return d.WriteParamCurrentOut_LUMQ(); }},
        {"WriteLoopCurrentTypeOutput", [](D& d) { return d.WriteLoopCurrentTypeOutput(); }},
        {"ReadParamSqrtRelation", [](D& d) { return d.ReadParamSqrtRelation(); }},
        {"WriteParamSqrtRelation", [](D& d) { return d.WriteParamSqrtRelation(); }},
        {"WriteParamSqrtRelation_LUMQ", [](D& d) { return d.WriteParamSqrtRelation_LUMQ(); }},
        {"ReadParamIndication", [](D& d) { return d.ReadParamIndication(); }},
        {"WriteParamIndication", [](D& d) { return d.WriteParamIndication(); }},
        {"ReadParamIndicationORN58T", [](D& d) { return d.ReadParamIndicationORN58T(); }},
        {"WriteParamIndicationORN58T", [](D& d) { return d.WriteParamIndicationORN58T(); }},
        {"ReadParamProtection", [](D& d) { return d.ReadParamProtection(); }},
        {"WriteParamProtection", [](D& d) { return d.WriteParamProtection(); }},
        {"ReadParamProtectionORN58T", [](D& d) { return d.ReadParamProtectionORN58T(); }},
        {"WriteParamProtectionORN58T", [](D& d) { return d.WriteParamProtectionORN58T(); }},
        // maker-specific commands 138 to 180, 1025 and 1152
        {"ReadSensorParameters", [](D& d) { return d.ReadSensorParameters(); }},
        {"WriteSensorParameters", [](D& d) { return d.WriteSensorParameters(); }},
        {"ReadManualAdjustment", [](D& d) { return d.ReadManualAdjustment(); }},
        {"WriteManualAdjustment", [](D& d) { return d.WriteManualAdjustment(); }},
        {"ReadOffsetScale", [](D& d) { return d.ReadOffsetScale(); }},
        {"WriteOffsetScale", [](D& d) { return d.WriteOffsetScale(); }},
        {"ReadOffsetScaleCurrentOutput", [](D& d) { return d.ReadOffsetScaleCurrentOutput(); }},
        {"WriteOffsetScaleCurrentOutput", [](D& d) { return d.WriteOffsetScaleCurrentOutput(); }},
        {"ReadRelayTestMode", [](D& d) { return d.ReadRelayTestMode(); }},
        {"WriteRelayTestMode", [](D& d) { return d.WriteRelayTestMode(); }},
        {"ReadRelayActivation", [](D& d) { return d.ReadRelayActivation(); }},
        {"WriteRelayActivationFromSetting",
         [](D& d) { return d.WriteRelayActivationFromSetting(); }},
        {"ReadRelaySettingParameters", [](D& d) { return d.ReadRelaySettingParameters(); }},
        {"WriteRelaySettingParameters", [](D& d) { return d.WriteRelaySettingParameters(); }},
        {"ReadRelayActivationDelay", [](D& d) { return d.ReadRelayActivationDelay(); }},
        {"WriteRelayActivationDelay", [](D& d) { return d.WriteRelayActivationDelay(); }},
        {"ChangeWriteProtectState",
         [](D& d) { return d.ChangeWriteProtectState(state, password); }},
        {"WriteHartPassword", [](D& d) { return d.WriteHartPassword(oldPassword, newPassword); }},
        {"ChangeWriteProtectState_LUMQ",
         [](D& d) { return d.ChangeWriteProtectState_LUMQ(state, password16); }},
        {"WriteHartPassword_LUMQ",
         [](D& d) { return d.WriteHartPassword_LUMQ(oldPassword16, newPassword16); }},
        {"WriteAlarmCurrentParameters", [](D& d) { return d.WriteAlarmCurrentParameters(); }},
        {"ReadHoldAlarmCurrentTypeParameters",
         [](D& d) { return d.ReadHoldAlarmCurrentTypeParameters(); }},
        {"WriteHoldAlarmCurrentTypeParameters",
         [](D& d) { return d.WriteHoldAlarmCurrentTypeParameters(); }},
        {"ReadOverrangeValues", [](D& d) { return d.ReadOverrangeValues(); }},
        {"ResetOverrangeValues", [](D& d) { return d.ResetOverrangeValues(1234); }},
        {"ReadDifferentialPressureSensorPolarity",
         [](D& d) { return d.ReadDifferentialPressureSensorPolarity(&polarity); }},
        {"WriteDifferentialPressureSensorPolarity",
         [](D& d) { return d.WriteDifferentialPressureSensorPolarity(0); }},
        {"ReadSensorInformation", [](D& d) { return d.ReadSensorInformation(); }},
        {"ReadSensorParameters1025", [](D& d) { return d.ReadSensorParameters1025(); }},
        {"WriteSensorParameters1152", [](D& d) { return d.WriteSensorParameters1152(); }},
    };
}

} // namespace testsupport
