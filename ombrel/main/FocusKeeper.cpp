#include "FocusKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

TFocusKeeper::TFocusKeeper(QWidget* area) : QObject(area), FArea(area) {
    connect(qApp, &QApplication::focusChanged, this, &TFocusKeeper::FocusChanged);
}

bool TFocusKeeper::HoldDisabledFocus() {
    QWidget* focus = FArea->window()->focusWidget();
    if (!focus || focus->isEnabled() || !FArea->isAncestorOf(focus))
        return false;
    Hold(focus);
    return true;
}

void TFocusKeeper::FocusChanged(QWidget* old, QWidget* now) {
    // A disabled control of the area lost the focus: its group or its sheet
    // was disabled (the focus is cleared), or the area does not stop the
    // focus moving on to the next control.
    if (old && old != now && !old->isEnabled() && FArea->isVisible() && FArea->isAncestorOf(old))
        Hold(old);
}

void TFocusKeeper::Hold(QWidget* control) {
    if (FHeldFor != control) {
        if (FHeldFor)
            FHeldFor->removeEventFilter(this);
        FHeldFor = control;
        control->installEventFilter(this);
    }
    // The window itself holds it: a lock may disable the whole sheet, and a
    // box closed meanwhile hands the focus back to it.
    FArea->window()->setFocus(Qt::OtherFocusReason);
}

bool TFocusKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FHeldFor && event->type() == QEvent::EnabledChange && FHeldFor->isEnabled())
        Return();
    return QObject::eventFilter(watched, event);
}

void TFocusKeeper::Return() {
    QWidget* control = FHeldFor;
    control->removeEventFilter(this);
    FHeldFor = nullptr;
    // Only while the window still holds it: an edit that a procedure focused
    // meanwhile, or the user's click elsewhere, keeps the focus.
    QWidget* window = FArea->window();
    if (window->focusWidget() == window && control->isVisible())
        control->setFocus(Qt::OtherFocusReason);
}
