// The Parameters page's units and measurement profile: the unit lists, the
// unit and profile handlers (which talk to the two-relay device without the
// exchange guard: the page's lock keeps them apart from every other
// exchange) and the unit warnings. The sensor inputs are in
// ParametersPageSensor.cpp.
#include "ParametersPage.h"
#include "ParametersUnits.h"

#include "DeviceAction.h"
#include "MessageBoxCentered.h"
#include "OmbrelSettings.h"
#include "Ombrel_PRG.h"
#include "TextCodec.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <cstring>

namespace {

using ombrel::kTypeE330;

// The options of the unit and profile handlers' exchanges.
DeviceActionOptions UnitExchange() {
    // Unguarded: these handlers run under the page's lock instead of the exchange guard, and no
    // more-status check follows their commands.
    return DeviceActionOptions().Unguarded().MoreStatus(false);
}

} // namespace

// ------------------------------------------------------------ unit lists

// Types with a section of their own in Ombrel.ini get its units in the PV
// list; every other type, 0 among them, gets all rows of the unit table in
// each of the four lists.
void TParametersPage::FillUnitCombos(int deviceType) {
    CHARTDevice device;
    const auto type = static_cast<uint32_t>(deviceType);
    const ombrel::RevisionVariants variants = Variants();
    TcmbxVarSlot0->clear();
    // A null section means the type has no unit list of its own in Ombrel.ini.
    const char* section = ombrel::UnitCodeSectionOf(type, variants);
    if (section) {
        // kUnitWaterMetres is left out of the PV list for the types that LeavesOutWaterMetres
        // names.
        const bool leaveOut171 = ombrel::LeavesOutWaterMetres(type, variants);
        std::size_t list = 0;
        // The section must appear in kUnitCodeSections. Its index there picks the matching list in
        // Form.UnitCodeLists().
        while (std::strcmp(ombrel::kUnitCodeSections[list], section) != 0)
            ++list;
        // Codes keep the list's order. Each code's text is found by scanning the unit table, and a
        // code the table lacks adds no row.
        for (uint8_t code : Form.UnitCodeLists()[list]) {
            if (leaveOut171 && code == ombrel::kUnitWaterMetres)
                continue;
            for (uint32_t row = 0; row < device.FUnits.size(); ++row) {
                if (device.UnitIndexToCode(row) == code) {
                    TcmbxVarSlot0->addItem(FromCp1251(device.UnitIndexToText(row)));
                    break;
                }
            }
        }
    } else {
        QStringList units;
        for (uint32_t row = 0; row < device.FUnits.size(); ++row)
            units << FromCp1251(device.UnitIndexToText(row));
        TcmbxVarSlot0->addItems(units);
        // The SV, TV and QV lists are refilled only in this branch; the section branch leaves them
        // as they were.
        for (QComboBox* combo : {TcmbxVarSlot1, TcmbxVarSlot2, TcmbxVarSlot3}) {
            combo->clear();
            combo->addItems(units);
            combo->setCurrentIndex(-1);
        }
    }
    // The PV list ends with no unit chosen.
    TcmbxVarSlot0->setCurrentIndex(-1);
}

// Each of the four lists gets the unit codes that VariableUnitCodes gives for its variable code,
// in that order, and its first entry is chosen.
void TParametersPage::FillVariableUnitLists(uint8_t pv, uint8_t sv, uint8_t tv, uint8_t qv) {
    CHARTDevice device;
    const std::pair<QComboBox*, uint8_t> lists[] = {
        {TcmbxVarSlot0, pv}, {TcmbxVarSlot1, sv}, {TcmbxVarSlot2, tv}, {TcmbxVarSlot3, qv}};
    for (const auto& [combo, variable] : lists) {
        combo->clear();
        for (uint8_t unit : ombrel::VariableUnitCodes(variable))
            combo->addItem(FromCp1251(device.UnitCodeToText(unit)));
        combo->setCurrentIndex(0);
    }
}

// ---------------------------------------------------------- unit changes

void TParametersPage::TcmbxVarSlot0Change() {
    // The unit's text goes onto the labels beside the PV range and the sensor limits, with a
    // tooltip on these five.
    const QString unit = TcmbxVarSlot0->currentText();
    for (QLabel* label : {TlblPV_lower_EngCode, TlblPV_upper_EngCode, TlblSensorInfoLowerLimitUnit,
                          TlblSensorInfoUpperLimitUnit, TlblSensorInfoMinSpanUnit}) {
        label->setText(unit);
        label->setToolTip(unit);
    }
    for (QLabel* label : {TlblUnitPressureSensorDown, TlblUnitPressureSensorUp,
                          TlblUnitPressureConversionDown, TlblUnitPressureConversionUp})
        label->setText(unit);

    // The label updates above happen for every type. Conversion and the profile labels need a
    // selected slot of a pressure-list type.
    const uint8_t slot = Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount)
        return;
    CHARTDevice& device = Form.Device(slot);
    const uint32_t type = Form.DeviceTypeOf(slot);
    if (!ombrel::IsPressureListType(type, Variants()))
        return;

    // The range and limits are converted as the page shows them.
    const uint8_t code = device.UnitTextToCode(ToCp1251(unit));
    uint8_t& last = Form.LastPvUnitCode();
    // Conversion runs only when the old and new units are both pressure units and differ. A switch
    // to a non-pressure unit leaves last unchanged, so the sequence pressure unit A, then a
    // non-pressure unit, then pressure unit B converts the values from A to B.
    if (code != last && ombrel::PressureUnitIndex(code) != ombrel::kNoPressureUnit &&
        ombrel::PressureUnitIndex(last) != ombrel::kNoPressureUnit) {
        S_DeviceInformation& info = device.FDeviceInformation;
        S_TransducerInformation& limits = device.FTransducerInformation;
        // The records are packed: each value is converted in a copy.
        float values[5] = {info.lowerRangeValue, info.upperRangeValue, limits.lowerLimit,
                           limits.upperLimit, limits.minimumSpan};
        QLineEdit* edits[5] = {TedaPV_lower, TedaPV_upper, TedaSensorInfoLowerLimit,
                               TedaSensorInfoUpperLimit, TedaSensorInfoMinSpan};
        for (int i = 0; i < 5; ++i) {
            ombrel::ConvertShownPressure(values[i], last, code);
            edits[i]->setText(General(values[i]));
        }
        // The converted numbers go back into the device's records, so the next unit change starts
        // from them.
        info.lowerRangeValue = values[0];
        info.upperRangeValue = values[1];
        limits.lowerLimit = values[2];
        limits.upperLimit = values[3];
        limits.minimumSpan = values[4];
        last = code;
    }

    // The profile labels and the QV labels are kept only for E330.
    if (type != kTypeE330)
        return;
    const uint8_t profile = device.ProfileTextToCode(ToCp1251(TcmbxProfile->currentText()));
    // Profile 1 puts the unit on TlblMaxFLoHCode and profile 2 on the two level labels; any other
    // profile changes neither.
    if (profile == 1) {
        TlblMaxFLoHCode->setText(unit);
    } else if (profile == 2) {
        TlblMinLEvLCode->setText(unit);
        TlblMinLEvHCode->setText(unit);
    }
    // If Begin fails, the assignment read and Finish are both skipped.
    TDeviceAction action(Form, UnitExchange());
    if (!action.Begin())
        return;
    uint8_t pv = 0, sv = 0, tv = 0, qv = 0;
    // Sent whether the port opened or not: the check reports a closed port.
    if (action.Always([&](CHARTDevice& d) {
            return d.C50_ReadDynamicVariableAssignments(&pv, &sv, &tv, &qv);
        }) &&
        pv != 0 && qv == 0) {
        TlblMinPloCode->setText(TcmbxVarSlot3->currentText());
        TlblMaxPhiCode->setText(TcmbxVarSlot3->currentText());
    }
    action.Finish();
}

void TParametersPage::TcmbxVarSlot3Change() {
    // Only E330 lines read the assignments here, and the page stays locked around the whole
    // exchange.
    const uint8_t slot = Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount || Form.DeviceTypeOf(slot) != kTypeE330)
        return;
    LockParametersPage();
    {
        TDeviceAction action(Form, UnitExchange());
        if (action.Begin()) {
            uint8_t pv = 0, sv = 0, tv = 0, qv = 0;
            if (action.Always([&](CHARTDevice& d) {
                    return d.C50_ReadDynamicVariableAssignments(&pv, &sv, &tv, &qv);
                }) &&
                pv != 0 && qv == 0) {
                const QString unit = TcmbxVarSlot3->currentText();
                TlblMinPloCode->setText(unit);
                TlblMaxPhiCode->setText(unit);
                const uint8_t code = action.Device().UnitTextToCode(ToCp1251(unit));
                uint8_t& last = Form.LastQvUnitCode();
                // The edits are read in order, so when Plo does not parse, Phi is never read.
                float plo = 0, phi = 0;
                // Plo and Phi are converted as typed; a text that is no
                // number is shown as wrong and nothing is converted.
                if (code != last && ombrel::PressureUnitIndex(code) != ombrel::kNoPressureUnit &&
                    ombrel::PressureUnitIndex(last) != ombrel::kNoPressureUnit &&
                    Form.ReadFloatFromEdit(TeditMinPlo, plo) &&
                    Form.ReadFloatFromEdit(TeditMaxPhi, phi)) {
                    ombrel::ConvertShownPressure(plo, last, code);
                    ombrel::ConvertShownPressure(phi, last, code);
                    // Both edits are rewritten with three decimals.
                    TeditMinPlo->setText(Fixed(3, plo));
                    TeditMaxPhi->setText(Fixed(3, phi));
                    // The flow profile shows no Plo: the device's own one,
                    // which the write gives back, goes into the new unit too.
                    const std::size_t shownPlo = ShownIndex(ombrel::ParamsNumber::Plo);
                    // Under profile 1 the kept device Plo is converted in double precision and
                    // kept again with the edit's new text. NumberToWrite then hands that kept
                    // value, not the edit, to the write.
                    if (pv == 1)
                        if (const std::optional<float> device = FFlowLevelShown.Value(shownPlo)) {
                            double wide = *device;
                            ombrel::ConvertPressureUnit(wide, ombrel::PressureUnitIndex(last),
                                                        ombrel::PressureUnitIndex(code));
                            FFlowLevelShown.Shown(shownPlo, TeditMinPlo->text(),
                                                  static_cast<float>(wide));
                        }
                    // last moves to the new unit only when a conversion ran, so a skipped
                    // conversion is tried again from the same unit on the next change.
                    last = code;
                }
            }
            action.Finish();
        }
    }
    UnlockParametersPage();
}

// ------------------------------------------------------ profile change

void TParametersPage::TcmbxProfileChange() {
    const uint8_t slot = Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount)
        return;
    QComboBox* const combos[] = {TcmbxProfile, TcmbxVarSlot0, TcmbxVarSlot1, TcmbxVarSlot2,
                                 TcmbxVarSlot3};
    // The five combos stay disabled during the exchange and are enabled again whatever its
    // outcome.
    for (QComboBox* combo : combos)
        combo->setEnabled(false);
    LockParametersPage();
    {
        TDeviceAction action(Form, UnitExchange());
        // Nothing is read unless Begin succeeds and the port is connected; Finish runs in either
        // case.
        if (action.Begin() && action.Connected()) {
            CHARTDevice& device = action.Device();
            // One C9 command reads device variables 0 to 4 with their status, and each variable's
            // unit code feeds ShowProfile.
            const uint8_t codes[5] = {0, 1, 2, 3, 4};
            S_DeviceVariableWithStatus variables[5]{};
            uint8_t extendedStatus = 0;
            uint32_t timeStamp = 0;
            const bool ok = action.Command([&](CHARTDevice& d) {
                return d.C9_ReadDeviceVariablesWStatus(5, codes, &extendedStatus, &timeStamp,
                                                       sizeof variables, variables);
            });
            const uint8_t profile = device.ProfileTextToCode(ToCp1251(TcmbxProfile->currentText()));
            // The lists are rebuilt with the profile as the PV variable code and 3, 4 and 0 for
            // SV, TV and QV, even when the read failed.
            FillVariableUnitLists(profile, 3, 4, 0);
            // Without the new profile's units the lists show no unit of the
            // device: a write leaves them out.
            if (!ok)
                FReads.Forget(slot, ombrel::ParamsUnit(0) | ombrel::ParamsUnit(1) |
                                        ombrel::ParamsUnit(2) | ombrel::ParamsUnit(3));
            if (ok) {
                uint8_t units[5];
                for (int i = 0; i < 5; ++i)
                    units[i] = variables[i].unitsCode;
                ShowProfile(action, profile, units);
            }
        }
        action.Finish();
    }
    for (QComboBox* combo : combos)
        combo->setEnabled(true);
    // The unit labels are refreshed while the page is still locked; for E330 this makes a further
    // exchange.
    TcmbxVarSlot0Change();
    UnlockParametersPage();
}

// units holds the unit codes of variables 0 to 4 from the C9 read. The PV combo takes
// units[profile] for profiles 0 to 2, so profile 2 takes units[2]. SV, TV and QV take units[3],
// units[4] and units[0], and units[0] also becomes the last QV unit that later QV conversions
// start from.
void TParametersPage::ShowProfile(TDeviceAction& action, uint8_t profile,
                                  const uint8_t (&units)[5]) {
    const CHARTDevice& device = action.Device();
    auto unitText = [&](uint8_t code) { return FromCp1251(device.UnitCodeToText(code)); };
    if (profile <= 2)
        Form.SelectComboItemByText(TcmbxVarSlot0, unitText(units[profile]));
    // Profile 0 hides the flow and level group. Profiles above 2 leave the groups as they were and
    // read nothing more.
    if (profile == 0) {
        TgrbxConsumptionLevel->hide();
    } else if (profile == 1 || profile == 2) {
        const bool level = profile == 2;
        TgrbxConsumptionLevel->show();
        TgrbxParametersLevel->setVisible(level);
        TgrbxParametersConsumption->setVisible(!level);
        if (level) {
            SetControlColor(TeditMinPlo, clWindow);
            TeditMinPlo->setEnabled(true);
            TlblMinLEvLCode->setText(unitText(units[2]));
            TlblMinLEvHCode->setText(unitText(units[2]));
        } else {
            // The flow profile fixes Plo at 0 and disables its edit.
            TeditMinPlo->setText("0");
            SetControlColor(TeditMinPlo, clBtnFace);
            TeditMinPlo->setEnabled(false);
            TlblMaxFLoHCode->setText(unitText(units[1]));
        }
        float phi = 0, plo = 0, floh = 0, levh = 0, levl = 0;
        // answered keeps the reader's return value, so the values are shown only when the command
        // succeeded and that return is nonzero.
        int32_t answered = 0;
        if (action.Command([&](CHARTDevice& d) {
                return answered =
                           d.C168_ReadBasicParametersFlowLevel(&phi, &plo, &floh, &levh, &levl);
            }) &&
            answered)
            ShowFlowLevel(action, profile, phi, plo, floh, levh, levl);
        float cutoff = 0, hysteresis = 0;
        answered = 0;
        // The cutoff and hysteresis are read only for the flow profile, through Always; answered
        // was reset above so the earlier read's result cannot carry over.
        if (!level && action.Always([&](CHARTDevice& d) {
                return answered = d.C170_ReadFlowCutoffHysteresis(&cutoff, &hysteresis);
            }) &&
            answered)
            ShowCutoff(action, cutoff, hysteresis);
    }
    Form.SelectComboItemByText(TcmbxVarSlot1, unitText(units[3]));
    Form.SelectComboItemByText(TcmbxVarSlot2, unitText(units[4]));
    Form.SelectComboItemByText(TcmbxVarSlot3, unitText(units[0]));
    Form.LastQvUnitCode() = units[0];
    TlblMinPloCode->setText(unitText(units[0]));
    TlblMaxPhiCode->setText(unitText(units[0]));
}

// ------------------------------------------------------- unit warnings

bool TParametersPage::CheckUnitsMatchSensor(uint8_t slot) {
    // Without a selected slot there is nothing to check, so the write may go on.
    if (slot >= TTMainForm::kSlotCount)
        return true;
    const CHARTDevice& device = Form.Device(slot);
    ombrel::UnitSensorChoice choice;
    choice.type = Form.DeviceTypeOf(slot);
    choice.sensor = Form.SensorCodeOfName(ToCp1251(TcmbxDeviceType->currentText()));
    choice.transferFunction =
        device.TransferFunctionTextToCode(ToCp1251(TcmbxPV_transfer_func->currentText()));
    choice.unit = device.UnitTextToCode(ToCp1251(TcmbxVarSlot0->currentText()));
    choice.input = device.SensorTypeTextToCode(ToCp1251(TcmbxSensorType->currentText()));
    choice.userSensorCode = UserSensorCode;
    // The warnings take their texts in UTF-8, converted from the tables' CP1251.
    auto utf8 = [](const std::string& cp1251) { return FromCp1251(cp1251).toStdString(); };
    choice.unitText = utf8(device.UnitCodeToText(choice.unit));
    choice.transferFunctionText = utf8(device.TransferFunctionCodeToText(choice.transferFunction));
    choice.inputText = utf8(device.SensorTypeCodeToText(choice.input));
    choice.sensorName = utf8(Form.SensorCodeName(choice.sensor));
    const std::vector<ombrel::UnitWarning> warnings = ombrel::CheckUnitsMatchSensor(choice);
    // Each warning gets its own box. The result is true only when there were none, and the write
    // handler stops on false.
    for (const ombrel::UnitWarning& warning : warnings)
        MessageBoxCentered(&Form, QString::fromStdString(ombrel::UnitWarningText(warning)),
                           QString(), MB_OK | MB_ICONWARNING);
    return warnings.empty();
}
