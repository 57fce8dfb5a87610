#include "PasswordDialog.h"

TPasswordDlg* PasswordDlg = nullptr;

TPasswordDlg::TPasswordDlg(QWidget* owner) : QDialog(owner) {
    PasswordDlg = this;
    setObjectName("PasswordDlg");
    setWindowTitle("Пароль администратора");
}

TPasswordDlg::~TPasswordDlg() {
    if (PasswordDlg == this)
        PasswordDlg = nullptr;
}
