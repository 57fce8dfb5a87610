// The command wrappers of the device object end to end: the object bound to
// the real library in its data folder, against the simulated device, one
// table of cases, each on a fresh line.
#include "DeviceLine.h"
#include "WrapperList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using testsupport::DeviceLine;

namespace {

using Requests = std::vector<hartsim::LoggedRequest>;
using Bytes = std::vector<uint8_t>;
using hartsim::Device;
using hartsim::DeviceProfile;
namespace fds = hartsim::fds;

// One wrapper call: the device it meets, what the object's buffers hold
// before it, the outcome expected and what it must have done. By default the
// call succeeds.
struct Case {
    Case(std::string wrapperName, std::string what, std::function<int32_t(CHARTDevice&)> call)
        : wrapper(std::move(wrapperName)), label(std::move(what)), call(std::move(call)) {}

    Case&& Profile(std::function<void(DeviceProfile&)> f) && {
        profile = std::move(f);
        return std::move(*this);
    }
    // The simulated device's stores, status and faults.
    Case&& Device(std::function<void(hartsim::Device&)> f) && {
        device = std::move(f);
        return std::move(*this);
    }
    // The object's buffers before the call.
    Case&& Before(std::function<void(CHARTDevice&)> f) && {
        before = std::move(f);
        return std::move(*this);
    }
    // Result 0 with this error and the device's response code.
    Case&& Fails(uint32_t code, uint32_t deviceResponse = 0) && {
        result = 0;
        error = code;
        responseCode = deviceResponse;
        return std::move(*this);
    }
    Case&& Check(std::function<void(CHARTDevice&, hartsim::Device&, const Requests&)> f) && {
        check = std::move(f);
        return std::move(*this);
    }

    std::string wrapper; // the wrapper's name
    std::string label;
    std::function<int32_t(CHARTDevice&)> call;
    std::function<void(DeviceProfile&)> profile;
    std::function<void(hartsim::Device&)> device;
    std::function<void(CHARTDevice&)> before;
    int32_t result = 1;
    uint32_t error = 0;
    uint32_t responseCode = 0;
    std::function<void(CHARTDevice&, hartsim::Device&, const Requests&)> check;
};

Bytes BytesOf(const void* p, std::size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    return {b, b + n};
}

// The data of the one request sent.
Bytes SentData(const Requests& r) {
    EXPECT_EQ(r.size(), 1u);
    return r.empty() ? Bytes{} : r.back().data;
}

template <class T>
void Mark(T& buffer) {
    std::memset(static_cast<void*>(&buffer), 0xA5, sizeof buffer);
}

template <class T>
bool Marked(const T& buffer) {
    const Bytes b = BytesOf(&buffer, sizeof buffer);
    return std::all_of(b.begin(), b.end(), [](uint8_t x) { return x == 0xA5; });
}

template <class T>
bool Zero(const T& buffer) {
    const Bytes b = BytesOf(&buffer, sizeof buffer);
    return std::all_of(b.begin(), b.end(), [](uint8_t x) { return x == 0; });
}

hartsim::Fault Silent() {
    hartsim::Fault f;
    f.silent = true;
    return f;
}

// ---- common-practice commands --------------------------------------------------

std::vector<Case> CommonCases() {
    return {
        Case("ResetConfigurationChangedFlag", "sends the counter that command 0 left",
             [](CHARTDevice& d) { return d.ResetConfigurationChangedFlag(); })
            .Profile([](DeviceProfile& p) { p.configChangeCounter = 0x0102; })
            .Device([](hartsim::Device& d) { d.status = fds::ConfigurationChanged; })
            .Before([](CHARTDevice& d) { d.FUniqueIdentifier.configChangeCounter = 0x0102; })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                EXPECT_EQ(SentData(r), (Bytes{0x01, 0x02}));
                EXPECT_EQ(d.status, 0);
            }),
        Case("ResetConfigurationChangedFlag", "with a counter the device does not hold",
             [](CHARTDevice& d) { return d.ResetConfigurationChangedFlag(); })
            .Profile([](DeviceProfile& p) { p.configChangeCounter = 0x0102; })
            .Device([](hartsim::Device& d) { d.status = fds::ConfigurationChanged; })
            .Before([](CHARTDevice& d) { d.FUniqueIdentifier.configChangeCounter = 0x0101; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9)
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests&) {
                EXPECT_EQ(d.status, fds::ConfigurationChanged);
            }),
        Case("WritePrimaryVariableUnits", "sends the unit of the first device-variable slot",
             [](CHARTDevice& d) { return d.WritePrimaryVariableUnits(); })
            .Before([](CHARTDevice& d) {
                d.FDeviceVariables.Variables[0].unitsCode = 7;
                d.FDeviceVariables.Variables[1].unitsCode = 8;
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                EXPECT_EQ(SentData(r), Bytes{7});
                EXPECT_EQ(d.common.rangeUnits, 7);
            }),
        Case("WritePrimaryVariableTransferFunction", "sends the code of command 15's buffer",
             [](CHARTDevice& d) { return d.WritePrimaryVariableTransferFunction(); })
            .Before([](CHARTDevice& d) { d.FDeviceInformation.transferFunctionCode = 1; })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                EXPECT_EQ(SentData(r), Bytes{1});
                EXPECT_EQ(d.common.transferFunction, 1);
            }),
        Case("WritePrimaryVariableTransferFunction", "with a code the device refuses",
             [](CHARTDevice& d) { return d.WritePrimaryVariableTransferFunction(); })
            .Before([](CHARTDevice& d) { d.FDeviceInformation.transferFunctionCode = 250; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 2),
        Case("ReadAdditionalDeviceStatus", "fills as many cells as came and counts them",
             [](CHARTDevice& d) { return d.ReadAdditionalDeviceStatus(); })
            .Device([](hartsim::Device& d) { d.common.additionalStatus = {1, 2, 3, 4, 5, 6}; })
            .Before([](CHARTDevice& d) { Mark(d.FAdditionalDeviceStatus); })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                EXPECT_EQ(d.FAdditionalDeviceStatusLength, 6u);
                Bytes expected(25, 0xA5);
                std::copy_n(Bytes{1, 2, 3, 4, 5, 6}.begin(), 6, expected.begin());
                EXPECT_EQ(BytesOf(&d.FAdditionalDeviceStatus, 25), expected);
            }),
        Case("ReadAdditionalDeviceStatus", "from a silent device",
             [](CHARTDevice& d) { return d.ReadAdditionalDeviceStatus(); })
            .Device([](hartsim::Device& d) { d.faults.push_back(Silent()); })
            .Before([](CHARTDevice& d) {
                Mark(d.FAdditionalDeviceStatus);
                d.FAdditionalDeviceStatusLength = 9;
            })
            .Fails(HART_ERR_PORT_READ)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                EXPECT_TRUE(Marked(d.FAdditionalDeviceStatus));
                EXPECT_EQ(d.FAdditionalDeviceStatusLength, 9u);
            }),
        Case("WriteDeviceVariableUnits", "sends both arguments",
             [](CHARTDevice& d) { return d.WriteDeviceVariableUnits(1, 33); })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                EXPECT_EQ(SentData(r), (Bytes{1, 33}));
                EXPECT_EQ(d.common.variables.at(1).units, 33);
            }),
        Case("WriteDeviceVariableUnits", "for a device variable the device does not have",
             [](CHARTDevice& d) { return d.WriteDeviceVariableUnits(40, 33); })
            .Fails(HART_ERR_DEVICE_RESPONSE, 11),
        Case("WriteNumberOfResponsePreambles", "sends the object's number",
             [](CHARTDevice& d) { return d.WriteNumberOfResponsePreambles(); })
            .Before([](CHARTDevice& d) { d.FResponsePreambles = 8; })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                EXPECT_EQ(SentData(r), Bytes{8});
                EXPECT_EQ(d.profile.responsePreambles, 8);
            }),
        Case("WriteNumberOfResponsePreambles", "with too few preambles",
             [](CHARTDevice& d) { return d.WriteNumberOfResponsePreambles(); })
            .Before([](CHARTDevice& d) { d.FResponsePreambles = 3; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 4)
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests&) {
                EXPECT_EQ(d.profile.responsePreambles, 5);
            }),
        Case("Squawk", "sends its control code", [](CHARTDevice& d) { return d.Squawk(1); })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                EXPECT_EQ(SentData(r), Bytes{1});
                EXPECT_TRUE(d.common.squawkOn);
            }),
        Case("Squawk", "on a device that cannot squawk", [](CHARTDevice& d) { return d.Squawk(2); })
            .Device([](hartsim::Device& d) { d.common.squawkSupported = false; })
            .Fails(HART_ERR_DEVICE_RESPONSE, 9),
        Case("FindDevice", "fills the identity of the device found",
             [](CHARTDevice& d) { return d.FindDevice(); })
            .Profile([](DeviceProfile& p) {
                p.expandedType = 0xE330;
                p.deviceId = 0x123456;
                p.configChangeCounter = 0x0304;
            })
            .Device([](hartsim::Device& d) { d.common.findArmed = true; })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests& r) {
                ASSERT_EQ(r.size(), 1u);
                EXPECT_EQ(r[0].address, Bytes(5, 0));
                const S_UniqueIdentifier& id = d.FUniqueIdentifier;
                EXPECT_EQ(id.expandedTypeHi, 0xE3);
                EXPECT_EQ(id.expandedTypeLo, 0x30);
                EXPECT_EQ(BytesOf(id.deviceId, 3), (Bytes{0x12, 0x34, 0x56}));
                EXPECT_EQ(id.universalRev, 7);
                EXPECT_EQ(uint16_t{id.configChangeCounter}, 0x0304);
            }),
        Case("FindDevice", "when no device answers", [](CHARTDevice& d) { return d.FindDevice(); })
            .Before([](CHARTDevice& d) { Mark(d.FUniqueIdentifier); })
            .Fails(HART_ERR_PORT_READ)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                EXPECT_TRUE(Marked(d.FUniqueIdentifier));
            }),
        Case("ReadDeviceVariableTrimPoints", "reads the trim points of device variable 0",
             [](CHARTDevice& d) { return d.ReadDeviceVariableTrimPoints(); })
            .Device([](hartsim::Device& d) {
                hartsim::VariableTrim& t = d.common.variables.at(0).trim;
                t.units = 7;
                t.lower = 1.5f;
                t.upper = 98.5f;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests& r) {
                EXPECT_EQ(SentData(r), Bytes{0});
                const S_DeviceVariableTrimPoints& p = d.FTrimPoints;
                EXPECT_EQ(p.variableCode, 0);
                EXPECT_EQ(p.unitsCode, 7);
                EXPECT_EQ(float{p.lowerTrimPoint}, 1.5f);
                EXPECT_EQ(float{p.upperTrimPoint}, 98.5f);
            }),
        Case("ReadDeviceVariableTrimPoints", "refused: the buffer is left cleared",
             [](CHARTDevice& d) { return d.ReadDeviceVariableTrimPoints(); })
            .Device([](hartsim::Device& d) { d.common.variables.at(0).trim.supported = false; })
            .Before([](CHARTDevice& d) { Mark(d.FTrimPoints); })
            .Fails(HART_ERR_DEVICE_RESPONSE, 19)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                EXPECT_TRUE(Zero(d.FTrimPoints));
            }),
        Case("ReadDeviceVariableTrimGuidelines", "reads the guidelines of device variable 0",
             [](CHARTDevice& d) { return d.ReadDeviceVariableTrimGuidelines(); })
            .Device([](hartsim::Device& d) {
                hartsim::VariableTrim& t = d.common.variables.at(0).trim;
                t.pointsSupported = 1;
                t.minDifferential = 2.5f;
            })
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests& r) {
                EXPECT_EQ(SentData(r), Bytes{0});
                const S_DeviceVariableTrimGuidelines& g = d.FTrimGuidelines;
                EXPECT_EQ(g.variableCode, 0);
                EXPECT_EQ(g.trimPointsSupported, 1);
                EXPECT_EQ(g.unitsCode, 12);
                EXPECT_EQ(float{g.minLowerTrim}, -10.0f);
                EXPECT_EQ(float{g.maxUpperTrim}, 150.0f);
                EXPECT_EQ(float{g.minDifferential}, 2.5f);
            }),
        Case("ReadDeviceVariableTrimGuidelines", "from a silent device: the buffer is cleared",
             [](CHARTDevice& d) { return d.ReadDeviceVariableTrimGuidelines(); })
            .Device([](hartsim::Device& d) { d.faults.push_back(Silent()); })
            .Before([](CHARTDevice& d) { Mark(d.FTrimGuidelines); })
            .Fails(HART_ERR_PORT_READ)
            .Check([](CHARTDevice& d, hartsim::Device&, const Requests&) {
                EXPECT_TRUE(Zero(d.FTrimGuidelines));
            }),
        Case("WriteDeviceVariableTrimPoint", "sends the object's trim point",
             [](CHARTDevice& d) { return d.WriteDeviceVariableTrimPoint(); })
            .Before([](CHARTDevice& d) {
                d.FTrimPoint = {0, 1, 12, 4.0f};
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                EXPECT_EQ(SentData(r), (Bytes{0, 1, 12, 0x40, 0x80, 0x00, 0x00}));
                EXPECT_EQ(d.common.variables.at(0).trim.lower, 4.0f);
            }),
        Case("WriteDeviceVariableTrimPoint", "with a value beyond the guidelines",
             [](CHARTDevice& d) { return d.WriteDeviceVariableTrimPoint(); })
            .Before([](CHARTDevice& d) {
                d.FTrimPoint = {0, 1, 12, 40.0f};
            })
            .Fails(HART_ERR_DEVICE_RESPONSE, 3),
        Case("ResetDeviceVariableTrim", "sends the device-variable code of the trim point",
             [](CHARTDevice& d) { return d.ResetDeviceVariableTrim(); })
            .Device([](hartsim::Device& d) {
                hartsim::VariableTrim& t = d.common.variables.at(1).trim;
                t.lower = 5.0f;
                t.factoryLower = -1.0f;
            })
            .Before([](CHARTDevice& d) {
                d.FTrimPoint = {1, 2, 12, 4.0f};
            })
            .Check([](CHARTDevice&, hartsim::Device& d, const Requests& r) {
                EXPECT_EQ(SentData(r), Bytes{1});
                EXPECT_EQ(d.common.variables.at(1).trim.lower, -1.0f);
            }),
    };
}

std::vector<Case> AllCases() {
    std::vector<Case> all;
    for (auto family : {CommonCases})
        for (Case& c : family())
            all.push_back(std::move(c));
    return all;
}

// Wrappers whose commands the library or the simulated device does not
// serve yet; each gets its rows when its family is there.
const std::set<std::string>& AwaitingRows() {
    static const std::set<std::string> awaiting = {
        // universal commands
        "ReadUniqueIdentifier", "ReadPrimaryVariable", "ReadCurrentInLoop",
        "ReadDynamicVariablesAndLoopCurrent", "ReadDeviceVariables", "ReadDeviceVariables0123",
        "ReadMonitorDynamicVariables", "ReadMonitorDeviceVariables", "ReadMessage",
        "ReadTagDescriptorDate", "ReadPrimaryVariableTransducerInformation",
        "ReadDeviceInformation", "WriteTagDescriptorDate", "WriteMessage", "ReadLongTag",
        "WriteLongTag",
        // command 1 before command 79
        "WriteDeviceVariable",
        // maker-specific commands 122 to 135
        "GetCalibrK", "SetCalibrK", "WriteLongAddr", "ReadPressureCalibration",
        "WritePressureCalibration", "ReadCalibrCoeffSensorType", "ReadCalibrCoeff_LUMQ",
        "ReadCalibrCoeffBlock5", "WriteCalibrCoeff_LUMQ", "WriteCalibrCoeffSensorType",
        "WriteCalibrCoeffBlock5", "ReadParamCurrentOut", "ReadParamCurrentOutLUMQ",
        "WriteParamCurrentOut", "WriteParamCurrentOut_LUMQ", "WriteLoopCurrentTypeOutput",
        "ReadParamSqrtRelation", "WriteParamSqrtRelation", "WriteParamSqrtRelation_LUMQ",
        "ReadParamIndication", "WriteParamIndication", "ReadParamIndicationORN58T",
        "WriteParamIndicationORN58T", "ReadParamProtection", "WriteParamProtection",
        "ReadParamProtectionORN58T", "WriteParamProtectionORN58T",
        // maker-specific commands 138 to 180, 1025 and 1152
        "ReadSensorParameters", "WriteSensorParameters", "ReadManualAdjustment",
        "WriteManualAdjustment", "ReadOffsetScale", "WriteOffsetScale",
        "ReadOffsetScaleCurrentOutput", "WriteOffsetScaleCurrentOutput", "ReadRelayTestMode",
        "WriteRelayTestMode", "ReadRelayActivation", "WriteRelayActivationFromSetting",
        "ReadRelaySettingParameters", "WriteRelaySettingParameters", "ReadRelayActivationDelay",
        "WriteRelayActivationDelay", "ChangeWriteProtectState", "WriteHartPassword",
        "ChangeWriteProtectState_LUMQ", "WriteHartPassword_LUMQ", "WriteAlarmCurrentParameters",
        "ReadHoldAlarmCurrentTypeParameters", "WriteHoldAlarmCurrentTypeParameters",
        "ReadOverrangeValues", "ResetOverrangeValues", "ReadDifferentialPressureSensorPolarity",
        "WriteDifferentialPressureSensorPolarity", "ReadSensorInformation",
        "ReadSensorParameters1025", "WriteSensorParameters1152"};
    return awaiting;
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.wrapper << ": " << c.label;
}

class WrapperCase : public ::testing::TestWithParam<Case> {};

TEST_P(WrapperCase, Runs) {
    const Case& c = GetParam();
    SCOPED_TRACE(c.wrapper + ": " + c.label);
    DeviceLine line;
    DeviceProfile profile;
    if (c.profile)
        c.profile(profile);
    line.Add(profile);
    ASSERT_TRUE(line.Connect(profile.pollingAddress)) << line.device().GetLastErrorCode();
    if (c.device)
        line.sim().WithDevice(0, c.device);
    line.ClearRequests();

    CHARTDevice& d = line.device();
    if (c.before)
        c.before(d);
    EXPECT_EQ(c.call(d), c.result);
    EXPECT_EQ(d.GetLastErrorCode(), c.error);
    if (c.error == HART_ERR_DEVICE_RESPONSE) {
        EXPECT_EQ(d.GetResponseCode(), c.responseCode);
    }
    if (c.check) {
        const Requests requests = line.Requests();
        line.sim().WithDevice(0, [&](hartsim::Device& device) { c.check(d, device, requests); });
    }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::to_string(info.index) + "_" + info.param.wrapper;
}

INSTANTIATE_TEST_SUITE_P(Wrappers, WrapperCase, ::testing::ValuesIn(AllCases()), CaseName);

} // namespace

TEST(WrapperCoverage, EveryWrapperHasRowsOrAwaitsItsFamily) {
    std::set<std::string> covered;
    for (const Case& c : AllCases())
        covered.insert(c.wrapper);
    const std::set<std::string>& awaiting = AwaitingRows();
    std::set<std::string> known;
    for (const testsupport::WrapperCall& w : testsupport::AllWrappers()) {
        known.insert(w.name);
        EXPECT_TRUE(covered.count(w.name) + awaiting.count(w.name) == 1)
            << w.name
            << (covered.count(w.name) ? " has rows and still awaits them" : " has no row");
    }
    for (const std::string& name : covered)
        EXPECT_TRUE(known.count(name)) << name << " is no wrapper";
}
