// The current range a simulated device's analog output works in, by the
// output type code of commands 128 and 129 (StoreMaker122::outputType), and
// what the device accepts in that range: the fixed currents of command 40,
// the trim points of commands 45 and 46, and the alarm currents of commands
// 129 and 173. A voltage output (output kind 2) at the codes 7 to 12 takes
// volts in the same commands (VoltageRangeOf). OutputSpanOf gives what the
// output drives at 0 and 100 % of range.
#pragma once

#include <cstdint>
#include <optional>

namespace hartsim {

enum class OutputRange : uint8_t {
    Current4_20, // codes 1 ("4-20") and 3 ("20-4")
    Current0_5,  // codes 0 ("0-5") and 2 ("5-0")
    Current0_20, // codes 5 ("0-20") and 6 ("20-0")
    Other,       // output off (4) and the voltage codes: the 4-20 mA limits
};

inline OutputRange OutputRangeOf(uint8_t outputType) {
    switch (outputType) {
    case 1:
    case 3:
        return OutputRange::Current4_20;
    case 0:
    case 2:
        return OutputRange::Current0_5;
    case 5:
    case 6:
        return OutputRange::Current0_20;
    default:
        return OutputRange::Other;
    }
}

struct CurrentSpan {
    float low;
    float high;
};

// Command 40: the fixed currents of the 0-5 and 0-20 mA ranges (0 always
// leaves fixed mode). The 4-20 mA range takes StoreCommon's bounds.
inline constexpr CurrentSpan kFixedCurrent0_5 = {-0.1f, 5.25f};
inline constexpr CurrentSpan kFixedCurrent0_20 = {0.0f, 22.5f};

// Commands 45 and 46: the fixed current the output must stand at.
inline CurrentSpan TrimPointsOf(OutputRange range) {
    if (range == OutputRange::Current0_5)
        return {0.1f, 5.0f};
    return {4.0f, 20.0f};
}

// Alarm currents that the device takes in a range: low, then high.
struct AlarmLimits {
    CurrentSpan low;
    CurrentSpan high;
};

// Command 129 (ten bytes), judged by the output type written with them.
inline AlarmLimits Alarm129LimitsOf(OutputRange range) {
    switch (range) {
    case OutputRange::Current0_5:
        return {{0.0f, 0.1f}, {5.0f, 6.0f}};
    case OutputRange::Current0_20:
        return {{-0.2f, 0.0f}, {20.0f, 23.0f}};
    case OutputRange::Current4_20:
    case OutputRange::Other:
        break;
    }
    return {{3.0f, 4.0f}, {20.0f, 23.0f}};
}

// Command 173, judged by the output type the device has.
inline AlarmLimits Alarm173LimitsOf(OutputRange range) {
    switch (range) {
    case OutputRange::Current0_5:
        return {{0.0f, 0.1f}, {5.0f, 6.0f}};
    case OutputRange::Current0_20:
        return {{-0.2f, 0.0f}, {20.5f, 23.0f}};
    case OutputRange::Current4_20:
    case OutputRange::Other:
        break;
    }
    return {{3.4f, 3.8f}, {20.5f, 23.0f}};
}

// ------------------------------------------------------ voltage output

// The output kind of a voltage output (command 128's last byte on 0xE330).
inline constexpr uint8_t kVoltageOutputKind = 2;

// What a voltage range takes, in volts: the fixed voltages of command 40
// (its ends), the points of commands 45 and 46, and the error voltages of
// commands 129 and 173 (low from 0 V to the range's low end, high from its
// high end to 5.5 V).
struct VoltageRange {
    CurrentSpan fixed;
    CurrentSpan trim;
    AlarmLimits errors;
};

// The range of a voltage output at an output type code; nothing for a
// current output and for the codes outside 7..12.
inline std::optional<VoltageRange> VoltageRangeOf(uint8_t outputKind, uint8_t outputType) {
    if (outputKind != kVoltageOutputKind)
        return std::nullopt;
    auto range = [](float low, float high, float trimHigh) {
        return VoltageRange{{low, high}, {1.0f, trimHigh}, {{0.0f, low}, {high, 5.5f}}};
    };
    switch (outputType) {
    case 7:
    case 10:
        return range(0.8f, 3.2f, 3.0f);
    case 8:
    case 11:
        return range(1.0f, 5.0f, 4.0f);
    case 9:
    case 12:
        return range(0.5f, 4.5f, 4.0f);
    default:
        return std::nullopt;
    }
}

// ------------------------------------------------------- output span

// What the output drives at 0 % (low) and at 100 % (high) of range: mA, or
// volts for a voltage output. The falling types ("20-4", "5-0", "20-0" and
// the falling voltage ranges) run from high to low.
inline CurrentSpan OutputSpanOf(uint8_t outputKind, uint8_t outputType) {
    if (auto voltage = VoltageRangeOf(outputKind, outputType)) {
        const bool falling = outputType >= 10;
        return falling ? CurrentSpan{voltage->fixed.high, voltage->fixed.low} : voltage->fixed;
    }
    switch (outputType) {
    case 0:
        return {0.0f, 5.0f};
    case 2:
        return {5.0f, 0.0f};
    case 3:
        return {20.0f, 4.0f};
    case 5:
        return {0.0f, 20.0f};
    case 6:
        return {20.0f, 0.0f};
    default:
        return {4.0f, 20.0f};
    }
}

} // namespace hartsim
