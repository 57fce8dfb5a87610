// The Parameters page's write: the change rule and the steps of the two
// writers on tables, and the write end to end against the simulated models.
#include "ParametersWrite.h"
#include "ParametersLine.h"

#include "MessageBoxCentered.h"
#include "NumberFormat.h"
#include "ParametersUnits.h"
#include "TextCodec.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>

using namespace ombrel;

namespace {

// ------------------------------------------------------------ change rule

TEST(ChangeRuleTest, NumbersAsShownAndListsByCode) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float typed, last;
        NumberForm form;
        bool changed;
    } cases[] = {
        // A long calibration value as the page shows it is no change...
        {100.123f, 100.12345f, NumberForm::AsGeneral(), false},
        // ...but is one compared raw.
        {100.123f, 100.12345f, NumberForm::AsRaw(), true},
        {100.12345f, 100.12345f, NumberForm::AsRaw(), false},
        // The damping at the two decimals it is shown with.
        {0.27f, 0.27f, NumberForm::AsFixed(2), false},
        {0.27f, 0.27f, NumberForm::AsFixed(1), true},
        {0.28f, 0.27f, NumberForm::AsFixed(2), true},
        {0.5f, 0.5f, NumberForm::AsGeneral(), false},
        {-0.1234f, -0.12344f, NumberForm::AsGeneral(), false},
        {2e6f, 2e6f, NumberForm::AsGeneral(), false},
        // A last-read value with no text is always a change.
        {1.0f, nan, NumberForm::AsGeneral(), true},
        {1.0f, inf, NumberForm::AsFixed(2), true},
        {nan, nan, NumberForm::AsRaw(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " vs " << c.last);
        EXPECT_EQ(NumberChanged(c.typed, c.last, c.form), c.changed);
    }
    EXPECT_FALSE(CodeChanged(kNoListCode, 3));
    EXPECT_FALSE(CodeChanged(3, 3));
    EXPECT_TRUE(CodeChanged(4, 3));
}

// ------------------------------------------------------------ the steps

constexpr uint32_t kAllRead = 0xFFFFFFFFu;

std::optional<float> Shown(float value, NumberForm form) {
    return ShownNumber(value, form);
}

// The last-read values of a device and a page that shows them untouched.
struct Write {
    ParametersIdentity id;
    ParametersLastRead last;
    ParametersPageCodes page;
    std::map<ParamsNumber, std::optional<float>> numbers;
    uint32_t reads = kAllRead;
    std::set<std::string> refuse; // commands the device refuses
    std::vector<std::string> sent;
    std::vector<ParamsCommand> commands;
    std::vector<ParamsList> invalid;

    Write(uint32_t type, uint8_t revision, RevisionVariants variants = {}) {
        id = {type, revision, variants};
        S_DeviceInformation& info = last.information;
        info.transferFunctionCode = 0;
        info.upperRangeValue = 100.0f;
        info.lowerRangeValue = 0.0f;
        info.dampingValue = 0.27f;
        last.transducer = {{0, 0, 1}, 12, 500.0f, -50.0f, 10.0f};
        last.variableUnits = {12, 32, 32, 12};
        last.dynamicUnits = {12, 32, 32, 12};
        last.polarity = 0;
        last.sensorType = 3;
        SetRc0OfBlock5(last.block5, 100.12345f);
        last.sensor = {1, 0.5f, 100.0f};
        last.tableB = {137, 2};
        page.units =
            GetUnits(last, id, 0) == last.variableUnits[0] ? last.variableUnits : last.dynamicUnits;
        if (type == kTypeF962)
            page.units[0] = last.transducer.limitsUnitsCode;
        page.transferFunction = 0;
        page.polarity = 0;
        page.sensorType = 3;
        page.characteristic = 1;
        page.tableBSensor = 137;
        page.scheme = 2;
        page.cutoff = 1;
        const auto general = NumberForm::AsGeneral();
        numbers = {
            {ParamsNumber::Damping, Shown(info.dampingValue, NumberForm::AsFixed(2))},
            {ParamsNumber::Lower, Shown(info.lowerRangeValue, general)},
            {ParamsNumber::Upper, Shown(info.upperRangeValue, general)},
            {ParamsNumber::SensorLower, Shown(last.transducer.lowerLimit, general)},
            {ParamsNumber::SensorUpper, Shown(last.transducer.upperLimit, general)},
            {ParamsNumber::MinSpan, Shown(last.transducer.minimumSpan, general)},
            {ParamsNumber::Rc0, Shown(100.12345f, general)},
            {ParamsNumber::Wire, Shown(last.sensor.wireResistance, general)},
            {ParamsNumber::R0, Shown(last.sensor.resistanceR0, general)},
            {ParamsNumber::Hysteresis, 0.5f},
            {ParamsNumber::Phi, 100.0f},
            {ParamsNumber::Plo, 0.0f},
            {ParamsNumber::FloH, 1000.0f},
            {ParamsNumber::LevH, 10.0f},
            {ParamsNumber::LevL, 0.0f},
        };
    }

    ParamsWriteIo Io() {
        ParamsWriteIo io;
        io.number = [this](ParamsNumber field) { return numbers.at(field); };
        io.send = [this](const ParamsCommand& c, const ParametersLastRead&) {
            std::string name = std::to_string(c.number);
            if (c.number == 126)
                name += "/" + std::to_string(c.block);
            if (c.number == 53)
                name += "/" + std::to_string(c.variable);
            sent.push_back(name);
            commands.push_back(c);
            return refuse.count(name) == 0;
        };
        io.invalid = [this](ParamsList list) { invalid.push_back(list); };
        io.holds = [this](ParamsNumber field) { return numbers.at(field).has_value(); };
        return io;
    }
    ParamsWriteOutcome Run() {
        return IsTemperatureDeviceType(id.type) ? WriteTemperatureSteps(page, last, id, reads, Io())
                                                : WritePressureSteps(page, last, id, reads, Io());
    }
    const ParamsCommand& Command(uint16_t number) const {
        for (const ParamsCommand& c : commands)
            if (c.number == number)
                return c;
        throw std::runtime_error("not sent");
    }
};

using Cmds = std::vector<std::string>;

TEST(ParametersWriteStepsTest, UntouchedPagesSendNothing) {
    const ParametersIdentity ids[] = {
        {0xE0CA, 7, {}},
        {0xE0CA, 5, {}},
        {kTypeF962, 6, {}},
        {kTypeF962, 5, {}},
        {0xE199, 7, {}},
        {0xF95F, 7, {}},
        {0xE0CB, 7, {true, false, false}},
    };
    for (const ParametersIdentity& id : ids) {
        SCOPED_TRACE(testing::Message() << std::hex << id.type << " HART " << int(id.hartRevision));
        Write w(id.type, id.hartRevision, id.variants);
        const ParametersLastRead before = w.last;
        // A table-B device sends its sensor on every write.
        const ParamsWriteOutcome out = w.Run();
        EXPECT_EQ(w.sent, IsSensorTableBDeviceType(id.type) ? Cmds{"1152"} : Cmds{});
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(std::memcmp(&before.information, &w.last.information, sizeof before.information),
                  0);
        EXPECT_EQ(before.block5, w.last.block5);
    }
}

// Nothing that no read of the device filled is sent, whatever the page shows.
TEST(ParametersWriteStepsTest, OnlyWhatAReadFilled) {
    for (uint32_t type : {0xE0CAu, 0xE199u, 0xE330u, 0xF95Fu}) {
        Write w(type, 7);
        w.reads = 0;
        w.page.units = {237, 237, 237, 237};
        w.page.profile = 1;
        w.numbers[ParamsNumber::Upper] = 1.0f;
        w.numbers[ParamsNumber::Rc0] = 1.0f;
        const ParamsWriteOutcome out = w.Run();
        EXPECT_EQ(w.sent, Cmds{}) << type;
        EXPECT_FALSE(out.written);
        EXPECT_NE(out.unread & kParamsInformation, 0u) << type;
    }
    // Rc0 only with block 5 read: the block's other bytes go back as read.
    Write w(0xE199, 7);
    w.reads = kAllRead & ~kParamsBlock5;
    w.numbers[ParamsNumber::Rc0] = 1.0f;
    EXPECT_EQ(w.Run().unread, kParamsBlock5);
    EXPECT_EQ(w.sent, Cmds{});
    // An unread group whose fields hold nothing is no entry left out.
    w.numbers[ParamsNumber::Rc0] = std::nullopt;
    EXPECT_EQ(w.Run().unread, 0u);
    // The polarity of variant 1 or 3, unread and picked.
    Write v1(0xE0CB, 7, {true, false, false});
    v1.reads = kAllRead & ~kParamsPolarity;
    v1.page.polarity = 1;
    EXPECT_EQ(v1.Run().unread, kParamsPolarity);
    EXPECT_EQ(v1.sent, Cmds{});

    // A new range with no PV unit read to send it in, and an Rc0 or
    // second-table line resistance beside a range that no read filled: left
    // out, also beside what is written. (What no read filled shows nothing.)
    struct Beside {
        uint32_t type;
        uint32_t unread;
        ParamsNumber field;
        float value;
        Cmds sent;
    } besides[] = {
        {0xE0CA, ParamsUnit(0), ParamsNumber::Upper, 150.0f, {"47"}},
        {0xE199, ParamsUnit(0), ParamsNumber::Upper, 150.0f, {"47", "126/4"}},
        {0xE199, kParamsInformation, ParamsNumber::Rc0, 99.5f, {"126/4"}},
        {0xF95F, kParamsInformation, ParamsNumber::Wire, 2.0f, {"1152"}},
    };
    for (const Beside& b : besides) {
        SCOPED_TRACE(testing::Message() << std::hex << b.type << " " << b.unread);
        Write w(b.type, 7);
        w.reads = kAllRead & ~b.unread;
        if (b.unread == kParamsInformation) {
            for (ParamsNumber field :
                 {ParamsNumber::Damping, ParamsNumber::Lower, ParamsNumber::Upper})
                w.numbers[field] = std::nullopt;
            w.page.transferFunction = kNoListCode;
        } else {
            w.page.units[0] = kNoListCode;
            w.page.transferFunction = 1;
        }
        w.page.sensorType = 5;
        w.numbers[b.field] = b.value;
        const ParamsWriteOutcome out = w.Run();
        EXPECT_EQ(out.unread, b.unread);
        EXPECT_TRUE(out.written);
        EXPECT_EQ(w.sent, b.sent);
    }

    // The two-relay device whose read (or profile change) got no units:
    // its lists show the first unit of each variable, none of the device's.
    // Neither those units nor a new range in them go out.
    Write e330(0xE330, 5);
    const uint32_t units = ParamsUnit(0) | ParamsUnit(1) | ParamsUnit(2) | ParamsUnit(3);
    e330.reads = kAllRead & ~units;
    e330.page.profile = 1;
    e330.page.units = {237, 32, 32, 237};
    e330.numbers[ParamsNumber::Upper] = 150.0f;
    const ParamsWriteOutcome out = e330.Run();
    EXPECT_EQ(out.unread, units);
    EXPECT_EQ(e330.sent, (Cmds{"51", "171", "169"}));
}

TEST(ParametersWriteStepsTest, RangeUnitsAndFailures) {
    {
        // Only the upper value changed: both go, in the PV unit of slot 0.
        Write w(0xE0CA, 7);
        w.numbers[ParamsNumber::Upper] = 150.0f;
        w.Run();
        ASSERT_EQ(w.sent, Cmds{"35"});
        EXPECT_EQ(w.Command(35).code, 12);
        EXPECT_EQ(w.Command(35).values[0], 0.0f);
        EXPECT_EQ(w.Command(35).values[1], 150.0f);
        EXPECT_EQ(+w.last.information.upperRangeValue, 150.0f);
    }
    {
        // A refused 44: the old unit is back, the SV unit and the damping are
        // skipped, the changed transfer function still goes, and its success
        // does not send the range in a unit the device refused.
        Write w(0xE0CA, 7);
        w.page.units = {237, 33, 32, 12};
        w.page.transferFunction = 1;
        w.numbers[ParamsNumber::Damping] = 2.0f;
        w.numbers[ParamsNumber::Upper] = 0.15f;
        w.refuse = {"44"};
        const ParamsWriteOutcome out = w.Run();
        EXPECT_EQ(w.sent, (Cmds{"44", "47"}));
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(w.last.variableUnits[0], 12);
        EXPECT_EQ(+w.last.information.transferFunctionCode, 1);
        EXPECT_EQ(+w.last.information.dampingValue, 0.27f);
    }
    {
        // Every step of the unit branch, in order; a refused 47 puts the old
        // code back.
        Write w(0xE0CB, 7, {true, false, false});
        w.page.polarity = 1;
        w.page.units = {237, 33, 33, 237};
        w.page.transferFunction = 1;
        w.numbers[ParamsNumber::Damping] = 2.0f;
        w.numbers[ParamsNumber::Lower] = -1.0f;
        w.refuse = {"47"};
        w.Run();
        EXPECT_EQ(w.sent, (Cmds{"179", "44", "53/1", "53/2", "53/3", "34", "47"}));
        EXPECT_EQ(+w.last.information.transferFunctionCode, 0);
        EXPECT_EQ(w.last.polarity, 1);
        EXPECT_EQ(w.last.variableUnits, (std::array<uint8_t, 4>{237, 33, 33, 237}));
        EXPECT_EQ(+w.last.information.dampingValue, 2.0f);
    }
    {
        // HART 5 keeps its units at command 3's places; the range goes in
        // the unit the PV list shows.
        Write w(0xE0CA, 5);
        w.page.units[0] = 237;
        w.numbers[ParamsNumber::Upper] = 0.2f;
        w.Run();
        EXPECT_EQ(w.sent, (Cmds{"44", "35"}));
        EXPECT_EQ(w.Command(44).code, 237);
        EXPECT_EQ(w.Command(35).code, 237);
        EXPECT_EQ(w.last.dynamicUnits[0], 237);
        EXPECT_EQ(GetUnits(w.last, w.id, 2), 32);
    }
    {
        // 0xF962: its PV unit, damping and range, the range in the limits
        // unit the list shows; its other lists are not written.
        Write w(kTypeF962, 6);
        EXPECT_EQ(GetUnits(w.last, w.id, 2), 12);
        w.page.units = {237, 33, 33, 33};
        w.page.transferFunction = 1;
        w.numbers[ParamsNumber::Damping] = 0.5f;
        w.numbers[ParamsNumber::Upper] = 0.2f;
        w.Run();
        EXPECT_EQ(w.sent, (Cmds{"44", "34", "35"}));
        EXPECT_EQ(w.Command(35).code, 237);
    }
    {
        // A last-read damping with no text is a change; the write goes on.
        Write w(0xE0CA, 7);
        w.last.information.dampingValue = std::numeric_limits<float>::quiet_NaN();
        w.numbers[ParamsNumber::Damping] = 1.0f;
        EXPECT_TRUE(w.Run().ok);
        EXPECT_EQ(w.sent, Cmds{"34"});
        EXPECT_EQ(+w.last.information.dampingValue, 1.0f);
    }
}

TEST(ParametersWriteStepsTest, TwoRelayDeviceByProfile) {
    struct Case {
        uint8_t profile;
        Cmds sent;
    } cases[] = {
        {0, {"51", "53/0", "53/3", "53/4", "35"}},
        {1, {"51", "53/1", "53/3", "53/4", "53/0", "171", "169", "35"}},
        {2, {"51", "53/2", "53/3", "53/4", "53/0", "169", "35"}},
        // No profile: no variable 255 is assigned; the rest goes on.
        {kNoListCode, {"35"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.profile));
        Write w(kTypeE330, 5);
        w.page.profile = c.profile;
        w.page.units = {7, 32, 32, 237};
        w.numbers[ParamsNumber::Upper] = 0.5f;
        w.Run();
        EXPECT_EQ(w.sent, c.sent);
        if (c.profile != kNoListCode) {
            EXPECT_EQ(w.Command(51).codes, (std::array<uint8_t, 4>{c.profile, 3, 4, 0}));
        }
        // The range goes in the PV unit the list shows, not in slot 0 as
        // read before this write's 53.
        EXPECT_EQ(w.Command(35).code, 7);
    }
    Write w(kTypeE330, 5);
    w.page.profile = 1;
    w.page.cutoff = 5;
    w.numbers[ParamsNumber::Hysteresis] = std::nullopt;
    w.numbers[ParamsNumber::LevL] = std::nullopt;
    w.Run();
    EXPECT_EQ(w.sent, (Cmds{"51", "53/1", "53/3", "53/4", "53/0"}));
}

TEST(ParametersWriteStepsTest, TemperatureGroup) {
    {
        // Every step of the first table, in order.
        Write w(0xE199, 7);
        w.page.units[0] = 37;
        w.page.transferFunction = 1;
        w.page.characteristic = 2;
        w.page.sensorType = 5;
        w.numbers[ParamsNumber::Damping] = 1.0f;
        w.numbers[ParamsNumber::MinSpan] = 20.0f;
        w.numbers[ParamsNumber::Upper] = 200.0f;
        w.numbers[ParamsNumber::Rc0] = 99.5f;
        w.Run();
        EXPECT_EQ(w.sent, (Cmds{"44", "34", "47", "140", "35", "126/5", "139", "126/4"}));
        EXPECT_EQ(w.Command(35).code, 37);
        EXPECT_EQ(w.Command(140).values[2], 20.0f);
        uint8_t block[28];
        std::copy(w.last.block5.begin(), w.last.block5.end(), block);
        EXPECT_EQ(Rc0OfBlock5(block), 99.5f);
        // The characteristic alone changed: line resistance and R0 as stored.
        EXPECT_EQ(+w.last.sensor.sensorCharacteristic, 2);
        EXPECT_EQ(+w.last.sensor.wireResistance, 0.5f);
        EXPECT_EQ(+w.last.sensor.resistanceR0, 100.0f);
        EXPECT_EQ(w.last.sensorType, 5);
    }
    {
        // A range edit that is no number: no 35 and no Rc0.
        Write w(0xE199, 7);
        w.numbers[ParamsNumber::Upper] = std::nullopt;
        w.numbers[ParamsNumber::Rc0] = 99.5f;
        EXPECT_FALSE(w.Run().written);
        EXPECT_EQ(w.sent, Cmds{});
    }
    {
        // Refused 139 puts the record back; the input type still goes after
        // it, and its success leaves the write failed.
        Write w(0xE199, 7);
        w.numbers[ParamsNumber::R0] = 50.0f;
        w.page.sensorType = 5;
        w.refuse = {"139"};
        EXPECT_FALSE(w.Run().ok);
        EXPECT_EQ(w.sent, (Cmds{"139", "126/4"}));
        EXPECT_EQ(+w.last.sensor.resistanceR0, 100.0f);
    }
    struct TableB {
        uint8_t sensor, scheme;
        Cmds sent;
        std::array<uint8_t, 2> bytes;
        std::vector<ParamsList> invalid;
    } cases[] = {
        {137, 3, {"34", "47", "1152", "35", "161"}, {137, 2}, {}},
        {12, 3, {"34", "47", "1152", "35", "161"}, {12, 3}, {}},
        // A sensor the table lacks, a resistance sensor with no scheme:
        // the list's box, nothing after.
        {kNoListCode, 3, {"34", "47"}, {}, {ParamsList::TableBSensor}},
        {12, kNoListCode, {"34", "47"}, {}, {ParamsList::Scheme}},
    };
    for (const TableB& c : cases) {
        SCOPED_TRACE(int(c.sensor));
        Write w(0xF95F, 7);
        w.page.units[0] = 37; // never written
        w.page.tableBSensor = c.sensor;
        w.page.scheme = c.scheme;
        w.page.transferFunction = 1;
        w.numbers[ParamsNumber::Damping] = 1.0f;
        w.numbers[ParamsNumber::Upper] = 200.0f;
        w.numbers[ParamsNumber::Wire] = 2.0f;
        const ParamsWriteOutcome out = w.Run();
        EXPECT_EQ(w.sent, c.sent);
        EXPECT_EQ(w.invalid, c.invalid);
        EXPECT_EQ(out.refused, !c.invalid.empty());
        if (c.invalid.empty()) {
            EXPECT_EQ(w.Command(1152).codes[0], c.bytes[0]);
            EXPECT_EQ(w.Command(1152).codes[1], c.bytes[1]);
            EXPECT_EQ(+w.last.sensor.wireResistance, 2.0f);
        }
    }
}

} // namespace

// ------------------------------------------------------------ end to end

namespace {

QString UnitText(TTMainForm& form, uint8_t code) {
    return FromCp1251(form.Device(1).UnitCodeToText(code));
}

void Write(ModelLine& m) {
    m.line.sim().Log().Clear();
    m.line.boxes().Clear();
    m.page().TsbDeviceParametersWriteParametres->click();
}

// The user picks a list's item: its change handler runs.
void Choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

bool NoChangesBox(ModelLine& m) {
    return m.line.boxes().Count() == 1 &&
           m.line.boxes().Last().caption == "Нет изменений на странице." &&
           m.line.boxes().Last().text ==
               "Нет изменений на странице. Запись в прибор не проводилась." &&
           m.line.boxes().Last().type == (MB_OK | MB_ICONINFORMATION);
}

TEST(ParametersWriteTest, ChangedPressurePageIsWrittenAndReadAgain) {
    ModelLine m({{"E0CA", 1}});
    m.Read();
    TParametersPage& page = m.page();
    // kPa to bar: the page shows the range in bar, and a new upper value.
    Choose(page.TcmbxVarSlot0, UnitText(m.form(), 7));
    EXPECT_EQ(page.TedaPV_upper->text(), "2.5");
    page.TedaPV_lower->setText("-5");
    page.TedaPV_upper->setText("10");
    Write(m);
    EXPECT_EQ(m.line.boxes().Count(), 0u);
    EXPECT_EQ(Sent(m.line.sim()), (std::vector<std::string>{"44", "35", "15", "14", "9"}));
    m.line.sim().WithDevice(m.devices[0], [](hartsim::Device& d) {
        EXPECT_EQ(d.common.rangeUnits, 7);
        EXPECT_EQ(d.common.upperRange, 10.0f);
        EXPECT_EQ(d.common.lowerRange, -5.0f);
    });
    EXPECT_EQ(page.TedaPV_upper->text(), "10");
    EXPECT_TRUE(page.TsbDeviceParametersWriteParametres->isEnabled());
    EXPECT_EQ(m.line.state().ExchangeBusy(), 0);

    // Read again, nothing changed: nothing goes out.
    Write(m);
    EXPECT_EQ(Sent(m.line.sim()), std::vector<std::string>{});
    EXPECT_TRUE(NoChangesBox(m));

    // A refused unit: its box, nothing after it, no read.
    m.line.sim().WithDevice(m.devices[0], [](hartsim::Device& d) {
        d.handlers[44] = [](hartsim::Device&, const hartsim::Request&) {
            return hartsim::Reply::Error(2);
        };
    });
    Choose(page.TcmbxVarSlot0, UnitText(m.form(), 12));
    page.TedaPV_upper->setText("150");
    Write(m);
    EXPECT_EQ(Sent(m.line.sim()), std::vector<std::string>{"44"});
    ASSERT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_EQ(m.form().Device(1).FDeviceVariables.Variables[0].unitsCode, 7);
    EXPECT_EQ(page.TedaPV_upper->text(), "150");
    EXPECT_EQ(m.line.sim().WithDevice(m.devices[0],
                                      [](hartsim::Device& d) { return d.common.upperRange; }),
              10.0f);
    EXPECT_EQ(m.line.state().ExchangeBusy(), 0);
    EXPECT_TRUE(page.TedaPV_upper->isEnabled());
}

// A page that no read of this selection filled is refused whatever was
// typed: nothing goes out, not even the two-relay device's assignments.
TEST(ParametersWriteTest, UnreadPageIsRefused) {
    for (const char* model : {"E0CA", "E199", "E330"}) {
        SCOPED_TRACE(model);
        ModelLine m({{model, 1}});
        m.line.state().SetAutoReadDeviceParametres(false);
        m.page().TtbshtDeviceParametersShow();
        m.page().TedaPV_damping_value->setText("2.5");
        m.page().TedaPV_lower->setText("0");
        m.page().TedaPV_upper->setText("100");
        Write(m);
        EXPECT_EQ(Sent(m.line.sim()), std::vector<std::string>{});
        ASSERT_EQ(m.line.boxes().Count(), 1u);
        EXPECT_EQ(m.line.boxes().Last().caption, "Запись параметров");
        EXPECT_EQ(m.line.boxes().Last().text,
                  "Параметры прибора не прочитаны. Запись в прибор не проводилась.\n"
                  "Прочитайте параметры и повторите запись.");
        EXPECT_EQ(m.line.boxes().Last().type, MB_OK | MB_ICONWARNING);
        EXPECT_TRUE(m.page().TsbDeviceParametersWriteParametres->isEnabled());
    }
}

// A pressure transmitter whose command 9 answered "not implemented" has no
// PV unit to send a new range in: the range is left out and said so, alone
// and beside a damping that is written (before the page is read again).
TEST(ParametersWriteTest, RangeWithoutAUnitReadIsSaidLeftOut) {
    ModelLine m({{"E0CA", 1}});
    m.line.sim().WithDevice(m.devices[0], [](hartsim::Device& d) {
        d.handlers[9] = [](hartsim::Device&, const hartsim::Request&) {
            return hartsim::Reply::Error(64); // not implemented
        };
    });
    TParametersPage& page = m.page();
    m.Read();
    ASSERT_EQ(page.TcmbxVarSlot0->currentIndex(), -1);
    const QString again = "Прочитайте параметры и повторите запись.";
    page.TedaPV_upper->setText("150");
    Write(m);
    EXPECT_EQ(Sent(m.line.sim()), std::vector<std::string>{});
    ASSERT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_EQ(m.line.boxes().Last().text,
              "Параметры прибора не прочитаны. Запись в прибор не проводилась.\n" + again);

    page.TedaPV_damping_value->setText("2.5");
    Write(m);
    const std::vector<std::string> sent = Sent(m.line.sim());
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0], "34");
    EXPECT_EQ(sent[1], "15"); // the read again
    ASSERT_GE(m.line.boxes().Count(), 1u);
    const MessageBoxRequest& said = m.line.boxes().Shown()[0];
    EXPECT_EQ(said.text,
              "Параметры прибора не прочитаны. Часть значений в прибор не записана.\n" + again);
    EXPECT_EQ(said.caption, "Запись параметров");
    m.line.sim().WithDevice(m.devices[0], [](hartsim::Device& d) {
        EXPECT_EQ(d.common.damping, 2.5f);
        EXPECT_EQ(d.common.upperRange, 250.0f);
    });
}

// A page read but untouched sends nothing.
TEST(ParametersWriteTest, UntouchedPagesShowTheNoChangesBox) {
    for (const char* model : {"E0CA", "F962", "E199"}) {
        SCOPED_TRACE(model);
        ModelLine m({{model, 1}});
        m.Read();
        Write(m);
        EXPECT_EQ(Sent(m.line.sim()), std::vector<std::string>{});
        EXPECT_TRUE(NoChangesBox(m));
    }

    // The more-status check that follows fails (its read refused): the
    // page's box still follows.
    ModelLine m({{"E0CA", 1}});
    m.line.sim().WithDevice(m.devices[0], [](hartsim::Device& d) { d.status = 0x10; });
    m.Read();
    m.line.sim().WithDevice(m.devices[0], [](hartsim::Device& d) {
        d.handlers[48] = [](hartsim::Device&, const hartsim::Request&) {
            return hartsim::Reply::Error(2);
        };
    });
    m.line.boxes().Clear();
    Write(m);
    EXPECT_EQ(Sent(m.line.sim()), std::vector<std::string>{"48"});
    EXPECT_TRUE(NoChangesBox(m));
}

// Every write of a two-relay device assigns its variables by profile (PV
// the profile's, SV and TV the two temperatures, QV the pressure); the
// simulated models start so: a write of the damping alone moves no variable,
// and the SV and TV lists show the temperatures' "°C" before and after it.
TEST(ParametersWriteTest, TwoRelayDampingAloneKeepsTheVariables) {
    for (const char* model : {"E330", "E330-flow", "E330-level", "E330-voltage"}) {
        SCOPED_TRACE(model);
        ModelLine m({{model, 1}});
        auto assignments = [&m] {
            return m.line.sim().WithDevice(m.devices[0], [](hartsim::Device& d) {
                return std::vector<uint8_t>(d.common.assignments, d.common.assignments + 4);
            });
        };
        const std::vector<uint8_t> before = assignments();
        m.Read();
        EXPECT_EQ(m.page().TcmbxVarSlot1->currentText(), "°C");
        EXPECT_EQ(m.page().TcmbxVarSlot2->currentText(), "°C");
        m.page().TedaPV_damping_value->setText("2.5");
        Write(m);
        EXPECT_EQ(m.line.boxes().Count(), 0u);
        EXPECT_EQ(assignments(), before);
        EXPECT_EQ(m.line.sim().WithDevice(m.devices[0],
                                          [](hartsim::Device& d) { return d.common.damping; }),
                  2.5f);
        EXPECT_EQ(m.page().TcmbxVarSlot1->currentText(), "°C");
        EXPECT_EQ(m.page().TcmbxVarSlot2->currentText(), "°C");
    }
}

// The two-relay device sends its flow and level values on every write of
// the flow and level profiles. A write of the damping alone gives each of
// them back as the device gave it, not as the page shows it (the cutoff of
// 12.9 % shown as 12, Plo shown as "0" in the flow profile, values with
// more decimals than shown); a changed cutoff and a changed Plo go as typed.
TEST(ParametersWriteTest, FlowAndLevelValuesNotTouchedGoBackAsRead) {
    auto values = [](ModelLine& m) {
        return m.line.sim().WithDevice(m.devices[0], [](hartsim::Device& d) {
            const hartsim::StoreMaker138& s = d.maker138;
            return std::array<float, 7>{s.flowCutoff,  s.flowHysteresis, s.pressureHigh,
                                        s.pressureLow, s.flowHigh,       s.levelHigh,
                                        s.levelLow};
        });
    };
    for (const char* model : {"E330-flow", "E330-level"}) {
        SCOPED_TRACE(model);
        const bool flow = std::string(model) == "E330-flow";
        ModelLine m({{model, 1}});
        m.line.sim().WithDevice(m.devices[0], [](hartsim::Device& d) {
            hartsim::StoreMaker138& s = d.maker138;
            s.flowHysteresis = 0.47f;
            s.pressureHigh = 160.1234f;
            s.pressureLow = 10.0004f;
            s.flowHigh = 1250.0006f;
            s.levelHigh = 12.3456f;
            s.levelLow = 0.5004f;
        });
        std::array<float, 7> before = values(m);
        TParametersPage& page = m.page();
        m.Read();
        page.TedaPV_damping_value->setText("2.5");
        Write(m);
        EXPECT_EQ(m.line.boxes().Count(), 0u);
        const std::vector<std::string> sent = Sent(m.line.sim());
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "171"), flow ? 1 : 0);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "169"), 1);
        EXPECT_EQ(values(m), before);
        EXPECT_EQ(m.line.sim().WithDevice(m.devices[0],
                                          [](hartsim::Device& d) { return d.common.damping; }),
                  2.5f);

        // Changed after the read again: as typed, the rest as read.
        if (flow) {
            page.TSpinCutoff->setValue(15);
            before[0] = 15.0f;
        } else {
            page.TeditMinPlo->setText("20");
            before[3] = 20.0f;
        }
        Write(m);
        EXPECT_EQ(m.line.boxes().Count(), 0u);
        EXPECT_EQ(values(m), before);
    }

    // A new QV unit in the flow profile: the hidden Plo goes back in it too,
    // converted as Phi is.
    ModelLine m({{"E330-flow", 1}});
    m.line.sim().WithDevice(m.devices[0], [](hartsim::Device& d) {
        d.maker138.pressureLow = 10.0004f;
        d.maker138.pressureHigh = 160.0f;
        d.maker138.pressureMinimumSpan = 0.001f; // the span in any unit
    });
    m.Read();
    QComboBox* qv = m.page().TcmbxVarSlot3;
    const uint8_t from = m.line.state().Device(1).UnitTextToCode(ToCp1251(qv->currentText()));
    const uint8_t to = from == 12 ? 237 : 12;
    qv->setCurrentIndex(qv->findText(FromCp1251(m.line.state().Device(1).UnitCodeToText(to))));
    m.page().TcmbxVarSlot3Change();
    Write(m);
    EXPECT_EQ(m.line.boxes().Count(), 0u);
    double plo = 10.0004f;
    ASSERT_TRUE(ombrel::ConvertPressureUnit(plo, ombrel::PressureUnitIndex(from),
                                            ombrel::PressureUnitIndex(to)));
    EXPECT_EQ(values(m)[3], static_cast<float>(plo));
}

// A profile change whose units read (command 9) fails leaves the lists with
// the first unit of each variable, none of the device's: the write after it
// sends the new profile but none of those units, and says so.
TEST(ParametersWriteTest, ProfileChangedWithoutItsUnitsSendsNoUnit) {
    ModelLine m({{"E330-flow", 1}});
    m.Read();
    hartsim::Fault refuse;
    refuse.command = 9;
    refuse.count = 1;
    refuse.responseCodes = {6};
    m.line.sim().AddFault(m.devices[0], refuse);
    QComboBox* profile = m.page().TcmbxProfile;
    profile->setCurrentIndex(profile->findText("Уровень"));
    m.page().TcmbxProfileChange();

    // A refused command says so alone, however much the write left out.
    hartsim::Fault refuseProfile;
    refuseProfile.command = 51;
    refuseProfile.count = 1;
    refuseProfile.responseCodes = {6};
    m.line.sim().AddFault(m.devices[0], refuseProfile);
    m.line.boxes().Clear();
    Write(m);
    ASSERT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_FALSE(m.line.boxes().Last().text.startsWith("Параметры прибора не прочитаны."));

    m.line.sim().Log().Clear();
    m.line.boxes().Clear();
    Write(m);
    const std::vector<std::string> sent = Sent(m.line.sim());
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "51"), 1);
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](const std::string& c) { return c.rfind("53", 0) == 0; }),
              0);
    ASSERT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_EQ(m.line.boxes().Last().text.left(32), "Параметры прибора не прочитаны. ");
}

// An 0xE0CB of variant 1 whose polarity read (178) was refused: a polarity
// picked over the empty list is refused as not read, and nothing goes out.
TEST(ParametersWriteTest, UnreadPolarityPickedIsRefused) {
    ModelLine m({{"E0CB-v1", 1}});
    hartsim::Fault refuse;
    refuse.command = 178;
    refuse.count = 1;
    refuse.responseCodes = {6};
    m.line.sim().AddFault(m.devices[0], refuse);
    m.Read();
    QComboBox* polarity = m.page().TcmbxPolarityCameras;
    ASSERT_EQ(polarity->currentIndex(), -1);
    polarity->setCurrentIndex(polarity->findText("Инверсная"));
    ASSERT_GE(polarity->currentIndex(), 0);
    Write(m);
    EXPECT_EQ(Sent(m.line.sim()), std::vector<std::string>{});
    ASSERT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_EQ(m.line.boxes().Last().text,
              "Параметры прибора не прочитаны. Запись в прибор не проводилась.\n"
              "Прочитайте параметры и повторите запись.");
}

TEST(ParametersWriteTest, CharacteristicAloneOfATemperatureTransmitter) {
    ModelLine m({{"E199", 1}});
    m.line.sim().WithDevice(m.devices[0], [](hartsim::Device& d) {
        d.maker138.wireResistance = 1.25f;
        d.maker138.resistanceR0 = 100.0f;
    });
    m.Read();
    TParametersPage& page = m.page();
    const int index = page.TcmbxHCXType->currentIndex();
    ASSERT_GE(index, 0);
    page.TcmbxHCXType->setCurrentIndex(index == 0 ? 1 : 0);
    const uint8_t code = m.form().Device(1).SensorCharacteristicTextToCode(
        ToCp1251(page.TcmbxHCXType->currentText()));
    Write(m);
    EXPECT_EQ(m.line.boxes().Count(), 0u);
    const std::vector<std::string> sent = Sent(m.line.sim());
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0], "139");
    EXPECT_EQ(sent.size(), 7u); // and the read: 15, 14, 9, 125/4, 125/5, 138
    m.line.sim().WithDevice(m.devices[0], [&](hartsim::Device& d) {
        EXPECT_EQ(d.maker138.sensorCharacteristic, code);
        EXPECT_EQ(d.maker138.wireResistance, 1.25f);
        EXPECT_EQ(d.maker138.resistanceR0, 100.0f);
    });

    // Input type "нет" shares the code of the first input type: it is no
    // input type, and nothing goes out.
    const int none = page.TcmbxSensorType->findText("нет");
    ASSERT_GE(none, 0);
    page.TcmbxSensorType->setCurrentIndex(none);
    Write(m);
    EXPECT_EQ(Sent(m.line.sim()), std::vector<std::string>{});
    EXPECT_TRUE(NoChangesBox(m));
}

// A current or millivolt range chosen on a temperature transmitter: the
// installed unit list offers its unit, the range takes it, and the device
// stores it with the range.
TEST(ParametersWriteTest, CurrentAndMillivoltRangesTakeTheirUnit) {
    struct Case {
        const char* sensor;
        const char* unit;
        uint8_t code;
        float lower, upper;
    };
    for (const Case& c : {Case{"4...20 мА", "мА", 39, 4, 20}, Case{"0...75 мВ", "мВ", 36, 0, 75}}) {
        SCOPED_TRACE(c.sensor);
        ModelLine m({{"E199", 1}});
        m.Read();
        TParametersPage& page = m.page();
        Choose(page.TcmbxDeviceType, c.sensor);
        EXPECT_EQ(page.TcmbxVarSlot0->currentText(), c.unit);
        EXPECT_EQ(page.TlblPV_upper_EngCode->text(), c.unit);
        Write(m);
        EXPECT_EQ(m.line.boxes().Count(), 0u);
        const std::vector<std::string> sent = Sent(m.line.sim());
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0], "44");
        m.line.sim().WithDevice(m.devices[0], [&](hartsim::Device& d) {
            EXPECT_EQ(d.common.rangeUnits, c.code);
            EXPECT_EQ(d.common.lowerRange, c.lower);
            EXPECT_EQ(d.common.upperRange, c.upper);
        });
        // Read back after the write.
        EXPECT_EQ(page.TcmbxDeviceType->currentText(), c.sensor);
        EXPECT_EQ(page.TcmbxVarSlot0->currentText(), c.unit);
        EXPECT_EQ(page.TlblPV_lower_EngCode->text(), c.unit);
    }
}

// The second sensor table: the sensor goes on every write; a name the table
// lacks is refused on its list, and no "no changes" box follows.
TEST(ParametersWriteTest, SecondSensorTable) {
    ModelLine m({{"F95F", 1}});
    TParametersPage& page = m.page();
    m.Read();
    // The device's sensor, one that takes no scheme, read as three-wire:
    // it goes back two-wire.
    uint8_t code = 255;
    for (int i = 0; i < page.TcmbxDeviceType->count() && code == 255; ++i) {
        const uint8_t c = m.form().SensorCodeOfName(ToCp1251(page.TcmbxDeviceType->itemText(i)));
        if (c != 255 && !TableBTakesScheme(c))
            code = c;
    }
    ASSERT_NE(code, 255);
    m.line.sim().WithDevice(m.devices[0], [&](hartsim::Device& d) {
        d.maker138.extSensorType = code;
        d.maker138.extConnectionScheme = 3;
    });
    m.Read();
    Write(m);
    m.line.sim().WithDevice(m.devices[0], [&](hartsim::Device& d) {
        EXPECT_EQ(d.maker138.extSensorType, code);
        EXPECT_EQ(d.maker138.extConnectionScheme, 2);
    });
    const std::vector<std::string> sent = Sent(m.line.sim());
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0], "1152");
    EXPECT_EQ(m.line.boxes().Count(), 0u);

    page.TcmbxDeviceType->setCurrentIndex(-1);
    page.TedaWireImpedance->setText("3");
    Write(m);
    EXPECT_EQ(Sent(m.line.sim()), std::vector<std::string>{});
    ASSERT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_EQ(m.line.boxes().Last().text, "Неверные данные в выделенном поле.");
    EXPECT_EQ(m.line.boxes().Last().caption, "Ошибка");
    EXPECT_TRUE(page.TsbDeviceParametersWriteParametres->isEnabled());
    EXPECT_EQ(m.line.state().ExchangeBusy(), 0);
}

// Units that do not fit the sensor: the warnings, nothing locked or sent.
TEST(ParametersWriteTest, UnitWarningStopsTheWrite) {
    ModelLine m({{"F95F", 1}});
    TParametersPage& page = m.page();
    m.Read();
    const int sensor = page.TcmbxDeviceType->findText("ТХА(K)");
    ASSERT_GE(sensor, 0);
    page.TcmbxDeviceType->setCurrentIndex(sensor);
    m.form().SelectComboItemByText(page.TcmbxVarSlot0, "мВ");
    Write(m);
    EXPECT_EQ(Sent(m.line.sim()), std::vector<std::string>{});
    ASSERT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_EQ(m.line.boxes().Last().type, MB_OK | MB_ICONWARNING);
    EXPECT_TRUE(page.TedaPV_upper->isEnabled());
}

} // namespace
