#include "FocusKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QScrollArea>
#include <QWidget>

#include <utility>

namespace {

// The reason of the focus a widget last received, which the application's
// focus change signal does not carry: its focus-in event comes first.
class TFocusReasons : public QObject {
public:
    using QObject::QObject;
    Qt::FocusReason last = Qt::NoFocusReason;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            last = static_cast<QFocusEvent*>(event)->reason();
        return false;
    }
};

TFocusReasons& FocusReasons() {
    static QPointer<TFocusReasons> reasons;
    if (!reasons) {
        reasons = new TFocusReasons(qApp);
        qApp->installEventFilter(reasons);
    }
    return *reasons;
}

} // namespace

TFocusKeeper::TFocusKeeper(QWidget* area) : QObject(area), FArea(area) {
    FocusReasons();
    connect(qApp, &QApplication::focusChanged, this, &TFocusKeeper::FocusChanged);
    area->installEventFilter(this);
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
    if (old && old != now && !old->isEnabled() && FArea->isVisible() && FArea->isAncestorOf(old)) {
        Hold(old);
        return;
    }
    QWidget* window = FArea->window();
    if (!now || now->window() != window) {
        // The window lost the focus (a box, a list's popup, another window):
        // it gives it back to this control when it is active again.
        if (old && old->window() == window)
            FGivenBack = old;
        return;
    }
    const QPointer<QWidget> givenBack = std::exchange(FGivenBack, nullptr);
    if (now == givenBack || FOpening || !FArea->isAncestorOf(now))
        return;
    // The program's focus, given at once or, while the window was not
    // active, when it is active again.
    const Qt::FocusReason reason = FocusReasons().last;
    if (reason == Qt::OtherFocusReason || reason == Qt::ActiveWindowFocusReason)
        BringIntoView(now);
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
    if (watched == FArea && event->type() == QEvent::Show && !FOpening) {
        // Until the tab change is done.
        FOpening = true;
        QMetaObject::invokeMethod(
            this, [this] { FOpening = false; }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void TFocusKeeper::Return() {
    QWidget* control = FHeldFor;
    control->removeEventFilter(this);
    FHeldFor = nullptr;
    // Only while the window still holds it: an edit that a procedure focused
    // meanwhile, or the user's click elsewhere, keeps the focus.
    QWidget* window = FArea->window();
    if (window->focusWidget() == window && control->isVisible()) {
        FGivenBack = control;
        control->setFocus(Qt::OtherFocusReason);
    }
}

void TFocusKeeper::BringIntoView(QWidget* control) {
    // The innermost first: an outer area then scrolls to where the inner one
    // shows the control.
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(w);
        if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(control))
            continue;
        QWidget* view = scroll->viewport();
        const QRect at(control->mapTo(view, QPoint(0, 0)), control->size());
        if (!view->rect().contains(at))
            scroll->ensureWidgetVisible(control);
    }
}
