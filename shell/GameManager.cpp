#include "shell/GameManager.h"

#include "core/KeySave.h"
#include "engine/core/RegisterClass.h"
#include "engine/store/SettingsStore.h"

void GameManager::Init() {
    st::SettingsStore& store = engine().settings();
    int c = SavedPlus(store.GetInt("gameOpenCounter", 0), 1);
    // No save of its own: the next save by anyone keeps it.
    store.SetInt("gameOpenCounter", c);
    if (ratingPrompt) ratingPrompt->Init(c);
}

void GameManager::Register() {
    ST_REGISTER(GameManager, ratingPrompt).Method("Init", &GameManager::Init);
}
