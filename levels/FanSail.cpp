/*
 * Leads a plug from the grass to the socket and then a boat to its goal. Until plugged_ is set,
 * Update drags the plug and LetGo judges where it is dropped; after that Update spins the blades
 * and sails the boat while the fan faces it. Turn works in both phases, so the fan may be turned
 * before or after plugging in.
 */
#include "levels/FanSail.h"

#include <algorithm>
#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/physics/Collider2D.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kSpinDegreesPerSecond = 1440;

// Compares names, not pointers, so an object with the plug's name counts as the plug.
bool Is(const st::Object* o, const st::Ref<st::Object>& r) {
    return o && r && o->name == r->name;
}
}  // namespace

void FanSail::Start() {
    if (_plug) plugHome_ = _plug->transform.position();
    st::SetShown(_cordIn, false);
    // Turn flips the flag, so true here ends as false, with the scale and gusts set to match.
    facingBoat_ = true;
    Turn();  // it starts turned away from the boat
}

void FanSail::Turn() {
    facingBoat_ = !facingBoat_;
    if (_fan) {
        st::Vec3 s = _fan->transform.localScale();
        // The sign comes from the flag, whatever sign the scene gave the scale; fabs keeps the
        // size.
        s.x = facingBoat_ ? std::fabs(s.x) : -std::fabs(s.x);
        _fan->transform.SetLocalScale(s);
    }
    ShowWind();
}

void FanSail::ShowWind() {
    st::SetShown(_wind, plugged_ && facingBoat_);
    st::SetShown(_windAway, plugged_ && !facingBoat_);
}

void FanSail::Update() {
    if (!play::InPlay() || !_plug || !_boat) return;
    if (play::Playing() && play::TappedOn(_fan.get())) Turn();
    if (plugged_) {
        // The fan keeps turning through the payoff, and the boat sails until it reaches the goal.
        spin_ += kSpinDegreesPerSecond * engine().deltaTime();
        if (_blades) _blades->transform.SetLocalEulerAngles({0, 0, -spin_});
        if (!play::Playing() || !facingBoat_) return;
        st::Vec3 p = _boat->transform.position();
        float goal = _goal ? _goal->transform.position().x : p.x;
        // The cap puts the boat exactly on the goal, so the test below is met without overshoot.
        // The boat sails towards greater x.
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
    // Read before the plug is sent home, because the water test and the verdict need the place
    // where it was let go.
    st::Vec2 at = _plug->transform.position().xy();
    if (_socket && drop::Distance(*_plug, *_socket) < _reach) {
        plugged_ = true;
        st::SetShown(_plug, false);
        st::SetShown(_cordLoose, false);
        st::SetShown(_cordIn, true);
        ShowWind();
        return;
    }
    bool inWater = at.x >= _waterMin.x && at.x <= _waterMax.x && at.y >= _waterMin.y && at.y <= _waterMax.y;
    _plug->transform.SetPosition(plugHome_);
    if (inWater) play::Verdict(false, at);
}

void FanSail::Register() {
    ST_REGISTER(FanSail, _plug, _socket, _cordLoose, _cordIn, _blades, _fan, _wind, _windAway, _boat, _goal,
                _waterMin, _waterMax, _reach, _sailSpeed);
}
