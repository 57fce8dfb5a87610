#include "CalibrationDataPage.h"

#include "Ombrel_PRG.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TCalibrationDataPage::TCalibrationDataPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TCalibrationDataPage") {
    auto* page = new QVBoxLayout(this);
    auto* versions = Named(new QGroupBox("Версия ПО"), "GroupBox2");
    auto* rows = new QFormLayout(versions);
    TLblHARTversionSoftValue = Named(new QLabel, "TLblHARTversionSoftValue");
    TLblMetrologyVersionSoftValue = Named(new QLabel, "TLblMetrologyVersionSoftValue");
    rows->addRow("HART:", TLblHARTversionSoftValue);
    rows->addRow("Метрология:", TLblMetrologyVersionSoftValue);
    page->addWidget(versions);
    page->addStretch(1);
}

void TCalibrationDataPage::InitCalibrationDataPage() {}
