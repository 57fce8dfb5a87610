/*
 * Builds the modal dialog that takes the present and the new administrator password and hands both
 * to the main window's WriteAdminPassword. When the selected device has a password length, Execute
 * runs FormShow first, which sets the prompt and writes default passwords into both masked edits
 * through FormClose. Typing in either edit enables the change button. On a click, each entry is
 * parsed by the shared passwordentry helpers, and a bad one is refused with its edit selected. A
 * completed attempt and every cancel end in FormClose, which puts the defaults back and disables
 * the button.
 */
#include "ChangePassDialog.h"

#include "MessageBoxCentered.h"
#include "Ombrel_PRG.h"
#include "PasswordDialog.h"
#include "ServiceDecisions.h"
#include "StandardDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Points at the living dialog only: the constructor sets it, and the destructor clears it only
// while it still points at this instance.
TChangePassDialog* ChangePassDialog = nullptr;

TChangePassDialog::TChangePassDialog(QWidget* owner) : QDialog(owner) {
    ChangePassDialog = this;
    setObjectName("ChangePassDialog");
    setWindowTitle("Изменение пароля администратора");
    setModal(true);
    auto named = [this](auto* widget, const char* name) {
        widget->setObjectName(name);
        return widget;
    };
    LabelInfo = named(new QLabel(this), "LabelInfo");
    LabelInfo->setWordWrap(true);
    Label1 = named(new QLabel("Действующий пароль администратора", this), "Label1");
    Label2 = named(new QLabel("Новый пароль администратора", this), "Label2");
    TedaCurrnetPass = named(new QLineEdit(this), "TedaCurrnetPass");
    TedaNewPass = named(new QLineEdit(this), "TedaNewPass");
    for (QLineEdit* edit : {TedaCurrnetPass, TedaNewPass})
        edit->setEchoMode(QLineEdit::Password);
    ButtonChange = named(new QPushButton("Изменить", this), "ButtonChange");
    ButtonCansel = named(new QPushButton("Отмена", this), "ButtonCansel");
    auto* grid = new QGridLayout(this);
    grid->addWidget(LabelInfo, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(TedaCurrnetPass, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(TedaNewPass, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonChange);
    buttons->addWidget(ButtonCansel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    KeepCaptionRoom(*this);
    connect(ButtonChange, &QPushButton::clicked, this, &TChangePassDialog::ButtonChangeClick);
    connect(ButtonCansel, &QPushButton::clicked, this, &TChangePassDialog::ButtonCanselClick);
    connect(TedaCurrnetPass, &QLineEdit::textChanged, this,
            &TChangePassDialog::TedaCurrnetPassChange);
    connect(TedaNewPass, &QLineEdit::textChanged, this, &TChangePassDialog::TedaNewPassChange);
    // Disabled until the user edits one of the two fields.
    ButtonChange->setEnabled(false);
}

TChangePassDialog::~TChangePassDialog() {
    if (ChangePassDialog == this)
        ChangePassDialog = nullptr;
}

void TChangePassDialog::Execute() {
    FormShow();
    ShowModalForm(*this);
}

void TChangePassDialog::FormShow() {
    const int digits = passwordentry::SelectedDigits();
    if (digits == 0)
        return;
    // With 0 digits the early return skips this, so the edits and the prompt keep whatever they
    // last held.
    FormClose();
    LabelInfo->setText(QString::fromStdString(ombrel::ChangePasswordPrompt(digits)));
}

void TChangePassDialog::TedaCurrnetPassChange() {
    // Any change enables the button, even a change back to the default text.
    ButtonChange->setEnabled(true);
}

void TChangePassDialog::TedaNewPassChange() {
    ButtonChange->setEnabled(true);
}

std::optional<uint32_t> TChangePassDialog::ParsePassword(const QString& text) const {
    return passwordentry::Parse(text);
}

void TChangePassDialog::ButtonChangeClick() {
    // The present password is checked first, so when both entries are bad only the present one is
    // refused and focused.
    const std::optional<uint32_t> present = ParsePassword(TedaCurrnetPass->text());
    if (!present) {
        passwordentry::Refuse(this, TedaCurrnetPass);
        return;
    }
    const std::optional<uint32_t> fresh = ParsePassword(TedaNewPass->text());
    if (!fresh) {
        passwordentry::Refuse(this, TedaNewPass);
        return;
    }
    // Without a main window nothing is written and changed stays false.
    const bool changed = TMainForm && TMainForm->WriteAdminPassword(*present, *fresh);
    // The dialog closes and its edits return to the defaults whatever the write returned; only a
    // successful write adds the confirmation box.
    ButtonCanselClick();
    if (changed)
        MessageBoxCentered(this, "Пароль успешно изменен.", QString(), MB_ICONINFORMATION);
}

void TChangePassDialog::FormClose() {
    const int digits = passwordentry::SelectedDigits();
    for (QLineEdit* edit : {TedaCurrnetPass, TedaNewPass})
        passwordentry::ShowDefault(edit, digits);
    // This must follow ShowDefault: writing the defaults emits textChanged, and the change
    // handlers would enable the button again.
    ButtonChange->setEnabled(false);
}

void TChangePassDialog::ButtonCanselClick() {
    FormClose();
    // The dialog ends as Rejected both after a change and after a cancel.
    done(QDialog::Rejected);
}

void TChangePassDialog::reject() {
    // Routing Escape and the close button through ButtonCanselClick restores the defaults on every
    // way out.
    ButtonCanselClick();
}
