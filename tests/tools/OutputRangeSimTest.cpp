// The simulated output follows its output type: the fixed currents of
// command 40, the trim points of 45 and 46 and the alarm currents of 129 and
// 173 are those of the range the type puts the output in; 173 writes what
// 128 reads.
#include "SimLine.h"
#include "hartsim/Simulator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

using simline::Bytes;
using simline::Line;

namespace {

Bytes Float(float v) {
    // Gives the most significant byte first. For example, 1.0f becomes 3F 80 00 00.
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    return {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
            static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Case {
    const char* name;
    uint8_t outputType;
    uint8_t command;
    Bytes data;
    uint8_t code; // response code expected
};

TEST(HartsimOutputRange, CommandsTakeTheValuesOfTheRange) {
    hartsim::Simulator sim;
    hartsim::DeviceProfile p;
    p.expandedType = 0xE330;
    p.universalRevision = 5;
    sim.AddDevice(p);
    Line line(sim.SlavePath());

    // As the names show, types 1, 0 and 2, and 5 and 6, put the output in the 4-20, 0-5 and 0-20
    // mA ranges. A current below or above the range answers 4 or 3, and alarm currents of another
    // range answer 15.
    const Case cases[] = {
        {"4-20: 3.8 mA", 1, 40, Float(3.8f), 0},
        {"4-20: 0.1 mA is too small", 1, 40, Float(0.1f), 4},
        {"0-5: 0.1 mA", 0, 40, Float(0.1f), 0},
        {"0-5: -0.1 mA", 2, 40, Float(-0.1f), 0},
        {"0-5: 8 mA is too large", 0, 40, Float(8.0f), 3},
        {"0-20: 1e-7 mA", 5, 40, Float(1.0e-7f), 0},
        {"0-20: 22.5 mA", 6, 40, Float(22.5f), 0},
        {"0-20: 23 mA is too large", 5, 40, Float(23.0f), 3},
        {"any range: 0 leaves fixed mode", 0, 40, Float(0.0f), 0},
        {"129 to 0-5 with its alarms", 1, 129, Cat({{0, 0}, Float(0.04f), Float(5.9f)}), 0},
        {"129 to 0-5 with the 4-20 alarms", 1, 129, Cat({{0, 0}, Float(3.7f), Float(22.5f)}), 15},
        {"129 to 0-20 with its alarms", 1, 129, Cat({{5, 0}, Float(-0.1f), Float(22.5f)}), 0},
        {"129 to 4-20 with its alarms", 0, 129, Cat({{1, 0}, Float(3.7f), Float(22.5f)}), 0},
        {"173 in 0-5", 0, 173, Cat({{0}, Float(0.04f), Float(5.9f)}), 0},
        {"173 in 0-20, alarm selection 240", 5, 173, Cat({{240}, Float(-0.1f), Float(22.5f)}), 0},
        {"173 in 4-20 with the 0-5 alarms", 1, 173, Cat({{0}, Float(0.04f), Float(5.9f)}), 15},
        {"173 with level 2", 1, 173, Cat({{2}, Float(3.6f), Float(22.0f)}), 2},
    };
    // The cases share one device and run in order. Only the output type is set before each one, so
    // a fixed current left by a case carries into the next.
    for (const Case& c : cases) {
        sim.WithDevice(0, [&](hartsim::Device& d) { d.maker122.outputType = c.outputType; });
        // For command 129 the first data byte is the output type moved to, and the alarms are
        // checked against that type's range.
        const auto answer = line.Ask(p, c.command, c.data);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->code, c.code) << c.name;
    }
}

// 173 stores what 128 reads; 45 and 46 want the output at the range's points.
TEST(HartsimOutputRange, AlarmsAndTrimPointsFollowTheRange) {
    hartsim::Simulator sim;
    hartsim::DeviceProfile p;
    p.expandedType = 0xE330;
    p.universalRevision = 5;
    sim.AddDevice(p);
    sim.WithDevice(0, [](hartsim::Device& d) { d.maker122.outputType = 0; });
    Line line(sim.SlavePath());

    // Selection 1 with 0.05 and 5.5 mA is read back by command 128 between the leading bytes 0 and
    // 1 and a trailing 0.
    ASSERT_EQ(line.Ask(p, 173, Cat({{1}, Float(0.05f), Float(5.5f)}))->code, 0);
    const auto read = line.Ask(p, 128);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->data, Cat({{0, 1}, Float(0.05f), Float(5.5f), {0}}));

    // 0-5 mA: the zero trim at 0.1 mA, the gain trim at 5 mA.
    ASSERT_EQ(line.Ask(p, 40, Float(4.0f))->code, 0);
    // With the output fixed at 4 mA, the zero trim is refused with code 9 because the output is
    // not at the 0-5 range's 0.1 mA point.
    EXPECT_EQ(line.Ask(p, 45, Float(4.01f))->code, 9) << "not at 0.1 mA";
    ASSERT_EQ(line.Ask(p, 40, Float(0.1f))->code, 0);
    EXPECT_EQ(line.Ask(p, 45, Float(0.12f))->code, 0);
    ASSERT_EQ(line.Ask(p, 40, Float(5.0f))->code, 0);
    EXPECT_EQ(line.Ask(p, 46, Float(4.98f))->code, 0);
    sim.WithDevice(0, [](hartsim::Device& d) {
        // Exact float comparison holds because the four bytes carry each value bit for bit.
        EXPECT_EQ(d.common.loopZeroTrim, 0.12f);
        EXPECT_EQ(d.common.loopGainTrim, 4.98f);
    });
}

} // namespace
