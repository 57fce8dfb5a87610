// Qt's own Russian texts for its standard dialogs (file, colour, print) and
// widgets, from the translations installed with Qt.
#pragma once

class QCoreApplication;

// Loads Qt's Russian translation and installs it into the application, which
// keeps it. false when the translation is not installed: Qt's texts then stay
// English.
bool InstallQtRussianTranslation(QCoreApplication& app);
