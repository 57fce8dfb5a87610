// The Parameters page's peak reset and resistance checks.
#include "ParametersPage.h"
#include "PasswordDialog.h"
#include "ResistanceChecks.h"

#include "ProgramLine.h"
#include "ScriptedForms.h"
#include "TempDir.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using testsupport::ProgramLine;
using testsupport::RequestsOf;

namespace {

// Tests the Parameters page's resistance-range check and its peak-reset service on a simulated
// HART line. The range check is a plain function of the typed text and an upper bound; partial or
// non-numeric entries such as "-", "", "12,5" or "nan" are not flagged. The peak-reset test puts
// the admin password in the ini file and scripts the password dialog to confirm it. It then checks
// that command 177 carries the password before 176 reads the peaks back, and that a device type
// without peaks gets no command and no dialog. The edit test emits textEdited by hand, so user
// typing is told apart from values a read sets.
TEST(ResistanceChecks, Bounds) {
    struct Case {
        const char* text;
        double upper;
        bool outside;
    };
    // "100" and "0" sit on the line bounds and pass, while "100.5" and "-0.1" fall just outside;
    // "1e3" is read as 1000 and flagged.
    const Case cases[] = {
        {"100", ombrel::kLineResistanceMax, false},  {"0", ombrel::kLineResistanceMax, false},
        {"100.5", ombrel::kLineResistanceMax, true}, {"-0.1", ombrel::kLineResistanceMax, true},
        {"1e3", ombrel::kLineResistanceMax, true},   {"120", ombrel::kRc0ResistanceMax, false},
        {"120.01", ombrel::kRc0ResistanceMax, true}, {"-", ombrel::kLineResistanceMax, false},
        {"", ombrel::kLineResistanceMax, false},     {"1.", ombrel::kLineResistanceMax, false},
        {"12,5", ombrel::kLineResistanceMax, false}, {"nan", ombrel::kLineResistanceMax, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ombrel::ResistanceOutOfRange(c.text, c.upper), c.outside) << c.text;
}

// Command 177 with the 16-bit password, then 176 fills the peak edits; a
// device without user peaks is sent nothing and asked no password.
TEST(ParametersServices, PeakReset) {
    ProgramLine line;
    // The ini value 5183 matches the device's password 0x5183, and command 177 sends it as the two
    // bytes 0x51, 0x83.
    testsupport::WriteFile(line.dataFolder() + "Ombrel.ini",
                           "[Options]\r\nAdmin_Password_4=5183\r\n");
    line.Start();
    TPasswordDlg passwordDlg;
    testsupport::ScriptedForms forms;
    // Address 8 is a 0xE0E7 of device revision 3 and hardware 2, which has user peaks; address 10
    // is a 0xE330, which has none.
    const std::size_t peaks = line.Add(testsupport::TypeProfile(8, 0xE0E7, 3, 2));
    line.sim().WithDevice(peaks, [](hartsim::Device& d) {
        d.maker138.adminPassword = 0x5183;
        d.maker138.overrange.assign(7, 0x41200000); // 10.0
    });
    line.Add(testsupport::TypeProfile(10, 0xE330));
    TParametersPage& page = *line.form().ParametersPage();

    ASSERT_TRUE(line.Identify(8));
    line.sim().Log().Clear();
    // The edit gets a non-zero value first, so the "0.0" checked later must come from the 176
    // read.
    page.TedaTempDeviceUp->setText("10.0");
    // The script clicks OK as soon as the password dialog opens, so the button click below returns
    // only after the exchange ends.
    forms.script.push_back([](QDialog&) { PasswordDlg->OKBtn->click(); });
    page.TsbResetConversionRangePeaks->click();
    EXPECT_EQ(line.Commands(), (std::vector<int>{177, 176}));
    EXPECT_EQ(RequestsOf(line.sim(), 177).at(0).data, (std::vector<uint8_t>{0x51, 0x83}));
    EXPECT_EQ(line.boxes().Last().text, "Сброс пиков диапазона преобразования, прошло успешно.");
    EXPECT_EQ(page.TedaPressureSensorDown->text(), "0.000");
    EXPECT_EQ(page.TedaTempDeviceUp->text(), "0.0");
    EXPECT_TRUE(page.TsbResetConversionRangePeaks->isEnabled());

    ASSERT_TRUE(line.Identify(10));
    line.sim().Log().Clear();
    forms.shown.clear();
    page.TsbResetConversionRangePeaks->click();
    // With no peaks, the click must send nothing, show no dialog and leave the busy flag at 0.
    EXPECT_TRUE(line.Commands().empty());
    EXPECT_TRUE(forms.shown.empty());
    EXPECT_TRUE(page.TsbResetConversionRangePeaks->isEnabled());
    EXPECT_EQ(line.state().ExchangeBusy(), 0);
}

// The check reacts to the user's typing: an entry out of range gives the
// message and "0"; a value that a read shows stays as read.
TEST(ParametersServices, ResistanceEdits) {
    ProgramLine line;
    line.Start();
    TParametersPage& page = *line.form().ParametersPage();
    const QString lineMessage = "Сопротивление линии должно быть в диапазоне 0..100 Ом.";
    struct Case {
        QLineEdit* edit;
        const char* typed;
        const char* shown;
        QString message;
    };
    const Case cases[] = {
        {page.TedaWireImpedance, "100", "100", {}},
        {page.TedaWireImpedance, "100.5", "0", lineMessage},
        {page.TedaWireImpedance, "-", "-", {}},
        {page.TedaRc0Impedance, "120.5", "0",
         "Сопротивление Rc0 должно быть в диапазоне 0..120 Ом."},
    };
    for (const Case& c : cases) {
        line.boxes().Clear();
        c.edit->setText(c.typed);
        // setText does not emit textEdited, so the signal is emitted here to act as typing; the
        // range check runs only on that signal.
        emit c.edit->textEdited(c.typed);
        EXPECT_EQ(c.edit->text(), c.shown) << c.typed;
        if (c.message.isEmpty()) {
            EXPECT_EQ(line.boxes().Count(), 0u) << c.typed;
        } else {
            ASSERT_EQ(line.boxes().Count(), 1u) << c.typed;
            EXPECT_EQ(line.boxes().Last().text, c.message);
            EXPECT_EQ(line.boxes().Last().caption, "Ошибка");
        }
    }
    line.boxes().Clear();
    // No textEdited is emitted here, so a value above 100 stays and no message box appears.
    page.TedaWireImpedance->setText("150"); // as a read shows it
    EXPECT_EQ(page.TedaWireImpedance->text(), "150");
    EXPECT_EQ(line.boxes().Count(), 0u);
}

} // namespace
