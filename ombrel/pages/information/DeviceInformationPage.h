// The device-information page: tag, descriptor, date, message, the number of
// response preambles and the long tag of the selected device, read and
// written, beside the device's identity (which the device selection fills).
//
// Uses of the main window: the selected slot and its device object, the
// device action, the more-status check, the automatic-read setting and the
// status bar.
#pragma once

#include "DevicePage.h"

#include <QDate>

#include <cstdint>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TDeviceInformationPage : public TDevicePage {
    Q_OBJECT
public:
    TDeviceInformationPage(TTMainForm& form, QWidget* sheet);

    // The identity of the selected device (filled by the device selection).
    QGroupBox* TgrbxDevInfoDeviceInformation = nullptr;
    QLabel* TlblDevInfoDeviceExTypeValue = nullptr;
    QLabel* TlblDevInfoSerialNumberValue = nullptr;
    QLabel* TlblDevInfoHARTVersionValue = nullptr;
    QLabel* TlblDevInfoDeviceVersionValue = nullptr;
    QLabel* TlblDevInfoPOVersionValue = nullptr;
    QLabel* TlblDevInfoModulesVersionValue = nullptr;
    QLabel* TlblDevInfoHardInterfaceValue = nullptr;

    // The texts of the device.
    QGroupBox* TgrbxDevInformation = nullptr;
    QLineEdit* TedaDeviceName = nullptr;
    QDateEdit* TdtpDevDate = nullptr;
    QLineEdit* TedaDevTag = nullptr;
    QLineEdit* TedaDevDescription = nullptr;
    QLineEdit* TedaDevNote = nullptr;
    QLineEdit* TedaDevCountPreambles = nullptr;
    QLineEdit* TedaDevLongTag = nullptr;
    QGroupBox* TgrbxDeviceInformationEvent = nullptr;
    QPushButton* TsbDeviceInformationRead = nullptr;
    QPushButton* TsbDeviceInformationWrite = nullptr;

    // The six editing controls disabled and grey, both buttons disabled.
    void LockDeviceInformationPage();
    // The controls enabled again; the rows and the write button as the
    // selected device's type allows.
    void UnlockDeviceInformationPage();
    // The texts emptied, the date today.
    void ClearDeviceInformationPage();
    // Another device selected: the fields of the device before are emptied.
    void DeviceSelected(bool another) override;
    void EnableDeviceInformationButtons(bool enabled);
    // The key handler of the preamble field: digits and backspace; any other
    // character becomes null (dropped).
    void TedaDevCountPreamblesKeyPress(QChar& key);

public slots:
    void TtbshtDeviceInformantionShow();
    void TsbDeviceInformationReadClick();
    void TsbDeviceInformationWriteClick();

private:
    void Build();

    // What each slot's last read filled (DeviceInfoGroup bits).
    TPageReads FReads;
    // The date the picker showed when the last read left it: the device's,
    // or the clearing's (today) when the read filled none or the date bytes
    // formed none.
    QDate FDateShown;
    QList<QWidget*> DeviceInformationEditors() const;
    void SetDeviceInformationRowVisible(QWidget* field, bool visible);
};
