// The Parameters page's peak reset (command 177 with the administrator
// password, then command 176), the range checks of the two resistance edits
// and the write-protection box that only shows the device's state.
#include "ParametersPage.h"

#include "DeviceAction.h"
#include "Ombrel_PRG.h"
#include "ResistanceChecks.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const char* const kResetCaption = "Сброс";

} // namespace

void TParametersPage::ConnectServiceHandlers() {
    connect(TsbResetConversionRangePeaks, &QPushButton::clicked, this,
            &TParametersPage::TsbResetConversionRangePeaksClick);
    // The user's typing only: a value that a read shows stays as read.
    connect(TedaWireImpedance, &QLineEdit::textEdited, this,
            &TParametersPage::TedaWireImpedanceChange);
    connect(TedaRc0Impedance, &QLineEdit::textEdited, this,
            &TParametersPage::TedaRc0ImpedanceChange);
    // The click handler sets the box back to the device's state, so clicking never changes write
    // protection; the box only shows it.
    connect(TchbxWriteProtection, &QCheckBox::clicked, this,
            &TParametersPage::TchbxWriteProtectionClick);
}

// Pressure peaks show three decimals, temperature peaks one.
void TParametersPage::ShowPeakValues(const S_OverrangeValues& peaks) {
    TedaPressureSensorDown->setText(Fixed(3, peaks.pressureSensorDown));
    TedaPressureSensorUp->setText(Fixed(3, peaks.pressureSensorUp));
    TedaPressureConversionDown->setText(Fixed(3, peaks.pressureConversionDown));
    TedaPressureConversionUp->setText(Fixed(3, peaks.pressureConversionUp));
    TedaTempSensorDown->setText(Fixed(1, peaks.tempSensorDown));
    TedaTempSensorUp->setText(Fixed(1, peaks.tempSensorUp));
    TedaTempDeviceUp->setText(Fixed(1, peaks.tempDeviceUp));
}

void TParametersPage::TsbResetConversionRangePeaksClick() {
    // The button stays disabled for the whole exchange. The inner scope ends the TDeviceAction
    // before the button is enabled again.
    TsbResetConversionRangePeaks->setEnabled(false);
    {
        TDeviceAction action(
            Form, DeviceActionOptions().SlotFirst().ReportConnectError().MoreStatus(false));
        // Only the devices of revision variants 1 and 3 keep user peaks.
        if (action.Begin() && action.Connected() && Form.SelectedVariants().v13()) {
            if (const std::optional<uint32_t> password = Form.AskAdminPassword()) {
                // Only the upper 16 bits of the entered password reach the reset; for example,
                // 0x00120034 sends 0x0012.
                const uint16_t value = static_cast<uint16_t>(*password >> 16);
                if (action.Command([&](CHARTDevice& d) { return d.ResetOverrangeValues(value); }))
                    MessageBoxCentered(&Form,
                                       "Сброс пиков диапазона преобразования, прошло успешно.",
                                       kResetCaption, MB_ICONINFORMATION);
                else
                    MessageBoxCentered(&Form, "Ошибка сброса пиков диапазона преобразования.",
                                       kResetCaption, MB_ICONINFORMATION);
                // The peaks are read back after either message, and they are shown only when that
                // read succeeds.
                if (action.Always([](CHARTDevice& d) { return d.ReadOverrangeValues(); }))
                    ShowPeakValues(action.Device().FOverrangeValues);
            }
        }
    }
    TsbResetConversionRangePeaks->setEnabled(true);
}

void TParametersPage::CheckResistance(QLineEdit* edit, double upper, const char* message) {
    // An in-range value returns without change. An out-of-range value sets the edit to 0 and
    // selects that text, so the next typing replaces it.
    if (!ombrel::ResistanceOutOfRange(edit->text().toStdString(), upper))
        return;
    MessageBoxCentered(&Form, message, "Ошибка", MB_ICONERROR);
    edit->setText("0");
    edit->setFocus();
    edit->selectAll();
}

void TParametersPage::TedaWireImpedanceChange() {
    CheckResistance(TedaWireImpedance, ombrel::kLineResistanceMax,
                    "Сопротивление линии должно быть в диапазоне 0..100 Ом.");
}

void TParametersPage::TedaRc0ImpedanceChange() {
    CheckResistance(TedaRc0Impedance, ombrel::kRc0ResistanceMax,
                    "Сопротивление Rc0 должно быть в диапазоне 0..120 Ом.");
}

void TParametersPage::TchbxWriteProtectionClick() {
    const uint8_t slot = Form.SelectedSlot();
    // A slot index at or above kSlotCount leaves the box as the click set it.
    if (slot < TTMainForm::kSlotCount)
        TchbxWriteProtection->setChecked(Form.Device(slot).FDeviceInformation.writeProtectCode ==
                                         1);
}
