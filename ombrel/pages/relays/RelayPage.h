// The relay page: the relay of the one-relay 0xE30D and the two relays of
// the 0xE330, read and written, and their status lamps.
//
// Uses of the main window: the selected slot and its device object, the
// device action and the result checks, the number format and the key filter
// of numeric edits, the relay-status call that also lights the monitor's
// lamps.
//
// The write sends only what a read of the selected device since its
// selection filled; before such a read it reports the page's entries as it
// would, sends nothing and says so.
#pragma once

#include "DeviceAction.h"
#include "DevicePage.h"
#include "RelayWrite.h"

#include <array>
#include <cstdint>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TShape;

class TRelayPage : public TDevicePage {
    Q_OBJECT
public:
    TRelayPage(TTMainForm& form, QWidget* sheet);

    // Another device selected: the fields of the device before are emptied.
    void DeviceSelected(bool another) override;

    // The one-relay device.
    QGroupBox* TgrbxParametersCommon = nullptr;
    QComboBox* TcmbxRelayTestMode = nullptr;
    QComboBox* TcmbxRelaySetAction = nullptr;
    QComboBox* TcmbxRelayErrAction = nullptr;
    QLineEdit* TedaRelayActivationDelay = nullptr;
    QGroupBox* TgrbxParametersSetPoint = nullptr;
    QComboBox* TcmbxRelaySetType = nullptr;
    QLineEdit* TedaRelaySet1 = nullptr;
    QLineEdit* TedaRelaySet2 = nullptr;
    QLineEdit* TedaRelayHysteresis = nullptr;

    // The two-relay device, relay 1 and relay 2.
    QGroupBox* TgrbxParametersRelay1 = nullptr;
    QLabel* TlblTypeRelay1 = nullptr;
    QComboBox* TcmbxStateRelayPowerUp1 = nullptr;
    QComboBox* TcmbxActivationAlarmRelay1 = nullptr;
    QComboBox* TcmbxTypeSetpointRelay1 = nullptr;
    QLineEdit* TeditSetpointValueRelay1 = nullptr;
    QLineEdit* TeditActivationDelayRelay1 = nullptr;
    QLineEdit* TeditHysteresisRelay1 = nullptr;
    QGroupBox* TgrbxParametersRelay2 = nullptr;
    QLabel* TlblTypeRelay2 = nullptr;
    QComboBox* TcmbxStateRelayPowerUp2 = nullptr;
    QComboBox* TcmbxActivationAlarmRelay2 = nullptr;
    QComboBox* TcmbxTypeSetpointRelay2 = nullptr;
    QLineEdit* TeditSetpointValueRelay2 = nullptr;
    QLineEdit* TeditActivationDelayRelay2 = nullptr;
    QLineEdit* TeditHysteresisRelay2 = nullptr;

    // The relay-status lamps.
    QGroupBox* TgrbxRelayStatus = nullptr;
    TShape* TshpRelaySetPoint1 = nullptr;
    TShape* TshpRelayErrActivated1 = nullptr;
    TShape* TshpRelayActivated1 = nullptr;
    TShape* TshpRelayDelayTimerActiveted1 = nullptr;
    TShape* TshpRelaySetPoint2 = nullptr;
    TShape* TshpRelayErrActivated2 = nullptr;
    TShape* TshpRelayActivated2 = nullptr;
    TShape* TshpRelayDelayTimerActiveted2 = nullptr;

    // Actions.
    QGroupBox* GroupBox3 = nullptr;
    QPushButton* TsbRelayParametersRead = nullptr;
    QPushButton* TsbRelayParametersWrite = nullptr;

    // The page's part of the window's start-up: the lists from the value
    // tables.
    void FillValueCombos();
    // Lights the page's relay lamps from the two status bytes of command 172.
    void ShowRelayStatus(uint8_t relay1, uint8_t relay2);

    // The read dispatch by device type (the write reads the page again
    // through it).
    void TtbshtRelayParametersShow();
    void ReadRelayParametersSingle(uint8_t slot);
    void WriteRelayParametersSingle(uint8_t slot);
    void ReadRelayParametersDual(uint8_t slot);
    void WriteRelayParametersDual(uint8_t slot);
    // The twelve inputs of the two relays.
    void EnableRelayControls(bool on);
    // What each slot's last read filled (ombrel::RelayReadGroup bits).
    const TPageReads& Reads() const { return FReads; }

public slots:
    void TtbshtRelayShow();
    void TsbRelayParametersReadClick();
    void TsbRelayParametersWriteClick();
    // The set-point types that use one set point disable the second.
    void TcmbxRelaySetTypeChange();

private:
    void Build();
    void BuildOneRelayGroups();
    void BuildRelayGroup(int relay);
    void BuildStatusGroup();
    void ClearOneRelayControls();
    void ClearRelayControls(int relay);
    void ShowRelayRecord(int relay, const S_RelayParameters& record);
    // The one-relay page as entered; each edit that does not parse shows its
    // own error.
    ombrel::OneRelayEntries OneRelayPage();
    // A typed number; empty (after the error box) when it does not parse.
    std::optional<float> ParseEdit(QLineEdit* edit);
    static DeviceActionOptions WriteOptions(uint8_t slot);
    // The start of a write: true when connected (a failed connect has shown
    // its error).
    bool BeginWrite(TDeviceAction& action);
    // The groups that the reads of the slot's device since its selection
    // filled.
    uint32_t PageRead(uint8_t slot) const;
    ombrel::TwoRelayEntries TwoRelayPage();

    struct RelayControls {
        QLabel* kind;
        QComboBox* powerUp;
        QComboBox* onError;
        QComboBox* setpointType;
        QLineEdit* setpoint;
        QLineEdit* delay;
        QLineEdit* hysteresis;
    };
    RelayControls Relay(int relay) const;
    // The lamps of a relay in the order of the status bits.
    std::array<TShape*, 4> StatusLamps(int relay) const;

    TPageReads FReads;
};
