// What a user does with the main window, for the end-to-end tests: clicks on
// buttons, lines and tabs, typing into edits, and screenshots of what they
// saw (PNG files under the build folder).
#pragma once

#include "ScriptedMessageBoxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

inline void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

inline void ClickLine(QListWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// The page's OnShow handler runs once the tab change has been painted; the
// click returns after it has run.
inline void ClickTab(QTabWidget* pages, QWidget* page) {
    QTabBar* bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages->indexOf(page)).center());
    QCoreApplication::processEvents();
}

// Selects the edit's text and types the new one over it.
inline void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

inline QStringList Lines(QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Renders the widget into a PNG under the build folder for a person to look at.
inline void SaveScreenshot(QWidget& widget, const QString& name) {
    const QString folder = QStringLiteral(OMBREL_TEST_OUTPUT_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/" + name;
    ASSERT_TRUE(widget.grab().save(path, "PNG")) << path.toStdString();
}

// The boxes shown, one "caption: text" line each.
inline std::string BoxTexts(const ScriptedMessageBoxes& boxes) {
    std::string all;
    for (const MessageBoxRequest& box : boxes.Shown())
        all += box.caption.toStdString() + ": " + box.text.toStdString() + "\n";
    return all;
}

} // namespace testsupport
