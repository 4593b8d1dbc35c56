#pragma once
// The sound player: background music and the effects of every button. The first one made is kept across
// scene loads; a later scene's copy removes itself, so the music runs on. The two switches are saved, so
// a player who turned the music off does not hear it again at the next start.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

class SoundManager : public st::Component {
  public:
    static inline st::Ref<SoundManager> Instance;
    // Saved switches: 1 on, 0 off; missing reads as on.
    static inline const std::string kMusicKey = "musicOn";
    static inline const std::string kSoundKey = "soundOn";

    // Editor fields. The engine has one music channel and one effect channel; audSM is the clip the
    // music channel plays.
    const st::AudioClip* audSM = nullptr;
    bool musicLoop = true;
    const st::AudioClip* audClick = nullptr;
    const st::AudioClip* audWin = nullptr;
    // What buying and earning keys and a locked level sound like.
    const st::AudioClip* audHint = nullptr;
    const st::AudioClip* audSkip = nullptr;
    const st::AudioClip* audKey = nullptr;
    const st::AudioClip* audLock = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    static constexpr float kDucked = 0.2f;

    void ChangeIsSound(bool _vl);
    void ChangeIsMusic(bool _vl);
    void PlayClick();
    void PlayWin();
    void PlayAud(const st::AudioClip* _aud);
    // A tune of its own (the game's last fanfare): the music steps back to kDucked of its volume while it
    // plays, then comes back.
    void PlayOverMusic(const st::AudioClip* _aud);
    void PlayMusic();
    bool isMusicOn() const { return isMusic; }
    bool isSoundOn() const { return isSound; }
    static void Register();

  private:
    void SaveSwitch(const std::string& key, bool on);
    bool isMusic = true;
    bool isSound = true;
    float fullMusic_ = -1;  // the music's volume while it is stepped back, else below 0
    double duckedUntil_ = 0;
};
