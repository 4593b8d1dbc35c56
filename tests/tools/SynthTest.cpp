/*
 * Checks the synthesiser from the bytes of its WAV files up to how the finished sounds behave. Wav
 * tests read the header at fixed offsets and send samples through EncodeWav and DecodeWav, and the
 * Track test mixes a few samples small enough to follow by hand. The sound tests render the real
 * set and measure length, peak, silence at the ends, pitch and the loop seam, so a sound can be
 * retuned freely within those limits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/synth/Sounds.h"
#include "tools/synth/Synth.h"
#include "tools/synth/Wav.h"

using namespace st::synth;

namespace {

// WAV numbers are little-endian. Each byte is widened before its shift, so the top one does not
// land in the sign bit of an int. The caller must know that four bytes follow.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
std::string Tag(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + long(at), b.begin() + long(at) + 4); }

TEST(Wav, HeaderDescribes16BitMono) {
    for (int rate : {44100, 22050}) {
        SCOPED_TRACE(rate);
        std::vector<float> samples(1001, 0.25f);
        auto b = EncodeWav(samples, rate);
        // 1001 samples of two bytes after a 44-byte header make 2046. Fatal, because the reads
        // below do not check their offsets.
        ASSERT_EQ(b.size(), 44u + 2 * samples.size());
        EXPECT_EQ(Tag(b, 0), "RIFF");
        EXPECT_EQ(U32(b, 4), b.size() - 8);
        EXPECT_EQ(Tag(b, 8), "WAVE");
        EXPECT_EQ(Tag(b, 12), "fmt ");
        EXPECT_EQ(U32(b, 16), 16u);
        EXPECT_EQ(U16(b, 20), 1);  // PCM
        EXPECT_EQ(U16(b, 22), 1);  // mono
        EXPECT_EQ(U32(b, 24), uint32_t(rate));
        EXPECT_EQ(U32(b, 28), uint32_t(rate) * 2);
        EXPECT_EQ(U16(b, 32), 2);
        EXPECT_EQ(U16(b, 34), 16);
        EXPECT_EQ(Tag(b, 36), "data");
        EXPECT_EQ(U32(b, 40), 2 * samples.size());
    }
}

// The scale is 32767 both ways, so -1 gives -32767 and not -32768. Half of it, 16383.5, rounds
// away from zero to 16384, and input beyond 1 is clamped instead of wrapping round.
TEST(Wav, QuantisesAndClamps) {
    struct Case {
        float in;
        int16_t out;
    };
    const Case cases[] = {{0.0f, 0}, {1.0f, 32767}, {-1.0f, -32767}, {0.5f, 16384}, {-0.5f, -16384},
                          {1.7f, 32767}, {-9.0f, -32767}, {1e-6f, 0}};
    std::vector<float> in;
    for (const Case& c : cases) {
        EXPECT_EQ(ToPcm16(c.in), c.out) << c.in;
        in.push_back(c.in);
    }
    WavData w = DecodeWav(EncodeWav(in, 44100));
    EXPECT_EQ(w.sampleRate, 44100);
    EXPECT_EQ(w.channels, 1);
    ASSERT_EQ(w.samples.size(), in.size());
    for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(w.samples[i], cases[i].out);
}

TEST(Wav, DecodeSkipsForeignChunksAndRefusesBrokenFiles) {
    auto good = EncodeWav({0.1f, -0.1f, 0.2f}, 22050);
    // A LIST chunk of odd length (padded) between fmt and data, as other tools write.
    auto withList = good;
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // The fmt chunk ends at byte 36, after 12 bytes of RIFF header and 24 of its own. The list
    // claims 3 bytes but occupies 4, so a reader that ignores the padding would miss the data
    // chunk by one.
    withList.insert(withList.begin() + 36, list.begin(), list.end());
    EXPECT_EQ(DecodeWav(withList).samples.size(), 3u);

    auto eightBit = good;
    // Byte 34 is the low byte of the bits-per-sample field.
    eightBit[34] = 8;
    auto truncated = good;
    truncated.resize(good.size() - 1);
    auto notWave = good;
    notWave[8] = 'X';
    auto noData = std::vector<uint8_t>(good.begin(), good.begin() + 36);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case bad[] = {{"8-bit", eightBit}, {"truncated data", truncated}, {"not WAVE", notWave},
                        {"no data chunk", noData}, {"empty", {}}};
    for (const Case& c : bad) EXPECT_THROW(DecodeWav(c.bytes), WavError) << c.what;
}

// One second at 10 samples a second gives ten slots. A voice starting at 0.8 s overruns by two
// samples, which a looping track adds to its start and a one-shot drops.
TEST(Track, LoopingTrackWrapsTailsToTheStart) {
    std::vector<float> voice = {1, 2, 3, 4};
    Track loop(1.0, 10, true), once(1.0, 10, false);
    loop.Mix(voice, 0.8, 1.0f);  // samples 8, 9, then 0, 1
    once.Mix(voice, 0.8, 1.0f);
    EXPECT_EQ(loop.Samples(), (std::vector<float>{3, 4, 0, 0, 0, 0, 0, 0, 1, 2}));
    EXPECT_EQ(once.Samples(), (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 1, 2}));
    loop.Echo(0.5, {0.5f});
    EXPECT_FLOAT_EQ(loop.Samples()[3], 0.5f * 1);  // sample 8's echo, five samples later, wrapped
    EXPECT_FLOAT_EQ(loop.Samples()[4], 0.5f * 2);
}

// A plain tone crosses zero twice per cycle, so the result is about twice its frequency. Zero
// counts as positive, and the end is cut to the length of the sound.
double ZeroCrossingsPerSecond(const std::vector<float>& s, int rate, double from, double to) {
    size_t a = size_t(from * rate), b = std::min(s.size(), size_t(to * rate));
    int n = 0;
    for (size_t i = a + 1; i < b; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n / (double(b - a) / rate);
}

struct SoundCase {
    const char* file;
    int rate;
    double minSeconds, maxSeconds;
};

TEST(Sounds, OneShotsHaveTheirLengthAndStartAndEndSilent) {
    const SoundCase cases[] = {{"click.wav", kEffectRate, 0.02, 0.12},
                               {"right.wav", kEffectRate, 0.4, 1.2},
                               {"wrong.wav", kEffectRate, 0.2, 0.7},
                               {"win.wav", kEffectRate, 1.0, 1.5},
                               {"hint.wav", kEffectRate, 0.3, 1.0},
                               {"skip.wav", kEffectRate, 0.2, 0.8},
                               {"key.wav", kEffectRate, 0.3, 1.0},
                               {"lock.wav", kEffectRate, 0.1, 0.5},
                               {"finale.wav", kEffectRate, 3.0, 6.0},
                               {"thunder.wav", kEffectRate, 1.5, 3.0},
                               {"music.wav", kMusicRate, 16.0, 24.0}};
    auto all = AllSounds();
    // Cases are matched to sounds by position, so a new sound needs its row at the same place in
    // the table.
    ASSERT_EQ(all.size(), std::size(cases));
    for (size_t i = 0; i < all.size(); ++i) {
        const Sound& s = all[i];
        SCOPED_TRACE(s.file);
        EXPECT_EQ(s.file, cases[i].file);
        EXPECT_EQ(s.sampleRate, cases[i].rate);
        double seconds = double(s.samples.size()) / s.sampleRate;
        EXPECT_GE(seconds, cases[i].minSeconds);
        EXPECT_LE(seconds, cases[i].maxSeconds);
        float peak = Peak(s.samples);
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 0.9f);  // headroom, so effects over music do not clip at once
        EXPECT_LT(std::abs(s.samples.front()), 0.01f);
        EXPECT_LT(std::abs(s.samples.back()), 0.01f);
    }
}

// Compares exact samples, so any noise in a sound has to come from a generator that restarts
// identically on each render.
TEST(Sounds, RenderTheSameEveryTime) {
    auto a = AllSounds(), b = AllSounds();
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].samples, b[i].samples) << a[i].file;
}

TEST(Sounds, RightRisesAndWrongIsLow) {
    auto right = MakeRight();
    EXPECT_GT(ZeroCrossingsPerSecond(right, kEffectRate, 0.25, 0.45),
              1.2 * ZeroCrossingsPerSecond(right, kEffectRate, 0.0, 0.1));
    // For a plain tone, 600 crossings a second would mean 300 Hz.
    EXPECT_LT(ZeroCrossingsPerSecond(MakeWrong(), kEffectRate, 0.0, 0.4), 600.0);
}

TEST(Sounds, MusicLoopsWithoutAClick) {
    auto s = MakeMusic();
    ASSERT_GT(s.size(), 1000u);
    // The seam must look like any other step of the waveform.
    double sum = 0;
    for (size_t i = 1; i < s.size(); ++i) sum += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    double rmsStep = std::sqrt(sum / double(s.size() - 1));
    // On looping, the last sample is followed by the first, so this is the step heard at the seam.
    // Up to three times the typical step passes.
    double seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, 3 * rmsStep) << "seam " << seam << ", typical step " << rmsStep;
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.02f);
    // The tune plays across the seam: no silent gap there.
    auto rms = [&](size_t from, size_t n) {
        // The index wraps, so a window may run over the end into the start. The check below uses
        // that to measure a quarter second on each side of the seam.
        double e = 0;
        for (size_t i = 0; i < n; ++i) e += double(s[(from + i) % s.size()]) * s[(from + i) % s.size()];
        return std::sqrt(e / double(n));
    };
    EXPECT_GT(rms(s.size() - kMusicRate / 4, kMusicRate / 2), 0.3 * rms(0, s.size()));
}

}  // namespace
