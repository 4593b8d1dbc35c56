#pragma once
// Mixes a looping music channel and overlapping one-shot effects into the output. The platform's audio
// thread calls Mix; the game's thread starts and stops sounds. Clips must outlive the mixer's use of them.
#include <array>
#include <cstdint>
#include <mutex>

namespace st {

class AudioClip;

class Mixer {
  public:
    static constexpr int kVoices = 16;  // effects at once; a new one replaces the oldest when all play

    void PlayMusic(const AudioClip* clip, bool loop);
    void StopMusic();
    void PlayEffect(const AudioClip* clip, float volume = 1);
    void StopAll();
    void SetVolumes(float music, float effects);
    void SetMusicVolume(float music);
    float musicVolume() const;
    bool musicPlaying() const;
    int effectsPlaying() const;

    // Fills `frames` frames of interleaved 16-bit output (1 or 2 channels) at `rate`.
    void Mix(int16_t* out, int frames, int channels, int rate);

  private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double pos = 0;  // in clip frames
        float volume = 1;
        bool loop = false;
        uint64_t started = 0;
    };
    // Adds one voice into the float buffer; false once it has ended.
    static bool Render(Voice& v, float* acc, int frames, int channels, int rate, float gain);

    mutable std::mutex mutex_;
    Voice music_;
    std::array<Voice, kVoices> effects_{};
    uint64_t counter_ = 0;
    float musicVolume_ = 0.6f, effectVolume_ = 1;
    std::array<float, 4096> acc_{};
};

}  // namespace st
