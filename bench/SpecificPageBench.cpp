// The Specific page's read on a line paced at 1200 baud, against the
// physical bound of what went over the line (each answered request's bytes
// and its answer's at 9.17 ms each plus the device's turnaround) plus the
// page's own waits (100 ms after the reed-switch lock of the 0xF962).
// The ratio measured / bound shows what the program and the library add.
#include "ProgramBenchSupport.h"
#include "ProgramLine.h"
#include "SpecificPage.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// The page's pause after the reed-switch lock.
double PauseAfter(int command) {
    return command == 192 ? 100.0 : 0.0;
}

void ReadSpecificPage(benchmark::State& state, uint16_t type, uint8_t deviceRevision) {
    testsupport::ProgramLine line(1);
    hartsim::DeviceProfile p;
    p.pollingAddress = 1;
    p.expandedType = type;
    p.deviceRevision = deviceRevision;
    p.deviceId = 0x000101;
    line.Add(p);
    hartsim::Pacing pacing;
    pacing.enabled = true;
    line.sim().SetPacing(pacing);
    line.Start();
    if (!line.Identify(1)) {
        state.SkipWithError("no device");
        return;
    }
    TSpecificPage& page = *line.form().SpecificPage();
    double measured = 0;
    double bound = 0;
    for (auto _ : state) {
        line.sim().Log().Clear();
        line.boxes().Clear();
        const auto start = Clock::now();
        page.TsbDeviceParametersReadParametresSpecificClick();
        measured += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        bound += benchsupport::LineBoundMs(line.sim().Requests(), pacing, 0.0, PauseAfter);
        if (line.boxes().Count() != 0)
            state.SkipWithError("the read failed");
    }
    state.counters["line_bound_ms"] = bound / static_cast<double>(state.iterations());
    state.counters["ratio"] = measured / bound;
}

// 0xE0CB of variant 1: nine commands.
void BM_SpecificReadE0CBVariant1(benchmark::State& state) {
    ReadSpecificPage(state, 0xE0CB, 2);
}

// 0xF962: commands 192 and 194 with the pause between them.
void BM_SpecificReadF962(benchmark::State& state) {
    ReadSpecificPage(state, 0xF962, 1);
}

} // namespace

BENCHMARK(BM_SpecificReadE0CBVariant1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SpecificReadF962)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv) {
    return benchsupport::RunProgramBenchmarks(argc, argv);
}
