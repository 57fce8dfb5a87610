#include "UnitSerialNo.h"

TfrmSerialNo* frmSerialNo = nullptr;

TfrmSerialNo::TfrmSerialNo(QWidget* owner) : QDialog(owner) {
    frmSerialNo = this;
    setObjectName("frmSerialNo");
    setWindowTitle("Задание заводского номера");
}

TfrmSerialNo::~TfrmSerialNo() {
    if (frmSerialNo == this)
        frmSerialNo = nullptr;
}
