#include "levels/LevelScript_35.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/AnswerManagers.h"

void LevelScript_35::Start() {
    answerManagers = _Boat ? _Boat->GetComponent<AnswerManagers>() : nullptr;
    _checkDone = false;
}

void LevelScript_35::Update() {
    AnswerManagers* a = answerManagers.get();
    if (!play::Playing() || _checkDone || !a || !_Boat) return;
    // Exact on purpose: the scaling clamps to this very value, and nothing short of it counts.
    if (_Boat->transform.localScale().x == a->_maxScale) {
        play::Verdict(true);
        _checkDone = true;
    }
}

void LevelScript_35::Register() {
    ST_REGISTER(LevelScript_35, _Boat);
}
