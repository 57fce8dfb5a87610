// The monitor's archive settings dialog.
#pragma once

#include <QDialog>

class TTFileSettingsForm : public QDialog {
    Q_OBJECT
public:
    // Becomes the global instance TFileSettingsForm while it lives.
    explicit TTFileSettingsForm(QWidget* owner = nullptr);
    ~TTFileSettingsForm() override;
};

extern TTFileSettingsForm* TFileSettingsForm;
