/*
 * Rocks the arrow now and then until the player first picks it, and counts letting it go while it
 * points at the sun as a wrong try. Once the level is won, Update only plays the sunset: the sun
 * travels an arc to _sunset while the _dusk pictures take on their tint.
 */
#include "levels/RisingSun.h"

#include <algorithm>
#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

namespace {
constexpr float kNudgeSeconds = 0.6f;

// Degrees anticlockwise from the right, from 0 up to 360: straight down gives 270, not -90.
float Bearing(st::Vec2 d) {
    float deg = std::atan2(d.y, d.x) * 180 / st::kPi;
    return deg < 0 ? deg + 360 : deg;
}
}  // namespace

void RisingSun::Awake() {
    play::SetPayoffSeconds(_setSeconds + 0.4f);
}

void RisingSun::Start() {
    if (_arrow) base_ = _arrow->transform.localEulerAngles().z;
    if (_sun) sunFrom_ = _sun->transform.position();
}

float RisingSun::SunBearing() const {
    if (!_arrow || !_sun) return 0;
    return Bearing(_sun->transform.position().xy() - _arrow->transform.position().xy());
}

void RisingSun::Update() {
    if (play::Won()) {
        Set();
        return;
    }
    st::Object* arrow = _arrow.get();
    if (!play::Playing() || !arrow) return;
    // Stays set for good, because Nudge writes the angle from base_ and would undo the player's
    // turning.
    if (play::Picked() == arrow) touched_ = true;
    if (!touched_) Nudge();
    if (play::Released() == arrow && !play::AnswersDone() && _sun) {
        // The remainder takes the short way round: an arrow at 350 and a sun at 10 are 20 degrees
        // apart, not 340.
        float off = std::remainder(arrow->transform.localEulerAngles().z - SunBearing(), 360.f);
        if (std::fabs(off) <= _towardsSun) play::Verdict(false, _sun->transform.position().xy());
    }
}

// A short rock about where it stands, dying away, then still until the next one.
void RisingSun::Nudge() {
    t_ += engine().deltaTime();
    // An interval of zero or less gives a phase past the rock, so the arrow stays still.
    float phase = _nudgeEvery > 0 ? std::fmod(t_, _nudgeEvery) : kNudgeSeconds;
    float swing = 0;
    if (phase < kNudgeSeconds) {
        float k = phase / kNudgeSeconds;
        swing = _nudgeDegrees * std::sin(k * 2 * st::kPi * 2) * (1 - k);
    }
    _arrow->transform.SetLocalEulerAngles({0, 0, base_ + swing});
}

void RisingSun::Set() {
    if (!_sun || !_sunset) return;
    // Stopping at _setSeconds holds the sun at its goal and the tint at full.
    setT_ = std::min(setT_ + engine().deltaTime(), _setSeconds);
    float k = _setSeconds > 0 ? setT_ / _setSeconds : 1;
    st::Vec3 to = _sunset->transform.position();
    // Eases in and out: a quarter of the time covers about 0.16 of the way. The arc adds its full
    // height at the midpoint and nothing at either end.
    float s = k * k * (3 - 2 * k);
    st::Vec3 p = sunFrom_ + (to - sunFrom_) * s;
    p.y += _arcHeight * std::sin(s * st::kPi);
    _sun->transform.SetPosition({p.x, p.y, 0});
    for (auto& r : _dusk)
        if (r) {
            // Blends from white by plain time, not the eased value: a dusk red of 0.6 is 0.8
            // halfway through.
            st::Color c{1 + (_duskColor.r - 1) * k, 1 + (_duskColor.g - 1) * k, 1 + (_duskColor.b - 1) * k,
                        1};
            r->color = c;
        }
}

void RisingSun::Register() {
    ST_REGISTER(RisingSun, _arrow, _sun, _sunset, _dusk, _duskColor, _towardsSun, _nudgeEvery, _nudgeDegrees,
                _arcHeight, _setSeconds);
}
