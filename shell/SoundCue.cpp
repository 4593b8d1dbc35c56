/*
 * Plays its clip on Awake, and again whenever Play is called; without a sound player it does
 * nothing.
 */
#include "shell/SoundCue.h"

#include "engine/core/RegisterClass.h"
#include "shell/SoundManager.h"

void SoundCue::Awake() {
    Play();
}

void SoundCue::Play() {
    SoundManager* s = SoundManager::Instance.get();
    if (!s) return;
    if (overMusic)
        s->PlayOverMusic(clip);
    else
        s->PlayAud(clip);
}

void SoundCue::Register() {
    ST_REGISTER(SoundCue, clip, overMusic).Method("Play", &SoundCue::Play);
}
