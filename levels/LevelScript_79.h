#pragma once
// Steered with four arrow buttons in the scene: a press on one sets the direction, holding it keeps the
// object moving two world units a second along its own axes, and letting go stops it at once. Only a new
// press changes the direction, so sliding the finger onto another arrow does not. It has no win of its
// own: the level's goal component calls Done when the steered object has arrived.
#include "engine/core/Engine.h"

class LevelScript_79 : public st::Component {
  public:
    enum class Object_State { Left = 0, Right = 1, Up = 2, Down = 3, Idle = 4 };
    static constexpr float kSpeed = 2;  // world units a second

    Object_State _State = Object_State::Idle;

    void Update() override;
    // The picked arrow's direction; a press on anything else leaves the direction as it was.
    void ButtonDown();
    // One frame's move in the current direction.
    void ObjectControl();
    // Stops the level and gives the right verdict.
    void Done();
    static void Register();
};
