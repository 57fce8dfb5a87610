// The simulated device's universal commands: what it checks in a request,
// and what its answers hold.
#include "SimLine.h"
#include "hartsim/Simulator.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using simline::Bytes;

struct Case {
    const char* name;
    uint8_t revision;
    // Runs on the device before the request to give a case its state, and may be null.
    std::function<void(hartsim::Device&)> setup;
    uint8_t command;
    Bytes data;
    uint8_t code;
    std::optional<Bytes> answer; // the answer's data, when it matters
};

} // namespace

TEST(HartsimUniversal, ChecksRequestsAsADeviceWould) {
    auto writeProtected = [](hartsim::Device& d) { d.common.writeProtected = true; };
    // Data too short for the command answers 5. Write protection answers 7 even when the data is
    // long enough, and commands 9 and 20 at revision 5 answer 64.
    const Case cases[] = {
        {"message of 23 bytes", 7, nullptr, 17, Bytes(23, 0), 5, std::nullopt},
        {"tag, descriptor and date of 20 bytes", 7, nullptr, 18, Bytes(20, 0), 5, std::nullopt},
        {"final assembly number of 2 bytes", 7, nullptr, 19, {1, 2}, 5, std::nullopt},
        {"long tag of 31 bytes", 7, nullptr, 22, Bytes(31, 0), 5, std::nullopt},
        {"polling address missing", 7, nullptr, 6, {}, 5, std::nullopt},
        {"polling address 64", 7, nullptr, 6, {64, 0}, 2, std::nullopt},
        {"loop current mode 2", 7, nullptr, 6, {1, 2}, 12, std::nullopt},
        {"polling address 63 with its mode", 7, nullptr, 6, {63, 0}, 0, Bytes{63, 0}},
        {"polling address 16 at revision 5", 5, nullptr, 6, {16, 0}, 2, std::nullopt},
        {"polling address 15 at revision 5", 5, nullptr, 6, {15, 0}, 0, Bytes{15}},
        {"no device-variable codes", 7, nullptr, 9, {}, 5, std::nullopt},
        {"an unknown device-variable code", 7, nullptr, 9, {0, 100}, 2, std::nullopt},
        {"a dynamic variable the device lacks",
         7,
         [](hartsim::Device& d) { d.common.assignments[2] = 250; },
         9,
         {248},
         2,
         std::nullopt},
        {"write protection", 7, writeProtected, 18, Bytes(21, 0), 7, std::nullopt},
        {"write protection on the polling address", 7, writeProtected, 6, {1, 0}, 7, std::nullopt},
        {"device variables at revision 5", 5, nullptr, 9, {0}, 64, std::nullopt},
        {"long tag at revision 5", 5, nullptr, 20, {}, 64, std::nullopt},
        {"device information at revision 5",
         5,
         nullptr,
         15,
         {},
         0,
         Bytes{0, 0, 12, 0x42, 0xC8, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 0x66}},
        {"the default tag, descriptor and date",
         7,
         nullptr,
         13,
         {},
         0,
         // "HARTSIM " and "SIMULATED DEVICE" in packed ASCII, 1 January 2024
         Bytes{0x20, 0x14, 0x94, 0x4C, 0x93, 0x60, 0x4C, 0x93, 0x55, 0x30, 0x15,
               0x05, 0x12, 0x01, 0x05, 0x58, 0x90, 0xC5, 1,    1,    124}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh simulator per case keeps each setup and write out of later cases.
        hartsim::Simulator sim;
        hartsim::DeviceProfile p;
        // Revision 5 takes polling addresses up to 15 and answers command 6 with the address byte
        // alone. Revision 7 takes up to 63 and also returns the loop current mode.
        p.universalRevision = c.revision;
        const std::size_t dev = sim.AddDevice(p);
        if (c.setup)
            sim.WithDevice(dev, c.setup);
        simline::Line line(sim.SlavePath());
        std::optional<simline::Answer> a = line.Ask(p, c.command, c.data);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->code, c.code);
        if (c.answer) {
            EXPECT_EQ(a->data, *c.answer);
        } else if (c.code != 0) {
            EXPECT_TRUE(a->data.empty());
        }
    }
}

TEST(HartsimUniversal, PollingAddressMovesTheDevice) {
    hartsim::Simulator sim;
    hartsim::DeviceProfile p;
    const std::size_t dev = sim.AddDevice(p);
    simline::Line line(sim.SlavePath());
    // Command 6 with polling address 12 and loop current mode 0.
    std::optional<simline::Answer> a = line.Ask(p, 6, {12, 0});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->code, 0);
    sim.WithDevice(dev, [](hartsim::Device& d) {
        EXPECT_EQ(d.profile.pollingAddress, 12);
        EXPECT_EQ(d.universal.loopCurrentMode, 0);
        // The move counts as a configuration change: the status bit is set and the counter reads
        // 1.
        EXPECT_EQ(d.status & hartsim::fds::ConfigurationChanged,
                  hartsim::fds::ConfigurationChanged);
        EXPECT_EQ(d.profile.configChangeCounter, 1);
    });
    // Command 0 in a short frame now finds it at 12, not at 0.
    line.Send({0x02, 0x80 | 12, 0x00, 0x00});
    EXPECT_TRUE(simline::ParseAnswer(line.Read()));
    line.Send({0x02, 0x80, 0x00, 0x00});
    // Address 0 no longer answers, so nothing arrives within 200 ms.
    EXPECT_TRUE(line.Read(std::chrono::milliseconds(200)).empty());
}
