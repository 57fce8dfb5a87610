#include "TypedKey.h"

#include <QKeyEvent>

namespace ombrel {

bool TypesText(const QKeyEvent& key) {
    const QString text = key.text();
    // X11 gives Delete, Backspace, Tab, Enter and Escape a control
    // character as their text, and a Ctrl letter one too.
    return !text.isEmpty() && !(key.modifiers() & Qt::ControlModifier) &&
           text.front().category() != QChar::Other_Control;
}

} // namespace ombrel
