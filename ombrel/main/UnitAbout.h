// The about box: version, the maker's logo and links.
#pragma once

#include <QDialog>

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // Becomes the global instance frmAbout while it lives.
    explicit TfrmAbout(QWidget* owner = nullptr);
    ~TfrmAbout() override;
};

extern TfrmAbout* frmAbout;
