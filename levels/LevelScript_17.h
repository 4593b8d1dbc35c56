#pragma once
// Drop on target: whenever the pointer is let go with the right answer within `_maxDistance` of the target,
// whatever was dragged, the right answer glides onto the target and the level is won when it is there.
#include "engine/core/Engine.h"

class AnswerManagers;

class LevelScript_17 : public st::Component {
  public:
    st::Ref<st::Object> _target;
    st::Ref<st::Object> _objectRight;
    float _maxDistance = 0.5f;

    void Start() override;
    void Update() override;
    bool isDone() const { return _isDone; }
    static void Register();

  private:
    bool _isDone = false;
    st::Ref<AnswerManagers> _answerManagers;
};
