// The additional device status (the data bytes of command 48) as lamps, as
// plain data: which lamps a device type shows, which page of the window it
// selects, which lamps the bytes light and in which colour, the relay lamps
// of the one-relay device and the output-type change that needs a restart.
// Only the bytes that the device sent are read.
#pragma once

#include "FieldDeviceStatus.h"

#include <array>
#include <cstdint>
#include <span>

namespace ombrel {

// The lamps of the window: the left column first (top to bottom), then the
// device page.
enum AdditionalLamp : uint8_t {
    DeviceVariableAlert,
    CriticalPowerFailure,
    MaintenanceRequired,
    SimulationActive,
    NonVolatileMemoryDefect,
    VolatileMemoryDefect,
    WatchdogResetExecuted,
    VoltageConditionsOutofRange,
    EnvironmentalConditionsOutofRange,
    ElectronicDefect,
    DeviceConfigLocked,
    PowFail,
    RAM,
    System,
    NotReady,
    CUT_K1_K2,
    CUT_K1_K3,
    CUT_K3_K4,
    COMP_ERR,
    Trim,
    ADCError,
    CurrentNotStable,
    SensorBreak,
    P_Range_Overrange,
    P_Limits_Overrange,
    Tsens_Limits_Overrange,
    Tdev_Limits_Overrange,
};
constexpr std::size_t kAdditionalLampCount = 27;
constexpr std::size_t kLeftColumnLampCount = 11;

struct AdditionalLampInfo {
    const char* name; // X of the controls TshpX and TlblX
    const char* text; // the label's text (UTF-8)
};
extern const std::array<AdditionalLampInfo, kAdditionalLampCount> kAdditionalLamps;

// The relay-1 lamps of the monitor page that byte 0 lights for the one-relay
// device, bit 0 first.
extern const std::array<const char*, 5> kMonitorRelay1Lamps;

enum class AdditionalStatusPage : uint8_t { Empty, Device };

// What decides the display: the device's expanded type and the revision
// variants of the selected device.
struct AdditionalStatusDevice {
    uint32_t type = 0;
    bool variant1 = false;
    bool variant2 = false;
    bool variant3 = false;
};

struct AdditionalStatusDisplay {
    AdditionalStatusPage page = AdditionalStatusPage::Empty;
    std::array<bool, kAdditionalLampCount> visible{};
    std::array<LampLight, kAdditionalLampCount> light{};
    // A lamp of the window is lit (visible or not): the window may open.
    bool anyLampLit = false;
    // The monitor's relay-1 lamps take relayLit (the one-relay device with
    // byte 0 sent); otherwise they are left alone.
    bool relayLamps = false;
    std::array<bool, 5> relayLit{};
    // The device reports a changed output type and must be restarted: no
    // lamp is lit and the status counts as not shown.
    bool restartRequired = false;
};

// The devices whose byte 0 bit 0 means "output type changed, restart".
bool IsRestartCheckDevice(const AdditionalStatusDevice& device);

// bytes: the device object's buffer; length: how many of them the device
// sent (more than the buffer holds counts as the whole buffer).
AdditionalStatusDisplay DecodeAdditionalStatus(const AdditionalStatusDevice& device,
                                               std::span<const uint8_t> bytes, uint32_t length);

} // namespace ombrel
