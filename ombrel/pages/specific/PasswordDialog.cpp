/*
 * Builds the password entry dialog and the passwordentry helpers it shares with the change dialog.
 * The helpers take the password length from the main window, fill an edit with that length's
 * default, pad and parse an entry, and refuse a bad one with an error box. Execute runs FormShow
 * to set the default and the prompt, then shows the dialog. OK parses the entry and either
 * switches write protection off or stores the value in FPassword. Both OK and cancel put the
 * default back in the edit.
 */
#include "PasswordDialog.h"

#include "MessageBoxCentered.h"
#include "Ombrel_PRG.h"
#include "ServiceDecisions.h"
#include "StandardDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPasswordDlg* PasswordDlg = nullptr;

namespace passwordentry {

int SelectedDigits() {
    // Returns 0 without a main window, and ShowDefault and FormShow take 0 as a reason to leave
    // the edit alone.
    return TMainForm ? TMainForm->SelectedAdminPasswordDigits() : 0;
}

void ShowDefault(QLineEdit* edit, int digits) {
    if (digits == 0)
        return;
    // The limit keeps typed entries no longer than the length Parse pads to.
    edit->setMaxLength(digits);
    edit->setText(TMainForm ? TMainForm->DefaultAdminPassword(digits) : QString());
}

std::optional<uint32_t> Parse(const QString& text) {
    const int digits = SelectedDigits();
    // Short entries gain leading zeros: "7" with 4 digits becomes "0007" and parses to 0x00070000.
    return ombrel::ParsePassword(ombrel::PadPassword(text.toStdString(), digits), digits);
}

void Refuse(QWidget* owner, QLineEdit* edit) {
    MessageBoxCentered(owner, "Неверные данные в выделенном поле.", "Ошибка", MB_ICONERROR);
    edit->setFocus();
    edit->selectAll();
}

} // namespace passwordentry

TPasswordDlg::TPasswordDlg(QWidget* owner) : QDialog(owner) {
    PasswordDlg = this;
    setObjectName("PasswordDlg");
    setWindowTitle("Пароль администратора");
    setModal(true);
    LabelInfo = new QLabel(this);
    LabelInfo->setObjectName("LabelInfo");
    LabelInfo->setWordWrap(true);
    Password = new QLineEdit(this);
    Password->setObjectName("Password");
    Password->setEchoMode(QLineEdit::Password);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    auto* column = new QVBoxLayout(this);
    column->addWidget(LabelInfo);
    column->addWidget(Password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    column->addLayout(buttons);
    KeepCaptionRoom(*this);
    connect(OKBtn, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TPasswordDlg::CancelBtnClick);
    // Starts with an 8-digit default; FormShow replaces it with the selected device's length
    // before each showing, unless no length is selected.
    passwordentry::ShowDefault(Password, 8);
}

TPasswordDlg::~TPasswordDlg() {
    if (PasswordDlg == this)
        PasswordDlg = nullptr;
}

void TPasswordDlg::Execute() {
    FormShow();
    ShowModalForm(*this);
}

void TPasswordDlg::FormShow() {
    const int digits = passwordentry::SelectedDigits();
    if (digits == 0)
        return;
    passwordentry::ShowDefault(Password, digits);
    LabelInfo->setText(QString::fromStdString(ombrel::PasswordPrompt(digits)));
}

std::optional<uint32_t> TPasswordDlg::ParsePassword(const QString& text) const {
    return passwordentry::Parse(text);
}

void TPasswordDlg::OKBtnClick() {
    const std::optional<uint32_t> value = ParsePassword(Password->text());
    if (!value) {
        // Nothing is sent; the user corrects the entry or cancels.
        passwordentry::Refuse(this, Password);
        return;
    }
    if (FSendToDevice) {
        if (TMainForm)
            TMainForm->SetWriteProtection(false, *value);
    } else {
        FPassword = *value;
    }
    // The dialog closes as Rejected even on OK, and FAccepted is set only afterwards, so
    // FAccepted, not the result code, tells OK from cancel.
    CancelBtnClick();
    FAccepted = true;
}

void TPasswordDlg::CancelBtnClick() {
    // Cancel puts the default back so that a typed password does not stay in the edit for the next
    // use.
    passwordentry::ShowDefault(Password, passwordentry::SelectedDigits());
    done(QDialog::Rejected);
}

void TPasswordDlg::reject() {
    CancelBtnClick();
}
