#include "shell/SoundCue.h"

#include "engine/core/RegisterClass.h"
#include "shell/SoundManager.h"

void SoundCue::Awake() { Play(); }

void SoundCue::Play() {
    if (SoundManager::Instance) SoundManager::Instance->PlayAud(clip);
}

void SoundCue::Register() {
    ST_REGISTER(SoundCue, clip).Method("Play", &SoundCue::Play);
}
