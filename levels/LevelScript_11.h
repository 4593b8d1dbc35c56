#pragma once
// A chick hides under one of the hens, a different one each play; rubbing that hen with a fast swipe makes
// the chick run out. The verdict belongs to another component of the level (the chick is a right answer).
#include <vector>

#include "engine/core/Engine.h"

class LevelScript_11 : public st::Component {
  public:
    static constexpr float kRubSpeed = 5.0f;  // screen sizes per second

    std::vector<st::Ref<st::Object>> _chickens;
    st::Ref<st::Object> _chick;

    void Start() override;
    void Update() override;
    int idRight() const { return _idRight; }
    static void Register();

  private:
    int _idRight = 0;
    st::Vec2 _tempPos;
};
