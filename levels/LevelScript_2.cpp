/*
 * Moves one object onto a randomly picked child of another; if either reference is unset, nothing
 * moves and the index stays 0.
 */
#include "levels/LevelScript_2.h"

#include "engine/core/Random.h"
#include "engine/core/RegisterClass.h"

void LevelScript_2::Start() {
    if (!_listobject || !_objectRight) return;
    rd = st::Random::Range(0, _listobject->transform.childCount());
    if (st::Transform* place = _listobject->transform.GetChild(rd))
        _objectRight->transform.SetPosition(place->position());
}

void LevelScript_2::Register() {
    ST_REGISTER(LevelScript_2, _listobject, _objectRight);
}
