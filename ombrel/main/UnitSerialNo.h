// The serial-number dialog of service mode: the maker's serial number to
// write into the selected device, and whether it counts up after each
// successful write. It keeps no state of its own: the number and the
// count-up choice are the main window's (saved in Ombrel.ini).
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class TfrmSerialNo : public QDialog {
    Q_OBJECT
public:
    // Becomes the global instance frmSerialNo while it lives.
    explicit TfrmSerialNo(QWidget* owner = nullptr);
    ~TfrmSerialNo() override;

    // The largest number a device identifier holds (24 bits).
    static constexpr int kMaxSerialNo = 16777215;

    QLabel* Label1 = nullptr;
    QLineEdit* edSerialNo = nullptr;
    QCheckBox* chbAutoInc = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void FormShow();
    void btnOKClick();
    void chbAutoIncClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfrmSerialNo* frmSerialNo;
