// The administrator password entry dialog. In send mode its OK switches the
// selected device's write protection off with the typed password; in ask
// mode it only hands the parsed password back (FPassword). The entry is
// masked; after every use the edit holds the default password again.
#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    // Becomes the global instance PasswordDlg while it lives.
    explicit TPasswordDlg(QWidget* owner = nullptr);
    ~TPasswordDlg() override;

    // Send mode (OK switches protection off) or ask mode; callers set it
    // every time.
    bool FSendToDevice = true;
    // OK completed; callers clear it before showing the dialog.
    bool FAccepted = false;
    // The password typed, in ask mode.
    uint32_t FPassword = 0;

    QLabel* LabelInfo = nullptr;
    QLineEdit* Password = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Prepares the dialog for the selected device and shows it modally
    // (through ShowModalForm).
    void Execute();

    void FormShow();
    void OKBtnClick();
    void CancelBtnClick();
    // The entry, extended with leading zeros, as the selected device's
    // password; nothing when it holds a character that is no hexadecimal
    // digit.
    std::optional<uint32_t> ParsePassword(const QString& text) const;

public slots:
    // Escape and the window's close button cancel.
    void reject() override;
};

extern TPasswordDlg* PasswordDlg;

// What the two password dialogs share.
namespace passwordentry {

// The administrator password's digits of the selected device (0 without a
// main window).
int SelectedDigits();
// A masked edit holding the default password of digits characters, at most
// that many long; unchanged for 0 digits.
void ShowDefault(QLineEdit* edit, int digits);
// The entry extended with leading zeros and parsed for the selected device.
std::optional<uint32_t> Parse(const QString& text);
// The box of an entry that is no password; the edit focused and selected.
void Refuse(QWidget* owner, QLineEdit* edit);

} // namespace passwordentry
