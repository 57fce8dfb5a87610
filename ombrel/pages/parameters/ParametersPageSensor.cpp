// The Parameters page's sensor inputs: the handlers of the four sensor
// combos, which inputs the chosen sensor opens and the nominal values it
// writes, and the PV unit an input type takes. Their decisions are in
// ParametersSensor.h; nothing here talks to the device.
#include "ParametersPage.h"
#include "ParametersSensor.h"

#include "Ombrel_PRG.h"
#include "TextCodec.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// Each of the four sensor combos' handlers reruns the whole update, so the open inputs and the
// nominal values follow whichever combo changed last.
void TParametersPage::TcmbxDeviceTypeChange() {
    UpdateSensorControls();
}
void TParametersPage::TcmbxSchemeConnectTypeChange() {
    UpdateSensorControls();
}
void TParametersPage::TcmbxSensorTypeChange() {
    UpdateSensorControls();
}
void TParametersPage::TcmbxHCXTypeChange() {
    UpdateSensorControls();
}

void TParametersPage::UpdateSensorControls() {
    // The guard resets the form's SensorEditsFilled flag to 0 on every way out, the early return
    // at the slot check included. A nonzero flag therefore holds back the nominal values for this
    // one update only.
    struct ClearFlag {
        int32_t& filled;
        ~ClearFlag() { filled = 0; }
    } clearFlag{Form.SensorEditsFilled()};
    // Every input is closed first. Only those that SensorInputsFor opens below end up enabled, and
    // a line with no sensor code keeps them all closed.
    DisableSensorControls();
    const uint8_t code = Form.SensorCodeOfName(ToCp1251(TcmbxDeviceType->currentText()));
    // A line without a device has no tables to look in: the inputs stay
    // closed.
    const uint8_t slot = Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount)
        return;
    CHARTDevice& device = Form.Device(slot);
    const uint32_t type = Form.DeviceTypeOf(slot);
    // Table B types use the C1025 scheme table both to read the chosen scheme's code and to
    // rebuild the scheme list.
    const bool tableB = ombrel::IsSensorTableBDeviceType(type);
    const ombrel::SensorTable table = tableB ? ombrel::SensorTable::B : ombrel::SensorTable::A;
    const std::string schemeText = ToCp1251(TcmbxSchemeConnectType->currentText());
    const uint8_t scheme = tableB ? device.ConnectionSchemeC1025TextToCode(schemeText)
                                  : device.ConnectionSchemeTextToCode(schemeText);
    const bool extended = ExtendedSensorSet != 0;

    if (code != ombrel::kNoCode) {
        // The scheme list anew; the choice stays where the list still has it.
        const int chosen = TcmbxSchemeConnectType->currentIndex();
        {
            // The rows come from a local CHARTDevice, not from the selected slot's device object.
            CHARTDevice tables;
            TcmbxSchemeConnectType->clear();
            const std::size_t rows =
                tableB ? tables.FConnectionSchemesC1025.size() : tables.FConnectionSchemes.size();
            for (uint32_t i = 0; i < rows; ++i)
                TcmbxSchemeConnectType->addItem(
                    FromCp1251(tableB ? tables.ConnectionSchemeC1025IndexToText(i)
                                      : tables.ConnectionSchemeIndexToText(i)));
        }
        constexpr uint8_t kLevelRow = 23;
        // With the extended set, sensor code 23 drops the list's second row, index 1.
        if (extended && code == kLevelRow)
            TcmbxSchemeConnectType->removeItem(1);
        // An index past the rebuilt list becomes -1, meaning no choice. For example, chosen 3 in a
        // list of 2 rows gives -1, and a chosen -1 stays -1.
        TcmbxSchemeConnectType->setCurrentIndex(chosen < TcmbxSchemeConnectType->count() ? chosen
                                                                                         : -1);

        const ombrel::SensorInputs open =
            ombrel::SensorInputsFor(table, code, scheme, UserSensorCode, extended);
        auto enable = [](QWidget* control) {
            control->setEnabled(true);
            SetControlColor(control, clWindow);
        };
        if (open.scheme)
            enable(TcmbxSchemeConnectType);
        if (open.wire)
            enable(TedaWireImpedance);
        if (open.rc0)
            enable(TedaRc0Impedance);
        if (open.description)
            for (QWidget* control :
                 {static_cast<QWidget*>(TcmbxSensorType), static_cast<QWidget*>(TcmbxHCXType),
                  static_cast<QWidget*>(TedaR0Impedance)})
                enable(control);
        // The pressure models' unlock leaves these edits read-only: what
        // opens them here makes them writable too.
        if (open.limits)
            for (QLineEdit* edit :
                 {TedaSensorInfoLowerLimit, TedaSensorInfoUpperLimit, TedaSensorInfoMinSpan}) {
                edit->setEnabled(true);
                edit->setReadOnly(false);
                // With limitsGrey the edits are enabled and writable but keep their current
                // colour.
                if (!open.limitsGrey)
                    SetControlColor(edit, clWindow);
            }

        // Nominal values are written only while the flag is 0. The input and characteristic codes
        // are read here, after the scheme list was rebuilt.
        if (Form.SensorEditsFilled() == 0) {
            const uint8_t input =
                device.SensorTypeTextToCode(ToCp1251(TcmbxSensorType->currentText()));
            const uint8_t characteristic =
                device.SensorCharacteristicTextToCode(ToCp1251(TcmbxHCXType->currentText()));
            const ombrel::SensorNominal n = ombrel::SensorNominalLimits(
                table, code, scheme, input, characteristic, UserSensorCode, extended);
            // The wire value is always written; every other field is written only when
            // SensorNominalLimits set it.
            TedaWireImpedance->setText(General(n.wire));
            if (n.commonRc0)
                TedaRc0Impedance->setText(General(*n.commonRc0));
            // The limits are emptied first. A sensor with no nominal lower or upper value leaves
            // them empty, and the PV range copied from them below is emptied too.
            TedaSensorInfoLowerLimit->clear();
            TedaSensorInfoUpperLimit->clear();
            switch (n.scheme) {
            case ombrel::SchemeAction::Keep:
                break;
            case ombrel::SchemeAction::Select:
                Form.SelectComboItemByText(
                    TcmbxSchemeConnectType,
                    FromCp1251(tableB ? device.ConnectionSchemeC1025CodeToText(n.schemeCode)
                                      : device.ConnectionSchemeCodeToText(n.schemeCode)));
                break;
            case ombrel::SchemeAction::Clear:
                Form.SelectComboItemByText(TcmbxSchemeConnectType, QString());
                break;
            case ombrel::SchemeAction::FirstItem:
                TcmbxSchemeConnectType->setCurrentIndex(0);
                break;
            }
            if (n.rebuildInputTypes)
                device.FillSensorTypes();
            if (n.input)
                Form.SelectComboItemByText(TcmbxSensorType,
                                           FromCp1251(device.SensorTypeCodeToText(*n.input)));
            if (n.unit)
                Form.SelectComboItemByText(TcmbxVarSlot0,
                                           FromCp1251(device.UnitCodeToText(*n.unit)));
            if (n.lower)
                TedaSensorInfoLowerLimit->setText(General(*n.lower));
            if (n.upper)
                TedaSensorInfoUpperLimit->setText(General(*n.upper));
            if (n.minSpan)
                TedaSensorInfoMinSpan->setText(General(*n.minSpan));
            if (n.r0)
                TedaR0Impedance->setText(General(*n.r0));
            if (n.rc0)
                TedaRc0Impedance->setText(General(*n.rc0));
            if (n.characteristic)
                Form.SelectComboItemByText(
                    TcmbxHCXType,
                    FromCp1251(device.SensorCharacteristicCodeToText(*n.characteristic)));
            // The PV range takes the limit edits' text as it ends up, whether nominal or empty.
            TedaPV_lower->setText(TedaSensorInfoLowerLimit->text());
            TedaPV_upper->setText(TedaSensorInfoUpperLimit->text());
        }
        // Table A picks a default unit from the input type and characteristic as the combos now
        // show them; the nominal values may have just changed those combos. That call also
        // refreshes the unit labels.
        if (!tableB)
            SelectDefaultUnitForInput(
                device.SensorTypeTextToCode(ToCp1251(TcmbxSensorType->currentText())),
                device.SensorCharacteristicTextToCode(ToCp1251(TcmbxHCXType->currentText())));
    }
    // Table B refreshes the unit labels directly, whether or not a sensor code was found.
    if (tableB)
        TcmbxVarSlot0Change();
}

void TParametersPage::SelectDefaultUnitForInput(uint8_t input, uint8_t characteristic) {
    // Before the parameters have been read, no unit is chosen and the labels are left as they are.
    if (!ParametersReadDone)
        return;
    const uint8_t slot = Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount)
        return;
    // An input without a default unit keeps the PV unit as it is; the labels are refreshed either
    // way.
    if (const std::optional<uint8_t> unit = ombrel::DefaultUnitForInput(input, characteristic))
        Form.SelectComboItemByText(TcmbxVarSlot0,
                                   FromCp1251(Form.Device(slot).UnitCodeToText(*unit)));
    TcmbxVarSlot0Change();
}
