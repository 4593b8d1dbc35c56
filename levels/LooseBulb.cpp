#include "levels/LooseBulb.h"

#include <algorithm>
#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void LooseBulb::Start() {
    if (_bulb) loose_ = _bulb->transform.position().xy();
    st::SetShown(_glow, false);
    st::SetShown(_switchOn, false);
    Place();
}

void LooseBulb::Place() {
    st::Object* bulb = _bulb.get();
    if (!bulb) return;
    st::Vec2 p = loose_ + (_seat - loose_) * screwed_;
    bulb->transform.SetPosition({p.x, p.y, 0});
    st::Vec3 e = bulb->transform.localEulerAngles();
    bulb->transform.SetLocalEulerAngles({e.x, e.y, _looseTilt * (1 - screwed_)});
}

// The angle the finger swept round the seat since the last frame; clockwise on the screen screws it in.
void LooseBulb::Turn() {
    const st::Input& in = engine().input();
    st::Object* bulb = _bulb.get();
    if (!bulb || !in.pointerHeld() || play::Picked() != bulb) {
        tracking_ = false;
        return;
    }
    st::Vec2 s = in.pointerPosition();
    st::Vec2 at = engine().camera().ScreenToWorldPoint({s.x, s.y, 0}).xy();
    st::Vec2 a = last_ - _seat, b = at - _seat;
    bool usable = a.Length() >= kNearCentre && b.Length() >= kNearCentre;
    if (tracking_ && usable && _turns > 0) {
        float swept = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);  // anticlockwise positive
        screwed_ -= swept / (2 * 3.14159265f * _turns);
        // Turns added up frame by frame fall short of a whole by a hair: within a degree it is home.
        if (screwed_ > 1 - 1 / (360 * _turns)) screwed_ = 1;
    }
    last_ = at;
    tracking_ = true;
}

void LooseBulb::Update() {
    if (!play::Playing()) return;
    if (_switch && play::TappedOn(_switch.get())) {
        on_ = !on_;
        onSince_ = engine().time();
        st::SetShown(_switchOn, on_);
    }
    Turn();
    if (screwed_ < -kDropAt / std::max(_turns, 1e-3f)) {
        // Out of its thread it falls; a new bulb hangs loose as the first did.
        screwed_ = 0;
        tracking_ = false;
        play::TakePick();
        Place();
        play::Verdict(false, _seat);
        return;
    }
    Place();
    if (screwed_ >= 1 && on_) {
        st::SetShown(_glow, true);
        play::Verdict(true, _seat);
        return;
    }
    // A loose bulb with the current on flickers now and then: it works, it only lacks contact.
    bool blink = false;
    if (on_ && _blinkEvery > 0)
        blink = std::fmod(engine().time() - onSince_, double{_blinkEvery}) < _blinkSeconds;
    st::SetShown(_glow, blink);
}

void LooseBulb::Register() {
    ST_REGISTER(LooseBulb, _bulb, _glow, _switch, _switchOn, _seat, _looseTilt, _turns, _blinkEvery,
                _blinkSeconds);
}
