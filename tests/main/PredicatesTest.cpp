/*
 * Checks the plain predicates of DevicePredicates.h with no window or library. It covers the slot
 * a device-list index maps to, the name shown for a device type, and a truth table of the three
 * revision variants, IsTanvorDevice and SupportsLoopCurrentTrim over types and revisions.
 */
#include "DevicePredicates.h"

#include <gtest/gtest.h>

#include <array>

using namespace ombrel;

TEST(DeviceSlotOfListIndex, Cases) {
    std::array<uint8_t, 64> lines;
    lines.fill(kNoSlot);
    EXPECT_EQ(DeviceSlotOfListIndex(-1, lines), 0); // empty list: the first unlisted slot
    lines[0] = 0;
    lines[1] = 1;
    EXPECT_EQ(DeviceSlotOfListIndex(1, lines), 1);
    EXPECT_EQ(DeviceSlotOfListIndex(-1, lines), 2);
    EXPECT_EQ(DeviceSlotOfListIndex(5, lines), kNoSlot);
    // 257 is 0x101, whose low byte 1 selects slot 1.
    EXPECT_EQ(DeviceSlotOfListIndex(256 + 1, lines), 1); // only the low 8 bits count
    for (uint8_t slot = 0; slot < 64; ++slot)
        lines[slot] = slot;
    // Once every one of the 64 slots is listed, -1 has no unlisted slot to return.
    EXPECT_EQ(DeviceSlotOfListIndex(-1, lines), kNoSlot);
}

TEST(DeviceTypeName, NamedOrNumbered) {
    // DeviceTypeNames is a global map, so it is cleared before and after; other tests then never
    // see these entries.
    DeviceTypeNames.clear();
    DeviceTypeNames[0xE0CA] = "\xC4\xC2"; // code page 1251
    EXPECT_EQ(DeviceTypeName(0xE0CA), "\xC4\xC2");
    EXPECT_EQ(DeviceTypeName(0xE330), "\xD2\xE8\xEF (0xE330)"); // "Тип (0xE330)"
    // The hex number has no leading zeros: 0xA stays "0xA".
    EXPECT_EQ(DeviceTypeName(0xA), "\xD2\xE8\xEF (0xA)");
    DeviceTypeNames.clear();
}

TEST(DevicePredicates, TruthTable) {
    struct Row {
        uint32_t type;
        DeviceRevisions rev; // hart, device, software, hardware
        bool v1, v2, v3, tanvor, trim;
    } rows[] = {
        {0xE0CB, {6, 1, 0, 0}, false, false, false, true, true},
        {0xE0CB, {6, 2, 0, 0}, true, false, false, true, true},
        {0xE0E7, {6, 0, 30, 5}, false, false, false, false, false},
        {0xE0E7, {6, 1, 19, 2}, false, true, false, true, true},
        {0xE0E7, {6, 1, 18, 2}, false, true, false, true, false},
        {0xE0E7, {6, 2, 19, 2}, false, true, false, true, false},
        {0xE0E7, {6, 3, 0, 1}, false, false, false, false, false},
        {0xE0E7, {6, 3, 0, 2}, false, false, true, true, true},
        {0xE0E7, {6, 4, 0, 9}, false, false, false, false, false},
        {0xE0CA, {6, 1, 15, 1}, false, false, false, true, true},
        {0xE0CA, {6, 1, 14, 1}, false, false, false, true, false},
        {0xE0E8, {7, 1, 28, 2}, false, false, false, true, true},
        {0xE0E8, {7, 1, 28, 1}, false, false, false, true, false},
        {0xE199, {6, 3, 11, 1}, false, false, false, true, true},
        {0xE199, {6, 2, 11, 1}, false, false, false, true, false},
        {0xE19A, {6, 1, 10, 1}, false, false, false, true, true},
        {0xE19B, {6, 0, 10, 1}, false, false, false, true, false},
        {0xF962, {7, 1, 0, 0}, false, false, false, true, false},
        {0xE330, {5, 0, 0, 0}, false, false, false, true, true},
        {0xE0CB, {5, 2, 0, 0}, true, false, false, false, false},
        {0xE330, {4, 0, 0, 0}, false, false, false, false, false},
        {0x1234, {7, 1, 99, 9}, false, false, false, false, false},
        {0xFFFFFFFF, {7, 1, 99, 9}, false, false, false, false, false},
    };
    // The variant flags are computed first and passed into the last two predicates, so each row's
    // tanvor and trim columns hold for that row's own v2 and v3.
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.type << std::dec << " hart "
                                        << int(r.rev.hart) << " dev " << int(r.rev.device));
        bool v1 = IsRevisionVariant1(r.type, r.rev);
        bool v2 = IsRevisionVariant2(r.type, r.rev);
        bool v3 = IsRevisionVariant3(r.type, r.rev);
        EXPECT_EQ(v1, r.v1);
        EXPECT_EQ(v2, r.v2);
        EXPECT_EQ(v3, r.v3);
        EXPECT_EQ(IsTanvorDevice(r.type, r.rev.hart, v2, v3), r.tanvor);
        EXPECT_EQ(SupportsLoopCurrentTrim(r.type, r.rev, v2, v3), r.trim);
    }
}
