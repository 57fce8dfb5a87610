// The about box: the maker's logo, the program's version, a link to the
// maker's web page and the maker's e-mail address.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // The maker's web page and e-mail address.
    static const QString kWebAddress;
    static const QString kEmailAddress;

    // Becomes the global instance frmAbout while it lives.
    explicit TfrmAbout(QWidget* owner = nullptr);
    ~TfrmAbout() override;

    QLabel* TimgTANVOR = nullptr;
    QLineEdit* TedVersion = nullptr;
    QLabel* TlbYa = nullptr;
    QLabel* TlblYaEmail = nullptr;
    QPushButton* TbtnOK = nullptr;

public slots:
    void FormShow();
    void TbtnOKClick();
    void TlbYaClick();
    void TlblYaEmailClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString FVersionText;
    QString FWebAddress;
    QString FEmailAddress;
};

extern TfrmAbout* frmAbout;
