#include "UnitAbout.h"

TfrmAbout* frmAbout = nullptr;

TfrmAbout::TfrmAbout(QWidget* owner) : QDialog(owner) {
    frmAbout = this;
    setObjectName("frmAbout");
    setWindowTitle("О программе");
}

TfrmAbout::~TfrmAbout() {
    if (frmAbout == this)
        frmAbout = nullptr;
}
