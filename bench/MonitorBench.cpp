// The monitor's polling on a paced line (1200 baud, 9.17 ms a byte): polls
// start one period apart, so N rows take N periods after the start, plus the
// line time of the last poll (its command and answer) and of the run's first
// command 48. The ratio measured / bound shows what the worker, the library
// and the page add; a ratio near 1 means no poll is late.
#include "MonitorPage.h"
#include "ProgramBenchSupport.h"
#include "ProgramLine.h"

#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSilentWaitMs = 200.0;
constexpr int kRows = 5;
constexpr int32_t kPeriodMs = 1000;

void BM_MonitorPolls(benchmark::State& state) {
    // A poll's long answer at 1200 baud outlasts the tests' short read waits.
    testsupport::ProgramLine line{benchsupport::PacedIni(1)};
    hartsim::Pacing pacing;
    if (!benchsupport::StartPacedModel(line, "E0CA", pacing)) {
        state.SkipWithError("no device");
        return;
    }
    TMonitorPage& page = *line.form().MonitorPage();
    double measured = 0;
    double bound = 0;
    for (auto _ : state) {
        page.TsbClearMonitorDataClick();
        line.state().SetPollPeriodMs(kPeriodMs);
        line.sim().Log().Clear();
        const auto start = Clock::now();
        page.TsbMonitorStartClick();
        const bool rows =
            line.WaitUntil([&] { return page.TlvDataTable->topLevelItemCount() >= kRows; });
        measured += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        page.TsbMonitorStopClick();
        if (!rows) {
            const std::string why =
                line.boxes().Count() ? line.boxes().Last().text.toStdString() : "no box";
            state.SkipWithError(("the monitor gave no rows: " + why).c_str());
            return;
        }
        // The first command 48 and the last poll's exchange, on top of the
        // periods.
        std::vector<hartsim::LoggedRequest> requests = line.sim().Requests();
        std::vector<hartsim::LoggedRequest> edges;
        if (!requests.empty())
            edges.push_back(requests.front());
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->number != 48) {
                edges.push_back(*it);
                break;
            }
        bound += kRows * kPeriodMs + benchsupport::LineBoundMs(edges, pacing, kSilentWaitMs);
    }
    state.counters["line_bound_ms"] = bound / static_cast<double>(state.iterations());
    state.counters["ratio"] = measured / bound;
}

} // namespace

BENCHMARK(BM_MonitorPolls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char** argv) {
    return benchsupport::RunProgramBenchmarks(argc, argv);
}
