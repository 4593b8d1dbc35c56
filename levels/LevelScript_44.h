#pragma once
// The answer counts as right only once the cover has been moved off it: a release (of anything picked)
// with the cover more than half a unit from where it started sets the answer's `_isRight`, for good. Until
// then a tap on the answer is a guess, and a wrong one.
#include "engine/core/Engine.h"

class AnswerManagers;

class LevelScript_44 : public st::Component {
  public:
    static constexpr float kMoved = 0.5f;  // further than this, the cover is off

    st::Ref<st::Object> _objectDone;
    st::Ref<st::Object> _objectBlind;

    void Start() override;
    void Update() override;
    static void Register();

  private:
    st::Ref<AnswerManagers> _answerManagers;
    st::Vec2 _tempPos;
};
