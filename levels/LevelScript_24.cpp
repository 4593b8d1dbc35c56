/*
 * Decides on a release whether the right answer may glide to the target, then moves it a little
 * each frame until it arrives and the level is won. The flag _isDone carries that decision between
 * frames; a release with the right answer out of range leaves it unchanged.
 */
#include "levels/LevelScript_24.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kArrived = 0.001f;
constexpr float kGlideSpeed = 5;
constexpr float kKeepAway = 1.0f;
}  // namespace

void LevelScript_24::Update() {
    st::Object* right = _objectRight.get();
    if (!play::Playing() || !right || !_target) return;
    if (engine().input().pointerReleased() && drop::Distance(*right, *_target) <= _maxDistance) {
        _isDone = true;
        for (auto& ref : _listAnswer) {
            st::Object* other = ref.get();
            if (!other) continue;  // a removed answer crowds nothing
            // The list must not contain the right answer itself, which at distance 0 from itself
            // would always block the glide.
            if (drop::Distance(*other, *_target) < kKeepAway || drop::Distance(*other, *right) < kKeepAway)
                _isDone = false;
        }
    }
    if (_isDone && drop::GlideArrived(*right, _target->transform.position().xy(),
                                      kGlideSpeed * engine().deltaTime(), kArrived))
        play::Verdict(true);
}

void LevelScript_24::Register() {
    ST_REGISTER(LevelScript_24, _target, _objectRight, _maxDistance, _listAnswer);
}
