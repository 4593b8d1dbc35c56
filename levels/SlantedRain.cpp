/*
 * Draws the slanting rain and works out what the umbrella shelters, both with the same geometry:
 * follow a drop back up its slant to the height of the rim and see whether it crossed the canopy
 * there. Update moves a held umbrella first, and Rain then places the dry patch, the drips and the
 * streaks to match. The try is judged only when the umbrella is let go.
 */
#include "levels/SlantedRain.h"

#include <algorithm>
#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

namespace {
float FingerX() {
    st::Engine& engine = st::Engine::Get();
    // The pointer is in screen units and is turned into world x, to be compared with the
    // umbrella's place.
    st::Vec2 s = engine.input().pointerPosition();
    return engine.camera().ScreenToWorldPoint({s.x, s.y, 0}).x;
}
}  // namespace

void SlantedRain::Start() {
    if (_drop) {
        st::SetShown(_drop, false);
        for (int i = 0; i < _drops; ++i) {
            st::Object* copy = engine().Instantiate(*_drop, &transform());
            // The template was hidden just above, so each copy has to be shown.
            st::SetShown(copy, true);
            streaks_.push_back(copy);
        }
    }
    Rain();
}

bool SlantedRain::Shelters(float x) const {
    if (!_umbrella || !_cat) return false;
    // A drop that reaches the cat at `h` below the rim crossed the rim's height `h * slope` upwind.
    st::Vec2 cat = _cat->transform.position().xy();
    float rim = _umbrella->transform.position().y + _canopyHeight;
    // With the default sizes and the cat's feet level with the umbrella's, the shift is 0.8 *
    // (2.28 - 0.5) = 1.424. The cat is then dry with the umbrella's foot between 0.724 and 2.124
    // to its left.
    float shift = _slope * (rim - (cat.y + _catHeight));
    return cat.x - _catHalf - shift >= x - _canopyHalf && cat.x + _catHalf - shift <= x + _canopyHalf;
}

bool SlantedRain::catDry() const {
    return _umbrella && Shelters(_umbrella->transform.position().x);
}

void SlantedRain::Update() {
    if (!play::InPlay() || !_umbrella) return;
    t_ += engine().deltaTime();
    const st::Input& in = engine().input();
    if (play::Playing()) {
        if (in.pointerPressed() && play::Picked() == _umbrella.get()) {
            held_ = true;
            // Keeping the offset stops the umbrella from jumping its middle to the finger.
            grab_ = _umbrella->transform.position().x - FingerX();
        }
        if (held_ && in.pointerHeld()) {
            st::Vec3 p = _umbrella->transform.position();
            p.x = std::clamp(FingerX() + grab_, _minX, _maxX);
            _umbrella->transform.SetPosition(p);
        }
        if (held_ && in.pointerReleased()) {
            held_ = false;
            LetGo();
        }
    }
    Rain();
}

// Let go neither sheltering the cat nor straight over it, the umbrella just stays there with no
// verdict.
void SlantedRain::LetGo() {
    float x = _umbrella->transform.position().x;
    st::Vec2 cat = _cat ? _cat->transform.position().xy() : st::Vec2{};
    if (Shelters(x))
        play::Verdict(true, cat);
    else if (_cat && std::fabs(x - cat.x) < _overCat)
        play::Verdict(false, cat);  // straight overhead, the slanting rain still reaches it
}

void SlantedRain::Rain() {
    st::Vec3 foot = _umbrella ? _umbrella->transform.position() : st::Vec3{};
    float ground = foot.y, rim = foot.y + _canopyHeight;
    // The ray through the canopy's middle lands 0.8 * 2.28 = 1.824 to the right of the foot.
    if (_dry) _dry->transform.SetPosition({foot.x + _slope * _canopyHeight, ground, 0});
    st::SetShown(_drips, !catDry());
    float fall = _rainTop - ground;
    // Without a real fall the period would be zero or negative, and the remainders below would
    // have no meaning.
    if (fall <= 0 || _fallSpeed <= 0) return;
    double period = fall / _fallSpeed;
    // With a fall of 5 and the defaults, starts run from -7.3 to 3.3, and those drops land from
    // -3.3 to 7.3, so the slant leaves no bare strip on the left.
    float spread = _maxX - _minX + 2 + _slope * fall;  // wide enough to reach the lawn's right edge
    for (size_t i = 0; i < streaks_.size(); ++i) {
        st::Object* s = streaks_[i].get();
        if (!s) continue;
        // Each streak its own start along the top and its own moment in the fall, the same every play.
        float k = static_cast<float>(i);
        float x0 = _minX - 1 - _slope * fall + spread * std::fmod(0.5f + k * 0.7548777f, 1.f);
        double phase = period * std::fmod(0.5f + k * 0.5698403f, 1.f);
        // Nothing is stored for a streak: its place comes from the clock alone, and the remainder
        // sends it back to the top once it reaches the ground.
        float dropped = static_cast<float>(std::fmod(t_ + phase, period)) * _fallSpeed;
        float x = x0 + _slope * dropped, y = _rainTop - dropped;
        // A drop still above the rim is drawn even over the canopy, as it has not met it yet.
        float atRim = x - _slope * (rim - y);  // where it crossed the rim's height
        bool underCanopy =
            _umbrella && y < rim && atRim >= foot.x - _canopyHalf && atRim <= foot.x + _canopyHalf;
        s->transform.SetPosition({x, y, 0});
        st::SetShown(streaks_[i], !underCanopy);
    }
}

void SlantedRain::Register() {
    ST_REGISTER(SlantedRain, _umbrella, _cat, _dry, _drips, _drop, _drops, _slope, _fallSpeed, _canopyHeight,
                _canopyHalf, _catHalf, _catHeight, _overCat, _rainTop, _minX, _maxX);
}
