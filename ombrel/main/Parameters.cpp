#include "Parameters.h"

TTParametersForm* TParametersForm = nullptr;

TTParametersForm::TTParametersForm(QWidget* owner) : QDialog(owner) {
    TParametersForm = this;
    setObjectName("TParametersForm");
    setWindowTitle("Параметры");
}

TTParametersForm::~TTParametersForm() {
    if (TParametersForm == this)
        TParametersForm = nullptr;
}
