#include "levels/LeverRock.h"

#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kDegrees = 57.29578f;
constexpr float kJerkDegrees = 2;
constexpr float kRattleSeconds = 0.3f;
constexpr float kLiftOff = 0.3f;  // world units up from where a lever on the log was taken

bool Is(const st::Object* o, const st::Ref<st::Object>& r) {
    return o && r && o->name == r->name;
}
void Turn(st::Object& o, float degrees) {
    o.transform.SetLocalEulerAngles({0, 0, degrees});
}
}  // namespace

void LeverRock::Start() {
    plank_.o = _plank;
    stick_.o = _stick;
    for (Lever* l : {&plank_, &stick_})
        if (l->o) l->home = l->o->transform.position();
    if (_log) logHome_ = _log->transform.position();
}

st::Vec2 LeverRock::Finger() const {
    st::Vec2 s = engine().input().pointerPosition();
    return engine().camera().ScreenToWorldPoint({s.x, s.y, 0}).xy();
}

// The top of the log, where a lever laid over it turns.
st::Vec2 LeverRock::Pivot() const {
    st::Vec2 at = _logAt ? _logAt->transform.position().xy() : st::Vec2{0, 0};
    return {at.x, at.y + _logRadius};
}

void LeverRock::Update() {
    if (!play::Playing() || !_rock || !_tipAt || !_plank || !_stick || !_log) return;
    Rock();
    Log();
    Carry(plank_, stick_);
    Carry(stick_, plank_);
    if (play::Playing()) {
        Push(plank_, true);
        Push(stick_, false);
    }
    // The rock tips as far as the lever under it is pushed, on top of any rattle.
    float tug = rattle_ > 0 ? kJerkDegrees * std::sin(jerk_ * 40) : 0;
    Turn(*_rock, push() * _rockTips + tug);
}

void LeverRock::Rock() {
    const st::Input& in = engine().input();
    // Far too heavy to drag: it rocks on its seat while pulled and a moment after.
    bool tugged = Is(play::Picked(), _rock) && in.pointerHeld();
    if (tugged) rattle_ = kRattleSeconds;
    if (rattle_ > 0) {
        jerk_ += engine().deltaTime();
        rattle_ -= tugged ? 0 : engine().deltaTime();
    }
}

void LeverRock::Log() {
    if (!Is(play::Picked(), _log)) return;
    // Pinned under a lever laid over it.
    if (plank_.lay == Lay::OnLog || stick_.lay == Lay::OnLog) return;
    const st::Input& in = engine().input();
    if (in.pointerHeld()) {
        logPlaced_ = false;
        play::Drag(*_log);
    }
    if (!in.pointerReleased()) return;
    logPlaced_ = _logAt && drop::Distance(*_log, *_logAt) < _reach;
    _log->transform.SetPosition(logPlaced_ ? _logAt->transform.position() : logHome_);
}

void LeverRock::Carry(Lever& l, Lever& other) {
    if (l.lay == Lay::OnLog || !Is(play::Picked(), l.o)) return;
    const st::Input& in = engine().input();
    if (in.pointerHeld()) {
        l.lay = Lay::Loose;
        Turn(*l.o, 0);
        play::Drag(*l.o);
    }
    if (!in.pointerReleased()) return;
    // Carried level, its right end is what goes under the rock; there is room for one.
    st::Vec2 end = l.o->transform.position().xy() + st::Vec2{_length / 2, 0};
    bool under = st::Vec2::Distance(end, _tipAt->transform.position().xy()) < _reach;
    if (!under || other.lay != Lay::Loose) return Home(l);
    l.lay = logPlaced_ ? Lay::OnLog : Lay::Flat;
    l.push = 0;
    Place(l);
}

void LeverRock::Push(Lever& l, bool strong) {
    if (l.lay != Lay::OnLog) return;
    const st::Input& in = engine().input();
    bool held = Is(play::Picked(), l.o) && in.pointerHeld();
    if (held && in.pointerPressed()) l.grabY = Finger().y;
    if (held && Finger().y - l.grabY > kLiftOff) {
        // Lifted rather than pushed: it comes off the log and is carried again.
        l.lay = Lay::Loose;
        l.push = 0;
        return;
    }
    if (held) {
        // The far end follows the finger down from where it was taken, between its rest and the ground.
        st::Vec2 f = Pivot(), tip = _tipAt->transform.position().xy();
        float near = st::Vec2::Distance(f, tip), far = _length - near;
        float rest = std::asin(std::clamp((tip.y - f.y) / near, -1.f, 1.f));  // the far end up
        float down = std::asin(std::clamp((f.y - tip.y) / far, -1.f, 1.f));   // the far end on the ground
        float restY = f.y - std::sin(rest) * far;
        float y = std::clamp(restY + Finger().y - l.grabY, tip.y, restY);
        float angle = std::asin(std::clamp((f.y - y) / far, -1.f, 1.f));
        l.push = down > rest ? std::clamp((angle - rest) / (down - rest), 0.f, 1.f) : 0;
    } else {
        l.push = std::max(0.f, l.push - kSpringBack * engine().deltaTime());
    }
    if (!strong && l.push >= _stickSnaps) {
        // A dry stick is no lever for a rock: it snaps.
        play::TakePick();
        play::Verdict(false, Pivot());
        Home(l);
        return;
    }
    Place(l);
    if (strong && l.push >= 1) {
        play::TakePick();
        play::Verdict(true, _ball ? _ball->transform.position().xy() : Pivot());
    }
}

void LeverRock::Place(Lever& l) {
    st::Vec2 tip = _tipAt->transform.position().xy();
    if (l.lay == Lay::Flat) {
        Turn(*l.o, 0);
        l.o->transform.SetPosition({tip.x - _length / 2, tip.y, 0});
        return;
    }
    // Over the log: it turns about the log's top, its right end under the rock.
    st::Vec2 f = Pivot();
    float near = st::Vec2::Distance(f, tip), far = _length - near;
    float rest = std::asin(std::clamp((tip.y - f.y) / near, -1.f, 1.f));
    float down = std::asin(std::clamp((f.y - tip.y) / far, -1.f, 1.f));
    float a = rest + (down - rest) * l.push;
    st::Vec2 toFar{-std::cos(a), -std::sin(a)};
    st::Vec2 c = f + toFar * (_length / 2 - near);
    l.o->transform.SetPosition({c.x, c.y, 0});
    Turn(*l.o, a * kDegrees);
}

void LeverRock::Home(Lever& l) {
    l.lay = Lay::Loose;
    l.push = 0;
    Turn(*l.o, 0);
    l.o->transform.SetPosition(l.home);
}

void LeverRock::Register() {
    ST_REGISTER(LeverRock, _rock, _ball, _log, _plank, _stick, _logAt, _tipAt, _length, _logRadius, _reach,
                _rockTips, _stickSnaps);
}
