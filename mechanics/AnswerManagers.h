#pragma once
// An answer object of a level: tapped as an answer, dragged, scaled with two fingers or the wheel, sprung
// back on release, or eased onto a target. It follows the controller's pick by object name, so answers
// named alike move together.
#include "engine/core/Engine.h"

class AnswerManagers : public st::Component {
  public:
    static constexpr int kExecutionOrder = 100;  // after the level component of its template

    bool _canDrag = false;
    bool _isRight = false;
    bool _canScale = false;
    bool _canCheck = false;
    bool _limitDrag = true;
    bool _isSavePos = false;
    float _minScale = 1;
    float _maxScale = 3;
    st::Vec2 _tempPos;
    bool _isDragToTarget = false;
    st::Vec2 _posTarget;

    void Start() override;
    void Update() override;
    void MouseDrag();
    void MouseUp();
    static void Register();

  private:
    void LimitDrag(float minX, float maxX, float minY, float maxY);
    bool _isTouchUp = false;
};
