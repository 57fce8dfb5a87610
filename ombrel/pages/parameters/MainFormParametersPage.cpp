// The controls of the Parameters, Specific and relay tabs that the main
// window's start-up prepares. The pages' own issues complete them.
#include "Ombrel_PRG.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same pointer, so a control can be made, named and stored in
// one expression. The name goes through Latin-1, so it must be plain ASCII.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The combo is made without a parent; adding it to a layout that sits on a widget gives it that
// widget as its parent.
QComboBox* Combo(const char* name) {
    return Named(new QComboBox, name);
}
// Makes an unparented line edit, named like Combo's combos, for a page layout to adopt.
QLineEdit* Edit(const char* name) {
    return Named(new QLineEdit, name);
}

} // namespace

// Lays out the main window's own copies of the Parameters controls on TtbshtDeviceParameters: two
// columns of equal stretch, sensor choices on the left and peak and measured values on the right.
// Most combos go in rows without captions, so only the profile and the sensor type carry a label.
void TTMainForm::BuildParametersPage() {
    auto* page = new QHBoxLayout(TtbshtDeviceParameters);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    // The equal stretch factors of 1 keep the two columns the same width as the tab resizes.
    page->addLayout(left, 1);
    page->addLayout(right, 1);

    auto* main = new QGroupBox;
    auto* mainRows = new QFormLayout(main);
    TcmbxPV_transfer_func = Combo("TcmbxPV_transfer_func");
    TcmbxVarSlot0 = Combo("TcmbxVarSlot0");
    TcmbxVarSlot1 = Combo("TcmbxVarSlot1");
    TcmbxVarSlot2 = Combo("TcmbxVarSlot2");
    TcmbxVarSlot3 = Combo("TcmbxVarSlot3");
    TlblProfile = Named(new QLabel("Профиль:"), "TlblProfile");
    TcmbxProfile = Combo("TcmbxProfile");
    // The profile row comes first, so it is the top row of the main group.
    mainRows->addRow(TlblProfile, TcmbxProfile);
    mainRows->addRow(TcmbxPV_transfer_func);
    mainRows->addRow(TcmbxVarSlot0);
    mainRows->addRow(TcmbxVarSlot1);
    mainRows->addRow(TcmbxVarSlot2);
    mainRows->addRow(TcmbxVarSlot3);
    left->addWidget(main);

    TgrbxDescriptionSensor = Named(new QGroupBox, "TgrbxDescriptionSensor");
    auto* sensorRows = new QFormLayout(TgrbxDescriptionSensor);
    TcmbxDeviceType = Combo("TcmbxDeviceType");
    TcmbxSchemeConnectType = Combo("TcmbxSchemeConnectType");
    TcmbxHCXType = Combo("TcmbxHCXType");
    TcmbxSensorType = Combo("TcmbxSensorType");
    sensorRows->addRow("Тип датчика", TcmbxDeviceType);
    sensorRows->addRow(TcmbxSchemeConnectType);
    sensorRows->addRow(TcmbxHCXType);
    sensorRows->addRow(TcmbxSensorType);
    left->addWidget(TgrbxDescriptionSensor);
    // The stretch takes the spare height, so the groups stay packed at the top of the column.
    left->addStretch(1);

    // The polarity group is only placed here; this function gives it no layout or contents.
    TgrbxPolarityCameras = Named(new QGroupBox, "TgrbxPolarityCameras");
    right->addWidget(TgrbxPolarityCameras);
    TgrbxPeakDetector = Named(new QGroupBox, "TgrbxPeakDetector");
    auto* peakRows = new QFormLayout(TgrbxPeakDetector);
    TedaPressureSensorDown = Edit("TedaPressureSensorDown");
    TedaPressureSensorUp = Edit("TedaPressureSensorUp");
    TedaPressureConversionDown = Edit("TedaPressureConversionDown");
    TedaPressureConversionUp = Edit("TedaPressureConversionUp");
    TedaTempSensorDown = Edit("TedaTempSensorDown");
    TedaTempSensorUp = Edit("TedaTempSensorUp");
    TedaTempDeviceUp = Edit("TedaTempDeviceUp");
    // The list sets the row order: pressures first, then the sensor and device temperatures.
    for (QLineEdit* e :
         {TedaPressureSensorDown, TedaPressureSensorUp, TedaPressureConversionDown,
          TedaPressureConversionUp, TedaTempSensorDown, TedaTempSensorUp, TedaTempDeviceUp})
        peakRows->addRow(e);
    right->addWidget(TgrbxPeakDetector);
    auto* measured = new QHBoxLayout;
    TedaMeasurePV_Val = Edit("TedaMeasurePV_Val");
    TlblDiapValueEngCode = Named(new QLabel, "TlblDiapValueEngCode");
    // The value edit has stretch 1 and the engineering-unit label keeps its natural width, so the
    // unit sits at the right edge.
    measured->addWidget(TedaMeasurePV_Val, 1);
    measured->addWidget(TlblDiapValueEngCode);
    right->addLayout(measured);
    right->addStretch(1);
}

// Fills TtbshtDeviceParametersSpecific with two columns: current output, root linearization and
// indication on the left; protection, calibration and the status and reed-switch groups on the
// right.
void TTMainForm::BuildSpecificPage() {
    auto* page = new QHBoxLayout(TtbshtDeviceParametersSpecific);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    page->addLayout(left, 1);
    page->addLayout(right, 1);

    auto* output = new QGroupBox;
    auto* outputRows = new QFormLayout(output);
    TcmbxCurrentOutType = Combo("TcmbxCurrentOutType");
    TcmbxCurrentErrorLevel = Combo("TcmbxCurrentErrorLevel");
    TlblHoldType = Named(new QLabel, "TlblHoldType");
    TcmbxHoldType = Combo("TcmbxHoldType");
    TlblHoldDuration = Named(new QLabel, "TlblHoldDuration");
    TedaHoldDuration = Edit("TedaHoldDuration");
    outputRows->addRow(TcmbxCurrentOutType);
    outputRows->addRow(TcmbxCurrentErrorLevel);
    // The hold type and hold duration rows keep their labels in named members, so each caption can
    // be reached apart from its field.
    outputRows->addRow(TlblHoldType, TcmbxHoldType);
    outputRows->addRow(TlblHoldDuration, TedaHoldDuration);
    left->addWidget(output);

    auto* sqrt = new QGroupBox;
    auto* sqrtRows = new QFormLayout(sqrt);
    TcmbxLinearization = Combo("TcmbxLinearization");
    TcmbxThresholdCutoff = Combo("TcmbxThresholdCutoff");
    sqrtRows->addRow(TcmbxLinearization);
    sqrtRows->addRow(TcmbxThresholdCutoff);
    left->addWidget(sqrt);

    auto* indication = new QGroupBox;
    auto* indicationRows = new QFormLayout(indication);
    TcmbxIndicationRegime = Combo("TcmbxIndicationRegime");
    TcmbxNumberOfSign = Combo("TcmbxNumberOfSign");
    indicationRows->addRow(TcmbxIndicationRegime);
    indicationRows->addRow(TcmbxNumberOfSign);
    left->addWidget(indication);
    left->addStretch(1);

    auto* protection = new QGroupBox;
    auto* protectionRows = new QFormLayout(protection);
    TcmbxWriteProtection = Combo("TcmbxWriteProtection");
    TcmbxMagneticReed = Combo("TcmbxMagneticReed");
    TcmbxButton = Combo("TcmbxButton");
    protectionRows->addRow(TcmbxWriteProtection);
    // The two zeroing combos get fixed captions, while the write-protection combo has none.
    protectionRows->addRow("Обнуление от геркона", TcmbxMagneticReed);
    protectionRows->addRow("Обнуление от кнопки", TcmbxButton);
    right->addWidget(protection);

    TgrbxCalibrationKXC = Named(new QGroupBox(" Калибровка КХС "), "TgrbxCalibrationKXC");
    // A grid inside the calibration group holds the start and stop buttons.
    auto* kxcCell = new QGridLayout(TgrbxCalibrationKXC);
    TspbCalibrationKXCStart = Named(new QPushButton, "TspbCalibrationKXCStart");
    TspbCalibrationKXCStop = Named(new QPushButton, "TspbCalibrationKXCStop");
    kxcCell->addWidget(TspbCalibrationKXCStart, 0, 0);
    // Both buttons are placed in cell (0, 0), so they take the same spot in the group.
    kxcCell->addWidget(TspbCalibrationKXCStop, 0, 0);
    right->addWidget(TgrbxCalibrationKXC);

    // The detailed-status group gets a title but no layout or contents here.
    TgrbxDetailedStatusORN47KR =
        Named(new QGroupBox("Дополнительный статус"), "TgrbxDetailedStatusORN47KR");
    right->addWidget(TgrbxDetailedStatusORN47KR);
    TgrbxReedSwitchORN47KR = Named(new QGroupBox, "TgrbxReedSwitchORN47KR");
    auto* reedRow = new QHBoxLayout(TgrbxReedSwitchORN47KR);
    TcmbxBlockingReedSwitchORN47KR = Combo("TcmbxBlockingReedSwitchORN47KR");
    reedRow->addWidget(TcmbxBlockingReedSwitchORN47KR);
    right->addWidget(TgrbxReedSwitchORN47KR);
    right->addStretch(1);
}

// Builds the relay tab as one group of four caption-less combos, with a stretch below so the group
// stays at the top.
void TTMainForm::BuildRelayPage() {
    auto* page = new QVBoxLayout(TtbshtRelay);
    auto* relay = new QGroupBox;
    auto* rows = new QFormLayout(relay);
    TcmbxRelayTestMode = Combo("TcmbxRelayTestMode");
    TcmbxRelaySetType = Combo("TcmbxRelaySetType");
    TcmbxRelaySetAction = Combo("TcmbxRelaySetAction");
    TcmbxRelayErrAction = Combo("TcmbxRelayErrAction");
    rows->addRow(TcmbxRelayTestMode);
    rows->addRow(TcmbxRelaySetType);
    rows->addRow(TcmbxRelaySetAction);
    rows->addRow(TcmbxRelayErrAction);
    page->addWidget(relay);
    page->addStretch(1);
}
