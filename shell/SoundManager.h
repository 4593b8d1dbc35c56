#pragma once
// The sound player: background music and the effects of every button. The first one made is kept across
// scene loads; a later scene's copy removes itself, so the music runs on and the switches hold for the run.
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

class SoundManager : public st::Component {
  public:
    static inline st::Ref<SoundManager> Instance;

    // Editor fields. The engine has one music channel and one effect channel; audSM is the clip the
    // music channel plays.
    const st::AudioClip* audSM = nullptr;
    bool musicLoop = true;
    const st::AudioClip* audClick = nullptr;
    const st::AudioClip* audWin = nullptr;

    void Awake() override;
    void Start() override;

    void ChangeIsSound(bool _vl);
    void ChangeIsMusic(bool _vl);
    void PlayClick();
    void PlayWin();
    void PlayAud(const st::AudioClip* _aud);
    void PlayMusic();
    bool isMusicOn() const { return isMusic; }
    bool isSoundOn() const { return isSound; }
    static void Register();

  private:
    bool isMusic = true;
    bool isSound = true;
};
