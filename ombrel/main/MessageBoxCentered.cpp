/*
 * Shows message boxes driven by MB_ flag bits and answering with ID codes: the flag bits choose
 * the icon and the buttons. MessageBoxCentered passes each request to a replaceable presenter, and
 * without one to ShowMessageBoxModal. ShowMessageBoxModal builds the box with BuildMessageBox,
 * runs it modally and maps the clicked button back to an ID. BuildMessageBox gives the buttons
 * fixed Russian texts, adds a spacer row so the caption fits the title bar, and centres the box on
 * its owner's window within the screen's work area. KeepCaptionRoom applies the same caption width
 * rule to any window that has a layout.
 */
#include "MessageBoxCentered.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

constexpr const char* kOkText = "ОК";
constexpr const char* kCancelText = "Отмена";
constexpr const char* kYesText = "Да";
constexpr const char* kNoText = "Нет";

// A function-local static: one presenter for the process, built on first use and empty until set.
MessageBoxPresenter& CurrentPresenter() {
    static MessageBoxPresenter presenter;
    return presenter;
}

// Only the icon bits are considered; any other combination shows no icon.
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

// The previous presenter is returned so a caller can put it back later.
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter) {
    MessageBoxPresenter previous = std::move(CurrentPresenter());
    CurrentPresenter() = std::move(presenter);
    return previous;
}

int MessageBoxCentered(QWidget* owner, const QString& text, const QString& caption, unsigned type) {
    MessageBoxRequest request{owner, text, caption, type};
    const MessageBoxPresenter& presenter = CurrentPresenter();
    // An empty presenter falls through to the real modal box.
    if (presenter)
        return presenter(request);
    return ShowMessageBoxModal(request);
}

// Example: owner x 100, width 400 gives right 500 and centre 300; a box 200 wide then gets x 200.
// If the centred x were -50 in a work area starting at 0, it is moved to 0. Integer division
// rounds toward zero.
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

int CaptionBoxWidth(const QString& caption, const QStyle& style) {
    // Window managers mostly draw the title in bold.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int bar = style.pixelMetric(QStyle::PM_TitleBarHeight);
    // The icon and the buttons are squares of the bar's height at least.
    const int icon = std::max(style.pixelMetric(QStyle::PM_SmallIconSize), bar);
    const int button = std::max(style.pixelMetric(QStyle::PM_TitleBarButtonSize), bar);
    const int frame = style.pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    // The caption text's width, plus the icon, three title-bar buttons and both side frames.
    return QFontMetrics(font).horizontalAdvance(caption) + icon + 3 * button + 2 * frame;
}

int CaptionWindowWidth(const QWidget& window) {
    return CaptionBoxWidth(window.windowTitle(), *window.style());
}

void KeepCaptionRoom(QWidget& window) {
    QLayout* layout = window.layout();
    if (!layout)
        return;
    // An empty row across the layout, as wide as the caption needs: it takes
    // no height and no spacing.
    const QMargins margins = layout->contentsMargins();
    // The margins are subtracted so that spacer plus margins equals the caption width. In a grid,
    // the spacer takes a new bottom row spanning all columns. Any other layout gets it appended at
    // the end.
    auto* room = new QSpacerItem(CaptionWindowWidth(window) - margins.left() - margins.right(), 0,
                                 QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->addItem(room, grid->rowCount(), 0, 1, grid->columnCount());
    else
        layout->addItem(room);
}

std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request) {
    // The parent is the owner's top-level window, or none without an owner.
    QWidget* ownerWindow = request.owner ? request.owner->window() : nullptr;
    auto box = std::make_unique<QMessageBox>(IconOf(request.type), request.caption, request.text,
                                             QMessageBox::NoButton, ownerWindow);
    // The buttons say what they say on a Russian desktop, whatever the
    // desktop's language.
    auto add = [&](QMessageBox::StandardButton which, const char* text) {
        QPushButton* button = box->addButton(which);
        button->setText(QString::fromUtf8(text));
        return button;
    };
    QPushButton* first = nullptr;
    // Button bits that match no case give a lone OK, which is also the escape button.
    switch (request.type & MB_BUTTONS_MASK) {
    case MB_OKCANCEL:
        first = add(QMessageBox::Ok, kOkText);
        box->setEscapeButton(add(QMessageBox::Cancel, kCancelText));
        break;
    case MB_YESNO:
        first = add(QMessageBox::Yes, kYesText);
        add(QMessageBox::No, kNoText);
        break;
    case MB_YESNOCANCEL:
        first = add(QMessageBox::Yes, kYesText);
        add(QMessageBox::No, kNoText);
        box->setEscapeButton(add(QMessageBox::Cancel, kCancelText));
        break;
    default:
        first = add(QMessageBox::Ok, kOkText);
        box->setEscapeButton(first);
        break;
    }
    // The first button is the default, the one Enter presses.
    box->setDefaultButton(first);
    // Qt widens a box for its caption by too little for the title bar's
    // icon and buttons: a row of the box's own grid keeps the room.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const QMargins margins = grid->contentsMargins();
        int width =
            CaptionBoxWidth(request.caption, *box->style()) - margins.left() - margins.right();
        // Capped at half the screen's available width. Example: a caption needing 1200 pixels on a
        // 1920-wide work area gets 960.
        if (QScreen* screen = ownerWindow ? ownerWindow->screen() : QApplication::primaryScreen())
            width = std::min(width, screen->availableGeometry().width() / 2);
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (ownerWindow) {
        // adjustSize comes first so centring uses the box's final size. A box without an owner is
        // left where Qt places it.
        box->adjustSize();
        QScreen* screen = ownerWindow->screen();
        // Without a screen, the owner's own frame serves as the area to keep the box inside.
        QRect work = screen ? screen->availableGeometry() : ownerWindow->frameGeometry();
        box->move(CenteredBoxPosition(ownerWindow->frameGeometry(), box->size(), work));
    }
    return box;
}

int ShowMessageBoxModal(const MessageBoxRequest& request) {
    // Without a QApplication no widget can be shown, so 0 is returned without any box.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    const std::unique_ptr<QMessageBox> box = BuildMessageBox(request);
    box->exec();
    // A box closed without a button click has no clicked button, so this maps to NoButton and
    // reaches the default case.
    switch (box->standardButton(box->clickedButton())) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        // Closed by the window's close box: the escape button's answer, as
        // the system box gives it; a Yes/No box cannot be closed that way.
        return (request.type & MB_BUTTONS_MASK) == MB_YESNO ? IDNO : IDCANCEL;
    }
}
