/*
 * Asks the base for landscape-left each frame of play and passes the level when it holds.
 */
#include "levels/LevelScript_49.h"

#include "engine/core/RegisterClass.h"

void LevelScript_49::Update() {
    if (Playing() && Held(st::DeviceOrientation::LandscapeLeft)) Verdict(true);
}

void LevelScript_49::Register() {
    st::ClassRegistry::Get().Add<LevelScript_49>("LevelScript_49");
}
