#pragma once
// The power button of a computer that has frozen. A short press only blinks its lamp; held down for
// `_seconds` without a break, the finger staying on it, it forces the computer off and the level is won.
// Let go or slid off before then, the count starts over. While the computer is on, its busy spinner turns.
#include "engine/core/Engine.h"

class PowerButton : public st::Component {
  public:
    st::Ref<st::Object> _button;
    st::Ref<st::Object> _lamp;
    st::Ref<st::Object> _screenOn;   // the frozen desktop
    st::Ref<st::Object> _screenOff;  // dark glass, shown once it is off
    st::Ref<st::Object> _spinner;
    float _seconds = 3;
    float _blinkSeconds = 0.2f;  // the lamp's half beat while the button is held
    float _spinDegrees = 270;    // a second

    void Start() override;
    void Update() override;
    float held() const { return held_; }
    bool off() const { return off_; }
    static void Register();

  private:
    void Press(bool down);

    float held_ = 0;
    float dark_ = 0;  // what is left of the lamp's blink after a short press
    bool down_ = false;
    bool off_ = false;
};
