#pragma once
// Two loose wire ends: two fingers resting on them at once close the circuit and win the level.
#include "engine/core/Engine.h"

class WireConnection : public st::Component {
  public:
    static constexpr float kReach = 0.5f;  // a finger closer than this to an end touches it

    st::Ref<st::Object> _firstWire;
    st::Ref<st::Object> _secondWire;

    void Start() override;
    void Update() override;
    static void Register();

  private:
    // Captured once: moving the ends later does not move where they count.
    st::Vec2 _posFirst;
    st::Vec2 _posSecond;
};
