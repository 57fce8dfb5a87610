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
// 126: the library waits waitBefore126Ms after sending before it reads, and
// the answer comes meanwhile: the request's bytes, then the longer of the
// wait and the answer's time.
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
        total += requestMs + (r.number == 126 ? std::max(waitBefore126Ms, answerMs) : answerMs);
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

// The test settings with a first-byte wait of up to 400 ms: at 1200 baud a
// long request's own line time and the turnaround come to more than the
// short settings' 200 ms. No request goes unanswered, so the wait is not
// part of a bound.
inline void UseLongFirstByteWait(testsupport::ProgramLine& line) {
    std::string ini = testsupport::ShortTimeoutsIni(1);
    const std::string constant = "ReadTotalTimeoutConstant=160";
    ini.replace(ini.find(constant), constant.size(), "ReadTotalTimeoutConstant=360");
    testsupport::WriteFile(line.dataFolder() + "HART.ini", ini);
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
