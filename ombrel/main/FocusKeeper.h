// TFocusKeeper: the focus stays where the user had it while an action locks
// the controls of an area (a device page, the connection tab), and a control
// that the program gives the focus to is brought into view.
//
// A control disabled while it has the focus would hand it on to the next
// control (a page that scrolls then scrolls to that one). The keeper lets
// the window hold the focus instead, and gives it back to the control when
// the control is enabled again, unless the focus went elsewhere meanwhile
// (a procedure focused an edit, the user clicked).
//
// A control of the area that the program focuses (a refusal pointing at its
// field, a button focusing its edit) is scrolled into view in the scroll
// areas around it. A focus given back scrolls nothing: by the keeper, by the
// window when it is active again, by the tab stack when the area is shown.
// The user's click and Tab move the focus as Qt moves it.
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
    // Scrolls each scroll area around the control until the control is in
    // its view; one that shows it whole already stays.
    static void BringIntoView(QWidget* control);

    QWidget* FArea;
    // The disabled control whose focus the window holds.
    QPointer<QWidget> FHeldFor;
    // The control whose focus comes back rather than is given anew: the one
    // the keeper returns it to, or the one that had it when the window lost
    // it.
    QPointer<QWidget> FGivenBack;
    // The area is being shown: the tab stack gives its last focus back.
    bool FOpening = false;
};
