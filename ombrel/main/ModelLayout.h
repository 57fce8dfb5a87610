// The layout of the main window for the selected device as plain data: which
// tabs, groups, menu items and lamps are shown, enabled, writable, ticked and
// how they are captioned, for a device type, its revisions and the modes of
// the command line. Every selection gets the whole state, so nothing that
// one device hid or disabled stays that way for the next.
#pragma once

#include "DevicePredicates.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ombrel {

// The two background colours of the forms' inputs: grey (clBtnFace) for
// what cannot be edited now, white (clWindow) for what can.
enum class ControlColour { BtnFace, Window };

// The state of one control; what is not given is not the layout's concern.
struct ControlState {
    std::optional<bool> visible;
    std::optional<bool> enabled;
    std::optional<bool> readOnly;
    std::optional<bool> checked;
    std::optional<std::string> caption; // UTF-8
    std::optional<ControlColour> colour;
    std::optional<std::string> hint; // UTF-8; empty: no hint
};

// Controls by their object names. A tab sheet's visibility and caption are
// those of its tab.
using ControlPlan = std::map<std::string, ControlState>;

struct ModelLayoutInputs {
    uint32_t type = 0;           // expanded device type
    DeviceRevisions revisions{}; // of the selected device
    bool serviceMode = false;    // "/tun"
    bool editingMode = false;    // "/editing"
    bool voltageOutput = false;  // the 0xE330's output is a voltage output
};

struct ModelLayout {
    // The tabs of the device pages, the service tabs, the relay groups and
    // the output layout.
    ControlPlan pages;
    // The cells of the sensor-coefficient grid from column 1 and row 1 on
    // (the fixed first row and column excepted): writable when true.
    std::optional<bool> verillGridWritable;
    // The fixed-value and relay groups of the monitor page and the relay
    // status group of the relay tab.
    ControlPlan monitorRelay;
    // The device menu items, the polling-address write and the status lamps
    // with their description lines.
    ControlPlan menuAndLamps;
};

ModelLayout ComputeModelLayout(const ModelLayoutInputs& in);

// The lists that the model decides, by the value table (or fixed texts) they
// are filled from.
enum class ValueList {
    ProtectStates,             // "Включена", "Отключена"
    ManualAdjustments,         // "Запрещена", "Разрешена"
    AlarmSelectionsFirstThree, // the alarm selections but the last two
    AlarmSelections,
    CurrentErrorLevels,
    HoldTypes,
    SensorPolarities,
    SensorPrinciples,
    PressureSensorKinds,
    VisualSearchTypes,
    RelayTestModesWithoutTest, // the relay test modes but the one of code 3
    TransferFunctions,
    Profiles,
    SetpointRelayTypes,
    AlarmRelayActivations,
    RelayPowerUpStates,
};

// One combo box emptied and filled; no item selected unless selectFirst.
struct ListFill {
    std::string combo; // object name
    ValueList list;
    bool selectFirst = false;

    bool operator==(const ListFill&) const = default;
};

// The groups, inputs and lists of the Parameters, Specific, relay,
// unified-signal, monitor and connection tabs for the selected device: the
// whole state of each control the model decides, so nothing one model
// showed or enabled stays that way for the next.
struct ModelPagesLayout {
    ControlPlan controls;
    std::vector<ListFill> lists;
    // Whether the model has the hold setting of the alarm current.
    bool holdInputsEnabled = false;
};

ModelPagesLayout ComputeModelPagesLayout(const ModelLayoutInputs& in);
// The layout when the selected line has no device.
ModelPagesLayout NoDevicePagesLayout();

// The hint of the hold inputs: six lines, each ended by a line break but the
// last.
std::string HoldHint();

} // namespace ombrel
