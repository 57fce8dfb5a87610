/*
 * Runs each harness in Targets over its seed corpus, then over random mutations of that corpus
 * until a time limit passes. main chooses the harnesses by name and hands each one to Run. Run
 * gathers the corpus files from the target's folder under OMBREL_FUZZ_CORPUS_DIR, adds the
 * harness's own seeds and runs every entry once unchanged. It then calls Mutate in batches of 64.
 * Mutate draws only from one std::mt19937 seeded per target, so the same seed and the same corpus
 * in the same order give the same mutations. A harness reports a broken property through Fail,
 * which prints the input and aborts.
 */
#include "FuzzDriver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fuzz {

std::vector<Target> Targets(); // the harnesses, in FuzzTargets.cpp

// The input is printed byte by byte as two-digit hex after the condition text, so a failing case
// can be rebuilt from stderr alone.
void Fail(const std::string& what, const uint8_t* data, std::size_t size) {
    std::fprintf(stderr, "fuzz: property failed: %s\ninput (%zu bytes):", what.c_str(), size);
    for (std::size_t i = 0; i < size; ++i)
        std::fprintf(stderr, " %02X", data[i]);
    std::fprintf(stderr, "\n");
    std::abort();
}

namespace {

// A missing or unreadable folder sets error instead of throwing, which leaves the iterator at its
// end, so the loop runs zero times and the list comes back empty. Each file is read whole as raw
// bytes.
std::vector<Input> CorpusFiles(const std::string& name) {
    std::vector<Input> inputs;
    const std::filesystem::path folder = std::filesystem::path(OMBREL_FUZZ_CORPUS_DIR) / name;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return inputs;
}

// Starts from a random corpus entry, or from an empty input when there is none, and applies one to
// four edits. at is drawn from 0..size, so inserts and splices can land at the very end. For
// example, with 10 bytes pick(11) may give 10; a delete then does nothing and a cut keeps all 10
// bytes.
Input Mutate(const std::vector<Input>& corpus, std::mt19937& random) {
    // Uniform over [0, n-1]. For n == 0 it returns 0 instead of building an empty distribution, so
    // the result is no valid index there.
    auto pick = [&](std::size_t n) {
        return n ? std::uniform_int_distribution<std::size_t>(0, n - 1)(random) : 0;
    };
    Input input = corpus.empty() ? Input{} : corpus[pick(corpus.size())];
    const int steps = 1 + static_cast<int>(pick(4));
    for (int step = 0; step < steps; ++step) {
        const std::size_t at = pick(input.size() + 1);
        switch (pick(7)) {
        case 0: // a bit
            if (!input.empty())
                input[pick(input.size())] ^= static_cast<uint8_t>(1u << pick(8));
            break;
        case 1: // a byte, often a telling one
            if (!input.empty()) {
                static const uint8_t kTelling[] = {0x00, 0x01, 0x02, 0x06, 0x7F, 0x80,
                                                   0x82, 0x86, 0xFE, 0xFF, '\r', '\n',
                                                   '=',  '[',  ']',  ';',  '"',  ' '};
                input[pick(input.size())] =
                    pick(2) ? kTelling[pick(sizeof kTelling)] : static_cast<uint8_t>(random());
            }
            break;
        case 2: // insert
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), 1 + pick(8),
                         static_cast<uint8_t>(random()));
            break;
        case 3: // delete
            if (at < input.size())
                input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                            input.begin() + static_cast<std::ptrdiff_t>(
                                                std::min(input.size(), at + 1 + pick(8))));
            break;
        case 4: // repeat a piece
            if (!input.empty()) {
                const std::size_t from = pick(input.size());
                // count stays within the bytes left after from and never exceeds 16. With 5 bytes
                // and from = 3, pick(2) gives 0 or 1, so count is 1 or 2.
                const std::size_t count = 1 + pick(std::min<std::size_t>(16, input.size() - from));
                // The piece is copied out first because inserting a range of input into itself
                // could reallocate and invalidate those iterators.
                Input piece(input.begin() + static_cast<std::ptrdiff_t>(from),
                            input.begin() + static_cast<std::ptrdiff_t>(from + count));
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(),
                             piece.end());
            }
            break;
        case 5: // splice with another input
            if (!corpus.empty()) {
                const Input& other = corpus[pick(corpus.size())];
                const std::size_t from = pick(other.size() + 1);
                // Keeps the first at bytes and appends the other entry's tail from from. from can
                // equal other.size(), which appends nothing.
                input.resize(at);
                input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from),
                             other.end());
            }
            break;
        default: // cut
            input.resize(at);
            break;
        }
    }
    // Only mutated inputs are capped at 4096 bytes; corpus entries run at their full size.
    if (input.size() > 4096)
        input.resize(4096);
    return input;
}

void Run(const Target& target, double seconds, uint32_t seed) {
    std::vector<Input> corpus = CorpusFiles(target.name);
    corpus.insert(corpus.end(), target.seeds.begin(), target.seeds.end());
    // Every corpus entry runs once before any mutation, so a seed that already breaks a property
    // fails before the timed phase.
    for (const Input& input : corpus)
        target.harness(input.data(), input.size());
    std::mt19937 random(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    unsigned long runs = 0;
    while (std::chrono::steady_clock::now() < end) {
        // The clock is checked only between batches of 64, so a run can go past its time by up to
        // one batch.
        for (int i = 0; i < 64; ++i, ++runs) {
            const Input input = Mutate(corpus, random);
            target.harness(input.data(), input.size());
        }
    }
    std::printf("fuzz %s: %zu seeds, %lu inputs in %.0f s, seed %u\n", target.name, corpus.size(),
                runs, seconds, seed);
}

} // namespace

} // namespace fuzz

// Arguments are the harness name (absent or empty runs all), seconds per harness (default 3; atof
// gives 0 for text that is no number, which still runs the corpus pass) and the seed. A name that
// matches no harness exits with 2.
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 3.0;
    const uint32_t seed =
        argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 20261216u;
    int ran = 0;
    for (const fuzz::Target& target : fuzz::Targets()) {
        if (!only.empty() && only != target.name)
            continue;
        fuzz::Run(target, seconds, seed);
        ++ran;
    }
    if (!ran) {
        std::fprintf(stderr, "fuzz: no harness named \"%s\"\n", only.c_str());
        return 2;
    }
    return 0;
}
