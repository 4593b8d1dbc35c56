#include "levels/ThunderStorm.h"

#include <algorithm>
#include <cmath>

#include "core/Play.h"
#include "engine/core/Random.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/BtnProcess_3.h"
#include "shell/SoundCue.h"

namespace {
constexpr float kRattleDegrees = 2.5f;
}  // namespace

void ThunderStorm::Start() {
    NewStorm();
}

void ThunderStorm::NewStorm() {
    if (km_ > 0) last_ = km_;
    km_ = 0;
    heard_ = false;
    untilFlash_ = _firstFlash;
    untilBoom_ = -1;
    sinceFlash_ = sinceBoom_ = -1;
    Show();
}

void ThunderStorm::Update() {
    if (!play::InPlay()) return;
    double dt = engine().deltaTime();
    clock_ += dt;
    if (play::Playing() && play::TakeWrong()) NewStorm();
    if (sinceFlash_ >= 0) sinceFlash_ += dt;
    if (sinceBoom_ >= 0) sinceBoom_ += dt;
    // Timers carry what is left past their moment, so a long frame puts off nothing that follows.
    untilFlash_ -= dt;
    if (untilBoom_ >= 0) {
        untilBoom_ -= dt;
        if (untilBoom_ <= 0) {
            sinceBoom_ = -untilBoom_;
            untilFlash_ = _calm + untilBoom_;
            untilBoom_ = -1;
            heard_ = true;
            if (_thunder) _thunder->Play();
        }
    } else if (untilFlash_ <= 0) {
        if (km_ == 0) Strike();
        sinceFlash_ = -untilFlash_;
        untilBoom_ = km_ * double{_secondsPerKm} + untilFlash_;
    }
    Show();
}

// The storm's distance is drawn as its first bolt strikes (a replay that sets the random seed as the level
// starts then meets the same storm), and never the last storm's again.
void ThunderStorm::Strike() {
    int lo = std::max(1, _minKm), hi = std::max(lo, _maxKm);
    int km = lo;
    if (hi > lo) {
        // One of the others, evenly: the range without the last distance.
        bool skip = last_ >= lo && last_ <= hi;
        km = st::Random::Range(lo, skip ? hi : hi + 1);
        if (skip && km >= last_) ++km;
    }
    km_ = km;
}

void ThunderStorm::Show() {
    if (_keypad) _keypad->_numAnswer = heard_ ? km_ : kNoAnswer;
    st::SetShown(_flash, flashing());
    st::SetShown(_boom, booming());
    if (_window) {
        float r = booming() ? kRattleDegrees * static_cast<float>(std::sin(sinceBoom_ * 60)) : 0;
        _window->transform.SetLocalEulerAngles({0, 0, r});
    }
    // The hand jumps a sixtieth of a turn each whole second, as a ticking clock does.
    if (_hand) _hand->transform.SetLocalEulerAngles({0, 0, -6 * static_cast<float>(std::floor(clock_))});
}

void ThunderStorm::Register() {
    ST_REGISTER(ThunderStorm, _keypad, _flash, _boom, _window, _hand, _thunder, _minKm, _maxKm, _secondsPerKm,
                _firstFlash, _calm, _flashSeconds, _boomSeconds)
        .Method("NewStorm", &ThunderStorm::NewStorm);
}
