/*
 * Turns a detected shake into a win if the phone is upright, working through the flag _checkShake
 * that it shares with ShakeControl. Update reads the flag before it calls CheckShake, which gives
 * the one-tick delay.
 */
#include "levels/LevelScript_31.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/ShakeControl.h"

bool LevelScript_31::Upright() const {
    ShakeControl* shake = ShakeControl::Instance.get();
    const st::Input& in = engine().input();
    return shake && in.orientation() == st::DeviceOrientation::Portrait &&
           st::OrientationFromGravity(shake->lowPass()) == st::DeviceOrientation::Portrait;
}

void LevelScript_31::Update() {
    ShakeControl* shake = ShakeControl::Instance.get();
    if (!shake) return;
    if (play::Playing()) {
        if (shake->_checkShake && Upright()) {
            st::SetShown(_snow, true);
            play::Verdict(true);
        } else {
            // Judged in the next tick, with that tick's hold.
            shake->CheckShake();
        }
    }
    // The winning tick skips CheckShake, so the flag is still set and is cleared here.
    if (play::Won() && shake->_checkShake) shake->_checkShake = false;
}

void LevelScript_31::Register() {
    ST_REGISTER(LevelScript_31, _snow);
}
