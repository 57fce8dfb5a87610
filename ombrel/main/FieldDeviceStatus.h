// The field-device status lamps of the status bar as plain data: which lamp
// stands for which bit, how a status value lights them, how long the
// cold-start lamp stays lit, and where the pointer must be to open the
// description panel or highlight a lamp.
#pragma once

#include <array>
#include <cstdint>

namespace ombrel {

// How a lamp is lit (Off: unlit).
enum class LampLight : uint8_t { Off, Red, Yellow };

struct FieldStatusLamp {
    uint8_t bit;
    uint8_t mask;
    const char* name;  // X of the controls TshpXOuter, TshpXVertical, TshpXHorisontal
    LampLight lit;     // fill when the bit is set (the outline is black)
    const char* label; // the description label
    const char* text;  // its text (UTF-8)
};

// The eight lamps, bit 7 first (left to right in the status bar).
extern const std::array<FieldStatusLamp, 8> kFieldStatusLamps;

// Index of the cold-start lamp (bit 5) in kFieldStatusLamps.
constexpr std::size_t kColdStartLamp = 2;

// The lamps that a status value lights, bit 7 first; only the low byte
// counts, so -1 (the library's function unreachable) lights all eight.
std::array<LampLight, 8> FieldStatusLampLights(int32_t status);

// The cold-start lamp stays lit this long after the last status with bit 5.
constexpr uint64_t kColdStartHoldMs = 3000;

// Whether a cold-start lamp lit at litAtMs is due to go out at nowMs, both
// read from the monotonic clock.
bool ColdStartLampExpired(uint64_t nowMs, uint64_t litAtMs);

// The pointer (x, y in the status bar) is over the lamp strip: right of
// panel 0, left of the end of panel 1, and more than 2 pixels inside the
// bar's top and bottom edges.
bool IsOverStatusLampStrip(int x, int y, int panel0Width, int panel1Width, int barHeight);

// The pointer (x, y in the lamp) lies on the lamp's face, one pixel in from
// its edges.
bool IsInsideLampFace(int x, int y, int width, int height);

} // namespace ombrel
