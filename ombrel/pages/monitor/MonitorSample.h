// The monitor page's decisions on one poll, as plain functions of what the
// poll left in the device object: whether the sample counts, which value of
// which answer goes where, how it is shown, and the report row it gives.
#pragma once

#include "DevicePredicates.h"

#include "hart/HARTRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrel {

// The six values of the page, in the order of its edits and of the report
// table's columns 2 to 7.
enum MonitorValue : std::size_t {
    kMonitorPV,
    kMonitorSV,
    kMonitorTV,
    kMonitorQV,
    kMonitorPercent,
    kMonitorCurrent,
    kMonitorValueCount
};

// What the last poll of a slot left in its device object.
struct MonitorSnapshot {
    uint32_t errorCode = 0;    // last error code of the poll's last command
    uint32_t responseCode = 0; // response code of the poll's last command
    uint32_t type = 0;         // expanded device type
    DeviceRevisions revisions; // of command 0
    std::array<S_DeviceVariableWithStatus, 6> variables{}; // command 9
    S_DynamicVariables dynamic{};                          // command 3
    float percentOfRange = 0.0f;                           // command 2
    float loopCurrent = 0.0f;                              // command 2
    uint8_t fieldDeviceStatus = 0;                         // the status byte shown last
};

// One value of a sample.
struct MonitorShownValue {
    bool shown = false; // false: not in this layout, or "not used"
    float value = 0.0f;
    std::string text;               // the edit's text
    std::optional<uint32_t> colour; // the edit's colour, 0x00BBGGRR
    uint8_t unitCode = 0;           // the unit label's code
};

struct MonitorSample {
    bool accepted = false;
    bool command9 = false;
    std::array<MonitorShownValue, kMonitorValueCount> values{};
    std::string errorCell;  // low byte of the error code, "13h"
    std::string statusCell; // the field-device status byte, "40h"
};

// The value's bits that, with unit code 250, mean "not used".
constexpr uint32_t kNotUsedValueBits = 0x7FA00000;
constexpr uint8_t kNotUsedUnitCode = 250;
constexpr uint8_t kPercentUnitCode = 57;
constexpr uint8_t kMilliampereUnitCode = 39;

// Whether the device is polled with command 9 (else commands 3 and 2).
bool UsesCommand9Layout(uint32_t type, uint8_t universalRevision);

// The sample of a poll.
MonitorSample BuildMonitorSample(const MonitorSnapshot& poll);

// The edit colour of a device-variable status byte (bits 7 and 6): both set
// light green, one light yellow, neither salmon; 0x00BBGGRR.
uint32_t MonitorStatusColour(uint8_t status);

// The hint of a measurement status (bits 7 and 6), for the types that have
// one; empty for the others.
std::string MeasurementStatusHint(uint32_t type, uint8_t status);

// Captions of the report table's columns 2 to 7 from the six unit labels
// (prefixed: the first of the values only with the variable's number).
std::array<std::string, 6> MonitorColumnCaptions(const std::array<std::string, 6>& unitLabels);

// The nine cells of a sample's row after its caption: the time, the six
// edits' texts ("---" where the type has no such value), the error and the
// status cell.
std::vector<std::string> MonitorRowCells(uint32_t type, const std::string& time,
                                         const std::array<std::string, 6>& editTexts,
                                         const std::string& errorCell,
                                         const std::string& statusCell);

// The poll period typed into the period edit, within 1..32767 seconds;
// nothing when the text is no integer (an empty one too).
std::optional<int> PollPeriodOfText(const std::string& text);

} // namespace ombrel
