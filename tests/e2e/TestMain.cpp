// The program's tests need a QApplication (offscreen) and a data folder of
// their own, so nothing touches the real one.
#include "TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testsupport::TempDir home;
    ::setenv("LOCALAPPDATA", home.path().c_str(), 1);
    ::unsetenv("OMBREL_EXTRA_PORTS");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
