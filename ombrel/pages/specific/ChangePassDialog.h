// The administrator password change dialog.
#pragma once

#include <QDialog>

class TChangePassDialog : public QDialog {
    Q_OBJECT
public:
    // Becomes the global instance ChangePassDialog while it lives.
    explicit TChangePassDialog(QWidget* owner = nullptr);
    ~TChangePassDialog() override;
};

extern TChangePassDialog* ChangePassDialog;
