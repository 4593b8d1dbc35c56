#pragma once
// A running light: the button starts it, and it rests half a second on each bulb in turn but only a tenth
// on the short bulb (number 2). Stopping it while it stands on the short bulb wins; a stop anywhere else
// only pauses it, and the next press goes on from there with the time it had left. No wrong answer.
//
// A press is judged on the bulb that was lit when the finger came down, before this frame's step of the
// light: that is the bulb the player saw. The light is timed in play seconds, its overshoot carried into
// the next bulb, so each bulb is lit as long at any frame rate.
#include <vector>

#include "engine/core/Engine.h"

class LevelScript_75 : public st::Component {
  public:
    static constexpr int kShortBulb = 2;
    static constexpr double kRest = 0.5;
    static constexpr double kShortRest = 0.1;

    std::vector<st::Ref<st::Object>> _arrBulb;  // in running order
    st::Ref<st::Object> _bulbDone;              // the light, hidden until it first runs
    st::Ref<st::Object> _buttonStart;

    void Start() override;
    void Update() override;
    // One frame's step of the light.
    void FlickerBulb();
    void Done();
    bool running() const { return _start; }
    // The bulb the light stands on, or -1 before it has first run.
    int lit() const { return _lit; }
    static void Register();

  private:
    int _count = 0;  // the next bulb to light
    int _lit = -1;
    double _time = 0;  // left on the lit bulb
    bool _start = false;
};
