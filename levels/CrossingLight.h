#pragma once
// A pedestrian crossing. The button on the pole turns the walker green some seconds after it is pressed,
// for a while; the cars stop at their lines while it is green. A tap on the boy while it is green sends him
// across, and the level is won when he is over. Stepping out on red is a wrong try, and the wait starts
// over: the button must be pressed again.
#include <vector>

#include "engine/core/Engine.h"

class CrossingLight : public st::Component {
  public:
    st::Ref<st::Object> _button;
    st::Ref<st::Object> _boy;
    st::Ref<st::Object> _walkRed;  // the walker lamps, one of them shown
    st::Ref<st::Object> _walkGreen;
    st::Ref<st::Object> _waitLamp;  // lit from the press until the walker turns green
    st::Ref<st::Object> _farSide;   // where the boy walks to
    std::vector<st::Ref<st::Object>> _cars;
    std::vector<float> _carSpeeds;  // world units a second, along x; the sign gives the way
    float _greenAfter = 2.5f;
    float _greenFor = 6;
    float _walkSpeed = 1.8f;
    float _stopLine = 1.65f;  // a car's middle stops this far from the crossing's middle
    float _roadEnd = 3.9f;    // a car that leaves on one side comes back on the other

    void Start() override;
    void Update() override;
    void GoGreen();
    void GoRed();

    bool pressed() const { return pressed_; }
    bool green() const { return green_; }
    bool walking() const { return walking_; }
    static void Register();

  private:
    void DriveCars(float dt);
    void ShowWalker();

    bool pressed_ = false;
    bool green_ = false;
    bool walking_ = false;
};
