#include "VoltageOutputPage.h"

#include "Ombrel_PRG.h"

#include <QGroupBox>
#include <QVBoxLayout>

TVoltageOutputPage::TVoltageOutputPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TVoltageOutputPage") {
    Build();
}

void TVoltageOutputPage::Build() {
    auto* page = new QVBoxLayout(this);
    TgrbxOutputVoltage = Named(new QGroupBox, "TgrbxOutputVoltage");
    page->addWidget(TgrbxOutputVoltage);
    page->addStretch(1);
}

void TVoltageOutputPage::FormCreate(bool serviceMode) {
    TgrbxOutputVoltage->setVisible(serviceMode);
}
