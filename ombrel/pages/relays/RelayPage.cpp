#include "RelayPage.h"

#include "Ombrel_PRG.h"
#include "TextCodec.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

TRelayPage::TRelayPage(TTMainForm& form, QWidget* sheet) : TDevicePage(form, sheet, "TRelayPage") {
    Build();
}

void TRelayPage::Build() {
    auto* page = new QVBoxLayout(this);
    auto* relay = new QGroupBox;
    auto* rows = new QFormLayout(relay);
    TcmbxRelayTestMode = Named(new QComboBox, "TcmbxRelayTestMode");
    TcmbxRelaySetType = Named(new QComboBox, "TcmbxRelaySetType");
    TcmbxRelaySetAction = Named(new QComboBox, "TcmbxRelaySetAction");
    TcmbxRelayErrAction = Named(new QComboBox, "TcmbxRelayErrAction");
    rows->addRow(TcmbxRelayTestMode);
    rows->addRow(TcmbxRelaySetType);
    rows->addRow(TcmbxRelaySetAction);
    rows->addRow(TcmbxRelayErrAction);
    page->addWidget(relay);
    page->addStretch(1);
}

void TRelayPage::FillValueCombos() {
    // A device object of its own, for its value tables only.
    CHARTDevice device;
    FillFromTable(TcmbxRelayTestMode, device.FRelayTestModes.size(),
                  [&](uint32_t i) { return device.RelayTestModeIndexToText(i); });
    FillFromTable(TcmbxRelaySetAction, device.FRelayActions.size(),
                  [&](uint32_t i) { return device.RelayActionIndexToText(i); });
    FillFromTable(TcmbxRelayErrAction, device.FRelayActions.size(),
                  [&](uint32_t i) { return device.RelayActionIndexToText(i); });
    FillFromTable(TcmbxRelaySetType, device.FRelaySetTypes.size(),
                  [&](uint32_t i) { return device.RelaySetTypeIndexToText(i); });
}

void TRelayPage::ShowRelayStatus(uint8_t, uint8_t) {}
