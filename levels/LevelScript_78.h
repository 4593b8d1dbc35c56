#pragma once
// An object turned by a finger: while the press that picked it is held, it turns so that its own x axis
// points at the finger. Let go while it points left, within five degrees either way, and the level is won.
// A finger right on the pin gives no direction worth the name, so there the object stays as it was.
#include "engine/core/Engine.h"

class LevelScript_78 : public st::Component {
  public:
    static constexpr float kNearPin = 0.15f;  // world units from the object's position

    st::Ref<st::Object> _objectDone;  // the object to turn

    void Update() override;
    // Turns the object towards the pointer.
    void RotateObject();
    // Ends the level: no more turning, and the right verdict.
    void Done();
    static void Register();
};
