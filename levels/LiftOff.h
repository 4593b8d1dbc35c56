#pragma once
// The rocket of level 49: once the level is won its engine lights and it climbs along its own up, faster
// and faster, so the turn of the phone ends in a launch.
#include "engine/core/Engine.h"

class LiftOff : public st::Component {
  public:
    st::Ref<st::Object> _flame;  // hidden until the launch
    float _accel = 9;            // world units per second, per second

    void Start() override;
    void Update() override;
    float speed() const { return speed_; }
    static void Register();

  private:
    float speed_ = 0;
};
