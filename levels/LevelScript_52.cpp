#include "levels/LevelScript_52.h"

#include <algorithm>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void LevelScript_52::Start() {
    _spriteRenderer = _objectCanCleanUp ? _objectCanCleanUp->GetComponent<st::SpriteRenderer>() : nullptr;
    _valueA = _spriteRenderer ? _spriteRenderer->color.a : 1;
}

void LevelScript_52::Update() {
    if (!play::Playing() || _checkDone) return;
    const st::Input& in = engine().input();
    // The meter follows the finger every frame, so a rub is measured from its press.
    float rubbed = rub_.Step(in, engine().screenSize(), engine().deltaTime(), kRubSpeed);
    st::Object* picked = play::Picked();
    if (picked && _objectCanCleanUp && picked->name == _objectCanCleanUp->name) {
        if (in.pointerHeld()) _timeCount -= rubbed;
        if (_timeCount <= RubMeter::kSlack) {
            // What a long frame rubbed past the step carries into the next, so the fade follows time.
            _timeCount += kStepSeconds;
            _valueA -= kStepAlpha;
            if (_spriteRenderer) _spriteRenderer->color.a = std::max(_valueA, 0.f);
        }
    }
    if (_valueA < kStepAlpha) {
        _checkDone = true;
        play::Verdict(true);
    }
}

void LevelScript_52::Register() {
    ST_REGISTER(LevelScript_52, _objectCanCleanUp);
}
