// A write of the Parameters page on a line paced at 1200 baud: a changed
// damping and range of a pressure transmitter (commands 34 and 35) and the
// read of the page that follows (15, its 50 ms pause, 14, 9), against the
// physical bound of what went over the line (each request's bytes and its
// answer's, plus the device's turnaround) and the read's pause. The ratio
// measured / bound shows what the program and the library add.
#include "ParametersPage.h"
#include "ProgramBenchSupport.h"
#include "ProgramLine.h"

#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

void BM_ParametersWrite(benchmark::State& state) {
    testsupport::ProgramLine line(1);
    // The range request needs the longer first-byte wait.
    benchsupport::UseLongFirstByteWait(line);
    hartsim::Pacing pacing;
    pacing.enabled = true;
    if (!benchsupport::StartPacedModel(line, "E0CA", pacing)) {
        state.SkipWithError("no device");
        return;
    }
    TParametersPage& page = *line.form().ParametersPage();
    page.TsbDeviceParametersReadParametresClick();
    line.boxes().Clear();
    double measured = 0;
    double bound = 0;
    bool first = true;
    for (auto _ : state) {
        page.TedaPV_damping_value->setText(first ? "2.00" : "3.00");
        page.TedaPV_upper->setText(first ? "200" : "150");
        line.sim().Log().Clear();
        const auto start = Clock::now();
        page.TsbDeviceParametersWriteParametres->click();
        measured += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        bound += benchsupport::LineBoundMs(line.sim().Requests(), pacing, 0,
                                           [](int command) { return command == 15 ? 50.0 : 0.0; });
        if (line.sim().Requests().size() != 5) {
            std::string sent;
            for (const hartsim::LoggedRequest& r : line.sim().Requests())
                sent += std::to_string(r.number) + " ";
            state.SkipWithError(("the write sent " + sent).c_str());
        }
        if (line.boxes().Count() != 0)
            state.SkipWithError(("the write showed a box: " + line.boxes().Last().caption + " " +
                                 line.boxes().Last().text)
                                    .toStdString()
                                    .c_str());
        first = !first;
    }
    state.counters["line_bound_ms"] = bound / static_cast<double>(state.iterations());
    state.counters["ratio"] = measured / bound;
}

} // namespace

BENCHMARK(BM_ParametersWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

int main(int argc, char** argv) {
    return benchsupport::RunProgramBenchmarks(argc, argv);
}
