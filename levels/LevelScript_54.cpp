/*
 * Spends rubbed time from a countdown and shows the hidden object when it runs out. Update steps
 * the meter, Rubbing decides whether the picked object counts, and Within places the scratcher
 * over the rubbed area. After the reveal, picking the shown object gives the verdict.
 */
#include "levels/LevelScript_54.h"

#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/physics/Collider2D.h"

namespace {
// Whether a world point lies within the object's collider (its box, or its circle).
bool Within(const st::Object& area, st::Vec2 point) {
    auto* c = area.GetComponent<st::Collider2D>();
    if (!c) return false;
    // In the object's own space its rotation and scale need no handling: a box 4 wide reaches 2
    // either side of its offset, edge included.
    st::Vec3 local = area.transform.InverseTransformPoint({point.x, point.y, 0});
    st::Vec2 d{local.x - c->offset.x, local.y - c->offset.y};
    if (c->shape() == st::ColliderShape::Circle)
        return d.x * d.x + d.y * d.y <= c->circle.radius * c->circle.radius;
    return std::abs(d.x) <= c->box.size.x / 2 && std::abs(d.y) <= c->box.size.y / 2;
}
}  // namespace

bool LevelScript_54::Rubbing(const st::Object& picked) const {
    if (!_objectCanDrag) return false;
    if (picked.name == _objectCanDrag->name) return true;
    return _scratcher && picked.name == _scratcher->name &&
           Within(*_objectCanDrag, _scratcher->transform.position().xy());
}

void LevelScript_54::Update() {
    if (!play::Playing()) return;
    const st::Input& in = engine().input();
    // Stepped before the picked object is checked, so the meter sees every frame of play.
    float rubbed = rub_.Step(in, engine().screenSize(), engine().deltaTime(), kRubSpeed);
    st::Object* picked = play::Picked();
    if (!picked) return;
    if (in.pointerHeld() && Rubbing(*picked)) _timeCount -= rubbed;
    if (_timeCount <= RubMeter::kSlack && !_checkDone) {
        _checkDone = true;
        st::SetShown(_objectDone, true);
        return;
    }
    if (_objectDone && picked->name == _objectDone->name) play::Verdict(true);
}

void LevelScript_54::Register() {
    ST_REGISTER(LevelScript_54, _objectCanDrag, _objectDone, _scratcher);
}
