#pragma once
// The toy boat is the answer once it is as big as it goes: the pinch clamps its scale to the largest value
// of its draggable answer, so an exact comparison with that value is met.
#include "engine/core/Engine.h"

class AnswerManagers;

class LevelScript_35 : public st::Component {
  public:
    st::Ref<st::Object> _Boat;

    void Start() override;
    void Update() override;
    bool checkDone() const { return _checkDone; }
    static void Register();

  private:
    st::Ref<AnswerManagers> answerManagers;
    bool _checkDone = false;
};
