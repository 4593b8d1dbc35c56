#pragma once
// The remote's button. With its battery in, a press turns the TV on and wins; without it, a press only
// lights the empty battery bay for a moment, with a wrong verdict. A drag off the button presses nothing.
#include "engine/core/Engine.h"

class FitInSlot;

class TvRemote : public st::Component {
  public:
    static constexpr float kCueSeconds = 0.6f;

    st::Ref<st::Object> _button;
    st::Ref<FitInSlot> _battery;    // the battery's way into the remote
    st::Ref<st::Object> _screenOn;  // the lit screen, hidden until the TV is on
    st::Ref<st::Object> _cueEmpty;  // the empty bay, lit by a press without a battery

    void Start() override;
    void Update() override;
    void HideCue();
    static void Register();
};
