// Sound: WAV decoding, the mixer's music loop and overlapping effects, and the record of what played.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace st;

namespace {

// Builds a WAV file in memory around the given sample bytes. The header fields are written as
// passed, even when they make no sense, which is how the refused cases are made.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data) {
    // WAV numbers are little-endian, so the lowest byte goes first whatever machine runs the test.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // Bytes per second and bytes per frame follow from the other fields: 22050 Hz, mono, 16 bits
    // gives 44100 and 2.
    std::string fmt = u16(uint16_t(format)) + u16(uint16_t(channels)) + u32(uint32_t(rate)) +
                      u32(uint32_t(rate * channels * bits / 8)) + u16(uint16_t(channels * bits / 8)) +
                      u16(uint16_t(bits));
    // The LIST chunk has 3 bytes, and RIFF pads odd chunks with one byte that the size leaves out.
    // A decoder that forgets the pad looks for "data" one byte early and misses it.
    std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "LIST" + u32(3) + "abc" +
                       std::string(1, '\0') + "data" + u32(uint32_t(data.size())) + data;
    return "RIFF" + u32(uint32_t(body.size())) + body;
}

TEST(AudioClipTest, DecodesPcmAndFloatWavAndRefusesTheRest) {
    std::string s16 = {char(0x00), char(0x40), char(0x00), char(0xC0)};  // 16384, -16384
    // 0xC0 is 192, which is 64 above the middle; scaled by 256 that gives the 16384 expected
    // below.
    std::string u8 = {char(0xC0), char(0x40)};                           // +64, -64 around 128
    // 0.5 * 32767 is 16383.5, expected as 16383; -2 is out of range and is held at -1, giving
    // -32767.
    float f[2] = {0.5f, -2.f};
    std::string f32(reinterpret_cast<const char*>(f), 8);
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int channels;
        std::vector<int16_t> samples;
    } cases[] = {
        {"16-bit mono, a chunk with odd size skipped", Wav(1, 1, 22050, 16, s16), true, 1, {16384, -16384}},
        {"16-bit stereo", Wav(1, 2, 44100, 16, s16), true, 2, {16384, -16384}},
        {"8-bit", Wav(1, 1, 8000, 8, u8), true, 1, {16384, -16384}},
        {"float, clamped", Wav(3, 1, 8000, 32, f32), true, 1, {16383, -32767}},
        {"not RIFF", "hello world, this is no sound", false, 0, {}},
        {"ADPCM", Wav(2, 1, 8000, 4, "ab"), false, 0, {}},
        {"no channels", Wav(1, 0, 8000, 16, s16), false, 0, {}},
    };
    for (auto& c : cases) {
        AudioClip clip;
        std::string error;
        EXPECT_EQ(AudioClip::DecodeWav(c.bytes, clip, error), c.ok) << c.name << ": " << error;
        if (!c.ok) continue;
        EXPECT_EQ(clip.channels, c.channels) << c.name;
        EXPECT_EQ(clip.samples, c.samples) << c.name;
    }
    // A file cut inside its data keeps the whole frames it has.
    std::string cut = Wav(1, 2, 8000, 16, s16 + s16);
    // Two stereo frames take 8 bytes. Cutting 3 leaves 5, one whole frame of 4 and a stray byte,
    // although the header still promises 8.
    cut.resize(cut.size() - 3);
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(AudioClip::DecodeWav(cut, clip, error));
    EXPECT_EQ(clip.frames(), 1);
    EXPECT_FALSE(AudioClip::DecodeOgg("OggS but not really", clip, error));
}

// Makes a clip of one repeated value, so a mixed sample shows by its size which clips were
// sounding. Its rate of 100 matches the rate the mixer test asks for, which keeps resampling out
// of the sums.
AudioClip Constant(const char* name, int16_t value, int frames) {
    AudioClip c;
    c.name = name;
    c.rate = 100;
    c.samples.assign(static_cast<size_t>(frames), value);
    return c;
}

TEST(MixerTest, MusicLoopsEffectsOverlapAndEnd) {
    AudioClip music = Constant("music", 1000, 3), hit = Constant("hit", 2000, 2);
    Mixer m;
    m.SetVolumes(1, 1);
    m.PlayMusic(&music, true);
    m.PlayEffect(&hit);
    m.PlayEffect(&hit);  // a second one adds, it does not cut the first
    // Eight frames of two interleaved sides: the left sample of frame n is out[2 * n].
    int16_t out[8 * 2];
    m.Mix(out, 8, 2, 100);
    // Frame 0 carries the music and both hits: 1000 + 2000 + 2000 = 5000. The tolerance of 2
    // leaves room for rounding.
    EXPECT_NEAR(out[0], 5000 * 32767 / 32768, 2);
    EXPECT_NEAR(out[1], out[0], 0);                 // mono clips feed both sides
    EXPECT_NEAR(out[4], 1000 * 32767 / 32768, 2);   // both effects ended after two frames
    // out[14] is frame 7, and 7 mod 3 puts the three-frame tune at its frame 1 on the third pass.
    EXPECT_NEAR(out[14], 1000 * 32767 / 32768, 2);  // the music wraps round
    EXPECT_TRUE(m.musicPlaying());
    EXPECT_EQ(m.effectsPlaying(), 0);
    m.StopMusic();
    m.Mix(out, 8, 2, 100);
    EXPECT_EQ(out[0], 0);

    // More effects than voices: the oldest gives way.
    AudioClip longer = Constant("long", 10, 1000);
    // Each clip lasts 1000 frames and nothing is mixed in between, so none can end by itself and
    // free a voice.
    for (int i = 0; i < Mixer::kVoices + 3; ++i) m.PlayEffect(&longer);
    EXPECT_EQ(m.effectsPlaying(), Mixer::kVoices);

    // A tune played once stops at its end.
    m.StopAll();
    m.PlayMusic(&music, false);
    // Four frames are asked of a three-frame tune, so the mix runs past its end.
    m.Mix(out, 4, 2, 100);
    EXPECT_FALSE(m.musicPlaying());
}

TEST(MixerTest, ResamplesToTheOutputRate) {
    AudioClip ramp;
    ramp.rate = 50;
    ramp.samples = {0, 1000, 2000, 3000};
    Mixer m;
    m.SetVolumes(1, 1);
    m.PlayEffect(&ramp);
    int16_t out[4];
    // Output frame n reads the clip at n / 2: frame 1 falls at 0.5, between 0 and 1000, giving
    // 500, and frame 3 at 1.5 gives 1500.
    m.Mix(out, 4, 1, 100);  // twice the clip's rate: halfway samples in between
    EXPECT_NEAR(out[1], 500, 2);
    EXPECT_NEAR(out[2], 1000, 2);
    EXPECT_NEAR(out[3], 1500, 2);
}

TEST(AudioTest, BuiltClipsLoadOnceAndPlaysAreRecorded) {
    Engine engine;
    Audio& audio = engine.audio();
    const AudioClip* click = audio.Clip("click");
    ASSERT_NE(click, nullptr);
    // The same pointer must come back, since callers such as SoundManager compare clips by address
    // to tell whether a tune is already playing.
    EXPECT_EQ(audio.Clip("click"), click);
    EXPECT_GT(click->frames(), 0);
    const AudioClip* music = audio.Clip("music");
    ASSERT_NE(music, nullptr);

    audio.PlayMusic(music);
    audio.PlayMusic(music);  // already running: not a new start
    audio.PlayEffect(click);
    audio.PlayEffect(click);
    audio.PlayEffect(nullptr);
    // Two music calls leave one entry, two clicks leave two, and the null effect leaves none.
    EXPECT_EQ(audio.played(), (std::vector<std::string>{"music", "click", "click"}));
    EXPECT_TRUE(audio.musicPlaying());
    audio.StopMusic();
    EXPECT_FALSE(audio.musicPlaying());

    // Set up before the lookups so that the message about the missing clip is caught.
    LogCapture log;
    EXPECT_EQ(audio.Clip("no_such_sound"), nullptr);
    EXPECT_EQ(audio.Clip("../etc/passwd"), nullptr);
    EXPECT_TRUE(log.Contains("no_such_sound"));
}

}  // namespace
