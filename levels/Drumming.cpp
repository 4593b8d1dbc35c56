/*
 * Turns one clock, t_, into a head angle: beat() finds the peck under way, and Update adds its nod
 * to the resting angle.
 */
#include "levels/Drumming.h"

#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void Drumming::Start() {
    restZ_ = transform().localEulerAngles().z;
    t_ = -firstAfter;
}

int Drumming::beat() const {
    if (t_ < 0 || t_ >= seconds || beats <= 0) return -1;
    // With 4 beats in 0.6 s, t_ = 0.35 gives peck 2; the cap keeps rounding from giving 4.
    return std::min(beats - 1, static_cast<int>(t_ / (seconds / beats)));
}

void Drumming::Update() {
    if (play::TappedOn(&gameObject()) && beat() < 0)
        t_ = 0;
    else
        t_ += engine().deltaTime();
    // Keeps the remainder, so rounds do not drift.
    if (period > 0 && t_ >= period) t_ = std::fmod(t_, static_cast<double>(period));
    st::Vec3 e = transform().localEulerAngles();
    int b = beat();
    float nod = 0;
    if (b >= 0) {
        double length = seconds / beats, into = (t_ - b * length) / length;
        nod = degrees * static_cast<float>(std::sin(3.14159265358979 * into));
    }
    transform().SetLocalEulerAngles({e.x, e.y, restZ_ + nod});
}

void Drumming::Register() {
    ST_REGISTER(Drumming, beats, seconds, period, degrees, firstAfter);
}
