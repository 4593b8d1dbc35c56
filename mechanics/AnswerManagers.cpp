#include "mechanics/AnswerManagers.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void AnswerManagers::Start() {
    // With spring-back on, the starting place replaces any value set for _tempPos.
    if (_isSavePos) _tempPos = transform().position().xy();
}

void AnswerManagers::Update() {
    if (!play::Playing() || play::AnswersDone() || !play::Picked()) return;
    // By name, not identity: every answer with the picked name takes part.
    if (play::Picked()->name != gameObject().name) return;
    const st::Input& in = engine().input();
    if (in.pointerHeld()) {
        _isTouchUp = false;
        MouseDrag();
    }
    if (in.pointerReleased()) {
        _isTouchUp = true;
        MouseUp();
        if (_isSavePos) {
            play::Verdict(false);
            transform().SetPosition({_tempPos.x, _tempPos.y, 0});
        }
    }
    if (_isTouchUp && _isDragToTarget) {
        st::Vec2 p = transform().position().xy();
        if (st::Vec2::Distance(p, _posTarget) < 2) {
            st::Vec2 n = p + (_posTarget - p) * 0.1f;
            transform().SetPosition({n.x, n.y, 0});
        }
    }
}

void AnswerManagers::MouseDrag() {
    if (!play::InPlay()) return;
    if (_canDrag && !play::DragStopped()) {
        play::Drag(gameObject());
        if (_limitDrag) LimitDrag(-2.5f, 2.5f, -5, 4);
    }
    if (_canScale) play::Scale(gameObject(), _minScale, _maxScale);
}

void AnswerManagers::MouseUp() {
    if (!play::InPlay() || engine().input().touchCount() > 1 || !_canCheck) return;
    play::VerdictOnTap(_isRight, transform().position().xy());
}

void AnswerManagers::LimitDrag(float minX, float maxX, float minY, float maxY) {
    st::Vec3 p = transform().position();
    if (p.x < minX) p.x = minX;
    if (p.x > maxX) p.x = maxX;
    if (p.y < minY) p.y = minY;
    if (p.y > maxY) p.y = maxY;
    transform().SetPosition({p.x, p.y, 0});
}

void AnswerManagers::Register() {
    ST_REGISTER(AnswerManagers, _canDrag, _isRight, _canScale, _canCheck, _limitDrag, _isSavePos, _minScale,
                _maxScale, _tempPos, _isDragToTarget, _posTarget)
        .Order(kExecutionOrder)
        .Method("MouseDrag", &AnswerManagers::MouseDrag)
        .Method("MouseUp", &AnswerManagers::MouseUp);
}
