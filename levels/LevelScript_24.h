#pragma once
// Drop on target with company kept away: a release with the right answer within `_maxDistance` of the
// target starts its glide onto the target only while no other answer lies within 1.0 of the target or of
// the right answer. Every release looks again, so bringing another answer near stops the glide.
#include <vector>

#include "engine/core/Engine.h"

class LevelScript_24 : public st::Component {
  public:
    st::Ref<st::Object> _target;
    st::Ref<st::Object> _objectRight;
    float _maxDistance = 0.5f;
    std::vector<st::Ref<st::Object>> _listAnswer;

    void Update() override;
    bool isDone() const { return _isDone; }
    static void Register();

  private:
    bool _isDone = false;
};
