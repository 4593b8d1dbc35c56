#include "shell/SoundManager.h"

#include "engine/core/Registry.h"

void SoundManager::PlayClick() {}

void SoundManager::Register() {
    st::ClassRegistry::Get().Add<SoundManager>("SoundManager").Method("PlayClick", &SoundManager::PlayClick);
}
