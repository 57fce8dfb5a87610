// The relay page end to end: the real window and library against the
// simulated one-relay and two-relay devices on a pseudo-terminal.
#include "RelayPage.h"

#include "ProgramLine.h"
#include "VclControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using testsupport::ProgramLine;

namespace {

// The window with one device of a model, selected (the selection lays the
// page out and fills its lists), the page's automatic read switched off.
struct RelayLine {
    ProgramLine line;
    std::size_t device = 0;
    uint8_t address;

    RelayLine(const std::string& model, uint8_t at,
              const std::function<void(hartsim::Device&)>& set = {})
        : address(at) {
        device = line.AddModel(model, at);
        if (set)
            line.sim().WithDevice(device, set);
        line.Start();
        line.state().SetAutoReadDeviceParametres(false);
        EXPECT_TRUE(line.Identify(at));
        EXPECT_TRUE(line.Select(at));
        Clear();
    }
    TRelayPage& page() { return *line.form().RelayPage(); }
    hartsim::StoreMaker138 Store() {
        return line.sim().WithDevice(device, [](hartsim::Device& d) { return d.maker138; });
    }
    void Clear() {
        line.sim().Log().Clear();
        line.boxes().Clear();
    }
    void Read() {
        Clear();
        page().TsbRelayParametersRead->click();
    }
    void Write() {
        Clear();
        page().TsbRelayParametersWrite->click();
    }
    // Picks the second item of the lists and types text into the edits.
    static void Fill(std::initializer_list<QComboBox*> lists,
                     std::initializer_list<QLineEdit*> edits, const QString& text) {
        for (QComboBox* combo : lists)
            combo->setCurrentIndex(1);
        for (QLineEdit* edit : edits)
            edit->setText(text);
    }
    void Choose(QComboBox* combo, const QString& text) {
        combo->setCurrentIndex(combo->findText(text));
        emit combo->activated(combo->currentIndex());
    }
};

hartsim::Fault Refused(int command, uint8_t code, unsigned after = 0) {
    hartsim::Fault f;
    f.command = command;
    f.after = after;
    f.count = 1;
    f.responseCodes = {code};
    return f;
}

const QString kBadNumber = "Неверные данные в выделенном поле.";
const QString kNoChanges = "Нет изменений на странице. Запись в прибор не проводилась.";
const QString kNotRead = "Параметры прибора не прочитаны. Запись в прибор не проводилась.\n"
                         "Прочитайте параметры и повторите запись.";

// The texts of the boxes shown since the last Clear().
std::vector<QString> Texts(ProgramLine& line) {
    std::vector<QString> out;
    for (const MessageBoxRequest& box : line.boxes().Shown())
        out.push_back(box.text);
    return out;
}

// A write that sends nothing and refuses the page as not read.
void ExpectWriteRefusedAsNotRead(RelayLine& r) {
    r.Write();
    EXPECT_TRUE(r.line.Commands().empty());
    EXPECT_EQ(Texts(r.line), std::vector<QString>{kNotRead});
}

bool Lit(const TShape* lamp) {
    return lamp->brushColor() == clYellow && lamp->penColor() == clBlack;
}
bool Dark(const TShape* lamp) {
    return lamp->brushColor() == clBtnFace && lamp->penColor() == clGray;
}

// Read, change and write of a one-relay device: the store takes the changed
// values, the untouched set point keeps its unrounded value, and the page is
// read again.
TEST(RelayPage, OneRelayReadChangeWrite) {
    RelayLine r("E30D", 1, [](hartsim::Device& d) {
        d.maker138.relayTestMode = 1;
        d.maker138.relayBySetpoint = 2;
        d.maker138.relaySetType = 3;
        d.maker138.relaySetpoint1 = 2.34f;
        d.maker138.relayDelay = 1.5f;
    });
    TRelayPage& p = r.page();
    // Before any read: each empty edit says so, then the no-changes box;
    // nothing is sent.
    EXPECT_TRUE(p.TsbRelayParametersWrite->isEnabled());
    r.Write();
    EXPECT_TRUE(r.line.Commands().empty());
    EXPECT_EQ(Texts(r.line),
              (std::vector<QString>{kBadNumber, kBadNumber, kBadNumber, kBadNumber, kNoChanges}));
    r.Read();
    EXPECT_EQ(r.line.Commands(), (std::vector<int>{149, 151, 155, 153}));
    EXPECT_EQ(r.line.boxes().Count(), 0u);
    EXPECT_EQ(p.TcmbxRelayTestMode->currentText(), "Включить реле");
    EXPECT_EQ(p.TcmbxRelaySetAction->currentText(), "Выключение реле");
    EXPECT_EQ(p.TcmbxRelayErrAction->currentText(), "Отключено");
    EXPECT_EQ(p.TcmbxRelaySetType->currentText(), "Вне уставок");
    EXPECT_EQ(p.TedaRelaySet1->text(), "2.3");
    EXPECT_EQ(p.TedaRelaySet2->text(), "90.0");
    EXPECT_EQ(p.TedaRelayActivationDelay->text(), "1.5");
    EXPECT_TRUE(p.TsbRelayParametersWrite->isEnabled());

    // Untouched: nothing goes, the no-changes box.
    r.Write();
    EXPECT_TRUE(r.line.Commands().empty());
    ASSERT_EQ(r.line.boxes().Count(), 1u);
    EXPECT_EQ(r.line.boxes().Last().caption, "Нет изменений на странице.");

    // Only the delay: 156 alone, no status text, then the read.
    p.TedaRelayActivationDelay->setText("2.5");
    r.Write();
    EXPECT_EQ(r.line.Commands(), (std::vector<int>{156, 149, 151, 155, 153}));
    EXPECT_EQ(r.line.boxes().Count(), 0u);
    EXPECT_FLOAT_EQ(r.Store().relayDelay, 2.5f);

    // The second set point: 154 with the first one as the device has it.
    p.TedaRelaySet2->setText("80.5");
    r.Write();
    EXPECT_EQ(r.line.Commands(), (std::vector<int>{154, 149, 151, 155, 153}));
    EXPECT_EQ(r.Store().relaySetpoint1, 2.34f);
    EXPECT_FLOAT_EQ(r.Store().relaySetpoint2, 80.5f);
    EXPECT_EQ(r.Store().relaySetType, 3);
    EXPECT_EQ(p.TedaRelaySet2->text(), "80.5");
}

// A refused 150 does not stop 156, and the page is read again since the last
// command went well.
TEST(RelayPage, OneRelayRefusedTestModeStillWritesTheDelay) {
    RelayLine r("E30D", 2);
    r.Read();
    r.Choose(r.page().TcmbxRelayTestMode, "Выключить реле");
    r.page().TedaRelayActivationDelay->setText("3.0");
    r.line.sim().AddFault(r.device, Refused(150, 7));
    r.Write();
    EXPECT_EQ(r.line.Commands(), (std::vector<int>{150, 156, 149, 151, 155, 153}));
    EXPECT_EQ(r.line.boxes().Count(), 1u);
    EXPECT_FLOAT_EQ(r.Store().relayDelay, 3.0f);
    EXPECT_EQ(r.page().TedaRelayActivationDelay->text(), "3.0");
}

// A failed read empties the page and shows its error; nothing of an earlier
// read is written then, and values the user types over the empty fields are
// refused as not read.
TEST(RelayPage, OneRelayFailedReadLeavesNothingToWrite) {
    RelayLine r("E30D", 3);
    r.Read();
    r.line.sim().AddFault(r.device, Refused(155, 6));
    r.Read();
    EXPECT_EQ(r.line.Commands(), (std::vector<int>{149, 151, 155}));
    EXPECT_EQ(r.line.boxes().Count(), 1u);
    EXPECT_TRUE(r.page().TedaRelayActivationDelay->text().isEmpty());
    EXPECT_TRUE(r.page().TedaRelaySet1->text().isEmpty());
    EXPECT_EQ(r.page().TcmbxRelaySetType->currentIndex(), -1);
    r.Fill({},
           {r.page().TedaRelayActivationDelay, r.page().TedaRelaySet1, r.page().TedaRelaySet2,
            r.page().TedaRelayHysteresis},
           "5.0");
    ExpectWriteRefusedAsNotRead(r);
}

// A read of one device is never written to another: after the selection of
// a second device of the type, a write sends nothing until a read of it, and
// says so.
TEST(RelayPage, SelectionLeavesNothingToWrite) {
    RelayLine r("E330", 11);
    const std::size_t second = r.line.AddModel("E330", 12);
    r.line.sim().WithDevice(second,
                            [](hartsim::Device& d) { d.maker138.relays[0].setpoint = 7.0f; });
    ASSERT_TRUE(r.line.Identify(12));
    ASSERT_TRUE(r.line.Select(11));
    r.Read();
    ASSERT_TRUE(r.line.Select(12));
    r.page().TeditSetpointValueRelay1->setText("3.5");
    r.Write();
    EXPECT_TRUE(r.line.Commands().empty());
    ASSERT_FALSE(r.line.boxes().Shown().empty());
    EXPECT_EQ(r.line.boxes().Last().text, kNotRead);
    r.Read();
    EXPECT_EQ(r.page().TeditSetpointValueRelay1->text(), "7.000");
}

// Two one-relay devices in a row: after the second's selection the page is
// empty, and a write of it says so field by field, then finds no changes; the
// page filled by the user is refused as not read, and nothing goes to the
// device.
TEST(RelayPage, OneRelayEntriesOfAnUnreadDeviceAreRefused) {
    RelayLine r("E30D", 12);
    r.line.AddModel("E30D", 13);
    ASSERT_TRUE(r.line.Identify(13));
    ASSERT_TRUE(r.line.Select(12));
    r.Read();
    ASSERT_TRUE(r.line.Select(13));
    TRelayPage& p = r.page();
    r.Write();
    EXPECT_TRUE(r.line.Commands().empty());
    EXPECT_EQ(Texts(r.line),
              (std::vector<QString>{kBadNumber, kBadNumber, kBadNumber, kBadNumber, kNoChanges}));
    r.Fill(
        {p.TcmbxRelayTestMode, p.TcmbxRelaySetAction, p.TcmbxRelayErrAction, p.TcmbxRelaySetType},
        {p.TedaRelayActivationDelay, p.TedaRelaySet1, p.TedaRelaySet2, p.TedaRelayHysteresis},
        "5.0");
    ExpectWriteRefusedAsNotRead(r);
}

// A two-relay device whose relay-2 read was refused: entries of relay 2 alone
// are refused as not read.
TEST(RelayPage, TwoRelayUnreadSecondRelayIsRefused) {
    RelayLine r("E330", 14);
    r.line.sim().AddFault(r.device, Refused(164, 2, 1));
    r.Read();
    TRelayPage& p = r.page();
    r.Fill({p.TcmbxStateRelayPowerUp2, p.TcmbxActivationAlarmRelay2, p.TcmbxTypeSetpointRelay2},
           {p.TeditSetpointValueRelay2, p.TeditActivationDelayRelay2, p.TeditHysteresisRelay2},
           "4.5");
    ExpectWriteRefusedAsNotRead(r);
}

// A test mode the list lacks: no selection, and with nothing else changed
// the no-changes box.
TEST(RelayPage, OneRelayTestModeOutsideTheList) {
    RelayLine r("E30D", 4, [](hartsim::Device& d) { d.maker138.relayTestMode = 3; });
    r.Read();
    EXPECT_EQ(r.page().TcmbxRelayTestMode->currentIndex(), -1);
    r.Write();
    EXPECT_TRUE(r.line.Commands().empty());
    EXPECT_EQ(Texts(r.line), std::vector<QString>{kNoChanges});
    EXPECT_EQ(r.line.boxes().Last().caption, "Нет изменений на странице.");
    EXPECT_EQ(r.Store().relayTestMode, 3);
}

// Set-point types that use one set point disable the second, after a read
// and on the user's choice.
TEST(RelayPage, SetPointTypeDisablesTheSecondSetPoint) {
    for (uint8_t type = 0; type <= 4; ++type) {
        RelayLine r("E30D", 5, [type](hartsim::Device& d) { d.maker138.relaySetType = type; });
        r.Read();
        EXPECT_EQ(r.page().TedaRelaySet2->isEnabled(), type != 1 && type != 2) << int(type);
    }
    RelayLine r("E30D", 6);
    r.Read();
    r.Choose(r.page().TcmbxRelaySetType, "На повышение");
    EXPECT_FALSE(r.page().TedaRelaySet2->isEnabled());
    r.Choose(r.page().TcmbxRelaySetType, "Между уставками");
    EXPECT_TRUE(r.page().TedaRelaySet2->isEnabled());
}

// The two-relay read: relay kinds and values, and the status lamps.
TEST(RelayPage, TwoRelayRead) {
    RelayLine r("E330", 7, [](hartsim::Device& d) {
        d.maker138.relays[0].kind = 3;
        d.maker138.relays[1].kind = 2;
        d.maker138.relays[0].setpoint = 12.3456f;
        d.maker138.relays[1].stateAtPowerUp = 1;
        d.maker138.relayStatus = {0x05, 0x08};
    });
    TRelayPage& p = r.page();
    EXPECT_EQ(p.TlblTypeRelay1->text(), "n/a");
    r.Read();
    EXPECT_EQ(r.line.Commands(), (std::vector<int>{164, 164, 172}));
    EXPECT_EQ(r.line.boxes().Count(), 0u);
    EXPECT_EQ(p.TlblTypeRelay1->text(), "Нет");
    EXPECT_EQ(p.TlblTypeRelay2->text(), "");
    EXPECT_EQ(p.TeditSetpointValueRelay1->text(), "12.346");
    EXPECT_EQ(p.TcmbxTypeSetpointRelay1->currentText(), "На понижение");
    EXPECT_EQ(p.TcmbxStateRelayPowerUp2->currentText(), "Включено");
    EXPECT_TRUE(Lit(p.TshpRelaySetPoint1));
    EXPECT_TRUE(Lit(p.TshpRelayDelayTimerActiveted2));
    EXPECT_TRUE(p.TsbRelayParametersWrite->isEnabled());
    EXPECT_TRUE(p.TeditHysteresisRelay2->isEnabled());

    // Untouched (12.3456 shown as 12.346): nothing, and the no-changes box.
    r.Write();
    EXPECT_TRUE(r.line.Commands().empty());
    ASSERT_EQ(r.line.boxes().Count(), 1u);
    EXPECT_EQ(r.line.boxes().Last().caption, "Нет изменений на странице.");

    // Relay 2's hysteresis: one 166 for index 1, no box, no read.
    p.TeditHysteresisRelay2->setText("0.25");
    r.Write();
    ASSERT_EQ(r.line.Commands(), (std::vector<int>{166}));
    EXPECT_EQ(r.line.sim().Requests()[0].data[0], 1);
    EXPECT_EQ(r.line.boxes().Count(), 0u);
    EXPECT_FLOAT_EQ(r.Store().relays[1].hysteresis, 0.25f);
    EXPECT_EQ(r.Store().relays[0].setpoint, 12.3456f);
}

// A refused 165 puts relay 1's type and set point back; the later commands
// still go, and no read follows.
TEST(RelayPage, TwoRelayRefusedSetPointGoesOn) {
    RelayLine r("E330", 8);
    r.Read();
    TRelayPage& p = r.page();
    r.Choose(p.TcmbxTypeSetpointRelay1, "На повышение");
    p.TeditSetpointValueRelay1->setText("x");
    r.Choose(p.TcmbxActivationAlarmRelay2, "Включено по ошибке");
    r.line.sim().AddFault(r.device, Refused(165, 7));
    r.Write();
    EXPECT_EQ(r.line.Commands(), (std::vector<int>{165, 167}));
    ASSERT_EQ(r.line.boxes().Count(), 2u); // the bad number, the refusal
    EXPECT_EQ(r.line.boxes().Shown()[0].text, "Неверные данные в выделенном поле.");
    const S_RelayParameters& relay1 = r.line.state().Device(8).FRelayParameters[0];
    EXPECT_EQ(relay1.SetpointType, 1);
    EXPECT_EQ(relay1.Setpoint, 50.0f);
    EXPECT_EQ(r.line.state().Device(8).FRelayParameters[1].StateOnError, 1);
    EXPECT_EQ(r.Store().relays[1].stateOnError, 1);
    EXPECT_TRUE(p.TeditSetpointValueRelay1->isEnabled());
}

// Relay 2's 164 refused: its box names the relay, relay 2's controls stay
// empty, and a write sends relay 1 alone.
TEST(RelayPage, TwoRelayRefusedSecondRelay) {
    RelayLine r("E330", 9);
    r.Read();
    r.line.sim().AddFault(r.device, Refused(164, 2, 1));
    r.Read();
    EXPECT_EQ(r.line.Commands(), (std::vector<int>{164, 164}));
    ASSERT_EQ(r.line.boxes().Count(), 1u);
    EXPECT_TRUE(r.line.boxes().Last().text.endsWith(" Реле №2"));
    TRelayPage& p = r.page();
    EXPECT_FALSE(p.TeditSetpointValueRelay1->text().isEmpty());
    EXPECT_TRUE(p.TeditSetpointValueRelay2->text().isEmpty());
    EXPECT_EQ(p.TcmbxTypeSetpointRelay2->currentIndex(), -1);
    EXPECT_EQ(p.TlblTypeRelay2->text(), "n/a");
    EXPECT_TRUE(p.TeditSetpointValueRelay2->isEnabled());
    p.TeditSetpointValueRelay1->setText("3.5");
    p.TeditSetpointValueRelay2->setText("4.5");
    p.TeditActivationDelayRelay2->setText("1.0");
    p.TeditHysteresisRelay2->setText("1.0");
    r.Write();
    EXPECT_EQ(r.line.Commands(), (std::vector<int>{165}));
    EXPECT_EQ(r.line.sim().Requests()[0].data[0], 0);
    EXPECT_FLOAT_EQ(r.Store().relays[0].setpoint, 3.5f);
}

// The status bytes light the lamps of both pages at once.
TEST(RelayPage, StatusLightsBothPages) {
    ProgramLine line;
    line.Start();
    line.form().ShowRelayStatus(0x05, 0x08);
    TRelayPage& r = *line.form().RelayPage();
    TMonitorPage& m = *line.form().MonitorPage();
    const std::vector<std::pair<const TShape*, bool>> lamps = {
        {r.TshpRelaySetPoint1, true},   {r.TshpRelayErrActivated1, false},
        {r.TshpRelayActivated1, true},  {r.TshpRelayDelayTimerActiveted1, false},
        {r.TshpRelaySetPoint2, false},  {r.TshpRelayErrActivated2, false},
        {r.TshpRelayActivated2, false}, {r.TshpRelayDelayTimerActiveted2, true},
        {m.TshpRelaySet1, true},        {m.TshpRelayErr1, false},
        {m.TshpRelayOn1, true},         {m.TshpRelayDelayTimer1, false},
        {m.TshpRelaySet2, false},       {m.TshpRelayErr2, false},
        {m.TshpRelayOn2, false},        {m.TshpRelayDelayTimer2, true},
    };
    for (const auto& [lamp, lit] : lamps)
        EXPECT_TRUE(lit ? Lit(lamp) : Dark(lamp)) << lamp->objectName().toStdString();
}

// Monitoring a two-relay device with "Вкл." ticked lights the lamps.
TEST(RelayPage, MonitoringLightsTheLamps) {
    RelayLine r("E330", 10, [](hartsim::Device& d) { d.maker138.relayStatus = {0x04, 0x01}; });
    r.line.state().SetPollPeriodMs(100);
    TMonitorPage& m = *r.line.form().MonitorPage();
    m.TchbEnableMonitorRelay->setChecked(true);
    m.TsbMonitorStart->click();
    EXPECT_TRUE(r.line.WaitUntil([&] { return Lit(m.TshpRelayOn1) && Lit(m.TshpRelaySet2); }));
    EXPECT_TRUE(Lit(r.page().TshpRelayActivated1));
    EXPECT_TRUE(Lit(r.page().TshpRelaySetPoint2));
    EXPECT_TRUE(Dark(r.page().TshpRelaySetPoint1));
    m.TsbMonitorStopClick();
    EXPECT_TRUE(r.line.WaitUntil([&] { return !r.line.state().ThreadRunning(); }));
}

} // namespace
