#include "levels/LevelScript_59.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"

void LevelScript_59::Update() {
    if (!play::Playing() || _checkDone) return;
    st::Object* picked = play::Picked();
    if (engine().input().pointerPressed() && picked && _objectDone && picked->name == _objectDone->name) {
        if (_count == 0) _firstTap = engine().time();
        ++_count;
    }
    if (_count == 0) return;
    // Timed between the taps' frames, not by adding frames, so one rhythm gives one result at any frame rate.
    _time = static_cast<float>(engine().time() - _firstTap);
    if (_count < kTaps) return;
    if (_time < kSeconds) {
        _checkDone = true;
        if (auto* r = _objectDone ? _objectDone->GetComponent<st::SpriteRenderer>() : nullptr)
            r->sprite = _spriteWake;
        play::Verdict(true);
        return;
    }
    _time = 0;
    _count = 0;
}

void LevelScript_59::Register() {
    ST_REGISTER(LevelScript_59, _objectDone, _spriteWake);
}
