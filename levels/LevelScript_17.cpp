/*
 * Waits for a release with the right answer near the target, then sets _isDone and glides it there
 * on the following frames, giving the verdict on arrival.
 */
#include "levels/LevelScript_17.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kArrived = 0.001f;
constexpr float kGlideSpeed = 5;
}  // namespace

void LevelScript_17::Start() {
    _answerManagers = _objectRight ? _objectRight->GetComponent<AnswerManagers>() : nullptr;
    _isDone = false;
}

void LevelScript_17::Update() {
    st::Object* right = _objectRight.get();
    if (!play::Playing() || !right || !_target) return;
    if (_isDone) {
        // Aims at the target's present position, so a target that moves is followed.
        if (drop::GlideArrived(*right, _target->transform.position().xy(), kGlideSpeed * engine().deltaTime(),
                               kArrived))
            play::Verdict(true, right->transform.position().xy());
        return;
    }
    if (engine().input().pointerReleased() && drop::Distance(*right, *_target) <= _maxDistance) {
        // Clears the saved-place flag, so the answer's own release does not send it back during
        // the glide.
        if (AnswerManagers* a = _answerManagers.get(); a && a->_isSavePos) a->_isSavePos = false;
        _isDone = true;
        play::SetAnswersDone();
    }
}

void LevelScript_17::Register() {
    ST_REGISTER(LevelScript_17, _target, _objectRight, _maxDistance);
}
