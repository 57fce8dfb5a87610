// The entry of a benchmark of the program: offscreen widgets, a data folder
// of its own, no extra ports from the environment, then the benchmarks.
#pragma once

#include "TempDir.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

inline int ProgramBenchMain(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testsupport::TempDir home;
    ::setenv("LOCALAPPDATA", home.path().c_str(), 1);
    ::unsetenv("OMBREL_EXTRA_PORTS");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
