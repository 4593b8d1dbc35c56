/*
 * Plays music and effects under two saved switches. Awake reads the switches for the first player
 * only; Start and ChangeIsMusic both go through PlayMusic, which starts or stops the clip to
 * match. PlayOverMusic lowers the music and Update raises it again, with fullMusic_ telling them
 * whether it is lowered.
 */
#include "shell/SoundManager.h"

#include <algorithm>

#include "core/ShellHooks.h"
#include "engine/audio/Audio.h"
#include "engine/core/RegisterClass.h"
#include "engine/store/SettingsStore.h"

void SoundManager::Awake() {
    if (!Instance) {
        Instance = this;
        engine().DontDestroyOnLoad(&gameObject());
        isMusic = engine().settings().GetInt(kMusicKey, 1) != 0;
        isSound = engine().settings().GetInt(kSoundKey, 1) != 0;
    } else if (Instance.get() != this) {
        engine().Destroy(&gameObject());
    }
}

void SoundManager::Start() {
    PlayMusic();
}

// Stops nothing: the switch is read when an effect starts, so one already playing is not cut off
// here.
void SoundManager::ChangeIsSound(bool _vl) {
    isSound = _vl;
    SaveSwitch(kSoundKey, _vl);
}

void SoundManager::ChangeIsMusic(bool _vl) {
    isMusic = _vl;
    SaveSwitch(kMusicKey, _vl);
    PlayMusic();
}

void SoundManager::SaveSwitch(const std::string& key, bool on) {
    st::SettingsStore& store = engine().settings();
    store.SetInt(key, on ? 1 : 0);
    store.Save();
}

void SoundManager::PlayClick() {
    PlayAud(audClick);
}

void SoundManager::PlayWin() {
    PlayAud(audWin);
}

void SoundManager::PlayAud(const st::AudioClip* _aud) {
    // Effects overlap: the mixer gives each its own voice.
    if (isSound && _aud) engine().audio().PlayEffect(_aud);
}

void SoundManager::PlayOverMusic(const st::AudioClip* _aud) {
    if (!isSound || !_aud) return;
    st::Mixer& mixer = engine().audio().mixer();
    // Taken only when the music is not already lowered. From 0.5 it drops to 0.1, and a second
    // tune meanwhile still reckons from 0.5, not from 0.1.
    if (fullMusic_ < 0) fullMusic_ = mixer.musicVolume();
    mixer.SetMusicVolume(fullMusic_ * kDucked);
    // The later end wins: a four-second tune begun at 10 holds until 14, even if a two-second one
    // starts at 11.
    duckedUntil_ = std::max(duckedUntil_, engine().time() + _aud->seconds());
    engine().audio().PlayEffect(_aud);
}

void SoundManager::Update() {
    if (fullMusic_ < 0 || engine().time() < duckedUntil_) return;
    engine().audio().mixer().SetMusicVolume(fullMusic_);
    // Marks the music as restored, so the next tune reads the volume afresh.
    fullMusic_ = -1;
}

void SoundManager::PlayMusic() {
    st::Audio& audio = engine().audio();
    if (!isMusic) {
        audio.StopMusic();
        return;
    }
    // Already playing this clip: leave it running rather than start it over.
    if (audSM && !(audio.musicPlaying() && audio.music() == audSM)) audio.PlayMusic(audSM, musicLoop);
}

void SoundManager::Register() {
    // The play scene's sounds, through its hooks.
    ShellHooks::playClick = [] {
        if (SoundManager* s = Instance.get()) s->PlayClick();
    };
    ShellHooks::playHint = [] {
        if (SoundManager* s = Instance.get()) s->PlayAud(s->audHint);
    };
    ShellHooks::playSkip = [] {
        if (SoundManager* s = Instance.get()) s->PlayAud(s->audSkip);
    };
    ST_REGISTER(SoundManager, audSM, musicLoop, audClick, audWin, audHint, audSkip, audKey, audLock)
        .Method("PlayClick", &SoundManager::PlayClick)
        .Method("PlayWin", &SoundManager::PlayWin)
        .Method("PlayMusic", &SoundManager::PlayMusic);
}
