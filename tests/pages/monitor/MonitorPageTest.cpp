// The monitor page end to end: the real window and library, simulated
// devices on a pseudo-terminal; the archive file, the settings dialog and
// the graph's dialogs through their presenters.
#include "MonitorPage.h"
#include "ArchiveFile.h"
#include "FileSettings.h"
#include "ProgramLine.h"
#include "StandardDialogs.h"
#include "TempDir.h"
#include "UserActions.h"

#include "platform/Cp1251.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateTimeAxis>
#include <QGraphicsObject>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <regex>

using testsupport::ProgramLine;
using testsupport::RequestsOf;

namespace {

// Builds a device profile for the simulator. The id is derived from the polling address, so
// devices at different addresses get different ids; for example, At(2) gives deviceId 0x402. Type
// and universal revision default when a case does not choose them.
hartsim::DeviceProfile At(uint8_t address, uint16_t type = 0xE19A, uint8_t revision = 7) {
    hartsim::DeviceProfile p;
    p.pollingAddress = address;
    p.expandedType = type;
    p.universalRevision = revision;
    p.deviceId = 0x400 + address;
    return p;
}

// Reads in binary mode so the archive's CR LF pairs reach the checks unchanged. A file that cannot
// be opened yields an empty string, not an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The search restarts one character after each hit, so overlapping matches are counted:
// Count("aaa", "aa") is 2. The archive checks use it to require exactly one header or row line.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// One device on the line, identified and selected, polled every 100 ms.
struct MonitorLine {
    // Owns the program, its window, the simulator and the scripted message boxes that every check
    // below reads.
    ProgramLine line;
    // The simulator's index for this device, needed by AddFault and WithDevice to address it.
    std::size_t device = 0;

    // The device is added before Start and identified afterwards. The log is cleared last, so
    // RequestsOf in a test sees only what monitoring or the page sent, never the identification's
    // requests.
    explicit MonitorLine(const hartsim::DeviceProfile& profile) {
        device = line.Add(profile);
        line.Start();
        EXPECT_TRUE(line.Identify(profile.pollingAddress));
        line.state().SetPollPeriodMs(100);
        line.sim().Log().Clear();
    }
    TTMainForm& form() { return line.form(); }
    TMonitorPage& page() { return *line.form().MonitorPage(); }
    int Rows() { return page().TlvDataTable->topLevelItemCount(); }
    QTreeWidgetItem* Row(int i) { return page().TlvDataTable->topLevelItem(i); }
    QString Header(int column) { return page().TlvDataTable->headerItem()->text(column); }
    // Returns as soon as the table has at least the given number of rows. It returns false if
    // line.WaitUntil gives up first, which is why callers wrap it in ASSERT before indexing rows.
    bool WaitRows(int rows) {
        return line.WaitUntil([&] { return Rows() >= rows; });
    }
    // Used where the worker ends monitoring by itself, after a silent device or a failed archive
    // write, rather than through the stop button.
    bool WaitStopped() {
        return line.WaitUntil([&] { return !line.state().ThreadRunning(); });
    }
    // The one definition of "idle" shared by the tests: start enabled, stop disabled, every
    // setting that start locks enabled again, and the window's monitor mode back at 0.
    bool Idle() {
        TMonitorPage& p = page();
        return p.TsbMonitorStart->isEnabled() && !p.TsbMonitorStop->isEnabled() &&
               p.TspbShowFileSettings->isEnabled() && p.TchbxArch->isEnabled() &&
               p.TedaPeriodOfPolling->isEnabled() && p.TudPeriodOfPolling->isEnabled() &&
               p.TsbFixedPVOn->isEnabled() && form().MonitorMode() == 0;
    }
};

// Start, polls, stop, for a command-9 device and a commands-3-and-2 device.
TEST(MonitorPageTest, StartPollsAndStop) {
    // Revision 7 makes the page poll with command 9; revision 5 makes it use command 3 followed by
    // command 2. Both must produce the same row.
    struct Case {
        const char* name;
        uint8_t revision;
        int command;
        QString percent;
        QString current;
    } cases[] = {
        // PV 1.25 kPa of the range 0 to 100 kPa: 1.25 %, which the type's
        // software revision 1 sends in hundredths. At polling address 2 the
        // device is in multidrop mode: 4 mA.
        {"command 9", 7, 9, "1.3", "4.000"},
        {"commands 3 and 2", 5, 3, "1.3", "4.000"},
    };
    // A fresh line per case, so rows, log and message boxes do not carry over from the previous
    // case.
    for (const Case& c : cases) {
        MonitorLine m(At(2, 0xE19A, c.revision));
        TMonitorPage& page = m.page();
        // Goes through the button's signal. The checks right after it need no wait, because the
        // state and the locked controls change before click returns.
        page.TsbMonitorStart->click();
        EXPECT_TRUE(m.line.state().ThreadRunning()) << c.name;
        EXPECT_EQ(m.form().MonitorMode(), 1) << c.name;
        EXPECT_FALSE(page.TsbMonitorStart->isEnabled());
        EXPECT_TRUE(page.TsbMonitorStop->isEnabled());
        EXPECT_FALSE(page.TsbFixedPVOn->isEnabled());
        EXPECT_FALSE(page.TedaPeriodOfPolling->isEnabled());
        EXPECT_FALSE(page.TchbxArch->isEnabled());
        EXPECT_TRUE(page.TsbClearMonitorData->isEnabled());
        ASSERT_TRUE(m.WaitRows(2)) << c.name;
        // Stopping is synchronous too: the thread flag is false as soon as the click returns.
        page.TsbMonitorStop->click();
        EXPECT_FALSE(m.line.state().ThreadRunning()) << c.name;
        EXPECT_TRUE(m.Idle()) << c.name;
        EXPECT_EQ(m.line.boxes().Count(), 0u) << c.name;
        // Proves which command set the revision chose. For the command-3 case, command 2 must also
        // appear.
        EXPECT_FALSE(RequestsOf(m.line.sim(), c.command).empty()) << c.name;
        if (c.command == 3) {
            EXPECT_FALSE(RequestsOf(m.line.sim(), 2).empty());
        }

        // Rows are numbered from 1 in column 0, so two samples give "1" and "2".
        ASSERT_GE(m.Rows(), 2);
        EXPECT_EQ(m.Row(0)->text(0), "1");
        EXPECT_EQ(m.Row(1)->text(0), "2");
        QTreeWidgetItem* row = m.Row(1);
        // Column 1 holds the sample's time without a leading zero on the hour.
        EXPECT_TRUE(QTime::fromString(row->text(1), "H:mm:ss").isValid())
            << row->text(1).toStdString();
        EXPECT_EQ(row->text(2), "1.25") << c.name;
        EXPECT_EQ(row->text(3), "21.5") << c.name;
        EXPECT_EQ(row->text(5), "---") << c.name; // QV: 0xE330 only
        EXPECT_EQ(row->text(6), c.percent) << c.name;
        EXPECT_EQ(row->text(7), c.current) << c.name;
        // Column 8 shows the response's status byte in hex with an "h" suffix.
        EXPECT_EQ(row->text(8), "00h");
        EXPECT_EQ(m.Header(2), "кПа") << c.name;
        // The secondary variable's header is "2-я/" followed by whatever unit the page's SV label
        // shows, so the two must agree.
        EXPECT_EQ(m.Header(3), "2-я/" + page.TlblMonitorSV_EngCode->text());
        EXPECT_EQ(m.Header(6), "%");
        EXPECT_EQ(m.Header(7), "мА");
        EXPECT_EQ(page.TedaMonitorPV_Val->text(), "1.25");
        EXPECT_EQ(page.TlblMonitorPV_EngCode->text(), "кПа");
        // The state's current list item is the newest row; clearing resets it, as the clear test
        // shows.
        EXPECT_EQ(m.line.state().MonitorListItem(), m.Row(m.Rows() - 1));
        // The graph's series got one point per sample.
        auto* pv = qobject_cast<QLineSeries*>(page.TChartGraph->chart()->series().at(0));
        ASSERT_NE(pv, nullptr);
        EXPECT_EQ(pv->count(), m.Rows()) << c.name;
    }
}

// A device that falls silent: the 03h row with the status byte, the box,
// and the page idle again.
TEST(MonitorPageTest, SilentDeviceGivesTheErrorRow) {
    MonitorLine m(At(2));
    // The fault makes command 9 go unanswered after one reply. The first poll therefore gives a
    // normal row and the second gives the error row.
    hartsim::Fault silent;
    silent.command = 9;
    silent.after = 1;
    silent.silent = true;
    m.line.sim().AddFault(m.device, silent);
    // This status byte is what the error row reports in column 9 as "08h".
    m.line.sim().WithDevice(m.device, [](hartsim::Device& d) { d.status = 0x08; });

    // Calls the click handler directly instead of going through the button.
    m.page().TsbMonitorStartClick();
    ASSERT_TRUE(m.WaitStopped());
    ASSERT_EQ(m.Rows(), 2);
    EXPECT_EQ(m.Row(0)->text(0), "1");
    QTreeWidgetItem* error = m.Row(1);
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(error->text(column), "---") << column;
    // Either code is accepted in the error column; the check only requires one of the two.
    EXPECT_TRUE(error->text(8) == "03h" || error->text(8) == "04h") << error->text(8).toStdString();
    EXPECT_EQ(error->text(9), "08h");
    ASSERT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_EQ(m.line.boxes().Last().caption, "Ошибка в HART библиотеке.");
    EXPECT_TRUE(m.Idle());

    // Monitoring is over: a failed action afterwards adds no row.
    m.form().CheckHartError(2);
    EXPECT_EQ(m.Rows(), 2);
}

// "Очистить" while monitoring: the table empties and counts from 1 again.
TEST(MonitorPageTest, ClearWhileMonitoringRestartsAtRowOne) {
    MonitorLine m(At(2));
    m.page().TsbMonitorStartClick();
    ASSERT_TRUE(m.WaitRows(2));
    // Clearing does not stop the worker: the table, the unit labels, the headers of columns 2 to 7
    // and every series empty, while polling goes on.
    m.page().TsbClearMonitorData->click();
    EXPECT_EQ(m.Rows(), 0);
    // With no current item, the next sample starts numbering again, so the first row after the
    // clear is "1".
    EXPECT_EQ(m.line.state().MonitorListItem(), nullptr);
    EXPECT_TRUE(m.page().TlblMonitorPV_EngCode->text().isEmpty());
    EXPECT_TRUE(m.page().TedaMonitorPV_Val->text().isEmpty());
    for (int column = 2; column <= 7; ++column)
        EXPECT_TRUE(m.Header(column).isEmpty()) << column;
    for (QAbstractSeries* s : m.page().TChartGraph->chart()->series())
        EXPECT_EQ(static_cast<QLineSeries*>(s)->count(), 0);
    // Rows arriving after the clear prove that monitoring kept running.
    ASSERT_TRUE(m.WaitRows(1));
    m.page().TsbMonitorStopClick();
    EXPECT_EQ(m.Row(0)->text(0), "1");
}

TEST(MonitorPageTest, PeriodEdit) {
    MonitorLine m(At(2));
    TMonitorPage& page = m.page();
    QLineEdit* edit = page.TedaPeriodOfPolling;
    struct Case {
        const char* typed;
        const char* shown;
        int seconds;
    } cases[] = {{"0", "1", 1}, {"99999", "32767", 32767}, {"", "", 32767}, {"7", "7", 7}};
    for (const Case& c : cases) {
        edit->setText(c.typed);
        EXPECT_EQ(edit->text(), c.shown) << c.typed;
        EXPECT_EQ(m.form().PeriodOfPolling(), c.seconds) << c.typed;
    }
    // The spin box follows the edit, and stepping the spin box writes back to both the edit and
    // the form's period: 7 + 1 = 8.
    EXPECT_EQ(page.TudPeriodOfPolling->value(), 7);
    page.TudPeriodOfPolling->stepBy(1);
    EXPECT_EQ(edit->text(), "8");
    EXPECT_EQ(m.form().PeriodOfPolling(), 8);
    // Only digits come through the keyboard.
    edit->setFocus();
    // Key events carrying their text: "a" and "-" are dropped, while "9" is inserted at the
    // cursor, which is still at the end after setText. "8" therefore becomes "89".
    for (const char* key : {"a", "-", "9"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QCoreApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(edit->text(), "89");
}

// The period edit's keys on the shown window, each with the text X11 gives
// it, from "123" with the cursor after the "1": of the typed characters only
// digits come through; the keys that move, delete or leave, Enter, Escape
// and the Ctrl shortcuts do what they do in any edit.
TEST(MonitorPageTest, PeriodEditKeys) {
    MonitorLine m(At(2));
    TTMainForm& form = m.form();
    TMonitorPage& page = m.page();
    QLineEdit* edit = page.TedaPeriodOfPolling;
    QTabWidget* pages = form.TPageControlWork;
    // The window is shown and made active, because Tab, Backtab and Ctrl+Tab only move focus or
    // pages on an active window.
    pages->setCurrentWidget(form.TtbshtMonitor);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        QString shown;
        // -1 for Tab, Backtab and Ctrl+Tab, whose cursor and selection are not checked.
        int cursor; // -1: the focus has left the edit
        QString selected;
        QWidget* focus; // nullptr: another page is in front
    } cases[] = {
        {"Delete", Qt::Key_Delete, {}, "\x7f", "13", 1, "", edit},
        {"Backspace", Qt::Key_Backspace, {}, "\b", "23", 0, "", edit},
        {"Left", Qt::Key_Left, {}, "", "123", 0, "", edit},
        {"Right", Qt::Key_Right, {}, "", "123", 2, "", edit},
        {"Home", Qt::Key_Home, {}, "", "123", 0, "", edit},
        {"End", Qt::Key_End, {}, "", "123", 3, "", edit},
        {"Shift+End", Qt::Key_End, Qt::ShiftModifier, "", "123", 3, "23", edit},
        {"Tab", Qt::Key_Tab, {}, "\t", "123", -1, "", page.TudPeriodOfPolling},
        {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, "", "123", -1, "",
         page.TedaMonitorLoopCurrent_Val},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "\x01", "123", 3, "123", edit},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, "\t", "123", -1, "", nullptr},
        {"Enter", Qt::Key_Return, {}, "\r", "123", 1, "", edit},
        {"Escape", Qt::Key_Escape, {}, "\x1b", "123", 1, "", edit},
        {"digit", Qt::Key_5, {}, "5", "1523", 2, "", edit},
        {"letter", Qt::Key_A, {}, "a", "123", 1, "", edit},
        {"Alt+letter", Qt::Key_A, Qt::AltModifier, "a", "123", 1, "", edit},
    };
    // Each case starts from the same state: monitor page in front, "123" typed, focus in the edit,
    // cursor after the "1".
    for (const Case& c : cases) {
        pages->setCurrentWidget(form.TtbshtMonitor);
        edit->setText("123");
        edit->setFocus();
        edit->setCursorPosition(1);
        // Sends press and release with the key's text. The digit case inserts "5" at position 1,
        // giving "1523" with the cursor at 2.
        QTest::sendKeyEvent(QTest::Click, edit, c.key, c.text, c.modifiers);
        EXPECT_EQ(edit->text(), c.shown) << c.name;
        // For the Tab cases the focus must land on the named neighbour while the monitor page
        // stays in front. Ctrl+Tab instead brings another page forward and takes the focus with
        // it.
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.name;
            EXPECT_EQ(pages->currentWidget(), form.TtbshtMonitor) << c.name;
        } else {
            EXPECT_NE(pages->currentWidget(), form.TtbshtMonitor) << c.name;
            EXPECT_FALSE(edit->hasFocus()) << c.name;
        }
        if (c.cursor >= 0) {
            EXPECT_EQ(edit->cursorPosition(), c.cursor) << c.name;
            EXPECT_EQ(edit->selectedText(), c.selected) << c.name;
        }
    }
    // No key, including a rejected letter, opens a message box.
    EXPECT_EQ(m.line.boxes().Count(), 0u);
}

// The fixed primary value of a two-relay device goes to the device variable
// that command 50 assigns to PV: fixed with status 0x40, released with 0xC0.
TEST(MonitorPageTest, FixedPrimaryValueOfTheAssignedVariable) {
    // Type 0xE330 at address 3, the device the comment above calls two-relay. Its PV is read
    // through the command-50 assignment.
    MonitorLine m(At(3, 0xE330, 5));
    // Makes device variable 2 the one assigned to PV, so the write must name 2 rather than 0.
    m.line.sim().WithDevice(m.device, [](hartsim::Device& d) {
        d.common.assignments[0] = 2;
        d.common.assignments[2] = 0;
    });
    TMonitorPage& page = m.page();

    // Text that is not a number is refused before anything is sent: one box, no command 79 and no
    // monitoring.
    page.TedaFixValue->setText("abc");
    page.TsbFixedPVOn->click();
    ASSERT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_EQ(m.line.boxes().Last().text, "Неверные данные в выделенном поле.");
    EXPECT_TRUE(RequestsOf(m.line.sim(), 79).empty());
    EXPECT_FALSE(m.line.state().ThreadRunning());

    // Clears the log so the next count of command 79 holds only the valid request.
    m.line.sim().Log().Clear();
    page.TedaFixValue->setText("3.5");
    page.TsbFixedPVOn->click();
    std::vector<hartsim::LoggedRequest> writes = RequestsOf(m.line.sim(), 79);
    ASSERT_EQ(writes.size(), 1u);
    // In the command-79 data, byte 0 is the variable from the assignment, byte 1 is 1 to fix and 0
    // to release, and byte 7 is the status sent with it.
    EXPECT_EQ(writes[0].data[0], 2);
    EXPECT_EQ(writes[0].data[1], 1);
    EXPECT_EQ(writes[0].data[7], 0x40);
    // The assignment is asked exactly once per press, before the write.
    EXPECT_EQ(RequestsOf(m.line.sim(), 50).size(), 1u);
    EXPECT_TRUE(m.line.state().ThreadRunning()); // monitoring shows the value
    ASSERT_TRUE(m.WaitRows(1));
    EXPECT_EQ(m.page().TedaMonitorPV_Val->text(), "3.5");

    m.line.sim().Log().Clear();
    // Releasing the value also stops monitoring synchronously and returns the page to idle.
    page.TsbFixedPVOff->click();
    EXPECT_FALSE(m.line.state().ThreadRunning());
    EXPECT_TRUE(m.Idle());
    writes = RequestsOf(m.line.sim(), 79);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].data[0], 2);
    EXPECT_EQ(writes[0].data[1], 0);
    EXPECT_EQ(writes[0].data[7], 0xC0);
    // The simulated device itself no longer holds variable 2 fixed after the release request.
    m.line.sim().WithDevice(m.device,
                            [](hartsim::Device& d) { EXPECT_FALSE(d.common.variables[2].fixed); });
    // Still only the box from the invalid input: neither the fix nor the release added one.
    EXPECT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_EQ(m.line.state().ExchangeBusy(), 0);
}

// On other types the variable is 0 and command 50 is not asked; a port that
// does not open sends nothing and leaves the port free.
TEST(MonitorPageTest, FixedValueOfOtherTypesAndAFailedConnect) {
    MonitorLine m(At(2));
    m.page().TedaFixValue->setText("1.5");
    // Called directly with variable 0. No command 50 is asked, and the one command-79 request
    // names variable 0.
    EXPECT_TRUE(m.page().SetFixedDeviceVariable(0, true));
    EXPECT_TRUE(RequestsOf(m.line.sim(), 50).empty());
    ASSERT_EQ(RequestsOf(m.line.sim(), 79).size(), 1u);
    EXPECT_EQ(RequestsOf(m.line.sim(), 79)[0].data[0], 0);

    // A path that does not exist under the data folder, so the port cannot open.
    m.line.SelectPort(QString::fromStdString(m.line.dataFolder() + "no-port"));
    m.line.sim().Log().Clear();
    // The direct call reports failure through its result only. Nothing is sent, the exchange is
    // released and no box appears, unlike the buttons in the next test.
    EXPECT_FALSE(m.page().SetFixedDeviceVariable(0, false));
    EXPECT_TRUE(m.line.sim().Requests().empty());
    EXPECT_EQ(m.line.state().ExchangeBusy(), 0);
    EXPECT_EQ(m.line.boxes().Count(), 0u);
}

// On a two-relay device both buttons ask command 50 first: a port that does
// not open shows its error once, sends nothing and starts no monitoring.
TEST(MonitorPageTest, FixedValueOfTheTwoRelayDeviceWithThePortDown) {
    MonitorLine m(At(3, 0xE330, 5));
    TMonitorPage& page = m.page();
    page.TedaFixValue->setText("3.5");
    m.line.SelectPort(QString::fromStdString(m.line.dataFolder() + "no-port"));
    m.line.sim().Log().Clear();
    // Boxes are cleared per button, so each press must show the port error exactly once on its
    // own.
    for (QPushButton* button : {page.TsbFixedPVOn, page.TsbFixedPVOff}) {
        m.line.boxes().Clear();
        button->click();
        const std::string name = button->objectName().toStdString();
        ASSERT_EQ(m.line.boxes().Count(), 1u) << name;
        EXPECT_EQ(m.line.boxes().Last().caption, "Ошибка в HART библиотеке.") << name;
        EXPECT_EQ(m.line.boxes().Last().text, "COM-порт занят другой программой или не существует.")
            << name;
        EXPECT_FALSE(m.line.state().ThreadRunning()) << name;
        EXPECT_TRUE(m.Idle()) << name;
        EXPECT_EQ(m.line.state().ExchangeBusy(), 0) << name;
    }
    // Across both presses, not one request reached the simulator.
    EXPECT_TRUE(m.line.sim().Requests().empty());
}

// ------------------------------------------------------------ archive

struct ArchiveLine : MonitorLine {
    // A temporary folder holding the archive file.
    testsupport::TempDir dir;
    // Archiving is switched on without a date in the name, so every run writes the same arch.dat,
    // which File can read back.
    ArchiveLine() : MonitorLine(At(2)) {
        form().ArchivePath() = QString::fromStdString(dir.file("arch.dat"));
        form().EnableSavingToFile() = 1;
        form().AddDateToFileName() = 0;
    }
    // Converts from Windows-1251 to UTF-8 so the Russian header text can be compared with the
    // UTF-8 literals below.
    std::string File() { return platform::Cp1251ToUtf8(ReadAll(dir.file("arch.dat"))); }
};

TEST(MonitorPageTest, OneHeaderPerArchiveFile) {
    ArchiveLine a;
    for (int run = 0; run < 2; ++run) {
        a.page().TsbMonitorStartClick();
        ASSERT_TRUE(a.line.state().ThreadRunning()) << run;
        // The table is not cleared between runs, so the second run's first row is numbered before
        // + 1.
        const int before = a.Rows();
        ASSERT_TRUE(a.WaitRows(before + 2)) << run;
        a.page().TsbMonitorStopClick();
        // Stopping closes the archive file.
        EXPECT_EQ(a.form().ArchiveHandle(), nullptr);
        const std::string file = a.File();
        // The file must start with the date line, ending in CR LF.
        EXPECT_TRUE(std::regex_search(file, std::regex("^Дата: \\d\\d\\.\\d\\d\\.\\d{4} "
                                                       "\\d{1,2}:\\d\\d:\\d\\d\r\n")))
            << file;
        // Only one header in the file after the second run shows that the second start replaced
        // the file instead of appending to it.
        EXPECT_EQ(Count(file, "Имя прибора:\t\t\t"), 1u) << run;
        EXPECT_EQ(Count(file, "Расширенный тип прибора :\t"), 1u) << run;
        EXPECT_EQ(Count(file, "\t№\t\tВремя\t\t\tкПа\t\t"), 1u) << file;
        // Each row begins with CR LF, a tab and its number. The first row of this run must appear
        // exactly once.
        const std::string first = "\r\n\t" + std::to_string(before + 1) + "\t\t";
        EXPECT_EQ(Count(file, first), 1u) << file;
        // Because the line break comes before each row, the file never ends with one.
        EXPECT_NE(file.substr(file.size() - 2), "\r\n");
    }
    // The second start asked before it replaced the file.
    ASSERT_EQ(a.line.boxes().Count(), 1u);
    EXPECT_EQ(a.line.boxes().Last().text,
              "Указанный файл архивации измерений существует. Заменить?");
    EXPECT_EQ(a.line.boxes().Last().caption, "Создание файла");
    EXPECT_EQ(a.line.boxes().Last().type, MB_YESNO | MB_ICONQUESTION);
}

// A row that cannot be written stops the monitoring from inside the
// worker's own call, without waiting for the worker.
TEST(MonitorPageTest, FailedRowWriteStopsMonitoring) {
    ArchiveLine a;
    int writes = 0;
    // The first write, the header, goes to the real writer; every later write returns EIO.
    a.page().ArchiveWrite = [&](std::FILE* file, std::string_view bytes) {
        return ++writes == 1 ? ombrel::WriteArchiveBytes(file, bytes) : EIO;
    };
    a.page().TsbMonitorStartClick();
    ASSERT_TRUE(a.WaitStopped());
    // The worker's thread object is gone once it has stopped itself.
    EXPECT_EQ(a.line.state().ExchangeThread(), nullptr);
    EXPECT_TRUE(a.Idle());
    EXPECT_EQ(a.form().ArchiveHandle(), nullptr);
    ASSERT_EQ(a.line.boxes().Count(), 1u);
    // The failed row write reports under the header-writing caption, with the system's text for
    // EIO.
    EXPECT_EQ(a.line.boxes().Last().caption, "Запись заголовка в файл");
    EXPECT_EQ(a.line.boxes().Last().text, ombrel::SystemErrorText(EIO));
    // Only the one sample whose write failed is in the table; no further poll followed it.
    EXPECT_EQ(a.Rows(), 1);

    // A failed first line: the start is refused and the file closed.
    writes = 1;
    a.line.boxes().Clear();
    a.page().TsbMonitorStartClick();
    EXPECT_FALSE(a.line.state().ThreadRunning());
    EXPECT_EQ(a.form().ArchiveHandle(), nullptr);
    EXPECT_EQ(a.line.boxes().Last().caption, "Запись заголовка в файл");
}

TEST(MonitorPageTest, ArchiveThatCannotBeCreatedRefusesTheStart) {
    ArchiveLine a;
    struct Case {
        const char* name;
        QString path;
        int answer; // to the replace question
        QString text;
        std::size_t boxes;
    } cases[] = {
        {"missing folder", QString::fromStdString(a.dir.file("none/arch.dat")), 0,
         ombrel::SystemErrorText(ENOENT), 1},
        {"empty path", "", 0, ombrel::SystemErrorText(ENOENT), 1},
        // A folder exists: the question, then the system's refusal.
        {"a folder", QString::fromStdString(a.dir.path()), IDYES, ombrel::SystemErrorText(EISDIR),
         2},
        {"existing file kept", QString::fromStdString(a.dir.file("keep.dat")), IDNO, "", 1},
    };
    // The file the "existing file kept" case must leave untouched.
    std::ofstream(a.dir.file("keep.dat")) << "keep";
    for (const Case& c : cases) {
        a.form().ArchivePath() = c.path;
        a.line.boxes().Clear();
        // Pre-sets the reply to the replace question. Cases without a question leave it unset.
        if (c.answer)
            a.line.boxes().Answer(c.answer);
        a.page().TsbMonitorStartClick();
        EXPECT_FALSE(a.line.state().ThreadRunning()) << c.name;
        EXPECT_TRUE(a.Idle()) << c.name;
        // One box for a plain error, two for the question followed by the system's refusal, and
        // one for the question alone when the answer is no.
        ASSERT_EQ(a.line.boxes().Count(), c.boxes) << c.name;
        // An empty text marks the declined replace, where no error box follows.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(a.line.boxes().Last().text, c.text) << c.name;
            EXPECT_EQ(a.line.boxes().Last().caption, "Создание файла") << c.name;
            EXPECT_EQ(ScriptedMessageBoxes::Icon(a.line.boxes().Last()), MB_ICONERROR);
        }
    }
    // Answering no leaves the existing file's contents as they were.
    EXPECT_EQ(ReadAll(a.dir.file("keep.dat")), "keep");
    // A refused start sends nothing to the device.
    EXPECT_TRUE(a.line.sim().Requests().empty());
}

// The settings dialog: shows the window's settings, takes the path from the
// browse dialog only, and applies on OK.
TEST(MonitorPageTest, ArchiveSettingsDialog) {
    MonitorLine m(At(2));
    TTFileSettingsForm dialog(&m.form());
    // Set before FormShow, which copies the window's settings into the dialog. The enable box
    // follows the page's archive checkbox.
    m.form().ArchivePath() = "/old/a.dat";
    m.form().AddDateToFileName() = 1;
    m.page().TchbxArch->setChecked(false);
    dialog.FormShow();
    EXPECT_EQ(dialog.TedPath->text(), "/old/a.dat");
    EXPECT_TRUE(dialog.TedPath->isReadOnly());
    EXPECT_TRUE(dialog.TchbxAddData->isChecked());
    EXPECT_FALSE(dialog.TchbxEnableFile->isChecked());
    EXPECT_FALSE(dialog.TspbSpecifyFile->isEnabled());
    // Enabling archiving is what unlocks the browse button.
    dialog.TchbxEnableFile->click();
    EXPECT_TRUE(dialog.TspbSpecifyFile->isEnabled());

    std::vector<FileDialogRequest> asked;
    // The presenter answers every browse with the same name. The previous presenter is restored
    // afterwards, so later tests see the usual dialog.
    FileDialogPresenter previous = SetFileDialogPresenter([&](FileDialogRequest& r) {
        asked.push_back(r);
        r.fileName = "/new/report.DAT";
        // With the *.dat filter chosen, ".dat" is appended because ".DAT" does not match it in
        // case: "/new/report.DAT" becomes "/new/report.DAT.dat".
        r.filterIndex = 1;
        return true;
    });
    dialog.TspbSpecifyFile->click();
    dialog.TspbSpecifyFile->click();
    SetFileDialogPresenter(std::move(previous));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, "Open data file");
    EXPECT_EQ(asked[0].filter, "Файл данных (*.dat)|*.dat|Все файлы (*.*)|*.*");
    EXPECT_TRUE(asked[0].initialDir.endsWith('/'));
    EXPECT_EQ(asked[1].fileName, "/new/report.DAT"); // the last name carries over
    EXPECT_EQ(dialog.TedPath->text(), "/new/report.DAT.dat");

    dialog.TchbxAddData->setChecked(false);
    // Only OK copies the dialog back into the window, including the page's archive checkbox.
    dialog.TspbApply->click();
    EXPECT_EQ(m.form().ArchivePath(), "/new/report.DAT.dat");
    EXPECT_EQ(m.form().AddDateToFileName(), 0);
    EXPECT_EQ(m.form().EnableSavingToFile(), 1);
    EXPECT_TRUE(m.page().TchbxArch->isChecked());

    // The page's button shows it modally.
    QTimer::singleShot(0, &dialog, [&] { dialog.TspbApply->click(); });
    m.page().TspbShowFileSettings->click();
    EXPECT_FALSE(dialog.isVisible());
}

// ----------------------------------------------------------------- graph

TEST(MonitorPageTest, AxesColoursAndClearing) {
    MonitorLine m(At(2));
    TMonitorPage& page = m.page();
    QChart* chart = page.TChartGraph->chart();
    // Seven series: the primary value first and the modem's last, each with its own toggle and
    // colour button.
    ASSERT_EQ(chart->series().size(), 7);
    EXPECT_EQ(chart->series()[0]->name(), "Основ.");
    EXPECT_EQ(chart->series()[6]->name(), "RM-45");
    // Both axes must always be shown or hidden together.
    auto axesShown = [&] {
        const bool x = chart->axes(Qt::Horizontal).front()->isVisible();
        EXPECT_EQ(x, chart->axes(Qt::Vertical).front()->isVisible());
        return x;
    };
    // The axes are hidden while no series is toggled on. They stay visible while at least one is
    // on: PV and QV on, PV off, QV off.
    EXPECT_FALSE(axesShown());
    page.TbtnAddPVGraph->click();
    EXPECT_TRUE(axesShown());
    page.TbtnAddQVGraph->click();
    page.TbtnAddPVGraph->click();
    EXPECT_TRUE(axesShown());
    page.TbtnAddQVGraph->click();
    EXPECT_FALSE(axesShown());

    // Every series draws with its colour button's colour, the black PV too.
    const QPushButton* colours[] = {
        page.TbtnPVGraphColor,          page.TbtnSVGraphColor,
        page.TbtnTVGraphColor,          page.TbtnQVGraphColor,
        page.TbtnLoopCurrentGraphColor, page.TbtnLoopCurrentPercentGraphColor,
        page.TbtnModemGraphColor};
    // The PV button's colour is black, and its series must still draw in it.
    EXPECT_EQ(colours[0]->palette().color(QPalette::ButtonText), QColor(Qt::black));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(static_cast<QLineSeries*>(chart->series()[i])->pen().color(),
                  colours[i]->palette().color(QPalette::ButtonText))
            << i;

    // The dialog's answer (1, 2, 3) goes to the SV series and its button. The cancelled dialog
    // next leaves TV at its colour (0, 128, 128).
    ColorDialogPresenter previous = SetColorDialogPresenter([](QWidget*, QColor& c) {
        c = QColor(1, 2, 3);
        return true;
    });
    page.TbtnSVGraphColor->click();
    SetColorDialogPresenter([](QWidget*, QColor&) { return false; });
    page.TbtnTVGraphColor->click();
    SetColorDialogPresenter(std::move(previous));
    EXPECT_EQ(static_cast<QLineSeries*>(chart->series()[1])->color(), QColor(1, 2, 3));
    EXPECT_EQ(page.TbtnSVGraphColor->palette().color(QPalette::ButtonText), QColor(1, 2, 3));
    EXPECT_EQ(static_cast<QLineSeries*>(chart->series()[2])->color(), QColor(0, 128, 128));
    EXPECT_EQ(static_cast<QLineSeries*>(chart->series()[1])->pen().color(), QColor(1, 2, 3));

    // The modem's points count too, and clearing removes them.
    m.form().AddModemSample(4.5f);
    EXPECT_EQ(static_cast<QLineSeries*>(chart->series()[6])->count(), 1);
    page.TbtnAddModemGraph->click();
    // Resetting from the form unchecks the modem toggle, and the axes hide again.
    m.form().ResetModemGraphButton();
    EXPECT_FALSE(page.TbtnAddModemGraph->isChecked());
    EXPECT_FALSE(axesShown());
    page.TbtnGraphClearAll->click();
    EXPECT_EQ(static_cast<QLineSeries*>(chart->series()[6])->count(), 0);

    // Shifting and zooming keep their window until auto-scale.
    auto* values = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Vertical).front());
    ASSERT_NE(values, nullptr);
    // Moving up shifts by a tenth of the span: 0..100 becomes 10..110, with labels every 20 that
    // fall inside the range.
    values->setRange(0, 100);
    page.TbtnWindowMoveUP->click();
    EXPECT_DOUBLE_EQ(values->min(), 10);
    EXPECT_DOUBLE_EQ(values->max(), 110);
    EXPECT_EQ(values->categoriesLabels(), (QStringList{"20", "40", "60", "80", "100"}));
    // Labels use a space as the thousands separator: a range of -2500..2500 gives labels every
    // 1000.
    values->setRange(-2500, 2500);
    EXPECT_EQ(values->categoriesLabels(), (QStringList{"-2 000", "-1 000", "0", "1 000", "2 000"}));
    // Moving up gives 10..110. Scaling in then halves the span around its centre 60, giving 60 ±
    // 25, that is 35..85.
    values->setRange(0, 100);
    page.TbtnWindowMoveUP->click();
    page.TbtnVerticalScaleInc->click();
    EXPECT_DOUBLE_EQ(values->min(), 35);
    EXPECT_DOUBLE_EQ(values->max(), 85);
}

// The page after a few polls with the PV and percent series shown, as a user
// sees it: flat, then in 3D, then flat again; the 3D view's item in the
// chart's scene comes and goes with the switch.
TEST(MonitorPageTest, GraphFlatAnd3D) {
    MonitorLine m(At(2));
    TMonitorPage& page = m.page();
    TTMainForm& form = m.form();
    // The window must be exposed so layout, column widths and the screenshots are real.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.TPageControlWork->setCurrentWidget(form.findChild<QWidget*>("TtbshtMonitor"));
    page.TbtnAddPVGraph->click();
    page.TbtnAddLoopCurrentPercentGraph->click();
    page.TsbMonitorStartClick();
    // Eight samples, enough rows to check what the table shows.
    ASSERT_TRUE(m.WaitRows(8));
    page.TsbMonitorStopClick();
    ASSERT_TRUE(m.WaitStopped());

    // The page fits the window: no sideways scrolling, the times whole, more
    // than three rows in view, the pictures of the clear and print buttons.
    QCoreApplication::processEvents();
    auto* scroll = form.findChild<QScrollArea*>("TMonitorPageScroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    const QFontMetrics metrics(page.TlvDataTable->font());
    // Each text in the first row must fit its column, with 6 pixels to spare.
    for (int column = 0; column < page.TlvDataTable->columnCount(); ++column)
        EXPECT_LE(metrics.horizontalAdvance(m.Row(0)->text(column)),
                  page.TlvDataTable->columnWidth(column) - 6)
            << column;
    // More than four row heights fit in the viewport.
    EXPECT_GT(page.TlvDataTable->viewport()->height(),
              4 * page.TlvDataTable->visualItemRect(m.Row(0)).height());
    EXPECT_FALSE(page.TbtnGraphPrint->icon().isNull());
    EXPECT_FALSE(page.TbtnGraphClearAll->icon().isNull());

    // The 3D view is found by object name among the items of the chart's scene.
    QGraphicsObject* depth = nullptr;
    for (QGraphicsItem* item : page.TChartGraph->scene()->items())
        if (QGraphicsObject* object = item->toGraphicsObject();
            object && object->objectName() == "TChartGraph3D")
            depth = object;
    ASSERT_NE(depth, nullptr);
    EXPECT_FALSE(depth->isVisible());
    testsupport::SaveScreenshot(form, "monitor-page-graph.png");
    // The checkbox switches both the page's 3D flag and the item's visibility.
    page.TchbView3D->click();
    EXPECT_TRUE(page.View3D());
    EXPECT_TRUE(depth->isVisible());
    testsupport::SaveScreenshot(form, "monitor-page-graph-3d.png");
    page.TchbView3D->click();
    EXPECT_FALSE(page.View3D());
    EXPECT_FALSE(depth->isVisible());
}

TEST(MonitorPageTest, PrintGivesALandscapePage) {
    MonitorLine m(At(2));
    testsupport::TempDir dir;
    const std::string pdf = dir.file("graph.pdf");
    // The presenter turns the print into a PDF in the temporary folder instead of showing a
    // dialog.
    PrintDialogPresenter previous = SetPrintDialogPresenter([&](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    });
    m.page().TbtnAddPVGraph->click();
    m.page().TbtnGraphPrint->click();
    EXPECT_EQ(m.line.boxes().Count(), 0u);
    const std::string bytes = ReadAll(pdf);
    ASSERT_EQ(bytes.substr(0, 4), "%PDF");
    std::smatch box;
    // The page's MediaBox gives width and height; width greater than height means landscape.
    ASSERT_TRUE(
        std::regex_search(bytes, box, std::regex("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")));
    EXPECT_GT(std::stod(box[1]), std::stod(box[2]));

    // A failing dialog or printer gives the box, and nothing else.
    SetPrintDialogPresenter([](QWidget*, QPrinter&) -> bool { throw std::runtime_error("x"); });
    m.page().TbtnGraphPrint->click();
    SetPrintDialogPresenter(std::move(previous));
    ASSERT_EQ(m.line.boxes().Count(), 1u);
    EXPECT_EQ(m.line.boxes().Last().text,
              QString("Не удалось напечатать график. Проверьте наcтройки подключения к принтеру!"));
    EXPECT_EQ(m.line.boxes().Last().caption, "Ошибка");
    EXPECT_EQ(ScriptedMessageBoxes::Icon(m.line.boxes().Last()), MB_ICONINFORMATION);
}

} // namespace
