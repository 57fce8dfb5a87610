#include "MessageBoxCentered.h"
#include "ScriptedMessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(CenteredBoxPosition, Cases) {
    const QRect work(0, 0, 1920, 1040); // the screen less the task bar
    struct Case {
        QRect owner;
        QSize box;
        QPoint at;
    } cases[] = {
        // Centred: the box's centre on the owner's centre.
        {QRect(460, 240, 1000, 600), QSize(300, 120), QPoint(810, 480)},
        // Odd sizes: halves truncated toward zero.
        {QRect(101, 101, 201, 101), QSize(51, 31), QPoint(176, 136)},
        // Owner partly off the left edge: pushed right onto the work area.
        {QRect(-500, 300, 600, 400), QSize(300, 120), QPoint(0, 440)},
        // Owner partly below the work area: pushed up.
        {QRect(800, 900, 400, 400), QSize(300, 200), QPoint(850, 840)},
        // Off the right edge.
        {QRect(1800, 300, 400, 400), QSize(300, 100), QPoint(1620, 450)},
        // Wider than the work area: its left edge on the work area's left.
        {QRect(460, 240, 1000, 600), QSize(2500, 100), QPoint(0, 490)},
        // Wider than its owner, which stands at the work area's left edge
        // (the additional-status window over the main window).
        {QRect(0, 200, 840, 600), QSize(1056, 360), QPoint(0, 320)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CenteredBoxPosition(c.owner, c.box, work), c.at)
            << c.owner.x() << "," << c.owner.y();
}

TEST(ScriptedMessageBoxes, RecordsAndAnswers) {
    {
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDNO);
        EXPECT_EQ(MessageBoxCentered(nullptr, "Обновить список приборов?", "Поиск",
                                     MB_YESNO | MB_ICONQUESTION),
                  IDNO);
        // Unscripted: the first button.
        EXPECT_EQ(MessageBoxCentered(nullptr, "a", "b", MB_YESNO | MB_ICONQUESTION), IDYES);
        EXPECT_EQ(MessageBoxCentered(nullptr, "c", "d", MB_ICONERROR), IDOK);
        ASSERT_EQ(boxes.Count(), 3u);
        const MessageBoxRequest& first = boxes.Shown()[0];
        EXPECT_EQ(first.text, "Обновить список приборов?");
        EXPECT_EQ(first.caption, "Поиск");
        EXPECT_EQ(ScriptedMessageBoxes::Icon(first), MB_ICONQUESTION);
        EXPECT_EQ(ScriptedMessageBoxes::Buttons(first), MB_YESNO);
        {
            // A nested script takes over and hands back.
            ScriptedMessageBoxes inner;
            MessageBoxCentered(nullptr, "inner", "", MB_OK);
            EXPECT_EQ(inner.Count(), 1u);
        }
        MessageBoxCentered(nullptr, "outer", "", MB_OK);
        EXPECT_EQ(boxes.Count(), 4u);
    }
}

namespace {

// Shows the real box through MessageBoxCentered (no presenter installed);
// once it is up, notes its button texts and presses the one captioned
// `press`, or Escape when `press` is empty. The box's result.
int ShowAndPress(unsigned type, const QString& press, QStringList& texts) {
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        for (QAbstractButton* button : box->buttons())
            texts << button->text();
        for (QAbstractButton* button : box->buttons()) {
            if (!press.isEmpty() && button->text() == press) {
                button->click();
                return;
            }
        }
        QTest::keyClick(box, Qt::Key_Escape);
    });
    poll.start();
    return MessageBoxCentered(nullptr, "Записать параметры в прибор?", "Запись", type);
}

} // namespace

TEST(MessageBoxCentered, ButtonsSayWhatTheySayOnARussianDesktop) {
    struct Case {
        unsigned type;
        QStringList buttons;
        const char* press; // empty: Escape
        int result;
    } cases[] = {
        {MB_ICONINFORMATION, {"ОК"}, "ОК", IDOK},
        {MB_ICONERROR, {"ОК"}, "", IDOK},
        {MB_OKCANCEL | MB_ICONINFORMATION, {"ОК", "Отмена"}, "ОК", IDOK},
        {MB_OKCANCEL | MB_ICONINFORMATION, {"ОК", "Отмена"}, "Отмена", IDCANCEL},
        {MB_OKCANCEL | MB_ICONINFORMATION, {"ОК", "Отмена"}, "", IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {"Да", "Нет"}, "Да", IDYES},
        {MB_YESNO | MB_ICONINFORMATION, {"Да", "Нет"}, "Нет", IDNO},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {"Да", "Нет", "Отмена"}, "", IDCANCEL},
    };
    for (const Case& c : cases) {
        QStringList texts;
        EXPECT_EQ(ShowAndPress(c.type, QString::fromUtf8(c.press), texts), c.result)
            << c.type << " " << c.press;
        QStringList expected = c.buttons;
        texts.sort();
        expected.sort();
        EXPECT_EQ(texts, expected) << c.type;
    }
}

// A long caption over a short text: the box is wide enough for the caption
// in the title bar, beside the bar's icon and its three buttons.
TEST(MessageBoxCentered, WideEnoughForItsCaption) {
    QWidget owner;
    owner.resize(832, 547);
    const MessageBoxRequest request{&owner, "Ошибка чтения из порта.", "Ошибка в HART библиотеке.",
                                    MB_OK | MB_ICONERROR};
    const std::unique_ptr<QMessageBox> box = BuildMessageBox(request);
    box->show();
    const int need = CaptionBoxWidth(request.caption, *box->style());
    EXPECT_GE(box->width(), need);
    // More than the caption alone.
    EXPECT_GT(need, box->fontMetrics().horizontalAdvance(request.caption) + 50);
    box->hide();
}
