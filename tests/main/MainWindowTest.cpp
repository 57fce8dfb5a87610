// The main window as the program builds it: controls, captions, tabs, the
// command-line switches, the settings at start-up and exit, the menu
// commands. Every box is answered by a scripted presenter.
#include "AdditionalDeviceStatus.h"
#include "ChangePassDialog.h"
#include "DeviceInformationPage.h"
#include "FileSettings.h"
#include "FloatKeyFilter.h"
#include "FormHartModem.h"
#include "LoopCurrentPage.h"
#include "MonitorPage.h"
#include "Ombrel_PRG.h"
#include "Parameters.h"
#include "ParametersPage.h"
#include "PasswordDialog.h"
#include "RelayPage.h"
#include "ScriptedMessageBoxes.h"
#include "ShellOpen.h"
#include "SpecificPage.h"
#include "TextCodec.h"
#include "UnitAbout.h"
#include "UnitSerialNo.h"
#include "VoltageOutputPage.h"

#include "TempDir.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "EnvGuard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// Reads the window's private state for the checks.
class MainFormTestAccess {
public:
    // Holds only a reference to the form, so an accessor must not outlive the form it was built
    // for; each test builds a fresh one after every Create.
    explicit MainFormTestAccess(TTMainForm& form) : f(form) {}
    // Returns the form's own device array rather than a copy, so writes through it, as in
    // DeviceSlotsOfTheList, change the state that the form's list lookups read.
    CHARTDevice* Devices() { return f.FDevices; }
    int32_t ServiceMode() const { return f.FServiceMode; }
    int32_t EditingMode() const { return f.FEditingMode; }
    // Empty on a normal start; under /tun it is " (3.36)", which is appended to the version
    // caption.
    QString ServiceVersionSuffix() const { return f.FServiceVersionSuffix; }
    QString MainCaption() const { return f.FMainCaption; }
    // Kept in seconds, while PollPeriodMs holds the same period times 1000 in both cases the tests
    // check: 1 gives 1000, and the clamped 32767 gives 32767000.
    int32_t PeriodOfPolling() const { return f.FPeriodOfPolling; }
    int32_t PollPeriodMs() const { return f.FPollPeriodMs; }
    int32_t RtsAuto() const { return f.FRtsAuto; }
    int32_t SerialNoStart() const { return f.FSerialNoStart; }
    int32_t ThreadFinished() const { return f.FThreadFinished; }
    uint8_t CurrentSensorCode() const { return f.FCurrentSensorCode; }
    // Eleven byte lists; index 10 is the one filled from the [ORN_47KR_UNIT_CODE] section in
    // SettingsAreLoadedAtStartUp.
    const std::array<std::vector<uint8_t>, 11>& UnitCodeLists() const { return f.FUnitCodeLists; }
    // Writes the field directly after construction, so the value saved at exit can only come from
    // the exit save and not from start-up loading.
    void SetPeriodOfPolling(int32_t v) { f.FPeriodOfPolling = v; }

private:
    TTMainForm& f;
};

namespace {

using testsupport::EnvGuard;

// Collects a combo's item texts in order, so a whole list can be compared in one expectation.
QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Gives each test its own settings folder under a temporary LOCALAPPDATA, a scripted presenter in
// place of real message boxes, and at most one main window held in form_.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With LOCALAPPDATA pointed here, the form's data folder becomes this temporary directory
        // plus TANVOR/Ombrel/, which is the path folder_ holds below.
        env_.Set("LOCALAPPDATA", temp_.path().c_str());
        // Given nullptr, so a test starts without extra ports unless it sets the variable itself.
        env_.Set("OMBREL_EXTRA_PORTS", nullptr);
        // The trailing slash matters: file names are appended directly, as in folder_ +
        // "Ombrel.ini", and the folder opened by N3 is compared against this exact string.
        folder_ = temp_.path() + "/TANVOR/Ombrel/";
        // Each test sees the missing-library notice as on a fresh start.
        LibraryNoticePending = true;
        // Keeps the notifier that was in place, so TearDown can put it back after the form is
        // gone.
        previousNotifier_ = InstallMissingLibraryNotice();
    }
    void TearDown() override {
        // The form goes first, while its notifier and the scripted boxes still exist, because
        // destroying it saves the settings and can show an error box.
        form_.reset();
        SetLibraryNotifier(std::move(previousNotifier_));
        // Clears the device type names loaded from one test's settings file, so the next test does
        // not see them.
        DeviceTypeNames.clear();
    }

    // create_directories makes both the TANVOR and Ombrel levels; tests that skip this run with no
    // data folder at all.
    void MakeDataFolder() { std::filesystem::create_directories(folder_); }

    TTMainForm& Create(const QStringList& arguments = {}) {
        // The new form is constructed before the assignment destroys the old one, so when a test
        // calls Create twice the two forms briefly coexist.
        form_ = std::make_unique<TTMainForm>(arguments);
        return *form_;
    }

    template <typename T>
    T* Find(const char* name) {
        // findChild searches every descendant by object name and returns nullptr when nothing
        // matches; the checks for named controls rely on that.
        return form_->findChild<T*>(QString::fromLatin1(name));
    }

    TempDir temp_;
    EnvGuard env_;
    std::string folder_;
    // Answers every message box the form raises and records it, so tests read Count and Last
    // instead of clicking.
    ScriptedMessageBoxes boxes_;
    LibraryNotifier previousNotifier_;
    std::unique_ptr<TTMainForm> form_;
};

} // namespace

TEST_F(MainWindowTest, StartUpBuildsTheWindow) {
    TTMainForm& form = Create();
    // The global TMainForm pointer must refer to the window just built.
    EXPECT_EQ(TMainForm, &form);

    // The library is missing: one owner-less notice, whatever the number of
    // device objects.
    ASSERT_EQ(boxes_.Count(), 1u);
    // A null owner means the notice is shown without a parent window.
    EXPECT_EQ(boxes_.Last().owner, nullptr);
    EXPECT_EQ(boxes_.Last().caption, "Ошибка");
    EXPECT_EQ(boxes_.Last().text,
              QString::fromStdString("Файл библиотеки " + folder_ + "libHART.so не обнаружен."));
    EXPECT_EQ(ScriptedMessageBoxes::Icon(boxes_.Last()), MB_ICONERROR);

    EXPECT_EQ(form.objectName(), "TMainForm");
    EXPECT_EQ(form.windowTitle(), "Ombrel - Версия 13.0");
    MainFormTestAccess access(form);
    EXPECT_EQ(access.MainCaption(), "Ombrel - Версия 13.0");
    // Without /tun the suffix stays empty, so the caption is the bare version string.
    EXPECT_EQ(access.ServiceVersionSuffix(), "");

    // The tabs, in order; only the connection tab is shown, and it is current.
    auto* pages = Find<QTabWidget>("TPageControlWork");
    ASSERT_NE(pages, nullptr);
    const char* sheets[][2] = {{"TtbshtDeviceConnection", "Связь с приборами"},
                               {"TtbshtDeviceInformantion", "Информация о приборе"},
                               {"TtbshtDeviceParameters", "Параметры"},
                               {"TtbshtDeviceParametersSpecific", "Специфические"},
                               {"TtbshtMonitor", "Монитор"},
                               {"TtbshtLoopCurrent", "Токовый выход"},
                               {"TtbshtRelay", "Реле"},
                               {"TtbshtUnifiedSignal", "Унифицированный сигнал"},
                               {"TtbshtVerill", "ВЕРИЛЛ-36"},
                               {"TtbshtORN47KR", "ОРН-47KR"}};
    // Ten sheets, checked in order by object name and tab caption below.
    ASSERT_EQ(pages->count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pages->widget(i)->objectName(), sheets[i][0]);
        EXPECT_EQ(pages->tabText(i), QString::fromUtf8(sheets[i][1]));
        // Only index 0, the connection sheet, may be visible at start; the streamed name
        // identifies any sheet that fails.
        EXPECT_EQ(pages->isTabVisible(i), i == 0) << sheets[i][0];
    }
    EXPECT_EQ(pages->currentWidget(), form.TtbshtDeviceConnection);

    // Named controls exist with their names.
    for (const char* name : {"TpnlMainPanel",
                             "TlbxDevicesList",
                             "TcmbHARTPortName",
                             "TsbSearchDevices",
                             "TsbStopSearch",
                             "BroadcastCheckBox",
                             "TgrbxDeviceInformation",
                             "TlblDeviceExTypeValue",
                             "TlblSerialNumberValue",
                             "TlblHARTVersionValue",
                             "TlblDeviceVersionValue",
                             "TlblPOVersionValue",
                             "TlblModulesVersionValue",
                             "TlblHardInterfaceValue",
                             "TedaDeviceFullAddress",
                             "RzSpinPollingAddress",
                             "TsbPollingAddressWrite",
                             "TgrbxVisualSearch",
                             "TcmbxTypeVisualSearch",
                             "TsbWriteVisualSearch",
                             "TgrbxDevInfoDeviceInformation",
                             "TlblDevInfoSerialNumberValue",
                             "TedaDeviceName",
                             "TdtpDevDate",
                             "TedaDevTag",
                             "TedaDevDescription",
                             "TedaDevNote",
                             "TedaDevCountPreambles",
                             "TedaDevLongTag",
                             "TsbDeviceInformationRead",
                             "TsbDeviceInformationWrite",
                             "TMainFormStatusBar",
                             "TProgressBarExchange",
                             "TpnlFieldDeviceStatusDescription",
                             "TudPeriodOfPolling",
                             "TchbxArch"})
        EXPECT_NE(Find<QWidget>(name), nullptr) << name;
    EXPECT_EQ(form.TsbSearchDevices->text(), "Поиск приборов");
    EXPECT_EQ(form.TsbStopSearch->text(), "Остановить");
    EXPECT_EQ(form.BroadcastCheckBox->text(), "Поиск механически активированного прибора");
    // The stop button is both hidden and disabled until a search runs.
    EXPECT_TRUE(form.TsbStopSearch->isHidden());
    EXPECT_FALSE(form.TsbStopSearch->isEnabled());
    EXPECT_EQ(form.TcmbHARTPortName->maxVisibleItems(), 12);
    EXPECT_FALSE(form.TcmbHARTPortName->isEditable());
    EXPECT_TRUE(form.TgrbxVisualSearch->isHidden());
    EXPECT_TRUE(form.TpnlFieldDeviceStatusDescription->isHidden());
    // The device date field starts at today's date.
    EXPECT_EQ(form.DeviceInformationPage()->TdtpDevDate->date(), QDate::currentDate());
    EXPECT_TRUE(form.LoopCurrentPage()->Trdbtn4_0mA->isChecked());
    EXPECT_TRUE(form.MonitorPage()->TbtnAddModemGraph->isHidden());
    EXPECT_TRUE(form.VoltageOutputPage()->TgrbxOutputVoltage->isHidden());
    EXPECT_TRUE(form.LoopCurrentPage()->TgrbxOutputCurrent4_20mA->isHidden());
    EXPECT_FALSE(form.LoopCurrentPage()->TgrbxAdjustmentOutputCurrent4_20mA->isHidden());
    EXPECT_FALSE(form.SpecificPage()->TcmbxHoldType->isEnabled());
    EXPECT_FALSE(form.ParametersPage()->TedaTempDeviceUp->isEnabled());
    // Start-up values: thread finished flag 1, sensor code 255, a one-second polling period, that
    // is 1 × 1000 = 1000 ms.
    EXPECT_EQ(access.ThreadFinished(), 1);
    EXPECT_EQ(access.CurrentSensorCode(), 255);
    EXPECT_EQ(access.PeriodOfPolling(), 1);
    EXPECT_EQ(access.PollPeriodMs(), 1000);

    // The menu.
    const char* items[][2] = {
        {"N3", "Открыть рабочую папку программы"},
        {"TMainMenuExit", "&Выход"},
        {"TMainMenuPerformDeviceReset", "Пере&загрузить прибор"},
        {"TMainMenuResetConfigurationChangedFlag", "Сбросить флаг первичной конфигурации"},
        {"TMainMenuShowAdditionalDeviceStatus", "Дополнительные статусы прибора"},
        {"TMainMenuParameters", "Пара&метры"},
        {"RM45T21", "RM-45/T2"},
        {"TMainMenuDocumantation", "Руководство оператора"},
        {"TMainMenuAbout", "О программе"}};
    for (const auto& item : items) {
        auto* action = Find<QAction>(item[0]);
        ASSERT_NE(action, nullptr) << item[0];
        EXPECT_EQ(action->text(), QString::fromUtf8(item[1]));
        EXPECT_TRUE(action->isVisible());
    }

    // The status bar: four panels, the progress bar on panel 2, the lamps on
    // panel 1, 4 pixels apart, unlit.
    TStatusBar* bar = form.TMainFormStatusBar;
    // The status bar is 19 pixels tall, a figure the description panel's position also uses below.
    EXPECT_EQ(bar->height(), 19);
    // The clock's panel: 60 pixels, or what "00:00:00 " needs in the
    // bar's font with the panel's margins.
    const int clock = bar->panelWidth(0);
    EXPECT_GE(clock, 60);
    // The lower bound allows a margin of 4 pixels around the clock text and the upper bound 6, or
    // 60 when the text is narrower.
    EXPECT_GE(clock, bar->fontMetrics().horizontalAdvance("00:00:00 ") + 4);
    EXPECT_LE(clock, std::max(60, bar->fontMetrics().horizontalAdvance("00:00:00 ") + 6));
    EXPECT_EQ(bar->panelWidth(1), 175);
    EXPECT_EQ(bar->panelWidth(2), 430);
    EXPECT_EQ(bar->panelWidth(3), 50);
    EXPECT_EQ(bar->panelText(1), " Статус");
    EXPECT_EQ(form.TProgressBarExchange->parentWidget(), bar);
    // Panel 2 begins after panel 0 (the clock) and panel 1 (175), at clock + 175; the progress bar
    // sits 4 pixels into it and 3 down, and is 425 wide, 5 less than the panel's 430.
    EXPECT_EQ(form.TProgressBarExchange->geometry(), QRect(clock + 179, 3, 425, 16));
    EXPECT_EQ(form.TProgressBarExchange->value(), 0);
    // The first lamp starts 50 pixels into panel 1, which itself begins at the clock panel's
    // width.
    int left = clock + 50;
    for (TShape* lamp : form.StatusLamps()) {
        EXPECT_EQ(lamp->parentWidget(), bar);
        EXPECT_EQ(lamp->shape(), TShape::Kind::Circle);
        EXPECT_EQ(lamp->geometry(), QRect(left, 5, 11, 11)) << lamp->objectName().toStdString();
        EXPECT_EQ(lamp->brushColor(), clBtnFace);
        EXPECT_EQ(lamp->penColor(), clGray);
        // Each lamp is 11 wide with a 4-pixel gap, so the next one starts 15 pixels further on.
        left += 15;
    }
    // 714 pixels wide, or as wide as its labels in bold need, in the window.
    const QRect description = form.TpnlFieldDeviceStatusDescription->geometry();
    // The panel sits just above the status bar: its top is the window height minus the bar's 19,
    // the panel's own 135 and a 2-pixel gap, and its left edge is 3 pixels past the clock panel.
    EXPECT_EQ(description.topLeft(), QPoint(clock + 3, form.height() - 19 - 135 - 2));
    EXPECT_EQ(description.height(), 135);
    EXPECT_GE(description.width(), 714);
    // The panel may grow beyond 714 for bold labels but must still end inside the window.
    EXPECT_LE(description.right(), form.width() - 1);

    // The value combos, from the value tables, none selected.
    EXPECT_EQ(form.ParametersPage()->TcmbxPV_transfer_func->count(), 2);
    EXPECT_EQ(form.ParametersPage()->TcmbxVarSlot0->count(), 22);
    EXPECT_EQ(form.ParametersPage()->TcmbxVarSlot1->count(), 23);
    // Slot 1 holds 23 entries, the last one repeating the text of the first.
    EXPECT_EQ(form.ParametersPage()->TcmbxVarSlot1->itemText(22),
              form.ParametersPage()->TcmbxVarSlot1->itemText(0));
    EXPECT_EQ(form.ParametersPage()->TcmbxVarSlot2->count(), 23);
    EXPECT_EQ(form.ParametersPage()->TcmbxVarSlot3->count(), 22);
    // The device type list stays empty at start; it is not filled from the value tables.
    EXPECT_EQ(form.ParametersPage()->TcmbxDeviceType->count(), 0);
    EXPECT_EQ(form.ParametersPage()->TcmbxSensorType->count(), 11);
    EXPECT_EQ(form.ParametersPage()->TcmbxSensorType->itemText(10), "нет");
    EXPECT_EQ(Items(form.SpecificPage()->TcmbxCurrentOutType),
              QStringList({"4-20", "20-4", "0-5", "5-0"}));
    EXPECT_EQ(Items(form.SpecificPage()->TcmbxCurrentErrorLevel),
              QStringList({"низкий", "высокий", "выключен", "двойной"}));
    EXPECT_EQ(Items(form.SpecificPage()->TcmbxNumberOfSign), QStringList({"0", "1", "2", "3"}));
    EXPECT_EQ(Items(form.SpecificPage()->TcmbxWriteProtection),
              QStringList({"Выключена", "Включена"}));
    EXPECT_EQ(Items(form.SpecificPage()->TcmbxLinearization),
              QStringList({"0", "0.5", "1", "2", "3"}));
    EXPECT_EQ(Items(form.SpecificPage()->TcmbxThresholdCutoff),
              QStringList({"0", "0.25", "1", "2.25", "4"}));
    EXPECT_EQ(Items(form.SpecificPage()->TcmbxBlockingReedSwitchORN47KR),
              QStringList({"Разблокирован", "Заблокирован"}));
    EXPECT_EQ(form.RelayPage()->TcmbxRelaySetAction->count(), 3);
    EXPECT_EQ(form.RelayPage()->TcmbxRelayErrAction->count(), 3);
    // An index of -1 means no item is selected, even though each list is already filled.
    for (QComboBox* combo :
         {form.ParametersPage()->TcmbxPV_transfer_func, form.ParametersPage()->TcmbxVarSlot0,
          form.ParametersPage()->TcmbxVarSlot1, form.SpecificPage()->TcmbxCurrentOutType,
          form.SpecificPage()->TcmbxLinearization, form.RelayPage()->TcmbxRelaySetType,
          form.SpecificPage()->TcmbxBlockingReedSwitchORN47KR})
        EXPECT_EQ(combo->currentIndex(), -1) << combo->objectName().toStdString();
}

TEST_F(MainWindowTest, CommandLineSwitches) {
    struct Case {
        QStringList arguments;
        bool service, editing;
    } cases[] = {
        {{}, false, false},
        {{"/tun"}, true, false},
        {{"/editing"}, false, true},
        {{"/editing", "/tun"}, true, true},
        {{"/tun", "/editing", "other"}, true, true},
        {{"/TUN", "-tun", "/tun2", " /tun"}, false, false},
    };
    // Parsing needs no form: matching is exact and case-sensitive, unknown arguments are ignored
    // and order does not matter; the last case shows that upper case, a dash prefix, a longer word
    // or a leading space each fail to match.
    for (const Case& c : cases) {
        CommandLineSwitches s = ParseCommandLineSwitches(c.arguments);
        EXPECT_EQ(s.serviceMode, c.service) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(s.editingMode, c.editing) << c.arguments.join(' ').toStdString();
    }

    TTMainForm& service = Create({"/editing", "/tun"});
    MainFormTestAccess access(service);
    // Both switches set their mode flags to 1 on the form.
    EXPECT_EQ(access.ServiceMode(), 1);
    EXPECT_EQ(access.EditingMode(), 1);
    EXPECT_EQ(service.windowTitle(), "Ombrel - Версия 13.0 (3.36)");
    EXPECT_EQ(access.MainCaption(), "Ombrel - Версия 13.0 (3.36)");
    EXPECT_EQ(access.ServiceVersionSuffix(), " (3.36)");
    // Service mode shows the output groups that a normal start keeps hidden.
    for (QGroupBox* group : {service.VoltageOutputPage()->TgrbxOutputVoltage,
                             service.LoopCurrentPage()->TgrbxOutputCurrent0_20mA,
                             service.LoopCurrentPage()->TgrbxOutputCurrent4_20mA,
                             service.LoopCurrentPage()->TgrbxOutputCurrent0_5mA})
        EXPECT_FALSE(group->isHidden()) << group->objectName().toStdString();
    // The service pages stay hidden until a device is chosen.
    EXPECT_FALSE(service.IsTabSheetVisible(service.TtbshtVerill));

    // This Create replaces the service-mode form built above.
    TTMainForm& editing = Create({"/editing"});
    MainFormTestAccess editingAccess(editing);
    EXPECT_EQ(editingAccess.ServiceMode(), 0);
    EXPECT_EQ(editingAccess.EditingMode(), 1);
    EXPECT_EQ(editing.windowTitle(), "Ombrel - Версия 13.0");
    // Editing mode alone does not reveal the service groups or change the caption.
    EXPECT_TRUE(editing.VoltageOutputPage()->TgrbxOutputVoltage->isHidden());
}

TEST_F(MainWindowTest, SettingsAreLoadedAtStartUp) {
    MakeDataFolder();
    // The file is written in CP1251; $E330 and $10 use a leading $ to mark hexadecimal.
    WriteFile(folder_ + "Ombrel.ini",
              platform::Utf8ToCp1251("[HART]\r\nPortName=ttyFAKE3\r\n"
                                     "[HARTDevType]\r\n$E330=Датчик давления|x\r\n"
                                     "[ORN_47KR_UNIT_CODE]\r\na=12\r\nb=300\r\n"
                                     "[Options]\r\nPeriod_Of_Polling=99999\r\n"
                                     "EnableSavingToFile=1\r\nSerialNoStart=$10\r\n"));
    // RTS_auto comes from a second file, HART.ini, in the same data folder.
    WriteFile(folder_ + "HART.ini", "[CommOptions]\r\nRTS_auto=1\r\n");
    // A colon-separated list of extra ports, deliberately out of order.
    env_.Set("OMBREL_EXTRA_PORTS", "ttyFAKE10:ttyFAKE3:ttyFAKE2");

    TTMainForm& form = Create();
    MainFormTestAccess access(form);
    QStringList ports = Items(form.TcmbHARTPortName);
    // Ports are ordered by their number, 2 before 3 before 10, not by plain text, where ttyFAKE10
    // would come before ttyFAKE2.
    EXPECT_LT(ports.indexOf("ttyFAKE2"), ports.indexOf("ttyFAKE3"));
    EXPECT_LT(ports.indexOf("ttyFAKE3"), ports.indexOf("ttyFAKE10"));
    // The saved PortName is selected because the port exists in the list.
    EXPECT_EQ(form.TcmbHARTPortName->currentText(), "ttyFAKE3");
    // Only the text before the "|" becomes the type name, and it is held as CP1251 bytes.
    EXPECT_EQ(FromCp1251(DeviceTypeName(0xE330)), "Датчик давления");
    // 300 does not fit in a byte, so it is kept as 300 − 256 = 44.
    EXPECT_EQ(access.UnitCodeLists()[10], (std::vector<uint8_t>{12, 44}));
    // 99999 is clamped to 32767, and the millisecond period follows as 32767 × 1000.
    EXPECT_EQ(access.PeriodOfPolling(), 32767); // kept within what the monitor can use
    EXPECT_EQ(access.PollPeriodMs(), 32767000);
    EXPECT_EQ(form.MonitorPage()->TudPeriodOfPolling->value(), 32767);
    EXPECT_TRUE(form.MonitorPage()->TchbxArch->isChecked());
    // $10 is read as hexadecimal, giving 16.
    EXPECT_EQ(access.SerialNoStart(), 16);
    EXPECT_EQ(access.RtsAuto(), 1);
}

TEST_F(MainWindowTest, UnknownSavedPortSelectsTheFirst) {
    MakeDataFolder();
    WriteFile(folder_ + "Ombrel.ini", "[HART]\r\nPortName=ttyGONE\r\n");
    env_.Set("OMBREL_EXTRA_PORTS", "ttyFAKE7");
    TTMainForm& form = Create();
    // A saved port that is not in the list falls back to the first item, not to no selection.
    EXPECT_EQ(form.TcmbHARTPortName->currentIndex(), 0);
}

// The lists that show a number of lines when open show that many on the
// style the program runs with, however many items they hold: the port list
// with more ports than that, the unit lists with every unit of the table (as
// at start-up).
TEST_F(MainWindowTest, DropDownListsOpenWithTheirNumberOfLines) {
    MakeDataFolder();
    QStringList ports;
    // Twenty ports, so the port list holds more items than its twelve visible lines.
    for (int i = 1; i <= 20; ++i)
        ports << QString("ttyFAKE%1").arg(i);
    env_.Set("OMBREL_EXTRA_PORTS", ports.join(':').toLatin1().constData());
    TTMainForm& form = Create();
    // The popup's geometry is only real once the window is shown and exposed.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const std::pair<const char*, int> lists[] = {
        {"TcmbHARTPortName", 12}, {"TcmbxVarSlot0", 12}, {"TcmbxVarSlot1", 12},
        {"TcmbxVarSlot2", 12},    {"TcmbxVarSlot3", 12},
    };
    for (const auto& [name, lines] : lists) {
        SCOPED_TRACE(name);
        auto* combo = Find<QComboBox>(name);
        ASSERT_NE(combo, nullptr);
        // More items than lines, so the list has to scroll and the number of lines shown can be
        // measured.
        ASSERT_GT(combo->count(), lines);
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(view->isVisible());
        // The rows whose whole height lies in the open list.
        const int height = view->viewport()->height();
        int shown = 0;
        for (int row = 0; row < combo->count(); ++row) {
            const QRect line = view->visualRect(view->model()->index(row, 0));
            // A row counts only if its whole rectangle lies inside the viewport; a partly shown
            // row does not count.
            if (line.isValid() && line.top() >= 0 && line.bottom() < height)
                ++shown;
        }
        // Closed before the expectation, so a failing check does not leave a popup open for the
        // next list.
        combo->hidePopup();
        EXPECT_EQ(shown, lines);
    }
}

TEST_F(MainWindowTest, SettingsAreSavedAtExit) {
    MakeDataFolder();
    // The type name read at start must be written back unchanged under the same key.
    WriteFile(folder_ + "Ombrel.ini", platform::Utf8ToCp1251("[HARTDevType]\r\n58160=Имя\r\n"));
    env_.Set("OMBREL_EXTRA_PORTS", "ttyFAKE4");
    TTMainForm& form = Create({"/tun"});
    // The period is changed after construction, so only the exit save can have written 15.
    MainFormTestAccess(form).SetPeriodOfPolling(15);
    form.TcmbHARTPortName->setCurrentIndex(form.TcmbHARTPortName->findText("ttyFAKE4"));
    // Destroying the form writes Ombrel.ini.
    form_.reset();

    platform::IniDocument ini;
    ASSERT_TRUE(ini.Load(folder_ + "Ombrel.ini"));
    EXPECT_EQ(ini.Get("HARTDevType", "58160"), "Имя");
    EXPECT_EQ(ini.Get("HART", "PortName"), "ttyFAKE4");
    // These are the values the form writes on its own when the file held none of them.
    EXPECT_EQ(ini.Get("Options", "Count_Of_Search"), "2");
    EXPECT_EQ(ini.Get("Options", "Period_Of_Polling"), "15");
    EXPECT_EQ(ini.Get("Options", "Auto_Additional_Device_Status"), "1");
    EXPECT_EQ(ini.Get("Options", "Auto_Read_Device_Parametres"), "1");
    EXPECT_EQ(ini.Get("Options", "EnableSavingToFile"), "0");
    EXPECT_EQ(ini.Get("Options", "AddDateToFileName"), "0");
    EXPECT_EQ(ini.Get("Options", "ArchivePath"), "");
    EXPECT_EQ(ini.Get("Options", "SerialNoStart"), "1");
    EXPECT_EQ(ini.Get("Options", "SerialNoAuto"), "0");
}

TEST_F(MainWindowTest, UnwritableSettingsAreReportedAndTheWindowStillCloses) {
    // No data folder at all: the file cannot be written.
    Create();
    // Clears the start-up library notice, so only boxes raised at exit are counted.
    boxes_.Clear();
    form_->close();
    form_.reset();
    // Closing and then destroying the form together produce exactly one error box.
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_EQ(boxes_.Last().caption, "Ombrel");
    EXPECT_TRUE(boxes_.Last().text.startsWith("Не удалось записать файл настроек "));
    EXPECT_TRUE(boxes_.Last().text.contains(QString::fromStdString(folder_ + "Ombrel.ini")));
    EXPECT_EQ(ScriptedMessageBoxes::Icon(boxes_.Last()), MB_ICONERROR);
    // Saving never creates the missing data folder.
    EXPECT_FALSE(std::filesystem::exists(folder_));
}

TEST_F(MainWindowTest, ReadFloatFromEdit) {
    TTMainForm& form = Create();
    boxes_.Clear();
    QLineEdit edit(&form);
    float value = -1;
    edit.setText(" 12.5 ");
    // Spaces around the number are accepted.
    EXPECT_TRUE(form.ReadFloatFromEdit(&edit, value));
    EXPECT_EQ(value, 12.5f);
    edit.setText("1e3");
    // Exponent notation is accepted.
    EXPECT_TRUE(form.ReadFloatFromEdit(&edit, value));
    EXPECT_EQ(value, 1000.0f);
    EXPECT_EQ(boxes_.Count(), 0u);

    // A comma, an empty field and letters all fail.
    for (const char* text : {"12,5", "", "abc"}) {
        edit.setText(text);
        // Disabled first, to show that the failure path enables the edit again before selecting
        // it.
        edit.setEnabled(false);
        EXPECT_FALSE(form.ReadFloatFromEdit(&edit, value));
        // On failure the output keeps its last good value, 1000.
        EXPECT_EQ(value, 1000.0f);
        EXPECT_EQ(boxes_.Last().text, "Неверные данные в выделенном поле.");
        EXPECT_EQ(boxes_.Last().caption, "Ошибка");
        EXPECT_EQ(boxes_.Last().owner, &form);
        EXPECT_EQ(ScriptedMessageBoxes::Icon(boxes_.Last()), MB_ICONERROR);
        EXPECT_TRUE(edit.isEnabled());
        // The whole text is selected so the user can retype it at once.
        EXPECT_EQ(edit.selectedText(), edit.text());
    }
}

TEST_F(MainWindowTest, FloatKeyFilter) {
    TTMainForm& form = Create();
    QLineEdit edit;
    form.FloatKeys()->Install(&edit);
    // Traced: "-" and "1" are kept, "," becomes ".", "5" is kept, "E" becomes "e", "x", "+", "q"
    // and the space are dropped, and "3" is kept, giving "-1.5e3".
    QTest::keyClicks(&edit, "-1,5Ex+q 3");
    // A key event carrying only text and no key code, to show that the filter drops a Cyrillic
    // letter.
    QKeyEvent cyrillic(QEvent::KeyPress, 0, Qt::NoModifier, QString("Ж"));
    QCoreApplication::sendEvent(&edit, &cyrillic);
    // The edit would type the letter of an Alt key that no shortcut took.
    QTest::keyClick(&edit, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(edit.text(), "-1.5e3");
    // Backspace passes the filter and removes the last character.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "-1.5e");

    // Tab leaves a filtered edit for the next control, Enter and Escape type
    // nothing, as in any edit.
    QWidget window;
    // A separate window with two edits, so that Tab has a next control to move focus to; the
    // window owns both edits.
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    form.FloatKeys()->Install(first);
    window.show();
    window.activateWindow();
    // Focus checks need an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    QTest::keyClicks(first, "12");
    QTest::keyClick(first, Qt::Key_Return);
    QTest::keyClick(first, Qt::Key_Escape);
    QTest::keyClick(first, Qt::Key_Tab);
    // Return and Escape added nothing to the text.
    EXPECT_EQ(first->text(), "12");
    EXPECT_TRUE(second->hasFocus());

    QChar key('E');
    // The static filter lowers "E" to "e" and sets a rejected character to zero.
    TTMainForm::FilterFloatKey(key);
    EXPECT_EQ(key, QChar('e'));
    key = QChar(u'Ж');
    TTMainForm::FilterFloatKey(key);
    EXPECT_EQ(key, QChar(0));
}

TEST_F(MainWindowTest, DeviceSlotsOfTheList) {
    TTMainForm& form = Create();
    CHARTDevice* devices = MainFormTestAccess(form).Devices();
    // A list index of -1 maps to slot 0.
    EXPECT_EQ(form.DeviceSlotOfListIndex(-1), 0);
    devices[1].FListIndex = 0;
    devices[5].FListIndex = 1;
    // List row 1 belongs to slot 5, whose FListIndex was set to 1.
    EXPECT_EQ(form.DeviceSlotOfListIndex(1), 5);
    // No slot has list index 2, so the result is 255.
    EXPECT_EQ(form.DeviceSlotOfListIndex(2), 255);
    // Without a device identified there is no type: no predicate holds.
    form.TlbxDevicesList->addItems({"01 - a", "05 - b"});
    form.TlbxDevicesList->setCurrentRow(1);
    // With no device type identified, each of these predicates is false even with a row selected.
    EXPECT_FALSE(form.IsRevisionVariant1());
    EXPECT_FALSE(form.IsTanvorDevice(5));
    EXPECT_FALSE(form.SupportsLoopCurrentTrim(255));
}

TEST_F(MainWindowTest, MenuCommands) {
    std::vector<QUrl> opened;
    // Records each URL instead of opening it and reports success; the previous opener is kept for
    // restoring at the end.
    ShellOpener previous = SetShellOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    TTMainForm& form = Create();

    // The data folder is created, both levels, and shown.
    ASSERT_FALSE(std::filesystem::exists(folder_));
    form.N3->trigger();
    EXPECT_TRUE(std::filesystem::is_directory(folder_));
    ASSERT_EQ(opened.size(), 1u);
    // The opened path must equal folder_, trailing slash included.
    EXPECT_EQ(opened.back().toLocalFile().toStdString(), folder_);

    // The manual: beside the program first, then in the working folder.
    TempDir program, work;
    // With no manual in either folder, the result is empty.
    EXPECT_EQ(FindOperatorManual(QString::fromStdString(program.path()),
                                 QString::fromStdString(work.path())),
              "");
    // Present only in the working folder, the manual is found there.
    WriteFile(work.file("Ombrel_manual.pdf"), "%PDF");
    EXPECT_EQ(FindOperatorManual(QString::fromStdString(program.path()),
                                 QString::fromStdString(work.path())),
              QString::fromStdString(work.file("Ombrel_manual.pdf")));
    // With both present, the copy beside the program wins.
    WriteFile(program.file("Ombrel_manual.pdf"), "%PDF");
    EXPECT_EQ(FindOperatorManual(QString::fromStdString(program.path()),
                                 QString::fromStdString(work.path())),
              QString::fromStdString(program.file("Ombrel_manual.pdf")));
    QString cwd = QDir::currentPath();
    // The command looks in the current directory, so it is switched to work and restored right
    // after the trigger, before any assertion can stop the test.
    QDir::setCurrent(QString::fromStdString(work.path()));
    form.TMainMenuDocumantation->trigger();
    QDir::setCurrent(cwd);
    ASSERT_EQ(opened.size(), 2u);
    // The working folder's manual is the one opened.
    EXPECT_EQ(opened.back().toLocalFile().toStdString(), work.file("Ombrel_manual.pdf"));

    // The modem tool window: shown when hidden, hidden when shown.
    TTFormHartModem modem;
    form.RM45T21->trigger();
    EXPECT_TRUE(modem.isVisible());
    form.RM45T21->trigger();
    EXPECT_FALSE(modem.isVisible());

    // The about box, not modal.
    TfrmAbout about(&form);
    // The local about box is the global one the command shows.
    form.TMainMenuAbout->trigger();
    EXPECT_TRUE(about.isVisible());
    EXPECT_FALSE(about.isModal());
    // Puts back the opener that was in place before the test.
    SetShellOpener(std::move(previous));
}

TEST_F(MainWindowTest, LibraryBesideTheSettingsGivesNoNotice) {
    MakeDataFolder();
    // Macros give the paths of the built library and of the test data; copying both into the data
    // folder lets the form find the library.
    std::filesystem::copy_file(OMBREL_HART_LIBRARY, folder_ + "libHART.so");
    std::filesystem::copy_file(std::string(OMBREL_TEST_DATA_DIR) + "/HART.ini",
                               folder_ + "HART.ini");
    Create();
    // No notice at all when the library is beside the settings.
    EXPECT_EQ(boxes_.Count(), 0u);
}

// Each form, built on its own, must be the global instance of its kind, with its object name and
// caption.
TEST(Forms, EachFormIsItsGlobalInstance) {
    TTParametersForm parameters;
    TTFileSettingsForm fileSettings;
    TfrmAbout about;
    TTFormAdditionalDeviceStatus additional;
    TfrmSerialNo serialNo;
    TChangePassDialog changePass;
    TPasswordDlg password;
    TTFormHartModem modem;
    struct Form {
        QWidget* global;
        QWidget* form;
        const char* name;
        const char* caption;
    } forms[] = {
        {TParametersForm, &parameters, "TParametersForm", "Параметры"},
        {TFileSettingsForm, &fileSettings, "TFileSettingsForm", "Настройки сохранения в файл"},
        {frmAbout, &about, "frmAbout", "О программе"},
        {TFormAdditionalDeviceStatus, &additional, "TFormAdditionalDeviceStatus",
         "Дополнительные статусы прибора"},
        {frmSerialNo, &serialNo, "frmSerialNo", "Задание заводского номера"},
        {ChangePassDialog, &changePass, "ChangePassDialog", "Изменение пароля администратора"},
        {PasswordDlg, &password, "PasswordDlg", "Пароль администратора"},
        {TFormHartModem, &modem, "TFormHartModem", "Модем RM-45/T2"},
    };
    for (const Form& f : forms) {
        // The global pointer is set by the form's construction.
        EXPECT_EQ(f.global, f.form) << f.name;
        EXPECT_EQ(f.form->objectName(), f.name);
        EXPECT_EQ(f.form->windowTitle(), QString::fromUtf8(f.caption));
    }
    // A freshly built modem form reports its last read as successful.
    EXPECT_TRUE(modem.IsLastReadOk());
}
