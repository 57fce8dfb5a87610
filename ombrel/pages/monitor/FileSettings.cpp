#include "FileSettings.h"

TTFileSettingsForm* TFileSettingsForm = nullptr;

TTFileSettingsForm::TTFileSettingsForm(QWidget* owner) : QDialog(owner) {
    TFileSettingsForm = this;
    setObjectName("TFileSettingsForm");
    setWindowTitle("Настройки сохранения в файл");
}

TTFileSettingsForm::~TTFileSettingsForm() {
    if (TFileSettingsForm == this)
        TFileSettingsForm = nullptr;
}
