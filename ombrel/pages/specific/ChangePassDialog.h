// The administrator password change dialog: the present password and the
// new one. The change is command 163 of the selected device.
#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class TChangePassDialog : public QDialog {
    Q_OBJECT
public:
    // Becomes the global instance ChangePassDialog while it lives.
    explicit TChangePassDialog(QWidget* owner = nullptr);
    ~TChangePassDialog() override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LabelInfo = nullptr;
    QLineEdit* TedaCurrnetPass = nullptr;
    QLineEdit* TedaNewPass = nullptr;
    QPushButton* ButtonChange = nullptr;
    QPushButton* ButtonCansel = nullptr;

    // Prepares the dialog for the selected device and shows it modally
    // (through ShowModalForm).
    void Execute();

    void FormShow();
    void ButtonChangeClick();
    void ButtonCanselClick();
    void TedaCurrnetPassChange();
    void TedaNewPassChange();
    std::optional<uint32_t> ParsePassword(const QString& text) const;

public slots:
    // Escape and the window's close button cancel.
    void reject() override;

private:
    // The defaults back in the edits, the change button disabled.
    void FormClose();
};

extern TChangePassDialog* ChangePassDialog;
