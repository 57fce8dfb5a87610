/*
 * Turns a field device status value into the colours of the eight status-bar lamps. A lamp is lit
 * in its table colour when its mask bit is in the status's low byte. The file also times the
 * cold-start lamp against the monotonic clock and tests whether the pointer is over the lamp strip
 * or on a lamp's face.
 */
#include "FieldDeviceStatus.h"

namespace ombrel {

// Index i holds bit 7 - i, so FieldStatusLampLights and kColdStartLamp (index 2, ColdStart) both
// depend on this order.
const std::array<FieldStatusLamp, 8> kFieldStatusLamps = {{
    {7, 0x80, "DeviceMalfunction", LampLight::Red, "TlblDeviceMalfunctionDescription",
     "Серьезная неисправность прибора"},
    {6, 0x40, "ConfigurationChanged", LampLight::Yellow, "TlblConfigurationChangedDescription",
     "Конфигурация изменена"},
    {5, 0x20, "ColdStart", LampLight::Yellow, "TlblColdStartDescription", "Пропадало питание"},
    {4, 0x10, "MoreStatusAvailable", LampLight::Yellow, "TlblMoreStatusAvailableDescription",
     "Доступен дополнительный статус"},
    {3, 0x08, "LoopCurrentFixed", LampLight::Yellow, "TlblLoopCurrentFixedDescription",
     "Установлен фиксированный ток"},
    {2, 0x04, "LoopCurrentSaturated", LampLight::Red, "TlblLoopCurrentSaturateDescription",
     "Токовый выход в насыщении"},
    {1, 0x02, "NonPrimaryVariableOutLimits", LampLight::Red,
     "TlblNonPrimaryVariableOutLimitsDescriprion",
     "Измеренное значение одной из вторичных переменных вне допустимых пределов"},
    {0, 0x01, "PrimaryVariableOutLimits", LampLight::Red,
     "TlblTshpPrimaryVariableOutLimitsDescription",
     "Измеренное значение первичной переменной вне допустимых пределов"},
}};

std::array<LampLight, 8> FieldStatusLampLights(int32_t status) {
    // The cast through uint32_t keeps the low byte of a negative status. For example, 0x124 leaves
    // 0x24, which lights ColdStart (index 2, yellow) and LoopCurrentSaturated (index 5, red).
    const auto low = static_cast<uint8_t>(static_cast<uint32_t>(status) & 0xFFu);
    std::array<LampLight, 8> lights{};
    for (std::size_t i = 0; i < kFieldStatusLamps.size(); ++i)
        lights[i] = (low & kFieldStatusLamps[i].mask) ? kFieldStatusLamps[i].lit : LampLight::Off;
    return lights;
}

bool ColdStartLampExpired(uint64_t nowMs, uint64_t litAtMs) {
    // A lit time later than now yields false instead of a wrapped difference. A lamp lit at 1000
    // ms goes out from 4000 ms on.
    return nowMs >= litAtMs && nowMs - litAtMs >= kColdStartHoldMs;
}

bool IsOverStatusLampStrip(int x, int y, int panel0Width, int panel1Width, int barHeight) {
    // Every bound is strict: with the 19-pixel bar, only y from 3 to 16 counts.
    return x > panel0Width && x < panel0Width + panel1Width && y > 2 && y < barHeight - 2;
}

bool IsInsideLampFace(int x, int y, int width, int height) {
    // The bounds are inclusive here: an 11-pixel lamp accepts x and y from 1 to 10.
    return x >= 1 && x <= width - 1 && y >= 1 && y <= height - 1;
}

} // namespace ombrel
