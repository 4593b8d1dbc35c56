/*
 * Takes half the square's size at the start, then checks its outer edges whenever the pointer is
 * released.
 */
#include "levels/LevelScript_5.h"

#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"

void LevelScript_5::Start() {
    auto* r = _square ? _square->GetComponent<st::SpriteRenderer>() : nullptr;
    if (!r) return;
    st::Vec2 size = r->bounds().size();
    _sizeX = size.x * 0.5f;
    _sizeY = size.y * 0.5f;
}

void LevelScript_5::Update() {
    if (!play::Playing() || !_square || !engine().input().pointerReleased()) return;
    st::Vec3 p = _square->transform.position();
    // Centre plus half size is the outer edge: x = 2 with a half width of 1.2 reaches 3.2 and
    // wins, while exactly 3 does not.
    if (std::fabs(p.x) + _sizeX > 3 || std::fabs(p.y) + _sizeY > 5) play::Verdict(true);
}

void LevelScript_5::Register() {
    ST_REGISTER(LevelScript_5, _square);
}
