// TTMainForm: the missing-library notice and the selection of a combo box's
// item by its text.
#include "Ombrel_PRG.h"

#include "TextCodec.h"

#include <QComboBox>

LibraryNotifier InstallMissingLibraryNotice() {
    return SetLibraryNotifier([](const std::string& caption, const std::string& text) {
        MessageBoxCentered(nullptr, QString::fromStdString(text), QString::fromStdString(caption),
                           MB_OK | MB_ICONERROR);
    });
}

void TTMainForm::SelectComboItemByText(QComboBox* combo, const QString& text) {
    combo->setCurrentIndex(-1);
    if (text.isEmpty())
        return;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}
