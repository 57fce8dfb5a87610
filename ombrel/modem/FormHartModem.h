// The RM-45/T2 modem tool window. The main window pauses it around every
// device exchange and tells it the port that the HART traffic uses.
#pragma once

#include <QWidget>

#include <string>

class TTFormHartModem : public QWidget {
    Q_OBJECT
public:
    // Becomes the global instance TFormHartModem while it lives.
    explicit TTFormHartModem(QWidget* owner = nullptr);
    ~TTFormHartModem() override;

    // Switches the value and temperature timers on or off together.
    void EnableTimers(bool on);
    // false while a reading runs and after a failed one.
    bool IsLastReadOk() const;
    // One reading when the modem was found and the tool is measuring.
    void UpdateMeasuredValue();
    // The modem's port ("\\.\" + name) and baud rate; selects the name in the
    // tool's own port box. Opens nothing.
    void SetPort(const std::string& portName, int baudRate);
    // Locks (false) or unlocks the tool's settings groups while the monitor
    // polls.
    void EnableSettings(bool on);

private:
    bool FLastReadOk = true;
};

extern TTFormHartModem* TFormHartModem;
