// The factory reset of a plain two-step device on a line paced at 1200 baud,
// with the real waits: against the physical bound of what went over the line
// (each answered request's bytes and its answer's at 9.17 ms each plus the
// device's turnaround; the Specific page's read afterwards included), the
// reset's six waits of 500 ms and the library's configured pause between the
// two steps. The ratio measured / bound shows what the program adds.
#include "ProgramBenchSupport.h"
#include "ProgramLine.h"
#include "ServiceDecisions.h"
#include "SpecificPage.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// ResetToFactorySettings_Timeout of the test HART.ini (ShortTimeoutsIni).
constexpr double kLibraryFactoryPauseMs = 20.0;

void BM_FactoryResetPlain(benchmark::State& state) {
    testsupport::ProgramLine line(1);
    line.Add(testsupport::TypeProfile(1, 0xE19A));
    hartsim::Pacing pacing;
    if (!benchsupport::StartPacedAndSelect(line, pacing)) {
        state.SkipWithError("no device");
        return;
    }
    TSpecificPage& page = *line.form().SpecificPage();
    const double waitsMs = ombrel::kFactoryResetWaits * double{ombrel::kFactoryResetWaitMs};
    double measured = 0;
    double bound = 0;
    for (auto _ : state) {
        line.sim().Log().Clear();
        line.boxes().Clear();
        const auto start = Clock::now();
        page.TsbResetToFactorySettingsClick();
        measured += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        bound += benchsupport::LineBoundMs(line.sim().Requests(), pacing, 0.0) + waitsMs +
                 kLibraryFactoryPauseMs;
        if (line.boxes().Count() != 2) // the question and the success box
            state.SkipWithError("the reset failed");
    }
    state.counters["line_bound_ms"] = bound / static_cast<double>(state.iterations());
    state.counters["ratio"] = measured / bound;
}

} // namespace

BENCHMARK(BM_FactoryResetPlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    return benchsupport::RunProgramBenchmarks(argc, argv);
}
