// TFocusKeeper: the focus stays where the user had it while an action locks
// the controls of an area (a device page, the connection tab).
//
// A control disabled while it has the focus would hand it on to the next
// control (a page that scrolls then scrolls to that one). The keeper lets
// the window hold the focus instead, and gives it back to the control when
// the control is enabled again, unless the focus went elsewhere meanwhile
// (a procedure focused an edit, the user clicked).
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class TFocusKeeper : public QObject {
public:
    explicit TFocusKeeper(QWidget* area);

    // For the area's focusNextPrevChild: when the focus widget of the window
    // is a disabled control of the area (it is being disabled), the window
    // holds the focus for it and true is returned; otherwise false, and the
    // focus moves on as usual.
    bool HoldDisabledFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusChanged(QWidget* old, QWidget* now);
    void Hold(QWidget* control);
    void Return();

    QWidget* FArea;
    // The disabled control whose focus the window holds.
    QPointer<QWidget> FHeldFor;
};
