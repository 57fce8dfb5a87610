// What the program's benchmarks share: the physical bound of the requests a
// paced simulated line carried, and the program's entry.
#pragma once

#include "ProgramLine.h"
#include "TempDir.h"

#include "hartsim/Simulator.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace benchsupport {

// For an answered request its bytes and the answer's at the pacing's byte
// time and the device's turnaround; for a request that no device answered,
// silentWaitMs (the read wait of the settings; the simulated line delivers an
// unanswered request at once, so its own line time is not spent). Command
// 126: the library waits waitBefore126Ms after sending before it reads, while
// the request crosses the line and the answer comes: the longer of the wait
// and the request's and answer's time.
inline double LineBoundMs(const std::vector<hartsim::LoggedRequest>& requests,
                          const hartsim::Pacing& pacing, double silentWaitMs,
                          double waitBefore126Ms = 0) {
    const double byteMs = std::chrono::duration<double, std::milli>(pacing.byteTime).count();
    const double turnaroundMs =
        std::chrono::duration<double, std::milli>(pacing.turnaround).count();
    double total = 0;
    for (const hartsim::LoggedRequest& r : requests) {
        if (!r.answered) {
            total += silentWaitMs;
            continue;
        }
        const double requestMs = static_cast<double>(r.raw.size()) * byteMs;
        const double answerMs = turnaroundMs + static_cast<double>(r.answer.size()) * byteMs;
        // The library's wait runs while the request crosses the line (the
        // pseudo-terminal takes it at once) and the device answers; the
        // answer waits for the read in the line's buffer.
        total += r.number == 126 ? std::max(waitBefore126Ms, requestMs + answerMs)
                                 : requestMs + answerMs;
    }
    return total;
}

// The same, with the program's own wait after a command added
// (pauseAfter(command number) in milliseconds).
inline double LineBoundMs(const std::vector<hartsim::LoggedRequest>& requests,
                          const hartsim::Pacing& pacing, double silentWaitMs,
                          const std::function<double(int)>& pauseAfter) {
    double total = LineBoundMs(requests, pacing, silentWaitMs);
    for (const hartsim::LoggedRequest& r : requests)
        total += pauseAfter(r.number);
    return total;
}

// The test settings with a read time-out that covers the longest frame at
// 1200 baud (a 241-byte page: some 2.5 s): a pseudo-terminal takes a request
// at once, while the paced device receives it byte by byte, and the library
// starts its read time-out once the request is written. countOfRepeat: the
// attempts of every exchange.
inline std::string PacedIni(int countOfRepeat = 2) {
    std::string ini = testsupport::ShortTimeoutsIni(countOfRepeat);
    const std::string from = "ReadTotalTimeoutConstant=160";
    ini.replace(ini.find(from), from.size(), "ReadTotalTimeoutConstant=3000");
    return ini;
}

// The line paced at 1200 baud, the window built, and the device at polling
// address 1 identified and selected (its pages laid out). False when the
// device did not answer.
inline bool StartPacedAndSelect(testsupport::ProgramLine& line, hartsim::Pacing& pacing) {
    pacing.enabled = true;
    line.sim().SetPacing(pacing);
    line.Start();
    return line.Identify(1) && line.Select(1);
}

// The same with one simulated model at polling address 1.
inline bool StartPacedModel(testsupport::ProgramLine& line, const char* model,
                            hartsim::Pacing& pacing) {
    line.AddModel(model, 1);
    return StartPacedAndSelect(line, pacing);
}

// Runs action once per iteration against a program line (ProgramLine):
// before runs untimed, then the line's request log and boxes are cleared;
// reports the mean line bound of what the action sent and the ratio of the
// measured time to it. ready false: the benchmark is skipped.
template <typename Line, typename Before, typename Action>
void MeasureAgainstLineBound(benchmark::State& state, bool ready, Line& line,
                             const hartsim::Pacing& pacing, double waitBefore126Ms, Before before,
                             Action action) {
    if (!ready) {
        state.SkipWithError("no device");
        return;
    }
    double measured = 0;
    double bound = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before();
        line.sim().Log().Clear();
        line.boxes().Clear();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        action();
        measured +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        bound += LineBoundMs(line.sim().Requests(), pacing, 0, waitBefore126Ms);
    }
    state.counters["line_bound_ms"] = bound / static_cast<double>(state.iterations());
    state.counters["ratio"] = measured / bound;
}

// The paced settings (PacedIni) in the line's data folder, for a line built
// with the test settings. No request goes unanswered, so the longer wait is
// not part of a bound.
inline void UseLongFirstByteWait(testsupport::ProgramLine& line) {
    testsupport::WriteFile(line.dataFolder() + "HART.ini", PacedIni(1));
}

// The benchmarks' entry: the window offscreen, a data folder of its own, no
// port but the simulated ones.
inline int RunProgramBenchmarks(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testsupport::TempDir home;
    ::setenv("LOCALAPPDATA", home.path().c_str(), 1);
    ::unsetenv("OMBREL_EXTRA_PORTS");
    // The library's long waits are part of what is measured.
    ::unsetenv("OMBREL_FAST_WAITS");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
