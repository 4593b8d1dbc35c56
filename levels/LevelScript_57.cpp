/*
 * Chooses each frame which of two objects slides to _posTarget: _objectDone while a finger holds
 * the loose one, otherwise the loose one itself. The first to arrive decides the verdict, and a
 * wrong one also puts the loose object back. Orientation and the wait for a first press come
 * before either slide. After a miss, the delayed Ok clears _checkDone.
 */
#include "levels/LevelScript_57.h"

#include "core/Play.h"
#include "engine/core/Log.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/DropOnTarget.h"

void LevelScript_57::Start() {
    if (!_objectCanDrag || !_objectDone) {
        st::Log::Error("LevelScript_57 on \"" + gameObject().name +
                       "\": _objectCanDrag and _objectDone must be set");
        return;
    }
    _startLoose = _objectCanDrag->transform.position().xy();
    _waitForFinger = Held(st::DeviceOrientation::LandscapeLeft);
}

// Follows _objectCanDrag unchecked, as does StartOfLoose: Update returns before calling them when
// it is not set.
bool LevelScript_57::Holding() const {
    st::Object* picked = play::Picked();
    return engine().input().pointerHeld() && picked && picked->name == _objectCanDrag->name;
}

// A draggable answer's saved start, else where the object stood when the level began: an answer that
// saves its start calls every release on it a miss, which a template may not want for a hold.
st::Vec2 LevelScript_57::StartOfLoose() const {
    auto* answer = _objectCanDrag->GetComponent<AnswerManagers>();
    return answer && answer->_isSavePos ? answer->_tempPos : _startLoose;
}

void LevelScript_57::Update() {
    if (!Playing() || !_objectCanDrag || !_objectDone) return;
    if (!Held(st::DeviceOrientation::LandscapeLeft)) {
        _waitForFinger = false;
        return;
    }
    if (_waitForFinger) {
        if (!engine().input().pointerPressed()) return;
        _waitForFinger = false;
    }
    if (Holding()) {
        if (!_objectDone->activeSelf()) {
            _objectDone->SetActive(true);
            if (_objectHint) _objectHint->SetActive(false);
        }
        // At the default target (-2, 0), an object at x = -1.5 has arrived. Let go earlier,
        // _objectDone stays where it got to and the next hold carries on from there.
        if (drop::Distance(*_objectDone, _posTarget) > kReach)
            SlideTowards(*_objectDone, _posTarget);
        else
            Verdict(true);
        return;
    }
    if (drop::Distance(*_objectCanDrag, _posTarget) > kReach) {
        SlideTowards(*_objectCanDrag, _posTarget);
        return;
    }
    Invoke<&LevelScript_57::Ok>(kPauseAfterMiss);
    Verdict(false);
    st::Vec2 back = StartOfLoose();
    _objectCanDrag->transform.SetPosition({back.x, back.y, 0});
}

void LevelScript_57::Ok() {
    _checkDone = false;
}

void LevelScript_57::Register() {
    ST_REGISTER(LevelScript_57, _objectCanDrag, _objectDone, _posTarget, _objectHint)
        .Method("Ok", &LevelScript_57::Ok);
}
