// The relay page's reads on a line paced at 1200 baud, against the physical
// bound of what went over the line (each answered request's bytes and its
// answer's at 9.17 ms each plus the device's turnaround). The page has no
// waits of its own. The ratio measured / bound shows what the program and
// the library add.
#include "ProgramBenchSupport.h"
#include "ProgramLine.h"
#include "RelayPage.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

void ReadRelayPage(benchmark::State& state, const char* model, std::size_t commands) {
    testsupport::ProgramLine line(1);
    line.AddModel(model, 1);
    hartsim::Pacing pacing;
    if (!benchsupport::StartPacedAndSelect(line, pacing)) {
        state.SkipWithError("no device");
        return;
    }
    TRelayPage& page = *line.form().RelayPage();
    double measured = 0;
    double bound = 0;
    for (auto _ : state) {
        line.sim().Log().Clear();
        line.boxes().Clear();
        const auto start = Clock::now();
        page.TsbRelayParametersReadClick();
        measured += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        bound += benchsupport::LineBoundMs(line.sim().Requests(), pacing, 0.0);
        if (line.boxes().Count() != 0 || line.Commands().size() != commands)
            state.SkipWithError("the read failed");
    }
    state.counters["line_bound_ms"] = bound / static_cast<double>(state.iterations());
    state.counters["ratio"] = measured / bound;
}

// 0xE30D: commands 149, 151, 155, 153.
void BM_RelayReadE30D(benchmark::State& state) {
    ReadRelayPage(state, "E30D", 4);
}

// 0xE330: command 164 for both relays, then 172.
void BM_RelayReadE330(benchmark::State& state) {
    ReadRelayPage(state, "E330", 3);
}

} // namespace

BENCHMARK(BM_RelayReadE30D)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_RelayReadE330)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv) {
    return benchsupport::RunProgramBenchmarks(argc, argv);
}
