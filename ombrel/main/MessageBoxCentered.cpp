#include "MessageBoxCentered.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <vector>

namespace {

constexpr const char* kOkText = "ОК";
constexpr const char* kCancelText = "Отмена";
constexpr const char* kYesText = "Да";
constexpr const char* kNoText = "Нет";

MessageBoxPresenter& CurrentPresenter() {
    static MessageBoxPresenter presenter;
    return presenter;
}

QMessageBox::Icon IconOf(unsigned type) {
    switch (type & MB_ICON_MASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter) {
    MessageBoxPresenter previous = std::move(CurrentPresenter());
    CurrentPresenter() = std::move(presenter);
    return previous;
}

int MessageBoxCentered(QWidget* owner, const QString& text, const QString& caption, unsigned type) {
    MessageBoxRequest request{owner, text, caption, type};
    const MessageBoxPresenter& presenter = CurrentPresenter();
    if (presenter)
        return presenter(request);
    return ShowMessageBoxModal(request);
}

QPoint CenteredBoxPosition(const QRect& ownerFrame, const QSize& box, const QRect& workArea) {
    // Right and bottom edges as the window system counts them: one past the
    // last pixel.
    const int ownerRight = ownerFrame.x() + ownerFrame.width();
    const int ownerBottom = ownerFrame.y() + ownerFrame.height();
    const int centreX = (ownerFrame.x() + ownerRight) / 2;
    const int centreY = (ownerFrame.y() + ownerBottom) / 2;
    int x = centreX - box.width() / 2;
    int y = centreY - box.height() / 2;
    const int workRight = workArea.x() + workArea.width();
    const int workBottom = workArea.y() + workArea.height();
    if (x < workArea.x())
        x = workArea.x();
    else if (x + box.width() > workRight)
        x = workRight - box.width();
    if (y < workArea.y())
        y = workArea.y();
    else if (y + box.height() > workBottom)
        y = workBottom - box.height();
    return {x, y};
}

int ShowMessageBoxModal(const MessageBoxRequest& request) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    QWidget* ownerWindow = request.owner ? request.owner->window() : nullptr;
    QMessageBox box(IconOf(request.type), request.caption, request.text, QMessageBox::NoButton,
                    ownerWindow);
    struct Choice {
        QAbstractButton* button;
        int result;
    };
    std::vector<Choice> choices;
    // The buttons say what they say on a Russian desktop, whatever the
    // desktop's language.
    auto add = [&](QMessageBox::StandardButton which, const char* text, int result) {
        QPushButton* button = box.addButton(which);
        button->setText(QString::fromUtf8(text));
        choices.push_back({button, result});
    };
    switch (request.type & MB_BUTTONS_MASK) {
    case MB_OKCANCEL:
        add(QMessageBox::Ok, kOkText, IDOK);
        add(QMessageBox::Cancel, kCancelText, IDCANCEL);
        box.setEscapeButton(choices.back().button);
        break;
    case MB_YESNO:
        add(QMessageBox::Yes, kYesText, IDYES);
        add(QMessageBox::No, kNoText, IDNO);
        break;
    case MB_YESNOCANCEL:
        add(QMessageBox::Yes, kYesText, IDYES);
        add(QMessageBox::No, kNoText, IDNO);
        add(QMessageBox::Cancel, kCancelText, IDCANCEL);
        box.setEscapeButton(choices.back().button);
        break;
    default:
        add(QMessageBox::Ok, kOkText, IDOK);
        box.setEscapeButton(choices.back().button);
        break;
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(choices.front().button));
    if (ownerWindow) {
        box.adjustSize();
        QScreen* screen = ownerWindow->screen();
        QRect work = screen ? screen->availableGeometry() : ownerWindow->frameGeometry();
        box.move(CenteredBoxPosition(ownerWindow->frameGeometry(), box.size(), work));
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const Choice& c : choices)
        if (c.button == clicked)
            return c.result;
    // Closed by the window's close box: the escape button's answer, as the
    // system box gives it; a Yes/No box cannot be closed that way.
    return (request.type & MB_BUTTONS_MASK) == MB_YESNO ? IDNO : IDCANCEL;
}
