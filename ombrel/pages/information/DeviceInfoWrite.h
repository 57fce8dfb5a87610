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
    // The picker no longer shows the date the last read left in it.
    bool dateEdited = false;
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

// What a read of the page filled from the device: the preamble count
// (command 0), the long tag (20), the message (12), and tag, descriptor and
// date (13).
enum DeviceInfoGroup : uint32_t {
    kReadPreambles = 1u << 0,
    kReadLongTag = 1u << 1,
    kReadMessage = 1u << 2,
    kReadTagDescriptorDate = 1u << 3,
    // The date bytes of command 13 formed a date, which the page shows.
    kReadDate = 1u << 4,
};

// A field that the write refuses, in the order the page checks them.
enum class DeviceInfoField { LongTag, Message, Tag, Descriptor };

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
    // The groups (DeviceInfoGroup bits) in which the page holds an entry (a
    // text, a date other than the one the read left) that no read of the
    // device filled: the write leaves them out.
    uint32_t unread = 0;
};

// The write of the page against the buffers of the last read:
// - only the fields of the groups in read (DeviceInfoGroup bits) that a
//   read of this device filled; a field no read filled is neither checked
//   nor sent, so a device's texts are never overwritten with blanks (an
//   entry in it is told in unread);
// - the preamble count and the long tag only for a device with those rows;
// - the preamble count goes as typed (the device judges it); an empty field
//   sends nothing;
// - the long tag is compared exactly (a change of letter case is a change)
//   and stored with spaces after the text;
// - message, tag and descriptor must be packed-ASCII characters and are
//   compared with their buffers unpacked, trailing spaces included;
// - command 18 carries tag, descriptor and date together, an unchanged part
//   as last read;
// - the device 0xF962 has none of these rows: nothing to write.
DeviceInfoWritePlan PlanDeviceInfoWrite(const DeviceInfoPageValues& page,
                                        const DeviceInfoBuffers& last,
                                        const DeviceInfoIdentity& identity, uint32_t read);

} // namespace ombrel
