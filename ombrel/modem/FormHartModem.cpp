#include "FormHartModem.h"

TTFormHartModem* TFormHartModem = nullptr;

TTFormHartModem::TTFormHartModem(QWidget* owner) : QWidget(owner, Qt::Window) {
    TFormHartModem = this;
    setObjectName("TFormHartModem");
    setWindowTitle("Модем RM-45/T2");
}

TTFormHartModem::~TTFormHartModem() {
    if (TFormHartModem == this)
        TFormHartModem = nullptr;
}

// The modem's timers, readings and port come with the modem tool itself;
// until then the tool has nothing to pause, read or reconnect.
void TTFormHartModem::EnableTimers(bool) {}

bool TTFormHartModem::IsLastReadOk() const {
    return FLastReadOk;
}

void TTFormHartModem::UpdateMeasuredValue() {}

void TTFormHartModem::SetPort(const std::string&, int) {}

void TTFormHartModem::EnableSettings(bool) {}
