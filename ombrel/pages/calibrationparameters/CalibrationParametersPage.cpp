#include "CalibrationParametersPage.h"

#include "Ombrel_PRG.h"

#include <QVBoxLayout>

TCalibrationParametersPage::TCalibrationParametersPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TCalibrationParametersPage") {
    new QVBoxLayout(this);
}

void TCalibrationParametersPage::InitSensorCoefficientsPage() {}
