// Every message box of the program goes through MessageBoxCentered. It hands
// the box to the current presenter: by default a modal QMessageBox centred on
// its owner window; tests install a presenter that records the boxes and
// answers them (see ScriptedMessageBoxes.h), so nothing modal blocks them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QMessageBox;
class QStyle;
class QWidget;

// Message-box styles (buttons | icon) and results, with the numbering of the
// Windows message-box API.
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_YESNOCANCEL = 0x03;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_BUTTONS_MASK = 0x0F;
constexpr unsigned MB_ICON_MASK = 0xF0;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// One box to show. owner may be null (a box of no window, shown uncentred).
struct MessageBoxRequest {
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    unsigned type = MB_OK;
};

// Shows the box and returns the button pressed (IDOK, IDCANCEL, IDYES,
// IDNO), or 0 when the box cannot be shown.
using MessageBoxPresenter = std::function<int(const MessageBoxRequest&)>;

// Installs a presenter and returns the one it replaces; an empty presenter
// restores the default one.
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);

// Shows a message box centred on owner's window, clamped to the work area.
int MessageBoxCentered(QWidget* owner, const QString& text, const QString& caption, unsigned type);

// The default presenter: a modal QMessageBox at CenteredBoxPosition.
int ShowMessageBoxModal(const MessageBoxRequest& request);

// The box that the default presenter shows, built and placed but not shown:
// its icon, its buttons (with their Russian texts) and room for its caption.
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request);

// The width a box needs to show its caption whole in its title bar: the
// caption in the title font, with room for the bar's icon and its three
// buttons.
int CaptionBoxWidth(const QString& caption, const QStyle& style);

// The least width of a window of ours with a title bar (a dialog, a tool
// window): that of a message box with the window's caption, so that its
// title bar shows the caption whole too.
int CaptionWindowWidth(const QWidget& window);

// Keeps that width in the window's layout, once its contents are laid in
// it: the window is never narrower, and its contents widen it further where
// they need more. A window without a layout is left as it is.
void KeepCaptionRoom(QWidget& window);

// Where a box of size `box` goes over an owner window whose frame is
// `ownerFrame`: centre on the owner's centre (halves truncated toward zero),
// then pushed into the work area, the left (top) edge tested first.
QPoint CenteredBoxPosition(const QRect& ownerFrame, const QSize& box, const QRect& workArea);
