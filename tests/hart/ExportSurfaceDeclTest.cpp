// The export surface: every name that the version script makes visible is
// declared in HARTExports.h with the shape both sides rely on. Compile-only
// with respect to the library: the function types are taken with decltype, so
// nothing here needs the exports' definitions.
#include "hart/HARTExports.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

// Every exported name, as the program resolves it.
// clang-format off
#define HART_EXPORT_NAMES(X) \
    X(Create_HART) \
    X(Delete_HART) \
    X(SetINIPath) \
    X(GetINIPath) \
    X(GetINIPathCOMPort) \
    X(ReloadINI) \
    X(GetLastErrorCode) \
    X(GetLastCommand) \
    X(GetResponseCode) \
    X(GetFieldDeviceStatus) \
    X(GetDevID) \
    X(GetFullAddr) \
    X(GetLongAddr) \
    X(HasFullAddr) \
    X(Connect) \
    X(ConnectEx) \
    X(ConnectM) \
    X(ConnectMEx) \
    X(ConnectMExFast) \
    X(Disconnect) \
    X(IsConnected) \
    X(setExitTransmit) \
    X(GetResponseCodeMessage) \
    X(GetFieldDeviceStatusMessage) \
    X(C0_ReadUniqueIdentifier) \
    X(C0_ReadUniqueIdentifier_RAW) \
    X(C0_ReceiveFullAddr) \
    X(C1025_ReadSensorParameters) \
    X(C1152_WriteSensorParameters) \
    X(C122_GetCalibrK) \
    X(C122_ReadADCcodes_LUMQ) \
    X(C122_ReadADCcodes_ORN69W) \
    X(C123_SetCalibrK) \
    X(C123_WriteFactoryParameters) \
    X(C123_WriteFactorySettings_LUMQ) \
    X(C124_WriteLongAddr) \
    X(C125_ReadCalibrCoeff) \
    X(C125_ReadCalibrCoeff_LUMQ) \
    X(C125_ReadCalibrationData) \
    X(C125_ReadCalibrationParameters_PRESSURE) \
    X(C126_WriteCalibrCoeff) \
    X(C126_WriteCalibrCoeff_LUMQ) \
    X(C126_WriteCalibrationData) \
    X(C128_ReadParamCurrentOut) \
    X(C128_ReadParamCurrentOutLUMQ) \
    X(C129_WriteLoopCurrentTypeOutput) \
    X(C129_WriteParamCurrentOut) \
    X(C129_WriteParamCurrentOut_LUMQ) \
    X(C12_ReadMessage) \
    X(C130_ReadParamSqrtRelation) \
    X(C131_WriteParamSqrtRelation) \
    X(C131_WriteParamSqrtRelation_LUMQ) \
    X(C132_ReadParamIndication) \
    X(C132_ReadParamIndicationORN58T) \
    X(C133_WriteParamIndication) \
    X(C133_WriteParamIndicationORN58T) \
    X(C134_ReadParamProtection) \
    X(C134_ReadParamProtectionORN58T) \
    X(C134_ReadParamProtection_LUMQ) \
    X(C135_WriteParamProtection) \
    X(C135_WriteParamProtectionORN58T) \
    X(C135_WriteParamProtection_LUMQ) \
    X(C136_ResetToFactorySettings) \
    X(C136_ResetToFactorySettings_LUMQ) \
    X(C137_WriteFactorySettings) \
    X(C138_ReadSensorParameters) \
    X(C139_WriteSensorParameters) \
    X(C13_ReadTagDescriptorDate) \
    X(C140_WriteSensorLimits) \
    X(C140_WriteSensorLimits_Params) \
    X(C141_WriteSensorNumber) \
    X(C142_ReadManualAdjustment) \
    X(C143_WriteManualAdjustment) \
    X(C144_StartIndicationTest) \
    X(C145_ReadOffsetScale) \
    X(C146_WriteOffsetScale) \
    X(C147_ReadOffsetScaleCurrentOutput) \
    X(C148_WriteOffsetScaleCurrentOutput) \
    X(C149_ReadRelayTestMode) \
    X(C14_ReadPrimaryVariableTransducerInformation) \
    X(C150_WriteRelayTestMode) \
    X(C151_ReadRelayActivation) \
    X(C152_WriteRelayActivationfromSetting) \
    X(C153_ReadRelaySettingParameters) \
    X(C154_WriteRelaySettingParameters) \
    X(C155_ReadReayActivationDelay) \
    X(C156_WriteRelayActivationDelay) \
    X(C15_ReadDeviceInformation) \
    X(C160_ReadTwoWireResistance) \
    X(C161_WriteTwoWireResistance) \
    X(C162_ChangeWriteProtectState) \
    X(C162_ChangeWriteProtectState_LUMQ) \
    X(C163_WriteHartPassword) \
    X(C163_WriteHartPassword_LUMQ) \
    X(C164_ReadRelayParameters) \
    X(C165_WriteSetPointparameters) \
    X(C166_WriteHysteresisActivationDelay) \
    X(C167_WriteAlarmRelayActivationPowerUpState) \
    X(C168_ReadBasicParametersFlowLevel) \
    X(C169_WriteBasicParametersFlowLevel) \
    X(C16_ReadFinalAssemblyNumber) \
    X(C170_ReadFlowCutoffHysteresis) \
    X(C171_WriteFlowCutoffHysteresis) \
    X(C172_ReadRelayStatus) \
    X(C173_WriteAlarmCurrentParameters) \
    X(C174_ReadHoldAlarmCurrentTypeParameters) \
    X(C175_WriteHoldAlarmCurrentTypeParameters) \
    X(C176_ReadOverrangeValues) \
    X(C176_ReadOverrangeValues_ORN69W) \
    X(C177_ResetOverrangeValues) \
    X(C178_ReadDifferentialPressureSensorPolarity) \
    X(C179_WriteDifferentialPressureSensorPolarity) \
    X(C17_WriteMessage) \
    X(C180_ReadSensorInformation) \
    X(C18_WriteTagDescriptorDate) \
    X(C192_ReadLockStatusReedSwitch) \
    X(C193_WriteLockStatusReedSwitch) \
    X(C194_ReadDetailedStatusDevice) \
    X(C195_ReadFirmwareVesion) \
    X(C19_WriteFinalAssemblyNumber) \
    X(C1_ReadPrimaryVar) \
    X(C1_ReadPrimaryVar_RAW) \
    X(C20_ReadLongTag) \
    X(C22_WriteLongTag) \
    X(C2_ReadCurrenInLoop) \
    X(C34_WritePrimaryVariableDampingValue) \
    X(C35_WritePrimaryVariableRangeValues) \
    X(C36_WriteUpperLimitPressure) \
    X(C38_ResetConfigurationChangedFlag) \
    X(C3_ReadDynamicVariablesAndLoopCurrent) \
    X(C40_SetCurrent) \
    X(C42_PerformDeviceReset) \
    X(C43_SetPrimaryVariableZero) \
    X(C44_WritePrimaryVariableUnits) \
    X(C45_TrimLoopCurrentZero) \
    X(C46_TrimLoopCurrentGain) \
    X(C47_WritePrimaryVariableTransferFunction) \
    X(C48_ReadAdditionalDeviceStatus) \
    X(C50_ReadDynamicVariableAssignments) \
    X(C51_WriteDynamicVariableAssignments) \
    X(C53_WriteDeviceVariableUnits) \
    X(C59_WriteNumberOfResponsePreambles) \
    X(C6_WritePollingAddress) \
    X(C72_Squawk) \
    X(C73_FindDevice) \
    X(C79_WriteDeviceVariable) \
    X(C7_ReadLoopConfiguration) \
    X(C80_ReadDeviceVariableTrimPoints) \
    X(C81_ReadDeviceVariableTrimGuidelines) \
    X(C82_WriteDeviceVariableTrimPoint) \
    X(C83_ResetDeviceVariableTrim) \
    X(C8_ReadDynamicVariableClassifications) \
    X(C9_ReadDeviceVariablesWStatus) \
    X(Command) \
    X(ResetToFactorySettings) \
    X(ResetToFactorySettings_LUMQ) \
    X(ResetToFactorySettings_PASS) \
    X(WriteCalibrationParameters_PRESSURE) \
    X(WriteFactorySettings) \
    X(WriteFactorySettings_LUMQ) \
    X(WriteFactorySettings_PASS)
// clang-format on

template <typename F>
struct Signature;

template <typename R, typename... A>
struct Signature<R(HART_CALL*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    static constexpr std::size_t arity = sizeof...(A);
};

enum class ResultKind { None, Handle, Signed, Unsigned, Other };

template <typename F>
constexpr ResultKind ResultOf() {
    using R = typename Signature<F>::Result;
    if constexpr (std::is_void_v<R>)
        return ResultKind::None;
    else if constexpr (std::is_same_v<R, HHART>)
        return ResultKind::Handle;
    else if constexpr (std::is_same_v<R, int32_t>)
        return ResultKind::Signed;
    else if constexpr (std::is_same_v<R, uint32_t>)
        return ResultKind::Unsigned;
    else
        return ResultKind::Other;
}

template <typename F>
constexpr bool FirstIsHandle() {
    using S = Signature<F>;
    if constexpr (S::arity == 0)
        return false;
    else
        return std::is_same_v<std::tuple_element_t<0, typename S::Args>, HHART>;
}

template <typename F>
constexpr bool LastIsRecord() {
    using S = Signature<F>;
    if constexpr (S::arity == 0)
        return false;
    else
        return std::is_same_v<std::tuple_element_t<S::arity - 1, typename S::Args>,
                              ResponseMessageRecord*>;
}

struct ExportShape {
    std::string_view name;
    ResultKind result;
    bool firstIsHandle;
    bool lastIsRecord;
};

#define HART_EXPORT_SHAPE(Name)                                                                    \
    ExportShape{#Name, ResultOf<decltype(&Name)>(), FirstIsHandle<decltype(&Name)>(),              \
                LastIsRecord<decltype(&Name)>()},

constexpr ExportShape kExports[] = {HART_EXPORT_NAMES(HART_EXPORT_SHAPE)};

static_assert(std::size(kExports) == 161);

std::vector<std::string> NamesInVersionScript() {
    const auto path =
        std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "hart" / "HART.map";
    std::ifstream in(path);
    EXPECT_TRUE(in.is_open()) << path;
    std::vector<std::string> names;
    bool global = false;
    std::string line;
    while (std::getline(in, line)) {
        std::string word;
        std::istringstream(line) >> word;
        if (word == "global:") {
            global = true;
        } else if (word == "local:") {
            global = false;
        } else if (global && word.size() > 1 && word.back() == ';') {
            names.push_back(word.substr(0, word.size() - 1));
        }
    }
    return names;
}

bool IsSessionOrQuery(std::string_view name) {
    static const std::set<std::string_view> kNames = {"Create_HART",
                                                      "Delete_HART",
                                                      "SetINIPath",
                                                      "GetINIPath",
                                                      "GetINIPathCOMPort",
                                                      "ReloadINI",
                                                      "GetLastErrorCode",
                                                      "GetLastCommand",
                                                      "GetResponseCode",
                                                      "GetFieldDeviceStatus",
                                                      "GetDevID",
                                                      "GetFullAddr",
                                                      "GetLongAddr",
                                                      "HasFullAddr",
                                                      "Connect",
                                                      "ConnectEx",
                                                      "ConnectM",
                                                      "ConnectMEx",
                                                      "ConnectMExFast",
                                                      "Disconnect",
                                                      "IsConnected",
                                                      "setExitTransmit",
                                                      "GetResponseCodeMessage",
                                                      "GetFieldDeviceStatusMessage"};
    return kNames.count(name) != 0;
}

} // namespace

TEST(ExportSurfaceDeclTest, DeclaredNamesAreExactlyTheVersionScriptNames) {
    std::vector<std::string> script = NamesInVersionScript();
    ASSERT_EQ(script.size(), 161u);
    std::set<std::string> scriptSet(script.begin(), script.end());
    EXPECT_EQ(scriptSet.size(), script.size()) << "a name is listed twice in HART.map";

    std::set<std::string> declared;
    for (const ExportShape& e : kExports)
        declared.insert(std::string(e.name));
    EXPECT_EQ(declared.size(), std::size(kExports)) << "a name is listed twice here";
    EXPECT_EQ(declared, scriptSet);
}

TEST(ExportSurfaceDeclTest, FamiliesAndShapes) {
    int session = 0, commands = 0, composites = 0, raw = 0;
    for (const ExportShape& e : kExports) {
        SCOPED_TRACE(std::string(e.name));
        const bool isCreate = e.name == "Create_HART";
        EXPECT_EQ(e.firstIsHandle, !isCreate);

        if (isCreate) {
            EXPECT_EQ(e.result, ResultKind::Handle);
        } else if (e.name == "Delete_HART" || e.name == "setExitTransmit") {
            EXPECT_EQ(e.result, ResultKind::None);
        } else if (e.name == "GetLastErrorCode" || e.name == "GetLastCommand" ||
                   e.name == "GetResponseCode" || e.name == "GetFieldDeviceStatus" ||
                   e.name == "GetDevID") {
            EXPECT_EQ(e.result, ResultKind::Unsigned);
        } else {
            EXPECT_EQ(e.result, ResultKind::Signed);
        }

        if (IsSessionOrQuery(e.name)) {
            ++session;
            EXPECT_FALSE(e.lastIsRecord);
        } else if (e.name == "Command") {
            ++raw;
            EXPECT_FALSE(e.lastIsRecord);
        } else if (e.name == "C0_ReceiveFullAddr") {
            ++commands;
            EXPECT_FALSE(e.lastIsRecord);
        } else if (e.name.size() > 1 && e.name[0] == 'C' && e.name[1] >= '0' && e.name[1] <= '9') {
            ++commands;
            EXPECT_TRUE(e.lastIsRecord);
        } else {
            ++composites;
            EXPECT_TRUE(e.lastIsRecord);
        }
    }
    EXPECT_EQ(session, 24);
    EXPECT_EQ(commands, 129);
    EXPECT_EQ(composites, 7);
    EXPECT_EQ(raw, 1);
}
