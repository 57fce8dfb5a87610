/*
 * Widget helpers for the forms: a control colour kept in the palette, a drop-down line count, a
 * painted shape, a status bar that paints its own fixed-width panels, and a list box that turns
 * user clicks and key moves into one Click signal. The shape and the status bar report pointer
 * moves as mouseMoved in their own coordinates. A shape passes a move on to its parent only while
 * nothing is connected to that signal.
 */
#include "VclControls.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

void SetControlColor(QWidget* control, const QColor& color) {
    // Base is the background of edits and lists, and Button is the fill some styles use for a
    // combo box; ControlColor reads back only Base.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Button, color);
    control->setPalette(palette);
}

QColor ControlColor(const QWidget* control) {
    return control->palette().color(QPalette::Base);
}

void SetDropDownCount(QComboBox* combo, int lines) {
    // The style sheet set next replaces any the combo had before.
    combo->setMaxVisibleItems(lines);
    // A style that opens the list as a menu ignores the count; the list view
    // of the combo keeps it.
    combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

TShape::TShape(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setMouseTracking(true);
    // Lets the parent show through the corners outside a circle.
    setAttribute(Qt::WA_TranslucentBackground);
}

void TShape::setBrushColor(const QColor& c) {
    // Setting the same colour again causes no repaint.
    if (brush_ != c) {
        brush_ = c;
        update();
    }
}

void TShape::setPenColor(const QColor& c) {
    if (pen_ != c) {
        pen_ = c;
        update();
    }
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, kind_ == Kind::Circle);
    p.setPen(QPen(pen_, 1));
    p.setBrush(brush_);
    if (kind_ == Kind::Circle) {
        // One pixel less than the smaller side keeps the outline inside: a 20 by 14 shape draws a
        // 13-pixel circle at (3, 0).
        int side = std::min(width(), height()) - 1;
        p.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
    } else {
        p.drawRect(QRect(0, 0, width() - 1, height() - 1));
    }
}

void TShape::mouseMoveEvent(QMouseEvent* event) {
    QPoint pos = event->position().toPoint();
    emit mouseMoved(pos.x(), pos.y());
    // A shape with a handler of its own keeps the move, so that its parent
    // (the status bar under a lamp) does not answer the same move after it.
    if (isSignalConnected(QMetaMethod::fromSignal(&TShape::mouseMoved)))
        event->accept();
    else
        QWidget::mouseMoveEvent(event);
}

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    setMouseTracking(true);
}

void TStatusBar::setPanels(const std::vector<int>& widths) {
    widths_ = widths;
    // Every panel's text and alignment are reset, so texts must be set after the panels.
    texts_.assign(widths.size(), QString());
    alignments_.assign(widths.size(), Qt::AlignLeft | Qt::AlignVCenter);
    update();
}

int TStatusBar::panelWidth(int panel) const {
    // An out-of-range panel reads as width 0 and empty text, and the setters ignore it.
    if (panel < 0 || panel >= panelCount())
        return 0;
    return widths_[static_cast<std::size_t>(panel)];
}

QString TStatusBar::panelText(int panel) const {
    if (panel < 0 || panel >= panelCount())
        return {};
    return texts_[static_cast<std::size_t>(panel)];
}

void TStatusBar::setPanelText(int panel, const QString& text) {
    if (panel < 0 || panel >= panelCount())
        return;
    texts_[static_cast<std::size_t>(panel)] = text;
    update();
}

void TStatusBar::setPanelAlignment(int panel, Qt::Alignment alignment) {
    if (panel < 0 || panel >= panelCount())
        return;
    // Vertical centring is always added to the caller's horizontal choice.
    alignments_[static_cast<std::size_t>(panel)] = alignment | Qt::AlignVCenter;
    update();
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    int left = 0;
    for (int i = 0; i < panelCount(); ++i) {
        bool last = i == panelCount() - 1;
        // Example: panels {120, 120, 90, 60, 50} on a 500-pixel bar; the last panel starts at 390
        // and takes 110.
        int w = last ? std::max(width() - left, widths_[static_cast<std::size_t>(i)])
                     : widths_[static_cast<std::size_t>(i)];
        // Two pixels narrower than the panel, leaving a gap before the next one, and one pixel off
        // the top and bottom.
        QRect r(left, 1, w - 2, height() - 2);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(2, 0, -2, 0),
                   static_cast<int>(alignments_[static_cast<std::size_t>(i)]),
                   texts_[static_cast<std::size_t>(i)]);
        left += w;
    }
}

void TStatusBar::mouseMoveEvent(QMouseEvent* event) {
    QPoint pos = event->position().toPoint();
    emit mouseMoved(pos.x(), pos.y());
    QStatusBar::mouseMoveEvent(event);
}

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemClicked, this, &TListBox::Click);
}

void TListBox::keyPressEvent(QKeyEvent* event) {
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // Only a key that changed the row gives Click; a list that ends up with no current row gives
    // none.
    if (currentRow() != before && currentRow() >= 0)
        emit Click();
}
