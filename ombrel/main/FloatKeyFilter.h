// The key filter of the numeric edits: one event filter object, installed on
// every edit that takes a number. Each typed character goes through
// ombrel::FilterFloatKey: a changed character is typed in its place, a
// dropped one is not typed. Keys that type nothing (ombrel::TypesText:
// arrows, Delete, Tab, Enter, Escape, Backspace, Ctrl shortcuts) pass
// untouched.
#pragma once

#include <QObject>

class QLineEdit;

class FloatKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void Install(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
