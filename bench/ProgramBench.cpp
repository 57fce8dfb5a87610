// The program's device search, information-page read and Parameters-page
// reads on a line paced at
// 1200 baud, against the physical bound of what went over the line: for an
// answered request, its bytes and the answer's at 9.17 ms each and the
// device's turnaround; for a request that no device answered, the read wait
// the settings give (the simulated line delivers an unanswered request at
// once, so its own line time is not spent).
// The ratio measured / bound shows what the program and the library add.
#include "DeviceInformationPage.h"
#include "ParametersPage.h"
#include "ProgramBenchSupport.h"
#include "ProgramLine.h"

#include <QListWidget>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// One attempt per request, a read wait of 40 + 160 ms: a silent address
// costs 200 ms, and a paced answer (request 10 bytes, 20 ms turnaround)
// starts well within it.
constexpr double kSilentWaitMs = 200.0;

double LineBoundMs(const std::vector<hartsim::LoggedRequest>& requests,
                   const hartsim::Pacing& pacing) {
    return benchsupport::LineBoundMs(requests, pacing, kSilentWaitMs);
}

struct PacedProgram {
    PacedProgram() : line(1) {
        const uint8_t polls[] = {1, 2, 5};
        const uint16_t types[] = {0xE0CB, 0xE19A, 0xE330};
        for (int i = 0; i < 3; ++i) {
            hartsim::DeviceProfile p;
            p.pollingAddress = polls[i];
            p.expandedType = types[i];
            p.deviceId = 0x000100u * polls[i] + polls[i];
            p.universalRevision = i == 2 ? 5 : 7;
            line.Add(p);
        }
        pacing.enabled = true;
        line.sim().SetPacing(pacing);
        line.Start();
    }
    testsupport::ProgramLine line;
    hartsim::Pacing pacing;
};

void BM_SearchOfThreeDevices(benchmark::State& state) {
    PacedProgram program;
    TTMainForm& form = program.line.form();
    double measured = 0;
    double bound = 0;
    for (auto _ : state) {
        program.line.sim().Log().Clear();
        const auto start = Clock::now();
        form.TsbSearchDevicesClick();
        program.line.WaitUntil([&] {
            return !program.line.state().SearchMode() && !program.line.state().ThreadRunning();
        });
        measured += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        bound += LineBoundMs(program.line.sim().Requests(), program.pacing);
        if (form.TlbxDevicesList->count() != 3)
            state.SkipWithError("the search did not find the three devices");
    }
    state.counters["line_bound_ms"] = bound / static_cast<double>(state.iterations());
    state.counters["ratio"] = measured / bound;
}

void BM_InformationPageRead(benchmark::State& state) {
    PacedProgram program;
    TTMainForm& form = program.line.form();
    if (!program.line.Identify(1)) {
        state.SkipWithError("no device");
        return;
    }
    double measured = 0;
    double bound = 0;
    for (auto _ : state) {
        program.line.sim().Log().Clear();
        const auto start = Clock::now();
        form.DeviceInformationPage()->TsbDeviceInformationReadClick();
        measured += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        bound += LineBoundMs(program.line.sim().Requests(), program.pacing);
    }
    state.counters["line_bound_ms"] = bound / static_cast<double>(state.iterations());
    state.counters["ratio"] = measured / bound;
}

// The Parameters page of a pressure transmitter (0xE0CA, with the read's
// 50 ms pause after command 15) and of a temperature transmitter (0xE199,
// no pause), each selected first.
void BM_ParametersPageRead(benchmark::State& state) {
    const bool pressure = state.range(0) == 0;
    const double pauseMs = pressure ? 50.0 : 0.0;
    testsupport::ProgramLine line(1);
    hartsim::Pacing pacing;
    if (!benchsupport::StartPacedModel(line, pressure ? "E0CA" : "E199", pacing)) {
        state.SkipWithError("no device");
        return;
    }
    TParametersPage& page = *line.form().ParametersPage();
    double measured = 0;
    double bound = 0;
    for (auto _ : state) {
        line.sim().Log().Clear();
        const auto start = Clock::now();
        page.TsbDeviceParametersReadParametresClick();
        measured += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        bound += LineBoundMs(line.sim().Requests(), pacing) + pauseMs;
        if (line.boxes().Count() != 0)
            state.SkipWithError("the read showed a box");
    }
    state.SetLabel(pressure ? "0xE0CA" : "0xE199");
    state.counters["line_bound_ms"] = bound / static_cast<double>(state.iterations());
    state.counters["ratio"] = measured / bound;
}

} // namespace

BENCHMARK(BM_ParametersPageRead)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_SearchOfThreeDevices)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_InformationPageRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv) {
    return benchsupport::RunProgramBenchmarks(argc, argv);
}
