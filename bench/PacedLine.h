// What the benchmarks of the program share: the physical bound of the
// requests that went over a paced line, and the program's benchmark entry.
#pragma once

#include "TempDir.h"

#include "hartsim/Simulator.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

namespace benchsupport {

// For an answered request, its bytes and the answer's at the line's byte
// time and the device's turnaround; an unanswered one costs silentWaitMs
// (the read wait the settings give); pauseAfter adds the program's own wait
// after a command.
inline double LineBoundMs(const std::vector<hartsim::LoggedRequest>& requests,
                          const hartsim::Pacing& pacing, double silentWaitMs,
                          const std::function<double(int)>& pauseAfter = {}) {
    const double byteMs = std::chrono::duration<double, std::milli>(pacing.byteTime).count();
    const double turnaroundMs =
        std::chrono::duration<double, std::milli>(pacing.turnaround).count();
    double total = 0;
    for (const hartsim::LoggedRequest& r : requests) {
        total += r.answered
                     ? static_cast<double>(r.raw.size() + r.answer.size()) * byteMs + turnaroundMs
                     : silentWaitMs;
        if (pauseAfter)
            total += pauseAfter(r.number);
    }
    return total;
}

// The window offscreen, a data folder of its own, no extra ports.
inline int RunProgramBenchmarks(int argc, char** argv) {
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

} // namespace benchsupport
