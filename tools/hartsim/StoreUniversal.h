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

// One device variable as command 9 reports it (and commands 1, 3 and 8 for
// the variables that the dynamic variables are mapped to).
struct DeviceVariable {
    uint8_t classification = 0; // 0: not classified
    uint8_t units = 250;        // 250: not used
    float value = 0.0f;
    uint8_t status = 0xC0; // good, not limited
};

struct StoreUniversal {
    // Commands 1, 2 and 3: the loop current (mA) and the percent of range.
    float loopCurrent = 12.0f;
    float percentOfRange = 50.0f;

    // The device variables by code.
    std::map<uint8_t, DeviceVariable> variables = {
        {0, {65, 12, 1.25f, 0xC0}}, // pressure, kPa
        {1, {64, 32, 21.5f, 0xC0}}, // temperature, degrees Celsius
        {2, {0, 57, 50.0f, 0xC0}},  // percent
        {3, {0, 39, 12.0f, 0xC0}},  // current, mA
    };
    // The device-variable codes of the primary, secondary, tertiary and
    // quaternary variable; command 3 answers the first dynamicCount of them
    // (1 to 4).
    std::array<uint8_t, 4> dynamicVariables = {0, 1, 2, 3};
    uint8_t dynamicCount = 4;
    // Command 9: the time stamp of the values (1/32 ms since midnight).
    uint32_t timeStamp = 0x01020304;

    // Commands 6 and 7: the loop current mode (1: the current follows the
    // primary variable, 0: fixed). The polling address is the profile's.
    uint8_t loopCurrentMode = 1;

    // Commands 12 and 17: 32 characters of packed ASCII.
    std::array<uint8_t, 24> message = PackedArray<24>("SIMULATED HART FIELD DEVICE");
    // Commands 13 and 18.
    std::array<uint8_t, 6> tag = PackedArray<6>("HARTSIM");
    std::array<uint8_t, 12> descriptor = PackedArray<12>("SIMULATED DEVICE");
    std::array<uint8_t, 3> date = {1, 1, 124}; // day, month, year - 1900

    // Command 14: transducer information.
    uint32_t transducerSerial = 0x00A1B2; // 24 bits
    uint8_t transducerUnits = 12;         // kPa
    float upperTransducerLimit = 1000.0f;
    float lowerTransducerLimit = -100.0f;
    float minimumSpan = 10.0f;

    // Command 15: device information.
    uint8_t alarmSelection = 0;   // high
    uint8_t transferFunction = 0; // linear
    uint8_t rangeUnits = 12;      // kPa
    float upperRangeValue = 100.0f;
    float lowerRangeValue = 0.0f;
    float damping = 0.5f;
    uint8_t writeProtect = 0;       // 0: writes allowed, 1: write-protected
    uint8_t distributor = 0x66;     // private-label distributor (the profile's maker code)
    uint8_t analogChannelFlags = 0; // revision 7 only

    // Commands 16 and 19: 24 bits.
    uint32_t finalAssemblyNumber = 0x000102;

    // Commands 20 and 22: 32 Latin-1 characters.
    std::array<uint8_t, 32> longTag = {'H', 'A', 'R', 'T', 'S', 'I', 'M', ' ',
                                       'L', 'O', 'N', 'G', ' ', 'T', 'A', 'G'};
};

} // namespace hartsim
