/*
 * Builds the archive settings dialog in code and moves the settings between it and the main form.
 * The constructor registers the dialog as the global TFileSettingsForm; the destructor clears that
 * only if it still points here. Each show centres the dialog on its owner's window, and FormShow
 * loads the monitor page's archive checkbox, the date flag and the path into the controls and
 * FPath. The browse button changes only FPath and the field. OK writes all of it back to the page
 * and the main form. Closing the window any other way changes nothing in the main form.
 */
#include "FileSettings.h"

#include "ArchiveFile.h"
#include "MessageBoxCentered.h"
#include "MonitorPage.h"
#include "Ombrel_PRG.h"
#include "StandardDialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTFileSettingsForm* TFileSettingsForm = nullptr;

namespace {

// Returns the widget it names, so that creating and naming fit in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TTFileSettingsForm::TTFileSettingsForm(QWidget* owner) : QDialog(owner) {
    TFileSettingsForm = this;
    setObjectName("TFileSettingsForm");
    setWindowTitle("Настройки сохранения в файл");
    // The system menu only: closing the window applies nothing.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    setMinimumSize(408, 145);

    auto* outer = new QVBoxLayout(this);
    TpnlFileSettings = Named(new QWidget, "TpnlFileSettings");
    outer->addWidget(TpnlFileSettings);
    auto* panel = new QVBoxLayout(TpnlFileSettings);
    TchbxEnableFile = Named(new QCheckBox("Разрешить архивацию в файл"), "TchbxEnableFile");
    panel->addWidget(TchbxEnableFile);
    TgrbxSavingToFileOptions =
        Named(new QGroupBox("Настройки сохранения в файл"), "TgrbxSavingToFileOptions");
    auto* options = new QVBoxLayout(TgrbxSavingToFileOptions);
    auto* pathRow = new QHBoxLayout;
    TedPath = Named(new QLineEdit("data.dat"), "TedPath");
    // What is typed here would never be read: the path comes from "Обзор".
    TedPath->setReadOnly(true);
    // The read-only field takes the button colour, so it does not look like a field that can be
    // typed into.
    QPalette palette = TedPath->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    TedPath->setPalette(palette);
    TspbSpecifyFile = Named(new QPushButton("Обзор"), "TspbSpecifyFile");
    pathRow->addWidget(TedPath, 1);
    pathRow->addWidget(TspbSpecifyFile);
    options->addLayout(pathRow);
    TchbxAddData = Named(new QCheckBox("Добавить дату к имени файла"), "TchbxAddData");
    options->addWidget(TchbxAddData);
    panel->addWidget(TgrbxSavingToFileOptions);
    TspbApply = Named(new QPushButton("OK"), "TspbApply");
    panel->addWidget(TspbApply, 0, Qt::AlignRight);
    KeepCaptionRoom(*this);

    connect(TchbxEnableFile, &QCheckBox::clicked, this, &TTFileSettingsForm::TchbxEnableFileClick);
    connect(TspbSpecifyFile, &QPushButton::clicked, this,
            &TTFileSettingsForm::TspbSpecifyFileClick);
    connect(TspbApply, &QPushButton::clicked, this, &TTFileSettingsForm::TspbApplyClick);
}

TTFileSettingsForm::~TTFileSettingsForm() {
    // A newer dialog may have replaced the global pointer; only this dialog's own registration is
    // cleared.
    if (TFileSettingsForm == this)
        TFileSettingsForm = nullptr;
}

QString TTFileSettingsForm::ProgramFolder() {
    QString folder = QCoreApplication::applicationDirPath();
    // The '/' is added only when it is missing, so callers can append a file name directly.
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

void TTFileSettingsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (parentWidget()) {
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    // Runs on every show, so the controls always reflect the main form's current settings.
    FormShow();
}

void TTFileSettingsForm::FormShow() {
    if (!TMainForm)
        return;
    TchbxEnableFile->setChecked(TMainForm->MonitorPage()->TchbxArch->isChecked());
    TchbxAddData->setChecked(TMainForm->AddDateToFileName() != 0);
    TedPath->setText(TMainForm->ArchivePath());
    // Starting from the main form's path means OK without browsing writes the same path back.
    FPath = TedPath->text();
    // setChecked does not emit clicked, so the enabled state is synced by hand.
    TchbxEnableFileClick();
}

void TTFileSettingsForm::TchbxEnableFileClick() {
    const bool on = TchbxEnableFile->isChecked();
    TedPath->setEnabled(on);
    TchbxAddData->setEnabled(on);
    TspbSpecifyFile->setEnabled(on);
}

void TTFileSettingsForm::TspbSpecifyFileClick() {
    if (!TMainForm)
        return;
    TFileDialog* dialog = TMainForm->TOpenDialog;
    dialog->Title = "Open data file";
    dialog->InitialDir = ProgramFolder();
    // Pairs of "text|pattern". With the .dat filter, BrowsedArchivePath turns "log.txt" into
    // "log.txt.dat"; with the all-files filter the name stays as chosen. A cancelled dialog leaves
    // FPath alone.
    dialog->Filter = "Файл данных (*.dat)|*.dat|Все файлы (*.*)|*.*";
    if (!dialog->Execute())
        return;
    FPath = ombrel::BrowsedArchivePath(dialog->FileName, dialog->FilterIndex);
    TedPath->setText(FPath);
}

void TTFileSettingsForm::TspbApplyClick() {
    if (TMainForm) {
        TMonitorPage* page = TMainForm->MonitorPage();
        // setChecked does not emit clicked, so the page's handler is called directly to react as
        // if the user had clicked.
        page->TchbxArch->setChecked(TchbxEnableFile->isChecked());
        page->TchbxArchClick();
        // ArchivePath() and the two flag accessors return references that are assigned through;
        // the flags are stored as 1 or 0.
        TMainForm->ArchivePath() = FPath;
        TMainForm->AddDateToFileName() = TchbxAddData->isChecked() ? 1 : 0;
        TMainForm->EnableSavingToFile() = TchbxEnableFile->isChecked() ? 1 : 0;
    }
    accept();
}
