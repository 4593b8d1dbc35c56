/*
 * Turns letting go of the can or the pot into progress on two flags, watered_ and inSun_, and wins
 * once both are set, in either order. Each release is read once per frame through
 * play::Released(). The can carries its own state, full_, between the tap and the plant.
 */
#include "levels/PlantCare.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/DropOnTarget.h"

void PlantCare::Start() {
    st::SetShown(_canWater, false);
    st::SetShown(_soilWet, false);
    st::SetShown(_bloom, false);
    if (_can) canStart_ = _can->transform.position().xy();
}

bool PlantCare::Near(const st::Ref<st::Object>& a, const st::Ref<st::Object>& b) const {
    return a && b && drop::Distance(*a, *b) <= _reach;
}

void PlantCare::Update() {
    // Picking the can up mid-glide pauses its way home. This step stands before the Playing check,
    // so a can still travelling arrives even when play has stopped.
    bool held = engine().input().pointerHeld() && play::Picked() == _can.get();
    if (canBack_ && _can && !held && drop::GlideArrived(*_can, canStart_, 10 * engine().deltaTime(), 0.01f)) {
        _can->transform.SetPosition({canStart_.x, canStart_.y, 0});
        canBack_ = false;
    }
    if (!play::Playing()) return;
    st::Object* let = play::Released();
    if (!let) return;
    if (let == _can.get()) {
        // The pot first: a can let go over the plant right under the tap waters it.
        if (Near(_can, _soilWet)) {
            canBack_ = true;
            if (!full_) {
                play::Verdict(false, let->transform.position().xy());
                return;
            }
            // One filling waters once: the can is empty again before it glides home.
            full_ = false;
            watered_ = true;
            st::SetShown(_canWater, false);
            st::SetShown(_soilWet, true);
        } else if (Near(_can, _tap)) {
            full_ = true;
            st::SetShown(_canWater, true);
        }
    } else if (let == _pot.get() && !inSun_ && Near(_pot, _sill)) {
        // inSun_ is never cleared, so the pot snaps to the sill once and its dragging is then
        // switched off.
        inSun_ = true;
        st::Vec2 at = _sill->transform.position().xy();
        let->transform.SetPosition({at.x, at.y, 0});
        if (auto* a = let->GetComponent<AnswerManagers>()) a->_canDrag = false;
    }
    // Runs after either kind of release, so whichever task is finished last opens the bud.
    if (watered_ && inSun_) {
        st::SetShown(_bud, false);
        st::SetShown(_bloom, true);
        play::Verdict(true, _pot->transform.position().xy());
    }
}

void PlantCare::Register() {
    ST_REGISTER(PlantCare, _can, _canWater, _tap, _pot, _soilWet, _sill, _bud, _bloom, _reach);
}
