// Serial-number writing (service mode): the dialog, its limits, the write
// with the new identification, the labels and the saved settings, end to end
// with the real library and a simulated device.
#include "DeviceInformationPage.h"
#include "ProgramLine.h"

#include "UnitSerialNo.h"

#include "platform/Ini.h"
#include "platform/Paths.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

using testsupport::ProgramLine;

namespace {

const QStringList kService = {"/tun"};

hartsim::DeviceProfile Device(uint16_t type = 0xE19A) {
    hartsim::DeviceProfile p;
    p.pollingAddress = 1;
    p.expandedType = type;
    p.deviceId = 0x000777;
    return p;
}

uint32_t DeviceId(ProgramLine& line, std::size_t device) {
    return line.sim().WithDevice(device, [](hartsim::Device& d) { return d.profile.deviceId; });
}

void DoubleClick(QWidget* widget) {
    const QPointF at(2, 2);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &click);
}

// A line with the serial-number dialog (created after the main window, as
// the program does) and one device selected.
struct SerialLine {
    ProgramLine line;
    std::size_t device = 0;
    std::unique_ptr<TfrmSerialNo> dialog;

    explicit SerialLine(const QStringList& arguments = kService, uint16_t type = 0xE19A) {
        device = line.Add(Device(type));
        line.Start(arguments);
        dialog = std::make_unique<TfrmSerialNo>();
        line.Identify(1);
        line.sim().Log().Clear();
    }
    ~SerialLine() { dialog.reset(); }

    // Opens the dialog (without a modal loop), types the text, presses OK.
    void Enter(const QString& text) {
        dialog->show();
        dialog->edSerialNo->setText(text);
        dialog->btnOK->click();
    }
};

// The double click opens the dialog only in service mode, on one of the
// maker's devices that is not 0xF962.
TEST(SerialNumberTest, DoubleClickOpensTheDialogOnlyWhereAllowed) {
    struct Case {
        const char* name;
        QStringList arguments;
        uint16_t type;
        bool opens;
    } const cases[] = {
        {"service mode", kService, 0xE19A, true},
        {"without /tun", {}, 0xE19A, false},
        {"0xF962", kService, 0xF962, false},
        {"another maker's device", kService, 0x1234, false},
    };
    for (const Case& c : cases) {
        SerialLine s(c.arguments, c.type);
        bool opened = false;
        QTimer::singleShot(0, [&] {
            opened = s.dialog->isVisible();
            if (opened)
                s.dialog->btnCancel->click();
        });
        DoubleClick(s.line.form().DeviceInformationPage()->TlblDevInfoSerialNumberValue);
        QCoreApplication::processEvents();
        EXPECT_EQ(opened, c.opens) << c.name;
        EXPECT_FALSE(s.dialog->isVisible()) << c.name;
        EXPECT_TRUE(s.line.sim().Requests().empty()) << c.name;
    }
}

// 0 and 16777215 are written; outside the range and a text that is no
// number are refused with their boxes before anything is sent or kept.
TEST(SerialNumberTest, Limits) {
    SerialLine s;
    ProgramLineAccess& state = s.line.state();
    struct Case {
        QString typed;
        QString box; // empty: written
    } const cases[] = {
        {"0", {}},
        {"16777215", {}},
        {"16777216", "Новый заводской номер должен лежать в пределах 0...16777215!"},
        {"-1", "Новый заводской номер должен лежать в пределах 0...16777215!"},
        {"12a", "Новый заводской номер не является целым десятичным числом!"},
    };
    for (const Case& c : cases) {
        state.SerialNoStart() = 77;
        s.line.boxes().Clear();
        s.line.sim().Log().Clear();
        s.Enter(c.typed);
        ASSERT_EQ(s.line.boxes().Count(), 1u) << c.typed.toStdString();
        const MessageBoxRequest& box = s.line.boxes().Last();
        EXPECT_EQ(box.owner, nullptr);
        if (c.box.isEmpty()) {
            EXPECT_EQ(box.text, "Новый заводской номер успешно записан в прибор!");
            EXPECT_EQ(box.caption, "Внимание!");
            EXPECT_EQ(box.type, MB_OK | MB_ICONINFORMATION);
            EXPECT_EQ(DeviceId(s.line, s.device), c.typed.toUInt());
            EXPECT_EQ(state.SerialNoStart(), c.typed.toInt());
            EXPECT_FALSE(s.dialog->isVisible());
        } else {
            EXPECT_EQ(box.text, c.box);
            EXPECT_EQ(box.caption, "Ошибка!");
            EXPECT_EQ(box.type, MB_OK | MB_ICONERROR);
            EXPECT_TRUE(s.line.sim().Requests().empty());
            EXPECT_EQ(state.SerialNoStart(), 77);
            EXPECT_TRUE(s.dialog->isVisible());
            s.dialog->btnCancel->click();
        }
        EXPECT_EQ(state.ExchangeBusy(), 0);
    }
}

// The write: command 124 with the number, the device identified anew (the
// next command reaches it by its new identifier), both labels rewritten;
// with the count-up ticked the next number is offered; a failed write shows
// its error, keeps the dialog open and the number.
TEST(SerialNumberTest, WriteCountsUpAndReportsAFailure) {
    SerialLine s;
    ProgramLineAccess& state = s.line.state();
    TTMainForm& form = s.line.form();
    state.SerialNoStart() = 1234;
    state.SerialNoAuto() = 0;
    s.dialog->show();
    EXPECT_EQ(s.dialog->edSerialNo->text(), "1234");
    EXPECT_FALSE(s.dialog->chbAutoInc->isChecked());
    s.dialog->chbAutoInc->click();
    EXPECT_EQ(state.SerialNoAuto(), 1);
    s.dialog->btnOK->click();

    const std::vector<hartsim::LoggedRequest> sent = s.line.sim().Requests();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].number, 124);
    EXPECT_EQ(sent[0].data, (std::vector<uint8_t>{0x00, 0x04, 0xD2}));
    EXPECT_EQ(sent[1].number, 0);
    EXPECT_EQ(DeviceId(s.line, s.device), 1234u);
    const QString label = "0001234     ( 0004D2 HEX )";
    EXPECT_EQ(form.TlblSerialNumberValue->text(), label);
    EXPECT_EQ(form.DeviceInformationPage()->TlblDevInfoSerialNumberValue->text(), label);
    const uint8_t* id = state.Device(1).FUniqueIdentifier.deviceId;
    EXPECT_EQ((std::vector<uint8_t>{id[0], id[1], id[2]}), (std::vector<uint8_t>{0, 4, 0xD2}));
    EXPECT_EQ(state.SerialNoStart(), 1235);
    EXPECT_EQ(state.ExchangeBusy(), 0);

    // The next opening offers the next number, and its write reaches the
    // device by its new identifier.
    s.line.boxes().Clear();
    s.dialog->show();
    EXPECT_EQ(s.dialog->edSerialNo->text(), "1235");
    EXPECT_TRUE(s.dialog->chbAutoInc->isChecked());
    s.dialog->btnOK->click();
    EXPECT_EQ(DeviceId(s.line, s.device), 1235u);
    EXPECT_EQ(state.SerialNoStart(), 1236);

    // A device that does not answer: the link's error, the dialog stays open
    // and the number is offered again.
    hartsim::Fault silent;
    silent.command = 124;
    silent.silent = true;
    s.line.sim().AddFault(s.device, silent);
    s.line.boxes().Clear();
    s.Enter("1236");
    ASSERT_EQ(s.line.boxes().Count(), 1u);
    EXPECT_EQ(s.line.boxes().Last().caption, "Ошибка в HART библиотеке.");
    EXPECT_EQ(s.line.boxes().Last().owner, &form);
    EXPECT_TRUE(s.dialog->isVisible());
    EXPECT_EQ(state.SerialNoStart(), 1236);
    EXPECT_EQ(DeviceId(s.line, s.device), 1235u);
    EXPECT_EQ(state.ExchangeBusy(), 0);

    // Unticked and cancelled: the choice is kept anyway.
    s.dialog->chbAutoInc->click();
    s.dialog->btnCancel->click();
    EXPECT_EQ(state.SerialNoAuto(), 0);
    EXPECT_FALSE(s.dialog->isVisible());
}

// Every refusal of command 124 is a failure, also the access-restricted
// answer (code 6) with which the two families' other commands count as done:
// the device's refusal text once, no success box, no count-up, no new
// identification, the dialog open, the labels and the identity record as
// they were.
TEST(SerialNumberTest, AnAccessRestrictedAnswerIsAFailure) {
    for (const uint16_t type : {uint16_t{0xE0E8}, uint16_t{0xE0E7}}) { // the 0xE0E7 of variant 2
        SCOPED_TRACE(type);
        SerialLine s(kService, type);
        ProgramLineAccess& state = s.line.state();
        TTMainForm& form = s.line.form();
        ASSERT_TRUE(s.line.Select(1)); // the labels as a selection writes them
        const QString label = form.TlblSerialNumberValue->text();
        ASSERT_FALSE(label.isEmpty());
        const S_UniqueIdentifier identity = state.Device(1).FUniqueIdentifier;
        hartsim::Fault restricted;
        restricted.command = 124;
        restricted.responseCodes = {6};
        s.line.sim().AddFault(s.device, restricted);
        state.SerialNoAuto() = 1;
        s.line.sim().Log().Clear();
        s.line.boxes().Clear();
        s.Enter("4321");

        EXPECT_EQ(s.line.Commands(), std::vector<int>{124});
        ASSERT_EQ(s.line.boxes().Count(), 1u);
        const MessageBoxRequest& box = s.line.boxes().Last();
        EXPECT_EQ(box.text, "Ошибка чтения/записи параметра в приборе.");
        EXPECT_EQ(box.caption, "Внимание! Ошибка в команде 124.");
        EXPECT_EQ(box.type, MB_OK | MB_ICONERROR);
        EXPECT_EQ(box.owner, &form);
        EXPECT_TRUE(s.dialog->isVisible());
        EXPECT_EQ(state.SerialNoStart(), 4321);
        EXPECT_EQ(form.TlblSerialNumberValue->text(), label);
        EXPECT_EQ(form.DeviceInformationPage()->TlblDevInfoSerialNumberValue->text(), label);
        EXPECT_EQ(0, std::memcmp(&state.Device(1).FUniqueIdentifier, &identity, sizeof identity));
        EXPECT_EQ(state.ExchangeBusy(), 0);
        s.dialog->btnCancel->click();
    }
}

// The number and the count-up choice are saved with the settings in service
// mode; a refused number is not.
TEST(SerialNumberTest, SettingsKeepTheNextNumber) {
    SerialLine s;
    ProgramLineAccess& state = s.line.state();
    state.SerialNoAuto() = 1;
    s.Enter("500");
    s.Enter("16777216");
    s.dialog->btnCancel->click();
    EXPECT_EQ(state.SerialNoStart(), 501);
    s.dialog.reset();
    s.line.DestroyWindow();

    platform::IniDocument ini;
    ASSERT_TRUE(ini.Load(platform::JoinPath(s.line.dataFolder(), "Ombrel.ini")));
    EXPECT_EQ(ini.Get("Options", "SerialNoStart"), "501");
    EXPECT_EQ(ini.Get("Options", "SerialNoAuto"), "1");
}

} // namespace
