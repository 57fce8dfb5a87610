// The RM-45/T2 modem tool window: finds the modem on a serial port, shows the
// value it measures and its temperature, and reads and writes its parameter
// block. The modem shares its port with the HART traffic: the main window
// pauses the tool around every device exchange (EnableTimers, IsLastReadOk,
// UpdateMeasuredValue) and tells it the port (SetPort); while the tool
// measures, the main window's port choice and device search are locked and
// the monitor graph's modem buttons show.
#pragma once

#include "Hartmodem.h"

#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FloatKeyFilter;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class TStatusBar;

class TTFormHartModem : public QWidget {
    Q_OBJECT
    friend class ModemFormAccess;

public:
    // One row of the unit table: code and name (code page 1251).
    struct CTS {
        uint8_t Code = 0;
        std::string Text;
    };

    // Becomes the global instance TFormHartModem while it lives. port: the
    // modem's port (tests give a fake one); null: the serial port.
    explicit TTFormHartModem(QWidget* owner = nullptr,
                             std::unique_ptr<modem::ModemPort> port = nullptr);
    ~TTFormHartModem() override;

    QGroupBox* RzGroupBoxIzm = nullptr;
    QLineEdit* EditValue = nullptr;
    QLabel* LabelUnit = nullptr;
    QPushButton* RzBitBtnUpdateRunModem = nullptr;
    QPushButton* RzBitBtnUpdateStopModem = nullptr;
    QGroupBox* RzGroupBoxparam = nullptr;
    QGroupBox* RzGroupBox4 = nullptr;
    QSpinBox* SpinnerDigits = nullptr;
    QSpinBox* SpinnerDigits1 = nullptr;
    QComboBox* ComboBoxUnit = nullptr;
    QGroupBox* RzGroupBox3 = nullptr;
    QLineEdit* EditMin = nullptr;
    QLineEdit* EditMax = nullptr;
    QPushButton* RzBitBtnReadParam = nullptr;
    QPushButton* RzBitBtnWriteParam = nullptr;
    QGroupBox* RzGroupBoxS = nullptr;
    QComboBox* ComboBoxPortNameModem = nullptr;
    QPushButton* RzBitBtnSearchModem = nullptr;
    TStatusBar* StatusBar = nullptr;
    QTimer* TimerModemUpdate = nullptr;
    QTimer* TimerUpdateTemperature = nullptr;

    // Switches the value and temperature timers on or off together.
    void EnableTimers(bool on);
    // false while a reading runs and after one that did not open the port.
    bool IsLastReadOk() const;
    // One value reading when the modem was found and the tool is measuring.
    void UpdateMeasuredValue();
    // The modem's port (the open adds "\\.\") and baud rate; selects the name
    // in the tool's own port box. Opens nothing.
    void SetPort(const std::string& portName, int baudRate);
    // Locks (false) or unlocks the connection and parameter groups while the
    // main window monitors.
    void EnableSettings(bool enable);
    // Disables (true) the commands that open the port, "Измерение",
    // "Поиск", "Прочитать" and "Записать", while a device search or a device
    // action of the main window holds it; false gives each back the state
    // the tool wants for it.
    void LockPortCommands(bool locked);

    // What the monitor graph takes of the last value reading: whether it
    // carried a number, and the number as shown (rounded for display).
    bool LastValueTaken() const { return FLastValueTaken; }
    float LastShownValue() const { return FLastShownValue; }

    // The range edits' key filter on one typed character (0: dropped).
    static char32_t FilterNumericKey(char32_t key);
    // The text a range edit takes on a change: an integer below -1999 or of
    // 10000 and more is clamped; any other text stays.
    static QString ClampRangeText(const QString& text);

public slots:
    void RzBitBtnSearchModemClick();
    void RzBitBtnUpdateRunModemClick();
    void RzBitBtnUpdateStopModemClick();
    void RzBitBtnReadParamClick();
    void RzBitBtnWriteParamClick();
    void ComboBoxPortNameModemChange();
    void SpinnerDigitsChange();
    void SpinnerDigits1Change();
    void EditMinChange();
    void EditMaxChange();
    void TimerModemUpdateTimer();
    void TimerUpdateTemperatureTimer();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Centred on the screen's work area each time it is shown.
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void ListSerialPorts();
    int SetIniFile(const char* path, int32_t capacity);
    // A value or temperature reading when the modem was found and the tool
    // measures, with the last-read flag around it; true when the port opened.
    bool Reading(bool (HartModem::*read)(float&, bool&), float& value, bool& taken);
    void UpdateTemperature();
    static std::string FormatValue(float value, int precision, int decimals);
    void FillUnitTable();
    std::string UnitNameByCode(uint8_t code) const;
    uint8_t UnitCodeByName(const std::string& name) const;
    static void SelectComboItem(QComboBox* combo, const QString& text);
    void EnableGroups(bool enable);
    // One of the commands that open the port: enabled as the tool wants it
    // and the main window allows.
    void EnablePortCommand(QPushButton* button, bool enable);
    // The block's fields in the parameter controls.
    void ShowParams();

    std::unique_ptr<HartModem> FModem;
    int32_t FDigits = 0;
    bool FMeasuring = false;
    bool FLastReadOk = true;
    std::vector<CTS> FUnits;
    bool FSettingsLocked = false;
    // The main window holds the port; the state each command would have.
    bool FPortCommandsLocked = false;
    std::map<QPushButton*, bool> FPortCommandWanted;
    bool FLastValueTaken = false;
    float FLastShownValue = 0;
    FloatKeyFilter* FRangeKeys = nullptr;
};

extern TTFormHartModem* TFormHartModem;
