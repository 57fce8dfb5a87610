// The Specific page's layout after a read or a write, as plain data: what it
// shows, hides, enables and captions for the selected device. Only what the
// layout touches is in the plan; everything else keeps the state that the
// device selection, the page's disabling or an earlier layout gave it.
#pragma once

#include "ModelLayout.h"
#include "SpecificRead.h"

#include <optional>
#include <set>
#include <string>

namespace ombrel {

struct SpecificLayoutInputs {
    // The selected device; empty when the selected line has no slot.
    std::optional<SpecificModel> model;
    bool serviceMode = false;            // "/tun"
    bool sqrtRelationLoaded = false;     // the temperature reader showed the relation
    bool holdInputsEnabled = false;      // the model's hold inputs are in use
    bool offsetScaleUnsupported = false; // the device does not implement command 145
};

struct SpecificLayout {
    ControlPlan plan;
    // The inputs opened: enabled on the window colour.
    std::set<std::string> windowColour;
    // The reed-switch row sits in the password row (0xE1F1, 0xE1F2).
    bool reedRowInPasswordRow = false;
};

SpecificLayout LayoutSpecificPage(const SpecificLayoutInputs& in);

// The page's ten action buttons.
extern const std::array<const char*, 10> kSpecificButtons;

} // namespace ombrel
