// The program's entry: creates the nine forms once, in their order, and runs
// the message loop until the main window closes.
#include "AdditionalDeviceStatus.h"
#include "ChangePassDialog.h"
#include "FileSettings.h"
#include "FormHartModem.h"
#include "Ombrel_PRG.h"
#include "Parameters.h"
#include "PasswordDialog.h"
#include "QtTranslation.h"
#include "UnitAbout.h"
#include "UnitSerialNo.h"

#include <QApplication>
#include <QScreen>

#include <exception>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ombrel");
    // Qt's standard dialogs speak Russian, like the program's own windows.
    InstallQtRussianTranslation(app);
    // Closing the main window ends the program (it quits the loop itself).
    app.setQuitOnLastWindowClosed(false);
    InstallMissingLibraryNotice();

    try {
        // The main window first: its construction builds the 64 device
        // objects and runs its whole start-up before the next form exists.
        auto mainForm = std::make_unique<TTMainForm>(QApplication::arguments().mid(1));
        auto parameters = std::make_unique<TTParametersForm>(mainForm.get());
        auto fileSettings = std::make_unique<TTFileSettingsForm>(mainForm.get());
        auto about = std::make_unique<TfrmAbout>(mainForm.get());
        auto additionalStatus = std::make_unique<TTFormAdditionalDeviceStatus>();
        auto serialNo = std::make_unique<TfrmSerialNo>(mainForm.get());
        auto changePass = std::make_unique<TChangePassDialog>(mainForm.get());
        auto password = std::make_unique<TPasswordDlg>();
        auto modem = std::make_unique<TTFormHartModem>();

        if (QScreen* screen = mainForm->screen()) {
            QRect area = screen->availableGeometry();
            QSize size = mainForm->frameGeometry().size();
            mainForm->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
        }
        mainForm->show();
        app.exec();

        // The forms go in the reverse order of their creation; the main
        // window last, which saves the settings.
        modem.reset();
        password.reset();
        changePass.reset();
        serialNo.reset();
        additionalStatus.reset();
        about.reset();
        fileSettings.reset();
        parameters.reset();
        mainForm.reset();
    } catch (const std::exception& e) {
        MessageBoxCentered(nullptr, QString::fromLocal8Bit(e.what()), "Ombrel", MB_ICONERROR);
    } catch (...) {
        MessageBoxCentered(nullptr, QString(), "Ombrel", MB_ICONERROR);
    }
    return 0;
}
