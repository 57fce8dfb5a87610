// The two sensor calibration-data tabs of service mode; their own issues
// fill them.
#include "Ombrel_PRG.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

void TTMainForm::BuildVerillPage() {
    new QVBoxLayout(TtbshtVerill);
}

void TTMainForm::BuildOrn47krPage() {
    auto* page = new QVBoxLayout(TtbshtORN47KR);
    // The versions: filled by the device selection.
    auto* versions = new QGroupBox("Версия ПО");
    versions->setObjectName("GroupBox2");
    auto* rows = new QFormLayout(versions);
    TLblHARTversionSoftValue = new QLabel;
    TLblHARTversionSoftValue->setObjectName("TLblHARTversionSoftValue");
    TLblMetrologyVersionSoftValue = new QLabel;
    TLblMetrologyVersionSoftValue->setObjectName("TLblMetrologyVersionSoftValue");
    rows->addRow("HART:", TLblHARTversionSoftValue);
    rows->addRow("Метрология:", TLblMetrologyVersionSoftValue);
    page->addWidget(versions);
    page->addStretch(1);
}
