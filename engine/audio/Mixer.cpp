/*
 * Keeps one music voice and a fixed set of effect voices, and sums them in a float buffer before
 * writing 16-bit output. mutex_ covers the voices, the volumes and that buffer, so a call from the
 * game's thread waits while Mix runs. A null clip marks a voice as free: Render reports the end of
 * a clip and Mix then clears it.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace st {

void Mixer::PlayMusic(const AudioClip* clip, bool loop) {
    std::lock_guard lock(mutex_);
    // The same tune asked for again runs on rather than restarting.
    if (clip && music_.clip == clip) {
        music_.loop = loop;
        return;
    }
    // A null clip also lands here, which stops the music.
    music_ = {clip, 0, 1, loop, ++counter_};
}

void Mixer::StopMusic() {
    std::lock_guard lock(mutex_);
    music_.clip = nullptr;
}

void Mixer::PlayEffect(const AudioClip* clip, float volume) {
    if (!clip || clip->frames() == 0) return;
    std::lock_guard lock(mutex_);
    // The first free voice wins; with none free, the lowest started value, the oldest effect, is
    // replaced.
    Voice* slot = &effects_[0];
    for (auto& v : effects_) {
        if (!v.clip) {
            slot = &v;
            break;
        }
        if (v.started < slot->started) slot = &v;
    }
    *slot = {clip, 0, volume, false, ++counter_};
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    music_.clip = nullptr;
    for (auto& v : effects_) v.clip = nullptr;
}

void Mixer::SetVolumes(float music, float effects) {
    std::lock_guard lock(mutex_);
    musicVolume_ = music;
    effectVolume_ = effects;
}

void Mixer::SetMusicVolume(float music) {
    std::lock_guard lock(mutex_);
    musicVolume_ = music;
}

float Mixer::musicVolume() const {
    std::lock_guard lock(mutex_);
    return musicVolume_;
}

bool Mixer::musicPlaying() const {
    std::lock_guard lock(mutex_);
    return music_.clip != nullptr;
}

int Mixer::effectsPlaying() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(effects_.begin(), effects_.end(), [](const Voice& v) { return v.clip; }));
}

bool Mixer::Render(Voice& v, float* acc, int frames, int channels, int rate, float gain) {
    const AudioClip& c = *v.clip;
    const int total = c.frames();
    if (total == 0) return false;
    // Clip frames per output frame: a 22050 Hz clip played at 44100 moves 0.5 each time.
    const double step = static_cast<double>(c.rate) / rate;
    const float g = gain * v.volume / 32768.f;
    for (int f = 0; f < frames; ++f) {
        if (v.pos >= total) {
            if (!v.loop) return false;
            // Subtracting keeps the fraction: 100.5 in a 100-frame loop becomes 0.5, so the loop
            // stays in time.
            v.pos -= total;
        }
        // Linear interpolation between neighbouring frames; the loop wraps to the start.
        int i = static_cast<int>(v.pos);
        float t = static_cast<float>(v.pos - i);
        int j = i + 1 < total ? i + 1 : (v.loop ? 0 : i);
        for (int ch = 0; ch < channels; ++ch) {
            // Mono feeds every output channel; a stereo clip on mono output gives only its first
            // channel.
            int src = c.channels == 1 ? 0 : std::min(ch, c.channels - 1);
            float a = c.samples[static_cast<size_t>(i * c.channels + src)];
            float b = c.samples[static_cast<size_t>(j * c.channels + src)];
            acc[f * channels + ch] += (a + (b - a) * t) * g;
        }
        v.pos += step;
    }
    return true;
}

void Mixer::Mix(int16_t* out, int frames, int channels, int rate) {
    std::lock_guard lock(mutex_);
    // 4096 floats hold 2048 stereo frames, so a request for 5000 runs as 2048, 2048 and 904.
    const int chunk = static_cast<int>(acc_.size()) / channels;
    while (frames > 0) {
        int n = std::min(frames, chunk);
        std::fill(acc_.begin(), acc_.begin() + n * channels, 0.f);
        if (music_.clip && !Render(music_, acc_.data(), n, channels, rate, musicVolume_))
            music_.clip = nullptr;
        for (auto& v : effects_)
            if (v.clip && !Render(v, acc_.data(), n, channels, rate, effectVolume_)) v.clip = nullptr;
        for (int k = 0; k < n * channels; ++k) {
            // Several loud voices can sum past 1, which would not fit in 16 bits.
            float s = std::clamp(acc_[static_cast<size_t>(k)], -1.f, 1.f);
            out[k] = static_cast<int16_t>(s * 32767.f);
        }
        out += n * channels;
        frames -= n;
    }
}

}  // namespace st
