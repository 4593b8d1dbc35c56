/*
 * Helpers for tilt levels: a verdict sets the flag that Playing tests, and Held checks the
 * orientation.
 */
#include "mechanics/TiltLevel.h"

#include "core/Play.h"
#include "mechanics/DropOnTarget.h"

bool TiltLevel::Playing() const {
    return play::Playing() && !_checkDone;
}

bool TiltLevel::Held(st::DeviceOrientation o) const {
    const st::Input& in = engine().input();
    if (in.orientation() != o) return false;
    if (in.orientationReported()) return true;
    // Gravity alone must read between 0.7 and 1.3 g here.
    float g = in.acceleration().Length();
    return g >= 1 - kSteadyG && g <= 1 + kSteadyG;
}

void TiltLevel::Verdict(bool right) {
    _checkDone = true;
    play::Verdict(right);
}

void TiltLevel::SlideTowards(st::Object& o, st::Vec2 p) {
    drop::GlideStep(o, p, kSlide);
}
