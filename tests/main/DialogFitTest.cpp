// The small windows show their texts whole: every dialog's caption in its
// title bar, the options dialog and the additional-status window with every
// lamp lit (bold) and shown. Each caption's size hint fits the control, each
// control lies inside what its window shows, and a screenshot of each is
// left under the build folder's test-output/screenshots/ for a person to
// look at.
#include "AdditionalDeviceStatus.h"
#include "AdditionalStatusDecode.h"
#include "ChangePassDialog.h"
#include "FileSettings.h"
#include "FormHartModem.h"
#include "MessageBoxCentered.h"
#include "PanelsTestAccess.h"
#include "Parameters.h"
#include "PasswordDialog.h"
#include "ServiceDecisions.h"
#include "UnitAbout.h"
#include "UnitSerialNo.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

void SaveScreenshot(QWidget& window, const QString& name) {
    const QString folder = QStringLiteral(OMBREL_TEST_OUTPUT_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/" + name;
    ASSERT_TRUE(window.grab().save(path, "PNG")) << path.toStdString();
}

// The control's text needs no more than its width, and the control lies
// wholly inside what the window shows of each of its parents.
void ExpectWhole(QWidget* control, bool byHint = true) {
    const std::string name = control->objectName().toStdString();
    if (byHint) {
        EXPECT_LE(control->sizeHint().width(), control->width()) << name;
    }
    for (QWidget* w = control; w->parentWidget(); w = w->parentWidget()) {
        const QRect inside = w->parentWidget()->rect();
        EXPECT_TRUE(inside.contains(w->geometry()))
            << name << " in " << w->objectName().toStdString();
        if (w->parentWidget()->isWindow())
            break;
    }
}

class OptionsDialogFit : public panelstest::WindowFixture {};
class DialogFit : public panelstest::WindowFixture {};

} // namespace

TEST_F(OptionsDialogFit, EveryCaptionWhole) {
    TTMainForm& form = Create();
    TTParametersForm dialog(&form);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QWidget* const controls[] = {dialog.TlblCountRepeat, dialog.TchbxAutoAdditionalDeviceStatus,
                                 dialog.TchbxAutoRTS, dialog.TchbxAutoReadDeviceParametres,
                                 dialog.TspbSave};
    for (QWidget* c : controls)
        ExpectWhole(c);
    // An edit's hint is not its text: it holds the two digits of 20, with
    // its frame and text margins.
    ExpectWhole(dialog.TedaCountRepeat, false);
    ExpectWhole(dialog.TudCountRepeat, false);
    EXPECT_LE(dialog.TedaCountRepeat->fontMetrics().horizontalAdvance("20") + 8,
              dialog.TedaCountRepeat->width());
    // The count stands right of its label; the boxes below it, one under the
    // other, and the save button below them.
    EXPECT_LE(dialog.TlblCountRepeat->geometry().right(), dialog.TedaCountRepeat->x());
    QWidget* previous = dialog.TedaCountRepeat;
    for (QWidget* box : {static_cast<QWidget*>(dialog.TchbxAutoAdditionalDeviceStatus),
                         static_cast<QWidget*>(dialog.TchbxAutoRTS),
                         static_cast<QWidget*>(dialog.TchbxAutoReadDeviceParametres),
                         static_cast<QWidget*>(dialog.TspbSave)}) {
        EXPECT_LE(previous->geometry().bottom(), box->y()) << box->objectName().toStdString();
        previous = box;
    }
    SaveScreenshot(dialog, "options-dialog.png");
    dialog.hide();
}

TEST(AdditionalStatusWindowFit, LongestLineWholeInBold) {
    TTFormAdditionalDeviceStatus window;
    ombrel::AdditionalStatusDisplay all;
    all.page = ombrel::AdditionalStatusPage::Device;
    all.visible.fill(true);
    all.light.fill(ombrel::LampLight::Red);
    window.ShowDisplay(all);
    window.TpnlAdditionalDeviceStatus->show();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    for (QLabel* label : window.LampLabels()) {
        ASSERT_TRUE(label->font().bold()) << label->objectName().toStdString();
        ExpectWhole(label);
    }
    // The device page shows its lamps inside the page control's frame.
    const QRect pages = window.TpcDeviceAdditStatuses->rect();
    for (QLabel* label : window.LampLabels()) {
        if (label->parentWidget() != window.TtbshtWSK)
            continue;
        const QRect onPages =
            QRect(label->mapTo(window.TpcDeviceAdditStatuses, QPoint(0, 0)), label->size());
        EXPECT_TRUE(pages.contains(onPages)) << label->objectName().toStdString();
    }
    SaveScreenshot(window, "additional-status-window.png");
    window.hide();
}

// Every window of ours with a title bar is at least as wide as a message box
// with its caption, so that the bar shows the caption whole; its buttons
// keep their own width when the window is wider than its contents.
TEST_F(DialogFit, EveryDialogWideEnoughForItsCaption) {
    TTMainForm& form = Create();
    // As the program creates them, the prompts as an 8-digit device shows.
    const std::function<std::unique_ptr<QWidget>()> windows[] = {
        [&] { return std::make_unique<TTParametersForm>(&form); },
        [&] { return std::make_unique<TTFileSettingsForm>(&form); },
        [&] { return std::make_unique<TfrmAbout>(&form); },
        [] { return std::make_unique<TTFormAdditionalDeviceStatus>(); },
        [&] { return std::make_unique<TfrmSerialNo>(&form); },
        [&] {
            auto dialog = std::make_unique<TChangePassDialog>(&form);
            dialog->LabelInfo->setText(QString::fromStdString(ombrel::ChangePasswordPrompt(8)));
            return dialog;
        },
        [] {
            auto dialog = std::make_unique<TPasswordDlg>();
            dialog->LabelInfo->setText(QString::fromStdString(ombrel::PasswordPrompt(8)));
            return dialog;
        },
        [] { return std::make_unique<TTFormHartModem>(); },
    };
    for (const auto& make : windows) {
        const std::unique_ptr<QWidget> window = make();
        const std::string name = window->objectName().toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get())) << name;
        EXPECT_GE(window->width(), CaptionWindowWidth(*window)) << name;
        // The options dialog draws its save button 100 pixels wide.
        for (QPushButton* button : window->findChildren<QPushButton*>())
            EXPECT_LE(button->width(), std::max(button->sizeHint().width(), 100))
                << name << " " << button->objectName().toStdString();
        SaveScreenshot(*window, QString("dialog-%1.png").arg(window->objectName()));
        window->hide();
    }
}
