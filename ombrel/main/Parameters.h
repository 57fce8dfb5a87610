// The communication options dialog (repeat count, RTS control, automatic options).
#pragma once

#include <QDialog>

class TTParametersForm : public QDialog {
    Q_OBJECT
public:
    // Becomes the global instance TParametersForm while it lives.
    explicit TTParametersForm(QWidget* owner = nullptr);
    ~TTParametersForm() override;
};

extern TTParametersForm* TParametersForm;
