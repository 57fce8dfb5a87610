/*
 * Turns the device-information page's values into a write plan by comparing each group's page text
 * with the device buffers of the last read. It refuses fields whose characters fail their checks,
 * and lists commands 59, 22, 17 and 18 in that order, with the bytes each sends held in a copy of
 * the old buffers. Groups the page fills but no read filled are collected in unread and are
 * neither checked nor sent. Any refused field drops all changes and commands, keeping only
 * refused, unread and the old buffers.
 */
#include "DeviceInfoWrite.h"

#include "DevicePredicates.h"
#include "PackedAscii.h"

#include <cstring>
#include <optional>
#include <utility>

namespace ombrel {

namespace {

// Converts the count stored bytes to text and unpacks it into the characters the page compares
// against.
std::string Unpacked(const uint8_t* bytes, uint8_t count) {
    return UnpackAsciiText(BytesToText(bytes, count));
}

// The typed preamble count: one or more decimal digits (the field takes
// two), as a byte; anything else is no number.
std::optional<uint8_t> PreambleNumber(const std::string& text) {
    // Empty text or more than three characters yields no number, so the caller sends nothing for
    // it.
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Accumulates decimal digits left to right, e.g. "12" gives 1 and then 12.
        value = value * 10 + (c - '0');
    }
    return static_cast<uint8_t>(value);
}

} // namespace

bool HasPreambleAndLongTagRows(uint8_t universalRevision, uint32_t deviceType) {
    // Revision 6 or above always has the rows; revision 5 has them only on kTypeE330.
    return universalRevision >= 6 || (universalRevision == 5 && deviceType == kTypeE330);
}

std::string TagText(const S_TagDescriptorDate& record) {
    return Unpacked(record.tag, sizeof record.tag);
}

std::string DescriptorText(const S_TagDescriptorDate& record) {
    return Unpacked(record.descriptor, sizeof record.descriptor);
}

std::string MessageText(const S_Message& record) {
    return Unpacked(record.message, sizeof record.message);
}

std::string LongTagText(const S_LongTag& record) {
    // Reads up to the first zero byte, or the whole field when it holds none.
    const auto* begin = reinterpret_cast<const char*>(record.longTag);
    return std::string(begin, strnlen(begin, sizeof record.longTag));
}

DeviceInfoWritePlan PlanDeviceInfoWrite(const DeviceInfoPageValues& page,
                                        const DeviceInfoBuffers& last,
                                        const DeviceInfoIdentity& identity, uint32_t read) {
    DeviceInfoWritePlan plan;
    plan.buffers = last;
    // This device returns the old buffers with no commands, nothing refused and nothing unread.
    if (identity.deviceType == kTypeF962)
        return plan;
    const bool extendedRows =
        HasPreambleAndLongTagRows(identity.universalRevision, identity.deviceType);
    // What the page holds in each group, read or not.
    const std::pair<uint32_t, bool> entries[] = {
        {kReadPreambles, extendedRows && !page.preambles.empty()},
        {kReadLongTag, extendedRows && !page.longTag.empty()},
        {kReadMessage, !page.message.empty()},
        {kReadTagDescriptorDate, !page.tag.empty() || !page.descriptor.empty() || page.dateEdited},
    };
    // A group counts as unread only when the page holds an entry for it, e.g. a typed message
    // without kReadMessage in read adds kReadMessage.
    for (const auto& [group, entered] : entries)
        if (entered && !(read & group))
            plan.unread |= group;
    DeviceInfoBuffers& next = plan.buffers;
    std::vector<uint8_t> commands;

    // 59: the preamble count, as typed; an empty field (the field takes
    // digits only) sends nothing.
    if (extendedRows && (read & kReadPreambles)) {
        const std::optional<uint8_t> n = PreambleNumber(page.preambles);
        // Only a parsed count that differs from the last one goes out.
        if (n && *n != last.responsePreambles) {
            next.responsePreambles = *n;
            commands.push_back(59);
        }
    }

    // 22: the long tag, compared exactly.
    if (extendedRows && (read & kReadLongTag)) {
        if (!IsLongTagText(page.longTag)) {
            plan.refused.push_back(DeviceInfoField::LongTag);
        } else if (page.longTag != LongTagText(last.longTag)) {
            TextToField(page.longTag, next.longTag.longTag, sizeof next.longTag.longTag);
            commands.push_back(22);
        }
    }

    // 17: the message.
    const bool messageRead = (read & kReadMessage) != 0;
    // A message that no read filled is skipped here entirely, valid or not.
    if (messageRead && !IsPackedAsciiText(page.message)) {
        plan.refused.push_back(DeviceInfoField::Message);
    } else if (messageRead && page.message != MessageText(last.message)) {
        PackTextIntoField(page.message, next.message.message, sizeof next.message.message);
        commands.push_back(17);
    }

    // 18: tag, descriptor and date in one command.
    const bool tagRead = (read & kReadTagDescriptorDate) != 0;
    const bool tagValid = IsPackedAsciiText(page.tag);
    const bool descriptorValid = IsPackedAsciiText(page.descriptor);
    // Tag and descriptor are checked separately so both can be reported in one write.
    if (tagRead && !tagValid)
        plan.refused.push_back(DeviceInfoField::Tag);
    if (tagRead && !descriptorValid)
        plan.refused.push_back(DeviceInfoField::Descriptor);
    if (tagRead && tagValid && descriptorValid) {
        S_TagDescriptorDate& record = next.tagDescriptorDate;
        if (page.tag != TagText(last.tagDescriptorDate)) {
            PackTextIntoField(page.tag, record.tag, sizeof record.tag);
            plan.tagChanged = true;
        }
        if (page.descriptor != DescriptorText(last.tagDescriptorDate)) {
            PackTextIntoField(page.descriptor, record.descriptor, sizeof record.descriptor);
            plan.descriptorChanged = true;
        }
        // The year is stored as its offset from 1900, e.g. 2024 becomes 124.
        const uint8_t date[3] = {static_cast<uint8_t>(page.day), static_cast<uint8_t>(page.month),
                                 static_cast<uint8_t>(page.year - 1900)};
        if (std::memcmp(date, last.tagDescriptorDate.date, sizeof date) != 0) {
            std::memcpy(record.date, date, sizeof date);
            plan.dateChanged = true;
        }
        // One command 18 covers any changed part; unchanged parts keep their last bytes because
        // next began as a copy of last.
        if (plan.tagChanged || plan.descriptorChanged || plan.dateChanged)
            commands.push_back(18);
    }

    // A fresh plan is built so the change flags stay false and the commands stay empty.
    if (!plan.refused.empty()) {
        // Nothing goes out when a field is refused.
        DeviceInfoWritePlan refusedPlan;
        refusedPlan.refused = std::move(plan.refused);
        refusedPlan.buffers = last;
        refusedPlan.unread = plan.unread;
        return refusedPlan;
    }
    plan.commands = std::move(commands);
    return plan;
}

} // namespace ombrel
