// CHARTDevice: the program's model of the field device at one HART polling
// address: its place in the device list, one buffer per HART command, the
// values last read, and 27 value tables of code and text.
//
// Texts of the value tables and the error texts are Windows code page 1251
// bytes; the program converts them for display.
#pragma once

#include "Chart.h"

#include <cstdint>
#include <string>
#include <vector>

// The main window's flag: set while a device of the extended sensor set is
// shown. The input-type table holds its level row only when it was built while
// this flag was set.
extern uint8_t ExtendedSensorSet;

// The start value of CHARTDevice::FSensorType and the code of the last row of
// the input-type table ("нет").
constexpr uint8_t NoSensorTypeCode = 0;

class CHARTDevice : public CHART {
public:
    // One row of a value table.
    struct CTS {
        uint8_t Code = 0; // the code as the device sends and receives it
        std::string Text; // the text the program shows for it, code page 1251
    };
    // Rows in the order appended, which is the order of a combo box's items.
    using Table = std::vector<CTS>;

    // The values that a command passes through separate arguments, in the
    // order of the export's arguments. Naturally aligned: the library writes
    // each field through its own typed pointer.
    struct S_ParamCurrentOut {
        uint8_t OutputType;     // a code of FOutputTypes
        uint8_t AlarmLevel;     // a code of FCurrentErrorLevels or FAlarmSelections
        float LowAlarmCurrent;  // mA
        float HighAlarmCurrent; // mA
    };
    struct S_ParamCurrentOutLUMQ {
        uint8_t OutputType;
        uint8_t AlarmLevel; // a code of FAlarmSelections
        float LowAlarmCurrent;
        float HighAlarmCurrent;
        uint8_t OutputKind; // 0 and 1 current outputs, 2 a voltage output
    };
    struct S_ParamSqrtRelation {
        float Linearization;   // linearisation threshold, %
        float CutoffThreshold; // cut-off threshold, %
        float HysteresisWidth; // hysteresis width, %
    };
    struct S_CalibrK {
        float A; // first coefficient of the analog output
        float B; // second coefficient
    };
    struct S_HoldAlarmCurrentType {
        uint8_t HoldType; // a code of FHoldTypes
        float HoldTime;
    };
    struct S_RelaySettingParameters {
        uint8_t SetType; // a code of FRelaySetTypes
        float Setpoint1;
        float Setpoint2;
        float Hysteresis;
    };
    // Command 9: the extended device status, the time stamp and one slot per code.
    template <int Slots>
    struct S_DeviceVariablesWithStatus {
        uint8_t ExtendedStatus;
        uint32_t TimeStamp;
        S_DeviceVariableWithStatus Variables[Slots];
    };

    CHARTDevice();
    ~CHARTDevice() = default;

    // ---- the value tables' builders: each empties its table and appends its rows ----
    void FillTransferFunctions();
    void FillPhysicalSignalingCodes();
    void FillUnits();
    void FillConnectionSchemes();
    void FillConnectionSchemesC1025();
    void FillSensorCharacteristics();
    void FillOutputTypes();
    void FillCurrentErrorLevels();
    void FillAlarmSelections();
    void FillIndicationRegimes();
    void FillIndicationRegimesExtended();
    void FillMagneticReedAccess();
    void FillButtonAccess();
    void FillRelayTestModes();
    void FillRelayActions();
    void FillRelaySetTypes();
    void FillProfiles();
    void FillSetpointRelayTypes();
    void FillAlarmRelayActivations();
    void FillRelayTypes();
    void FillRelayPowerUpStates();
    void FillHoldTypes();
    void FillSensorPolarities();
    void FillSensorPrinciples();
    void FillPressureSensorKinds();
    void FillVisualSearchTypes();
    // Adds the level row only when ExtendedSensorSet is set at this call.
    void FillSensorTypes();

    // ---- the four lookup rules; the first matching row wins ----
    // The text of the first row with code, or the empty string.
    static std::string CodeToTextIn(const Table& table, uint8_t code);
    // The code of the first row whose text is exactly text (same bytes), or 255.
    static uint8_t TextToCodeIn(const Table& table, const std::string& text);
    // The text of the row at index, or the empty string past the last row.
    static std::string IndexToTextIn(const Table& table, uint32_t index);
    // The code of the row at index, or 255 past the last row.
    static uint8_t IndexToCodeIn(const Table& table, uint32_t index);

    // ---- the lookups, by table ----
    // clang-format off
    std::string TransferFunctionCodeToText(uint8_t code) const { return CodeToTextIn(FTransferFunctions, code); }
    uint8_t TransferFunctionTextToCode(std::string text) const { return TextToCodeIn(FTransferFunctions, text); }
    std::string TransferFunctionIndexToText(uint32_t index) const { return IndexToTextIn(FTransferFunctions, index); }
    uint8_t TransferFunctionIndexToCode(uint32_t index) const { return IndexToCodeIn(FTransferFunctions, index); }

    std::string PhysicalSignalingCodeToText(uint8_t code) const { return CodeToTextIn(FPhysicalSignalingCodes, code); }

    std::string UnitCodeToText(uint8_t code) const { return CodeToTextIn(FUnits, code); }
    uint8_t UnitTextToCode(std::string text) const { return TextToCodeIn(FUnits, text); }
    std::string UnitIndexToText(uint32_t index) const { return IndexToTextIn(FUnits, index); }
    uint8_t UnitIndexToCode(uint32_t index) const { return IndexToCodeIn(FUnits, index); }

    std::string ConnectionSchemeCodeToText(uint8_t code) const { return CodeToTextIn(FConnectionSchemes, code); }
    uint8_t ConnectionSchemeTextToCode(std::string text) const { return TextToCodeIn(FConnectionSchemes, text); }
    std::string ConnectionSchemeIndexToText(uint32_t index) const { return IndexToTextIn(FConnectionSchemes, index); }

    std::string ConnectionSchemeC1025CodeToText(uint8_t code) const { return CodeToTextIn(FConnectionSchemesC1025, code); }
    uint8_t ConnectionSchemeC1025TextToCode(std::string text) const { return TextToCodeIn(FConnectionSchemesC1025, text); }
    std::string ConnectionSchemeC1025IndexToText(uint32_t index) const { return IndexToTextIn(FConnectionSchemesC1025, index); }

    std::string SensorCharacteristicCodeToText(uint8_t code) const { return CodeToTextIn(FSensorCharacteristics, code); }
    uint8_t SensorCharacteristicTextToCode(std::string text) const { return TextToCodeIn(FSensorCharacteristics, text); }
    std::string SensorCharacteristicIndexToText(uint32_t index) const { return IndexToTextIn(FSensorCharacteristics, index); }

    std::string OutputTypeCodeToText(uint8_t code) const { return CodeToTextIn(FOutputTypes, code); }
    uint8_t OutputTypeTextToCode(std::string text) const { return TextToCodeIn(FOutputTypes, text); }

    std::string CurrentErrorLevelCodeToText(uint8_t code) const { return CodeToTextIn(FCurrentErrorLevels, code); }
    uint8_t CurrentErrorLevelTextToCode(std::string text) const { return TextToCodeIn(FCurrentErrorLevels, text); }
    std::string CurrentErrorLevelIndexToText(uint32_t index) const { return IndexToTextIn(FCurrentErrorLevels, index); }

    std::string AlarmSelectionCodeToText(uint8_t code) const { return CodeToTextIn(FAlarmSelections, code); }
    uint8_t AlarmSelectionTextToCode(std::string text) const { return TextToCodeIn(FAlarmSelections, text); }
    std::string AlarmSelectionIndexToText(uint32_t index) const { return IndexToTextIn(FAlarmSelections, index); }

    std::string IndicationRegimeCodeToText(uint8_t code) const { return CodeToTextIn(FIndicationRegimes, code); }
    uint8_t IndicationRegimeTextToCode(std::string text) const { return TextToCodeIn(FIndicationRegimes, text); }
    std::string IndicationRegimeIndexToText(uint32_t index) const { return IndexToTextIn(FIndicationRegimes, index); }

    std::string IndicationRegimeExtendedCodeToText(uint8_t code) const { return CodeToTextIn(FIndicationRegimesExtended, code); }
    uint8_t IndicationRegimeExtendedTextToCode(std::string text) const { return TextToCodeIn(FIndicationRegimesExtended, text); }
    std::string IndicationRegimeExtendedIndexToText(uint32_t index) const { return IndexToTextIn(FIndicationRegimesExtended, index); }

    std::string MagneticReedAccessCodeToText(uint8_t code) const { return CodeToTextIn(FMagneticReedAccess, code); }
    uint8_t MagneticReedAccessTextToCode(std::string text) const { return TextToCodeIn(FMagneticReedAccess, text); }
    std::string MagneticReedAccessIndexToText(uint32_t index) const { return IndexToTextIn(FMagneticReedAccess, index); }

    std::string ButtonAccessCodeToText(uint8_t code) const { return CodeToTextIn(FButtonAccess, code); }
    uint8_t ButtonAccessTextToCode(std::string text) const { return TextToCodeIn(FButtonAccess, text); }
    std::string ButtonAccessIndexToText(uint32_t index) const { return IndexToTextIn(FButtonAccess, index); }

    std::string RelayTestModeCodeToText(uint8_t code) const { return CodeToTextIn(FRelayTestModes, code); }
    uint8_t RelayTestModeTextToCode(std::string text) const { return TextToCodeIn(FRelayTestModes, text); }
    std::string RelayTestModeIndexToText(uint32_t index) const { return IndexToTextIn(FRelayTestModes, index); }

    std::string RelayActionCodeToText(uint8_t code) const { return CodeToTextIn(FRelayActions, code); }
    uint8_t RelayActionTextToCode(std::string text) const { return TextToCodeIn(FRelayActions, text); }
    std::string RelayActionIndexToText(uint32_t index) const { return IndexToTextIn(FRelayActions, index); }

    std::string RelaySetTypeCodeToText(uint8_t code) const { return CodeToTextIn(FRelaySetTypes, code); }
    uint8_t RelaySetTypeTextToCode(std::string text) const { return TextToCodeIn(FRelaySetTypes, text); }
    std::string RelaySetTypeIndexToText(uint32_t index) const { return IndexToTextIn(FRelaySetTypes, index); }

    std::string ProfileCodeToText(uint8_t code) const { return CodeToTextIn(FProfiles, code); }
    uint8_t ProfileTextToCode(std::string text) const { return TextToCodeIn(FProfiles, text); }
    std::string ProfileIndexToText(uint32_t index) const { return IndexToTextIn(FProfiles, index); }

    std::string SetpointRelayTypeCodeToText(uint8_t code) const { return CodeToTextIn(FSetpointRelayTypes, code); }
    uint8_t SetpointRelayTypeTextToCode(std::string text) const { return TextToCodeIn(FSetpointRelayTypes, text); }
    std::string SetpointRelayTypeIndexToText(uint32_t index) const { return IndexToTextIn(FSetpointRelayTypes, index); }

    std::string AlarmRelayActivationCodeToText(uint8_t code) const { return CodeToTextIn(FAlarmRelayActivations, code); }
    uint8_t AlarmRelayActivationTextToCode(std::string text) const { return TextToCodeIn(FAlarmRelayActivations, text); }
    std::string AlarmRelayActivationIndexToText(uint32_t index) const { return IndexToTextIn(FAlarmRelayActivations, index); }

    std::string RelayTypeCodeToText(uint8_t code) const { return CodeToTextIn(FRelayTypes, code); }

    std::string RelayPowerUpStateCodeToText(uint8_t code) const { return CodeToTextIn(FRelayPowerUpStates, code); }
    uint8_t RelayPowerUpStateTextToCode(std::string text) const { return TextToCodeIn(FRelayPowerUpStates, text); }
    std::string RelayPowerUpStateIndexToText(uint32_t index) const { return IndexToTextIn(FRelayPowerUpStates, index); }

    std::string HoldTypeCodeToText(uint8_t code) const { return CodeToTextIn(FHoldTypes, code); }
    uint8_t HoldTypeTextToCode(std::string text) const { return TextToCodeIn(FHoldTypes, text); }
    std::string HoldTypeIndexToText(uint32_t index) const { return IndexToTextIn(FHoldTypes, index); }

    std::string SensorPolarityCodeToText(uint8_t code) const { return CodeToTextIn(FSensorPolarities, code); }
    uint8_t SensorPolarityTextToCode(std::string text) const { return TextToCodeIn(FSensorPolarities, text); }
    std::string SensorPolarityIndexToText(uint32_t index) const { return IndexToTextIn(FSensorPolarities, index); }

    std::string SensorPrincipleCodeToText(uint8_t code) const { return CodeToTextIn(FSensorPrinciples, code); }
    std::string SensorPrincipleIndexToText(uint32_t index) const { return IndexToTextIn(FSensorPrinciples, index); }

    std::string PressureSensorKindCodeToText(uint8_t code) const { return CodeToTextIn(FPressureSensorKinds, code); }
    std::string PressureSensorKindIndexToText(uint32_t index) const { return IndexToTextIn(FPressureSensorKinds, index); }

    uint8_t VisualSearchTypeTextToCode(std::string text) const { return TextToCodeIn(FVisualSearchTypes, text); }
    std::string VisualSearchTypeIndexToText(uint32_t index) const { return IndexToTextIn(FVisualSearchTypes, index); }

    std::string SensorTypeCodeToText(uint8_t code) const { return CodeToTextIn(FSensorTypes, code); }
    uint8_t SensorTypeTextToCode(std::string text) const { return TextToCodeIn(FSensorTypes, text); }
    std::string SensorTypeIndexToText(uint32_t index) const { return IndexToTextIn(FSensorTypes, index); }
    // clang-format on

    // ---- command wrappers ----
    // One call per device command, with the data kept in this object: a read
    // fills its buffer from the answer, a write sends what its buffer holds.
    // Each returns 1 on success and 0 on failure and shows nothing; the error
    // code, the response code and the response record tell the caller why.

    // Universal commands.
    int32_t ReadUniqueIdentifier(uint8_t pollingAddress); // FUniqueIdentifier
    // FPrimaryVariableUnits and FPrimaryVariable.
    int32_t ReadPrimaryVariable();
    // FLoopCurrent and FPercentOfRange, both written only on success.
    int32_t ReadCurrentInLoop();
    // FDynamicVariables; length receives the number of data bytes of the answer.
    int32_t ReadDynamicVariablesAndLoopCurrent(uint32_t& length);
    // FDeviceVariables: the four slots in the order of the codes.
    int32_t ReadDeviceVariables(uint8_t code0, uint8_t code1, uint8_t code2, uint8_t code3);
    int32_t ReadDeviceVariables0123(); // device variables 0, 1, 2, 3
    // FMonitorVariables: PV, SV, TV, QV, percent of range, loop current.
    int32_t ReadMonitorDynamicVariables();
    // FMonitorVariables: device variables 0, 1, 2, percent of range, loop current.
    int32_t ReadMonitorDeviceVariables();
    int32_t ReadMessage();                              // FMessage
    int32_t ReadTagDescriptorDate();                    // FTagDescriptorDate
    int32_t ReadPrimaryVariableTransducerInformation(); // FTransducerInformation
    int32_t ReadDeviceInformation();                    // FDeviceInformation
    int32_t WriteTagDescriptorDate();                   // FTagDescriptorDate
    int32_t WriteMessage();                             // FMessage
    int32_t ReadLongTag();                              // FLongTag
    int32_t WriteLongTag();                             // FLongTag

    // Common-practice commands.
    // Sends the configuration change counter of FUniqueIdentifier.
    int32_t ResetConfigurationChangedFlag();
    // Sends the unit code of the first slot of FDeviceVariables.
    int32_t WritePrimaryVariableUnits();
    // Sends the transfer-function code of FDeviceInformation.
    int32_t WritePrimaryVariableTransferFunction();
    // FAdditionalDeviceStatus; FAdditionalDeviceStatusLength the cells received.
    int32_t ReadAdditionalDeviceStatus();
    int32_t WriteDeviceVariableUnits(uint8_t variableCode, uint8_t unitsCode);
    int32_t WriteNumberOfResponsePreambles(); // FResponsePreambles
    int32_t Squawk(uint8_t code);             // a code of FVisualSearchTypes
    int32_t FindDevice();                     // FUniqueIdentifier
    // Reads the primary variable (command 1) and, when that succeeds, writes
    // value to the device variable in the unit command 1 reported: status
    // 0xC0 for write command code 0, 0x40 (fixed value) for any other.
    int32_t WriteDeviceVariable(uint8_t variableCode, uint8_t writeCommandCode, float value);
    int32_t ReadDeviceVariableTrimPoints();     // FTrimPoints, device variable 0
    int32_t ReadDeviceVariableTrimGuidelines(); // FTrimGuidelines, device variable 0
    int32_t WriteDeviceVariableTrimPoint();     // FTrimPoint
    // Sends the device-variable code of FTrimPoint.
    int32_t ResetDeviceVariableTrim();

    // Maker-specific commands: calibration, current output, indication, protection.
    int32_t GetCalibrK(); // FCalibrK
    int32_t SetCalibrK(); // FCalibrK
    // Gives the device the identifier value (its low 24 bits).
    int32_t WriteLongAddr(uint32_t value);
    // Reads page 1 of the pressure calibration block into
    // FCalibrationParametersPressure and takes FCalibrK from it by output type
    // (a code of FOutputTypes); FCalibrK stays as it was for the output off
    // (4), codes above 12 and a failed read.
    int32_t ReadPressureCalibration(uint8_t outputType);
    // Reads page 1 again, puts FCalibrK into it by output type and writes the
    // page back; sends nothing when the read fails.
    int32_t WritePressureCalibration(uint8_t outputType);
    int32_t ReadCalibrCoeffSensorType();   // block 4: FSensorType
    int32_t ReadCalibrCoeff_LUMQ();        // FCalibrCoeffLUMQ
    int32_t ReadCalibrCoeffBlock5();       // block 5: FCalibrCoeffBlock5
    int32_t WriteCalibrCoeff_LUMQ();       // FWriteCalibrCoeffLUMQ
    int32_t WriteCalibrCoeffSensorType();  // block 4: FSensorType, then the device's echo
    int32_t WriteCalibrCoeffBlock5();      // block 5: FCalibrCoeffBlock5, then the echo
    int32_t ReadParamCurrentOut();         // FParamCurrentOut
    int32_t ReadParamCurrentOutLUMQ();     // FParamCurrentOutLUMQ
    int32_t WriteParamCurrentOut();        // FParamCurrentOut
    int32_t WriteParamCurrentOut_LUMQ();   // FParamCurrentOut, as the plain write
    int32_t WriteLoopCurrentTypeOutput();  // the output type of FParamCurrentOutLUMQ
    int32_t ReadParamSqrtRelation();       // FParamSqrtRelation
    int32_t WriteParamSqrtRelation();      // FParamSqrtRelation
    int32_t WriteParamSqrtRelation_LUMQ(); // FParamSqrtRelation
    int32_t ReadParamIndication();         // FParamIndication
    int32_t WriteParamIndication();        // FParamIndication
    int32_t ReadParamIndicationORN58T();   // FParamIndicationORN58T
    int32_t WriteParamIndicationORN58T();  // FParamIndicationORN58T
    int32_t ReadParamProtection();         // FParamProtection
    int32_t WriteParamProtection();        // FParamProtection
    int32_t ReadParamProtectionORN58T();   // FParamProtectionORN58T
    int32_t WriteParamProtectionORN58T();  // FParamProtectionORN58T

    // Maker-specific commands: sensor, relays, alarm current, protection, peaks.
    int32_t ReadSensorParameters();            // FSensorParameters
    int32_t WriteSensorParameters();           // FSensorParameters
    int32_t ReadManualAdjustment();            // FManualAdjustment
    int32_t WriteManualAdjustment();           // FManualAdjustment
    int32_t ReadOffsetScale();                 // FOffsetScale
    int32_t WriteOffsetScale();                // FOffsetScale
    int32_t ReadOffsetScaleCurrentOutput();    // FOffsetScaleCurrentOutput
    int32_t WriteOffsetScaleCurrentOutput();   // FOffsetScaleCurrentOutput
    int32_t ReadRelayTestMode();               // FRelayTestMode
    int32_t WriteRelayTestMode();              // FRelayTestMode
    int32_t ReadRelayActivation();             // FRelayActivation
    int32_t WriteRelayActivationFromSetting(); // FRelayActivation
    int32_t ReadRelaySettingParameters();      // FRelaySettingParameters
    int32_t WriteRelaySettingParameters();     // FRelaySettingParameters
    int32_t ReadRelayActivationDelay();        // FRelayActivationDelay
    int32_t WriteRelayActivationDelay();       // FRelayActivationDelay
    // The four protection wrappers send the caller's values and, on success
    // only, give back what the device answered.
    int32_t ChangeWriteProtectState(uint8_t& state, uint32_t& password);
    int32_t WriteHartPassword(uint32_t& oldPassword, uint32_t& newPassword);
    int32_t ChangeWriteProtectState_LUMQ(uint8_t& state, uint16_t& password);
    int32_t WriteHartPassword_LUMQ(uint16_t& oldPassword, uint16_t& newPassword);
    // Sends the alarm level and the low and high alarm currents of FParamCurrentOutLUMQ.
    int32_t WriteAlarmCurrentParameters();
    int32_t ReadHoldAlarmCurrentTypeParameters(); // FHoldAlarmCurrentType
    // FHoldAlarmCurrentType; the hold time then holds the value the device took.
    int32_t WriteHoldAlarmCurrentTypeParameters();
    int32_t ReadOverrangeValues(); // FOverrangeValues
    int32_t ResetOverrangeValues(uint16_t value);
    int32_t ReadDifferentialPressureSensorPolarity(uint8_t* polarity);
    int32_t WriteDifferentialPressureSensorPolarity(uint8_t polarity);
    int32_t ReadSensorInformation();     // FSensorInformation
    int32_t ReadSensorParameters1025();  // FSensorParameters1025
    int32_t WriteSensorParameters1152(); // FSensorParameters1025, then the device's values

    // ---- texts for a failed command, code page 1251 ----
    // The program's text for the object's current error code; "---" for a code
    // of no text (0, system codes, unknown codes).
    std::string GetLastErrorText();
    // The library's generic text for the last answer's response code; empty
    // when the library gave none.
    std::string GetResponseCodeText();
    // The command's message that the last command export left in the response
    // record; empty when the record holds none.
    std::string GetResponseRecordText() const;
    // The program's text for an error code, "---" when it has none.
    static std::string ErrorCodeText(uint32_t code);

    // ---- members, in declaration order; all start at zero but where noted ----
    uint32_t FFound = 0;                 // non-zero: a device answered at this polling address
    uint8_t FListIndex = 255;            // this device's line in the device list; 255 not listed
    float FOffsetScale = 0;              // commands 145 and 146
    float FOffsetScaleCurrentOutput = 0; // commands 147 and 148
    uint32_t FAdditionalDeviceStatusLength = 0; // data bytes of the last command 48

    Table FTransferFunctions;         // transfer functions of the primary variable
    Table FPhysicalSignalingCodes;    // physical signalling of the device
    Table FUnits;                     // engineering units
    Table FConnectionSchemes;         // sensor wiring as the coefficient block reports it
    Table FConnectionSchemesC1025;    // sensor wiring as command 1025 reports it
    Table FSensorCharacteristics;     // nominal static characteristics of temperature sensors
    Table FOutputTypes;               // analog output types
    Table FCurrentErrorLevels;        // alarm current levels
    Table FAlarmSelections;           // alarm current levels in selection codes
    Table FIndicationRegimes;         // indicator display modes
    Table FIndicationRegimesExtended; // indicator display modes, extended
    Table FMagneticReedAccess;        // zeroing by the magnetic reed switch
    Table FButtonAccess;              // zeroing by the device buttons
    Table FRelayTestModes;            // relay test modes
    Table FRelayActions;              // relay actions
    Table FRelaySetTypes;             // set-point tracking types of the one-relay device
    Table FProfiles;                  // measurement profiles
    Table FSetpointRelayTypes;        // set-point types of the two-relay device
    Table FAlarmRelayActivations;     // relay states on a device error
    Table FRelayTypes;                // kinds of fitted relay
    Table FRelayPowerUpStates;        // relay states at power-up
    Table FHoldTypes;                 // alarm hold types
    Table FSensorPolarities;          // polarities of the differential-pressure chambers
    Table FSensorPrinciples;          // sensing principles
    Table FPressureSensorKinds;       // pressure sensor kinds
    Table FVisualSearchTypes;         // visual search (squawk) controls

    S_SensorParameters FSensorParameters{};           // commands 138 and 139
    uint8_t FPolledPVUnits = 0;                       // units of the PV polled during a live trim
    float FPolledPV = 0;                              // that primary variable
    uint8_t FSensorType = NoSensorTypeCode;           // coefficient block 4: the input type
    uint8_t FCalibrCoeffBlock5[28]{};                 // coefficient block 5, raw
    S_CalibrCoeff_LUMQ FCalibrCoeffLUMQ{};            // answer of C125_ReadCalibrCoeff_LUMQ
    S_CalibrCoeffWrite_LUMQ FWriteCalibrCoeffLUMQ{};  // request of C126_WriteCalibrCoeff_LUMQ
    S_ExtSensorParameters FSensorParameters1025{};    // commands 1025 and 1152
    S_TransducerInformation FTransducerInformation{}; // command 14
    S_DeviceInformation FDeviceInformation{};         // command 15
    S_ParamCurrentOut FParamCurrentOut{};             // command 128, both forms of 129
    S_ParamCurrentOutLUMQ FParamCurrentOutLUMQ{};     // C128_ReadParamCurrentOutLUMQ
    S_ParamSqrtRelation FParamSqrtRelation{};         // commands 130 and 131
    S_DeviceVariableTrimPoints FTrimPoints{};         // command 80, device variable 0
    S_DeviceVariableTrimGuidelines FTrimGuidelines{}; // command 81, device variable 0
    S_DeviceVariableTrimPoint FTrimPoint{};           // request of command 82; code for 83
    S_CalibrK FCalibrK{};                             // commands 122 and 123, pressure block
    S_ParamIndication FParamIndication{};             // commands 132 and 133
    S_ParamIndicationORN58T FParamIndicationORN58T{}; // their ORN58T variants
    S_ParamProtection FParamProtection{};             // commands 134 and 135
    S_ParamProtectionORN58T FParamProtectionORN58T{}; // their ORN58T variants
    S_RelayParameters FRelayParameters[2]{};          // command 164, relays 1 and 2
    S_HoldAlarmCurrentType FHoldAlarmCurrentType{};   // commands 174 and 175
    uint8_t FSensorPolarity = 0;                      // commands 178 and 179, as last read
    S_OverrangeValues FOverrangeValues{};             // command 176
    S_SensorInformation FSensorInformation{};         // command 180
    S_CalibrationParameters_PRESSURE FCalibrationParametersPressure{}; // pressure block page 1
    uint8_t FResponsePreambles = 0;                                    // command 59
    uint8_t FManualAdjustment = 0;                                     // commands 142 and 143
    S_UniqueIdentifier FUniqueIdentifier{};                            // command 0, also command 73
    S_TagDescriptorDate FTagDescriptorDate{};                          // commands 13 and 18
    S_Message FMessage{};                                              // commands 12 and 17
    S_LongTag FLongTag{};                                              // commands 20 and 22
    S_AdditionalDeviceStatus FAdditionalDeviceStatus{};                // command 48
    S_DeviceVariablesWithStatus<4> FDeviceVariables{};                 // command 9, four variables
    S_DynamicVariables FDynamicVariables{};                            // command 3
    float FLoopCurrent = 0;                                            // command 2, mA
    float FPercentOfRange = 0;                                         // command 2, %
    S_DeviceVariablesWithStatus<6> FMonitorVariables{};                // command 9 of the monitor
    uint8_t FRelayTestMode = 0;                                        // commands 149 and 150
    uint8_t FRelayActivation[2]{};                                     // commands 151 and 152
    float FRelayActivationDelay = 0;                                   // commands 155 and 156
    S_RelaySettingParameters FRelaySettingParameters{};                // commands 153 and 154
    float FPrimaryVariable = 0;        // command 1 before a command 79
    uint8_t FPrimaryVariableUnits = 0; // its units, which command 79 sends
    Table FSensorTypes;                // measuring input types
};
