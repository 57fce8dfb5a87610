#include "AdditionalDeviceStatus.h"

TTFormAdditionalDeviceStatus* TFormAdditionalDeviceStatus = nullptr;

TTFormAdditionalDeviceStatus::TTFormAdditionalDeviceStatus(QWidget* owner)
    : QWidget(owner, Qt::Window) {
    TFormAdditionalDeviceStatus = this;
    setObjectName("TFormAdditionalDeviceStatus");
    setWindowTitle("Дополнительные статусы прибора");
}

TTFormAdditionalDeviceStatus::~TTFormAdditionalDeviceStatus() {
    if (TFormAdditionalDeviceStatus == this)
        TFormAdditionalDeviceStatus = nullptr;
}
