/*
 * Plays a clip as its object wakes, through the shared sound player, and stays silent without one.
 */
#include "shell/SoundCue.h"

#include "engine/core/Registry.h"
#include "shell/SoundManager.h"

void SoundCue::Awake() { Play(); }

void SoundCue::Play() {
    if (SoundManager::Instance) SoundManager::Instance->PlayAud(clip);
}

void SoundCue::Register() {
    st::ClassRegistry::Get().Add<SoundCue>("SoundCue").Field("clip", &SoundCue::clip).Method("Play", &SoundCue::Play);
}
