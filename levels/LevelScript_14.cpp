/*
 * Passes true to CheckClickUiRight at the start and false once the level is won, with
 * _checkComplete keeping the second call from repeating each frame.
 */
#include "levels/LevelScript_14.h"

#include "core/Play.h"
#include "core/UiControllers.h"
#include "engine/core/RegisterClass.h"

void LevelScript_14::Start() {
    if (UiControllers::Instance) UiControllers::Instance->CheckClickUiRight(true);
    _checkComplete = false;
}

void LevelScript_14::Update() {
    if (!play::Won() || _checkComplete) return;
    _checkComplete = true;
    if (UiControllers::Instance) UiControllers::Instance->CheckClickUiRight(false);
}

void LevelScript_14::Register() {
    ST_REGISTER(LevelScript_14);
}
