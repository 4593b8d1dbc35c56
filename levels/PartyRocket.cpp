/*
 * Plays a rocket launch as a set of states timed by one clock, t_. In Idle, Handle flips the
 * rocket, moves the bottle or lights the fuse. When the fuse has burnt, Launch either fizzles or
 * starts the flight, and then steps it until it ends in Hit or Burst. Fizzled and Hit return to
 * Idle through NewRocket, while Burst is final. Light and Launch set t_ to zero as they change
 * state, so each timed state counts from its own start.
 */
#include "levels/PartyRocket.h"

#include <algorithm>
#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"

namespace {
constexpr float kBurstSeconds = 0.5f;
constexpr float kBurstStagger = 0.2f;

bool Is(const st::Object* o, const st::Ref<st::Object>& r) {
    return o && r && o == r.get();
}
// Distance from `p` to the segment from `a` to `b`.
float ToSegment(st::Vec2 p, st::Vec2 a, st::Vec2 b) {
    st::Vec2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    // A segment of no length would divide by zero. It occurs when no flame is set and NearFuse
    // passes the candle's body as both ends; t is then 0 and the distance is to that point.
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.f, 1.f) : 0.f;
    return st::Vec2::Distance(p, a + ab * t);
}
}  // namespace

void PartyRocket::Start() {
    // Stored before NewRocket runs below, which puts the rocket back at this place.
    if (_rocket) rocketHome_ = _rocket->transform.localPosition();
    if (_candle) candleHome_ = _candle->transform.position();
    for (auto& b : _bursts) {
        // An empty slot gets an entry too, so that index i means the same burst in both lists.
        burstScale_.push_back(b ? b->transform.localScale() : st::Vec3{1, 1, 1});
        st::SetShown(b, false);
    }
    st::SetShown(_smoke, false);
    st::SetShown(_leaves, false);
    NewRocket();
}

// Judged by the bottle's x and not the rocket's own; only the part left of _branchEdge counts as
// under the tree.
bool PartyRocket::underTree() const {
    return _bottle && _bottle->transform.position().x < _branchEdge;
}

void PartyRocket::ShowRocket() {
    if (auto* r = _rocket ? _rocket->GetComponent<st::SpriteRenderer>() : nullptr) {
        const st::Sprite* s = upright_ ? _upright : _upsideDown;
        if (s) r->sprite = s;
    }
    if (_fuse) {
        st::Vec2 f = upright_ ? _fuseUpright : _fuseUpsideDown;
        _fuse->transform.SetLocalPosition({f.x, f.y, 0});
    }
}

// Resets the rocket and its effects but leaves upright_ and the bottle's place alone, so the next
// try starts from the player's last set-up.
void PartyRocket::NewRocket() {
    state_ = State::Idle;
    if (_rocket) {
        _rocket->transform.SetLocalPosition(rocketHome_);
        _rocket->transform.SetLocalEulerAngles({0, 0, 0});
    }
    st::SetShown(_rocket, true);
    st::SetShown(_spark, false);
    st::SetShown(_smoke, false);
    st::SetShown(_leaves, false);
    ShowRocket();
}

// Tests the fuse against the whole line from the candle's body to its flame, so touching it with
// any part of that line counts.
bool PartyRocket::NearFuse() const {
    if (!_candle || !_fuse) return false;
    st::Vec2 body = _candle->transform.position().xy();
    st::Vec2 flame = _flame ? _flame->transform.position().xy() : body;
    return ToSegment(_fuse->transform.position().xy(), body, flame) < _reach;
}

void PartyRocket::Update() {
    if (!play::InPlay() || !_bottle || !_rocket) return;
    float dt = engine().deltaTime();
    t_ += dt;
    switch (state_) {
        case State::Idle:
            // Input is handled in this state alone, so once the fuse is lit a tap or drag no
            // longer changes the rocket's direction or the bottle's place.
            if (play::Playing()) Handle();
            break;
        case State::Burning:
            if (_spark) _spark->transform.SetLocalEulerAngles({0, 0, t_ * 720});
            // The zero step changes the state without moving the rocket; it starts to climb on the
            // next frame.
            if (t_ >= _fuseSeconds) Launch(0);
            break;
        case State::Flying:
            Launch(dt);
            break;
        case State::Fizzled:
        case State::Hit:
            if (state_ == State::Hit && _rocket->activeSelf()) {
                // It tumbles back down out of the branches.
                st::Vec3 p = _rocket->transform.position();
                p.y -= 6 * dt;
                _rocket->transform.SetPosition(p);
                _rocket->transform.SetLocalEulerAngles({0, 0, t_ * 540});
                if (p.y < _ground) st::SetShown(_rocket, false);
            }
            if (state_ == State::Fizzled)
                _rocket->transform.SetLocalEulerAngles({0, 0, 6 * std::sin(t_ * 50)});
            // If the time is up while play is off, this is asked again on later frames until
            // Playing holds.
            if (t_ >= _resetSeconds && play::Playing()) NewRocket();
            break;
        case State::Burst:
            for (size_t i = 0; i < _bursts.size(); ++i) {
                st::Object* b = _bursts[i].get();
                if (!b) continue;
                // Progress of burst i, which starts 0.2 s after the one before: at t_ 0.45 the
                // second burst (i = 1) is at (0.45 - 0.2) / 0.5 = 0.5.
                float k = std::clamp((t_ - kBurstStagger * static_cast<float>(i)) / kBurstSeconds, 0.f, 1.f);
                b->SetActive(t_ >= kBurstStagger * static_cast<float>(i));
                // Grows fast, then slows: k 0 gives 0.2 of the full scale, 0.5 gives 0.8 and 1
                // gives 1.
                float grow = 0.2f + 0.8f * (1 - (1 - k) * (1 - k));
                b->transform.SetLocalScale(burstScale_[i] * grow);
            }
            break;
    }
}

void PartyRocket::Handle() {
    const st::Input& in = engine().input();
    st::Object* picked = play::Picked();
    // A tap on the rocket flips it and ends the frame's handling, before the drags are looked at.
    if (play::TappedOn(_rocket.get())) {
        play::TakePick();
        upright_ = !upright_;
        ShowRocket();
        return;
    }
    if (Is(picked, _bottle)) {
        if (in.pointerHeld()) play::Drag(*_bottle);
        if (in.pointerReleased()) {
            // It stands where it is let go, on the lawn.
            st::Vec3 p = _bottle->transform.position();
            _bottle->transform.SetPosition({std::clamp(p.x, _minX, _maxX), _ground, 0});
        }
    }
    if (Is(picked, _candle)) {
        if (in.pointerHeld()) play::Drag(*_candle);
        if (in.pointerReleased()) {
            // Must come before the candle is sent home, because NearFuse reads where the candle is
            // now.
            if (NearFuse()) Light();
            _candle->transform.SetPosition(candleHome_);  // back on the table
        }
    }
}

void PartyRocket::Light() {
    state_ = State::Burning;
    t_ = 0;
    st::SetShown(_spark, true);
}

// Called once from Burning to choose between fizzle and flight, then on each frame of Flying to
// move the rocket and look for its end.
void PartyRocket::Launch(float dt) {
    st::SetShown(_spark, false);
    if (state_ == State::Burning) {
        t_ = 0;
        // Cleared here because a rocket that hit the branch leaves its speed behind, and the next
        // one would start with it.
        speed_ = 0;
        if (!upright_) {
            // Nose down, it drives itself into the bottle.
            state_ = State::Fizzled;
            st::SetShown(_smoke, true);
            if (_smoke) _smoke->transform.SetPosition(_rocket->transform.position());
            play::Verdict(false, _rocket->transform.position().xy());
            return;
        }
        state_ = State::Flying;
    }
    speed_ += _accel * dt;
    st::Vec3 p = _rocket->transform.position();
    p.y += speed_ * dt;
    _rocket->transform.SetPosition(p);
    // The rocket's top, _rocketHeight above its position, is what meets the branch. This is tested
    // before the sky, so a long frame that passes both heights still counts as a hit.
    if (underTree() && p.y + _rocketHeight >= _branchY) {
        state_ = State::Hit;
        t_ = 0;
        st::SetShown(_leaves, true);
        if (_leaves) _leaves->transform.SetPosition({p.x, _branchY, 0});
        play::Verdict(false, {p.x, _branchY});
        return;
    }
    if (p.y >= _skyY) {
        state_ = State::Burst;
        t_ = 0;
        st::SetShown(_rocket, false);
        play::Verdict(true, p.xy());
    }
}

void PartyRocket::Register() {
    ST_REGISTER(PartyRocket, _bottle, _rocket, _fuse, _spark, _candle, _flame, _smoke, _leaves, _bursts,
                _upright, _upsideDown, _fuseUpright, _fuseUpsideDown, _branchEdge, _branchY, _skyY, _ground,
                _minX, _maxX, _reach, _fuseSeconds, _resetSeconds, _accel, _rocketHeight);
}
