#pragma once
// A chick hides under one of the hens, a different one each play; rubbing that hen with a fast swipe makes
// the chick run out. The verdict belongs to another component of the level (the chick is a right answer).
// A bit of the chick peeks out from under its hen until then, so a player who looks can tell which hen.
#include <vector>

#include "engine/core/Engine.h"

class LevelScript_11 : public st::Component {
  public:
    static constexpr float kRubSpeed = 5.0f;  // screen sizes per second

    std::vector<st::Ref<st::Object>> _chickens;
    st::Ref<st::Object> _chick;
    st::Ref<st::Object> _peek;   // the bit of the chick that shows under its hen
    st::Vec2 _peekAt{0.42f, 0};  // where, from the hen's feet along its own axes (a turned hen turns it too)

    void Start() override;
    void Update() override;
    int idRight() const { return _idRight; }
    static void Register();

  private:
    int _idRight = 0;
    st::Vec2 _tempPos;
};
