// The devices of hartsim --demo, as a newcomer meets them: their values
// agree with each other, and every output procedure can be tried.
#include "SimLine.h"
#include "hartsim/Models.h"
#include "hartsim/Simulator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <optional>

namespace {

using simline::Bytes;

float FloatAt(const Bytes& data, std::size_t at) {
    uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i)
        bits = (bits << 8) | data.at(at + i);
    return std::bit_cast<float>(bits);
}

uint32_t BitsAt(const Bytes& data, std::size_t at) {
    return std::bit_cast<uint32_t>(FloatAt(data, at));
}

// A float of a calibration page: little-endian.
float PageFloatAt(const Bytes& data, std::size_t at) {
    uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(data.at(at + i)) << (8 * i);
    return std::bit_cast<float>(bits);
}

Bytes FloatBytes(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    return {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
            static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
}

// The demo's devices on one line, or the one of an address alone at 0.
struct DemoLine {
    explicit DemoLine(std::optional<uint8_t> alone = std::nullopt) {
        std::string error;
        EXPECT_TRUE(hartsim::DemoDeviceSpecs(alone, specs, error)) << error;
        for (const hartsim::DeviceSpec& spec : specs) {
            const std::size_t index = sim.AddDevice(spec.profile);
            sim.WithDevice(index, [&](hartsim::Device& d) { spec.ApplyStores(d); });
        }
        line.emplace(sim.SlavePath());
    }

    simline::Answer Ask(const hartsim::DeviceProfile& p, uint8_t command, const Bytes& data = {}) {
        std::optional<simline::Answer> a = line->Ask(p, command, data);
        EXPECT_TRUE(a) << "command " << int{command};
        return a.value_or(simline::Answer{});
    }

    std::vector<hartsim::DeviceSpec> specs;
    hartsim::Simulator sim;
    std::optional<simline::Line> line;
};

// Percent of range and loop current as the device reports them agree with its
// PV and range; the output's value (mA, or volts) is returned.
float CheckLoopAgreesWithPv(DemoLine& demo, const hartsim::DeviceProfile& p, float low, float high,
                            bool driven) {
    const simline::Answer info = demo.Ask(p, 15);
    const float upper = FloatAt(info.data, 3);
    const float lower = FloatAt(info.data, 7);
    const float pv = FloatAt(demo.Ask(p, 1).data, 1);
    const simline::Answer loop = demo.Ask(p, 2);
    const float current = FloatAt(loop.data, 0);
    float percent = FloatAt(loop.data, 4);
    // These models send the percent multiplied by 100.
    if (p.expandedType == 0xE0CA || p.expandedType == 0xE19A || p.expandedType == 0xE30E)
        percent /= 100.0f;
    const float expected = (pv - lower) / (upper - lower) * 100.0f;
    EXPECT_GT(expected, 0.0f);
    EXPECT_LT(expected, 100.0f);
    EXPECT_NEAR(percent, expected, 1e-3);
    const float follows = low + (high - low) * expected / 100.0f;
    EXPECT_NEAR(current, driven ? follows : low, 1e-4);
    return current;
}

} // namespace

TEST(HartsimDemo, ValuesAgreeAndEveryOutputProcedureCanBeTried) {
    DemoLine demo;
    ASSERT_EQ(demo.specs.size(), 9u);
    for (const hartsim::DeviceSpec& spec : demo.specs) {
        const hartsim::DeviceProfile& p = spec.profile;
        SCOPED_TRACE(testing::Message() << "address " << int{p.pollingAddress});
        const bool twoRelay = p.expandedType == 0xE330;
        const bool voltage = twoRelay && p.pollingAddress == 5;
        CheckLoopAgreesWithPv(demo, p, voltage ? 1.0f : 4.0f, voltage ? 5.0f : 20.0f, !twoRelay);
        // The HART 7 devices take a fixed current at their addresses; the
        // two-relay devices answer at HART 5 and refuse it in multidrop.
        const float fixed = voltage ? 3.0f : 12.0f;
        EXPECT_EQ(demo.Ask(p, 40, FloatBytes(fixed)).code, twoRelay ? 11 : 0);
        if (!twoRelay) {
            EXPECT_EQ(FloatAt(demo.Ask(p, 2).data, 0), fixed);
            EXPECT_EQ(demo.Ask(p, 40, FloatBytes(0.0f)).code, 0);
        }
    }

    // The temperature transmitter's absent third variable: the "not used" pair.
    const hartsim::DeviceProfile& temperature = demo.specs[1].profile;
    const simline::Answer absent = demo.Ask(temperature, 9, {2});
    EXPECT_EQ(absent.data.at(3), 250);
    EXPECT_EQ(BitsAt(absent.data, 4), 0x7FA00000u);

    // The 0xE30E's sensor: Pt100 (code 12 of its sensor table), three-wire.
    const simline::Answer sensor = demo.Ask(demo.specs[5].profile, 31, {0x04, 0x01, 0});
    ASSERT_GE(sensor.data.size(), 5u);
    EXPECT_EQ(sensor.data[3], 12);
    EXPECT_EQ(sensor.data[4], 3);

    // The 0xF962: its ADC codes and the values they give (floats); the
    // percent of range in its third variable.
    const hartsim::DeviceProfile& f962 = demo.specs[8].profile;
    const simline::Answer adc = demo.Ask(f962, 122);
    ASSERT_EQ(adc.data.size(), 16u);
    EXPECT_GT(FloatAt(adc.data, 0), 1000.0f);
    EXPECT_GT(FloatAt(adc.data, 4), 1000.0f);
    EXPECT_NEAR(FloatAt(adc.data, 8), FloatAt(demo.Ask(f962, 1).data, 1), 1e-3);
    const simline::Answer dynamic = demo.Ask(f962, 3);
    EXPECT_EQ(FloatAt(dynamic.data, 4 + 2 * 5 + 1), FloatAt(demo.Ask(f962, 2).data, 4));

    // The two-relay device's output coefficients A and B (calibration page 1;
    // position p is data byte p): near 1 and 0 for 0-5 mA and for 4-20 mA.
    const simline::Answer page = demo.Ask(demo.specs[3].profile, 125, {1});
    for (const auto& [a, b] : {std::pair{31, 27}, std::pair{39, 35}}) {
        EXPECT_NEAR(PageFloatAt(page.data, a), 1.0f, 0.01f);
        EXPECT_NEAR(PageFloatAt(page.data, b), 0.0f, 0.05f);
        EXPECT_NE(PageFloatAt(page.data, b), 0.0f);
    }

    // The voltage output reports volts.
    const simline::Answer volts = demo.Ask(demo.specs[4].profile, 9, {245});
    EXPECT_EQ(volts.data.at(3), 58);
}

// Alone at address 0, each two-relay device drives its output and takes the
// fixed current (voltage) of its procedures.
TEST(HartsimDemo, TwoRelayDevicesAloneDriveTheirOutput) {
    for (const uint8_t address : {4, 5}) {
        SCOPED_TRACE(testing::Message() << "demo address " << int{address});
        DemoLine demo(address);
        ASSERT_EQ(demo.specs.size(), 1u);
        const hartsim::DeviceProfile& p = demo.specs[0].profile;
        EXPECT_EQ(p.pollingAddress, 0);
        const bool voltage = address == 5;
        CheckLoopAgreesWithPv(demo, p, voltage ? 1.0f : 4.0f, voltage ? 5.0f : 20.0f, true);
        EXPECT_EQ(demo.Ask(p, 40, FloatBytes(voltage ? 3.0f : 4.0f)).code, 0);
    }
    std::vector<hartsim::DeviceSpec> specs;
    std::string error;
    EXPECT_FALSE(hartsim::DemoDeviceSpecs(10, specs, error));
    EXPECT_TRUE(specs.empty());
}
