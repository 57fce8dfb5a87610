// State of a simulated device behind the universal commands (0 to 22). The
// identity that command 0 reports lives in the device's profile.
//
// Texts are kept as the bytes the device sends: tag, descriptor and message in
// HART packed ASCII (four 6-bit characters in three bytes), the long tag in
// ISO Latin-1, so tests compare bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace hartsim {

// Whether a character belongs to the packed-ASCII set (0x20 to 0x5F).
inline bool IsPackedAsciiChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u <= 0x5F;
}

// Packs text into characters / 4 * 3 bytes of packed ASCII; text shorter than
// characters is padded with blanks, longer is cut. Characters outside the
// packed-ASCII set keep their low six bits.
inline std::vector<uint8_t> PackAscii(std::string_view text, std::size_t characters) {
    std::vector<uint8_t> out;
    out.reserve(characters / 4 * 3);
    for (std::size_t i = 0; i + 4 <= characters; i += 4) {
        uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = i + k < text.size() ? text[i + k] : ' ';
            group = (group << 6) | (static_cast<unsigned char>(c) & 0x3F);
        }
        out.push_back(static_cast<uint8_t>(group >> 16));
        out.push_back(static_cast<uint8_t>(group >> 8));
        out.push_back(static_cast<uint8_t>(group));
    }
    return out;
}

template <std::size_t N>
std::array<uint8_t, N> PackedArray(std::string_view text) {
    std::array<uint8_t, N> out{};
    const std::vector<uint8_t> packed = PackAscii(text, N / 3 * 4);
    for (std::size_t i = 0; i < N; ++i)
        out[i] = packed[i];
    return out;
}

// What the device measures for one device variable (commands 1, 3, 8 and
// 9). Which device variables exist, their units and the dynamic-variable
// assignments are the common-practice store's (commands 50 to 53 and 79
// write them).
struct Measurement {
    uint8_t classification = 0; // 0: not classified
    float value = 0.0f;
    uint8_t status = 0xC0; // good, not limited
    // A variable the device does not have reads as the "not used" pair:
    // the value 0x7FA00000 with units code 250.
    bool present = true;
};

// The universal commands report what other commands write: the range values,
// units, damping, transfer function, sensor limits, write protection, fixed
// loop current and fixed device variables come from the common-practice
// store, so a value written by one command is read back by the other.
struct StoreUniversal {
    // Commands 2, 3 and 9: the loop current and the percent of range follow
    // the primary variable and the range (a fixed current is reported while
    // the loop current is fixed). A value set here is reported in their place.
    std::optional<float> loopCurrent;
    std::optional<float> percentOfRange;
    // The device variable that reports the percent of range in place of a
    // measured value (the third variable of the 0xF962).
    std::optional<uint8_t> percentVariable;

    // Measured values by device-variable code (a code without an entry
    // reads as a default Measurement).
    std::map<uint8_t, Measurement> measurements = {
        {0, {65, 1.25f, 0xC0}}, // pressure
        {1, {64, 21.5f, 0xC0}}, // temperature
        {2, {0, 50.0f, 0xC0}},
        {3, {0, 12.0f, 0xC0}},
    };
    // Command 9: the time stamp of the values (1/32 ms since midnight).
    uint32_t timeStamp = 0x01020304;

    // Commands 6 and 7: the loop current mode (1: the current follows the
    // primary variable, 0: fixed at 4 mA). It starts as a command 6 with the
    // address alone would set it: 1 at polling address 0, else 0. The
    // polling address is the profile's.
    uint8_t loopCurrentMode = 1;

    // Commands 12 and 17: 32 characters of packed ASCII.
    std::array<uint8_t, 24> message = PackedArray<24>("SIMULATED HART FIELD DEVICE");
    // Commands 13 and 18.
    std::array<uint8_t, 6> tag = PackedArray<6>("HARTSIM");
    std::array<uint8_t, 12> descriptor = PackedArray<12>("SIMULATED DEVICE");
    std::array<uint8_t, 3> date = {1, 1, 124}; // day, month, year - 1900

    // Command 14: the transducer serial number (24 bits); the limits and the
    // minimum span are the common store's sensor limits.
    uint32_t transducerSerial = 0x00A1B2;

    // Command 15, beside the common store's values.
    uint8_t alarmSelection = 0;     // high
    uint8_t distributor = 0x66;     // private-label distributor (the profile's maker code)
    uint8_t analogChannelFlags = 0; // sent from revision 7 on

    // Commands 16 and 19: 24 bits.
    uint32_t finalAssemblyNumber = 0x000102;

    // Commands 20 and 22: 32 Latin-1 characters.
    std::array<uint8_t, 32> longTag = {'H', 'A', 'R', 'T', 'S', 'I', 'M', ' ',
                                       'L', 'O', 'N', 'G', ' ', 'T', 'A', 'G'};
};

} // namespace hartsim
