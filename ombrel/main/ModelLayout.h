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

namespace ombrel {

// The state of one control; what is not given is not the layout's concern.
struct ControlState {
    std::optional<bool> visible;
    std::optional<bool> enabled;
    std::optional<bool> readOnly;
    std::optional<bool> checked;
    std::optional<std::string> caption; // UTF-8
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

} // namespace ombrel
