// The command wrappers of CHARTDevice: each binds one device command to its
// buffer in the object and its data length, and hands both to the binding's
// method of the same export. The length that an export reports goes into a
// local and is dropped, but for commands 3 and 48.
#include "Chartdevice.h"

#include <bit>
#include <cstddef>
#include <iterator>
#include <optional>
#include <type_traits>

namespace {

// The device-variable codes of command 9 for the dynamic variables, the
// percent of range and the loop current.
constexpr uint8_t kPrimaryVariableCode = 246;
// ReadMonitorDynamicVariables sends these four codes first and in this order, followed by the
// percent-of-range and loop-current codes.
constexpr uint8_t kSecondaryVariableCode = 247;
constexpr uint8_t kTertiaryVariableCode = 248;
constexpr uint8_t kQuaternaryVariableCode = 249;
// ReadMonitorDynamicVariables and ReadMonitorDeviceVariables both send these two codes, and both
// put them in the last two positions of their request.
constexpr uint8_t kPercentOfRangeCode = 244;
constexpr uint8_t kLoopCurrentCode = 245;

// Device-variable status of command 79: a written value (write command code
// 0) is good and constant; any other code fixes the variable at the value.
constexpr uint8_t kStatusWrittenValue = 0xC0;
// WriteDeviceVariable picks the status from its write command code. For example, code 0 sends
// 0xC0, while codes 1 or 5 send 0x40.
constexpr uint8_t kStatusFixedValue = 0x40;

// The pressure calibration block: the page that holds the output's
// coefficients, and where each coefficient stands in it (offset 0 is the page
// number); the floats are stored least significant byte first.
constexpr uint8_t kPressureCalibrationPage = 1;
// Each offset counts bytes from the start of the block and marks the first of a float's four
// bytes. ReadPressureCalibration loads the float at first into FCalibrK.A and the float at second
// into FCalibrK.B. WritePressureCalibration stores them back at the same places.
struct CoefficientOffsets {
    std::size_t first;  // first float of FCalibrK
    std::size_t second; // second float of FCalibrK
};

// The offsets for an output type; none for the output off (4) and unknown types.
std::optional<CoefficientOffsets> PressureCoefficientOffsets(uint8_t outputType) {
    // Output types 0 and 2 share one pair of offsets, and types 1, 3 and 5 to 12 share the other.
    // Type 4 and any code above 12 give nullopt, and both callers then leave the coefficients
    // alone. For example, type 7 reads A from bytes 39 to 42 and B from bytes 35 to 38.
    switch (outputType) {
    case 0:
    case 2: // the 0-5 mA ranges
        return CoefficientOffsets{31, 27};
    case 1:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        return CoefficientOffsets{39, 35};
    default:
        return std::nullopt;
    }
}

// The coefficients sit at odd byte offsets such as 27 and 31, so they are reached through a byte
// pointer and copied byte by byte instead of being read as float lvalues. Viewing an object
// through uint8_t* is allowed aliasing.
uint8_t* BytesOf(S_CalibrationParameters_PRESSURE& block) {
    return reinterpret_cast<uint8_t*>(&block);
}

// The bits are built by shifts, so the result does not depend on the host's byte order. For
// example, the bytes 00 00 80 3F give 0x3F800000, which bit_cast turns into 1.0f. The bit_cast
// compiles only because float and uint32_t have the same size.
float LoadLittleEndianFloat(const uint8_t* bytes) {
    const uint32_t bits = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                          static_cast<uint32_t>(bytes[2]) << 16 |
                          static_cast<uint32_t>(bytes[3]) << 24;
    return std::bit_cast<float>(bits);
}

// This is the exact inverse of LoadLittleEndianFloat. For example, 1.0f becomes 0x3F800000 and is
// written as 00 00 80 3F, so a load after a store returns the same bits.
void StoreLittleEndianFloat(uint8_t* bytes, float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    bytes[0] = static_cast<uint8_t>(bits);
    bytes[1] = static_cast<uint8_t>(bits >> 8);
    bytes[2] = static_cast<uint8_t>(bits >> 16);
    bytes[3] = static_cast<uint8_t>(bits >> 24);
}

} // namespace

// ---- universal commands -----------------------------------------------------

int32_t CHARTDevice::ReadUniqueIdentifier(uint8_t pollingAddress) {
    // The reply fills FUniqueIdentifier. ResetConfigurationChangedFlag later takes
    // configChangeCounter from it. FindDevice writes into the same member, so the last of the two
    // calls decides its contents.
    uint32_t length = 0;
    return C0_ReadUniqueIdentifier(pollingAddress, &FUniqueIdentifier, sizeof FUniqueIdentifier,
                                   &length);
}

// The units and value are written straight into the members, without checking the result first.
// WriteDeviceVariable calls this to refresh FPrimaryVariableUnits before it sends a value.
int32_t CHARTDevice::ReadPrimaryVariable() {
    return C1_ReadPrimaryVar(&FPrimaryVariableUnits, &FPrimaryVariable);
}

int32_t CHARTDevice::ReadCurrentInLoop() {
    float loopCurrent = 0;
    float percentOfRange = 0;
    const int32_t result = C2_ReadCurrenInLoop(&loopCurrent, &percentOfRange);
    // Only a nonzero result copies the locals into FLoopCurrent and FPercentOfRange, and both are
    // copied together. On a zero result the previous pair stays intact and is never half
    // overwritten.
    if (result) {
        FLoopCurrent = loopCurrent;
        FPercentOfRange = percentOfRange;
    }
    return result;
}

// This is one of the two wrappers that do not drop the reported length. It reaches the caller
// through the reference, so the caller can see how much of FDynamicVariables the device filled.
int32_t CHARTDevice::ReadDynamicVariablesAndLoopCurrent(uint32_t& length) {
    return C3_ReadDynamicVariablesAndLoopCurrent(&FDynamicVariables, sizeof FDynamicVariables,
                                                 &length);
}

// The count of 4 comes from the array, so it always matches the codes passed. The buffer size
// given is the whole Variables array. WritePrimaryVariableUnits later reads the units of entry 0
// from this same FDeviceVariables.
int32_t CHARTDevice::ReadDeviceVariables(uint8_t code0, uint8_t code1, uint8_t code2,
                                         uint8_t code3) {
    const uint8_t codes[] = {code0, code1, code2, code3};
    return C9_ReadDeviceVariablesWStatus(
        static_cast<uint32_t>(std::size(codes)), codes, &FDeviceVariables.ExtendedStatus,
        &FDeviceVariables.TimeStamp, sizeof FDeviceVariables.Variables, FDeviceVariables.Variables);
}

// This asks for device variables 0 to 3, so Variables[0] describes device variable 0.
int32_t CHARTDevice::ReadDeviceVariables0123() {
    return ReadDeviceVariables(0, 1, 2, 3);
}

// The static_assert stops the build if Variables has room for fewer than six entries. The size
// passed covers exactly six entries, not the whole array, so any entries after the sixth are not
// offered to the export.
int32_t CHARTDevice::ReadMonitorDynamicVariables() {
    const uint8_t codes[] = {kPrimaryVariableCode,    kSecondaryVariableCode, kTertiaryVariableCode,
                             kQuaternaryVariableCode, kPercentOfRangeCode,    kLoopCurrentCode};
    static_assert(std::size(codes) <= std::extent_v<decltype(FMonitorVariables.Variables)>);
    return C9_ReadDeviceVariablesWStatus(
        static_cast<uint32_t>(std::size(codes)), codes, &FMonitorVariables.ExtendedStatus,
        &FMonitorVariables.TimeStamp, std::size(codes) * sizeof(S_DeviceVariableWithStatus),
        FMonitorVariables.Variables);
}

// This shares FMonitorVariables with ReadMonitorDynamicVariables. Whichever monitor read ran last
// decides what the entries mean. Here the size covers five entries, so the sixth entry is not part
// of the buffer handed over.
int32_t CHARTDevice::ReadMonitorDeviceVariables() {
    const uint8_t codes[] = {0, 1, 2, kPercentOfRangeCode, kLoopCurrentCode};
    static_assert(std::size(codes) <= std::extent_v<decltype(FMonitorVariables.Variables)>);
    return C9_ReadDeviceVariablesWStatus(
        static_cast<uint32_t>(std::size(codes)), codes, &FMonitorVariables.ExtendedStatus,
        &FMonitorVariables.TimeStamp, std::size(codes) * sizeof(S_DeviceVariableWithStatus),
        FMonitorVariables.Variables);
}

// FMessage is the destination here and the source for WriteMessage. A read followed by a write
// sends back the device's text with only the caller's edits changed.
int32_t CHARTDevice::ReadMessage() {
    uint32_t length = 0;
    return C12_ReadMessage(&FMessage, sizeof FMessage, &length);
}

// This shares FTagDescriptorDate with WriteTagDescriptorDate, so the same
// read-then-edit-then-write pattern applies.
int32_t CHARTDevice::ReadTagDescriptorDate() {
    uint32_t length = 0;
    return C13_ReadTagDescriptorDate(&FTagDescriptorDate, sizeof FTagDescriptorDate, &length);
}

int32_t CHARTDevice::ReadPrimaryVariableTransducerInformation() {
    uint32_t length = 0;
    return C14_ReadPrimaryVariableTransducerInformation(&FTransducerInformation,
                                                        sizeof FTransducerInformation, &length);
}

int32_t CHARTDevice::ReadDeviceInformation() {
    uint32_t length = 0;
    return C15_ReadDeviceInformation(&FDeviceInformation, sizeof FDeviceInformation, &length);
}

// This sends the whole FTagDescriptorDate record with its full size. The reply length is kept only
// in the local and is then discarded.
int32_t CHARTDevice::WriteTagDescriptorDate() {
    uint32_t length = 0;
    return C18_WriteTagDescriptorDate(&FTagDescriptorDate, sizeof FTagDescriptorDate, &length);
}

int32_t CHARTDevice::WriteMessage() {
    uint32_t length = 0;
    return C17_WriteMessage(&FMessage, sizeof FMessage, &length);
}

// This shares FLongTag with WriteLongTag.
int32_t CHARTDevice::ReadLongTag() {
    uint32_t length = 0;
    return C20_ReadLongTag(&FLongTag, sizeof FLongTag, &length);
}

int32_t CHARTDevice::WriteLongTag() {
    uint32_t length = 0;
    return C22_WriteLongTag(&FLongTag, sizeof FLongTag, &length);
}

// ---- common-practice commands ---------------------------------------------------

int32_t CHARTDevice::ResetConfigurationChangedFlag() {
    // The counter comes from the last ReadUniqueIdentifier or FindDevice. Call one of them first
    // so that the counter sent matches the device's current count.
    return C38_ResetConfigurationChangedFlag(FUniqueIdentifier.configChangeCounter);
}

int32_t CHARTDevice::WritePrimaryVariableUnits() {
    // This sends the units of entry 0 of FDeviceVariables. After ReadDeviceVariables0123 that
    // entry belongs to device variable 0, so set its unitsCode before calling.
    return C44_WritePrimaryVariableUnits(FDeviceVariables.Variables[0].unitsCode);
}

int32_t CHARTDevice::WritePrimaryVariableTransferFunction() {
    // The code comes from FDeviceInformation, which ReadDeviceInformation fills. Read it first,
    // change transferFunctionCode, then call this.
    return C47_WritePrimaryVariableTransferFunction(FDeviceInformation.transferFunctionCode);
}

int32_t CHARTDevice::ReadAdditionalDeviceStatus() {
    // This is the second wrapper that keeps the length. The export writes it into
    // FAdditionalDeviceStatusLength, which tells how many bytes of FAdditionalDeviceStatus came
    // back.
    return C48_ReadAdditionalDeviceStatus(&FAdditionalDeviceStatus, sizeof FAdditionalDeviceStatus,
                                          &FAdditionalDeviceStatusLength);
}

int32_t CHARTDevice::WriteDeviceVariableUnits(uint8_t variableCode, uint8_t unitsCode) {
    return C53_WriteDeviceVariableUnits(variableCode, unitsCode);
}

int32_t CHARTDevice::WriteNumberOfResponsePreambles() {
    // This sends FResponsePreambles as it stands, so set it before the call.
    return C59_WriteNumberOfResponsePreambles(FResponsePreambles);
}

int32_t CHARTDevice::Squawk(uint8_t code) {
    return C72_Squawk(code);
}

// The reply lands in FUniqueIdentifier, replacing whatever ReadUniqueIdentifier stored there.
int32_t CHARTDevice::FindDevice() {
    uint32_t length = 0;
    return C73_FindDevice(&FUniqueIdentifier, sizeof FUniqueIdentifier, &length);
}

int32_t CHARTDevice::WriteDeviceVariable(uint8_t variableCode, uint8_t writeCommandCode,
                                         float value) {
    // The value goes in the unit that the device reports right now.
    if (!ReadPrimaryVariable())
        return 0;
    // A zero code gives the written-value status 0xC0, and any nonzero code gives the fixed status
    // 0x40. A failed ReadPrimaryVariable returns 0 before anything is sent. FPrimaryVariableUnits
    // is then used as the unit of the value.
    const uint8_t status = writeCommandCode != 0 ? kStatusFixedValue : kStatusWrittenValue;
    return C79_WriteDeviceVariable(variableCode, writeCommandCode, FPrimaryVariableUnits, value,
                                   status);
}

// Only device variable 0 is queried here. The same holds for the trim guidelines below.
int32_t CHARTDevice::ReadDeviceVariableTrimPoints() {
    uint32_t length = 0;
    return C80_ReadDeviceVariableTrimPoints(0, &FTrimPoints, sizeof FTrimPoints, &length);
}

int32_t CHARTDevice::ReadDeviceVariableTrimGuidelines() {
    uint32_t length = 0;
    return C81_ReadDeviceVariableTrimGuidelines(0, &FTrimGuidelines, sizeof FTrimGuidelines,
                                                &length);
}

// FTrimPoint is sent whole. Its variableCode also chooses the variable that
// ResetDeviceVariableTrim resets.
int32_t CHARTDevice::WriteDeviceVariableTrimPoint() {
    uint32_t length = 0;
    return C82_WriteDeviceVariableTrimPoint(&FTrimPoint, sizeof FTrimPoint, &length);
}

int32_t CHARTDevice::ResetDeviceVariableTrim() {
    // This resets the trim of the variable named in FTrimPoint.variableCode, so set that field
    // first.
    return C83_ResetDeviceVariableTrim(FTrimPoint.variableCode);
}

// ---- maker-specific commands 122 to 135 -------------------------------------------

int32_t CHARTDevice::GetCalibrK() {
    // FCalibrK.A and FCalibrK.B are filled here. ReadPressureCalibration can also fill them from
    // the calibration block. SetCalibrK sends whichever values they hold last.
    return C122_GetCalibrK(&FCalibrK.A, &FCalibrK.B);
}

int32_t CHARTDevice::SetCalibrK() {
    return C123_SetCalibrK(FCalibrK.A, FCalibrK.B);
}

int32_t CHARTDevice::WriteLongAddr(uint32_t value) {
    // The identifier's bytes least significant first; the export sends the
    // first three, most significant first.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    // For example, 0x00123456 gives the array {0x56, 0x34, 0x12, 0x00}.
    return C124_WriteLongAddr(bytes);
}

// The member is zeroed first, so fields that a short reply does not reach read as zero. On failure
// the method returns 0 with the block zeroed and FCalibrK unchanged.
int32_t CHARTDevice::ReadPressureCalibration(uint8_t outputType) {
    FCalibrationParametersPressure = S_CalibrationParameters_PRESSURE{};
    uint32_t length = 0;
    if (!C125_ReadCalibrationParameters_PRESSURE(kPressureCalibrationPage,
                                                 &FCalibrationParametersPressure,
                                                 sizeof FCalibrationParametersPressure, &length))
        return 0;
    // For example, output type 2 reads A from bytes 31 to 34 and B from bytes 27 to 30. Type 4 or
    // an unknown type skips this step.
    if (const auto offsets = PressureCoefficientOffsets(outputType)) {
        const uint8_t* block = BytesOf(FCalibrationParametersPressure);
        FCalibrK.A = LoadLittleEndianFloat(block + offsets->first);
        FCalibrK.B = LoadLittleEndianFloat(block + offsets->second);
    }
    // The method returns 1 after a successful read even when the output type has no offsets and
    // FCalibrK was left untouched.
    return 1;
}

int32_t CHARTDevice::WritePressureCalibration(uint8_t outputType) {
    // The page goes back as the device holds it, with only the output's
    // coefficients replaced.
    FCalibrationParametersPressure = S_CalibrationParameters_PRESSURE{};
    // The page is read fresh, so any edits made to FCalibrationParametersPressure before this call
    // are overwritten. Only FCalibrK carries the caller's changes. If the read fails, 0 is
    // returned and nothing is written.
    uint32_t length = 0;
    if (!C125_ReadCalibrationParameters_PRESSURE(kPressureCalibrationPage,
                                                 &FCalibrationParametersPressure,
                                                 sizeof FCalibrationParametersPressure, &length))
        return 0;
    uint8_t* block = BytesOf(FCalibrationParametersPressure);
    // For output type 4 or an unknown type, no coefficient is stored, and the page goes back
    // unchanged.
    if (const auto offsets = PressureCoefficientOffsets(outputType)) {
        StoreLittleEndianFloat(block + offsets->first, FCalibrK.A);
        StoreLittleEndianFloat(block + offsets->second, FCalibrK.B);
    }
    // The page number at offset 0 is set to 1 before sending, whatever the read left there.
    FCalibrationParametersPressure.block = kPressureCalibrationPage;
    return WriteCalibrationParameters_PRESSURE(kPressureCalibrationPage,
                                               &FCalibrationParametersPressure,
                                               sizeof FCalibrationParametersPressure, &length);
}

int32_t CHARTDevice::ReadCalibrCoeffSensorType() {
    uint32_t length = 0;
    // Block 4 is read into FSensorType, and WriteCalibrCoeffSensorType sends the same member back
    // under block 4.
    return C125_ReadCalibrCoeff(4, &FSensorType, sizeof FSensorType, &length);
}

int32_t CHARTDevice::ReadCalibrCoeff_LUMQ() {
    uint32_t length = 0;
    return C125_ReadCalibrCoeff_LUMQ(&FCalibrCoeffLUMQ, sizeof FCalibrCoeffLUMQ, &length);
}

int32_t CHARTDevice::ReadCalibrCoeffBlock5() {
    uint32_t length = 0;
    // FCalibrCoeffBlock5 is passed without &, which makes it an array. Its size covers the whole
    // array, and WriteCalibrCoeffBlock5 sends it back under block 5.
    return C125_ReadCalibrCoeff(5, FCalibrCoeffBlock5, sizeof FCalibrCoeffBlock5, &length);
}

int32_t CHARTDevice::WriteCalibrCoeff_LUMQ() {
    uint32_t length = 0;
    return C126_WriteCalibrCoeff_LUMQ(&FWriteCalibrCoeffLUMQ, sizeof FWriteCalibrCoeffLUMQ,
                                      &length);
}

int32_t CHARTDevice::WriteCalibrCoeffSensorType() {
    uint32_t length = 0;
    return C126_WriteCalibrCoeff(4, &FSensorType, sizeof FSensorType, &length);
}

int32_t CHARTDevice::WriteCalibrCoeffBlock5() {
    uint32_t length = 0;
    return C126_WriteCalibrCoeff(5, FCalibrCoeffBlock5, sizeof FCalibrCoeffBlock5, &length);
}

int32_t CHARTDevice::ReadParamCurrentOut() {
    // The four fields are filled through pointers. WriteParamCurrentOut sends the same four fields
    // back.
    S_ParamCurrentOut& p = FParamCurrentOut;
    return C128_ReadParamCurrentOut(&p.OutputType, &p.AlarmLevel, &p.LowAlarmCurrent,
                                    &p.HighAlarmCurrent);
}

int32_t CHARTDevice::ReadParamCurrentOutLUMQ() {
    // This also fills OutputKind. FParamCurrentOutLUMQ is the source for
    // WriteLoopCurrentTypeOutput and WriteAlarmCurrentParameters.
    S_ParamCurrentOutLUMQ& p = FParamCurrentOutLUMQ;
    return C128_ReadParamCurrentOutLUMQ(&p.OutputType, &p.AlarmLevel, &p.LowAlarmCurrent,
                                        &p.HighAlarmCurrent, &p.OutputKind);
}

int32_t CHARTDevice::WriteParamCurrentOut() {
    const S_ParamCurrentOut& p = FParamCurrentOut;
    return C129_WriteParamCurrentOut(p.OutputType, p.AlarmLevel, p.LowAlarmCurrent,
                                     p.HighAlarmCurrent);
}

int32_t CHARTDevice::WriteParamCurrentOut_LUMQ() {
    const S_ParamCurrentOut& p = FParamCurrentOut;
    return C129_WriteParamCurrentOut_LUMQ(p.OutputType, p.AlarmLevel, p.LowAlarmCurrent,
                                          p.HighAlarmCurrent);
}

int32_t CHARTDevice::WriteLoopCurrentTypeOutput() {
    // Only OutputType of FParamCurrentOutLUMQ is sent, so the other fields of the record do not
    // affect this command.
    return C129_WriteLoopCurrentTypeOutput(FParamCurrentOutLUMQ.OutputType);
}

int32_t CHARTDevice::ReadParamSqrtRelation() {
    S_ParamSqrtRelation& p = FParamSqrtRelation;
    // FParamSqrtRelation is filled here and is the source of both WriteParamSqrtRelation variants.
    return C130_ReadParamSqrtRelation(&p.Linearization, &p.CutoffThreshold, &p.HysteresisWidth);
}

int32_t CHARTDevice::WriteParamSqrtRelation() {
    const S_ParamSqrtRelation& p = FParamSqrtRelation;
    return C131_WriteParamSqrtRelation(p.Linearization, p.CutoffThreshold, p.HysteresisWidth);
}

int32_t CHARTDevice::WriteParamSqrtRelation_LUMQ() {
    const S_ParamSqrtRelation& p = FParamSqrtRelation;
    return C131_WriteParamSqrtRelation_LUMQ(p.Linearization, p.CutoffThreshold, p.HysteresisWidth);
}

int32_t CHARTDevice::ReadParamIndication() {
    uint32_t length = 0;
    return C132_ReadParamIndication(&FParamIndication, sizeof FParamIndication, &length);
}

int32_t CHARTDevice::WriteParamIndication() {
    uint32_t length = 0;
    return C133_WriteParamIndication(&FParamIndication, sizeof FParamIndication, &length);
}

int32_t CHARTDevice::ReadParamIndicationORN58T() {
    uint32_t length = 0;
    // The ORN58T variants use their own record, separate from FParamIndication, so reading one
    // layout does not change the other.
    return C132_ReadParamIndicationORN58T(&FParamIndicationORN58T, sizeof FParamIndicationORN58T,
                                          &length);
}

int32_t CHARTDevice::WriteParamIndicationORN58T() {
    uint32_t length = 0;
    return C133_WriteParamIndicationORN58T(&FParamIndicationORN58T, sizeof FParamIndicationORN58T,
                                           &length);
}

int32_t CHARTDevice::ReadParamProtection() {
    uint32_t length = 0;
    return C134_ReadParamProtection(&FParamProtection, sizeof FParamProtection, &length);
}

int32_t CHARTDevice::WriteParamProtection() {
    uint32_t length = 0;
    return C135_WriteParamProtection(&FParamProtection, sizeof FParamProtection, &length);
}

int32_t CHARTDevice::ReadParamProtectionORN58T() {
    uint32_t length = 0;
    // The protection parameters follow the same split: FParamProtection and FParamProtectionORN58T
    // are kept apart.
    return C134_ReadParamProtectionORN58T(&FParamProtectionORN58T, sizeof FParamProtectionORN58T,
                                          &length);
}

int32_t CHARTDevice::WriteParamProtectionORN58T() {
    uint32_t length = 0;
    return C135_WriteParamProtectionORN58T(&FParamProtectionORN58T, sizeof FParamProtectionORN58T,
                                           &length);
}

// ---- maker-specific commands 138 to 180, 1025 and 1152 -------------------------------

int32_t CHARTDevice::ReadSensorParameters() {
    uint32_t length = 0;
    // This shares FSensorParameters with WriteSensorParameters.
    return C138_ReadSensorParameters(&FSensorParameters, sizeof FSensorParameters, &length);
}

int32_t CHARTDevice::WriteSensorParameters() {
    uint32_t length = 0;
    return C139_WriteSensorParameters(&FSensorParameters, sizeof FSensorParameters, &length);
}

int32_t CHARTDevice::ReadManualAdjustment() {
    return C142_ReadManualAdjustment(&FManualAdjustment);
}

int32_t CHARTDevice::WriteManualAdjustment() {
    return C143_WriteManualAdjustment(FManualAdjustment);
}

int32_t CHARTDevice::ReadOffsetScale() {
    return C145_ReadOffsetScale(&FOffsetScale);
}

int32_t CHARTDevice::WriteOffsetScale() {
    return C146_WriteOffsetScale(FOffsetScale);
}

int32_t CHARTDevice::ReadOffsetScaleCurrentOutput() {
    return C147_ReadOffsetScaleCurrentOutput(&FOffsetScaleCurrentOutput);
}

int32_t CHARTDevice::WriteOffsetScaleCurrentOutput() {
    return C148_WriteOffsetScaleCurrentOutput(FOffsetScaleCurrentOutput);
}

int32_t CHARTDevice::ReadRelayTestMode() {
    return C149_ReadRelayTestMode(&FRelayTestMode);
}

int32_t CHARTDevice::WriteRelayTestMode() {
    return C150_WriteRelayTestMode(FRelayTestMode);
}

int32_t CHARTDevice::ReadRelayActivation() {
    // The two activation values fill FRelayActivation[0] and [1], and
    // WriteRelayActivationFromSetting sends them back in the same order.
    return C151_ReadRelayActivation(&FRelayActivation[0], &FRelayActivation[1]);
}

int32_t CHARTDevice::WriteRelayActivationFromSetting() {
    return C152_WriteRelayActivationfromSetting(FRelayActivation[0], FRelayActivation[1]);
}

int32_t CHARTDevice::ReadRelaySettingParameters() {
    S_RelaySettingParameters& p = FRelaySettingParameters;
    // FRelaySettingParameters is filled here and is sent whole by WriteRelaySettingParameters.
    return C153_ReadRelaySettingParameters(&p.SetType, &p.Setpoint1, &p.Setpoint2, &p.Hysteresis);
}

int32_t CHARTDevice::WriteRelaySettingParameters() {
    const S_RelaySettingParameters& p = FRelaySettingParameters;
    return C154_WriteRelaySettingParameters(p.SetType, p.Setpoint1, p.Setpoint2, p.Hysteresis);
}

int32_t CHARTDevice::ReadRelayActivationDelay() {
    return C155_ReadReayActivationDelay(&FRelayActivationDelay);
}

int32_t CHARTDevice::WriteRelayActivationDelay() {
    return C156_WriteRelayActivationDelay(FRelayActivationDelay);
}

// The four password wrappers name each field of their packed record directly:
// a member pointer to a packed field would lose its misalignment and store
// through an unaligned pointer.
int32_t CHARTDevice::ChangeWriteProtectState(uint8_t& state, uint32_t& password) {
    // The packed record is a local with every field starting at zero. The caller's references are
    // written back only on a nonzero result, so a failure leaves the caller's state and password
    // as they were passed in.
    S_WriteProtectState block{};
    block.state = state;
    block.password = password;
    uint32_t length = 0;
    const int32_t result = C162_ChangeWriteProtectState(&block, sizeof block, &length);
    if (result) {
        state = block.state;
        password = block.password;
    }
    return result;
}

int32_t CHARTDevice::WriteHartPassword(uint32_t& oldPassword, uint32_t& newPassword) {
    S_HartPassword block{};
    block.oldPassword = oldPassword;
    block.newPassword = newPassword;
    uint32_t length = 0;
    const int32_t result = C163_WriteHartPassword(&block, sizeof block, &length);
    if (result) {
        oldPassword = block.oldPassword;
        newPassword = block.newPassword;
    }
    return result;
}

int32_t CHARTDevice::ChangeWriteProtectState_LUMQ(uint8_t& state, uint16_t& password) {
    // This follows the same pattern as ChangeWriteProtectState, with a 16-bit password in place of
    // a 32-bit one.
    S_WriteProtectState_LUMQ block{};
    block.state = state;
    block.password = password;
    uint32_t length = 0;
    const int32_t result = C162_ChangeWriteProtectState_LUMQ(&block, sizeof block, &length);
    if (result) {
        state = block.state;
        password = block.password;
    }
    return result;
}

int32_t CHARTDevice::WriteHartPassword_LUMQ(uint16_t& oldPassword, uint16_t& newPassword) {
    S_HartPassword_LUMQ block{};
    block.oldPassword = oldPassword;
    block.newPassword = newPassword;
    uint32_t length = 0;
    const int32_t result = C163_WriteHartPassword_LUMQ(&block, sizeof block, &length);
    if (result) {
        oldPassword = block.oldPassword;
        newPassword = block.newPassword;
    }
    return result;
}

int32_t CHARTDevice::WriteAlarmCurrentParameters() {
    const S_ParamCurrentOutLUMQ& p = FParamCurrentOutLUMQ;
    // The alarm level and both alarm currents come from FParamCurrentOutLUMQ, which
    // ReadParamCurrentOutLUMQ fills. OutputType and OutputKind are not sent.
    return C173_WriteAlarmCurrentParameters(p.AlarmLevel, p.LowAlarmCurrent, p.HighAlarmCurrent);
}

int32_t CHARTDevice::ReadHoldAlarmCurrentTypeParameters() {
    // HoldType and HoldTime are passed by pointer to both the read and the write.
    return C174_ReadHoldAlarmCurrentTypeParameters(&FHoldAlarmCurrentType.HoldType,
                                                   &FHoldAlarmCurrentType.HoldTime);
}

int32_t CHARTDevice::WriteHoldAlarmCurrentTypeParameters() {
    return C175_WriteHoldAlarmCurrentTypeParameters(&FHoldAlarmCurrentType.HoldType,
                                                    &FHoldAlarmCurrentType.HoldTime);
}

int32_t CHARTDevice::ReadOverrangeValues() {
    uint32_t length = 0;
    return C176_ReadOverrangeValues(&FOverrangeValues, sizeof FOverrangeValues, &length);
}

int32_t CHARTDevice::ResetOverrangeValues(uint16_t value) {
    // The value is passed through unchanged.
    return C177_ResetOverrangeValues(value);
}

int32_t CHARTDevice::ReadDifferentialPressureSensorPolarity(uint8_t* polarity) {
    // The caller owns the storage behind polarity and must pass a pointer the export can write to.
    return C178_ReadDifferentialPressureSensorPolarity(polarity);
}

int32_t CHARTDevice::WriteDifferentialPressureSensorPolarity(uint8_t polarity) {
    return C179_WriteDifferentialPressureSensorPolarity(polarity);
}

int32_t CHARTDevice::ReadSensorInformation() {
    uint32_t length = 0;
    return C180_ReadSensorInformation(&FSensorInformation, sizeof FSensorInformation, &length);
}

int32_t CHARTDevice::ReadSensorParameters1025() {
    uint32_t length = 0;
    // This shares FSensorParameters1025 with WriteSensorParameters1152, so a read, an edit and
    // then the write sends back the device's values with only the edited fields changed.
    return C1025_ReadSensorParameters(&FSensorParameters1025, sizeof FSensorParameters1025,
                                      &length);
}

int32_t CHARTDevice::WriteSensorParameters1152() {
    uint32_t length = 0;
    return C1152_WriteSensorParameters(&FSensorParameters1025, sizeof FSensorParameters1025,
                                       &length);
}
