// The device search end to end: the address walk on the exchange thread and
// the broadcast search, with the real library and simulated devices.
#include "ProgramLine.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using testsupport::ProgramLine;

namespace {

hartsim::DeviceProfile At(uint8_t address, uint16_t type = 0xE19A, uint32_t id = 0) {
    hartsim::DeviceProfile p;
    p.pollingAddress = address;
    p.expandedType = type;
    p.deviceId = id ? id : 0x100 + address;
    return p;
}

QStringList Lines(TTMainForm& form) {
    QStringList lines;
    for (int i = 0; i < form.TlbxDevicesList->count(); ++i)
        lines << form.TlbxDevicesList->item(i)->text();
    return lines;
}

// The polling addresses that command 0 was sent to, in short frames.
std::vector<int> IdentifiedAddresses(hartsim::Simulator& sim) {
    std::vector<int> addresses;
    for (const hartsim::LoggedRequest& r : sim.Requests())
        if (r.number == 0 && r.delimiter == 0x02 && r.address.size() == 1)
            addresses.push_back(r.address[0] & 0x3F);
    return addresses;
}

bool SearchEnded(ProgramLine& line) {
    return !line.state().SearchMode() && !line.state().ThreadRunning() &&
           line.state().ExchangeThread() == nullptr;
}

void ExpectIdleControls(TTMainForm& form) {
    EXPECT_TRUE(form.TcmbHARTPortName->isEnabled());
    EXPECT_TRUE(form.TsbSearchDevices->isEnabled());
    EXPECT_FALSE(form.TsbSearchDevices->isHidden());
    EXPECT_FALSE(form.TsbStopSearch->isEnabled());
    EXPECT_TRUE(form.TsbStopSearch->isHidden());
}

// One full walk: every silent address costs one read time-out.
TEST(SearchTest, WalkListsTheDevicesAtOneAndFive) {
    ProgramLine line(1);
    line.Add(At(5, 0xE330));
    line.Add(At(1, 0xE19A));
    line.Start();
    DeviceTypeNames[0xE19A] = ToCp1251("Датчик давления");
    TTMainForm& form = line.form();

    form.TsbSearchDevicesClick();
    EXPECT_TRUE(line.state().SearchMode());
    EXPECT_FALSE(form.TcmbHARTPortName->isEnabled());
    EXPECT_FALSE(form.TsbStopSearch->isHidden());
    ASSERT_TRUE(line.WaitUntil([&] { return SearchEnded(line); }, std::chrono::seconds(60)));

    EXPECT_EQ(Lines(form), QStringList({"01 - Датчик давления", "05 - Тип (0xE330)"}));
    EXPECT_EQ(line.state().Device(1).FListIndex, 0);
    EXPECT_EQ(line.state().Device(5).FListIndex, 1);
    EXPECT_EQ(line.state().Device(1).FFound, 1u);
    EXPECT_EQ(line.state().Device(5).FFound, 1u);
    for (uint8_t slot : {0, 2, 3, 4, 6, 63}) {
        EXPECT_EQ(line.state().Device(slot).FListIndex, 255) << int(slot);
        EXPECT_EQ(line.state().Device(slot).FFound, 0u) << int(slot);
    }
    EXPECT_EQ(form.TlbxDevicesList->currentRow(), 0);
    EXPECT_EQ(line.boxes().Count(), 0u);
    ExpectIdleControls(form);
    EXPECT_TRUE(form.TMainFormStatusBar->panelText(3).isEmpty());

    // Every polling address was tried once, in order; then the selection of
    // the first line identified its device again.
    std::vector<int> expected(64);
    for (int i = 0; i < 64; ++i)
        expected[i] = i;
    expected.push_back(1);
    EXPECT_EQ(IdentifiedAddresses(line.sim()), expected);
}

TEST(SearchTest, DeviceAtAddressZeroEndsTheWalk) {
    ProgramLine line(1);
    line.Add(At(0, 0xE0CA));
    line.Start();
    TTMainForm& form = line.form();

    form.TsbSearchDevicesClick();
    ASSERT_TRUE(line.WaitUntil([&] { return SearchEnded(line); }));
    EXPECT_EQ(Lines(form), QStringList({"00 - Тип (0xE0CA)"}));
    // The walk's command 0, then the selection's.
    EXPECT_EQ(IdentifiedAddresses(line.sim()), std::vector<int>({0, 0}));
    EXPECT_EQ(form.TlbxDevicesList->currentRow(), 0);
    EXPECT_EQ(line.boxes().Count(), 0u);
    ExpectIdleControls(form);
}

// The search disables its button while it runs: the focus stays with the
// button, not with the control after it, and is the button's again after.
TEST(SearchTest, SearchLeavesTheFocusOnItsButton) {
    ProgramLine line(1);
    line.Add(At(0, 0xE0CA));
    line.Start();
    TTMainForm& form = line.form();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.TsbSearchDevices->setFocus();

    form.TsbSearchDevices->click();
    ASSERT_TRUE(line.WaitUntil([&] { return SearchEnded(line); }));
    EXPECT_EQ(Lines(form), QStringList({"00 - Тип (0xE0CA)"}));
    EXPECT_EQ(QApplication::focusWidget(), form.TsbSearchDevices);
}

TEST(SearchTest, UnopenablePortIsReportedAndEndsTheSearch) {
    ProgramLine line(1);
    line.Add(At(1));
    line.Start();
    TTMainForm& form = line.form();
    line.SelectPort(QString::fromStdString(line.dataFolder() + "no-such-port"));

    form.TsbSearchDevicesClick();
    ASSERT_TRUE(line.WaitUntil([&] { return SearchEnded(line); }));
    ASSERT_EQ(line.boxes().Count(), 1u);
    const MessageBoxRequest& box = line.boxes().Last();
    EXPECT_EQ(box.text, "COM-порт занят другой программой или не существует.");
    EXPECT_EQ(box.caption, "Ошибка в HART библиотеке.");
    EXPECT_EQ(ScriptedMessageBoxes::Icon(box), MB_ICONERROR);
    EXPECT_EQ(box.owner, &form);
    EXPECT_EQ(form.TlbxDevicesList->count(), 0);
    EXPECT_TRUE(line.sim().Requests().empty());
    ExpectIdleControls(form);
}

// Settings the library refuses fail every address alike: the walk ends
// with the library's own text once, not with an empty list and no word.
TEST(SearchTest, BrokenLibrarySettingsAreReportedOnce) {
    ProgramLine line(1);
    line.Add(At(1));
    std::ofstream(line.dataFolder() + "HART.ini", std::ios::binary | std::ios::trunc)
        << testsupport::ShortTimeoutsIni(1, 1000);
    line.Start();
    TTMainForm& form = line.form();

    form.TsbSearchDevicesClick();
    ASSERT_TRUE(line.WaitUntil([&] { return SearchEnded(line); }));
    ASSERT_EQ(line.boxes().Count(), 1u);
    // The library's text of the last address's failure.
    EXPECT_EQ(line.boxes().Last().text, FromCp1251(line.state().Device(63).GetLastErrorText()));
    EXPECT_FALSE(line.boxes().Last().text.isEmpty());
    EXPECT_EQ(line.boxes().Last().caption, "Ошибка в HART библиотеке.");
    EXPECT_EQ(ScriptedMessageBoxes::Icon(line.boxes().Last()), MB_ICONERROR);
    EXPECT_EQ(form.TlbxDevicesList->count(), 0);
    ExpectIdleControls(form);
}

TEST(SearchTest, StopEndsTheWalkAfterTheCurrentAddress) {
    ProgramLine line(1);
    line.Add(At(2));
    line.Add(At(40));
    line.Start();
    TTMainForm& form = line.form();

    form.TsbSearchDevicesClick();
    ASSERT_TRUE(line.WaitUntil([&] {
        const std::vector<int> tried = IdentifiedAddresses(line.sim());
        return form.TlbxDevicesList->count() == 1 && !tried.empty() && tried.back() >= 6;
    }));
    form.TsbStopSearchClick();
    EXPECT_TRUE(SearchEnded(line));
    const std::size_t requests = line.sim().Requests().size();

    line.Pump(std::chrono::milliseconds(400));
    EXPECT_EQ(line.sim().Requests().size(), requests);
    const std::vector<int> tried = IdentifiedAddresses(line.sim());
    EXPECT_LT(tried.back(), 40);
    EXPECT_EQ(Lines(form), QStringList({"02 - Тип (0xE19A)"}));
    EXPECT_EQ(form.TlbxDevicesList->currentRow(), 0);
    EXPECT_EQ(line.boxes().Count(), 0u);
    ExpectIdleControls(form);
}

TEST(SearchTest, AnsweredNoKeepsTheList) {
    ProgramLine line;
    line.Add(At(3));
    line.Start();
    TTMainForm& form = line.form();
    ASSERT_TRUE(line.Identify(3));
    form.setWindowTitle("caption of the device");

    line.boxes().Answer(IDNO);
    form.TsbSearchDevicesClick();
    ASSERT_EQ(line.boxes().Count(), 1u);
    EXPECT_EQ(line.boxes().Last().text, "Обновить список приборов?");
    EXPECT_EQ(line.boxes().Last().caption, "Поиск");
    EXPECT_EQ(line.boxes().Last().type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(form.TlbxDevicesList->count(), 1);
    EXPECT_EQ(form.windowTitle(), "caption of the device");
    EXPECT_FALSE(line.state().ThreadRunning());
}

// The broadcast search holds the port like every device action: a box shown
// in its middle sees the busy flag set; afterwards it is clear. A device that
// does not report its polling address (command 7) is listed as slot 0.
TEST(SearchTest, BroadcastSearchListsTheActivatedDeviceAsSlotZero) {
    ProgramLine line;
    const std::size_t armed = line.Add(At(3, 0xE19B));
    line.Add(At(4));
    line.sim().WithDevice(armed, [](hartsim::Device& d) { d.common.findArmed = true; });
    hartsim::Fault notImplemented;
    notImplemented.command = 7;
    notImplemented.responseCodes = {64};
    line.sim().AddFault(armed, notImplemented);
    line.Start();
    TTMainForm& form = line.form();
    form.BroadcastCheckBox->setChecked(true);

    std::vector<int32_t> busyAtBox;
    MessageBoxPresenter scripted = SetMessageBoxPresenter({});
    SetMessageBoxPresenter([&](const MessageBoxRequest& r) {
        busyAtBox.push_back(line.state().ExchangeBusy());
        return scripted(r);
    });
    form.TsbSearchDevicesClick();
    SetMessageBoxPresenter(scripted);

    // The search's box, then the selection's: the selection identifies slot 0
    // at polling address 0, where the device activated by hand (at 3) does
    // not answer.
    ASSERT_EQ(line.boxes().Count(), 2u);
    const MessageBoxRequest& found = line.boxes().Shown()[0];
    EXPECT_EQ(found.text, "Команда не поддерживается.");
    EXPECT_EQ(found.caption, "Внимание! Ошибка в команде 7.");
    EXPECT_EQ(line.boxes().Last().text, "Ошибка чтения из порта.");
    EXPECT_EQ(busyAtBox, std::vector<int32_t>({1, 1}));
    EXPECT_EQ(line.state().ExchangeBusy(), 0);

    EXPECT_EQ(Lines(form), QStringList({"00 - Тип (0xE19B)"}));
    EXPECT_EQ(line.state().Device(0).FListIndex, 0);
    EXPECT_EQ(form.TlbxDevicesList->currentRow(), 0);
    EXPECT_FALSE(line.state().SearchMode());
    ExpectIdleControls(form);
    // Commands 73 and 7, no walk; then the selection's command 0.
    std::vector<int> commands;
    for (const hartsim::LoggedRequest& r : line.sim().Requests())
        commands.push_back(r.number);
    EXPECT_EQ(commands, std::vector<int>({73, 7, 0, 0}));
    EXPECT_EQ(IdentifiedAddresses(line.sim()), std::vector<int>({0, 0}));
}

// A device that reports its polling address is listed at it, and the
// selection identifies it there.
TEST(SearchTest, BroadcastSearchListsTheActivatedDeviceAtItsPollingAddress) {
    ProgramLine line;
    const std::size_t armed = line.Add(At(3, 0xE19B));
    line.Add(At(4));
    line.sim().WithDevice(armed, [](hartsim::Device& d) { d.common.findArmed = true; });
    line.Start();
    TTMainForm& form = line.form();
    form.BroadcastCheckBox->setChecked(true);
    form.TsbSearchDevicesClick();

    EXPECT_EQ(line.boxes().Count(), 0u);
    EXPECT_EQ(Lines(form), QStringList({"03 - Тип (0xE19B)"}));
    EXPECT_EQ(line.state().Device(3).FListIndex, 0);
    EXPECT_EQ(line.state().Device(3).FFound, 1);
    EXPECT_EQ(line.state().Device(0).FFound, 0);
    EXPECT_EQ(IdentifiedAddresses(line.sim()), std::vector<int>({3}));
    EXPECT_EQ(line.state().ExchangeBusy(), 0);
    EXPECT_FALSE(line.state().SearchMode());
}

TEST(SearchTest, BroadcastSearchWithoutAnActivatedDeviceFindsNothing) {
    ProgramLine line;
    line.Add(At(3));
    line.Start();
    TTMainForm& form = line.form();
    form.BroadcastCheckBox->setChecked(true);

    form.TsbSearchDevicesClick();
    EXPECT_EQ(line.boxes().Count(), 0u);
    EXPECT_EQ(form.TlbxDevicesList->count(), 0);
    EXPECT_EQ(line.state().ExchangeBusy(), 0);
    EXPECT_FALSE(line.state().SearchMode());
    ExpectIdleControls(form);
}

} // namespace
