#include "levels/LevelScript_39.h"

#include "engine/core/RegisterClass.h"
#include "mechanics/DropOnTarget.h"

void LevelScript_39::Update() {
    if (!Playing()) return;
    if (_checkShowKey) {
        st::Object* key = _key.get();
        st::Object* lock = _lock.get();
        if (!key || !lock) return;
        st::Vec2 goal = lock->transform.position().xy();
        // Slow on purpose: the glide closes the frame's share of the way, so the key visibly slides in.
        if (drop::Distance(*key, goal) <= kReach &&
            drop::GlideArrived(*key, goal, engine().deltaTime(), kArrived)) {
            Verdict(true);
        }
        return;
    }
    // Once is enough: turning the phone back does not hide the key again. Held, not merely read: a shake
    // read from gravity alone passes through upside down for a frame.
    if (Held(st::DeviceOrientation::PortraitUpsideDown)) {
        _checkShowKey = true;
        st::SetShown(_key, true);
    }
}

void LevelScript_39::Register() {
    ST_REGISTER(LevelScript_39, _key, _lock);
}
