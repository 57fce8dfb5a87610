#include "ChangePassDialog.h"

TChangePassDialog* ChangePassDialog = nullptr;

TChangePassDialog::TChangePassDialog(QWidget* owner) : QDialog(owner) {
    ChangePassDialog = this;
    setObjectName("ChangePassDialog");
    setWindowTitle("Изменение пароля администратора");
}

TChangePassDialog::~TChangePassDialog() {
    if (ChangePassDialog == this)
        ChangePassDialog = nullptr;
}
