// The device-information page as plain values: which rows a device has, how
// the page's texts come from the device object's buffers, and the plan of a
// write (which fields are refused, which commands go out in which order and
// with which bytes). No widgets: the page's handlers gather the values and
// carry the plan out.
#pragma once

#include "hart/HARTRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ombrel {

// The preamble count the device accepts (command 59).
constexpr int kMinResponsePreambles = 5;
constexpr int kMaxResponsePreambles = 20;

// Whether the device has the preamble-count and long-tag rows: universal
// revision 6 or more, or revision 5 on the two-relay device 0xE330.
bool HasPreambleAndLongTagRows(uint8_t universalRevision, uint32_t deviceType);

// The texts the page shows for the buffers (code page 1251): tag 8,
// descriptor 16 and message 32 characters, trailing spaces kept; the long
// tag up to its first zero byte.
std::string TagText(const S_TagDescriptorDate& record);
std::string DescriptorText(const S_TagDescriptorDate& record);
std::string MessageText(const S_Message& record);
std::string LongTagText(const S_LongTag& record);

// What the page holds when the write starts (texts in code page 1251).
struct DeviceInfoPageValues {
    std::string preambles; // as typed: digits, possibly empty
    std::string longTag;
    std::string message;
    std::string tag;
    std::string descriptor;
    int day = 1;
    int month = 1;
    int year = 1900;
};

// The device object's buffers, as last read or written.
struct DeviceInfoBuffers {
    uint8_t responsePreambles = 0;
    S_LongTag longTag{};
    S_Message message{};
    S_TagDescriptorDate tagDescriptorDate{};
};

// The identity the plan depends on.
struct DeviceInfoIdentity {
    uint8_t universalRevision = 0;
    uint32_t deviceType = 0;
};

// A field that the write refuses, in the order the page checks them.
enum class DeviceInfoField { Preambles, LongTag, Message, Tag, Descriptor };

// The plan of one write. When a field is refused nothing is sent (commands
// is empty); otherwise commands lists 59, 22, 17, 18 in this order, each at
// most once and only for what differs, and buffers holds the bytes each
// command sends (the parts that nothing changes keep their old bytes).
struct DeviceInfoWritePlan {
    std::vector<DeviceInfoField> refused;
    std::vector<uint8_t> commands;
    DeviceInfoBuffers buffers;
    // Which parts of command 18 changed.
    bool tagChanged = false;
    bool descriptorChanged = false;
    bool dateChanged = false;
};

// The write of the page against the buffers of the last read:
// - the preamble count and the long tag only for a device with those rows;
// - the preamble field must hold a number; a changed count must lie in
//   kMinResponsePreambles..kMaxResponsePreambles;
// - the long tag is compared exactly (a change of letter case is a change)
//   and stored with spaces after the text;
// - message, tag and descriptor must be packed-ASCII characters and are
//   compared with their buffers unpacked, trailing spaces included;
// - command 18 carries tag, descriptor and date together, an unchanged part
//   as last read;
// - the device 0xF962 has none of these rows: nothing to write.
DeviceInfoWritePlan PlanDeviceInfoWrite(const DeviceInfoPageValues& page,
                                        const DeviceInfoBuffers& last,
                                        const DeviceInfoIdentity& identity);

} // namespace ombrel
