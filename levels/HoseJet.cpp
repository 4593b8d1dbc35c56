/*
 * Adds up two times while the water runs: doused_ with the mouth covered, dribbled_ with it open.
 * Show derives the whole picture from these sums and the flags, and the level is won when doused_
 * reaches _putOutSeconds. Neither sum goes down, so lifting the finger or closing the tap keeps
 * the progress made.
 */
#include "levels/HoseJet.h"

#include <algorithm>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kHandleOnDegrees = -90;
constexpr float kLeastFlame = 0.2f;  // what is left of the flames just before they go out
}  // namespace

void HoseJet::Start() {
    // Show scales from this stored size; scaling the current size would shrink the flames further
    // on every frame.
    if (_flames) flameScale_ = _flames->transform.localScale();
    Show();
}

float HoseJet::doused() const {
    // A time of zero or less counts as fully put out, which also avoids dividing by it.
    return _putOutSeconds > 0 ? static_cast<float>(std::min(1.0, doused_ / _putOutSeconds)) : 1.f;
}

bool HoseJet::Covered(const st::Input& in) const {
    // Only a finger that went down on the mouth and stays on it: one slid over it from elsewhere is a drag.
    if (!_mouth || !in.pointerHeld() || play::Picked() != _mouth.get()) return false;
    st::Vec2 s = in.pointerPosition();
    st::Vec2 at = engine().camera().ScreenToWorldPoint({s.x, s.y, 0}).xy();
    return drop::Distance(*_mouth, at) <= _cover;
}

void HoseJet::Update() {
    if (!play::Playing()) return;
    const st::Input& in = engine().input();
    if (_faucet && play::TappedOn(_faucet.get())) {
        // Uses up the tap, so that one touch does not count twice.
        play::TakePick();
        running_ = !running_;
    }
    if (_fire && play::TappedOn(_fire.get())) {
        play::TakePick();
        play::Verdict(false, _fire->transform.position().xy());
    }
    jetting_ = running_ && Covered(in);
    float dt = engine().deltaTime();
    if (jetting_)
        doused_ += dt;
    else if (running_)
        dribbled_ += dt;
    Show();
    if (doused_ >= _putOutSeconds) play::Verdict(true, _fire ? _fire->transform.position().xy() : st::Vec2{});
}

void HoseJet::Show() {
    if (_handle) _handle->transform.SetLocalEulerAngles({0, 0, running_ ? kHandleOnDegrees : 0});
    st::SetShown(_jet, jetting_);
    st::SetShown(_steam, jetting_);
    st::SetShown(_dribble, running_ && !jetting_);
    if (_puddle) {
        // At 1.5 of 3 seconds the puddle has half its size; before any dribbling k is 0 and it is
        // hidden.
        float k = _puddleSeconds > 0 ? std::min(1.f, dribbled_ / _puddleSeconds) : 1.f;
        st::SetShown(_puddle, k > 0);
        _puddle->transform.SetLocalScale({k, k, 1});
    }
    if (_flames) {
        // Half doused gives 1 - 0.8 * 0.5 = 0.6 of the full size, and fully doused leaves 0.2.
        float k = 1 - (1 - kLeastFlame) * doused();
        _flames->transform.SetLocalScale({flameScale_.x * k, flameScale_.y * k, flameScale_.z});
    }
}

void HoseJet::Register() {
    ST_REGISTER(HoseJet, _faucet, _handle, _mouth, _dribble, _puddle, _jet, _fire, _flames, _steam,
                _putOutSeconds, _cover, _puddleSeconds);
}
