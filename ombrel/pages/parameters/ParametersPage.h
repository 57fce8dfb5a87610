// The Parameters page: range, damping, transfer function, the units of the
// four dynamic variables, write protection, the transducer information, and
// by model the sensor of the temperature transmitters, the flow and level
// settings and measurement profile of the two-relay device, the peak
// detector, the chamber polarity and the sensor description.
//
// The read locks the page, empties it, reads the device by its group (the
// temperature transmitters by their own reader, every other type by the
// pressure reader) and unlocks it; ParametersRead.h holds its decisions.
// The unit lists and the unit and profile handlers are in
// ParametersPageUnits.cpp, their decisions in ParametersUnits.h; the sensor
// inputs are in ParametersPageSensor.cpp, their decisions in
// ParametersSensor.h. The write (ParametersPageWrite.cpp) sends what the
// user changed, its steps decided in ParametersWrite.h.
//
// Uses of the main window: the selected slot and its device object, the
// device action, the result checks, the settings, the unit lists, the
// sensor codes and the units the page shows its values in.
#pragma once

#include "DevicePage.h"
#include "ParametersRead.h"
#include "ParametersWrite.h"

#include <QStringList>

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TDeviceAction;

class TParametersPage : public TDevicePage {
    Q_OBJECT
public:
    TParametersPage(TTMainForm& form, QWidget* sheet);

    // Range, damping, transfer function, units and write protection.
    QLabel* TlblProfile = nullptr;
    QComboBox* TcmbxProfile = nullptr;
    QLineEdit* TedaPV_lower = nullptr;
    QLabel* TlblPV_lower_EngCode = nullptr;
    QLineEdit* TedaPV_upper = nullptr;
    QLabel* TlblPV_upper_EngCode = nullptr;
    QLineEdit* TedaPV_damping_value = nullptr;
    QComboBox* TcmbxPV_transfer_func = nullptr;
    QComboBox* TcmbxVarSlot0 = nullptr;
    QComboBox* TcmbxVarSlot1 = nullptr;
    QComboBox* TcmbxVarSlot2 = nullptr;
    QComboBox* TcmbxVarSlot3 = nullptr;
    QCheckBox* TchbxWriteProtection = nullptr;
    QLineEdit* TedaWriteProtection = nullptr;

    // The transducer information and the sensor of the temperature
    // transmitters.
    QGroupBox* TgrbxSensorInfo = nullptr;
    QLineEdit* TedaSensorInfoSerialNumbr = nullptr;
    QLineEdit* TedaSensorInfoLowerLimit = nullptr;
    QLabel* TlblSensorInfoLowerLimitUnit = nullptr;
    QLineEdit* TedaSensorInfoUpperLimit = nullptr;
    QLabel* TlblSensorInfoUpperLimitUnit = nullptr;
    QLineEdit* TedaSensorInfoMinSpan = nullptr;
    QLabel* TlblSensorInfoMinSpanUnit = nullptr;
    QGroupBox* TgrbxDeviceSensorParametres = nullptr;
    QComboBox* TcmbxDeviceType = nullptr;
    QComboBox* TcmbxSchemeConnectType = nullptr;
    QLineEdit* TedaWireImpedance = nullptr;
    QLabel* TlblRc0Impedance = nullptr;
    QLineEdit* TedaRc0Impedance = nullptr;
    QLabel* TlblRc0ImpedanceOm = nullptr;
    QGroupBox* TgrbxSensorDescription = nullptr;
    QComboBox* TcmbxSensorType = nullptr;
    QComboBox* TcmbxHCXType = nullptr;
    QLineEdit* TedaR0Impedance = nullptr;

    // Flow and level of the two-relay device.
    QGroupBox* TgrbxConsumptionLevel = nullptr;
    QLineEdit* TeditMaxPhi = nullptr;
    QLabel* TlblMaxPhiCode = nullptr;
    QLineEdit* TeditMinPlo = nullptr;
    QLabel* TlblMinPloCode = nullptr;
    QGroupBox* TgrbxParametersConsumption = nullptr;
    QLineEdit* TeditMaxFLoH = nullptr;
    QLabel* TlblMaxFLoHCode = nullptr;
    QSpinBox* TSpinCutoff = nullptr;
    QLineEdit* TEditHysteresisConsumption = nullptr;
    QGroupBox* TgrbxParametersLevel = nullptr;
    QLineEdit* TeditMaxLEvH = nullptr;
    QLabel* TlblMinLEvHCode = nullptr;
    QLineEdit* TeditMinLEvL = nullptr;
    QLabel* TlblMinLEvLCode = nullptr;

    // Peak detector, chamber polarity and sensor description (revision
    // variants 1 and 3).
    QGroupBox* TgrbxPeakDetector = nullptr;
    QLineEdit* TedaPressureSensorDown = nullptr;
    QLineEdit* TedaPressureSensorUp = nullptr;
    QLineEdit* TedaPressureConversionDown = nullptr;
    QLineEdit* TedaPressureConversionUp = nullptr;
    QLabel* TlblUnitPressureSensorDown = nullptr;
    QLabel* TlblUnitPressureSensorUp = nullptr;
    QLabel* TlblUnitPressureConversionDown = nullptr;
    QLabel* TlblUnitPressureConversionUp = nullptr;
    QLineEdit* TedaTempSensorDown = nullptr;
    QLineEdit* TedaTempSensorUp = nullptr;
    QLineEdit* TedaTempDeviceUp = nullptr;
    QPushButton* TsbResetConversionRangePeaks = nullptr;
    QGroupBox* TgrbxPolarityCameras = nullptr;
    QComboBox* TcmbxPolarityCameras = nullptr;
    QGroupBox* TgrbxDescriptionSensor = nullptr;
    QComboBox* TcmbxCodeSensor = nullptr;
    QComboBox* TcmbxCodeSensorCodes = nullptr;
    QPlainTextEdit* MemoMaterialsAssemblySensor = nullptr;
    QLineEdit* TedaSensorMinTemp = nullptr;
    QLineEdit* TedaSensorMaxTemp = nullptr;
    QLineEdit* TedaSensorClass = nullptr;

    // The page's buttons.
    QGroupBox* TgrbxDeviceParamtersEvent = nullptr;
    QPushButton* TsbDeviceParametersReadParametres = nullptr;
    QPushButton* TsbDeviceParametersWriteParametres = nullptr;
    QGroupBox* TgrbxSetPrimaryVariableZero = nullptr;
    QPushButton* TsbSetPrimaryVariableZero = nullptr;

    // The page's part of the window's start-up: the lists from the value
    // tables (sensorNames: the sensor code table's names), the groups hidden.
    void FillValueCombos(const QStringList& sensorNames);
    void FormCreate();
    // The unit boxes for a device type.
    void FillUnitCombos(int deviceType);

    // The read and its parts.
    void ReadPressureParameters(TDeviceAction& action);
    void ReadTemperatureParameters(TDeviceAction& action);
    void LockParametersPage();
    void ClearParametersPage();
    // Another device selected: the fields of the device before are emptied.
    void DeviceSelected(bool another) override;
    void UnlockParametersPage();
    void DisableSensorControls();
    void EnableParameterButtons(bool on);
    // The sensor code of the selected device from its sensor data; false
    // when its data give none (the code is then left as it was).
    bool DeriveCurrentSensorCode();
    // The unit lists of the variables for the two-relay device's assignments.
    void FillVariableUnitLists(uint8_t pv, uint8_t sv, uint8_t tv, uint8_t qv);
    // The sensor inputs for the chosen sensor: which are open and, but for
    // the first run after a read, the sensor's nominal values.
    void UpdateSensorControls();
    // The PV unit that an input type with a characteristic takes (outside a
    // read only).
    void SelectDefaultUnitForInput(uint8_t input, uint8_t characteristic);
    // The warnings of a unit, transfer function or input type that the
    // chosen sensor cannot measure, one box each; false when any was shown.
    bool CheckUnitsMatchSensor(uint8_t slot);

    // The write and its parts.
    void WritePressureParameters(uint8_t slot);
    void WriteTemperatureParameters(uint8_t slot);
    // The unit code of dynamic variable index (0 to 3) of the slot's device
    // object at the place its HART revision decides, and its store.
    uint8_t GetUnits(uint8_t slot, int index);
    void SetUnits(uint8_t slot, int index, uint8_t code);

    // What the page's reads filled, per slot (ombrel::ParametersReadGroup).
    const TPageReads& Reads() const { return FReads; }

    // False while the read runs.
    bool ParametersReadDone = true;
    ombrel::ParametersUnlockMask ParametersUnlockMask = ombrel::kInitialParametersUnlockMask;

public slots:
    void TtbshtDeviceParametersShow();
    void TsbDeviceParametersReadParametresClick();
    void TsbDeviceParametersWriteParametresClick();
    // A new PV unit: the labels follow, a pressure model's range and limits
    // are converted, the two-relay device's flow and level labels follow.
    void TcmbxVarSlot0Change();
    // A new QV unit of the two-relay device converts Plo and Phi.
    void TcmbxVarSlot3Change();
    // A new measurement profile of the two-relay device.
    void TcmbxProfileChange();
    void TcmbxDeviceTypeChange();
    void TcmbxSchemeConnectTypeChange();
    void TcmbxSensorTypeChange();
    void TcmbxHCXTypeChange();
    // The zero trim (command 43).
    void TsbSetPrimaryVariableZeroClick();

    // The peak reset, the resistance checks and the write-protection box
    // (ParametersServices.cpp).
    void TsbResetConversionRangePeaksClick();
    void TedaWireImpedanceChange();
    void TedaRc0ImpedanceChange();
    void TchbxWriteProtectionClick();

private:
    // A number in the page's general form (six significant digits, four
    // decimals below 1) and in fixed form.
    static QString General(float value);
    static QString Fixed(int decimals, float value);
    void ConnectServiceHandlers();
    // The seven peak values of command 176 in their edits.
    void ShowPeakValues(const S_OverrangeValues& peaks);
    // The resistance check of one edit: a typed number outside 0..upper
    // gives the message, and the edit takes "0".
    void CheckResistance(QLineEdit* edit, double upper, const char* message);
    void Build();
    QList<QWidget*> LockableControls() const;
    // The revision variants of the selected device.
    ombrel::RevisionVariants Variants();
    // The values of commands 15 and 14 in their fields.
    void ShowDeviceInformation(const CHARTDevice& device);
    void ShowTransducerInformation(const CHARTDevice& device);
    // The two-relay device's profile block of the pressure read.
    void ReadProfileBlock(TDeviceAction& action, uint8_t& pv, uint8_t& sv, uint8_t& tv,
                          uint8_t& qv);
    void ReadUnitsByCommand3(TDeviceAction& action);
    void ReadSensorDescription(TDeviceAction& action);
    // The profile's flow and level groups after command 9 of a profile
    // change (units: of device variables 0 to 4).
    void ShowProfile(TDeviceAction& action, uint8_t profile, const uint8_t (&units)[5]);
    // The two-relay device's flow and level values in their fields, as read
    // (command 168; profile: the one they are shown for), and its cutoff and
    // hysteresis (command 170).
    void ShowFlowLevel(TDeviceAction& action, uint8_t profile, float phi, float plo, float floh,
                       float levh, float levl);
    void ShowCutoff(TDeviceAction& action, float cutoff, float hysteresis);
    // The number a write sends for a field: for a flow or level field that
    // still shows what the read put there, the device's own value (in the
    // flow profile Plo, shown as "0", always); else the typed number, or
    // nothing after the box of a text that is none.
    std::optional<float> NumberToWrite(ombrel::ParamsNumber field, QLineEdit* edit,
                                       uint8_t profile);
    // The write of either group: its steps against the device action.
    void WriteParameters(uint8_t slot, bool temperature);
    ombrel::ParametersIdentity Identity(uint8_t slot);
    ombrel::ParametersPageCodes PageCodes(const CHARTDevice& device);
    // A read of the selected device filled these groups.
    void Filled(TDeviceAction& action, uint32_t groups);

    TPageReads FReads;
    // What the reads showed of the flow and level values: the six edits in
    // the order of ombrel::ParamsNumber from Hysteresis on, then the cutoff
    // (its spin's value as text). A field the engineer did not touch goes
    // back as the device gave it, never as its rounded display.
    static constexpr std::size_t kShownCutoff = 6;
    static constexpr std::size_t ShownIndex(ombrel::ParamsNumber field) {
        return static_cast<std::size_t>(field) -
               static_cast<std::size_t>(ombrel::ParamsNumber::Hysteresis);
    }
    TShownFloats FFlowLevelShown{kShownCutoff + 1};
};
