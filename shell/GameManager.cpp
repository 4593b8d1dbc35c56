#include "shell/GameManager.h"

#include "engine/core/Registry.h"
#include "engine/store/SettingsStore.h"

void GameManager::Init() {
    st::SettingsStore& store = engine().settings();
    int c = store.GetInt("gameOpenCounter", 0);
    // No save of its own: the next save by anyone keeps it.
    store.SetInt("gameOpenCounter", c + 1);
    if (ratingPrompt) ratingPrompt->Init(c + 1);
}

void GameManager::Register() {
    st::ClassRegistry::Get()
        .Add<GameManager>("GameManager")
        .Field("ratingPrompt", &GameManager::ratingPrompt)
        .Method("Init", &GameManager::Init);
}
