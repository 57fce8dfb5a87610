// The exchange guard, the device-action frame, the command-result checks and
// the polling of the exchange thread, end to end with the real library and
// simulated devices.
#include "DeviceAction.h"
#include "MonitorPage.h"
#include "ProgramLine.h"
#include "SpecificPage.h"
#include "UserActions.h"

#include "AdditionalDeviceStatus.h"

#include "platform/Clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

using testsupport::ProgramLine;
using testsupport::RequestsOf;

namespace {

hartsim::DeviceProfile At(uint8_t address, uint16_t type = 0xE19A) {
    hartsim::DeviceProfile p;
    p.pollingAddress = address;
    p.expandedType = type;
    p.deviceId = 0x200 + address;
    return p;
}

const char* const kBusyText = "Идет обмен с прибором. Дождитесь окончания или завершите обмен.";

void ClickTab(QTabWidget* pages, int index) {
    QTabBar* bar = pages->tabBar();
    const QPoint at = bar->tabRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    QCoreApplication::sendEvent(bar, &release);
}

// A second action while one runs is refused with the warning, the tab stays,
// and the first action goes on to its end.
TEST(ExchangeTest, SecondActionAndTabChangeAreRefusedWhileAnActionRuns) {
    ProgramLine line;
    line.Add(At(3));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(3));
    form.SetTabSheetVisible(form.TtbshtDeviceInformantion, true);
    const int infoTab = form.TPageControlWork->indexOf(form.TtbshtDeviceInformantion);

    TDeviceAction action(form, DeviceActionOptions().Status("Чтение параметров").Steps(2));
    ASSERT_TRUE(action.Begin());
    EXPECT_EQ(line.state().ExchangeBusy(), 1);
    EXPECT_EQ(form.TMainFormStatusBar->panelText(3), "Чтение параметров");
    EXPECT_TRUE(action.Command([&](CHARTDevice& d) {
        // Clicks that reach the window between two commands.
        form.TsbSearchDevicesClick();
        ClickTab(form.TPageControlWork, infoTab);
        return d.ReadTagDescriptorDate();
    }));
    EXPECT_TRUE(action.Command([](CHARTDevice& d) { return d.ReadMessage(); }));
    EXPECT_EQ(form.TProgressBarExchange->value(), 1);
    EXPECT_TRUE(action.Finish());

    ASSERT_EQ(line.boxes().Count(), 2u);
    for (const MessageBoxRequest& box : line.boxes().Shown()) {
        EXPECT_EQ(box.text, kBusyText);
        EXPECT_EQ(box.caption, "Предупреждение!");
        EXPECT_EQ(box.type, MB_OK | MB_ICONWARNING);
        EXPECT_EQ(box.owner, &form);
    }
    EXPECT_EQ(form.TPageControlWork->currentWidget(), form.TtbshtDeviceConnection);
    EXPECT_EQ(form.TlbxDevicesList->count(), 1);
    EXPECT_EQ(RequestsOf(line.sim(), 13).size(), 1u);
    EXPECT_EQ(RequestsOf(line.sim(), 12).size(), 1u);
    EXPECT_EQ(line.state().ExchangeBusy(), 0);
    EXPECT_TRUE(form.TMainFormStatusBar->panelText(3).isEmpty());

    // Idle again: the tab changes without a word.
    ClickTab(form.TPageControlWork, infoTab);
    EXPECT_EQ(form.TPageControlWork->currentWidget(), form.TtbshtDeviceInformantion);
    EXPECT_EQ(line.boxes().Count(), 2u);
}

// A tab's read runs once the tab change is on the screen: not inside the show
// event, while the tab stack does not paint and the old page stays in view,
// but right after it.
TEST(ExchangeTest, ATabsReadRunsAfterTheChangeIsPainted) {
    ProgramLine line;
    line.Add(At(3));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(3));
    form.SetTabSheetVisible(form.TtbshtDeviceInformantion, true);
    line.state().SetAutoReadDeviceParametres(true);
    form.show();
    // The read's connect fails and says so: the box shows what was on the
    // screen meanwhile.
    line.SelectPort("ttyNOSUCH0");
    auto* stack =
        form.TPageControlWork->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(stack, nullptr);
    int boxes = 0;
    bool painting = false;
    bool pageShown = false;
    MessageBoxPresenter scripted = SetMessageBoxPresenter([&](const MessageBoxRequest&) {
        ++boxes;
        painting = stack->updatesEnabled();
        pageShown = stack->currentWidget() == form.TtbshtDeviceInformantion &&
                    form.TtbshtDeviceInformantion->isVisible();
        return IDOK;
    });
    ClickTab(form.TPageControlWork, form.TPageControlWork->indexOf(form.TtbshtDeviceInformantion));
    EXPECT_EQ(form.TPageControlWork->currentWidget(), form.TtbshtDeviceInformantion);
    EXPECT_EQ(boxes, 0);
    QCoreApplication::processEvents();
    SetMessageBoxPresenter(std::move(scripted));
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(painting);
    EXPECT_TRUE(pageShown);
}

// The keyboard's tab changes go round the tabs that the device's layout
// shows: on a voltage-output 0xE330 the hidden loop-current page, whose
// procedures would write a current output, is never opened.
TEST(ExchangeTest, KeyboardTabChangesSkipHiddenTabs) {
    ProgramLine line;
    line.AddModel("E330-voltage", 2);
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(2));
    ASSERT_TRUE(line.Select(2));
    QTabWidget* pages = form.TPageControlWork;
    ASSERT_FALSE(pages->isTabVisible(pages->indexOf(form.TtbshtLoopCurrent)));
    ASSERT_TRUE(pages->isTabVisible(pages->indexOf(form.TtbshtUnifiedSignal)));
    std::vector<int> shown;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i) && pages->isTabEnabled(i))
            shown.push_back(i);
    ASSERT_GE(shown.size(), 3u);

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int step;
    } keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, -1},
    };
    const int n = static_cast<int>(shown.size());
    for (const auto& k : keys) {
        int at = static_cast<int>(std::find(shown.begin(), shown.end(), pages->currentIndex()) -
                                  shown.begin());
        ASSERT_LT(at, n);
        // Once round, from the page in front and from the focused tab bar.
        for (int i = 0; i < 2 * n; ++i) {
            QWidget* target = i < n ? pages->currentWidget() : pages->tabBar();
            QTest::keyClick(target, k.key, k.modifiers);
            at = (at + n + k.step) % n;
            ASSERT_EQ(pages->currentIndex(), shown[at]) << "key " << k.key << ", press " << i;
        }
    }
    EXPECT_EQ(line.boxes().Count(), 0u) << testsupport::BoxTexts(line.boxes());
}

// The list's selection moves to another device during the action: the port
// that the action opened is the one closed, so the other slot can connect.
TEST(ExchangeTest, DisconnectClosesThePortTheActionOpened) {
    ProgramLine line;
    line.Add(At(1));
    line.Add(At(4));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(1));
    ASSERT_TRUE(line.Identify(4));
    form.TlbxDevicesList->setCurrentRow(0);

    TDeviceAction action(form);
    ASSERT_TRUE(action.Begin());
    EXPECT_EQ(action.Slot(), 1);
    EXPECT_TRUE(action.Command([&](CHARTDevice& d) {
        form.TlbxDevicesList->setCurrentRow(1);
        return d.ReadMessage();
    }));
    EXPECT_TRUE(action.Finish());

    const std::string port = "\\\\.\\" + line.port();
    EXPECT_EQ(line.state().Device(4).ConnectMExFast(port.c_str(), 4, 1), 1);
    line.state().Device(4).Disconnect();
    EXPECT_EQ(line.boxes().Count(), 0u);
}

// A port that does not open: nothing is sent, the port's error is shown when
// the action asks for it, the busy flag stays clear.
TEST(ExchangeTest, PortThatDoesNotOpen) {
    ProgramLine line;
    line.Add(At(2));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(2));
    line.SelectPort(QString::fromStdString(line.dataFolder() + "no-such-port"));
    const std::size_t before = line.sim().Requests().size();

    for (bool report : {false, true}) {
        SCOPED_TRACE(report);
        line.boxes().Clear();
        bool sent = false;
        TDeviceAction action(form, DeviceActionOptions().Steps(3).ReportConnectError(report));
        ASSERT_TRUE(action.Begin());
        EXPECT_FALSE(action.Connected());
        EXPECT_EQ(line.state().ExchangeBusy(), 0);
        EXPECT_FALSE(action.Command([&](CHARTDevice& d) {
            sent = true;
            return d.ReadMessage();
        }));
        EXPECT_FALSE(action.Finish("Готово.", "Сервис"));
        EXPECT_FALSE(sent);
        if (report) {
            ASSERT_EQ(line.boxes().Count(), 1u);
            EXPECT_EQ(line.boxes().Last().text,
                      "COM-порт занят другой программой или не существует.");
            EXPECT_EQ(line.boxes().Last().caption, "Ошибка в HART библиотеке.");
        } else {
            EXPECT_EQ(line.boxes().Count(), 0u);
        }
    }
    EXPECT_EQ(line.sim().Requests().size(), before);
}

// Without a selected line, or with the guard refusing, an action sends
// nothing; the order of the two refusals decides whether the warning shows.
TEST(ExchangeTest, ActionWithoutTargetOrWhileBusySendsNothing) {
    ProgramLine line;
    line.Add(At(2));
    line.Start();
    TTMainForm& form = line.form();

    TDeviceAction noLine(form);
    EXPECT_FALSE(noLine.Begin());
    EXPECT_EQ(line.boxes().Count(), 0u);

    ASSERT_TRUE(line.Identify(2));
    const std::size_t before = line.sim().Requests().size();
    form.TlbxDevicesList->setCurrentRow(-1);
    line.state().SetExchangeBusy(true);
    TDeviceAction guardFirst(form);
    EXPECT_FALSE(guardFirst.Begin());
    EXPECT_EQ(line.boxes().Count(), 1u);
    TDeviceAction slotFirst(form, DeviceActionOptions().SlotFirst());
    EXPECT_FALSE(slotFirst.Begin());
    EXPECT_EQ(line.boxes().Count(), 1u);
    line.state().SetExchangeBusy(false);
    EXPECT_EQ(line.sim().Requests().size(), before);
}

// An action with a target slot talks to that device whatever line is
// selected (or none), and still waits for the exchange to be idle.
TEST(ExchangeTest, TargetSlotIgnoresTheSelection) {
    ProgramLine line;
    line.Add(At(2));
    line.Add(At(4));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(2));
    ASSERT_TRUE(line.Identify(4));
    line.sim().Log().Clear();

    for (int row : {-1, form.TlbxDevicesList->currentRow()}) {
        form.TlbxDevicesList->setCurrentRow(row);
        TDeviceAction action(form, DeviceActionOptions().Target(2).MoreStatus(false));
        ASSERT_TRUE(action.Begin()) << row;
        EXPECT_EQ(action.Slot(), 2) << row;
        action.Command([](CHARTDevice& d) { return d.ReadPrimaryVariable(); });
        EXPECT_TRUE(action.Finish()) << row;
    }
    const auto requests = RequestsOf(line.sim(), 1);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].device, 0);
    EXPECT_EQ(requests[1].device, 0);

    line.state().SetExchangeBusy(true);
    TDeviceAction busy(form, DeviceActionOptions().Target(2));
    EXPECT_FALSE(busy.Begin());
    EXPECT_EQ(line.boxes().Last().text, kBusyText);
    line.state().SetExchangeBusy(false);
}

// The first failure ends the commands; a service command's box comes only
// after success; the more-status check reads command 48 when the bit is set
// and its failure ends the action silently.
TEST(ExchangeTest, CommandFailureAndMoreStatus) {
    ProgramLine line;
    const std::size_t dev = line.Add(At(2));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(2));

    // A device refusal: the record's text, the remaining commands skipped.
    hartsim::Fault busy;
    busy.command = 12;
    busy.responseCodes = {32};
    busy.count = 1;
    line.sim().AddFault(dev, busy);
    {
        TDeviceAction action(form);
        ASSERT_TRUE(action.Begin());
        EXPECT_FALSE(action.Command([](CHARTDevice& d) { return d.ReadMessage(); }));
        bool sent = false;
        EXPECT_FALSE(action.Command([&](CHARTDevice& d) {
            sent = true;
            return d.ReadLongTag();
        }));
        EXPECT_FALSE(action.Finish("Готово.", "Сервис"));
        EXPECT_FALSE(sent);
    }
    ASSERT_EQ(line.boxes().Count(), 1u);
    EXPECT_EQ(line.boxes().Last().caption, "Внимание! Ошибка в команде 12.");
    EXPECT_EQ(ScriptedMessageBoxes::Icon(line.boxes().Last()), MB_ICONERROR);
    EXPECT_FALSE(line.boxes().Last().text.isEmpty());

    // The exceptions of the rule: a command sent whatever came before, and a
    // command judged without a check.
    line.boxes().Clear();
    line.sim().AddFault(dev, busy);
    {
        TDeviceAction action(form);
        ASSERT_TRUE(action.Begin());
        EXPECT_FALSE(action.Unchecked([](CHARTDevice& d) { return d.ReadMessage(); }));
        EXPECT_EQ(line.boxes().Count(), 0u);
        EXPECT_TRUE(action.Always([](CHARTDevice& d) { return d.ReadLongTag(); }));
        EXPECT_TRUE(action.Finish());
    }
    EXPECT_EQ(line.boxes().Count(), 0u);
    EXPECT_EQ(RequestsOf(line.sim(), 20).size(), 1u);

    // More status available: command 48 read; its failure ends the action
    // without a message and without the success box.
    line.boxes().Clear();
    line.sim().WithDevice(dev, [](hartsim::Device& d) { d.status = 0x10; });
    hartsim::Fault silent48;
    silent48.command = 48;
    silent48.silent = true;
    line.sim().AddFault(dev, silent48);
    {
        TDeviceAction action(form);
        ASSERT_TRUE(action.Begin());
        EXPECT_TRUE(action.Command([](CHARTDevice& d) { return d.ReadMessage(); }));
        EXPECT_FALSE(action.Finish("Готово.", "Сервис"));
    }
    EXPECT_EQ(line.boxes().Count(), 0u);
    EXPECT_FALSE(RequestsOf(line.sim(), 48).empty());

    // Bit clear: no command 48, the additional-status window closes, the
    // success box of a service command.
    line.sim().ClearFaults(dev);
    line.sim().WithDevice(dev, [](hartsim::Device& d) { d.status = 0; });
    TTFormAdditionalDeviceStatus window;
    window.show();
    const std::size_t reads48 = RequestsOf(line.sim(), 48).size();
    {
        TDeviceAction action(form);
        ASSERT_TRUE(action.Begin());
        EXPECT_TRUE(action.Command([](CHARTDevice& d) { return d.ReadMessage(); }));
        EXPECT_TRUE(action.Finish("Готово.", "Сервис"));
    }
    EXPECT_EQ(RequestsOf(line.sim(), 48).size(), reads48);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(line.boxes().Count(), 1u);
    EXPECT_EQ(line.boxes().Last().text, "Готово.");
    EXPECT_EQ(line.boxes().Last().caption, "Сервис");
    EXPECT_EQ(line.boxes().Last().type, MB_OK | MB_ICONINFORMATION);
}

// Counts the clock's uses while the polling waits, and sleeps for real.
struct CountingClock {
    static std::atomic<uint64_t> reads;
    static std::atomic<uint64_t> sleeps;
    static uint64_t Now(void*) {
        ++reads;
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    }
    static void Sleep(void*, uint32_t ms) {
        ++sleeps;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};
std::atomic<uint64_t> CountingClock::reads{0};
std::atomic<uint64_t> CountingClock::sleeps{0};
const platform::ClockHooks kCountingClock{&CountingClock::Now, &CountingClock::Sleep, nullptr};

// Polls start one period apart on the monotonic clock, and the worker sleeps
// while it waits for the next period.
TEST(ExchangeTest, MonitoringPollsOncePerPeriodWithoutSpinning) {
    ProgramLine line;
    line.Add(At(2));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(2));
    line.state().SetPollPeriodMs(250);
    line.state().SetMonitorMode(true);

    CountingClock::reads = 0;
    CountingClock::sleeps = 0;
    platform::SetClockHooks(&kCountingClock);
    form.StartExchangeThread();
    EXPECT_TRUE(line.state().ThreadRunning());
    ASSERT_TRUE(line.WaitUntil([&] { return RequestsOf(line.sim(), 9).size() >= 5; }));
    form.MonitorPage()->TsbMonitorStopClick();
    platform::SetClockHooks(nullptr);
    EXPECT_FALSE(line.state().ThreadRunning());
    EXPECT_EQ(line.state().ExchangeThread(), nullptr);

    // HART 7: command 9 with the device variables 0, 1, 2, 244, 245.
    const std::vector<hartsim::LoggedRequest> polls = RequestsOf(line.sim(), 9);
    EXPECT_EQ(polls.front().data, std::vector<uint8_t>({0, 1, 2, 244, 245}));
    // Not before the period has passed (less the spread of the connect
    // before each request); late only by the load of the machine.
    for (std::size_t i = 1; i < polls.size(); ++i) {
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(
            polls[i].received - polls[i - 1].received);
        EXPECT_GE(gap.count(), 200) << i;
    }
    const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(polls.back().received -
                                                                            polls.front().received);
    EXPECT_LT(span.count() / static_cast<long>(polls.size() - 1), 450);
    // About five periods of waiting: sleeps of a few milliseconds each, not
    // a loop that reads the clock without pause.
    EXPECT_GT(CountingClock::sleeps.load(), 10u);
    EXPECT_LT(CountingClock::reads.load(), 20 * CountingClock::sleeps.load() + 100);
    EXPECT_EQ(line.boxes().Count(), 0u);
    // The first command 48 of the run, once.
    EXPECT_EQ(RequestsOf(line.sim(), 48).size(), 1u);
}

// A poll whose reads fail: the error box, the error row of the monitor
// table, and the run ends by itself.
TEST(ExchangeTest, FailedPollReportsAndEndsTheRun) {
    ProgramLine line;
    const std::size_t dev = line.Add(At(2));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(2));
    line.state().SetPollPeriodMs(100);
    line.state().SetMonitorMode(true);
    hartsim::Fault silent;
    silent.command = 9;
    silent.after = 2;
    silent.silent = true;
    line.sim().AddFault(dev, silent);
    line.sim().WithDevice(dev, [](hartsim::Device& d) { d.status = 0x08; });

    form.StartExchangeThread();
    ASSERT_TRUE(line.WaitUntil([&] { return !line.state().ThreadRunning(); }));
    EXPECT_TRUE(line.state().ThreadFinished());
    ASSERT_EQ(line.boxes().Count(), 1u);
    EXPECT_EQ(line.boxes().Last().caption, "Ошибка в HART библиотеке.");
    // The two good polls' rows, then the error's.
    ASSERT_EQ(form.MonitorPage()->TlvDataTable->topLevelItemCount(), 3);
    QTreeWidgetItem* row = form.MonitorPage()->TlvDataTable->topLevelItem(2);
    EXPECT_EQ(line.state().MonitorListItem(), row);
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(row->text(column), "---") << column;
    // The low byte of the library's code for a silent device (a read that
    // ended without a byte, or a byte that did not come in time).
    EXPECT_TRUE(row->text(8) == "03h" || row->text(8) == "04h") << row->text(8).toStdString();
    EXPECT_EQ(row->text(9), "08h");

    // A later stop only forgets the ended run.
    form.StopExchangeThread();
    EXPECT_EQ(line.state().ExchangeThread(), nullptr);
    EXPECT_FALSE(line.state().ThreadRunning());
}

// A device at address 2, selected and monitored every 100 ms, whose polls
// from the second on go unanswered; returns its index on the line.
std::size_t MonitorWithUnansweredPolls(ProgramLine& line) {
    const std::size_t dev = line.Add(At(2));
    line.Start();
    EXPECT_TRUE(line.Identify(2));
    line.state().SetPollPeriodMs(100);
    line.state().SetMonitorMode(true);
    hartsim::Fault silent;
    silent.command = 9;
    silent.after = 1;
    silent.silent = true;
    line.sim().AddFault(dev, silent);
    return dev;
}

// The user stops the run from inside one of the thread's own calls (the
// error box of a failed poll): the worker, which waits for that call, ends
// by itself afterwards.
TEST(ExchangeTest, StopFromInsideTheThreadsOwnCall) {
    ProgramLine line;
    const std::size_t dev = MonitorWithUnansweredPolls(line);
    TTMainForm& form = line.form();

    MessageBoxPresenter scripted = SetMessageBoxPresenter({});
    SetMessageBoxPresenter([&](const MessageBoxRequest& r) {
        form.MonitorPage()->TsbMonitorStopClick();
        return scripted(r);
    });
    form.StartExchangeThread();
    const bool ended = line.WaitUntil(
        [&] { return !line.state().ThreadRunning() && line.state().ExchangeThread() == nullptr; });
    SetMessageBoxPresenter(scripted);
    ASSERT_TRUE(ended);
    EXPECT_EQ(line.boxes().Count(), 1u);
    // The next run starts as usual.
    line.sim().ClearFaults(dev);
    form.StartExchangeThread();
    EXPECT_TRUE(line.state().ThreadRunning());
    form.StopExchangeThread();
    EXPECT_FALSE(line.state().ThreadRunning());
}

// Stops and a start pressed inside one of the worker's calls, while it
// still runs: the guard stays closed until the worker has ended, nothing
// waits for the worker on the main thread, and the next run starts.
TEST(ExchangeTest, RepeatedStopsInsideTheThreadsCallKeepTheGuardClosed) {
    ProgramLine line;
    const std::size_t dev = MonitorWithUnansweredPolls(line);
    TTMainForm& form = line.form();

    MessageBoxPresenter scripted = SetMessageBoxPresenter({});
    bool inside = false;
    bool guardClosed = true;
    std::vector<QString> texts;
    SetMessageBoxPresenter([&](const MessageBoxRequest& r) {
        texts.push_back(r.text);
        if (!inside) {
            inside = true;
            form.StopExchangeThread();
            form.StopExchangeThread();
            guardClosed = line.state().ThreadRunning() && !form.CheckExchangeIdle();
            form.StartExchangeThread();
            inside = false;
        }
        return scripted(r);
    });
    form.StartExchangeThread();
    const bool ended = line.WaitUntil(
        [&] { return !line.state().ThreadRunning() && line.state().ExchangeThread() == nullptr; });
    SetMessageBoxPresenter(scripted);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(guardClosed);
    // The poll's error, the guard's warning and the refused start.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], "Идет обмен с прибором. Дождитесь окончания или завершите обмен.");
    EXPECT_EQ(texts[2], "Измерения уже были запущены!");

    line.sim().ClearFaults(dev);
    form.StartExchangeThread();
    EXPECT_TRUE(line.state().ThreadRunning());
    form.StopExchangeThread();
    EXPECT_FALSE(line.state().ThreadRunning());
}

// The window goes while a run polls: its destruction ends and joins the
// thread.
TEST(ExchangeTest, DestroyingTheWindowEndsARunningThread) {
    ProgramLine line;
    line.Add(At(2));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(2));
    line.state().SetPollPeriodMs(100);
    line.state().SetMonitorMode(true);
    form.StartExchangeThread();
    ASSERT_TRUE(line.WaitUntil([&] { return RequestsOf(line.sim(), 9).size() >= 2; }));

    const auto start = std::chrono::steady_clock::now();
    line.DestroyWindow();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    const std::size_t requests = line.sim().Requests().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(line.sim().Requests().size(), requests);
}

// The live value of a trim: command 1 each period, shown with its unit.
TEST(ExchangeTest, TrimMeasurementShowsThePrimaryVariable) {
    ProgramLine line;
    line.Add(At(2));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(2));
    line.state().SetPollPeriodMs(100);
    line.state().SetTrimMeasureMode(true);

    form.StartExchangeThread();
    ASSERT_TRUE(
        line.WaitUntil([&] { return !form.SpecificPage()->TedaMeasurePV_Val->text().isEmpty(); }));
    form.StopExchangeThread();
    EXPECT_FALSE(line.state().ThreadRunning());
    EXPECT_EQ(form.SpecificPage()->TedaMeasurePV_Val->text(), "1.25");
    EXPECT_EQ(form.SpecificPage()->TlblDiapValueEngCode->text(), "кПа");
    EXPECT_TRUE(RequestsOf(line.sim(), 9).empty());
    EXPECT_EQ(line.boxes().Count(), 0u);
}

// No selected line: no run, not even on slot 0; a second start while a run
// goes on is refused with its box.
TEST(ExchangeTest, StartNeedsASelectedLineAndNoRunningThread) {
    ProgramLine line;
    line.Add(At(0));
    line.Add(At(2));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(2));
    line.state().SetMonitorMode(true);
    line.state().SetPollPeriodMs(100);
    const std::size_t before = line.sim().Requests().size();

    form.TlbxDevicesList->setCurrentRow(-1);
    form.StartExchangeThread();
    EXPECT_FALSE(line.state().ThreadRunning());
    EXPECT_EQ(line.state().ExchangeThread(), nullptr);
    line.Pump(std::chrono::milliseconds(200));
    EXPECT_EQ(line.sim().Requests().size(), before);

    form.TlbxDevicesList->setCurrentRow(0);
    form.StartExchangeThread();
    EXPECT_TRUE(line.state().ThreadRunning());
    form.StartExchangeThread();
    ASSERT_EQ(line.boxes().Count(), 1u);
    EXPECT_EQ(line.boxes().Last().text, "Измерения уже были запущены!");
    EXPECT_EQ(line.boxes().Last().caption, "Измерение");
    EXPECT_EQ(ScriptedMessageBoxes::Icon(line.boxes().Last()), MB_ICONERROR);
    // While it runs, the guard refuses every action and every tab change.
    EXPECT_FALSE(form.CheckExchangeIdle());
    form.StopExchangeThread();
    EXPECT_FALSE(line.state().ThreadRunning());
    EXPECT_TRUE(form.CheckExchangeIdle());
}

} // namespace

// The stop's last resort: a poll that is still waiting for a late answer 5 s
// after the stop was asked for has its read cancelled through a disconnect
// of every device object; the worker then ends by itself, without a box.
TEST(ExchangeTest, StopCancelsAPollThatDoesNotEnd) {
    ProgramLine line(1);
    const std::size_t dev = line.Add(At(2));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(2));
    // Reads that wait 20 s, and an answer that comes after 15 s.
    std::string ini = testsupport::ShortTimeoutsIni(1);
    ini.replace(ini.find("ReadTotalTimeoutConstant=160"), 28, "ReadTotalTimeoutConstant=19960");
    testsupport::WriteFile(line.dataFolder() + "HART.ini", ini);
    hartsim::Fault late;
    late.command = 9;
    late.delay = std::chrono::milliseconds(15000);
    line.sim().AddFault(dev, late);
    line.state().SetPollPeriodMs(100);
    line.state().SetMonitorMode(true);

    form.StartExchangeThread();
    ASSERT_TRUE(line.WaitUntil([&] { return !RequestsOf(line.sim(), 9).empty(); }));
    const auto start = std::chrono::steady_clock::now();
    form.StopExchangeThread();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(4900));
    EXPECT_LT(took, std::chrono::milliseconds(9000));
    EXPECT_FALSE(line.state().ThreadRunning());
    EXPECT_EQ(line.state().ExchangeThread(), nullptr);
    EXPECT_EQ(line.boxes().Count(), 0u);
    // The worker closed its port: the device can be talked to again.
    line.sim().Stop();
    line.sim().ClearFaults(dev);
    line.sim().Start();
    testsupport::WriteFile(line.dataFolder() + "HART.ini", testsupport::ShortTimeoutsIni(1));
    EXPECT_TRUE(line.Identify(2));
}
