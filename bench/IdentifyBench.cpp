// The cost of one identification (command 0 in a short frame) through the
// library: unpaced, the library's own cost per exchange on a pseudo-terminal;
// paced at 1200 baud, the ratio of the exchange time to the physical time of
// the frames on the line plus the device's turnaround.
#include "HartLine.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kPreambles = 5;

// The settings of a real line: the default time-outs (a paced answer starts
// only after the request's own line time), no RTS delays.
std::string LineIni() {
    return "[Options]\r\nPreambles_Num=" + std::to_string(kPreambles) +
           "\r\nCount_Of_Repeat=1\r\n[CommTimeouts]\r\nClrRTS_delay_multiplier=0\r\n";
}

void Identify(benchmark::State& state, bool paced) {
    testsupport::HartLine line(LineIni());
    hartsim::DeviceProfile profile; // universal revision 7: 22 data bytes
    profile.responsePreambles = 5;
    line.Add(profile);
    hartsim::Pacing pacing;
    pacing.enabled = paced;
    line.sim().SetPacing(pacing);
    if (!line.Connect(0)) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        uint8_t address[5];
        if (!C0_ReceiveFullAddr(line.handle(), sizeof address, address, 0)) {
            state.SkipWithError("identification failed");
            return;
        }
    }
    if (paced) {
        // Request: preambles + delimiter, address, command, byte count, check.
        // Answer: preambles + delimiter, address, command, byte count, two
        // status bytes, 22 data bytes, check.
        const double requestBytes = kPreambles + 5;
        const double answerBytes = profile.responsePreambles + 7 + 22;
        const double lineMs =
            (requestBytes + answerBytes) *
                std::chrono::duration<double, std::milli>(pacing.byteTime).count() +
            std::chrono::duration<double, std::milli>(pacing.turnaround).count();
        state.counters["line_ms"] = lineMs;
        // Seconds per iteration over the line's seconds per exchange.
        state.counters["ratio"] =
            benchmark::Counter(lineMs / 1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
    }
}

void BM_IdentifyUnpaced(benchmark::State& state) {
    Identify(state, false);
}
void BM_IdentifyPaced1200(benchmark::State& state) {
    Identify(state, true);
}

} // namespace

BENCHMARK(BM_IdentifyUnpaced)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_IdentifyPaced1200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

BENCHMARK_MAIN();
