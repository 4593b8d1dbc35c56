/*
 * Drags the question label with the pointer and, with _isRight set, passes a press to EffectCheck
 * at the label's position.
 */
#include "core/QuestionManagers.h"

#include "core/GameControllers.h"
#include "engine/core/RegisterClass.h"

void QuestionManagers::OnPointerDown(const st::PointerEventData&) {
    st::Vec3 label = transform().position();
    st::Vec2 pointer = engine().input().pointerPosition();
    // Label at 100, pressed at 90, keeps 10; dragging to 150 puts it at 160, without a jump.
    _offset = {label.x - pointer.x, label.y - pointer.y};
    if (_isRight && GameControllers::Instance) GameControllers::Instance->EffectCheck(true, {label.x, label.y}, false);
}

void QuestionManagers::OnDrag(const st::PointerEventData&) {
    if (GameControllers::Instance && GameControllers::Instance->_stopDrag) return;
    st::Vec2 pointer = engine().input().pointerPosition();
    transform().SetPosition({pointer.x + _offset.x, pointer.y + _offset.y, 0});
}

void QuestionManagers::Register() {
    ST_REGISTER(QuestionManagers, _isRight);
}
