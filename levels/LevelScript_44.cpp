#include "levels/LevelScript_44.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/AnswerManagers.h"

void LevelScript_44::Start() {
    if (_objectDone) _answerManagers = _objectDone->GetComponent<AnswerManagers>();
    if (_objectBlind) _tempPos = _objectBlind->transform.position().xy();
}

void LevelScript_44::Update() {
    // Before the answer's own component in the frame, so a tap on the answer released together with this
    // check is judged with the flag as it now stands.
    if (!play::Playing() || !play::Released() || !_objectBlind || !_answerManagers) return;
    if (st::Vec2::Distance(_objectBlind->transform.position().xy(), _tempPos) > kMoved)
        _answerManagers->_isRight = true;
}

void LevelScript_44::Register() {
    ST_REGISTER(LevelScript_44, _objectDone, _objectBlind);
}
