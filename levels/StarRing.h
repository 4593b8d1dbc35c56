#pragma once
// Stars going round a dizzy head: the listed stars ride an ellipse about this object, evenly spaced, and
// pass behind the head on its far half (drawn at `_backOrder`) and in front on its near half
// (`_frontOrder`).
#include <vector>

#include "engine/core/Engine.h"

class StarRing : public st::Component {
  public:
    std::vector<st::Ref<st::Object>> _stars;
    st::Vec2 _radii{0.85f, 0.22f};
    float _degreesPerSecond = 150;  // clockwise seen from above: left to right along the near half
    int _backOrder = 1;
    int _frontOrder = 5;

    void Update() override;
    float angle() const { return angle_; }
    static void Register();

  private:
    float angle_ = 90;  // degrees of the first star; 90 is the far side, straight behind
};
