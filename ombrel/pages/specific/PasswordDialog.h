// The administrator password entry dialog.
#pragma once

#include <QDialog>

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    // Becomes the global instance PasswordDlg while it lives.
    explicit TPasswordDlg(QWidget* owner = nullptr);
    ~TPasswordDlg() override;
};

extern TPasswordDlg* PasswordDlg;
