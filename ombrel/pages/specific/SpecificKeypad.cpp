// The Specific page's keypad password digits: one digit an edit, the focus
// moving on as a digit is typed, and the box of a digit left empty.
#include "SpecificPage.h"

#include "Ombrel_PRG.h"
#include "TextCodec.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const char* const kDigitBoxCaption = "Ошибка в поле ввода пароля";
// Indexed by digit position 0 to 3; ShowEmptyDigitBox uses its index directly.
const char* const kEmptyDigitTexts[4] = {
    "Введите первую цифру в первое поле ввода пароля.",
    "Введите вторую цифру во второе поле ввода пароля.",
    "Введите третью цифру в третье поле ввода пароля.",
    "Введите четвертую цифру в четвертое поле ввода пароля.",
};

} // namespace

// The array order is the index that eventFilter, PasswdDigitChange and PasswdDigitExit use.
std::array<QLineEdit*, 4> TSpecificPage::PasswdDigits() const {
    return {TedaPasswdDigit1, TedaPasswdDigit2, TedaPasswdDigit3, TedaPasswdDigit4};
}

void TSpecificPage::FocusAndSelectEdit(QLineEdit* edit) {
    // A disabled or hidden edit is skipped, so a deferred click or box never pulls the focus onto
    // a tab that is not showing.
    if (!edit->isEnabled() || !edit->isVisible())
        return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

bool TSpecificPage::IsSingleDigit(const QString& text) {
    return ombrel::IsSingleDigit(ToCp1251(text));
}

// True only when each of the four edits passes IsSingleDigit. The call comes before && so every
// edit is still checked after a failure.
bool TSpecificPage::CheckKeypadPasswordDigits() const {
    bool all = true;
    for (QLineEdit* edit : PasswdDigits())
        all = IsSingleDigit(edit->text()) && all;
    return all;
}

void TSpecificPage::PasswdDigitKeyPress(QChar& key) {
    // QChar(8) is backspace and passes. Any other non-digit is turned into a null character, which
    // eventFilter then swallows.
    if (!(key >= QChar('0') && key <= QChar('9')) && key != QChar(8))
        key = QChar();
}

void TSpecificPage::PasswdDigitChange(int index) {
    const auto edits = PasswdDigits();
    // Wraps around: a digit typed into the fourth edit (index 3) moves the focus to the first. An
    // edit emptied by backspace keeps the focus.
    if (!edits[index]->text().isEmpty())
        FocusAndSelectEdit(edits[(index + 1) % 4]);
}

void TSpecificPage::PasswdDigitExit(int index) {
    // The box waits until the focus has settled, and one at a time: moving
    // from one empty digit to the next, or the box itself taking the focus,
    // must not raise another.
    if (FDigitBoxActive || FDigitBoxPending >= 0 || !PasswdDigits()[index]->text().isEmpty())
        return;
    // Marks a box as queued, so a second exit before the timer fires is ignored. ShowEmptyDigitBox
    // resets it to -1.
    FDigitBoxPending = index;
    // A zero-delay timer runs the check only after the event loop has finished the current focus
    // change.
    QTimer::singleShot(0, this, [this, index] { ShowEmptyDigitBox(index); });
}

void TSpecificPage::ShowEmptyDigitBox(int index) {
    // Cleared before the checks, so later exits can queue a box again even when this one is not
    // shown.
    FDigitBoxPending = -1;
    QLineEdit* edit = PasswdDigits()[index];
    // Filled meanwhile, back in focus, or its tab is no longer showing.
    if (!edit->text().isEmpty() || edit->hasFocus() || !edit->isVisible())
        return;
    // While the modal box is up, the focus-out it causes reaches PasswdDigitExit with this flag
    // set and raises no second box.
    FDigitBoxActive = true;
    MessageBoxCentered(&Form, kEmptyDigitTexts[index], kDigitBoxCaption, MB_OK | MB_ICONERROR);
    FocusAndSelectEdit(edit);
    FDigitBoxActive = false;
}

bool TSpecificPage::eventFilter(QObject* watched, QEvent* event) {
    // Events of objects other than the four edits skip the loop and go straight to
    // TDevicePage::eventFilter.
    const auto edits = PasswdDigits();
    for (int i = 0; i < 4; ++i) {
        if (watched != edits[i])
            continue;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Multi-character text and Ctrl or Alt combinations pass to the edit unfiltered.
            if (key->text().size() != 1 ||
                (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return false;
            QChar typed = key->text().at(0);
            // Keys that type nothing (Tab, Enter, Delete) work as usual.
            if (!typed.isPrint() && typed != QChar(8))
                return false;
            switch (i) {
            case 0:
                TedaPasswdDigit1KeyPress(typed);
                break;
            case 1:
                TedaPasswdDigit2KeyPress(typed);
                break;
            case 2:
                TedaPasswdDigit3KeyPress(typed);
                break;
            default:
                TedaPasswdDigit4KeyPress(typed);
                break;
            }
            // Returning true consumes the key when the handler nulled it, so the edit never
            // inserts a rejected character. Key presses return here and never reach the base
            // filter.
            return typed.isNull();
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            // After the edit has placed its cursor.
            QTimer::singleShot(0, this, [this, i] {
                switch (i) {
                case 0:
                    TedaPasswdDigit1Click();
                    break;
                case 1:
                    TedaPasswdDigit2Click();
                    break;
                case 2:
                    TedaPasswdDigit3Click();
                    break;
                default:
                    TedaPasswdDigit4Click();
                    break;
                }
            });
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Another window taking the focus is no exit from the field, nor
            // is a click on the write button: the writer checks the digits
            // with a box of its own.
            const bool toWrite =
                reason == Qt::MouseFocusReason &&
                QApplication::focusWidget() == TsbDeviceParametersWriteParametresSpecific;
            // Only focus losses for other reasons count as leaving the field and may raise the
            // empty-digit box.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                !toWrite) {
                switch (i) {
                case 0:
                    TedaPasswdDigit1Exit();
                    break;
                case 1:
                    TedaPasswdDigit2Exit();
                    break;
                case 2:
                    TedaPasswdDigit3Exit();
                    break;
                default:
                    TedaPasswdDigit4Exit();
                    break;
                }
            }
        }
        // Only one edit can match, so the loop stops there, and mouse and focus events also reach
        // the base filter below.
        break;
    }
    return TDevicePage::eventFilter(watched, event);
}

void TSpecificPage::TedaPasswdDigit1Click() {
    // Selecting the whole text makes the next typed digit replace the current one.
    FocusAndSelectEdit(TedaPasswdDigit1);
}
void TSpecificPage::TedaPasswdDigit2Click() {
    FocusAndSelectEdit(TedaPasswdDigit2);
}
void TSpecificPage::TedaPasswdDigit3Click() {
    FocusAndSelectEdit(TedaPasswdDigit3);
}
void TSpecificPage::TedaPasswdDigit4Click() {
    FocusAndSelectEdit(TedaPasswdDigit4);
}
void TSpecificPage::TedaPasswdDigit1KeyPress(QChar& key) {
    // All four edits share one filter, PasswdDigitKeyPress.
    PasswdDigitKeyPress(key);
}
void TSpecificPage::TedaPasswdDigit2KeyPress(QChar& key) {
    PasswdDigitKeyPress(key);
}
void TSpecificPage::TedaPasswdDigit3KeyPress(QChar& key) {
    PasswdDigitKeyPress(key);
}
void TSpecificPage::TedaPasswdDigit4KeyPress(QChar& key) {
    PasswdDigitKeyPress(key);
}
void TSpecificPage::TedaPasswdDigit1Change() {
    // Each edit's change handler passes its position to PasswdDigitChange.
    PasswdDigitChange(0);
}
void TSpecificPage::TedaPasswdDigit2Change() {
    PasswdDigitChange(1);
}
void TSpecificPage::TedaPasswdDigit3Change() {
    PasswdDigitChange(2);
}
void TSpecificPage::TedaPasswdDigit4Change() {
    PasswdDigitChange(3);
}
void TSpecificPage::TedaPasswdDigit1Exit() {
    // Each edit's exit handler passes its position to PasswdDigitExit.
    PasswdDigitExit(0);
}
void TSpecificPage::TedaPasswdDigit2Exit() {
    PasswdDigitExit(1);
}
void TSpecificPage::TedaPasswdDigit3Exit() {
    PasswdDigitExit(2);
}
void TSpecificPage::TedaPasswdDigit4Exit() {
    PasswdDigitExit(3);
}
