/*
 * Sums the held time in _heldSeconds and derives the shade, the rise and the win from that one
 * number, so they stay in step at any frame rate. Start reads the authored height that the rise
 * multiplies.
 */
#include "levels/LevelScript_58.h"

#include <algorithm>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

namespace {
// Frame times are floats: 4.5 s of 1/50 s frames sum a hair short of 4.5.
constexpr double kSlack = 1e-4;
}  // namespace

void LevelScript_58::Start() {
    _spriteRenderer = _objectDone ? _objectDone->GetComponent<st::SpriteRenderer>() : nullptr;
    if (_objectRise) _riseFrom = _objectRise->transform.localScale().y;
}

void LevelScript_58::Update() {
    if (!play::Playing() || _checkDone) return;
    const st::Input& in = engine().input();
    st::Object* picked = play::Picked();
    if (in.pointerHeld() && picked && _objectDone && picked->name == _objectDone->name) {
        _heldSeconds += engine().deltaTime();
        _value = static_cast<float>(1 - _heldSeconds * kFadePerSecond);
        if (_spriteRenderer) _spriteRenderer->color = {1, _value, _value, 1};
        if (_objectRise) {
            // Share of the way to the win: 2.25 s gives 0.45 / 0.9 = 0.5, and with _riseTo at 4
            // the height is then 2.5 times the authored one.
            double done = std::min(1.0, _heldSeconds * kFadePerSecond / (1 - kWinValue));
            st::Vec3 scale = _objectRise->transform.localScale();
            scale.y = _riseFrom * static_cast<float>(1 + (_riseTo - 1) * done);
            _objectRise->transform.SetLocalScale(scale);
        }
    }
    // Comes after the tint, so the frame of the release already ends white.
    if (in.pointerReleased() && _spriteRenderer) _spriteRenderer->color = {1, 1, 1, 1};
    if (_heldSeconds + kSlack >= (1 - kWinValue) / kFadePerSecond) {
        _checkDone = true;
        play::Verdict(true);
    }
}

void LevelScript_58::Register() {
    ST_REGISTER(LevelScript_58, _objectDone, _objectRise, _riseTo);
}
