// The Specific page's service procedures: their decisions as plain
// functions, and the procedures end to end against simulated devices, with
// the password dialogs worked by a script.
#include "ChangePassDialog.h"
#include "ParametersPage.h"
#include "PasswordDialog.h"
#include "ServiceDecisions.h"
#include "SpecificPage.h"
#include "StandardDialogs.h"

#include "OmbrelSettings.h"
#include "ProgramLine.h"
#include "ScriptedForms.h"
#include "TempDir.h"

#include "platform/Clock.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

using testsupport::ProgramLine;
using testsupport::RequestsOf;

namespace {

// ---------------------------------------------------------------- decisions

TEST(SpecificServiceDecisions, FactoryProcedureByFamily) {
    using ombrel::FactoryProcedure;
    // The v1, v2 and v3 values each set one of the three variant flags in brace order, and none is
    // value-initialized, so each row below pairs a type with one variant or with the default.
    const ombrel::RevisionVariants none, v1{true, false, false}, v2{false, true, false},
        v3{false, false, true};
    struct Case {
        uint32_t type;
        ombrel::RevisionVariants variants;
        FactoryProcedure procedure;
    };
    // The same type can lead to different procedures by variant: 0xE0CB is Password with v1 but
    // Plain without it, and 0xE0E7 is Password with v3 but Plain with v2 or with none.
    const Case cases[] = {
        {0xE30E, none, FactoryProcedure::Lumq},     {0xF95F, none, FactoryProcedure::Lumq},
        {0xE330, none, FactoryProcedure::Password}, {0xE0CB, v1, FactoryProcedure::Password},
        {0xE0E7, v3, FactoryProcedure::Password},   {0xF962, none, FactoryProcedure::Guard},
        {0xE0CB, none, FactoryProcedure::Plain},    {0xE0E7, v2, FactoryProcedure::Plain},
        {0xE0E7, none, FactoryProcedure::Plain},    {0xE19A, none, FactoryProcedure::Plain},
    };
    // On a failure, the type is streamed in hexadecimal so the failing row can be identified.
    for (const Case& c : cases)
        EXPECT_EQ(ombrel::FactoryProcedureOf(c.type, c.variants), c.procedure)
            << std::hex << c.type;
}

TEST(SpecificServiceDecisions, ParsePassword) {
    struct Case {
        const char* text;
        int digits;
        std::optional<uint32_t> value;
    };
    // Each text is first padded to its digit count and then parsed, so every row checks the pair
    // together. A 4-digit password lands in the upper 16 bits: "5183" becomes 0x51830000. With
    // zero digits, any text parses to 0.
    const Case cases[] = {
        {"5", 4, 0x00050000u},        // three zeros in front: the lowest digit
        {"5183", 4, 0x51830000u},     // read as hexadecimal, never decimal
        {"FFFFFFFF", 8, 0xFFFFFFFFu}, // the value that was the error mark
        {"abcdef01", 8, 0xABCDEF01u}, // either case
        {"12G4", 4, std::nullopt},    // a letter beyond F
        {"12 4", 4, std::nullopt},    // a blank
        {"", 0, 0u},                  // no password for this type
        {"XYZ", 0, 0u},               // nothing to read
    };
    // The row's unpadded text is streamed on a failure, not the padded form.
    for (const Case& c : cases) {
        const std::string padded = ombrel::PadPassword(c.text, c.digits);
        EXPECT_EQ(ombrel::ParsePassword(padded, c.digits), c.value) << c.text;
    }
    // ShortPassword takes the 4-digit value back from the upper half of the parsed word, so
    // 0x00050000 becomes 0x0005.
    EXPECT_EQ(ombrel::ShortPassword(0x00050000u), 0x0005);
    // The prompt's exact spacing is pinned here. The digit count appears in the closing brackets,
    // and the dialog check later expects "(1...4 цифр)." for a 4-digit type.
    EXPECT_EQ(ombrel::PasswordPrompt(8), "        Пожалуйста, введите пароль                "
                                         "администратора       (1...8 цифр).");
}

TEST(SpecificServiceDecisions, ColdJunctionArithmetic) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float reading;
        bool accepted;
    };
    // The limits ±10 are accepted and 10.001 is refused. NaN is refused too, because every
    // comparison with it is false.
    const Case cases[] = {{10.0f, true}, {-10.0f, true}, {10.001f, false}, {nan, false}};
    for (const Case& c : cases) {
        // Every reading is the same, so the mean equals the reading and acceptance depends only on
        // that one value.
        std::array<float, ombrel::kKxcReadings> readings;
        readings.fill(c.reading);
        EXPECT_EQ(ombrel::KxcMeanAcceptable(ombrel::KxcMean(readings)), c.accepted) << c.reading;
    }
    // Worked number: a mean of 10 degrees turns a coefficient of 100 into 103.9.
    EXPECT_FLOAT_EQ(ombrel::KxcCorrected(100.0f, 10.0f), 103.9f);

    // The nine coefficients are made distinct (0x1000 to 0x1008), so a dropped or misplaced one
    // shows up in the write record.
    S_CalibrCoeff_LUMQ read{};
    read.sensorType = 6;
    for (uint32_t i = 0; i < 9; ++i)
        read.coefficients[i] = 0x1000u + i;
    // The transducer's serial bytes 01 02 03 come out reversed in the record. Its third and fourth
    // values become the upper and lower limits.
    S_TransducerInformation transducer{{0x01, 0x02, 0x03}, 32, 100.0f, -50.0f, 10.0f};
    const S_CalibrCoeffWrite_LUMQ out = ombrel::KxcWriteRecord(read, transducer);
    EXPECT_EQ(out.sensorType, 6);
    // KxcWriteRecord copies every coefficient unchanged, including index 4. Whether any correction
    // happens is not this function's concern here.
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(uint32_t{out.coefficients[i]}, 0x1000u + i) << i; // value 4 as read too
    EXPECT_EQ(out.serialNumber[0], 0x03);
    EXPECT_EQ(out.serialNumber[2], 0x01);
    EXPECT_EQ(float{out.lowerLimit}, -50.0f);
    EXPECT_EQ(float{out.upperLimit}, 100.0f);

    // The block is 28 bytes, the same size as coefficient block 5 in the end-to-end calibration
    // below.
    uint8_t block[28]{};
    ombrel::SetBlockRc0(block, 100.0f);
    // 100.0f is 0x42C80000 in IEEE single precision. With the least significant byte first, its
    // top byte 0x42 sits last, at offset + 3.
    EXPECT_EQ(block[ombrel::kRc0Offset + 3], 0x42); // least significant byte first
    // Reading Rc0 back from the block must return exactly the float that was set.
    EXPECT_EQ(ombrel::BlockRc0(block), 100.0f);
}

TEST(SpecificServiceDecisions, DefaultPasswordsAreSettings) {
    platform::IniDocument ini;
    ini.Set("Options", "Admin_Password_8", "58203917");
    // Only Admin_Password_8 is set, so the 4-digit key is missing from the document.
    ombrel::OmbrelIniContents read = ombrel::ReadOmbrelIni(ini, {});
    EXPECT_EQ(read.options.adminPassword8, "58203917");
    EXPECT_EQ(read.options.adminPassword4, ""); // not set: the field stays empty
}

// ------------------------------------------------------------ end to end

// The password dialog: what it offered, then the text typed (none: the
// offered one) and OK.
struct PasswordEntry {
    // The edit's text when the dialog opened, before anything was typed.
    QString offered;
    // True when the edit's echo mode hides the characters.
    bool masked = false;
    QString prompt;
};

// The returned step captures seen by reference, so the caller's entry must outlive the click that
// runs it. When typed is empty, the offered text is left as it is and OK is pressed.
testsupport::ScriptedForms::Step TypePassword(PasswordEntry& seen,
                                              std::optional<QString> typed = {}) {
    return [&seen, typed](QDialog&) {
        // The dialog's state is recorded before typing, so offered is what the dialog put in the
        // edit itself.
        seen = {PasswordDlg->Password->text(),
                PasswordDlg->Password->echoMode() == QLineEdit::Password,
                PasswordDlg->LabelInfo->text()};
        if (typed)
            PasswordDlg->Password->setText(*typed);
        PasswordDlg->OKBtn->click();
    };
}

// The window on a line of simulated devices, with the default passwords of
// the installed Ombrel.ini, the two dialogs, scripted forms and fast waits.
struct ServicesLine {
    ProgramLine line;
    testsupport::ScriptedForms forms;
    std::unique_ptr<TPasswordDlg> passwordDlg;
    std::unique_ptr<TChangePassDialog> changePassDialog;

    // The wait variable is set before Start, and the destructor removes it so it does not leak
    // into later tests. Ombrel.ini is written into the data folder before Start, so the window
    // starts with the defaults 58203917 and 5183.
    ServicesLine() {
        setenv("OMBREL_FAST_WAITS", "1", 1);
        testsupport::WriteFile(
            line.dataFolder() + "Ombrel.ini",
            "[Options]\r\nAdmin_Password_8=58203917\r\nAdmin_Password_4=5183\r\n");
        line.Start();
        // The change-password dialog gets the started form as its parent, so it can only be made
        // after Start.
        changePassDialog = std::make_unique<TChangePassDialog>(&line.form());
        passwordDlg = std::make_unique<TPasswordDlg>();
        // The combo is filled by hand. The tests treat index 0 as on and index 1 as off.
        page().TcmbxProtectState->addItems({"Включена", "Отключена"});
    }
    ~ServicesLine() { unsetenv("OMBREL_FAST_WAITS"); }

    // The optional set callback adjusts the new simulated device by its index before any test step
    // runs.
    std::size_t Add(const hartsim::DeviceProfile& p,
                    const std::function<void(hartsim::Device&)>& set = {}) {
        const std::size_t index = line.Add(p);
        if (set)
            line.sim().WithDevice(index, set);
        return index;
    }
    TSpecificPage& page() { return *line.form().SpecificPage(); }
    // The device's line selected, with an empty log and no box.
    void Select(uint8_t address) {
        // The device is identified first and then its line is selected. Both must succeed, or the
        // test stops.
        ASSERT_TRUE(line.Identify(address));
        ASSERT_TRUE(line.Select(address));
        // The simulator log, the box record and the list of shown forms are cleared after
        // selecting, so each check sees only what the next press produced.
        line.sim().Log().Clear();
        line.boxes().Clear();
        forms.shown.clear();
    }
    // A box counts only when its text matches exactly. Captions are checked separately through
    // Last().
    bool Shown(const QString& text) {
        for (const MessageBoxRequest& r : line.boxes().Shown())
            if (r.text == text)
                return true;
        return false;
    }
    // The user's pick in the protect-state combo.
    void PickProtectState(int item) {
        // setCurrentIndex does not emit activated in Qt, so the signal is emitted by hand to run
        // the page's handler as a user pick would.
        page().TcmbxProtectState->setCurrentIndex(item);
        emit page().TcmbxProtectState->activated(item);
    }
};

// Truncates to at most n commands and leaves a shorter list unchanged. This keeps the trailing
// page read out of the comparison.
std::vector<int> Prefix(std::vector<int> commands, std::size_t n) {
    commands.resize(std::min(n, commands.size()));
    return commands;
}

const QString kResetDone = "Восстановление заводских параметров прошло успешно.";

TEST(SpecificServices, FactoryReset) {
    ServicesLine s;
    // There is one device of each family from the decision table: Guard (0xF962), Password
    // (0xE330) and Plain (0xE19A).
    s.Add(testsupport::TypeProfile(12, 0xF962));
    s.Add(testsupport::TypeProfile(10, 0xE330));
    const std::size_t plain = s.Add(testsupport::TypeProfile(4, 0xE19A));

    // Cancel on the first question: nothing, even without a selected device.
    s.line.boxes().Answer(IDCANCEL);
    // The cancel answer is queued before the click, so the first question is answered with it. The
    // single box counted is that question.
    s.page().TsbResetToFactorySettings->click();
    EXPECT_TRUE(s.line.Commands().empty());
    EXPECT_EQ(s.line.boxes().Count(), 1u);

    // 0xF962: command 136 with the guard, the wait, command 0 at the address
    // the spin shows; no 7, 38 or more-status check; the page read again.
    s.Select(12);
    EXPECT_EQ(s.line.form().RzSpinPollingAddress->value(), 12);
    // Elapsed time is measured around the click: even with the fast waits, the reset must still
    // wait at least 3000 ms.
    uint64_t start = platform::MonotonicMs();
    s.page().TsbResetToFactorySettings->click();
    EXPECT_GE(platform::MonotonicMs() - start, 3000u);
    EXPECT_EQ(Prefix(s.line.Commands(), 3), (std::vector<int>{136, 0, 192}));
    ASSERT_EQ(RequestsOf(s.line.sim(), 136).size(), 1u);
    // For this family, command 136 carries only the guard byte.
    EXPECT_EQ(RequestsOf(s.line.sim(), 136)[0].data,
              (std::vector<uint8_t>{ombrel::kFactoryGuardF962}));
    EXPECT_TRUE(s.Shown(kResetDone));
    EXPECT_EQ(s.line.form().RzSpinPollingAddress->value(), 12);

    // 0xE330 with the password dialog cancelled: nothing sent, no message.
    s.Select(10);
    s.page().TsbResetToFactorySettings->click();
    // Only the password dialog was shown. The one box is the first question, and nothing was sent.
    EXPECT_EQ(s.forms.shown, (std::vector<QString>{"PasswordDlg"}));
    EXPECT_TRUE(s.line.Commands().empty());
    EXPECT_EQ(s.line.boxes().Count(), 1u);
    // The button is enabled again and the exchange is no longer busy, so after a cancel the next
    // press can run.
    EXPECT_TRUE(s.page().TsbResetToFactorySettings->isEnabled());
    EXPECT_EQ(s.line.state().ExchangeBusy(), 0);

    // A plain device: both steps, the wait, 7, 0 and 38, then the read.
    s.Select(4);
    s.page().TsbResetToFactorySettings->click();
    // The plain procedure sends command 136 twice, one per step, before 7, 0 and 38.
    EXPECT_EQ(Prefix(s.line.Commands(), 5), (std::vector<int>{136, 136, 7, 0, 38}));
    EXPECT_TRUE(s.Shown(kResetDone));
    // The simulated device counted exactly one reset.
    EXPECT_EQ(s.line.sim().WithDevice(plain, [](hartsim::Device& d) { return d.factory.resets; }),
              1u);

    // The device refuses: its error, the wait all the same, nothing more.
    hartsim::Fault refuse;
    refuse.command = 136;
    refuse.responseCodes = {7};
    s.line.sim().AddFault(plain, refuse);
    s.Select(4);
    start = platform::MonotonicMs();
    s.page().TsbResetToFactorySettings->click();
    // The 3000 ms wait still happens after the refusal.
    EXPECT_GE(platform::MonotonicMs() - start, 3000u);
    EXPECT_EQ(s.line.Commands(), (std::vector<int>{136}));
    // The error box's caption names the refused command.
    EXPECT_EQ(s.line.boxes().Last().caption, "Внимание! Ошибка в команде 136.");
    EXPECT_FALSE(s.Shown(kResetDone));
    EXPECT_TRUE(s.page().TsbResetToFactorySettings->isEnabled());
}

TEST(SpecificServices, FactoryWriteByFamily) {
    ServicesLine s;
    const std::size_t guarded = s.Add(testsupport::TypeProfile(12, 0xF962));
    // The device's password 0x5183 matches the 4-digit default written into Ombrel.ini.
    const std::size_t password = s.Add(testsupport::TypeProfile(10, 0xE330),
                                       [](hartsim::Device& d) { d.factory.password = 0x5183; });

    s.Select(12);
    // The slot is called directly, not through a button click.
    s.page().TsbWriteFactorySettingsClick();
    ASSERT_EQ(RequestsOf(s.line.sim(), 123).size(), 1u);
    // For the guarded type, command 123 carries only the guard byte.
    EXPECT_EQ(RequestsOf(s.line.sim(), 123)[0].data,
              (std::vector<uint8_t>{ombrel::kFactoryGuardF962}));
    EXPECT_EQ(s.line.sim().WithDevice(
                  guarded, [](hartsim::Device& d) { return d.maker122.factoryParameterWrites; }),
              1u);
    EXPECT_TRUE(s.Shown("Запись заводских параметров прошла успешно."));

    // The 4-digit default, offered masked, goes out as its 16-bit value.
    s.Select(10);
    PasswordEntry seen;
    // The step is queued before the click, so it runs when the password dialog opens.
    s.forms.script.push_back(TypePassword(seen));
    s.page().TsbWriteFactorySettingsClick();
    EXPECT_EQ(seen.offered, "5183");
    EXPECT_TRUE(seen.masked);
    EXPECT_TRUE(seen.prompt.endsWith("(1...4 цифр)."));
    ASSERT_FALSE(RequestsOf(s.line.sim(), 123).empty());
    // The 4-digit default 0x51830000 is reduced to 0x5183 and sent high byte first.
    EXPECT_EQ(RequestsOf(s.line.sim(), 123)[0].data, (std::vector<uint8_t>{0x51, 0x83}));
    EXPECT_EQ(
        s.line.sim().WithDevice(password, [](hartsim::Device& d) { return d.factory.writes; }), 1u);
    EXPECT_TRUE(s.Shown("Запись заводских параметров прошла успешно."));
}

TEST(SpecificServices, WriteProtection) {
    ServicesLine s;
    const std::size_t device = s.Add(testsupport::TypeProfile(10, 0xE330));
    // A shorthand that runs f on this device inside the simulator and returns its result.
    auto sim = [&](auto f) { return s.line.sim().WithDevice(device, f); };
    s.Select(10);
    // A pick of the item shown changes nothing: no dialog, no box, nothing
    // sent, the list as it was.
    auto pickShown = [&](int item) {
        s.line.sim().Log().Clear();
        s.line.boxes().Clear();
        s.forms.shown.clear();
        s.PickProtectState(item);
        EXPECT_TRUE(s.forms.shown.empty()) << item;
        EXPECT_EQ(s.line.boxes().Count(), 0u) << item;
        EXPECT_TRUE(s.line.Commands().empty()) << item;
        EXPECT_EQ(s.page().TcmbxProtectState->currentIndex(), item);
    };
    // After the read, the device reports protection as off, so the combo shows index 1.
    s.page().TsbDeviceParametersReadParametresSpecificClick();
    ASSERT_EQ(s.page().TcmbxProtectState->currentIndex(), 1);
    pickShown(1);

    // On, with the warning cancelled: nothing sent, "Отключена" again.
    s.line.boxes().Answer(IDCANCEL);
    s.PickProtectState(0);
    EXPECT_TRUE(RequestsOf(s.line.sim(), 162).empty());
    EXPECT_EQ(s.page().TcmbxProtectState->currentIndex(), 1);

    // On, confirmed: state 1 with the password 0.
    s.PickProtectState(0);
    ASSERT_EQ(RequestsOf(s.line.sim(), 162).size(), 1u);
    // The data is the state byte 1 followed by a two-byte password of zero.
    EXPECT_EQ(RequestsOf(s.line.sim(), 162)[0].data, (std::vector<uint8_t>{1, 0, 0}));
    EXPECT_TRUE(s.Shown("Защита включена."));
    EXPECT_TRUE(sim([](hartsim::Device& d) { return d.maker138.writeProtected; }));
    EXPECT_EQ(s.page().TcmbxProtectState->currentIndex(), 0);
    pickShown(0);

    // Off: a bad entry is refused in the dialog and nothing is sent; a wrong
    // password is the device's refusal; the right one switches it off. The
    // frame's one port serves the dialog's command (no guard warning).
    sim([](hartsim::Device& d) { d.maker138.hartPassword = 0x5183; });
    s.line.sim().Log().Clear();
    s.line.boxes().Clear();
    // "12G4" is refused on OK with an error box. The dialog stays open, so Cancel closes it. One
    // box in total, and the combo stays on index 0.
    s.forms.script.push_back([](QDialog&) {
        PasswordDlg->Password->setText("12G4");
        PasswordDlg->OKBtn->click();
        PasswordDlg->CancelBtn->click();
    });
    s.PickProtectState(1);
    EXPECT_TRUE(RequestsOf(s.line.sim(), 162).empty());
    ASSERT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(s.line.boxes().Last().text, "Неверные данные в выделенном поле.");
    EXPECT_EQ(s.line.boxes().Last().caption, "Ошибка");
    EXPECT_EQ(s.page().TcmbxProtectState->currentIndex(), 0);

    PasswordEntry seen;
    // "1111" goes out as state 0 followed by 0x11 0x11. The device expects 0x5183, so it refuses
    // with its own error.
    s.forms.script.push_back(TypePassword(seen, "1111"));
    s.PickProtectState(1);
    ASSERT_EQ(RequestsOf(s.line.sim(), 162).size(), 1u);
    EXPECT_EQ(RequestsOf(s.line.sim(), 162)[0].data, (std::vector<uint8_t>{0, 0x11, 0x11}));
    EXPECT_EQ(s.line.boxes().Last().caption, "Внимание! Ошибка в команде 162.");
    EXPECT_EQ(s.page().TcmbxProtectState->currentIndex(), 0);
    EXPECT_TRUE(sim([](hartsim::Device& d) { return d.maker138.writeProtected; }));

    // Nothing is typed, so the offered default 5183 is sent, and the device accepts it.
    s.forms.script.push_back(TypePassword(seen));
    s.PickProtectState(1);
    EXPECT_EQ(RequestsOf(s.line.sim(), 162).back().data, (std::vector<uint8_t>{0, 0x51, 0x83}));
    EXPECT_TRUE(s.Shown("Защита отключена."));
    EXPECT_FALSE(s.Shown("Идет обмен с прибором. Дождитесь окончания или завершите обмен."));
    EXPECT_FALSE(sim([](hartsim::Device& d) { return d.maker138.writeProtected; }));
    EXPECT_EQ(s.page().TcmbxProtectState->currentIndex(), 1);
    // After a success, the dialog's edit holds the default again for the next use.
    EXPECT_EQ(PasswordDlg->Password->text(), "5183"); // the default again
    EXPECT_EQ(s.line.state().ExchangeBusy(), 0);
}

// The dialog's two edits, the present and the new password; a new password
// that is no number of hexadecimal digits stays in the dialog; a device
// without the password commands is sent nothing.
TEST(SpecificServices, AdministratorPasswordChange) {
    ServicesLine s;
    const std::size_t device = s.Add(testsupport::TypeProfile(10, 0xE330),
                                     [](hartsim::Device& d) { d.maker138.hartPassword = 0x5183; });
    // This device is sent nothing by the password change, as checked at the end.
    s.Add(testsupport::TypeProfile(5, 0xE0CB, 1));
    // Builds a step that types the new password and presses Change.
    auto change = [&](const QString& fresh) {
        return [fresh](QDialog&) {
            ChangePassDialog->TedaNewPass->setText(fresh);
            ChangePassDialog->ButtonChange->click();
        };
    };
    // The dialog has exactly two line edits, in this order.
    const QList<QLineEdit*> edits = ChangePassDialog->findChildren<QLineEdit*>();
    EXPECT_EQ(edits, (QList<QLineEdit*>{ChangePassDialog->TedaCurrnetPass,
                                        ChangePassDialog->TedaNewPass}));

    s.Select(10);
    // Both attempts happen in one dialog: the refused "12G4" keeps it open with no command 163
    // sent, and the "1234" after it goes through.
    s.forms.script.push_back([&](QDialog& dialog) {
        EXPECT_EQ(ChangePassDialog->TedaCurrnetPass->text(), "5183");
        EXPECT_EQ(ChangePassDialog->TedaNewPass->text(), "5183");
        change("12G4")(dialog);
        EXPECT_TRUE(RequestsOf(s.line.sim(), 163).empty());
        EXPECT_EQ(s.line.boxes().Last().text, "Неверные данные в выделенном поле.");
        change("1234")(dialog);
    });
    s.page().TsbChangePassAdmin->click();
    ASSERT_EQ(RequestsOf(s.line.sim(), 163).size(), 1u);
    EXPECT_EQ(RequestsOf(s.line.sim(), 163)[0].data,
              (std::vector<uint8_t>{0x51, 0x83, 0x12, 0x34}));
    EXPECT_TRUE(s.Shown("Пароль успешно изменен."));
    EXPECT_EQ(s.line.boxes().Count(), 2u); // the refusal and the success
    EXPECT_EQ(
        s.line.sim().WithDevice(device, [](hartsim::Device& d) { return d.maker138.hartPassword; }),
        0x1234u);

    s.Select(5);
    s.forms.script.push_back(change("1234"));
    s.page().TsbChangePassAdmin->click();
    // The dialog does open for the second device, but no command 163 reaches it.
    EXPECT_EQ(s.forms.shown, (std::vector<QString>{"ChangePassDialog"}));
    EXPECT_TRUE(RequestsOf(s.line.sim(), 163).empty());
    EXPECT_FALSE(s.Shown("Пароль успешно изменен."));
}

// ------------------------------------------------ cold-junction calibration

void SetPv(hartsim::Device& d, float value) {
    // Sets the measurement that assignment 0 points at, which is the value the calibration's
    // readings return.
    d.universal.measurements[d.common.assignments[0]].value = value;
}

float Rc0Of(const std::vector<uint8_t>& block) {
    uint8_t raw[28]{};
    // The first 28 bytes are copied, so the block must hold at least 28.
    std::copy_n(block.begin(), 28, raw);
    return ombrel::BlockRc0(raw);
}

// 0xE30D: block 4 (the input type), block 5, six readings, block 5 written
// with Rc0 corrected; only a mean within -10 to 10 is written.
TEST(SpecificServices, ColdJunctionCalibration) {
    ServicesLine s;
    const std::size_t device = s.Add(testsupport::TypeProfile(3, 0xE30D), [](hartsim::Device& d) {
        // Block 4 starts with the thermocouple input code. Block 5 gets Rc0 = 100.
        d.maker122.coefficientBlocks[4] = {ombrel::kThermocoupleInput};
        uint8_t block[28]{};
        ombrel::SetBlockRc0(block, 100.0f);
        d.maker122.coefficientBlocks[5].assign(block, block + 28);
    });
    auto sim = [&](auto f) { return s.line.sim().WithDevice(device, f); };
    // Blocks 4 and 5 are read with 125, then six readings with command 1.
    const std::vector<int> readings = {125, 125, 1, 1, 1, 1, 1, 1};
    struct Case {
        float pv;
        bool written;
    };
    const Case cases[] = {
        {10.0f, true}, {10.001f, false}, {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const Case& c : cases) {
        // PV is set before each run, so all six readings equal it and so does their mean.
        sim([&](hartsim::Device& d) { SetPv(d, c.pv); });
        // Rc0 is read afresh each time, because an accepted row changes it for the next one. The
        // first row takes 100 to 103.9.
        const float before =
            sim([](hartsim::Device& d) { return Rc0Of(d.maker122.coefficientBlocks[5]); });
        s.Select(3);
        s.page().TspbCalibrationKXCStart->click();
        std::vector<int> expected = readings;
        if (c.written)
            expected.push_back(126);
        EXPECT_EQ(s.line.Commands(), expected) << c.pv;
        EXPECT_EQ(s.Shown("Калибровка прошла успешно."), c.written) << c.pv;
        EXPECT_EQ(s.Shown("Ошибка! Калибровка невозможна."), !c.written) << c.pv;
        const float after =
            sim([](hartsim::Device& d) { return Rc0Of(d.maker122.coefficientBlocks[5]); });
        EXPECT_EQ(after, c.written ? ombrel::KxcCorrected(before, c.pv) : before) << c.pv;
        // Start is visible again and Stop is hidden after each run, written or not.
        EXPECT_TRUE(s.page().TspbCalibrationKXCStart->isVisibleTo(&s.page()));
        EXPECT_FALSE(s.page().TspbCalibrationKXCStop->isVisibleTo(&s.page()));
    }

    // A two-wire RTD input: the message, no readings.
    sim([](hartsim::Device& d) { d.maker122.coefficientBlocks[4] = {7}; });
    s.Select(3);
    s.page().TspbCalibrationKXCStart->click();
    EXPECT_EQ(s.line.Commands(), (std::vector<int>{125}));
    EXPECT_TRUE(s.Shown("Калибровка установленного типа датчика невозможна."));

    // Stopped during the readings: no write, no box beyond the prompt.
    sim([](hartsim::Device& d) {
        d.maker122.coefficientBlocks[4] = {ombrel::kThermocoupleInput};
        SetPv(d, 1.0f);
    });
    s.Select(3);
    QProgressBar* bar = s.line.form().TProgressBarExchange;
    // Stop is pressed from inside the exchange when the progress bar reaches 4. The click returns
    // only after the procedure ends, and the handler is then disconnected.
    auto stop = QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        if (value == 4)
            s.page().TspbCalibrationKXCStop->click();
    });
    s.page().TspbCalibrationKXCStart->click();
    QObject::disconnect(stop);
    const std::vector<int> sent = s.line.Commands();
    // Fewer than all eight commands were sent.
    EXPECT_LT(sent.size(), readings.size());
    EXPECT_TRUE(RequestsOf(s.line.sim(), 126).empty());
    EXPECT_EQ(s.line.boxes().Count(), 1u); // the 0 °C prompt only
    EXPECT_TRUE(s.page().TspbCalibrationKXCStart->isEnabled());
    EXPECT_EQ(s.line.state().ExchangeBusy(), 0);
}

// The LUMQ form: the coefficient corrected, every other value written back
// as the device reported it (value 4 included).
TEST(SpecificServices, ColdJunctionCalibrationLumq) {
    ServicesLine s;
    const std::size_t device = s.Add(testsupport::TypeProfile(6, 0xE30E), [](hartsim::Device& d) {
        d.maker122.sensorType = ombrel::kThermocoupleInput;
        // Coefficient 3 holds an arbitrary word and coefficient 5 holds 200 as a float word, the
        // value the correction starts from.
        d.maker122.coefficients[3] = 0xDEADBEEF;
        d.maker122.coefficients[5] = ombrel::FloatAsWord(200.0f);
        SetPv(d, -2.0f);
    });
    const auto before =
        s.line.sim().WithDevice(device, [](hartsim::Device& d) { return d.maker122.coefficients; });
    s.Select(6);
    s.page().TspbCalibrationKXCStart->click();
    // The LUMQ form reads with 14 instead of reading block 5, then takes six readings and writes
    // with 126.
    EXPECT_EQ(s.line.Commands(), (std::vector<int>{125, 14, 1, 1, 1, 1, 1, 1, 126}));
    const auto after =
        s.line.sim().WithDevice(device, [](hartsim::Device& d) { return d.maker122.coefficients; });
    for (std::size_t i = 0; i < 9; ++i) {
        // Every coefficient except the corrected one must come back exactly as it was before the
        // write.
        if (i != ombrel::kKxcCoefficient) {
            EXPECT_EQ(after[i], before[i]) << i;
        }
    }
    EXPECT_EQ(ombrel::WordAsFloat(after[ombrel::kKxcCoefficient]),
              ombrel::KxcCorrected(200.0f, -2.0f));
    EXPECT_TRUE(s.Shown("Калибровка прошла успешно."));
}

TEST(SpecificServices, IndicationTest) {
    ServicesLine s;
    s.Add(testsupport::TypeProfile(8, 0xE0E7, 3, 2));
    s.Add(testsupport::TypeProfile(1, 0xE0CA));
    struct Case {
        uint8_t address;
        std::vector<int> commands;
    };
    // 0xE0E7 runs the test with command 72 and 0xE0CA with command 144.
    const Case cases[] = {{8, {72}}, {1, {144}}};
    for (const Case& c : cases) {
        s.Select(c.address);
        s.page().TspbTestIndication->click();
        EXPECT_EQ(s.line.Commands(), c.commands) << int(c.address);
        EXPECT_TRUE(s.Shown("Тестирование индикации запущено успешно."));
        if (c.commands[0] == 72) {
            // Command 72's single data byte is checked as 2.
            EXPECT_EQ(RequestsOf(s.line.sim(), 72).at(0).data, (std::vector<uint8_t>{2}));
        }
    }
}

// ------------------------------------------------ a port that does not open

// The trims, the factory procedures, the cold-junction calibration and the
// indication test end without a message when the port does not open; the
// page's read and the peak reset report the port's error.
TEST(SpecificServices, PortThatDoesNotOpen) {
    ServicesLine s;
    s.Add(testsupport::TypeProfile(5, 0xE0CB, 2));
    s.Add(testsupport::TypeProfile(3, 0xE30D));
    TParametersPage& parameters = *s.line.form().ParametersPage();
    const QString question = "Вы действительно хотите восстановить заводские параметры?";
    const QString portError = "COM-порт занят другой программой или не существует.";
    struct Row {
        const char* action;
        uint8_t address;
        std::function<void()> press;
        std::vector<QString> boxes;
    };
    // Only the factory reset shows a box before the port is opened, namely its question. The page
    // read and the peak reset report the port's error. The rest end silently.
    const Row rows[] = {
        {"zero trim", 5, [&] { parameters.TsbSetPrimaryVariableZeroClick(); }, {}},
        {"trim reset", 5, [&] { s.page().TbtnResetDeviceVariableTrimClick(); }, {}},
        {"factory reset", 5, [&] { s.page().TsbResetToFactorySettingsClick(); }, {question}},
        {"factory write", 5, [&] { s.page().TsbWriteFactorySettingsClick(); }, {}},
        {"cold-junction calibration", 3, [&] { s.page().TspbCalibrationKXCStartClick(); }, {}},
        {"indication test", 5, [&] { s.page().TspbTestIndicationClick(); }, {}},
        {"Specific page read",
         5,
         [&] { s.page().TsbDeviceParametersReadParametresSpecificClick(); },
         {portError}},
        {"peak reset", 5, [&] { parameters.TsbResetConversionRangePeaksClick(); }, {portError}},
    };
    // The working port is kept, so each row can identify and select on it before switching to a
    // path that does not exist.
    const QString port = s.line.form().TcmbHARTPortName->currentText();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.action);
        s.line.SelectPort(port);
        s.Select(r.address);
        s.line.SelectPort(QString::fromStdString(s.line.dataFolder() + "no-port"));
        r.press();
        std::vector<QString> shown;
        for (const MessageBoxRequest& box : s.line.boxes().Shown())
            shown.push_back(box.text);
        EXPECT_EQ(shown, r.boxes);
        // No request at all reached the simulator, and the exchange is left not busy.
        EXPECT_TRUE(s.line.sim().Requests().empty());
        EXPECT_EQ(s.line.state().ExchangeBusy(), 0);
    }
}

} // namespace
