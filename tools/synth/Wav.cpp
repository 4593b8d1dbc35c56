/*
 * Converts between float samples and the bytes of a WAV file held in memory. Encoding appends
 * little-endian fields to a growing vector, while decoding walks the chunks by offset through
 * bounds-checked readers. Malformed input and failed writes both surface as WavError.
 */
#include "tools/synth/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace st::synth {
namespace {

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    // Low byte first whatever the host's byte order: 44100 (0xAC44) becomes 44 AC 00 00.
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    // Byte by byte: g++ 12 at -O3 misreads a ranged insert here as an overflow.
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    if (at + 4 > b.size()) throw WavError("WAV data ends early");
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Get16(const std::vector<uint8_t>& b, size_t at) {
    if (at + 2 > b.size()) throw WavError("WAV data ends early");
    return uint16_t(b[at] | b[at + 1] << 8);
}
bool TagAt(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    // A tag that would run past the end counts as no match instead of throwing.
    return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

int16_t ToPcm16(float x) {
    // Clamping must come first, since 1.5 would scale to about 49150, which does not fit in 16
    // bits. The scale is symmetric, so -1 gives -32767 and -32768 is never produced.
    float c = std::clamp(x, -1.0f, 1.0f);
    return int16_t(std::lround(c * 32767.0f));
}

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 100 samples make 200 data bytes, a size
    // field of 236 and a 244-byte file.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, uint32_t(sampleRate));
    Put32(b, uint32_t(sampleRate) * 2);  // bytes per second
    Put16(b, 2);                         // bytes per frame
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float s : samples) Put16(b, uint16_t(ToPcm16(s)));
    return b;
}

WavData DecodeWav(const std::vector<uint8_t>& b) {
    if (!TagAt(b, 0, "RIFF") || !TagAt(b, 8, "WAVE")) throw WavError("not a RIFF/WAVE file");
    WavData w;
    bool haveFmt = false, haveData = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        uint32_t len = Get32(b, at + 4);
        size_t body = at + 8;
        // The reads inside a chunk rely on this check to keep a false length from sizing the
        // sample buffer.
        if (body + len > b.size()) throw WavError("WAV chunk runs past the end of the file");
        if (TagAt(b, at, "fmt ")) {
            if (len < 16) throw WavError("WAV fmt chunk too short");
            if (Get16(b, body) != 1) throw WavError("WAV is not PCM");
            w.channels = Get16(b, body + 2);
            w.sampleRate = int(Get32(b, body + 4));
            w.bitsPerSample = Get16(b, body + 14);
            if (w.bitsPerSample != 16) throw WavError("WAV is not 16-bit");
            haveFmt = true;
        } else if (TagAt(b, at, "data")) {
            if (!haveFmt) throw WavError("WAV data chunk before fmt chunk");
            // An odd last byte is dropped, and samples of several channels stay interleaved.
            w.samples.resize(len / 2);
            for (size_t i = 0; i < w.samples.size(); ++i) w.samples[i] = int16_t(Get16(b, body + 2 * i));
            haveData = true;
        }
        // A 5-byte chunk whose body starts at 20 puts the next header at 26, not 25.
        at = body + len + (len & 1);  // chunks are padded to even sizes
    }
    if (!haveFmt || !haveData) throw WavError("WAV lacks a fmt or data chunk");
    return w;
}

void WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    auto bytes = EncodeWav(samples, sampleRate);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Flushing here brings out buffered write errors that the destructor would swallow; a failed
    // open is caught too, as the stream is already in a failed state.
    if (!out.flush()) throw WavError(path + ": cannot write");
}

}  // namespace st::synth
