// Qt's own Russian texts: the standard dialogs speak the program's language.
#include "QtTranslation.h"

#include <QApplication>
#include <QTranslator>

#include <gtest/gtest.h>

TEST(QtTranslation, StandardDialogsInRussian) {
    QCoreApplication& app = *QCoreApplication::instance();
    ASSERT_TRUE(InstallQtRussianTranslation(app))
        << "Qt's Russian translation is not installed (Debian: qt6-translations-l10n)";
    struct Case {
        const char* context;
        const char* english;
        const char* russian;
    } cases[] = {
        {"QFileDialog", "Look in:", "Перейти к:"},
        {"QColorDialog", "Select Color", "Выбор цвета"},
        {"QPrintDialog", "Print", "Печать"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.english).toStdString(), c.russian)
            << c.context << ": " << c.english;

    // Nothing else in this test program runs with the translation.
    for (QTranslator* t : app.findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Print");
}
