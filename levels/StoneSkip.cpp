#include "levels/StoneSkip.h"

#include <algorithm>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void StoneSkip::Start() {
    st::SetShown(_splash, false);
    for (auto& h : _hops) st::SetShown(h, false);
}

void StoneSkip::Update() {
    if (play::Won()) {
        if (!skipping_ && hop_ == 0) skipping_ = _skipper && _skipper->activeInHierarchy();
        if (skipping_) Skip(engine().deltaTime());
        return;
    }
    st::Object* let = play::Released();
    if (!let || !play::Playing()) return;
    for (auto& s : _stones) {
        if (s.get() != let) continue;
        st::Vec2 at = let->transform.position().xy();
        if (at.y <= _shoreY || !_splash) return;
        _splash->transform.SetPosition({at.x, at.y, 0});
        st::SetShown(_splash, true);
        CancelInvoke();
        Invoke<&StoneSkip::HideSplash>(_splashSeconds);
        return;
    }
}

void StoneSkip::Skip(float dt) {
    st::Object* stone = _skipper.get();
    if (!stone || hop_ >= _hops.size() || !_hops[hop_]) {
        skipping_ = false;
        hop_ = _hops.size();
        st::SetShown(_skipper, false);  // out of sight over the far water
        return;
    }
    st::Vec2 at = stone->transform.position().xy();
    st::Vec2 to = _hops[hop_]->transform.position().xy();
    st::Vec2 gap = to - at;
    float step = _speed * dt;
    if (gap.Length() <= step) {
        at = to;
        st::SetShown(_hops[hop_], true);
        ++hop_;
    } else {
        at = at + gap * (step / gap.Length());
    }
    stone->transform.SetPosition({at.x, at.y, 0});
    // Further up the lake is further away.
    float s = std::clamp(1 - (at.y - _shoreY) * 0.12f, 0.45f, 1.f);
    stone->transform.SetLocalScale({s, s, 1});
}

void StoneSkip::HideSplash() {
    st::SetShown(_splash, false);
}

void StoneSkip::Register() {
    ST_REGISTER(StoneSkip, _stones, _skipper, _splash, _hops, _shoreY, _speed, _splashSeconds)
        .Method("HideSplash", &StoneSkip::HideSplash);
}
