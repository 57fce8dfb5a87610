// The seven rows of a device's identity (expanded type, serial number, HART
// revision, device revision, software version, module version, physical
// interface), as the connection tab and the information page show them.
#pragma once

#include <array>

class QFormLayout;
class QLabel;

// Adds the seven rows to a form layout; each value label is selectable and
// gets its object name from labelNames, in the order above.
void AddIdentityRows(QFormLayout* rows, const std::array<QLabel**, 7>& labels,
                     const std::array<const char*, 7>& labelNames);
