/*
 * Turns pointer samples into rubbing time: a press or a lift resets the measure, and a move fast
 * enough returns the time it is credited with.
 */
#include "mechanics/RubMeter.h"

#include <algorithm>
#include <cmath>

float RubMeter::Step(const st::Input& in, st::Vec2 screen, float dt, float minSpeed) {
    return Step(in.pointerPressed(), in.pointerHeld(), in.pointerPosition(), screen, dt, minSpeed);
}

float RubMeter::Step(bool pressed, bool held, st::Vec2 position, st::Vec2 screen, float dt, float minSpeed) {
    if (!held || screen.x <= 0 || screen.y <= 0) {
        down_ = false;
        return 0;
    }
    if (pressed || !down_) {
        down_ = true;
        last_ = position;
        sinceMove_ = 0;
        return 0;
    }
    if (dt <= 0) return 0;
    sinceMove_ += dt;
    float dx = (position.x - last_.x) / screen.x, dy = (position.y - last_.y) / screen.y;
    // last_ stays put while sinceMove_ grows, so the next move is credited with the still frames
    // too. At 120 fps, a move of 0.01 screens on the second frame is 0.6 screens per second and
    // adds 1/60 s.
    if (dx == 0 && dy == 0) return 0;
    float moved = std::sqrt(dx * dx + dy * dy);
    // After a pause only this frame's own move counts: it is measured over this frame alone.
    float span = sinceMove_ <= std::max(kBridge, dt) ? sinceMove_ : dt;
    last_ = position;
    sinceMove_ = 0;
    return moved / span > minSpeed ? span : 0;
}
