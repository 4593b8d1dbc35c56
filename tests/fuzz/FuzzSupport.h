#pragma once
// What the fuzz targets share: the input as text, and the log kept quiet (bad data is the point here, and
// printing every refusal would slow the run down tenfold).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A broken promise of the code under test: reported as a crash, so the input is kept.
[[noreturn]] inline void Violated(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

#define FUZZ_CHECK(cond, what) \
    do {                       \
        if (!(cond)) ::fuzz::Violated(what); \
    } while (0)

// Swallows log lines for the length of one input.
struct QuietLog {
    st::LogCapture capture;
};

}  // namespace fuzz
