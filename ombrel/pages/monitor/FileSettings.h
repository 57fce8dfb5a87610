// The monitor's archive settings dialog: archiving on or off, the date in
// the file's name, and the file chosen with the browse button. The path is
// taken from the browse button only; the path field shows it.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

class TTFileSettingsForm : public QDialog {
    Q_OBJECT
public:
    // Becomes the global instance TFileSettingsForm while it lives.
    explicit TTFileSettingsForm(QWidget* owner = nullptr);
    ~TTFileSettingsForm() override;

    QWidget* TpnlFileSettings = nullptr;
    QPushButton* TspbApply = nullptr;
    QCheckBox* TchbxEnableFile = nullptr;
    QGroupBox* TgrbxSavingToFileOptions = nullptr;
    QPushButton* TspbSpecifyFile = nullptr;
    QCheckBox* TchbxAddData = nullptr;
    QLineEdit* TedPath = nullptr;

    // The dialog's working copy of the archive path.
    QString FPath;

    // The folder of the program file, ending in '/'.
    static QString ProgramFolder();

public slots:
    void FormShow();
    void TchbxEnableFileClick();
    void TspbSpecifyFileClick();
    void TspbApplyClick();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TTFileSettingsForm* TFileSettingsForm;
