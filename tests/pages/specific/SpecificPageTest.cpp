// The Specific page end to end: the real window and library against the
// simulated devices on a pseudo-terminal.
#include "SpecificPage.h"
#include "SpecificRead.h"

#include "ProgramLine.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::ProgramLine;

namespace {

hartsim::DeviceProfile Profile(uint8_t address, uint16_t type, uint8_t deviceRev = 1,
                               uint8_t hardwareRev = 1) {
    hartsim::DeviceProfile p;
    p.pollingAddress = address;
    p.expandedType = type;
    p.deviceId = 0x500 + address;
    p.deviceRevision = deviceRev;
    p.hardwareRevision = hardwareRev;
    return p;
}

// The window on a line of simulated devices, with the lists that the device
// selection builds for the models read here.
struct SpecificLine {
    ProgramLine line;

    SpecificLine() {
        line.Start();
        page().TcmbxProtectState->addItems({"Включена", "Отключена"});
        page().TcmbxManualAdjustment->addItems({"Запрещена", "Разрешена"});
    }
    std::size_t Add(const hartsim::DeviceProfile& p,
                    const std::function<void(hartsim::Device&)>& set = {}) {
        const std::size_t index = line.Add(p);
        if (set)
            line.sim().WithDevice(index, set);
        return index;
    }
    TSpecificPage& page() { return *line.form().SpecificPage(); }
    // Selects the device and reads the page, with an empty log and no box.
    void Read(uint8_t address) {
        ASSERT_TRUE(line.Identify(address));
        line.sim().Log().Clear();
        line.boxes().Clear();
        page().TsbDeviceParametersReadParametresSpecificClick();
    }
    std::vector<int> Commands() {
        std::vector<int> out;
        for (const hartsim::LoggedRequest& r : line.sim().Requests())
            out.push_back(r.number);
        return out;
    }
};

hartsim::Fault Silent(int command) {
    hartsim::Fault f;
    f.command = command;
    f.silent = true;
    return f;
}

// The pressure reader sends each model's commands in their order, and
// nothing fails on a device that answers them all.
TEST(SpecificPage, PressureReadSendsEachModelsCommands) {
    SpecificLine s;
    struct Case {
        const char* name;
        hartsim::DeviceProfile profile;
        bool voltage;
        std::vector<int> commands;
    };
    const Case cases[] = {
        {"0xE0CA hardware 1", Profile(1, 0xE0CA, 1, 1), false, {128, 130, 134}},
        {"0xE0CA hardware 2", Profile(2, 0xE0CA, 1, 2), false, {128, 130, 145, 9, 134}},
        {"0xE1F1", Profile(3, 0xE1F1), false, {128, 130, 145, 9, 134}},
        {"0xE1F2", Profile(4, 0xE1F2), false, {128, 130, 132, 145, 9, 134}},
        {"0xE0CB", Profile(5, 0xE0CB), false, {128, 130, 132, 145, 9, 134, 147}},
        {"0xE0CB variant 1",
         Profile(6, 0xE0CB, 2),
         false,
         {128, 174, 130, 132, 15, 145, 9, 134, 147}},
        {"0xE0E7 variant 2", Profile(7, 0xE0E7, 2), false, {128, 130, 132, 145, 9, 134}},
        {"0xE0E7 variant 3",
         Profile(8, 0xE0E7, 3, 2),
         false,
         {128, 174, 130, 132, 15, 145, 9, 134, 147}},
        {"0xE0E8", Profile(9, 0xE0E8), false, {128, 130, 132, 145, 9, 134}},
        {"0xE330", Profile(10, 0xE330), false, {128, 174, 132, 15, 145, 50, 9, 134}},
        {"0xE330 voltage output", Profile(11, 0xE330), true, {174, 132, 15, 145, 50, 9, 134}},
        {"0xF962", Profile(12, 0xF962), false, {192, 194}},
    };
    for (const Case& c : cases)
        s.Add(c.profile);
    for (const Case& c : cases) {
        s.line.state().SetVoltageOutput(c.voltage);
        s.Read(c.profile.pollingAddress);
        EXPECT_EQ(s.Commands(), c.commands) << c.name;
        EXPECT_EQ(s.line.boxes().Count(), 0u) << c.name;
        EXPECT_EQ(s.line.state().ExchangeBusy(), 0) << c.name;
        EXPECT_TRUE(s.page().TsbDeviceParametersReadParametresSpecific->isEnabled()) << c.name;
        if (c.voltage) {
            EXPECT_TRUE(s.page().TedaCurrentErrorLow->text().isEmpty());
        }
    }
}

// Command 145 answered "not implemented": no box, no units, the protection
// still read, the offset edit left disabled; the next device's read opens it
// again. A communication error in the same answer is an error.
TEST(SpecificPage, OffsetScaleNotImplemented) {
    SpecificLine s;
    s.Add(Profile(2, 0xE0CA, 1, 2),
          [](hartsim::Device& d) { d.maker138.offsetScaleImplemented = false; });
    s.Add(Profile(3, 0xE0CB), [](hartsim::Device& d) { d.maker138.offsetScale = 1.25f; });
    TSpecificPage& page = s.page();

    s.Read(2);
    EXPECT_EQ(s.Commands(), (std::vector<int>{128, 130, 145, 134}));
    EXPECT_EQ(s.line.boxes().Count(), 0u);
    EXPECT_FALSE(page.TedaOffsetScale->isEnabled());
    EXPECT_TRUE(page.TgrbxOffsetScale->isVisibleTo(&page));
    EXPECT_TRUE(page.TedaOffsetScale->text().isEmpty());

    s.Read(3);
    EXPECT_TRUE(page.TedaOffsetScale->isEnabled());
    EXPECT_EQ(page.TedaOffsetScale->text(), "1.2500");

    hartsim::Fault communication;
    communication.command = 145;
    communication.responseCodes = {0xC0, 0xC0};
    s.line.sim().AddFault(1, communication);
    s.Read(3);
    EXPECT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(s.Commands().back(), 145);
}

// A failed command shows one box and ends the read.
TEST(SpecificPage, FailedCommandEndsTheRead) {
    SpecificLine s;
    const std::size_t e330 = s.Add(Profile(1, 0xE330));
    s.line.sim().AddFault(e330, Silent(50));
    s.Read(1);
    EXPECT_EQ(s.Commands(), (std::vector<int>{128, 174, 132, 15, 145, 50, 50}));
    EXPECT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(s.line.state().ExchangeBusy(), 0);
}

// Each reader talks to the slot it is given, whatever line is selected.
TEST(SpecificPage, ReadersTakeTheirSlot) {
    SpecificLine s;
    s.Add(Profile(1, 0xE0CA));
    const std::size_t pressure = s.Add(Profile(2, 0xE0CA));
    const std::size_t temperature = s.Add(Profile(3, 0xE199));
    const std::size_t relay = s.Add(Profile(4, 0xE30D));
    for (uint8_t address : {2, 3, 4, 1})
        ASSERT_TRUE(s.line.Identify(address));
    ASSERT_TRUE(s.line.Select(1));
    const std::pair<std::function<void()>, std::size_t> reads[] = {
        {[&] { s.page().ReadSpecificPressure(2); }, pressure},
        {[&] { s.page().ReadSpecificTemperature(3); }, temperature},
        {[&] { s.page().ReadSpecificTemperatureRelay(4); }, relay},
    };
    for (const auto& [read, device] : reads) {
        s.line.sim().Log().Clear();
        read();
        ASSERT_FALSE(s.line.sim().Requests().empty()) << device;
        for (const hartsim::LoggedRequest& r : s.line.sim().Requests())
            EXPECT_EQ(r.device, static_cast<int>(device)) << r.number;
    }
}

TEST(SpecificPage, TemperatureReads) {
    SpecificLine s;
    // A thermocouple input has no square-root relation.
    s.Add(Profile(1, 0xE199), [](hartsim::Device& d) { d.maker122.coefficientBlocks[4] = {6}; });
    // A potentiometric sensor has one; 1.5 is no item of the cut-off list.
    s.Add(Profile(2, 0xE319), [](hartsim::Device& d) {
        d.maker122.coefficientBlocks[4] = {9};
        d.maker122.linearisation = 0.5f;
        d.maker122.cutoffThreshold = 1.5f;
        d.maker122.hysteresisWidth = 0.25f;
    });
    const std::size_t e30e = s.Add(Profile(3, 0xE30E));
    TSpecificPage& page = s.page();

    s.Read(1);
    EXPECT_EQ(s.Commands(), (std::vector<int>{128, 142, 125}));
    EXPECT_FALSE(page.TcmbxLinearization->isEnabled());
    EXPECT_EQ(page.TcmbxCurrentOutType->currentText(), "4-20");

    s.Read(2);
    EXPECT_EQ(s.Commands(), (std::vector<int>{128, 142, 125, 130}));
    EXPECT_EQ(page.TcmbxLinearization->currentIndex(), 1);
    EXPECT_EQ(page.TcmbxLinearization->currentText(), "0.5");
    EXPECT_EQ(page.TcmbxThresholdCutoff->currentIndex(), -1);
    EXPECT_EQ(page.TcmbxThresholdCutoff->currentText(), "1.5");
    EXPECT_EQ(page.TedaHysteresisWidth->text(), "0.2500");
    EXPECT_TRUE(page.TcmbxLinearization->isEnabled());
    EXPECT_EQ(s.page().Reads().Of(2, s.line.form().SelectionNumber()) &
                  ombrel::kSpecificSqrtRelation,
              ombrel::kSpecificSqrtRelation);

    // Command 128 unanswered: one box, the outputs empty, the protect state
    // from the command 15 the device object holds, manual adjustment kept.
    hartsim::Fault silent = Silent(128);
    s.line.sim().AddFault(e30e, silent);
    ASSERT_TRUE(s.line.Identify(3));
    s.line.state().Device(3).FDeviceInformation.writeProtectCode = 1;
    page.TchbxManualAdjustment->setChecked(true);
    page.TcmbxManualAdjustment->setCurrentIndex(1);
    s.Read(3);
    EXPECT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(s.Commands(), (std::vector<int>{128, 128}));
    EXPECT_TRUE(page.TedaCurrentErrorLow->text().isEmpty());
    EXPECT_EQ(page.TcmbxProtectState->currentText(), "Включена");
    EXPECT_TRUE(page.TchbxManualAdjustment->isChecked());
    EXPECT_EQ(page.TcmbxManualAdjustment->currentIndex(), 1);
}

// What the pressure reader shows: the password digits, the access bytes,
// the 0xF962's lamps and reed-switch lock, the 0xE330's output types and hold.
TEST(SpecificPage, PressureValuesShown) {
    SpecificLine s;
    s.Add(Profile(1, 0xE0CB), [](hartsim::Device& d) {
        d.maker122.keypadPassword = 42;
        d.maker122.access = 2;
        d.maker122.linearisation = 0.5f;
    });
    s.Add(Profile(2, 0xF962), [](hartsim::Device& d) {
        d.maker138.detailedStatus = {0x01, 0x80};
        d.maker138.reedSwitchLock = 1;
    });
    s.Add(Profile(3, 0xE330), [](hartsim::Device& d) {
        d.maker122.outputKind = 0;
        d.maker122.outputType = 5;
        d.maker122.alarmLevel = 242;
        d.maker122.buttonAccess = 1;
    });
    TSpecificPage& page = s.page();

    s.Read(1);
    QStringList digits;
    for (QLineEdit* e : {page.TedaPasswdDigit1, page.TedaPasswdDigit2, page.TedaPasswdDigit3,
                         page.TedaPasswdDigit4})
        digits << e->text();
    EXPECT_EQ(digits, QStringList({"0", "0", "4", "2"}));
    EXPECT_EQ(page.TcmbxMagneticReed->currentText(), "запрещено");
    EXPECT_EQ(page.TcmbxButton->currentText(), "разрешено");
    EXPECT_EQ(page.TcmbxLinearization->currentText(), "0.500");
    EXPECT_TRUE(page.TedaPasswdDigit1->isEnabled());

    s.Read(2);
    for (std::size_t i = 0; i < page.DetailedStatusLamps.size(); ++i) {
        const std::string name = ombrel::kDetailedStatusLamps[i].name;
        const bool lit = name == "TShpSettingsCorrupted" || name == "TShpTempUpperLimitRange";
        EXPECT_EQ(page.DetailedStatusLamps[i]->brushColor(), lit ? clRed : clBtnFace) << name;
    }
    EXPECT_EQ(page.TcmbxBlockingReedSwitchORN47KR->currentText(), "Заблокирован");
    EXPECT_EQ(s.line.state().Device(2).FParamProtection.access, 1);
    EXPECT_FALSE(page.TgrbxCurrentLoopDeviceParametresSpecific->isVisibleTo(&page));

    // The list an 0xE330 builds at its selection.
    page.TcmbxCurrentErrorLevel->clear();
    page.TcmbxCurrentErrorLevel->addItems(
        {"высокий", "низкий", "выключен", "двойной", "удержание"});
    page.TcmbxHoldType->addItems({"Всегда", "Удержание, затем низкий"});
    s.Read(3);
    EXPECT_EQ(page.TcmbxCurrentOutType->count(), 7);
    EXPECT_EQ(page.TcmbxCurrentOutType->currentText(), "0-20");
    EXPECT_EQ(page.TcmbxCurrentErrorLevel->currentText(), "удержание");
    EXPECT_TRUE(page.TcmbxHoldType->isEnabled());
    EXPECT_EQ(page.TcmbxButton->currentText(), "разрешено");
    // Kept where the writer compares the access byte.
    EXPECT_EQ(s.line.state().Device(3).FParamProtection.access, 1);

    // The user's choice of another level turns the hold inputs off.
    page.TcmbxCurrentErrorLevel->setCurrentIndex(0);
    page.TcmbxCurrentErrorLevelChange();
    EXPECT_FALSE(page.TcmbxHoldType->isEnabled());
}

// 100 ms after an 0xE330's read the loop-current tab follows its output:
// hidden while the output is switched off, shown when it is on.
TEST(SpecificPage, LoopCurrentTabFollowsTheOutput) {
    SpecificLine s;
    const std::size_t e330 = s.Add(Profile(1, 0xE330), [](hartsim::Device& d) {
        d.maker122.outputKind = 0;
        d.maker122.outputType = 4; // switched off
    });
    TTMainForm& form = s.line.form();
    form.SetTabSheetVisible(form.TtbshtLoopCurrent, true);
    s.Read(1);
    EXPECT_EQ(s.page().TcmbxCurrentOutType->currentText(), "Отключен");
    EXPECT_TRUE(s.line.WaitUntil([&] { return !form.IsTabSheetVisible(form.TtbshtLoopCurrent); },
                                 std::chrono::seconds(2)));

    s.line.sim().WithDevice(e330, [](hartsim::Device& d) { d.maker122.outputType = 1; });
    s.Read(1);
    EXPECT_TRUE(s.line.WaitUntil([&] { return form.IsTabSheetVisible(form.TtbshtLoopCurrent); },
                                 std::chrono::seconds(2)));
}

// Four typed digits fill the four edits in turn; a letter types nothing; an
// emptied edit that the focus leaves shows its box once.
TEST(SpecificPage, KeypadDigitsTypedInTurn) {
    SpecificLine s;
    s.Add(Profile(1, 0xE0CB));
    TTMainForm& form = s.line.form();
    TSpecificPage& page = s.page();
    s.line.state().SetAutoReadDeviceParametres(false);
    ASSERT_TRUE(s.line.Identify(1));
    form.SetTabSheetVisible(form.TtbshtDeviceParametersSpecific, true);
    form.TPageControlWork->setCurrentWidget(form.TtbshtDeviceParametersSpecific);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    page.TsbDeviceParametersReadParametresSpecificClick();
    ASSERT_TRUE(page.TedaPasswdDigit1->isEnabled());

    page.FocusAndSelectEdit(page.TedaPasswdDigit1);
    for (char key : {'7', '3', 'a', '5', '1'})
        QTest::keyClick(QApplication::focusWidget(), key);
    const auto edits = {page.TedaPasswdDigit1, page.TedaPasswdDigit2, page.TedaPasswdDigit3,
                        page.TedaPasswdDigit4};
    QStringList texts;
    for (QLineEdit* e : edits)
        texts << e->text();
    EXPECT_EQ(texts, QStringList({"7", "3", "5", "1"}));
    EXPECT_TRUE(page.TedaPasswdDigit1->hasFocus());
    EXPECT_EQ(page.TedaPasswdDigit1->selectedText(), "7");
    EXPECT_TRUE(page.CheckKeypadPasswordDigits());

    // Two empty edits side by side: leaving the first shows its box once,
    // and the focus goes back to it without a second box.
    page.TedaPasswdDigit3->clear();
    page.FocusAndSelectEdit(page.TedaPasswdDigit2);
    QTest::keyClick(page.TedaPasswdDigit2, Qt::Key_Backspace);
    EXPECT_TRUE(page.TedaPasswdDigit2->text().isEmpty());
    EXPECT_TRUE(page.TedaPasswdDigit2->hasFocus());
    s.line.boxes().Clear();
    QTest::keyClick(page.TedaPasswdDigit2, Qt::Key_Tab);
    s.line.Pump(std::chrono::milliseconds(100));
    ASSERT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(s.line.boxes().Last().text, "Введите вторую цифру во второе поле ввода пароля.");
    EXPECT_EQ(s.line.boxes().Last().caption, "Ошибка в поле ввода пароля");
    EXPECT_EQ(ScriptedMessageBoxes::Icon(s.line.boxes().Last()), MB_ICONERROR);
    EXPECT_TRUE(page.TedaPasswdDigit2->hasFocus());
    EXPECT_FALSE(page.CheckKeypadPasswordDigits());

    // A click on the write button from the empty edit: the writer's box
    // alone, and nothing sent.
    s.line.boxes().Clear();
    s.line.sim().Log().Clear();
    QTest::mouseClick(page.TsbDeviceParametersWriteParametresSpecific, Qt::LeftButton);
    s.line.Pump(std::chrono::milliseconds(100));
    ASSERT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(s.line.boxes().Last().text, "Введите цифру в поле ввода пароля.");
    EXPECT_TRUE(s.Commands().empty());
    form.hide();
}

} // namespace
