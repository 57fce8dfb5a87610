// TTMainForm: the menu commands that are no device actions, and the port box.
#include "Ombrel_PRG.h"

#include "FormHartModem.h"
#include "Parameters.h"
#include "ShellOpen.h"
#include "UnitAbout.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString FindOperatorManual(const QString& programFolder, const QString& workingFolder) {
    static const QString kManual = QStringLiteral("Ombrel_manual.pdf");
    for (const QString& folder : {programFolder, workingFolder}) {
        if (folder.isEmpty())
            continue;
        QFileInfo file(QDir(folder), kManual);
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

void TTMainForm::N3Click() {
    // Creates TANVOR/Ombrel as needed and shows it; failures are not reported.
    std::string folder = platform::DataFolder();
    if (folder.empty())
        return;
    platform::EnsureFolder(folder);
    DataFolder = folder;
    ShellOpen(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

void TTMainForm::TMainMenuExitClick() {
    close();
}

void TTMainForm::TMainMenuParametersClick() {
    // The dialog reloads HART.ini into every device object, which would
    // reset the error state of an exchange under way.
    if (!CheckExchangeIdle())
        return;
    if (TParametersForm)
        TParametersForm->exec();
}

void TTMainForm::TMainMenuAboutClick() {
    if (!frmAbout)
        return;
    frmAbout->show();
    frmAbout->raise();
    frmAbout->activateWindow();
}

void TTMainForm::TMainMenuDocumantationClick() {
    // Beside the program first, then in the working folder; a manual that is
    // in neither is not reported.
    QString manual =
        FindOperatorManual(QCoreApplication::applicationDirPath(), QDir::currentPath());
    if (!manual.isEmpty())
        ShellOpen(QUrl::fromLocalFile(manual));
}

void TTMainForm::RM45T21Click() {
    if (!TFormHartModem)
        return;
    if (TFormHartModem->isVisible())
        TFormHartModem->close();
    else
        TFormHartModem->show();
}

void TTMainForm::TcmbHARTPortNameChange() {
    // The modem tool talks on the port that the HART traffic uses.
    if (TFormHartModem)
        TFormHartModem->SetPort(TcmbHARTPortName->currentText().toStdString(), 9600);
}
