/*
 * Lets the player drag a tube, a pump and a patch, and judges each where it is let go. The pump
 * sets air_ to 1 and the leak drains it; the water sets inWater_ and makes sure a hole has been
 * drawn. Show turns that shared state into pictures and bubbles every frame. Only the patch gives
 * a verdict, measured against the hole kept in spot_.
 */
#include "levels/Puncture.h"

#include <algorithm>
#include <cmath>

#include "core/Play.h"
#include "engine/core/Random.h"
#include "engine/core/RegisterClass.h"
#include "engine/physics/Collider2D.h"
#include "mechanics/DropOnTarget.h"

namespace {
// A patch counts as on the tube between these fractions of its middle line's size (its hole, and beyond
// its rim, are not the tube).
constexpr float kInner = 0.55f, kOuter = 1.45f;
constexpr float kBobSeconds = 0.6f;  // each puff of bubbles rises and starts again
constexpr float kBobRise = 0.12f;

bool Is(const st::Object* o, const st::Ref<st::Object>& r) {
    return o && r && o == r.get();
}
}  // namespace

void Puncture::Start() {
    if (_patch) patchHome_ = _patch->transform.position();
    if (_pump) pumpHome_ = _pump->transform.position();
    Show();
}

// Spots lie evenly round an ellipse, starting at the right. With 8 spots and the default radii,
// spot 2 is at a quarter turn, offset (0, 0.45).
st::Vec2 Puncture::SpotOffset(int spot) const {
    float a = 2 * st::kPi * static_cast<float>(spot) / static_cast<float>(std::max(1, _spots));
    return {_rx * std::cos(a), _ry * std::sin(a)};
}

// Draws on the first call and keeps the result, so the bubbles and the patch test agree on one
// hole.
int Puncture::Spot() {
    if (spot_ < 0) spot_ = st::Random::Range(0, std::max(1, _spots));
    return spot_;
}

void Puncture::Update() {
    if (!play::Playing() || !_tube || !_patch) return;
    const st::Input& in = engine().input();
    st::Object* picked = play::Picked();
    if (Is(picked, _tube)) {
        if (in.pointerHeld()) {
            play::Drag(*_tube);
            inWater_ = false;  // lifted out to be carried
        }
        if (in.pointerReleased()) LetGoTube();
    } else if (Is(picked, _patch)) {
        if (in.pointerHeld()) play::Drag(*_patch);
        if (in.pointerReleased()) LetGoPatch();
    } else if (Is(picked, _pump)) {
        if (in.pointerHeld()) play::Drag(*_pump);
        if (in.pointerReleased()) LetGoPump();
    }
    // Air drains wherever the tube is, even in the hand: with 10 leak seconds, half is left after
    // 5. A patched tube, or a leak time of zero or less, keeps its air.
    if (!patched_ && _leakSeconds > 0) air_ = std::max(0.f, air_ - engine().deltaTime() / _leakSeconds);
    bob_ = std::fmod(bob_ + engine().deltaTime(), kBobSeconds);
    Show();
}

void Puncture::LetGoTube() {
    if (!_water) return;
    st::Vec2 at = _tube->transform.position().xy(), w = _water->transform.position().xy();
    // The tube's middle must be inside the water's rectangle, edges included; it then snaps to the
    // centre. Let go elsewhere, it stays there.
    if (std::fabs(at.x - w.x) <= _waterHalf.x && std::fabs(at.y - w.y) <= _waterHalf.y) {
        _tube->transform.SetPosition(_water->transform.position());
        inWater_ = true;
        Spot();
    }
}

void Puncture::LetGoPump() {
    // The pump goes home whether or not it reached the tube, and a miss costs nothing.
    if (drop::Distance(*_pump, *_tube) <= _pumpReach) air_ = 1;
    _pump->transform.SetPosition(pumpHome_);
}

void Puncture::LetGoPatch() {
    st::Vec2 at = _patch->transform.position().xy(), mid = _tube->transform.position().xy();
    float rx = std::max(_rx, 1e-3f), ry = std::max(_ry, 1e-3f);
    // Distance in units of the ellipse: 1 is on the middle line. Straight to the right with _rx
    // 0.9, the tube spans about 0.5 to 1.3 world units from its middle. The floor on the radii
    // avoids dividing by zero.
    float r = std::hypot((at.x - mid.x) / rx, (at.y - mid.y) / ry);
    if (r < kInner || r > kOuter) {
        _patch->transform.SetPosition(patchHome_);  // not on the tube: back in the tin
        return;
    }
    // Draws the hole now if the tube has never been in the water.
    st::Vec2 hole = mid + SpotOffset(Spot());
    if (st::Vec2::Distance(at, hole) <= _reach) {
        patched_ = true;
        _patch->transform.SetPosition({hole.x, hole.y, 0});
        if (auto* c = _patch->GetComponent<st::Collider2D>()) c->enabled = false;
        Show();
        play::Verdict(true, hole);
        return;
    }
    _patch->transform.SetPosition(patchHome_);  // it will not hold where there is no hole
    play::Verdict(false, at);
}

void Puncture::Show() {
    st::SetShown(_full, air_ > 0);
    st::SetShown(_flat, air_ <= 0);
    if (_full) {
        float k = 0.9f + 0.1f * air_;  // it sags as the air goes
        _full->transform.SetLocalScale({k, k, 1});
    }
    if (!_leak) return;
    // Reads spot_ directly rather than calling Spot(), so showing the tube never draws a hole.
    bool bubbling = inWater_ && !patched_ && spot_ >= 0 && air_ > 0;
    st::SetShown(_leak, bubbling);
    if (!bubbling) return;
    st::Vec2 off = SpotOffset(spot_);
    // The offset is local to the tube, so the bubbles follow it; halfway through a puff they are
    // 0.06 up.
    _leak->transform.SetLocalPosition({off.x, off.y + kBobRise * bob_ / kBobSeconds, 0});
}

void Puncture::Register() {
    ST_REGISTER(Puncture, _tube, _full, _flat, _pump, _leak, _patch, _water, _waterHalf, _rx, _ry, _spots,
                _reach, _pumpReach, _leakSeconds);
}
