/*
 * Replaces or swallows single typed characters in the edits it is installed on, as
 * ombrel::FilterFloatKey decides.
 */
#include "FloatKeyFilter.h"

#include "NumberFormat.h"
#include "TypedKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

void FloatKeyFilter::Install(QLineEdit* edit) {
    if (edit)
        edit->installEventFilter(this);
}

bool FloatKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Keys that type nothing, and text of more than one character at once, reach the edit
    // unchanged.
    if (!ombrel::TypesText(*key) || text.size() != 1)
        return false;
    const char32_t typed = text.at(0).unicode();
    const char32_t filtered = ombrel::FilterFloatKey(typed);
    if (filtered == typed)
        return false;
    // A filtered result of 0 drops the character: the key is consumed and nothing is sent in its
    // place.
    if (filtered != 0) {
        // Type the replacement instead (',' -> '.', 'E' -> 'e').
        QString replacement(QChar(static_cast<char16_t>(filtered)));
        QKeyEvent substitute(QEvent::KeyPress, 0, Qt::NoModifier, replacement);
        // The substitute is delivered synchronously to the same edit, and the original key is then
        // swallowed by returning true.
        QCoreApplication::sendEvent(watched, &substitute);
    }
    return true;
}
