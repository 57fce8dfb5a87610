// The write of the Parameters page: the button's handler, the writers of the
// two groups and the unit place; the steps' decisions are in
// ParametersWrite.h.
#include "ParametersPage.h"

#include "DeviceAction.h"
#include "MessageBoxCentered.h"
#include "NumberFormat.h"
#include "Ombrel_PRG.h"
#include "TextCodec.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Shown on status panel 3 while an announced command runs.
const char* const kWriteStatus = "Запись параметров";

} // namespace

// The checks run in this order, and any failure ends the click before the page is locked: the
// exchange is idle, a slot is selected, a read was made in this selection, and the units match the
// sensor.
void TParametersPage::TsbDeviceParametersWriteParametresClick() {
    UseDecimalPoint();
    if (!Form.CheckExchangeIdle())
        return;
    const uint8_t slot = Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount)
        return;
    // A page that no read in this selection filled is not written.
    if (!FReads.Of(slot, Form.SelectionNumber())) {
        ReportNotRead();
        return;
    }
    if (!CheckUnitsMatchSensor(slot))
        return;
    LockParametersPage();
    // The device ID chooses the temperature writer, with 8 steps, over the pressure writer, with
    // 4.
    if (ombrel::IsTemperatureDeviceType(Form.Device(slot).GetDevID()))
        WriteTemperatureParameters(slot);
    else
        WritePressureParameters(slot);
    // The status panel is cleared before the page unlocks, whatever the write did.
    Form.TMainFormStatusBar->setPanelText(3, QString());
    UnlockParametersPage();
}

void TParametersPage::WritePressureParameters(uint8_t slot) {
    WriteParameters(slot, false);
}

void TParametersPage::WriteTemperatureParameters(uint8_t slot) {
    WriteParameters(slot, true);
}

// This identity goes to the unit helpers and the step functions: the device ID, the universal
// revision and the revision variants.
ombrel::ParametersIdentity TParametersPage::Identity(uint8_t slot) {
    CHARTDevice& device = Form.Device(slot);
    return {device.GetDevID(), device.FUniqueIdentifier.universalRev, Variants()};
}

uint8_t TParametersPage::GetUnits(uint8_t slot, int index) {
    return ombrel::GetUnits(ombrel::LastReadOf(Form.Device(slot)), Identity(slot), index);
}

// A read-modify-write of the last-read values kept on the device object: a copy is changed and
// then stored back.
void TParametersPage::SetUnits(uint8_t slot, int index, uint8_t code) {
    ombrel::ParametersLastRead last = ombrel::LastReadOf(Form.Device(slot));
    ombrel::SetUnits(last, Identity(slot), index, code);
    ombrel::StoreLastRead(Form.Device(slot), last);
}

// Each combo's text becomes a code through the device's tables. The scheme always goes through the
// C1025 table, whichever table the type uses.
ombrel::ParametersPageCodes TParametersPage::PageCodes(const CHARTDevice& device) {
    auto text = [](const QComboBox* combo) { return ToCp1251(combo->currentText()); };
    ombrel::ParametersPageCodes page;
    const QComboBox* units[4] = {TcmbxVarSlot0, TcmbxVarSlot1, TcmbxVarSlot2, TcmbxVarSlot3};
    for (std::size_t i = 0; i < 4; ++i)
        page.units[i] = device.UnitTextToCode(text(units[i]));
    page.transferFunction = device.TransferFunctionTextToCode(text(TcmbxPV_transfer_func));
    page.polarity = device.SensorPolarityTextToCode(text(TcmbxPolarityCameras));
    page.profile = device.ProfileTextToCode(text(TcmbxProfile));
    // "нет" shares its code with the first input type: it is no input type.
    if (TcmbxSensorType->currentText() != QStringLiteral("нет"))
        page.sensorType = device.SensorTypeTextToCode(text(TcmbxSensorType));
    page.characteristic = device.SensorCharacteristicTextToCode(text(TcmbxHCXType));
    page.tableBSensor = Form.SensorCodeOfName(text(TcmbxDeviceType));
    page.scheme = device.ConnectionSchemeC1025TextToCode(text(TcmbxSchemeConnectType));
    // The cutoff is FFlowLevelShown's kept value when ValueOf yields one for the spin box's text;
    // otherwise it is the spin box's own value.
    page.cutoff = FFlowLevelShown.ValueOf(kShownCutoff, QString::number(TSpinCutoff->value()))
                      .value_or(static_cast<float>(TSpinCutoff->value()));
    return page;
}

std::optional<float> TParametersPage::NumberToWrite(ombrel::ParamsNumber field, QLineEdit* edit,
                                                    uint8_t profile) {
    using ombrel::ParamsNumber;
    // Fields from Hysteresis on, which are edits 9 to 14 in WriteParameters, may take a value kept
    // in FFlowLevelShown. Plo under profile 1 writes the kept device value whatever the edit
    // shows.
    if (field >= ParamsNumber::Hysteresis) {
        const std::size_t shown = ShownIndex(field);
        if (field == ParamsNumber::Plo && profile == 1)
            if (const std::optional<float> plo = FFlowLevelShown.Value(shown))
                return plo;
        if (const std::optional<float> value = FFlowLevelShown.ValueOf(shown, edit->text()))
            return value;
    }
    // Otherwise the edit's text is parsed, and a text that is no number gives nullopt.
    float value = 0;
    if (Form.ReadFloatFromEdit(edit, value))
        return value;
    return std::nullopt;
}

void TParametersPage::WriteParameters(uint8_t slot, bool temperature) {
    // The writer's own guard: messages ran since the button's. A port that
    // does not open is reported, and nothing is sent.
    TDeviceAction action(
        Form, DeviceActionOptions().Target(slot).Steps(temperature ? 8 : 4).ReportConnectError());
    if (!action.Begin())
        return;
    if (!action.Connected()) {
        action.Finish();
        return;
    }
    CHARTDevice& device = action.Device();

    // The order matches ParamsNumber, because io.number and io.holds index this array by the
    // field's value: field 0 is the damping edit, and Hysteresis is the consumption hysteresis
    // edit.
    QLineEdit* const edits[] = {TedaPV_damping_value,
                                TedaPV_lower,
                                TedaPV_upper,
                                TedaSensorInfoLowerLimit,
                                TedaSensorInfoUpperLimit,
                                TedaSensorInfoMinSpan,
                                TedaRc0Impedance,
                                TedaWireImpedance,
                                TedaR0Impedance,
                                TEditHysteresisConsumption,
                                TeditMaxPhi,
                                TeditMinPlo,
                                TeditMaxFLoH,
                                TeditMaxLEvH,
                                TeditMinLEvL};
    const ombrel::ParametersPageCodes page = PageCodes(device);
    ombrel::ParamsWriteIo io;
    io.number = [&](ombrel::ParamsNumber field) {
        return NumberToWrite(field, edits[static_cast<std::size_t>(field)], page.profile);
    };
    // holds only checks whether the edit's text parses; it ignores the kept values that
    // NumberToWrite may use.
    io.holds = [&](ombrel::ParamsNumber field) {
        return ombrel::ParseFloatText(edits[static_cast<std::size_t>(field)]->text().toStdString())
            .has_value();
    };
    // A refused list shows an error box and moves the focus to the device type combo for the table
    // B sensor, or to the scheme combo otherwise.
    io.invalid = [&](ombrel::ParamsList list) {
        QComboBox* combo =
            list == ombrel::ParamsList::TableBSensor ? TcmbxDeviceType : TcmbxSchemeConnectType;
        MessageBoxCentered(&Form, "Неверные данные в выделенном поле.", "Ошибка", MB_ICONERROR);
        combo->setFocus();
    };
    // Each command number maps to one device call. Commands 44, 47, 1152 and 139, and block 4 of
    // 126, first set the device object's fields that their writer sends. An unknown number returns
    // 0.
    io.send = [&](const ombrel::ParamsCommand& c, const ombrel::ParametersLastRead& last) {
        auto run = [&c, &last](CHARTDevice& d) -> int32_t {
            const auto& v = c.values;
            switch (c.number) {
            case 179:
                return d.WriteDifferentialPressureSensorPolarity(c.code);
            case 51:
                return d.C51_WriteDynamicVariableAssignments(c.codes[0], c.codes[1], c.codes[2],
                                                             c.codes[3]);
            case 53:
                return d.WriteDeviceVariableUnits(c.variable, c.code);
            case 44:
                d.FDeviceVariables.Variables[0].unitsCode = c.code;
                return d.WritePrimaryVariableUnits();
            case 34:
                return d.C34_WritePrimaryVariableDampingValue(v[0]);
            case 47:
                d.FDeviceInformation.transferFunctionCode = c.code;
                return d.WritePrimaryVariableTransferFunction();
            case 35:
                return d.C35_WritePrimaryVariableRangeValues(c.code, v[0], v[1]);
            case 171:
                return d.C171_WriteFlowCutoffHysteresis(v[0], v[1]);
            case 169:
                return d.C169_WriteBasicParametersFlowLevel(v[0], v[1], v[2], v[3], v[4]);
            case 140:
                return d.C140_WriteSensorLimits_Params(v[0], v[1], v[2]);
            case 1152:
                d.FSensorParameters1025 = {c.codes[0], c.codes[1]};
                return d.WriteSensorParameters1152();
            case 126:
                if (c.block == 4) {
                    d.FSensorType = c.code;
                    return d.WriteCalibrCoeffSensorType();
                }
                // Any other block of 126 sends block 5 as the last-read values hold it.
                std::copy(last.block5.begin(), last.block5.end(), std::begin(d.FCalibrCoeffBlock5));
                return d.WriteCalibrCoeffBlock5();
            case 139:
                d.FSensorParameters = last.sensor;
                return d.WriteSensorParameters();
            case 161:
                return d.C161_WriteTwoWireResistance(v[0]);
            default:
                return 0;
            }
        };
        if (c.announce)
            Form.TMainFormStatusBar->setPanelText(3, kWriteStatus);
        // Commands marked always go through Always; the rest go through Command.
        const bool ok = c.always ? action.Always(run) : action.Command(run);
        if (c.announce)
            Form.TMainFormStatusBar->setPanelText(3, QString());
        return ok;
    };

    // The device object holds the last-read values; the steps keep them in
    // step with what the device accepted.
    ombrel::ParametersLastRead last = ombrel::LastReadOf(device);
    // The read mask for this selection is passed to the steps together with the page codes and the
    // last-read values.
    const uint32_t reads = FReads.Of(slot, Form.SelectionNumber());
    const ombrel::ParamsWriteOutcome outcome =
        temperature ? ombrel::WriteTemperatureSteps(page, last, Identity(slot), reads, io)
                    : ombrel::WritePressureSteps(page, last, Identity(slot), reads, io);
    // The last-read values are stored back whatever the outcome.
    ombrel::StoreLastRead(device, last);
    // A failure stays a failure, even after a later command went well.
    if (!outcome.ok)
        action.Fail();
    const bool ok = action.Finish();

    // A failed command or a list's refusal has shown its own box; nothing
    // follows it. Otherwise entries left out for want of a read are said,
    // also beside what was written, and a write that sent nothing says so
    // even when the more-status check then failed.
    if (!outcome.ok)
        return;
    // The written and unread entries are reported. The page is read again only when something was
    // written and Finish reported success.
    ReportWriteEnd(outcome.written, outcome.unread);
    if (outcome.written && ok)
        TsbDeviceParametersReadParametresClick();
}
