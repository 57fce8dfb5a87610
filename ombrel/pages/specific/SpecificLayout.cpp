/*
 * Builds the Specific page's layout as plain data from the selected model and a few flags, without
 * touching any widget. The file-local Layout helper writes into one SpecificLayout: visibility,
 * enabled state and caption per control in the plan, plus a set of names to paint on the window
 * colour. LayoutSpecificPage first applies a base state shared by every model, returns it when no
 * model is selected, and otherwise branches on the model's reader kind and type. Later writes to
 * the same field replace earlier ones, so the order of the steps decides the result.
 */
#include "SpecificLayout.h"

#include <initializer_list>

namespace ombrel {

// LayoutSpecificPage enables each of these before any model branch runs. A branch that hides one,
// such as TsbWriteFactorySettings outside service mode, therefore hides a button that is already
// enabled.
const std::array<const char*, 10> kSpecificButtons = {
    "TsbDeviceParametersReadParametresSpecific",
    "TsbDeviceParametersWriteParametresSpecific",
    "TsbTransducerTrimProcedureStart",
    "TsbResetToFactorySettings",
    "TsbWriteFactorySettings",
    "TsbTransducerDiapProcedureDiapStart",
    "TsbTransducerDiapProcedureZeroStart",
    "TspbCalibrationKXCStart",
    "TbtnResetDeviceVariableTrim",
    "TsbChangePassAdmin",
};

namespace {

using Names = std::initializer_list<const char*>;

// The four keypad-password digit edits. The base layout shows them, and the pressure models then
// open or hide them.
const Names kDigits = {"TedaPasswdDigit1", "TedaPasswdDigit2", "TedaPasswdDigit3",
                       "TedaPasswdDigit4"};

// Accumulates the plan in out. Each helper writes only the field it names and leaves the other
// fields of that control's entry as they were.
class Layout {
public:
    SpecificLayout out;

    // Writes only visible, so an earlier Enable on the same control still stands.
    void Show(Names names, bool visible) {
        for (const char* name : names)
            out.plan[name].visible = visible;
    }
    void Enable(Names names, bool enabled = true) {
        for (const char* name : names)
            out.plan[name].enabled = enabled;
    }
    // A set, so a name opened twice is stored once.
    void Window(Names names) {
        for (const char* name : names)
            out.windowColour.insert(name);
    }
    // Enabled on the window colour.
    void Open(Names names) {
        Enable(names);
        Window(names);
    }
    // Only the 0xE0CA hardware-revision-1 path and the 0xE0CB/0xE0E7/0xE0E8/0xE330 path set a
    // caption.
    void Caption(const char* name, const char* caption) { out.plan[name].caption = caption; }
};

} // namespace

SpecificLayout LayoutSpecificPage(const SpecificLayoutInputs& in) {
    Layout l;

    // The inputs every model has, and the action buttons.
    l.Enable({"TcmbxProtectState", "TcmbxManualAdjustment", "TcmbxCurrentOutType",
              "TcmbxCurrentErrorLevel", "TedaCurrentErrorLow", "TedaCurrentErrorHi",
              "TchbxManualAdjustment"});
    // Same effect as Enable, written straight into the plan.
    for (const char* button : kSpecificButtons)
        l.out.plan[button].enabled = true;
    // The hold inputs are enabled here but are never added to the window-colour set.
    if (in.holdInputsEnabled)
        l.Enable({"TcmbxHoldType", "TedaHoldDuration"});
    // TchbxManualAdjustment is enabled above but left out of this set.
    l.Window({"TcmbxProtectState", "TcmbxManualAdjustment", "TcmbxCurrentOutType",
              "TcmbxCurrentErrorLevel", "TedaCurrentErrorLow", "TedaCurrentErrorHi"});

    // The base layout.
    l.Show({"TgrbxOffsetScale", "TcmbxWriteProtection", "TgrbxTransducerTrimProcedureWSK",
            "TgrbxCalibrationKXC", "TgrbxTestIndication", "TlblOffsetScaleCurrentOutput",
            "TedaOffsetScaleCurrentOutput"},
           false);
    l.Show(kDigits, true);
    l.Show({"TcmbxIndicationRegime", "TlblIndicationRegime", "TlblKeypadPasswd",
            "TgrbxParamIndication"},
           true);
    l.Enable({"TgrbxTransducerTrimProcedure"});

    // With no model, only the base state above is returned.
    if (!in.model)
        return l.out;
    const SpecificModel& m = *in.model;
    const uint32_t type = m.type;
    const SpecificReader reader = SpecificReaderOf(m);

    if (reader == SpecificReader::Temperature) {
        l.Show({"TgrbxTransducerTrimProcedureWSK", "TgrbxCalibrationKXC"}, true);
        l.Enable({"TgrbxTransducerTrimProcedureWSK"});
        // The button stays enabled from the loop above; only its visibility follows service mode.
        l.Show({"TsbWriteFactorySettings"}, in.serviceMode);
        if (in.sqrtRelationLoaded)
            l.Open({"TcmbxLinearization", "TcmbxThresholdCutoff", "TedaHysteresisWidth"});
        if (type == kTypeE30E || type == kTypeF95F || type == kTypeE319)
            l.Show({"TgrbxParamIndication"}, false);
        if (type == kTypeE319)
            l.Show({"TgrbxParamProtection"}, false);
    } else if (reader == SpecificReader::Pressure && type != kTypeF962) {
        l.Show({"TsbWriteFactorySettings"}, in.serviceMode);
        l.Show({"TgrbxTransducerTrimProcedureWSK"}, false);
        l.Open({"TcmbxLinearization", "TcmbxThresholdCutoff", "TedaHysteresisWidth"});
        // The 0xE330 and Variant1Or3 cases below hide these digits again, but they stay enabled
        // and window-coloured.
        l.Open(kDigits);

        if (type == kTypeE330) {
            l.Show({"TgrbxParamSqrtRelation", "TcmbxMagneticReed", "TlblMagneticReed"}, false);
            l.Open({"TcmbxButton"});
            l.Show(kDigits, false);
            l.Show({"TlblKeypadPasswd"}, false);
        } else if (m.Variant1Or3()) {
            l.Show(kDigits, false);
            l.Show({"TlblKeypadPasswd"}, false);
            l.Open({"TcmbxMagneticReed"});
        } else {
            l.Open({"TcmbxMagneticReed"});
        }

        if (!in.offsetScaleUnsupported)
            l.Open({"TedaOffsetScale"});

        // Both hardware revisions end with the digits hidden. Revision 1 keeps the label with a
        // new caption; other revisions hide the label and show the offset-scale group.
        if (type == kTypeE0CA) {
            l.Show({"TgrbxParamIndication"}, false);
            if (m.revisions.hardware == 1) {
                l.Show({"TcmbxWriteProtection"}, true);
                l.Caption("TlblKeypadPasswd", "Защита от записи");
            } else {
                l.Show({"TgrbxOffsetScale"}, true);
                l.Show({"TlblKeypadPasswd"}, false);
            }
            l.Show(kDigits, false);
            l.Open({"TcmbxWriteProtection"});
        }

        if (type == kTypeE1F1 || type == kTypeE1F2) {
            l.Show({"TlblKeypadPasswd"}, false);
            l.Show(kDigits, false);
            l.Show({"TgrbxParamIndication", "TcmbxIndicationRegime", "TlblIndicationRegime",
                    "TgrbxOffsetScale"},
                   true);
            l.Open({"TcmbxNumberOfSign", "TcmbxIndicationRegime"});
            // SpecificLayout's flag that asks for the reed-switch row to be moved into the
            // password row, whose label and digits are hidden just above.
            l.out.reedRowInPasswordRow = true;
            // The group was shown at 133, so 0xE1F2 keeps it and 0xE1F1 ends with it hidden.
            if (type == kTypeE1F1)
                l.Show({"TgrbxParamIndication"}, false);
        }

        // 0xE330 also took the branch at 101, so it reaches this block with its password label
        // already hidden; the caption is still set.
        if (type == kTypeE0CB || type == kTypeE0E7 || type == kTypeE0E8 || type == kTypeE330) {
            l.Caption("TlblKeypadPasswd", "Пароль клавиатурного меню");
            l.Open({"TcmbxNumberOfSign", "TcmbxIndicationRegime"});
            l.Show({"TgrbxParamIndication", "TgrbxOffsetScale"}, true);
            if (type == kTypeE0CB || m.Variant3()) {
                l.Show({"TgrbxTestIndication"}, in.serviceMode);
                l.Show({"TlblOffsetScaleCurrentOutput", "TedaOffsetScaleCurrentOutput"}, true);
                l.Open({"TedaOffsetScaleCurrentOutput", "TcmbxButton"});
            }
        }
    } else if (reader == SpecificReader::TemperatureRelay) {
        // These groups are hidden and the trim and calibration groups shown, overriding the base
        // layout's hiding of the KXC and WSK groups.
        l.Show({"TgrbxParamSqrtRelation", "TgrbxParamIndication", "TgrbxOffsetScale",
                "TgrbxParamProtection", "TgrbxProtectState", "TgrbxTestIndication",
                "TchbxManualAdjustment"},
               false);
        l.Show({"TgrbxTransducerTrimProcedure", "TgrbxCalibrationKXC",
                "TgrbxTransducerTrimProcedureWSK"},
               true);
        l.Enable({"TgrbxTransducerTrimProcedureWSK"});
    } else if (type == kTypeF962) {
        l.Show({"TgrbxCurrentLoopDeviceParametresSpecific", "TgrbxParamSqrtRelation",
                "TgrbxTransducerTrimProcedureWSK", "TgrbxParamProtection", "TgrbxProtectState",
                "TgrbxTestIndication", "TgrbxCalibrationKXC", "TgrbxParamIndication",
                "TgrbxOffsetScale"},
               false);
        l.Show({"TgrbxDetailedStatusORN47KR", "TgrbxReedSwitchORN47KR"}, true);
        l.Enable({"TgrbxDetailedStatusORN47KR", "TgrbxReedSwitchORN47KR",
                  "TcmbxBlockingReedSwitchORN47KR"});
    }
    return l.out;
}

} // namespace ombrel
