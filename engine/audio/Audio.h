#pragma once
// The sound service: clips by name (data/sounds/, then the built sounds), the mixer the platform plays,
// and a record of what was started, which is all a headless run does with sound.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace st {

class Resources;

class Audio {
  public:
    static constexpr size_t kHistory = 256;  // played() keeps the latest names only

    Audio(Resources& resources, std::string builtDir);

    // Loaded and decoded on first use; nullptr (logged once) when missing or unreadable.
    const AudioClip* Clip(std::string_view name);

    void PlayMusic(const AudioClip* clip, bool loop = true);
    void StopMusic();
    bool musicPlaying() const { return mixer_.musicPlaying(); }
    const AudioClip* music() const { return music_; }
    void PlayEffect(const AudioClip* clip, float volume = 1);

    // Names of the clips started, oldest first (music and effects alike).
    const std::vector<std::string>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }

    Mixer& mixer() { return mixer_; }

  private:
    void Record(const AudioClip* clip);
    Resources& resources_;
    std::string builtDir_;
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;  // null: known missing
    const AudioClip* music_ = nullptr;
    std::vector<std::string> played_;
    Mixer mixer_;
};

}  // namespace st
