#include "levels/FanSail.h"

#include <algorithm>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/physics/Collider2D.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kSpinDegreesPerSecond = 1440;

bool Is(const st::Object* o, const st::Ref<st::Object>& r) {
    return o && r && o->name == r->name;
}
}  // namespace

void FanSail::Start() {
    if (_plug) plugHome_ = _plug->transform.position();
    st::SetShown(_cordIn, false);
    st::SetShown(_wind, false);
}

void FanSail::Update() {
    if (!play::InPlay() || !_plug || !_boat) return;
    if (plugged_) {
        // The fan keeps turning through the payoff, and the boat sails until it reaches the goal.
        spin_ += kSpinDegreesPerSecond * engine().deltaTime();
        if (_blades) _blades->transform.SetLocalEulerAngles({0, 0, -spin_});
        if (!play::Playing()) return;
        st::Vec3 p = _boat->transform.position();
        float goal = _goal ? _goal->transform.position().x : p.x;
        p.x = std::min(goal, p.x + _sailSpeed * engine().deltaTime());
        _boat->transform.SetPosition(p);
        if (p.x >= goal) play::Verdict(true, p.xy());
        return;
    }
    if (!play::Playing()) return;
    const st::Input& in = engine().input();
    if (Is(play::Picked(), _plug)) {
        if (in.pointerHeld()) play::Drag(*_plug);
        if (in.pointerReleased()) LetGo();
    }
}

void FanSail::LetGo() {
    st::Vec2 at = _plug->transform.position().xy();
    if (_socket && drop::Distance(*_plug, *_socket) < _reach) {
        plugged_ = true;
        st::SetShown(_plug, false);
        st::SetShown(_cordLoose, false);
        st::SetShown(_cordIn, true);
        st::SetShown(_wind, true);
        return;
    }
    bool inWater = at.x >= _waterMin.x && at.x <= _waterMax.x && at.y >= _waterMin.y && at.y <= _waterMax.y;
    _plug->transform.SetPosition(plugHome_);
    if (inWater) play::Verdict(false, at);
}

void FanSail::Register() {
    ST_REGISTER(FanSail, _plug, _socket, _cordLoose, _cordIn, _blades, _wind, _boat, _goal, _waterMin,
                _waterMax, _reach, _sailSpeed);
}
