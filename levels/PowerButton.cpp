#include "levels/PowerButton.h"

#include <algorithm>
#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void PowerButton::Start() {
    st::SetShown(_screenOff, false);
    st::SetShown(_screenOn, true);
    st::SetShown(_lamp, true);
}

void PowerButton::Update() {
    float dt = engine().deltaTime();
    if (off_) return;
    if (st::Object* s = _spinner.get()) {
        st::Vec3 e = s->transform.localEulerAngles();
        s->transform.SetLocalEulerAngles({e.x, e.y, e.z - _spinDegrees * dt});
    }
    st::Object* button = _button.get();
    if (!play::Playing() || !button) return;
    // The press must have been on the button and the finger must still be on it.
    bool holding =
        engine().input().pointerHeld() && play::Picked() == button && play::UnderPointer() == button;
    if (!holding) {
        // A press too short to force it off blinks the lamp once, so the button is seen to work.
        if (down_) dark_ = _blinkSeconds;
        held_ = 0;
        Press(false);
        dark_ = std::max(0.f, dark_ - dt);
        st::SetShown(_lamp, dark_ <= 0);
        return;
    }
    Press(true);
    held_ += dt;
    st::SetShown(_lamp, static_cast<int>(std::floor(held_ / _blinkSeconds)) % 2 == 1);
    if (held_ < _seconds) return;
    off_ = true;
    Press(false);
    st::SetShown(_screenOn, false);
    st::SetShown(_screenOff, true);
    st::SetShown(_lamp, false);
    play::Verdict(true, button->transform.position().xy());
}

// The button sinks a little under the finger.
void PowerButton::Press(bool down) {
    if (down == down_ || !_button) return;
    down_ = down;
    float s = down ? 0.88f : 1.f;
    _button->transform.SetLocalScale({s, s, 1});
}

void PowerButton::Register() {
    ST_REGISTER(PowerButton, _button, _lamp, _screenOn, _screenOff, _spinner, _seconds, _blinkSeconds,
                _spinDegrees);
}
