// A measurement-profile change of the two-relay device on a line paced at
// 1200 baud: the page lock's command 50, command 9 for device variables 0 to
// 4, the flow settings (168, 170) and the unit handler's command 50, against
// the physical bound of what went over the line (each request's bytes and
// its answer's at 9.17 ms a byte, plus the device's turnaround). The ratio
// measured / bound shows what the program and the library add.
#include "ParametersPage.h"
#include "ProgramBenchSupport.h"
#include "ProgramLine.h"

#include <QComboBox>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

void BM_ProfileChange(benchmark::State& state) {
    testsupport::ProgramLine line(1);
    // The five-variable request needs the longer first-byte wait.
    benchsupport::UseLongFirstByteWait(line);
    hartsim::Pacing pacing;
    pacing.enabled = true;
    if (!benchsupport::StartPacedModel(line, "E330", pacing)) {
        state.SkipWithError("no device");
        return;
    }
    TParametersPage& page = *line.form().ParametersPage();
    page.TsbDeviceParametersReadParametresClick();
    line.boxes().Clear();
    const int pressure = page.TcmbxProfile->findText("Давление");
    const int flow = page.TcmbxProfile->findText("Расход");
    double measured = 0;
    double bound = 0;
    bool toFlow = true;
    for (auto _ : state) {
        page.TcmbxProfile->setCurrentIndex(toFlow ? flow : pressure);
        line.sim().Log().Clear();
        const auto start = Clock::now();
        page.TcmbxProfileChange();
        measured += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        bound += benchsupport::LineBoundMs(line.sim().Requests(), pacing, 0);
        if (line.boxes().Count() != 0)
            state.SkipWithError(("the profile change showed a box: " + line.boxes().Last().caption +
                                 " " + line.boxes().Last().text)
                                    .toStdString()
                                    .c_str());
        toFlow = !toFlow;
    }
    state.counters["line_bound_ms"] = bound / static_cast<double>(state.iterations());
    state.counters["ratio"] = measured / bound;
}

} // namespace

BENCHMARK(BM_ProfileChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

int main(int argc, char** argv) {
    return benchsupport::RunProgramBenchmarks(argc, argv);
}
