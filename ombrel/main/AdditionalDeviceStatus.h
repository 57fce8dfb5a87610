// The additional device status window: the bytes of command 48 as lamps.
#pragma once

#include <QWidget>

class TTFormAdditionalDeviceStatus : public QWidget {
    Q_OBJECT
public:
    // Becomes the global instance TFormAdditionalDeviceStatus while it lives.
    explicit TTFormAdditionalDeviceStatus(QWidget* owner = nullptr);
    ~TTFormAdditionalDeviceStatus() override;
};

extern TTFormAdditionalDeviceStatus* TFormAdditionalDeviceStatus;
