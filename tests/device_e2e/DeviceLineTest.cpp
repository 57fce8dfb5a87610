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
