#include "levels/LevelScript_42.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void LevelScript_42::Update() {
    st::Object* picked = play::Picked();
    // Asked every frame the object is held, from its press on, so the speed always starts from that press.
    if (!play::Playing() || !picked || !_objectDone || picked->name != _objectDone->name) return;
    if (play::DragSpeed() > 1) play::Verdict(true);
}

void LevelScript_42::Register() {
    ST_REGISTER(LevelScript_42, _objectDone);
}
