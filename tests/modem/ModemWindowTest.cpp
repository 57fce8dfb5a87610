// The modem tool window on a pseudo-terminal against the simulated modem,
// which shares its line with simulated HART devices, under the real main
// window.
#include "FormHartModem.h"

#include "DeviceAction.h"
#include "MonitorPage.h"
#include "ProgramLine.h"
#include "TextCodec.h"
#include "VclControls.h"

#include "hart/HARTErrors.h"
#include "modemsim/ModemSimulator.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <QChart>
#include <QChartView>
#include <QLineSeries>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// Reads what the tests check but the form's widgets do not show: the measuring and settings-lock
// flags, the modem object and the serial port beneath it. It keeps a reference, so it must not
// outlive the form it was built on.
class ModemFormAccess {
public:
    explicit ModemFormAccess(TTFormHartModem& form) : f(form) {}
    bool Measuring() const { return f.FMeasuring; }
    bool SettingsLocked() const { return f.FSettingsLocked; }
    HartModem& Modem() { return *f.FModem; }
    const hart::CCOMPort& Port() {
        // The downcast assumes the form's modem talks through a modem::ComModemPort; the CCOMPort
        // under it gives the tests the port's settings file and line settings.
        return static_cast<modem::ComModemPort&>(f.FModem->Port()).Port();
    }

private:
    TTFormHartModem& f;
};

namespace {

// The traffic of one good search, in order: the probe, a value read, the three commands of the
// parameter read, then the value and temperature reads again (';1;0;' and ';1;1;', as
// ProtocolTest's value and temperature reads send them). Tests compare it only after Search() has
// cleared the log.
const std::vector<std::string> kSearchOnTheWire{";0;",     ";1;0;", ";40;0;", ";41;9;0;",
                                                ";42;14;", ";1;0;", ";1;1;"};

class ModemWindowTest : public ::testing::Test {
protected:
    // The simulator is built on the line's simulated side, so the modem and any HART devices added
    // later answer on the same wire. The line is started before the window is built because the
    // form takes its HART port from the running main window.
    ModemWindowTest() : modem(line.sim()) {
        line.Start();
        window = std::make_unique<TTFormHartModem>();
        state = std::make_unique<ModemFormAccess>(*window);
    }
    // The access object refers into the window, so it is dropped first.
    ~ModemWindowTest() override {
        state.reset();
        window.reset();
    }

    // Puts a parameter block with the given format and unit bytes and 10 averagings into the
    // simulated modem; the 10 comes back in SpinnerDigits1 after a search. The range defaults to
    // 0..100.
    void SetBlock(uint8_t format, uint8_t unit, float minimum = 0, float maximum = 100) {
        modem.WithModem([&](modemsim::ModemState& s) {
            s.SetBlock(modemsim::MakeBlock(0x01, format, unit, 10, minimum, maximum));
        });
    }
    // Clearing the log first leaves Commands() and Requests() holding only what this search sends.
    void Search() {
        modem.Log().Clear();
        window->RzBitBtnSearchModemClick();
    }
    // Panel 1 holds the modem state text and panel 3 the temperature, as the tests read them.
    QString Panel(int panel) const { return window->StatusBar->panelText(panel); }

    // Declared before the simulator, which its initialiser builds from line.sim(), so the line
    // exists first.
    testsupport::ProgramLine line;
    modemsim::ModemSimulator modem;
    std::unique_ptr<TTFormHartModem> window;
    std::unique_ptr<ModemFormAccess> state;
};

// What is enabled and shown in each state of the tool.
struct Controls {
    // One flag per group box or button of the tool, then three of the main window: its HART port
    // box, its device search button, and the monitor page's two modem graph buttons taken
    // together.
    bool connection, parameters, measuring, run, stop, read, write;
    bool mainPort, mainSearch, graphButtons;
    bool operator==(const Controls&) const = default;
};

// Prints every flag so a failed EXPECT_EQ on Controls shows which one differs.
std::ostream& operator<<(std::ostream& out, const Controls& c) {
    return out << "S" << c.connection << " param" << c.parameters << " Izm" << c.measuring << " run"
               << c.run << " stop" << c.stop << " read" << c.read << " write" << c.write
               << " | port" << c.mainPort << " search" << c.mainSearch << " graph"
               << c.graphButtons;
}

} // namespace

// A fresh window takes the main window's HART port, shows no measurement, runs the update timer
// and has sent nothing.
TEST_F(ModemWindowTest, BuiltOnTheHartPortWithNothingSearched) {
    EXPECT_EQ(window->ComboBoxPortNameModem->currentText().toStdString(), line.port());
    EXPECT_EQ(state->Modem().PortPath(), line.port());
    EXPECT_EQ(window->EditValue->text(), "n/a");
    EXPECT_EQ(Panel(0), "Состояние модема:");
    EXPECT_EQ(Panel(1), "Модем не найден!");
    EXPECT_EQ(Panel(2), "Температура:");
    EXPECT_EQ(window->TimerModemUpdate->interval(), 1000);
    EXPECT_EQ(window->TimerUpdateTemperature->interval(), 10000);
    EXPECT_TRUE(window->TimerModemUpdate->isActive());
    QStringList units;
    for (int i = 0; i < window->ComboBoxUnit->count(); ++i)
        units << window->ComboBoxUnit->itemText(i);
    // The list order fixes the unit codes: later tests see code 2 select кПа and code 3 МПа, while
    // code 6 lies past the six entries.
    EXPECT_EQ(units, QStringList({"мА", "°C", "кПа", "МПа", "кгс/см2", "RH%"}));
    // The port takes its time-outs from the shared settings file.
    EXPECT_EQ(std::string(state->Port().IniPath()), line.dataFolder() + "HART.ini");
    EXPECT_TRUE(modem.Requests().empty());
}

TEST_F(ModemWindowTest, SearchFindsTheModemAndShowsItsBlock) {
    modem.WithModem([](modemsim::ModemState& s) {
        s.value = "12.5";
        s.temperature = "23.6";
    });
    SetBlock(0x20, 2, 0.1f, 99.9f);
    Search();
    EXPECT_EQ(modem.Commands(), kSearchOnTheWire);
    EXPECT_EQ(Panel(1), "Связь установлена!");
    // The temperature 23.6 is shown rounded to a whole degree.
    EXPECT_EQ(Panel(3), "24 °C");
    EXPECT_EQ(window->EditValue->text(), "12.50");
    // The range edits show each float bound widened to double with 15 significant digits: 0.1f is
    // 0.10000000149011612..., hence this text, and 99.9f gives 99.9000015258789.
    EXPECT_EQ(window->EditMin->text(), "0.100000001490116");
    EXPECT_EQ(window->EditMax->text(), "99.9000015258789");
    // Format byte 0x20 gives two decimals, matching "12.50" above; SpinnerDigits1 holds the
    // averagings 10 from SetBlock, and unit code 2 selects the third list entry.
    EXPECT_EQ(window->SpinnerDigits->value(), 2);
    EXPECT_EQ(window->SpinnerDigits1->value(), 10);
    EXPECT_EQ(window->ComboBoxUnit->currentText(), "кПа");
    EXPECT_EQ(window->LabelUnit->text(), "кПа");
    EXPECT_FALSE(state->Measuring());

    // The modem's side of the line: 9600 baud, no parity; the HART side's
    // port on the same line runs at 1200 baud, odd parity.
    EXPECT_EQ(state->Port().Dcb().baudRate, 9600u);
    EXPECT_EQ(state->Port().Dcb().parity, platform::Parity::None);
    // The port is closed again after the search, as each command opens and closes it.
    EXPECT_FALSE(state->Port().IsOpen());
    hart::CCOMPort hartPort(hart::PortBuild::Library);
    // A second port object on the same line, in the library build, opened by its device path with
    // the "\\.\" prefix.
    ASSERT_TRUE(hartPort.Open(("\\\\.\\" + line.port()).c_str(), 9600, hart::RTS_MODE_TOGGLE));
    EXPECT_EQ(hartPort.Dcb().baudRate, 1200u);
    EXPECT_EQ(hartPort.Dcb().parity, platform::Parity::Odd);
}

TEST_F(ModemWindowTest, StatesOfTheTool) {
    // Samples every flag at once, in the order of Controls.
    auto now = [&] {
        TTMainForm& f = line.form();
        return Controls{window->RzGroupBoxS->isEnabled(), window->RzGroupBoxparam->isEnabled(),
                        window->RzGroupBoxIzm->isEnabled(),
                        // The buttons' own state, whatever their group's.
                        window->RzBitBtnUpdateRunModem->isEnabledTo(window->RzGroupBoxIzm),
                        window->RzBitBtnUpdateStopModem->isEnabledTo(window->RzGroupBoxIzm),
                        window->RzBitBtnReadParam->isEnabledTo(window->RzGroupBoxparam),
                        window->RzBitBtnWriteParam->isEnabledTo(window->RzGroupBoxparam),
                        f.TcmbHARTPortName->isEnabled(), f.TsbSearchDevices->isEnabled(),
                        !f.MonitorPage()->TbtnAddModemGraph->isHidden() &&
                            !f.MonitorPage()->TbtnModemGraphColor->isHidden()};
    };
    //                           S  par Izm run stop rd  wr   port srch graph
    const Controls notSearched{true, false, false, false, false, false, false, true, true, false};
    EXPECT_EQ(now(), notSearched);

    // A probe answered with field 0 means no modem, so the search stops after the one probe
    // command and the controls stay as they were.
    modem.WithModem([](modemsim::ModemState& s) { s.probeField = "0"; });
    Search();
    EXPECT_EQ(modem.Commands(), std::vector<std::string>{";0;"});
    // This text lacks the exclamation mark of the one a fresh window shows.
    EXPECT_EQ(Panel(1), "Модем не найден");
    EXPECT_EQ(now(), notSearched);

    modem.WithModem([](modemsim::ModemState& s) { s.probeField = "1"; });
    Search();
    // Found: everything is on except Stop and the graph buttons.
    const Controls found{true, true, true, true, false, true, true, true, true, false};
    EXPECT_EQ(now(), found);

    window->RzBitBtnUpdateRunModemClick();
    EXPECT_TRUE(state->Measuring());
    // While measuring, the connection and parameter groups are disabled, though Read and Write
    // keep their own flags. The main window's port box and search are disabled, and its graph
    // buttons are shown.
    EXPECT_EQ(now(), (Controls{false, false, true, false, true, true, true, false, false, true}));

    // Monitoring locks the settings; the stop leaves them locked.
    window->EnableSettings(false);
    EXPECT_TRUE(state->SettingsLocked());
    // Stopping with the lock held brings Run back and removes Stop, but both groups stay disabled
    // until EnableSettings(true).
    window->RzBitBtnUpdateStopModemClick();
    EXPECT_EQ(now(), (Controls{false, false, true, true, false, true, true, true, true, false}));
    window->EnableSettings(true);
    EXPECT_EQ(now(), found);

    // A failed search after a good one empties the parameters.
    modem.WithModem([](modemsim::ModemState& s) { s.probeField = "0"; });
    Search();
    EXPECT_EQ(now(), (Controls{true, false, false, false, false, false, false, true, true, false}));
    // The failed search resets every shown parameter: "n/a", empty range edits, both spinners at 0
    // and an empty temperature panel.
    EXPECT_EQ(window->EditValue->text(), "n/a");
    EXPECT_TRUE(window->EditMin->text().isEmpty());
    EXPECT_TRUE(window->EditMax->text().isEmpty());
    EXPECT_EQ(window->SpinnerDigits->value(), 0);
    EXPECT_EQ(window->SpinnerDigits1->value(), 0);
    EXPECT_TRUE(Panel(3).isEmpty());
}

TEST_F(ModemWindowTest, EntryLimits) {
    const struct {
        QLineEdit* edit;
        QString typed, shown;
    } cases[] = {
        {window->EditMin, "-2500", "-1999"},     {window->EditMax, "12000", "9999"},
        {window->EditMax, "12000.5", "12000.5"}, {window->EditMin, "-1999", "-1999"},
        {window->EditMax, "9999", "9999"},       {window->EditMin, "99999999999999999999", "9999"},
        {window->EditMin, "-1e5", "-1e5"},
    };
    // Plain numbers are held to -1999..9999 and clamped beyond it; even a 20-digit value in
    // EditMin ends at 9999. A decimal point or an exponent takes the text out of that check, so
    // "12000.5" and "-1e5" stay as typed.
    for (const auto& c : cases) {
        c.edit->setText(c.typed);
        EXPECT_EQ(c.edit->text(), c.shown) << c.typed.toStdString();
    }
    // Averagings are capped at 99 and decimals at 4.
    window->SpinnerDigits1->setValue(150);
    EXPECT_EQ(window->SpinnerDigits1->value(), 99);
    window->SpinnerDigits->setValue(7);
    EXPECT_EQ(window->SpinnerDigits->value(), 4);

    // Key events reach only an enabled widget, and the parameter group is disabled before a
    // search.
    window->RzGroupBoxparam->setEnabled(true);
    window->EditMin->clear();
    // Typing is filtered: the letter 'a' is dropped, the comma becomes a point and 'E' is
    // lowercased, giving "1.5e".
    QTest::keyClicks(window->EditMin, "1a,5E");
    EXPECT_EQ(window->EditMin->text(), "1.5e");
}

TEST_F(ModemWindowTest, FiveDecimalsShowWhileTheSpinnerStoresFour) {
    // Format 0x50 asks for five decimals; the value shows all five while the spinner holds at most
    // 4.
    SetBlock(0x50, 2);
    Search();
    EXPECT_EQ(window->EditValue->text(), "12.50000");
    EXPECT_EQ(window->SpinnerDigits->value(), 4);

    modem.Log().Clear();
    window->RzBitBtnWriteParamClick();
    ASSERT_EQ(line.boxes().Count(), 1u);
    EXPECT_EQ(line.boxes().Last().text, "Параметры успешно записаны!");
    EXPECT_EQ(line.boxes().Last().caption, "Информация");
    EXPECT_EQ(ScriptedMessageBoxes::Icon(line.boxes().Last()), MB_ICONQUESTION);
    // The write stores the spinner's 4, so memory[10] (block byte 1, since ProtocolTest sees the
    // block land at memory[9]) becomes 0x40.
    EXPECT_EQ(modem.WithModem([](modemsim::ModemState& s) { return s.memory[10]; }), 0x40);
    // Read back after the write.
    const std::vector<std::string> wire = modem.Commands();
    ASSERT_GE(wire.size(), 4u);
    // The write sends ';40;0;', ';41;9;0;', the ';43;' block, then ';44;0;' at index 3; the
    // parameter read that follows ends with ';42;14;'.
    EXPECT_EQ(wire[3], ";44;0;");
    EXPECT_EQ(wire.back(), ";42;14;");
    EXPECT_EQ(window->EditValue->text(), "12.50000"); // shown with the digits of the last search
}

TEST_F(ModemWindowTest, UnitSixSelectsNothingAndAWriteKeepsIt) {
    // Unit byte 0xE6 has 6 in its low three bits, past the six-entry list, so nothing is selected.
    SetBlock(0x20, 0xE6);
    Search();
    EXPECT_EQ(window->ComboBoxUnit->currentIndex(), -1);
    EXPECT_TRUE(window->LabelUnit->text().isEmpty());
    // With no unit selected, the write leaves memory[11] (block byte 2) as it was read.
    window->RzBitBtnWriteParamClick();
    EXPECT_EQ(line.boxes().Last().text, "Параметры успешно записаны!");
    EXPECT_EQ(modem.WithModem([](modemsim::ModemState& s) { return s.memory[11]; }), 0xE6);

    // A unit chosen replaces the three unit bits only.
    window->ComboBoxUnit->setCurrentIndex(window->ComboBoxUnit->findText("МПа"));
    window->RzBitBtnWriteParamClick();
    // МПа is code 3, and 0xE6 with its low three bits replaced by 3 is 0xE3.
    EXPECT_EQ(modem.WithModem([](modemsim::ModemState& s) { return s.memory[11]; }), 0xE3);
    EXPECT_EQ(window->LabelUnit->text(), "МПа");
}

TEST_F(ModemWindowTest, AWriteNeedsABlockReadFromThisModem) {
    // The ';42;' reply carries only four hex digits, too few for the 14-byte block, so the
    // search's parameter read stores no block.
    modemsim::ModemFault shortBlock;
    shortBlock.command = 42;
    shortBlock.field = "0120";
    modem.AddFault(shortBlock);
    Search();
    // The button stays enabled; the check happens inside the write.
    EXPECT_TRUE(window->RzBitBtnWriteParam->isEnabled());
    EXPECT_TRUE(window->EditMin->text().isEmpty());
    window->EditMin->setText("0");
    window->EditMax->setText("50");
    modem.Log().Clear();
    // Even with a valid range typed in, the write sends no command and reports an error.
    window->RzBitBtnWriteParamClick();
    EXPECT_EQ(line.boxes().Last().text, "Ошибка записи параметров!");
    EXPECT_TRUE(modem.Commands().empty());
}

TEST_F(ModemWindowTest, ARangeThatIsNoNumberSendsNothing) {
    Search();
    modem.Log().Clear();
    // "1e" gets past the edit's filter (EntryLimits keeps a typed 'e') but is no number. The write
    // names the text in an error box, sends nothing and leaves the parameter group enabled.
    window->EditMax->setText("1e");
    window->RzBitBtnWriteParamClick();
    ASSERT_EQ(line.boxes().Count(), 1u);
    EXPECT_EQ(ScriptedMessageBoxes::Icon(line.boxes().Last()), MB_ICONERROR);
    EXPECT_TRUE(line.boxes().Last().text.contains("'1e'"));
    EXPECT_TRUE(modem.Commands().empty());
    EXPECT_TRUE(window->RzGroupBoxparam->isEnabled());
}

TEST_F(ModemWindowTest, AReplyWithoutNumberShowsNotAvailable) {
    Search();
    window->RzBitBtnUpdateRunModemClick();
    // For an empty, non-numeric or doubly dotted field the read itself succeeds (IsLastReadOk),
    // but no value is taken and the edit shows "n/a".
    for (const char* field : {"", "abc", "1.5.5"}) {
        modem.WithModem([&](modemsim::ModemState& s) { s.value = field; });
        window->TimerModemUpdateTimer();
        EXPECT_EQ(window->EditValue->text(), "n/a") << field;
        EXPECT_FALSE(window->LastValueTaken()) << field;
        EXPECT_TRUE(window->IsLastReadOk()) << field;
    }
    modem.WithModem([](modemsim::ModemState& s) { s.value = "-3.14159"; });
    window->TimerModemUpdateTimer();
    // Two decimals come from the search's format. LastShownValue is the shown -3.14, not the
    // reply's -3.14159.
    EXPECT_EQ(window->EditValue->text(), "-3.14");
    EXPECT_TRUE(window->LastValueTaken());
    EXPECT_FLOAT_EQ(window->LastShownValue(), -3.14f);

    // More than six integer digits come out in exponent form, and still count.
    modem.WithModem([](modemsim::ModemState& s) { s.value = "12345678"; });
    // 12345678 is exact as a float, but the exponent text keeps six significant digits, so the
    // value taken back from it is 12345700.
    window->TimerModemUpdateTimer();
    EXPECT_TRUE(window->EditValue->text().contains('E')) << window->EditValue->text().toStdString();
    EXPECT_TRUE(window->LastValueTaken());
    EXPECT_FLOAT_EQ(window->LastShownValue(), 12345700.0f);

    modem.WithModem([](modemsim::ModemState& s) { s.temperature = "hot"; });
    // A temperature reply without a number shows "n/a" in the temperature panel.
    window->TimerUpdateTemperatureTimer();
    EXPECT_EQ(Panel(3), "n/a");
}

TEST_F(ModemWindowTest, AReadingThatDoesNotGetThePortKeepsTheValueAndTheFlagDown) {
    Search();
    window->RzBitBtnUpdateRunModemClick();
    window->TimerModemUpdateTimer();
    const QString shown = window->EditValue->text();
    // Another port object opens the line first. The window's next tick cannot open it:
    // IsLastReadOk goes false, the last value stays shown and nothing reaches the modem.
    hart::CCOMPort holder(hart::PortBuild::Program);
    ASSERT_TRUE(holder.Open(line.port().c_str(), 9600, hart::RTS_MODE_TOGGLE));
    modem.Log().Clear();
    window->TimerModemUpdateTimer();
    EXPECT_FALSE(window->IsLastReadOk());
    EXPECT_EQ(window->EditValue->text(), shown);
    EXPECT_TRUE(modem.Commands().empty());
    holder.Close();
    // Once the holder has closed the port, the next tick reads normally.
    window->TimerModemUpdateTimer();
    EXPECT_TRUE(window->IsLastReadOk());
}

TEST_F(ModemWindowTest, MeasureBeforeASearchAsksFirst) {
    // Answered No: the box appears once and nothing goes on the wire.
    line.boxes().Answer(IDNO);
    window->RzBitBtnUpdateRunModemClick();
    ASSERT_EQ(line.boxes().Count(), 1u);
    EXPECT_EQ(line.boxes().Last().text, "Поиск модема не производился! Произвести поиск?");
    EXPECT_EQ(line.boxes().Last().caption, "Поиск");
    EXPECT_EQ(ScriptedMessageBoxes::Buttons(line.boxes().Last()), MB_YESNO);
    EXPECT_TRUE(modem.Requests().empty());

    // Answered Yes: a full search runs instead, and measuring stays off until Run is clicked
    // again.
    line.boxes().Answer(IDYES);
    window->RzBitBtnUpdateRunModemClick();
    EXPECT_EQ(modem.Commands(), kSearchOnTheWire);
    EXPECT_FALSE(state->Measuring());
}

TEST_F(ModemWindowTest, ClosingWhileMeasuringStopsIt) {
    window->show();
    Search();
    window->RzBitBtnUpdateRunModemClick();
    // The modem graph button is down while measuring; closing the tool must release it.
    line.form().MonitorPage()->TbtnAddModemGraph->setChecked(true);
    EXPECT_TRUE(line.form().ModemGraphButtonDown());
    // Closing stops measuring and both timers, brings back Run, and gives the main window back its
    // port box, search button and hidden graph buttons.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(state->Measuring());
    EXPECT_FALSE(window->TimerModemUpdate->isActive());
    EXPECT_FALSE(window->TimerUpdateTemperature->isActive());
    EXPECT_TRUE(window->RzBitBtnUpdateRunModem->isEnabled());
    EXPECT_FALSE(line.form().ModemGraphButtonDown());
    EXPECT_TRUE(line.form().MonitorPage()->TbtnAddModemGraph->isHidden());
    EXPECT_TRUE(line.form().TcmbHARTPortName->isEnabled());
    EXPECT_TRUE(line.form().TsbSearchDevices->isEnabled());
}

TEST_F(ModemWindowTest, AHartPortTheListLacksIsUsedAndNothingIsSelected) {
    // The window is rebuilt after the main window selects a port that the tool's list lacks: the
    // combo selects nothing, but the modem still uses that port.
    window.reset();
    line.SelectPort("ttyNOSUCH1");
    window = std::make_unique<TTFormHartModem>();
    state = std::make_unique<ModemFormAccess>(*window);
    EXPECT_EQ(window->ComboBoxPortNameModem->currentIndex(), -1);
    EXPECT_EQ(state->Modem().PortPath(), "ttyNOSUCH1");
}

TEST_F(ModemWindowTest, PortChoiceFollowsBothWays) {
    const QString other = "ttyMODEMTEST9";
    // The same extra port goes into both lists, so each combo can select it.
    window->ComboBoxPortNameModem->addItem(other);
    line.form().TcmbHARTPortName->addItem(other);
    window->ComboBoxPortNameModem->setCurrentIndex(window->ComboBoxPortNameModem->findText(other));
    // The change handler passes the choice to the main window's port box and to the modem.
    window->ComboBoxPortNameModemChange();
    EXPECT_EQ(line.form().TcmbHARTPortName->currentText(), other);
    EXPECT_EQ(state->Modem().PortPath(), other.toStdString());

    // The main window's port box, also a port the modem's list lacks.
    line.SelectPort("ttyNOSUCH0");
    // The modem follows the main window's choice even to a port its own list lacks, while the
    // tool's combo keeps its last choice.
    line.form().TcmbHARTPortNameChange();
    EXPECT_EQ(state->Modem().PortPath(), "ttyNOSUCH0");
    EXPECT_EQ(window->ComboBoxPortNameModem->currentText(), other);
}

// One line, one HART device and the modem: while the main window monitors
// the device, the modem measures between the polls, and the two never meet
// on the wire.
TEST_F(ModemWindowTest, MonitoringAndMeasuringTakeTurnsOnTheLine) {
    // A device at polling address 2, identified before the modem search.
    hartsim::DeviceProfile p;
    p.pollingAddress = 2;
    p.deviceId = 0x202;
    line.Add(p);
    ASSERT_TRUE(line.Identify(2));
    Search();
    window->RzBitBtnUpdateRunModemClick();
    line.form().MonitorPage()->TbtnAddModemGraph->setChecked(true);
    modem.Log().Clear();
    line.sim().Log().Clear();

    // The monitor polls every 50 ms, with the tool's settings locked as the monitor does.
    line.state().SetPollPeriodMs(50);
    line.state().SetMonitorMode(true);
    window->EnableSettings(false);
    line.form().StartExchangeThread();
    // Waits until the modem has been asked for its value five times while the monitor runs.
    ASSERT_TRUE(line.WaitUntil([&] {
        int readings = 0;
        for (const std::string& c : modem.Commands())
            readings += c == ";1;0;";
        return readings >= 5;
    }));
    line.form().MonitorPage()->TsbMonitorStopClick();
    window->EnableSettings(true);

    const auto polls = line.sim().Requests();
    ASSERT_GE(polls.size(), 5u);
    // Every HART poll was taken and every modem request answered, and the simulator saw no
    // overlapping senders.
    for (const hartsim::LoggedRequest& r : polls)
        EXPECT_EQ(r.outcome, hartsim::LoggedRequest::Outcome::Taken);
    for (const modemsim::ModemRequest& r : modem.Requests())
        EXPECT_EQ(r.outcome, modemsim::ModemRequest::Outcome::Answered) << r.text;
    EXPECT_EQ(line.sim().Collisions(), 0u);
    EXPECT_TRUE(window->LastValueTaken());
    // 12.5 is the reading the simulated modem gives when no test sets one, as
    // FiveDecimalsShowWhileTheSpinnerStoresFour also shows.
    EXPECT_FLOAT_EQ(window->LastShownValue(), 12.5f);
    EXPECT_TRUE(window->IsLastReadOk());

    // The modem's readings are on the monitor graph, as shown.
    QChart* chart = line.form().MonitorPage()->TChartGraph->chart();
    // The modem's readings form the seventh of the chart's seven series. Each point equals the
    // last shown value, since the reading never changed.
    ASSERT_EQ(chart->series().size(), 7);
    auto* modemSeries = qobject_cast<QLineSeries*>(chart->series()[6]);
    ASSERT_NE(modemSeries, nullptr);
    EXPECT_GE(modemSeries->count(), 5);
    for (const QPointF& point : modemSeries->points())
        EXPECT_FLOAT_EQ(static_cast<float>(point.y()), window->LastShownValue());
}

// A device action or a device search of the main window holds the port: the
// modem's commands that would open it are disabled meanwhile, and closing the
// tool leaves the search's port choice and search button locked until the
// search ends.
TEST_F(ModemWindowTest, CommandsThatOpenThePortWaitForTheMainWindow) {
    hartsim::DeviceProfile p;
    p.pollingAddress = 0; // alone on the loop: the address walk ends there
    p.deviceId = 0x200;
    line.Add(p);
    ASSERT_TRUE(line.Identify(0));
    window->show();
    Search();
    // Run, Search, Read and Write, in that order.
    auto commands = [&] {
        return std::array<bool, 4>{
            window->RzBitBtnUpdateRunModem->isEnabled(), window->RzBitBtnSearchModem->isEnabled(),
            window->RzBitBtnReadParam->isEnabled(), window->RzBitBtnWriteParam->isEnabled()};
    };
    const std::array<bool, 4> usable{true, true, true, true};
    const std::array<bool, 4> locked{false, false, false, false};
    ASSERT_EQ(commands(), usable);

    {
        // The action holds the port between Begin and Finish, and all four commands are disabled
        // meanwhile.
        TDeviceAction action(line.form(), DeviceActionOptions().Status("Чтение"));
        ASSERT_TRUE(action.Begin());
        ASSERT_TRUE(action.Connected());
        EXPECT_EQ(commands(), locked);
        action.Finish();
    }
    EXPECT_EQ(commands(), usable);

    TTMainForm& f = line.form();
    // The device search asks for confirmation first; the scripted box answers Yes.
    line.boxes().Answer(IDYES);
    f.TsbSearchDevicesClick();
    ASSERT_TRUE(line.state().SearchMode());
    EXPECT_EQ(commands(), locked);
    // Closing the tool while the search runs must not hand back the port box and search button;
    // the end of the search does that.
    window->close();
    EXPECT_FALSE(f.TcmbHARTPortName->isEnabled());
    EXPECT_FALSE(f.TsbSearchDevices->isEnabled());
    ASSERT_TRUE(line.WaitUntil([&] { return !line.state().SearchMode(); }));
    EXPECT_TRUE(f.TcmbHARTPortName->isEnabled());
    EXPECT_TRUE(f.TsbSearchDevices->isEnabled());
    EXPECT_EQ(commands(), usable);
    modem.Log().Clear();
    window->show();
    // A parameter read sends its three commands, with no probe first.
    window->RzBitBtnReadParamClick();
    EXPECT_EQ(modem.Commands(), (std::vector<std::string>{";40;0;", ";41;9;0;", ";42;14;"}));
}

TEST_F(ModemWindowTest, ShownCentredOnTheScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect work = screen->availableGeometry();
    // Starting at the work area's top-left shows that showing the window moved it; the centres may
    // differ by a pixel through integer rounding.
    window->move(work.topLeft());
    window->show();
    const QRect at = window->frameGeometry();
    EXPECT_LE(std::abs(at.center().x() - work.center().x()), 1) << at.x();
    EXPECT_LE(std::abs(at.center().y() - work.center().y()), 1) << at.y();

    // Again after the user has moved it and closed it.
    window->move(work.topLeft());
    window->close();
    window->show();
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - work.center().x()), 1);
}
