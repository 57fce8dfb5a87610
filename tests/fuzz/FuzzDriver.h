// A seeded random driver for the fuzz harnesses, for builds without
// libFuzzer: each harness takes one input (as LLVMFuzzerTestOneInput would)
// and aborts on a failed property; the driver feeds it its seed corpus, then
// mutations of the corpus (bit flips, byte changes, inserts, deletes,
// repeats, splices, cuts) for a given time. The same seed gives the same
// inputs.
//
//     test_fuzz                      every harness, a few seconds each
//     test_fuzz answer 600 [seed]    one harness for ten minutes
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using Input = std::vector<uint8_t>;
using Harness = void (*)(const uint8_t* data, std::size_t size);

struct Target {
    const char* name;
    Harness harness;
    // The seed corpus: files under tests/fuzz/corpus/<name>/, plus inputs
    // the harness builds itself.
    std::vector<Input> seeds;
};

// A property that does not hold: prints what and aborts (the sanitizers'
// report and a non-zero exit follow).
[[noreturn]] void Fail(const std::string& what, const uint8_t* data, std::size_t size);

#define FUZZ_CHECK(condition, data, size)                                                          \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzz::Fail(#condition, data, size);                                                  \
    } while (false)

} // namespace fuzz
