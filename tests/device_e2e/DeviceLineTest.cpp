// The device line itself: a device object bound to the real library in its
// own data folder, connected to a simulated device.
#include "DeviceLine.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(DeviceLine, ConnectsTheDeviceObjectToTheSimulatedDevice) {
    const char* before = std::getenv("LOCALAPPDATA");
    const std::string saved = before ? before : "";
    std::string folder;
    {
        testsupport::DeviceLine line;
        folder = line.DataFolder();
        EXPECT_EQ(DataFolder, folder);
        EXPECT_STREQ(std::getenv("OMBREL_FAST_WAITS"), "1");

        hartsim::DeviceProfile p;
        p.expandedType = 0xE330;
        p.deviceId = 0x123456;
        line.Add(p);
        ASSERT_TRUE(line.Connect());
        EXPECT_EQ(line.device().GetDevID(), 0xE330u);
        EXPECT_EQ(line.device().GetLastErrorCode(), 0u);
        EXPECT_EQ(line.Requests().size(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    const char* after = std::getenv("LOCALAPPDATA");
    EXPECT_EQ(after ? after : "", saved);
}

// The one binding method that reorders its arguments: the page passes the
// lower range value before the upper one, the wire carries the upper first.
TEST(DeviceLine, RangeValuesGoUpperFirstOnTheWire) {
    testsupport::DeviceLine line;
    line.Add(hartsim::DeviceProfile{});
    ASSERT_TRUE(line.Connect());
    line.ClearRequests();
    ASSERT_EQ(line.device().C35_WritePrimaryVariableRangeValues(12, 0.0f, 100.0f), 1)
        << std::hex << line.device().GetLastErrorCode();
    const auto requests = line.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].commandByte, 35);
    // Units, then 100.0 (42 C8 00 00), then 0.0.
    EXPECT_EQ(requests[0].data,
              std::vector<uint8_t>({12, 0x42, 0xC8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
}
