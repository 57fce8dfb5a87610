// The small windows show their texts whole: the options dialog and the
// additional-status window with every lamp lit (bold) and shown. Each
// caption's size hint fits the control, each control lies inside what its
// window shows, and a screenshot of each is left under the build folder's
// test-output/screenshots/ for a person to look at.
#include "AdditionalDeviceStatus.h"
#include "AdditionalStatusDecode.h"
#include "PanelsTestAccess.h"
#include "Parameters.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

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
