/*
 * Makes the question text draggable and, on each release, compares its height with the butterfly's
 * to mark the butterfly's AnswerManagers as right.
 */
#include "levels/LevelScript_28.h"

#include "core/UiControllers.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/AnswerManagers.h"

namespace {
constexpr float kBelow = 0.5f;  // the text must be this far below the butterfly, and then some
}

void LevelScript_28::Start() {
    if (UiControllers::Instance) UiControllers::Instance->CanDrag_TxtQuestion(true);
}

void LevelScript_28::Update() {
    UiControllers* ui = UiControllers::Instance.get();
    if (!engine().input().pointerReleased() || !ui || !ui->txt_Question || !_butterfly) return;
    // The text's position is turned from screen into world units first. With the butterfly at y 1,
    // the text must then be below 0.5.
    st::Vec3 p = engine().camera().ScreenToWorldPoint(ui->txt_Question->transform().position());
    if (p.y < _butterfly->transform.position().y - kBelow)
        if (auto* answer = _butterfly->GetComponent<AnswerManagers>()) answer->_isRight = true;
}

void LevelScript_28::Register() {
    ST_REGISTER(LevelScript_28, _butterfly);
}
