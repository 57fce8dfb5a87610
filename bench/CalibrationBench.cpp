// The service pages on a line paced at 1200 baud: the read and the write of
// the sensor calibration pages (0xE0CB) and of the calibration-data pages
// (0xF962), against the physical bound of what went over the line (each
// request's bytes and its answer's at 9.17 ms a byte, plus the device's
// turnaround), the pages' own pauses of 50 ms and the library's wait of one
// second before it reads the answer of a plain command 126 (the
// pressure-page write has no such wait). The ratio measured / bound shows what the program and
// the library add.
#include "CalibrationDataPage.h"
#include "CalibrationParametersPage.h"
#include "ProgramBenchSupport.h"
#include "ProgramLine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kPauseMs = 50.0;

// The line bound of benchsupport, but for a command 126 with the library's
// wait: a pseudo-terminal takes the request at once, so the wait runs while
// the request still crosses the paced line, and the exchange takes the
// longer of the wait and the request's and answer's time.
double BoundMs(const std::vector<hartsim::LoggedRequest>& requests, const hartsim::Pacing& pacing,
               double waitBefore126Ms) {
    double total = 0;
    for (const hartsim::LoggedRequest& r : requests) {
        const double line = benchsupport::LineBoundMs({r}, pacing, 0);
        total += r.number == 126 ? std::max(line, waitBefore126Ms) : line;
    }
    return total;
}

struct PacedService {
    explicit PacedService(const char* model) {
        device = line.AddModel(model, 0);
        testsupport::WriteFile(line.dataFolder() + "Ombrel.ini",
                               "[ORN_47KR_UNIT_CODE]\r\nU0=11\r\nU1=12\r\n");
        testsupport::WriteFile(line.dataFolder() + "HART.ini", benchsupport::PacedIni());
        pacing.enabled = true;
        line.sim().SetPacing(pacing);
        line.Start({"/tun", "/editing"});
        ok = line.Identify(0) && line.Select(0);
    }
    testsupport::ProgramLine line;
    hartsim::Pacing pacing;
    std::size_t device = 0;
    bool ok = false;
};

// Runs action once per iteration; the bound adds pauses x 50 ms and the
// library's wait before each command 126's answer.
void Measure(benchmark::State& state, PacedService& paced, int pauses, double waitBefore126Ms,
             const std::function<void()>& action) {
    if (!paced.ok) {
        state.SkipWithError("no device");
        return;
    }
    double measured = 0;
    double bound = 0;
    std::size_t boxes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        paced.line.sim().Log().Clear();
        paced.line.boxes().Clear();
        state.ResumeTiming();
        const auto start = Clock::now();
        action();
        measured += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        bound +=
            BoundMs(paced.line.sim().Requests(), paced.pacing, waitBefore126Ms) + pauses * kPauseMs;
        boxes += paced.line.boxes().Count();
        if (paced.line.boxes().Count() != 0)
            std::fprintf(stderr, "box: %s\n", paced.line.boxes().Last().text.toUtf8().constData());
    }
    state.counters["boxes"] = static_cast<double>(boxes);
    state.counters["line_bound_ms"] = bound / static_cast<double>(state.iterations());
    state.counters["ratio"] = measured / bound;
}

void BM_SensorCalibrationRead(benchmark::State& state) {
    PacedService paced("E0CB-v1");
    TCalibrationParametersPage& page = *paced.line.form().CalibrationParametersPage();
    Measure(state, paced, 0, 0, [&] { page.TsbReadDeviceParametersVerillClick(); });
}

void BM_SensorCalibrationWrite(benchmark::State& state) {
    PacedService paced("E0CB-v1");
    TCalibrationParametersPage& page = *paced.line.form().CalibrationParametersPage();
    page.TsbReadDeviceParametersVerillClick();
    Measure(state, paced, 0, 0, [&] { page.TsbWriteDeviceParametersVerillClick(); });
}

void BM_CalibrationDataRead(benchmark::State& state) {
    PacedService paced("F962");
    TCalibrationDataPage& page = *paced.line.form().CalibrationDataPage();
    Measure(state, paced, 4, 0, [&] { page.TsbReadDeviceParametersORN47KRClick(); });
}

void BM_CalibrationDataWrite(benchmark::State& state) {
    PacedService paced("F962");
    TCalibrationDataPage& page = *paced.line.form().CalibrationDataPage();
    page.TsbReadDeviceParametersORN47KRClick();
    Measure(state, paced, 3, 1000.0, [&] { page.TsbWriteDeviceParametersORN47KRClick(); });
}

} // namespace

BENCHMARK(BM_SensorCalibrationRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_SensorCalibrationWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_CalibrationDataRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CalibrationDataWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char** argv) {
    return benchsupport::RunProgramBenchmarks(argc, argv);
}
