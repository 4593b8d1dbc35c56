/*
 * Makes the question text count as the right answer on start and withdraws that once, in the first
 * update that finds the level's check complete; the component's own flag prevents a repeat.
 */
#include "levels/LevelScript_14.h"

#include "core/GameControllers.h"
#include "core/UiControllers.h"
#include "engine/core/Registry.h"

void LevelScript_14::Start() {
    if (UiControllers::Instance) UiControllers::Instance->CheckClickUiRight(true);
    _checkComplete = false;
}

void LevelScript_14::Update() {
    GameControllers* c = GameControllers::Instance.get();
    if (!c || !c->_checkComplete || _checkComplete) return;
    _checkComplete = true;
    if (UiControllers::Instance) UiControllers::Instance->CheckClickUiRight(false);
}

void LevelScript_14::Register() {
    st::ClassRegistry::Get().Add<LevelScript_14>("LevelScript_14");
}
