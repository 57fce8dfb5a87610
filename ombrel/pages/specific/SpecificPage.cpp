#include "SpecificPage.h"

#include "IndicationModes.h"
#include "NumberFormat.h"
#include "Ombrel_PRG.h"
#include "TextCodec.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSpecificPage::TSpecificPage(TTMainForm& form, QWidget* sheet)
    : TDevicePage(form, sheet, "TSpecificPage") {
    Build();
}

void TSpecificPage::Build() {
    auto* page = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    page->addLayout(left, 1);
    page->addLayout(right, 1);
    auto combo = [](const char* name) { return Named(new QComboBox, name); };

    auto* output = new QGroupBox;
    auto* outputRows = new QFormLayout(output);
    TcmbxCurrentOutType = combo("TcmbxCurrentOutType");
    TcmbxCurrentErrorLevel = combo("TcmbxCurrentErrorLevel");
    TlblHoldType = Named(new QLabel, "TlblHoldType");
    TcmbxHoldType = combo("TcmbxHoldType");
    TlblHoldDuration = Named(new QLabel, "TlblHoldDuration");
    TedaHoldDuration = Named(new QLineEdit, "TedaHoldDuration");
    outputRows->addRow(TcmbxCurrentOutType);
    outputRows->addRow(TcmbxCurrentErrorLevel);
    outputRows->addRow(TlblHoldType, TcmbxHoldType);
    outputRows->addRow(TlblHoldDuration, TedaHoldDuration);
    left->addWidget(output);

    auto* sqrt = new QGroupBox;
    auto* sqrtRows = new QFormLayout(sqrt);
    TcmbxLinearization = combo("TcmbxLinearization");
    TcmbxThresholdCutoff = combo("TcmbxThresholdCutoff");
    sqrtRows->addRow(TcmbxLinearization);
    sqrtRows->addRow(TcmbxThresholdCutoff);
    left->addWidget(sqrt);

    auto* indication = new QGroupBox;
    auto* indicationRows = new QFormLayout(indication);
    TcmbxIndicationRegime = combo("TcmbxIndicationRegime");
    TcmbxNumberOfSign = combo("TcmbxNumberOfSign");
    indicationRows->addRow(TcmbxIndicationRegime);
    indicationRows->addRow(TcmbxNumberOfSign);
    left->addWidget(indication);
    left->addStretch(1);

    auto* protection = new QGroupBox;
    auto* protectionRows = new QFormLayout(protection);
    TcmbxWriteProtection = combo("TcmbxWriteProtection");
    TcmbxMagneticReed = combo("TcmbxMagneticReed");
    TcmbxButton = combo("TcmbxButton");
    protectionRows->addRow(TcmbxWriteProtection);
    protectionRows->addRow("Обнуление от геркона", TcmbxMagneticReed);
    protectionRows->addRow("Обнуление от кнопки", TcmbxButton);
    right->addWidget(protection);

    auto* measured = new QHBoxLayout;
    TedaMeasurePV_Val = Named(new QLineEdit, "TedaMeasurePV_Val");
    TlblDiapValueEngCode = Named(new QLabel, "TlblDiapValueEngCode");
    measured->addWidget(TedaMeasurePV_Val, 1);
    measured->addWidget(TlblDiapValueEngCode);
    right->addLayout(measured);

    TgrbxCalibrationKXC = Named(new QGroupBox(" Калибровка КХС "), "TgrbxCalibrationKXC");
    auto* kxcCell = new QGridLayout(TgrbxCalibrationKXC);
    TspbCalibrationKXCStart = Named(new QPushButton, "TspbCalibrationKXCStart");
    TspbCalibrationKXCStop = Named(new QPushButton, "TspbCalibrationKXCStop");
    kxcCell->addWidget(TspbCalibrationKXCStart, 0, 0);
    kxcCell->addWidget(TspbCalibrationKXCStop, 0, 0);
    right->addWidget(TgrbxCalibrationKXC);

    TgrbxDetailedStatusORN47KR =
        Named(new QGroupBox("Дополнительный статус"), "TgrbxDetailedStatusORN47KR");
    right->addWidget(TgrbxDetailedStatusORN47KR);
    TgrbxReedSwitchORN47KR = Named(new QGroupBox, "TgrbxReedSwitchORN47KR");
    auto* reedRow = new QHBoxLayout(TgrbxReedSwitchORN47KR);
    TcmbxBlockingReedSwitchORN47KR = combo("TcmbxBlockingReedSwitchORN47KR");
    reedRow->addWidget(TcmbxBlockingReedSwitchORN47KR);
    right->addWidget(TgrbxReedSwitchORN47KR);
    right->addStretch(1);
}

void TSpecificPage::FillValueCombos() {
    // A device object of its own, for its value tables only.
    CHARTDevice device;
    auto texts = [](QComboBox* combo, std::initializer_list<QString> items) {
        combo->addItems(QStringList(items));
        combo->setCurrentIndex(-1);
    };
    FillFromTable(TcmbxCurrentErrorLevel, device.FCurrentErrorLevels.size(),
                  [&](uint32_t i) { return device.CurrentErrorLevelIndexToText(i); });
    for (uint8_t code : {1, 3, 0, 2})
        TcmbxCurrentOutType->addItem(FromCp1251(device.OutputTypeCodeToText(code)));
    TcmbxCurrentOutType->setCurrentIndex(-1);
    FillFromTable(TcmbxIndicationRegime, device.FIndicationRegimes.size(),
                  [&](uint32_t i) { return device.IndicationRegimeIndexToText(i); });
    texts(TcmbxNumberOfSign, {"0", "1", "2", "3"});
    FillFromTable(TcmbxMagneticReed, device.FMagneticReedAccess.size(),
                  [&](uint32_t i) { return device.MagneticReedAccessIndexToText(i); });
    FillFromTable(TcmbxButton, device.FButtonAccess.size(),
                  [&](uint32_t i) { return device.ButtonAccessIndexToText(i); });
    texts(TcmbxWriteProtection, {"Выключена", "Включена"});
    auto numbers = [](QComboBox* combo, std::initializer_list<double> values) {
        for (double v : values)
            combo->addItem(QString::fromStdString(ombrel::FormatGeneral(v, 15, 0)));
        combo->setCurrentIndex(-1);
    };
    numbers(TcmbxLinearization, {0, 0.5, 1, 2, 3});
    numbers(TcmbxThresholdCutoff, {0, 0.25, 1, 2.25, 4});
}

void TSpecificPage::FormCreate() {
    TspbCalibrationKXCStop->setGeometry(TspbCalibrationKXCStart->geometry());
    TgrbxDetailedStatusORN47KR->hide();
    TgrbxReedSwitchORN47KR->hide();
    TcmbxBlockingReedSwitchORN47KR->clear();
    TcmbxBlockingReedSwitchORN47KR->addItems({"Разблокирован", "Заблокирован"});
    TcmbxBlockingReedSwitchORN47KR->setCurrentIndex(-1);
    TcmbxHoldType->setEnabled(false);
    TedaHoldDuration->setEnabled(false);
    TlblHoldType->setEnabled(false);
    TlblHoldDuration->setEnabled(false);
}

// The modes of the two-relay device's indicator for a measurement profile;
// nothing is selected (the page's read selects the device's mode).
void TSpecificPage::FillIndicationModes(uint8_t profile) {
    TcmbxIndicationRegime->clear();
    CHARTDevice device;
    for (uint32_t row : ombrel::IndicationModeRows(profile, Form.VoltageOutput()))
        TcmbxIndicationRegime->addItem(FromCp1251(device.IndicationRegimeExtendedIndexToText(row)));
    TcmbxIndicationRegime->setCurrentIndex(-1);
}

void TSpecificPage::ShowTrimMeasurement(uint8_t slot) {
    const CHARTDevice& device = Form.Device(slot);
    TedaMeasurePV_Val->setText(
        QString::fromStdString(TTMainForm::FormatFloatValue(false, 6, 6, device.FPolledPV)));
    TlblDiapValueEngCode->setText(FromCp1251(device.UnitCodeToText(device.FPolledPVUnits)));
}

void TSpecificPage::TsbTransducerTrimProcedureStopClick() {}

void TSpecificPage::TsbTransducerDiapProcedureStopClick() {
    Form.StopExchangeThread();
}
