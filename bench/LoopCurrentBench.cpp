// The loop-current page on a line paced at 1200 baud: its show, a
// coefficient read and write, and a calibration's second press, against the
// physical bound of what went over the line (each request's bytes and its
// answer's at 9.17 ms a byte, plus the device's turnaround) and the waits the
// library makes (one second before the answer of every command 126).
// The ratio measured / bound shows what the program and the library add.
#include "LoopCurrentPage.h"
#include "ProgramBenchSupport.h"
#include "ProgramLine.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <bit>

namespace {

constexpr double kWaitBefore126Ms = 1000.0;

// One device of a type on a paced line, identified and selected.
struct PacedPage {
    explicit PacedPage(uint16_t type) {
        hartsim::DeviceProfile p;
        p.expandedType = type;
        p.universalRevision = type == 0xE330 ? 5 : 7;
        device = line.Add(p);
        line.sim().WithDevice(device, [](hartsim::Device& d) {
            d.maker122.coefficients[7] = std::bit_cast<uint32_t>(1.0f);
            d.maker122.coefficients[8] = std::bit_cast<uint32_t>(0.0f);
        });
        pacing.enabled = true;
        line.sim().SetPacing(pacing);
        line.Start({"/tun"});
        ok = line.Identify(0);
    }
    TLoopCurrentPage& page() { return *line.form().LoopCurrentPage(); }

    // A coefficient record's write outlasts the tests' short read waits.
    testsupport::ProgramLine line{benchsupport::PacedIni()};
    hartsim::Pacing pacing;
    std::size_t device = 0;
    bool ok = false;
};

// Runs action once per iteration; before runs untimed.
template <typename Before, typename Action>
void Measure(benchmark::State& state, PacedPage& paced, Before before, Action action) {
    benchsupport::MeasureAgainstLineBound(state, paced.ok, paced.line, paced.pacing,
                                          kWaitBefore126Ms, before, action);
}

void BM_PageShow(benchmark::State& state) {
    PacedPage paced(0xE330);
    Measure(
        state, paced, [] {}, [&] { paced.page().TtbshtLoopCurrentShow(); });
}

void BM_CoefficientRead(benchmark::State& state) {
    PacedPage paced(0xE30E);
    paced.page().TtbshtLoopCurrentShow();
    Measure(
        state, paced, [] {}, [&] { paced.page().TsbCalibrCoeffRead4_20mAClick(); });
}

void BM_CoefficientWrite(benchmark::State& state) {
    PacedPage paced(0xE30E);
    paced.page().TtbshtLoopCurrentShow();
    paced.page().TsbCalibrCoeffRead4_20mAClick();
    float a = 1.0f;
    Measure(
        state, paced,
        [&] {
            a += 0.5f;
            paced.page().TedaCalibrCoeffA4_20mA->setText(QString::number(a));
        },
        [&] { paced.page().TsbCalibrCoeffWrite4_20mAClick(); });
}

void BM_CalibrationSecondPress(benchmark::State& state) {
    PacedPage paced(0xE330);
    paced.page().TtbshtLoopCurrentShow();
    TLoopCurrentPage& page = paced.page();
    Measure(
        state, paced,
        [&] {
            page.TsbFixedLoopCurrentCalibration4_20mAClick();
            page.TedaLoopCurrent4mA->setText("4.001");
            page.TedaLoopCurrent20mA->setText("19.999");
        },
        [&] { page.TsbFixedLoopCurrentCalibration4_20mAClick(); });
}

} // namespace

BENCHMARK(BM_PageShow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CoefficientRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CoefficientWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CalibrationSecondPress)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    return benchsupport::RunProgramBenchmarks(argc, argv);
}
