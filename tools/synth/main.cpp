// sidethink_synth: renders the game's sounds into WAV files.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/synth/Sounds.h"
#include "tools/synth/Wav.h"

// Parses the command line, then renders the sounds and writes each one into the output directory,
// creating it if needed. The last --out wins, and one without a value prints the usage and returns
// 1. An exception ends the run with 1 at the first failure, leaving the files already written in
// place.
int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else {
            std::fprintf(stderr, "usage: sidethink_synth --out DIR\n");
            return a == "--help" ? 0 : 1;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: sidethink_synth --out DIR\n");
        return 1;
    }
    try {
        std::filesystem::create_directories(out);
        for (const auto& s : st::synth::AllSounds()) {
            st::synth::WriteWav((std::filesystem::path(out) / s.file).string(), s.samples, s.sampleRate);
            std::printf("%s: %.2f s at %d Hz\n", s.file.c_str(), double(s.samples.size()) / s.sampleRate,
                        s.sampleRate);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sidethink_synth: %s\n", e.what());
        return 1;
    }
    return 0;
}
