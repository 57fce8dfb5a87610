/*
 * Connects to one simulated device at polling address 3 and checks what the library then reports:
 * its expanded type, a full address of the type bytes then the three device id bytes, and the
 * connection state before and after Disconnect.
 */
#include "HartLine.h"

#include <gtest/gtest.h>

using testsupport::HartLine;

TEST(Connect, IdentifiesTheDeviceAtItsPollingAddress) {
    HartLine line;
    hartsim::DeviceProfile p;
    p.expandedType = 0xE19A;
    p.deviceId = 0x123456;
    p.pollingAddress = 3;
    line.Add(p);
    ASSERT_TRUE(line.Connect(3)) << std::hex << line.Error();
    EXPECT_EQ(GetDevID(line.handle()), 0xE19Au);
    uint8_t address[8] = {};
    EXPECT_EQ(GetFullAddr(line.handle(), sizeof address, address), 1);
    const uint8_t expected[] = {0xE1, 0x9A, 0x12, 0x34, 0x56, 0x00};
    EXPECT_EQ(0, std::memcmp(address, expected, sizeof expected));
    EXPECT_EQ(IsConnected(line.handle()), 1);
    EXPECT_EQ(Disconnect(line.handle()), 1);
    EXPECT_EQ(IsConnected(line.handle()), 0);
}
