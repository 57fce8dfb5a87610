// The about box: its texts, the service version, the links.
#include "PanelsTestAccess.h"
#include "ShellOpen.h"
#include "UnitAbout.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The fixture provides Create() for the main window and the boxes_ recorder of message boxes that
// this test checks at the end.
class AboutBoxTest : public panelstest::WindowFixture {};

// Link colours are read from the palette's WindowText role, so these checks follow whatever colour
// the label's palette is given.
QColor TextColour(QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

} // namespace

TEST_F(AboutBoxTest, TextsAndLinks) {
    std::vector<QUrl> opened;
    // Every URL the dialog opens is recorded here and no browser starts; the previous opener is
    // put back at the end so other tests get it again.
    ShellOpener previous = SetShellOpener([&](const QUrl& url) {
        opened.push_back(url);
        return false; // no browser: nothing is reported
    });
    TTMainForm& form = Create();
    TfrmAbout about(&form);
    // Constructing the dialog makes the global frmAbout point at this instance, so the menu
    // command below shows this object.
    EXPECT_EQ(frmAbout, &about);
    EXPECT_EQ(about.windowTitle(), "О программе");
    EXPECT_EQ(about.size(), QSize(487, 392));
    EXPECT_FALSE(about.TimgTANVOR->pixmap().isNull());
    EXPECT_EQ(about.TedVersion->text(), "Версия 13");
    EXPECT_TRUE(about.TedVersion->isReadOnly());
    EXPECT_EQ(about.TlbYa->text(), TfrmAbout::kWebAddress);
    EXPECT_EQ(about.TlblYaEmail->text(), TfrmAbout::kEmailAddress);
    EXPECT_TRUE(about.TlbYa->font().underline());
    EXPECT_EQ(about.TlbYa->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(about.TbtnOK->text(), "OK");
    EXPECT_TRUE(about.TbtnOK->isDefault());

    // Showing through the menu leaves the normal-mode version text as it was and makes both links
    // blue.
    form.TMainMenuAbout->trigger();
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.TedVersion->text(), "Версия 13");
    EXPECT_EQ(TextColour(about.TlbYa), clBlue);

    // The e-mail address goes to the clipboard; no mail program is started.
    QGuiApplication::clipboard()->setText("before");
    // The clipboard was set to a different text first, so an equal text afterwards proves that the
    // click copied the address.
    QTest::mouseClick(about.TlblYaEmail, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), TfrmAbout::kEmailAddress);
    EXPECT_EQ(TextColour(about.TlblYaEmail), clPurple);
    EXPECT_TRUE(opened.empty());

    // The web page opens through the shell.
    QTest::mouseClick(about.TlbYa, Qt::LeftButton);
    // ASSERT rather than EXPECT stops the test here when nothing was recorded, so back() on the
    // next line never runs on an empty vector.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), QUrl(TfrmAbout::kWebAddress));
    EXPECT_EQ(TextColour(about.TlbYa), clPurple);
    EXPECT_EQ(boxes_.Count(), 0u);

    // OK closes it; showing it again turns the links blue again.
    about.TbtnOK->click();
    // Showing the dialog again after OK must reset both visited (purple) links to blue.
    EXPECT_FALSE(about.isVisible());
    form.TMainMenuAbout->trigger();
    EXPECT_EQ(TextColour(about.TlbYa), clBlue);
    EXPECT_EQ(TextColour(about.TlblYaEmail), clBlue);
    SetShellOpener(std::move(previous));
}

TEST_F(AboutBoxTest, ServiceModeVersion) {
    // The "/tun" argument starts the program in service mode. The constructor still sets the short
    // text, and the longer version string appears only once the dialog is shown.
    TTMainForm& form = Create({"/tun"});
    TfrmAbout about(&form);
    EXPECT_EQ(about.TedVersion->text(), "Версия 13");
    form.TMainMenuAbout->trigger();
    EXPECT_EQ(about.TedVersion->text(), "Версия 13.0  (3.36)");
}
