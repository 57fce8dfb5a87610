// Device slots and device-type predicates as plain functions of the values
// they judge; the main window's members of the same names gather the values
// from the device array and the device list.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

// Display names of the expanded device types (code page 1251), loaded from
// Ombrel.ini.
extern std::map<int32_t, std::string> DeviceTypeNames;

// The name of the type in DeviceTypeNames, else "Тип (0x%X)" with the type.
std::string DeviceTypeName(int deviceType);

namespace ombrel {

// The slot value that means "no device".
constexpr uint8_t kNoSlot = 255;
// A list with no item selected, or a value with no code in its table.
inline constexpr uint8_t kNoCode = 255;

// Expanded device types of the maker's models.
enum DeviceType : uint32_t {
    kTypeE0CA = 0xE0CA,
    kTypeE0CB = 0xE0CB,
    kTypeE0E7 = 0xE0E7,
    kTypeE0E8 = 0xE0E8,
    kTypeE199 = 0xE199,
    kTypeE19A = 0xE19A,
    kTypeE19B = 0xE19B,
    kTypeE1F1 = 0xE1F1,
    kTypeE1F2 = 0xE1F2,
    kTypeE30D = 0xE30D,
    kTypeE30E = 0xE30E,
    kTypeE319 = 0xE319,
    kTypeE330 = 0xE330,
    kTypeF95F = 0xF95F,
    kTypeF962 = 0xF962,
};

// The revisions of a device's identity record.
struct DeviceRevisions {
    uint8_t hart = 0; // universal revision
    uint8_t device = 0;
    uint8_t software = 0;
    uint8_t hardware = 0;
};

// The first slot whose list line equals the low 8 bits of index; kNoSlot
// when none does (so -1, no line selected, finds the first unlisted slot).
uint8_t DeviceSlotOfListIndex(int index, std::span<const uint8_t> listIndexOfSlot);

bool IsRevisionVariant1(uint32_t type, const DeviceRevisions& rev);
bool IsRevisionVariant2(uint32_t type, const DeviceRevisions& rev);
bool IsRevisionVariant3(uint32_t type, const DeviceRevisions& rev);

// variant2/variant3: the revision variants of the selected device.
bool IsTanvorDevice(uint32_t type, uint8_t hartRevision, bool variant2, bool variant3);
bool SupportsLoopCurrentTrim(uint32_t type, const DeviceRevisions& rev, bool variant2,
                             bool variant3);

} // namespace ombrel
