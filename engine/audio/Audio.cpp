/*
 * Finds, decodes and caches sounds by name and passes playback on to the mixer. Clip fills clips_
 * on first request and no entry is dropped afterwards, so its pointers stay valid for the life of
 * this object, as the mixer needs.
 */
#include "engine/audio/Audio.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace st {

Audio::Audio(Resources& resources, std::string builtDir)
    : resources_(resources), builtDir_(std::move(builtDir)) {}

const AudioClip* Audio::Clip(std::string_view name) {
    std::string key(name);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second.get();
    // The empty slot is made before any check, so a name that fails stays null and later requests
    // return early without logging again.
    auto& slot = clips_[key];
    if (!Resources::IsSafeName(key)) {
        Log::Error("sound name \"" + key + "\" refused");
        return nullptr;
    }
    std::string path;
    if (const Resources::Entry* e = resources_.Find("sounds/" + key)) {
        path = e->path;
    } else if (!builtDir_.empty()) {
        for (const char* ext : {".wav", ".ogg"})
            if (auto bytes = Resources::ReadFile(builtDir_ + "/" + key + ext)) {
                path = builtDir_ + "/" + key + ext;
                break;
            }
    }
    if (path.empty()) {
        Log::Error("sound \"" + key + "\" not found");
        return nullptr;
    }
    auto bytes = Resources::ReadFile(path);
    auto clip = std::make_unique<AudioClip>();
    clip->name = key;
    std::string error;
    bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    if (!bytes ||
        !(ogg ? AudioClip::DecodeOgg(*bytes, *clip, error) : AudioClip::DecodeWav(*bytes, *clip, error))) {
        Log::Error(path + ": " + (error.empty() ? "cannot read" : error));
        return nullptr;
    }
    slot = std::move(clip);
    return slot.get();
}

void Audio::Record(const AudioClip* clip) {
    if (played_.size() >= kHistory) played_.erase(played_.begin());
    played_.push_back(clip->name);
}

void Audio::PlayMusic(const AudioClip* clip, bool loop) {
    if (!clip) return;
    // Asking for the tune already playing is no new start. The mixer is asked as well, because a
    // tune without loop ends there while music_ still points to it.
    if (music_ != clip || !mixer_.musicPlaying()) Record(clip);
    music_ = clip;
    mixer_.PlayMusic(clip, loop);
}

void Audio::StopMusic() {
    music_ = nullptr;
    mixer_.StopMusic();
}

void Audio::PlayEffect(const AudioClip* clip, float volume) {
    if (!clip) return;
    Record(clip);
    mixer_.PlayEffect(clip, volume);
}

}  // namespace st
