/*
 * Waits for the win, then shows the flame and moves the object by a speed that grows with each
 * frame.
 */
#include "levels/LiftOff.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void LiftOff::Start() {
    st::SetShown(_flame, false);
}

void LiftOff::Update() {
    if (!play::Won()) return;
    st::SetShown(_flame, true);
    speed_ += _accel * engine().deltaTime();
    transform().Translate({0, speed_ * engine().deltaTime(), 0});
}

void LiftOff::Register() {
    ST_REGISTER(LiftOff, _flame, _accel);
}
