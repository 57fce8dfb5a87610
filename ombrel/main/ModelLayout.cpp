/*
 * Turns a device type, its revisions and the command-line modes into plain-data plans of control
 * states for the main window and its device pages. ComputeModelLayout runs three builders, each
 * filling its own ControlPlan of a ModelLayout. ComputeModelPagesLayout fills a single plan plus
 * an ordered list of combo-box fills. Show and Caption write plan entries by object name. The
 * revision predicates and device-type tests come from DeviceGroups.
 */
#include "ModelLayout.h"

#include "DeviceGroups.h"

#include <initializer_list>

namespace ombrel {

namespace {

// Each name's entry is created empty through the map's operator[] when new, and only its visible
// field is set; the entry's other fields keep what earlier calls gave them.
void Show(ControlPlan& plan, std::initializer_list<const char*> names, bool visible) {
    for (const char* name : names)
        plan[name].visible = visible;
}

void Caption(ControlPlan& plan, const char* name, const char* caption) {
    plan[name].caption = caption;
}

// Fills out.pages and out.verillGridWritable. Example: serviceMode with type kTypeE0CB makes orn58
// true and verill36 false (verill36 needs kTypeE0E7), so the sensor tab and its group are both
// captioned "ОРН-58/Ж2-Т".
void Pages(const ModelLayoutInputs& in, ModelLayout& out) {
    ControlPlan& p = out.pages;
    const bool variant3 = IsRevisionVariant3(in.type, in.revisions);

    Show(p, {"TtbshtDeviceInformantion", "TtbshtDeviceParameters", "TtbshtMonitor"}, true);

    // The calibration-data tab.
    const bool orn47kr = in.serviceMode && in.type == kTypeF962;
    // The tab's caption is given only when it is shown; otherwise the plan leaves the caption
    // unset.
    Show(p, {"TtbshtORN47KR"}, orn47kr);
    if (orn47kr)
        Caption(p, "TtbshtORN47KR", "ОРН-47KR");

    // The sensor-coefficient tab, its inputs following the editing mode.
    const bool verill36 = in.type == kTypeE0E7 && variant3;
    const bool orn58 = in.type == kTypeE0CB;
    // The two cases cannot both hold, since they need different types, and the caption below tests
    // verill36 first.
    const bool verill = in.serviceMode && (verill36 || orn58);
    Show(p, {"TtbshtVerill"}, verill);
    if (verill) {
        const char* caption = verill36 ? "ВЕРИЛЛ-36" : "ОРН-58/Ж2-Т";
        Caption(p, "TtbshtVerill", caption);
        Caption(p, "TgrbxFileStructureVerill", caption);
    }
    // The editing mode drives three different properties: enabled for the pickers, combos and
    // write button, readOnly for the edits, and writability of the sensor grid.
    const bool editing = in.editingMode;
    for (const char* name : {"TDateTimePickerVerill", "TcmbxSensorVerillType",
                             "TcmbxSensorVerillTypeMeasuredPressure", "TcmbxVerillADCGain0",
                             "TcmbxVerillADCGain1", "TcmbxVerillCurrentControl", "TsbWriteFile"})
        p[name].enabled = editing;
    for (const char* name : {"TedaSensorVerillSN", "TedaVerillMaterials", "TedaVerillTempMin",
                             "TedaVerillTempMax", "TedaVerillMaxUpLimit", "TedaVerillMinPressure",
                             "TedaVerillMinValueRange", "TedaVerillM0", "TedaVerillM1",
                             "TedaVerillS0", "TedaVerillS1", "TedaVerillS2", "TedaVerillS3"})
        p[name].readOnly = !editing;
    out.verillGridWritable = editing;

    // The relay tab and its groups.
    const bool oneRelay = in.type == kTypeE30D;
    const bool twoRelays = in.type == kTypeE330;
    // kTypeE30D gets the set-point and common groups, kTypeE330 gets the two relay groups, and any
    // other type has the tab and all four groups hidden.
    Show(p, {"TtbshtRelay"}, oneRelay || twoRelays);
    Show(p, {"TgrbxParametersSetPoint", "TgrbxParametersCommon"}, oneRelay);
    Show(p, {"TgrbxParametersRelay1", "TgrbxParametersRelay2"}, twoRelays);

    // The output: current, or voltage for an 0xE330 with a voltage output.
    const bool voltage = twoRelays && in.voltageOutput;
    Show(p, {"TtbshtLoopCurrent", "TgrbxCurrentLoopDeviceParametresSpecific"}, !voltage);
    Show(p, {"TtbshtUnifiedSignal"}, voltage);
    Caption(p, "TlblMonitorPhysicalQuantity", voltage ? "Напряжение" : "Ток");
    Caption(p, "TbtnAddPhysicalQuantityGraph", voltage ? "Напр." : "Ток");
}

// Fills out.monitorRelay. The fixed-value group is also shown for two revision cases: kTypeE0CB
// with revision variant 1, and kTypeE0E7 with revision variant 3.
void MonitorRelay(const ModelLayoutInputs& in, ModelLayout& out) {
    ControlPlan& p = out.monitorRelay;
    const bool twoRelays = in.type == kTypeE330;
    const bool oneRelay = in.type == kTypeE30D;
    const bool relayFamily = in.type == kTypeE30E || in.type == kTypeF95F;
    const bool variants = (in.type == kTypeE0CB && IsRevisionVariant1(in.type, in.revisions)) ||
                          (in.type == kTypeE0E7 && IsRevisionVariant3(in.type, in.revisions));

    Show(p, {"TgrbxFixedValues"}, twoRelays || oneRelay || relayFamily || variants);
    // The relay check box is unticked whenever it is hidden, and before an
    // 0xE330 shows it.
    p["TchbEnableMonitorRelay"].checked = false;
    Show(p, {"TchbEnableMonitorRelay"}, twoRelays);
    Show(p, {"TgrbxMonitorRelay"}, twoRelays || oneRelay);
    Show(p, {"TshpRelaySet1", "TshpRelayErr1", "TshpRelayOn1", "TshpRelayDelayTimer1"},
         twoRelays || oneRelay);
    // The set point with delay exists on the one-relay device only, with its
    // label.
    Show(p, {"TshpRelaySetWithDelay1", "Label11"}, oneRelay);
    Show(p,
         {"TshpRelaySet2", "TshpRelayErr2", "TshpRelayOn2", "TshpRelayDelayTimer2", "Label34",
          "Label35"},
         twoRelays);
    // The relay tab's status lamps are filled by the two-relay read only.
    Show(p, {"TgrbxRelayStatus"}, twoRelays);
}

// Fills out.menuAndLamps. Example: kTypeF962 disables and hides the additional-status item,
// disables both polling-address controls and hides every lamp. kTypeE0E8 only disables that menu
// item and leaves it visible.
void MenuAndLamps(const ModelLayoutInputs& in, ModelLayout& out) {
    ControlPlan& p = out.menuAndLamps;
    const bool f962 = in.type == kTypeF962;
    const bool noAdditionalStatus =
        (in.type == kTypeE0E7 && IsRevisionVariant2(in.type, in.revisions)) ||
        in.type == kTypeE0E8 || f962;
    p["TMainMenuShowAdditionalDeviceStatus"].enabled = !noAdditionalStatus;
    Show(p, {"TMainMenuShowAdditionalDeviceStatus", "TMainMenuResetConfigurationChangedFlag"},
         !f962);
    p["TsbPollingAddressWrite"].enabled = !f962;
    p["RzSpinPollingAddress"].enabled = !f962;
    Show(p,
         {"TshpColdStartOuter", "TshpConfigurationChangedOuter", "TshpMoreStatusAvailableOuter",
          "TlblColdStartDescription", "TlblConfigurationChangedDescription",
          "TlblMoreStatusAvailableDescription", "TshpColdStartHorisontal", "TshpColdStartVertical",
          "TshpConfigurationChangedHorisontal", "TshpConfigurationChangedVertical",
          "TshpMoreStatusAvailableHorisontal", "TshpMoreStatusAvailableVertical"},
         !f962);
}

} // namespace

// Each builder writes a different member of out, so the order of the three calls does not change
// the result.
ModelLayout ComputeModelLayout(const ModelLayoutInputs& in) {
    ModelLayout out;
    Pages(in, out);
    MonitorRelay(in, out);
    MenuAndLamps(in, out);
    return out;
}

// Joins the lines with a line break before every line but the first. This relies on every line
// being non-empty, since the test is on the text built so far.
std::string HoldHint() {
    static const char* const lines[] = {
        "Если значение параметра \"Уровень тока ошибки\" равно \"Удержание\",",
        "то токовый выход удерживает последнее безошибочное значение тока",
        "в соответствии со значением параметра \"Тип удержания\": либо всегда,",
        "либо в течение времени, заданного параметром \"Время удержания\", а",
        "затем переходит в зависимости от выбранного значения в Низкий,",
        "Высокий или Двойной ток ошибки.",
    };
    std::string hint;
    for (const char* line : lines) {
        if (!hint.empty())
            hint += '\n';
        hint += line;
    }
    return hint;
}

// Only the consumption group is given a state; every other control is left unset, no list is
// filled and holdInputsEnabled stays false.
ModelPagesLayout NoDevicePagesLayout() {
    ModelPagesLayout out;
    out.controls["TgrbxConsumptionLevel"].visible = false;
    return out;
}

ModelPagesLayout ComputeModelPagesLayout(const ModelLayoutInputs& in) {
    ModelPagesLayout out;
    ControlPlan& p = out.controls;
    const RevisionVariants variants = RevisionVariantsOf(in.type, in.revisions);
    const bool b = IsSensorTableBDeviceType(in.type);
    const bool v = variants.v13();
    const bool twoRelays = in.type == kTypeE330;
    const bool f962 = in.type == kTypeF962;
    // Appends in call order, so lists ends up holding the fills in the order the branches below
    // reach them.
    auto list = [&](const char* combo, ValueList values, bool selectFirst = false) {
        out.lists.push_back({combo, values, selectFirst});
    };
    // With colour set, an enabled control gets the white background and a disabled one the grey.
    // Without it the colour field is left unset.
    auto enable = [&](std::initializer_list<const char*> names, bool on, bool colour) {
        for (const char* name : names) {
            p[name].enabled = on;
            if (colour)
                p[name].colour = on ? ControlColour::Window : ControlColour::BtnFace;
        }
    };

    // The Parameters tab.
    Show(p, {"TgrbxConsumptionLevel", "TlblProfile", "TcmbxProfile"}, twoRelays);
    Show(p,
         {"TgrbxSensorDescription", "TlblRc0Impedance", "TlblRc0ImpedanceOm", "TedaRc0Impedance"},
         !b);
    enable({"TedaSensorInfoSerialNumbr"}, !b, false);
    // The groups of the variants 1 and 3 show their device's values only.
    Show(p,
         {"TgrbxPeakDetector", "TgrbxPolarityCameras", "TgrbxDescriptionSensor",
          "TgrbxVisualSearch"},
         v);
    // These sensor inputs are disabled for every model.
    enable({"TcmbxCodeSensor", "TcmbxCodeSensorCodes", "TedaSensorMinTemp", "TedaSensorMaxTemp",
            "TedaSensorClass", "MemoMaterialsAssemblySensor"},
           false, false);
    // Example: kTypeE330 fills the profile combo, and every other type fills the transfer-function
    // combo instead.
    if (twoRelays)
        list("TcmbxProfile", ValueList::Profiles);
    else
        list("TcmbxPV_transfer_func", ValueList::TransferFunctions);
    if (v) {
        list("TcmbxPolarityCameras", ValueList::SensorPolarities);
        list("TcmbxCodeSensor", ValueList::SensorPrinciples);
        list("TcmbxCodeSensorCodes", ValueList::PressureSensorKinds);
        // This is the only list filled with its first item selected.
        list("TcmbxTypeVisualSearch", ValueList::VisualSearchTypes, true);
    }

    // The Specific tab.
    Show(p, {"TgrbxParamSqrtRelation"}, !b && !twoRelays);
    Show(p,
         {"TgrbxParamIndication", "TgrbxParamProtection", "TgrbxSetPrimaryVariableZero",
          "TchbxManualAdjustment"},
         !b);
    Show(p, {"TsbWriteFactorySettings"}, in.serviceMode);
    Show(p, {"TgrbxProtectState"}, b || v || twoRelays);
    Show(p, {"TcmbxManualAdjustment", "TlblManualAdjustment"}, !v && !twoRelays);
    out.holdInputsEnabled = v || twoRelays;
    enable({"TcmbxHoldType", "TedaHoldDuration", "TlblHoldType", "TlblHoldDuration"},
           out.holdInputsEnabled, false);
    // Models without the hold setting get an empty hint, which the header reads as no hint,
    // clearing any earlier one. The current-error-level combo gets the hint only for v, so a
    // two-relay model has it cleared.
    const std::string hint = v || twoRelays ? HoldHint() : std::string();
    p["TcmbxHoldType"].hint = hint;
    p["TedaHoldDuration"].hint = hint;
    p["TcmbxCurrentErrorLevel"].hint = v ? hint : std::string();
    // The branches exclude each other and b is tested first. A b model gets the first-three alarm
    // list and no hold-type list.
    if (b) {
        list("TcmbxProtectState", ValueList::ProtectStates);
        list("TcmbxManualAdjustment", ValueList::ManualAdjustments);
        list("TcmbxCurrentErrorLevel", ValueList::AlarmSelectionsFirstThree);
    } else if (v || twoRelays) {
        list("TcmbxProtectState", ValueList::ProtectStates);
        list("TcmbxCurrentErrorLevel", ValueList::AlarmSelections);
        list("TcmbxHoldType", ValueList::HoldTypes);
    } else {
        list("TcmbxCurrentErrorLevel", ValueList::CurrentErrorLevels);
    }

    // The monitor tab.
    enable({"TedaMonitorSV_Val"}, !b, true);
    enable({"TedaMonitorTV_Val"}, !b && !f962, true);
    enable({"TedaMonitorQV_Val"}, twoRelays, true);
    Show(p, {"TbtnAddSVGraph", "TbtnSVGraphColor"}, !b);
    Show(p, {"TbtnAddTVGraph", "TbtnTVGraphColor"}, !b && !f962);
    Show(p, {"TbtnAddQVGraph", "TbtnQVGraphColor"}, twoRelays);

    // The relay and unified-signal tabs.
    if (in.type == kTypeE30D)
        list("TcmbxRelayTestMode", ValueList::RelayTestModesWithoutTest);
    // Each relay's three combos get the same three lists, and relay 1's combo is appended before
    // relay 2's.
    if (twoRelays) {
        list("TcmbxErrorLevel", ValueList::AlarmSelections);
        for (const char* combo : {"TcmbxTypeSetpointRelay1", "TcmbxTypeSetpointRelay2"})
            list(combo, ValueList::SetpointRelayTypes);
        for (const char* combo : {"TcmbxActivationAlarmRelay1", "TcmbxActivationAlarmRelay2"})
            list(combo, ValueList::AlarmRelayActivations);
        for (const char* combo : {"TcmbxStateRelayPowerUp1", "TcmbxStateRelayPowerUp2"})
            list(combo, ValueList::RelayPowerUpStates);
    }
    return out;
}

} // namespace ombrel
