#pragma once
// Drop on target: the right answer, let go within 1.0 of the target while it is the pick, glides to a
// resting point 2 left and 1 up of the target; the level is won once it is within 0.5 of that point.
// Any other drop of it goes back to its place with a wrong verdict (its answer component saves its place).
#include "engine/core/Engine.h"

class AnswerManagers;

class LevelScript_16 : public st::Component {
  public:
    st::Ref<st::Object> _target;
    st::Ref<st::Object> _objectRight;

    void Start() override;
    void Update() override;
    bool checkDone() const { return _checkDone; }
    st::Vec2 tempPos() const { return _tempPos; }
    static void Register();

  private:
    st::Vec2 _tempPos;
    st::Ref<AnswerManagers> answerManagers;
    bool _checkDone = false;
};
