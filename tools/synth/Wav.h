#pragma once
// 16-bit PCM mono WAV files: what the game's audio loader reads.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace st::synth {

struct WavError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;
};

// Samples in -1..1 are clamped and rounded to 16 bits.
int16_t ToPcm16(float x);
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate);
// Reads back a PCM WAV (any chunk order, unknown chunks skipped); only 16-bit is accepted.
WavData DecodeWav(const std::vector<uint8_t>& bytes);
void WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace st::synth
