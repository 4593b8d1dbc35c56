/*
 * Gives the winning verdict for a shake made while the phone is upright. Update first judges a
 * shake flagged earlier and otherwise asks the shared ShakeControl to look for one, so detection
 * and verdict fall in different ticks.
 */
#include "levels/LevelScript_31.h"

#include "core/GameControllers.h"
#include "engine/core/Registry.h"
#include "mechanics/ShakeControl.h"

bool LevelScript_31::Upright() const {
    ShakeControl* shake = ShakeControl::Instance.get();
    const st::Input& in = engine().input();
    return shake && in.orientation() == st::DeviceOrientation::Portrait &&
           st::OrientationFromGravity(shake->lowPass()) == st::DeviceOrientation::Portrait;
}

void LevelScript_31::Update() {
    GameControllers* c = GameControllers::Instance.get();
    ShakeControl* shake = ShakeControl::Instance.get();
    if (!c || !shake) return;
    if (!c->_checkComplete) {
        if (shake->_checkShake && Upright()) {
            st::SetShown(_snow, true);
            c->EffectCheck(true, {0, 0}, true);
        } else {
            // Judged in the next tick, with that tick's hold.
            shake->CheckShake();
        }
    }
    // Clears the flag on the shared detector after a verdict from any source, so this shake is not
    // left there to be judged again.
    if (c->_checkComplete && shake->_checkShake) shake->_checkShake = false;
}

void LevelScript_31::Register() {
    st::ClassRegistry::Get().Add<LevelScript_31>("LevelScript_31").Field("_snow", &LevelScript_31::_snow);
}
