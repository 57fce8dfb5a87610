// The serial-number dialog of service mode.
#pragma once

#include <QDialog>

class TfrmSerialNo : public QDialog {
    Q_OBJECT
public:
    // Becomes the global instance frmSerialNo while it lives.
    explicit TfrmSerialNo(QWidget* owner = nullptr);
    ~TfrmSerialNo() override;
};

extern TfrmSerialNo* frmSerialNo;
