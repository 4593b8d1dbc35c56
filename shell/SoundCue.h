#pragma once
// A sound that belongs to a picture: played through the sound player's effect channel when its object is
// first shown (an effect's template, a panel), so the sound switch silences it like any other effect.
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

class SoundCue : public st::Component {
  public:
    const st::AudioClip* clip = nullptr;
    bool overMusic = false;  // the music steps back while it plays
    void Awake() override;
    void Play();
    static void Register();
};
