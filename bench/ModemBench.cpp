// The modem tool on a line it shares with a HART device, both paced (the
// device at 1200 baud, the modem at 9600 baud):
// - one modem value reading against its line time: the request's and the
//   reply's bytes at 1.04 ms each and the modem's turnaround;
// - monitoring while the modem measures: the gap between the end of one HART
//   poll's answer and the next poll's request, in which the worker waits for
//   the modem's reading (bounded at 2000 ms by the main window's wait), with
//   and without the modem measuring.
#include "FormHartModem.h"
#include "MonitorPage.h"
#include "ProgramBenchSupport.h"
#include "ProgramLine.h"

#include "modemsim/ModemSimulator.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct SharedLine {
    SharedLine() : modem(line.sim(), true) {
        hartsim::DeviceProfile p;
        p.pollingAddress = 1;
        p.deviceId = 0x101;
        line.Add(p);
        // The built-in time-outs of the port: the paced answers of the polls
        // are longer than the short ones of the tests allow.
        testsupport::WriteFile(line.dataFolder() + "HART.ini",
                               "[Options]\r\nPreambles_Num=5\r\nCount_Of_Repeat=1\r\n"
                               "[CommOptions]\r\nRTS_auto=1\r\n");
        hartPacing.enabled = true;
        line.sim().SetPacing(hartPacing);
        line.Start();
        window = std::make_unique<TTFormHartModem>();
        // The readings of the benchmark are its own: the timers stay off.
        window->RzBitBtnSearchModemClick();
        window->RzBitBtnUpdateRunModemClick();
        window->EnableTimers(false);
    }
    ~SharedLine() { window.reset(); }

    testsupport::ProgramLine line{1};
    modemsim::ModemSimulator modem;
    hartsim::Pacing hartPacing;
    std::unique_ptr<TTFormHartModem> window;
};

void BM_ModemReading(benchmark::State& state) {
    SharedLine shared;
    if (!shared.window->RzBitBtnUpdateStopModem->isEnabled()) {
        state.SkipWithError("the modem was not found");
        return;
    }
    const hartsim::Pacing pacing = modemsim::ModemPacing();
    double measured = 0;
    double bound = 0;
    for (auto _ : state) {
        shared.modem.Log().Clear();
        const auto start = Clock::now();
        shared.window->UpdateMeasuredValue();
        measured += Ms(Clock::now() - start);
        for (const modemsim::ModemRequest& r : shared.modem.Requests())
            bound += Ms(pacing.byteTime * static_cast<long>(r.text.size() + 1 + r.reply.size()) +
                        pacing.turnaround);
        if (!shared.window->LastValueTaken())
            state.SkipWithError("no value");
    }
    state.counters["line_ms"] = bound / static_cast<double>(state.iterations());
    state.counters["ratio"] = measured / bound;
}

// Monitoring without a poll period: each poll follows the last at once, so
// the gap between them is what the disconnect, the modem's reading and the
// connect cost.
void BM_PollGapWhileTheModemMeasures(benchmark::State& state) {
    const bool measuring = state.range(0) != 0;
    SharedLine shared;
    TTMainForm& form = shared.line.form();
    if (!shared.line.Identify(1)) {
        state.SkipWithError("no device");
        return;
    }
    if (!measuring)
        shared.window->RzBitBtnUpdateStopModemClick();
    const double byteMs = Ms(shared.hartPacing.byteTime);
    double sum = 0;
    double worst = 0;
    std::size_t gaps = 0;
    for (auto _ : state) {
        shared.line.sim().Log().Clear();
        shared.line.state().SetPollPeriodMs(0);
        shared.line.state().SetMonitorMode(true);
        form.StartExchangeThread();
        shared.line.WaitUntil([&] {
            return shared.line.sim().Requests().size() >= 11 ||
                   !shared.line.state().ThreadRunning();
        });
        if (shared.line.boxes().Count() != 0)
            state.SkipWithError("a poll failed");
        form.MonitorPage()->TsbMonitorStopClick();
        const auto polls = shared.line.sim().Requests();
        for (std::size_t i = 1; i < polls.size(); ++i) {
            const hartsim::LoggedRequest& last = polls[i - 1];
            const double answerEnd =
                Ms(last.received.time_since_epoch()) +
                static_cast<double>(last.raw.size() + last.answer.size()) * byteMs +
                Ms(shared.hartPacing.turnaround);
            const double gap = Ms(polls[i].received.time_since_epoch()) - answerEnd;
            sum += gap;
            worst = std::max(worst, gap);
            ++gaps;
        }
    }
    state.counters["gap_mean_ms"] = gaps ? sum / static_cast<double>(gaps) : 0;
    state.counters["gap_max_ms"] = worst;
    state.counters["collisions"] = static_cast<double>(shared.line.sim().Collisions());
}

} // namespace

BENCHMARK(BM_ModemReading)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_PollGapWhileTheModemMeasures)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

int main(int argc, char** argv) {
    return benchsupport::RunProgramBenchmarks(argc, argv);
}
