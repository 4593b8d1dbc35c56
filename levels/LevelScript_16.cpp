#include "levels/LevelScript_16.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kReach = 1.0f;
constexpr float kArrived = 0.5f;
const st::Vec2 kRestOffset{-2, 1};
}  // namespace

void LevelScript_16::Start() {
    if (_target) _tempPos = _target->transform.position().xy() + kRestOffset;
    if (_objectRight) answerManagers = _objectRight->GetComponent<AnswerManagers>();
}

void LevelScript_16::Update() {
    st::Object* right = _objectRight.get();
    if (!play::Playing() || !right || !_target) return;
    if (_checkDone) {
        if (drop::GlideArrived(*right, _tempPos, engine().deltaTime(), kArrived)) play::Verdict(true);
        return;
    }
    // Looked at by name, as the answers follow the pick; the distance is always the right answer's own.
    st::Object* picked = play::Picked();
    if (!picked || picked->name != right->name) return;
    AnswerManagers* a = answerManagers.get();
    if (drop::Distance(*right, *_target) <= kReach && engine().input().pointerReleased() && a &&
        a->_isSavePos) {
        // Taken over before the answer's own release would send it back with a wrong verdict.
        a->_isSavePos = false;
        _checkDone = true;
        play::StopDragging();
        play::SetAnswersDone();
    }
}

void LevelScript_16::Register() {
    ST_REGISTER(LevelScript_16, _target, _objectRight);
}
