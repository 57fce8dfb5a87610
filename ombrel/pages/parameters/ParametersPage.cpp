#include "ParametersPage.h"

#include "Ombrel_PRG.h"
#include "TextCodec.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TParametersPage::TParametersPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TParametersPage") {
    Build();
}

void TParametersPage::Build() {
    auto* page = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    page->addLayout(left, 1);
    page->addLayout(right, 1);
    auto combo = [](const char* name) { return Named(new QComboBox, name); };
    auto edit = [](const char* name) { return Named(new QLineEdit, name); };

    auto* main = new QGroupBox;
    auto* mainRows = new QFormLayout(main);
    TcmbxPV_transfer_func = combo("TcmbxPV_transfer_func");
    TcmbxVarSlot0 = combo("TcmbxVarSlot0");
    TcmbxVarSlot1 = combo("TcmbxVarSlot1");
    TcmbxVarSlot2 = combo("TcmbxVarSlot2");
    TcmbxVarSlot3 = combo("TcmbxVarSlot3");
    TlblProfile = Named(new QLabel("Профиль:"), "TlblProfile");
    TcmbxProfile = combo("TcmbxProfile");
    mainRows->addRow(TlblProfile, TcmbxProfile);
    mainRows->addRow(TcmbxPV_transfer_func);
    mainRows->addRow(TcmbxVarSlot0);
    mainRows->addRow(TcmbxVarSlot1);
    mainRows->addRow(TcmbxVarSlot2);
    mainRows->addRow(TcmbxVarSlot3);
    left->addWidget(main);

    TgrbxDescriptionSensor = Named(new QGroupBox, "TgrbxDescriptionSensor");
    auto* sensorRows = new QFormLayout(TgrbxDescriptionSensor);
    TcmbxDeviceType = combo("TcmbxDeviceType");
    TcmbxSchemeConnectType = combo("TcmbxSchemeConnectType");
    TcmbxHCXType = combo("TcmbxHCXType");
    TcmbxSensorType = combo("TcmbxSensorType");
    sensorRows->addRow("Тип датчика", TcmbxDeviceType);
    sensorRows->addRow(TcmbxSchemeConnectType);
    sensorRows->addRow(TcmbxHCXType);
    sensorRows->addRow(TcmbxSensorType);
    left->addWidget(TgrbxDescriptionSensor);
    left->addStretch(1);

    TgrbxPolarityCameras = Named(new QGroupBox, "TgrbxPolarityCameras");
    right->addWidget(TgrbxPolarityCameras);
    TgrbxPeakDetector = Named(new QGroupBox, "TgrbxPeakDetector");
    auto* peakRows = new QFormLayout(TgrbxPeakDetector);
    TedaPressureSensorDown = edit("TedaPressureSensorDown");
    TedaPressureSensorUp = edit("TedaPressureSensorUp");
    TedaPressureConversionDown = edit("TedaPressureConversionDown");
    TedaPressureConversionUp = edit("TedaPressureConversionUp");
    TedaTempSensorDown = edit("TedaTempSensorDown");
    TedaTempSensorUp = edit("TedaTempSensorUp");
    TedaTempDeviceUp = edit("TedaTempDeviceUp");
    for (QLineEdit* e :
         {TedaPressureSensorDown, TedaPressureSensorUp, TedaPressureConversionDown,
          TedaPressureConversionUp, TedaTempSensorDown, TedaTempSensorUp, TedaTempDeviceUp})
        peakRows->addRow(e);
    right->addWidget(TgrbxPeakDetector);
    right->addStretch(1);
}

void TParametersPage::FillValueCombos(const QStringList& sensorNames) {
    // A device object of its own, for its value tables only.
    CHARTDevice device;
    FillFromTable(TcmbxPV_transfer_func, device.FTransferFunctions.size(),
                  [&](uint32_t i) { return device.TransferFunctionIndexToText(i); });
    FillUnitCombos(0);
    const QString unit32 = FromCp1251(device.UnitCodeToText(32));
    for (QComboBox* combo : {TcmbxVarSlot1, TcmbxVarSlot2}) {
        combo->addItem(unit32);
        combo->setCurrentIndex(-1);
    }
    FillFromTable(TcmbxSchemeConnectType, device.FConnectionSchemes.size(),
                  [&](uint32_t i) { return device.ConnectionSchemeIndexToText(i); });
    FillFromTable(TcmbxHCXType, device.FSensorCharacteristics.size(),
                  [&](uint32_t i) { return device.SensorCharacteristicIndexToText(i); });
    FillFromTable(TcmbxSensorType, device.FSensorTypes.size(),
                  [&](uint32_t i) { return device.SensorTypeIndexToText(i); });
    TcmbxDeviceType->addItems(sensorNames);
    TcmbxDeviceType->setCurrentIndex(-1);
}

void TParametersPage::FormCreate() {
    TgrbxPeakDetector->hide();
    for (QLineEdit* edit :
         {TedaPressureSensorDown, TedaPressureSensorUp, TedaPressureConversionDown,
          TedaPressureConversionUp, TedaTempSensorDown, TedaTempSensorUp, TedaTempDeviceUp})
        edit->setEnabled(false);
    TgrbxPolarityCameras->hide();
    TgrbxDescriptionSensor->hide();
}

// Types with a unit list of their own are filled by the model's list; every
// other type, 0 among them, gets all rows of the unit table in each box.
void TParametersPage::FillUnitCombos(int) {
    CHARTDevice device;
    QStringList units;
    for (uint32_t i = 0; i < device.FUnits.size(); ++i)
        units << FromCp1251(device.UnitIndexToText(i));
    for (QComboBox* combo : {TcmbxVarSlot0, TcmbxVarSlot1, TcmbxVarSlot2, TcmbxVarSlot3}) {
        combo->clear();
        combo->addItems(units);
        combo->setCurrentIndex(-1);
    }
}
