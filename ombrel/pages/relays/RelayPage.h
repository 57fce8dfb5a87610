// The relay page: the relay of the one-relay 0xE30D and the two relays of
// the 0xE330, read and written, and their status lamps.
//
// Uses of the main window: the selected slot and its device object, the
// device action and the result checks.
#pragma once

#include "DevicePage.h"

#include <cstdint>

class QComboBox;

class TRelayPage : public TDevicePage {
    Q_OBJECT
public:
    TRelayPage(TTMainForm& form, QWidget* sheet);

    QComboBox* TcmbxRelayTestMode = nullptr;
    QComboBox* TcmbxRelaySetType = nullptr;
    QComboBox* TcmbxRelaySetAction = nullptr;
    QComboBox* TcmbxRelayErrAction = nullptr;

    // The page's part of the window's start-up: the lists from the value
    // tables.
    void FillValueCombos();
    // Lights the page's relay lamps from the two status bytes of command 172.
    void ShowRelayStatus(uint8_t relay1, uint8_t relay2);

private:
    void Build();
};
