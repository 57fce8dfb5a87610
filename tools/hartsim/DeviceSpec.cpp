/*
 * Parses a comma-separated key=value text into a DeviceSpec. Numeric keys are looked up in three
 * tables of pointers to profile members and written straight into the profile. The keys status,
 * loopmode, model, output and tag instead become closures queued in storeSettings, which run once
 * the Device exists. Items are applied left to right, so a later key overrides an earlier one, and
 * a model given first can be adjusted by the keys after it. Parsing stops at the first bad item,
 * and the items before it stay applied to spec. The same tables feed DeviceSpecKeys, so the help
 * text shows the ranges that are actually accepted.
 */
#include "DeviceSpec.h"

#include "Models.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace hartsim {

namespace {

// The whole text must be consumed and the value must be at most max. "0x" alone has size 2, so it
// is parsed as decimal and fails at 'x'. "12a" fails because end stops before 'a'. Empty text
// fails through text.empty(). A value too large for 32 bits fails with a from_chars error.
std::optional<uint32_t> ParseNumber(std::string_view text, uint32_t max) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

// A bound as the help and the messages show it.
std::string Number(uint32_t n) {
    // Bounds up to 255 print in decimal and larger ones in uppercase hex: 63 gives "63", 0xFFFFFF
    // gives "0xFFFFFF".
    if (n <= 255)
        return std::to_string(n);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", n);
    return hex;
}

// A key that sets a number of the profile.
template <typename T>
struct NumberKey {
    const char* name;
    // Pointer to the DeviceProfile member this key writes; SetNumber assigns through it with
    // profile.*field.
    T DeviceProfile::*field;
    uint32_t min;
    uint32_t max;
    const char* help;
};

// The range is min to max inclusive: ParseNumber rejects values above max, and this rejects values
// below min. For example, urev=4 fails with "urev: expected a number from 5 to 7, got "4"". The
// cast to T cannot truncate, because every table's max fits its member type.
template <typename T>
bool SetNumber(const NumberKey<T>& key, std::string_view value, DeviceProfile& profile,
               std::string& error) {
    std::optional<uint32_t> n = ParseNumber(value, key.max);
    if (!n || *n < key.min) {
        error = std::string(key.name) + ": expected a number from " + Number(key.min) + " to " +
                Number(key.max) + ", got \"" + std::string(value) + "\"";
        return false;
    }
    profile.*key.field = static_cast<T>(*n);
    return true;
}

using P = DeviceProfile;

// Each table holds keys of one field width, so NumberKey<T> matches the member's type.
// ParseDeviceSpec searches these tables in this order, then the store keys.
const NumberKey<uint8_t> kByteKeys[] = {
    {"poll", &P::pollingAddress, 0, 63, "polling address"},
    {"urev", &P::universalRevision, 5, 7, "universal command revision"},
    {"drev", &P::deviceRevision, 0, 255, "device revision"},
    {"srev", &P::softwareRevision, 0, 255, "software revision"},
    {"hrev", &P::hardwareRevision, 0, 31, "hardware revision"},
    {"phys", &P::physicalSignaling, 0, 7, "physical signaling code"},
    {"flags", &P::flags, 0, 255, "flags of command 0"},
    {"mpre", &P::minPreamblesMS, 0, 255, "preambles the master must send (reported)"},
    {"rpre", &P::responsePreambles, 0, 255, "preambles in front of every answer"},
    {"maxvars", &P::maxDeviceVariables, 0, 255, "maximum number of device variables"},
    {"xstatus", &P::extendedStatus, 0, 255, "extended field-device status"},
    {"profile", &P::deviceProfile, 0, 255, "device profile"},
    {"mcode", &P::manufacturerCode, 0, 255, "one-byte manufacturer code"},
};
const NumberKey<uint16_t> kWordKeys[] = {
    {"type", &P::expandedType, 0, 0xFFFF, "expanded device type"},
    {"ccc", &P::configChangeCounter, 0, 0xFFFF, "configuration change counter"},
    {"mfr", &P::manufacturerId, 0, 0xFFFF, "manufacturer identification"},
    {"dist", &P::distributorId, 0, 0xFFFF, "private-label distributor"},
};
const NumberKey<uint32_t> kLongKeys[] = {
    {"id", &P::deviceId, 0, 0xFFFFFF, "device identifier (24 bits)"},
};

bool SetStoreKey(std::string_view key, std::string_view value, DeviceSpec& spec,
                 std::string& error) {
    // Store keys set device state rather than the profile, so each is queued as a closure that
    // captures the parsed value and later runs in ApplyStores.
    if (key == "status") {
        std::optional<uint32_t> n = ParseNumber(value, 255);
        if (!n) {
            error = "status: expected a number from 0 to 255, got \"" + std::string(value) + "\"";
            return false;
        }
        spec.storeSettings.push_back([s = static_cast<uint8_t>(*n)](Device& d) { d.status = s; });
        return true;
    }
    if (key == "loopmode") {
        std::optional<uint32_t> n = ParseNumber(value, 1);
        if (!n) {
            error = "loopmode: expected 0 or 1, got \"" + std::string(value) + "\"";
            return false;
        }
        spec.storeSettings.push_back(
            [mode = static_cast<uint8_t>(*n)](Device& d) { d.universal.loopCurrentMode = mode; });
        return true;
    }
    // A model changes the profile at once and queues its store settings; any name ApplyModel
    // rejects is reported as unknown.
    if (key == "model") {
        if (!ApplyModel(value, spec)) {
            error = "model: unknown model \"" + std::string(value) + "\"";
            return false;
        }
        return true;
    }
    if (key == "output") {
        if (value != "voltage" && value != "current") {
            error = "output: expected voltage or current, got \"" + std::string(value) + "\"";
            return false;
        }
        const bool voltage = value == "voltage";
        spec.storeSettings.push_back([voltage](Device& d) { UseVoltageOutput(d, voltage); });
        return true;
    }
    // Letters are upper-cased before the check, so "pt-101" is stored as "PT-101". The length is
    // checked only after the whole value is scanned, so a bad character is reported before an
    // over-long tag.
    if (key == "tag") {
        std::string tag;
        for (char c : value) {
            char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (!IsPackedAsciiChar(u)) {
                error = "tag: only the characters of packed ASCII are allowed";
                return false;
            }
            tag.push_back(u);
        }
        if (tag.size() > 8) {
            error = "tag: at most 8 characters";
            return false;
        }
        // Eight characters of 6 bits each fill the 6-byte packed array.
        spec.storeSettings.push_back([tag](Device& d) { d.universal.tag = PackedArray<6>(tag); });
        return true;
    }
    // Reached by any key that is in no table and is none of the store keys.
    error = "unknown key \"" + std::string(key) + "\"";
    return false;
}

template <typename Keys>
const auto* FindKey(const Keys& keys, std::string_view name) {
    for (const auto& key : keys)
        if (name == key.name)
            return &key;
    return static_cast<decltype(&keys[0])>(nullptr);
}

} // namespace

// Splits on commas without trimming: empty items, such as those from ",," or a trailing comma, are
// skipped, but spaces stay part of the key or value. Only the first '=' splits, so any later '='
// belongs to the value.
bool ParseDeviceSpec(std::string_view text, DeviceSpec& spec, std::string& error) {
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        // When no comma is left, the rest is the last item and text becomes empty, which ends the
        // loop.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (item.empty())
            continue;
        std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) {
            error = "expected key=value, got \"" + std::string(item) + "\"";
            return false;
        }
        std::string_view key = item.substr(0, eq);
        std::string_view value = item.substr(eq + 1);
        bool ok;
        if (const auto* k = FindKey(kByteKeys, key))
            ok = SetNumber(*k, value, spec.profile, error);
        else if (const auto* k2 = FindKey(kWordKeys, key))
            ok = SetNumber(*k2, value, spec.profile, error);
        else if (const auto* k3 = FindKey(kLongKeys, key))
            ok = SetNumber(*k3, value, spec.profile, error);
        else
            ok = SetStoreKey(key, value, spec, error);
        if (!ok)
            return false;
    }
    return true;
}

std::string DeviceSpecKeys() {
    std::string out;
    auto line = [&](const std::string& name, const std::string& help) {
        // Pads names to 10 columns, or uses one space when a name is 10 characters or longer:
        // "poll" gets 6 spaces and "  E330-voltage" gets 1.
        out +=
            "  " + name + std::string(name.size() < 10 ? 10 - name.size() : 1, ' ') + help + "\n";
    };
    auto number = [](uint32_t n) { return Number(n); };
    auto numbers = [&](const auto& keys) {
        for (const auto& k : keys)
            line(k.name, std::string(k.help) + " (" + number(k.min) + " to " + number(k.max) + ")");
    };
    numbers(kByteKeys);
    numbers(kWordKeys);
    numbers(kLongKeys);
    line("status", "field-device status byte of every answer (0 to 255)");
    line("tag", "tag, up to 8 characters of packed ASCII");
    line("loopmode", "loop current mode (0 or 1; default 1 at polling address 0, else 0): from "
                     "HART 6 on, 1 lets the current follow the PV and take fixed currents at any "
                     "address");
    line("output", "voltage: a voltage output at 1.0-5.0 V (0xE330); current: 4-20 mA");
    line("model", "a named model (give it first: it sets the type and revisions):");
    // Model names get two extra leading spaces so they list under the model line.
    for (const auto& [name, what] : ModelNames())
        line("  " + name, what);
    return out;
}

} // namespace hartsim
