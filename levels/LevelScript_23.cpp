/*
 * Counts objects released near the top of the piggy bank, destroys them and switches on the piggy
 * bank's collider at the third. Update remembers what a press picked and decides on the release:
 * the piggy bank itself changes its sprite, anything else is measured against slotPoint.
 */
#include "levels/LevelScript_23.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kSlotReach = 0.5f;  // strictly closer than this to the slot goes in
}  // namespace

void LevelScript_23::Start() {
    _spriteRenderer = _piggy ? _piggy->GetComponent<st::SpriteRenderer>() : nullptr;
    // Half the picture's height, measured once: a picture 2 units tall centred at y 1 puts the
    // slot at y 2.
    _sizeY = _spriteRenderer ? 0.5f * _spriteRenderer->bounds().size().y : 0;
    _countCoin = 0;
}

st::Vec2 LevelScript_23::slotPoint() const {
    if (!_piggy) return {};
    st::Vec2 p = _piggy->transform.position().xy();
    return {p.x, p.y + _sizeY};
}

void LevelScript_23::Update() {
    if (!play::Playing() || !_piggy) return;
    const st::Input& in = engine().input();
    if (in.pointerPressed()) _objectSelected = play::UnderPointer();
    st::Object* selected = _objectSelected.get();
    if (!in.pointerReleased() || !selected) return;
    // Tested before the slot, so the piggy bank is never counted as a coin and destroyed.
    if (selected == _piggy.get()) {
        if (st::SpriteRenderer* r = _spriteRenderer.get(); r && _piggyBroken) r->sprite = _piggyBroken;
        return;
    }
    // Anything picked counts as a coin once it is let go over the slot.
    if (drop::Distance(*selected, slotPoint()) >= kSlotReach) return;
    ++_countCoin;
    engine().Destroy(selected);
    _objectSelected = nullptr;
    if (_countCoin >= kCoinsToBreak)
        if (auto* box = _piggy->GetComponent<st::Collider2D>()) box->enabled = true;
}

void LevelScript_23::Register() {
    ST_REGISTER(LevelScript_23, _piggy, _piggyBroken);
}
