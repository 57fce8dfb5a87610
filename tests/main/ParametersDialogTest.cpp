// The communication options dialog: the bounds of the repeat count, its key
// filter, what it reads and writes in HART.ini and the main window, and that
// a changed repeat count reaches the library's HART objects.
#include "PanelsTestAccess.h"
#include "Parameters.h"

#include "hartsim/Simulator.h"
#include "platform/Ini.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

using testsupport::ReadFile;
using testsupport::ShortTimeoutsIni;
using testsupport::WriteFile;

TEST(ParametersDialog, RepeatCountBounds) {
    using ombrel::RepeatCountCheck;
    struct Case {
        const char* text;
        RepeatCountCheck check;
        int32_t count;
    } cases[] = {
        {"", RepeatCountCheck::NotANumber, -7},
        {"abc", RepeatCountCheck::NotANumber, -7},
        {"1.5", RepeatCountCheck::NotANumber, -7},
        {"0", RepeatCountCheck::OutOfRange, 0},
        {"21", RepeatCountCheck::OutOfRange, 21},
        {"-1", RepeatCountCheck::OutOfRange, -1},
        {"150", RepeatCountCheck::OutOfRange, 150},
        {"1", RepeatCountCheck::Ok, 1},
        {"20", RepeatCountCheck::Ok, 20},
        {"07", RepeatCountCheck::Ok, 7},
        {" 5", RepeatCountCheck::Ok, 5},
        {"$A", RepeatCountCheck::Ok, 10},
    };
    for (const Case& c : cases) {
        int32_t count = -7;
        EXPECT_EQ(ombrel::CheckRepeatCountText(c.text, count), c.check) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }

    // Digits and backspace pass the key filter; nothing else does.
    for (QChar key : {QChar('0'), QChar('9'), QChar('\b')}) {
        QChar k = key;
        TTParametersForm::TedaCountRepeatKeyPress(k);
        EXPECT_EQ(k, key);
    }
    for (QChar key : {QChar('a'), QChar('-'), QChar(' '), QChar(u'Ж'), QChar('.')}) {
        QChar k = key;
        TTParametersForm::TedaCountRepeatKeyPress(k);
        EXPECT_TRUE(k.isNull());
    }
}

namespace {

class ParametersDialogTest : public panelstest::WindowFixture {
protected:
    explicit ParametersDialogTest(bool withLibrary = false)
        : panelstest::WindowFixture(withLibrary) {}

    std::string HartIni() const { return data_.file("HART.ini"); }
    std::optional<std::string> Get(const char* section, const char* key) const {
        platform::IniDocument ini;
        ini.Load(HartIni());
        return ini.Get(section, key);
    }
    // Types a count and saves; true when the dialog closed.
    bool Save(TTParametersForm& dialog, const QString& count) {
        dialog.TedaCountRepeat->setText(count);
        dialog.TspbSave->click();
        return dialog.isHidden();
    }
};

} // namespace

TEST_F(ParametersDialogTest, SavesOnlyCountsWithinBounds) {
    std::filesystem::create_directories(data_.folder());
    WriteFile(HartIni(), "[Options]\r\nPreambles_Num=5\r\nCount_Of_Repeat=150\r\n"
                         "[CommOptions]\r\nRTS_auto=1\r\n");
    TTMainForm& form = Create();
    TTParametersForm dialog(&form);
    EXPECT_EQ(dialog.windowTitle(), "Параметры");
    // Drawn for 272 by 138; it grows where the font needs more room.
    EXPECT_GE(dialog.width(), 272);
    EXPECT_GE(dialog.height(), 138);
    EXPECT_EQ(dialog.TlblCountRepeat->text(), "Количество попыток при ошибке обмена:");
    EXPECT_EQ(dialog.TchbxAutoAdditionalDeviceStatus->text(),
              "Автоматически отображать  доп. статусы");
    EXPECT_EQ(dialog.TchbxAutoRTS->text(), "Автоматическое управление потоком");
    EXPECT_EQ(dialog.TchbxAutoReadDeviceParametres->text(), "Автоматическое считывание параметров");
    EXPECT_EQ(dialog.TspbSave->text(), "Сохранить");
    EXPECT_EQ(dialog.TudCountRepeat->minimum(), 1);
    EXPECT_EQ(dialog.TudCountRepeat->maximum(), 20);

    // A count of 150 in the file is shown as it is (the length limit binds
    // typing only) and cannot be saved.
    dialog.show();
    EXPECT_EQ(dialog.TedaCountRepeat->text(), "150");
    EXPECT_EQ(PanelsTestAccess::LoadedCountOfRepeat(dialog), 150);
    EXPECT_TRUE(dialog.TchbxAutoRTS->isChecked());
    EXPECT_TRUE(dialog.TchbxAutoAdditionalDeviceStatus->isChecked());
    dialog.TspbSave->click();
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_EQ(boxes_.Last().text, "Значение не может быть меньше 1 и больше 20.");
    EXPECT_EQ(boxes_.Last().caption, "Ошибка");
    EXPECT_EQ(boxes_.Last().owner, &dialog);
    EXPECT_EQ(ScriptedMessageBoxes::Icon(boxes_.Last()), MB_ICONERROR);
    EXPECT_FALSE(dialog.isHidden());
    EXPECT_EQ(dialog.TedaCountRepeat->selectedText(), "150");
    EXPECT_EQ(Get("Options", "Count_Of_Repeat"), "150");

    // The up-down steps within its bounds.
    dialog.TudCountRepeat->step(1);
    EXPECT_EQ(dialog.TedaCountRepeat->text(), "20");
    dialog.TudCountRepeat->step(-1);
    EXPECT_EQ(dialog.TedaCountRepeat->text(), "19");

    struct Case {
        const char* text;
        const char* error; // nullptr: saved
    } cases[] = {
        {"", "Неверный данные в выделенном поле."},
        {"x", "Неверный данные в выделенном поле."},
        {"0", "Значение не может быть меньше 1 и больше 20."},
        {"21", "Значение не может быть меньше 1 и больше 20."},
        {"1", nullptr},
        {"20", nullptr},
    };
    for (const Case& c : cases) {
        boxes_.Clear();
        dialog.show();
        const bool closed = Save(dialog, c.text);
        EXPECT_EQ(closed, c.error == nullptr) << c.text;
        if (c.error) {
            ASSERT_EQ(boxes_.Count(), 1u) << c.text;
            EXPECT_EQ(boxes_.Last().text, c.error);
            EXPECT_EQ(dialog.TedaCountRepeat->selectedText(), dialog.TedaCountRepeat->text());
            EXPECT_NE(Get("Options", "Count_Of_Repeat"), c.text);
        } else {
            EXPECT_EQ(boxes_.Count(), 0u) << c.text;
            EXPECT_EQ(Get("Options", "Count_Of_Repeat"), c.text);
        }
    }
    // The rest of the file stays as it was.
    EXPECT_EQ(Get("Options", "Preambles_Num"), "5");
}

TEST_F(ParametersDialogTest, OptionsReachTheMainWindowOnlyWhenSaved) {
    std::filesystem::create_directories(data_.folder());
    TTMainForm& form = Create();
    PanelsTestAccess access(form);
    TTParametersForm dialog(&form);
    access.AutoReadDeviceParametres() = 0;

    // No HART.ini: the defaults 2 and unticked; the main window's options.
    dialog.show();
    EXPECT_EQ(dialog.TedaCountRepeat->text(), "2");
    EXPECT_FALSE(dialog.TchbxAutoRTS->isChecked());
    EXPECT_TRUE(dialog.TchbxAutoAdditionalDeviceStatus->isChecked());
    EXPECT_FALSE(dialog.TchbxAutoReadDeviceParametres->isChecked());

    // Typing: letters are dropped, backspace deletes.
    dialog.TedaCountRepeat->clear();
    QTest::keyClicks(dialog.TedaCountRepeat, "1a-");
    EXPECT_EQ(dialog.TedaCountRepeat->text(), "1");
    // Two characters at most can be typed.
    QTest::keyClicks(dialog.TedaCountRepeat, "23");
    EXPECT_EQ(dialog.TedaCountRepeat->text(), "12");
    QTest::keyClick(dialog.TedaCountRepeat, Qt::Key_Backspace);
    QTest::keyClick(dialog.TedaCountRepeat, Qt::Key_Backspace);
    EXPECT_EQ(dialog.TedaCountRepeat->text(), "");
    QTest::keyClicks(dialog.TedaCountRepeat, "2");

    // The close box changes nothing.
    dialog.TchbxAutoRTS->setChecked(true);
    dialog.TchbxAutoReadDeviceParametres->setChecked(true);
    dialog.close();
    EXPECT_EQ(access.RtsAuto(), 0);
    EXPECT_EQ(access.AutoReadDeviceParametres(), 0);
    EXPECT_FALSE(std::filesystem::exists(HartIni()));

    // Showing again starts from the file and the window.
    dialog.show();
    EXPECT_FALSE(dialog.TchbxAutoRTS->isChecked());
    dialog.TchbxAutoRTS->setChecked(true);
    dialog.TchbxAutoAdditionalDeviceStatus->setChecked(false);
    dialog.TchbxAutoReadDeviceParametres->setChecked(true);
    ASSERT_TRUE(Save(dialog, "2"));
    EXPECT_EQ(access.RtsAuto(), 1);
    EXPECT_EQ(access.AutoAdditionalDeviceStatus(), 0);
    EXPECT_EQ(access.AutoReadDeviceParametres(), 1);
    EXPECT_EQ(Get("Options", "Count_Of_Repeat"), "2");
    EXPECT_EQ(Get("CommOptions", "RTS_auto"), "1");
}

TEST_F(ParametersDialogTest, AFileThatCannotBeWrittenIsReportedAndKept) {
    TTMainForm& form = Create();
    PanelsTestAccess access(form);
    TTParametersForm dialog(&form);

    // No data folder: nothing is created, the dialog stays open.
    dialog.show();
    dialog.TchbxAutoRTS->setChecked(true);
    EXPECT_FALSE(Save(dialog, "3"));
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_TRUE(boxes_.Last().text.startsWith("Не удалось записать файл настроек "));
    EXPECT_TRUE(boxes_.Last().text.contains(QString::fromStdString(HartIni())));
    EXPECT_EQ(ScriptedMessageBoxes::Icon(boxes_.Last()), MB_ICONERROR);
    EXPECT_EQ(access.RtsAuto(), 0);
    EXPECT_FALSE(std::filesystem::exists(data_.folder()));

    // A file that cannot be read is not replaced.
    std::filesystem::create_directories(HartIni());
    boxes_.Clear();
    EXPECT_FALSE(Save(dialog, "3"));
    EXPECT_EQ(boxes_.Count(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(HartIni()));
    std::filesystem::remove(HartIni());

    // Nor one that is write-protected (the superuser may write any file).
    if (::geteuid() != 0) {
        WriteFile(HartIni(), "[Options]\r\nCount_Of_Repeat=4\r\n");
        std::filesystem::permissions(HartIni(), std::filesystem::perms::owner_read);
        boxes_.Clear();
        EXPECT_FALSE(Save(dialog, "3"));
        EXPECT_EQ(boxes_.Count(), 1u);
        EXPECT_EQ(ReadFile(HartIni()), "[Options]\r\nCount_Of_Repeat=4\r\n");
    }
    EXPECT_EQ(access.RtsAuto(), 0);
}

namespace {

// The real library in the data folder and a line without a device at the
// polling address: a connect costs the configured number of attempts, each
// with the configured preambles.
class ParametersReloadTest : public ParametersDialogTest {
protected:
    ParametersReloadTest() : ParametersDialogTest(true) {}

    // The requests of one connect that finds no device.
    std::vector<hartsim::LoggedRequest> SilentConnect(CHARTDevice& device) {
        sim_.Log().Clear();
        const std::string port = "\\\\.\\" + sim_.SlavePath();
        EXPECT_EQ(device.ConnectMEx(port.c_str(), 9, 1), 0);
        device.Disconnect();
        return sim_.Requests();
    }

    hartsim::Simulator sim_;
};

} // namespace

TEST_F(ParametersReloadTest, AChangedRepeatCountReachesTheHartObjects) {
    TTMainForm& form = Create();
    PanelsTestAccess access(form);
    TTParametersForm dialog(&form);
    CHARTDevice& first = access.Device(0);
    CHARTDevice& last = access.Device(63);

    auto requests = SilentConnect(first);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].preambles, 5u);

    // The library would read new preambles from the file when told to.
    dialog.show();
    EXPECT_EQ(dialog.TedaCountRepeat->text(), "2");
    std::string ini = ReadFile(HartIni());
    ini.replace(ini.find("Preambles_Num=5"), 15, "Preambles_Num=7");
    WriteFile(HartIni(), ini);

    // The same count, the RTS box changed: nothing is reloaded.
    dialog.TchbxAutoRTS->setChecked(false);
    ASSERT_TRUE(Save(dialog, "2"));
    EXPECT_EQ(access.RtsAuto(), 0);
    EXPECT_EQ(Get("CommOptions", "RTS_auto"), "0");
    requests = SilentConnect(last);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].preambles, 5u);

    // A new count: the HART objects read the file again.
    dialog.show();
    ASSERT_TRUE(Save(dialog, "3"));
    EXPECT_EQ(Get("Options", "Count_Of_Repeat"), "3");
    EXPECT_EQ(Get("Options", "Preambles_Num"), "7");
    for (CHARTDevice* device : {&first, &last}) {
        requests = SilentConnect(*device);
        ASSERT_EQ(requests.size(), 3u);
        for (const hartsim::LoggedRequest& r : requests)
            EXPECT_EQ(r.preambles, 7u);
    }
}
