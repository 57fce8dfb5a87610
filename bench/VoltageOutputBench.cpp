// The voltage-output page on a line paced at 1200 baud: the page read, a
// write of the error level (129 not needed, 173 and the read back), and a
// calibration's second press (page 1 read, read again and written, then 40),
// against the physical bound of what went over the line (each request's bytes
// and its answer's at 9.17 ms a byte, plus the device's turnaround) and the
// waits the library makes (one second before the answer of every command
// 126). The ratio measured / bound shows what the program and the library add.
#include "ProgramBenchSupport.h"
#include "ProgramLine.h"
#include "VoltageOutputPage.h"

#include <QComboBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

constexpr double kWaitBefore126Ms = 1000.0;

// The two-relay transmitter with a voltage output on a paced line,
// identified and selected.
struct PacedPage {
    PacedPage() {
        line.AddModel("E330-voltage", 0);
        pacing.enabled = true;
        line.sim().SetPacing(pacing);
        line.Start({"/tun"});
        ok = line.Identify(0) && line.Select(0) && line.state().VoltageOutput();
    }
    TVoltageOutputPage& page() { return *line.form().VoltageOutputPage(); }

    testsupport::ProgramLine line{benchsupport::PacedIni()};
    hartsim::Pacing pacing;
    bool ok = false;
};

// Runs action once per iteration; before runs untimed.
template <typename Before, typename Action>
void Measure(benchmark::State& state, PacedPage& paced, Before before, Action action) {
    benchsupport::MeasureAgainstLineBound(state, paced.ok, paced.line, paced.pacing,
                                          kWaitBefore126Ms, before, action);
}

void BM_PageRead(benchmark::State& state) {
    PacedPage paced;
    Measure(
        state, paced, [] {}, [&] { paced.page().TsbUnifiedSignalReadParametresClick(); });
}

void BM_PageWrite(benchmark::State& state) {
    PacedPage paced;
    TVoltageOutputPage& page = paced.page();
    page.TsbUnifiedSignalReadParametresClick();
    int level = 0;
    Measure(
        state, paced,
        [&] {
            level = 1 - level;
            page.TcmbxErrorLevel->setCurrentIndex(level);
        },
        [&] { page.TsbUnifiedSignalWriteParametresClick(); });
}

void BM_CalibrationSecondPress(benchmark::State& state) {
    PacedPage paced;
    TVoltageOutputPage& page = paced.page();
    Measure(
        state, paced,
        [&] {
            page.TsbFixedVoltageCalibrationClick();
            page.TedaLoopVoltageFirst->setText("1.001");
            page.TedaLoopVoltageSecond->setText("4.999");
        },
        [&] { page.TsbFixedVoltageCalibrationClick(); });
}

} // namespace

BENCHMARK(BM_PageRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PageWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CalibrationSecondPress)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    return benchsupport::RunProgramBenchmarks(argc, argv);
}
