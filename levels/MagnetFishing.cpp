/*
 * Takes the key through states that only go forward, while the note falls on its own beside them.
 * Letting the magnet go near the bowl or the lock starts a glide, and the glide's arrival leads to
 * the next state. Poles gives the point the key rises to and then hangs from.
 */
#include "levels/MagnetFishing.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kLeftFridge = 0.25f;  // the magnet moved this far has left the fridge
}

void MagnetFishing::Start() {
    st::SetShown(_doorOpen, false);
    if (_magnet) magnetStart_ = _magnet->transform.position().xy();
}

st::Vec2 MagnetFishing::Poles() const {
    return _magnet->transform.position().xy() + _poles;
}

bool MagnetFishing::MagnetLetGo() const {
    // Needs the null check in Update: a missing magnet would compare equal to a null release.
    return play::Released() == _magnet.get();
}

void MagnetFishing::Update() {
    st::Object* magnet = _magnet.get();
    st::Object* key = _key.get();
    if (!magnet || !key || !play::InPlay()) return;
    float dt = engine().deltaTime();
    if (st::Object* note = _note.get()) {
        // Once set this stays set, so the note goes on falling even if the magnet is put back.
        if (!noteFalling_ && drop::Distance(*magnet, magnetStart_) > kLeftFridge) noteFalling_ = true;
        st::Vec2 at = note->transform.position().xy();
        if (noteFalling_ && at.y > _floorY) drop::GlideStep(*note, {at.x, _floorY}, 6 * dt);
    }
    switch (state_) {
        case State::InBowl:
            // Starting a glide needs Playing, but one already begun goes on as long as InPlay
            // holds.
            if (play::Playing() && MagnetLetGo() && _bowl && drop::Distance(*magnet, *_bowl) <= _reach)
                state_ = State::Rising;
            break;
        case State::Rising:
            // Up through the water to the poles, following the magnet if it is carried off meanwhile.
            if (drop::GlideArrived(*key, Poles(), 10 * dt, kSettled)) state_ = State::Held;
            break;
        case State::Held: {
            st::Vec2 p = Poles();
            key->transform.SetPosition({p.x, p.y, 0});
            // Measured from the key, just placed at the poles, and not from the magnet's middle.
            if (play::Playing() && MagnetLetGo() && _lock && drop::Distance(*key, *_lock) <= _lockReach)
                state_ = State::GoingIn;
            break;
        }
        case State::GoingIn: {
            st::Vec2 goal = _lock->transform.position().xy();
            if (drop::GlideArrived(*key, goal, 8 * dt, kSettled)) {
                key->transform.SetPosition({goal.x, goal.y, 0});
                // In does nothing on later frames, so the door is switched and the verdict given
                // once.
                state_ = State::In;
                st::SetShown(_doorShut, false);
                st::SetShown(_doorOpen, true);
                play::Verdict(true, goal);
            }
            break;
        }
        case State::In:
            break;
    }
}

void MagnetFishing::Register() {
    ST_REGISTER(MagnetFishing, _magnet, _key, _bowl, _reach, _lock, _lockReach, _poles, _note, _floorY,
                _doorShut, _doorOpen)
        .Order(kExecutionOrder);
}
