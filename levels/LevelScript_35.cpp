#include "levels/LevelScript_35.h"

#include "core/Play.h"
#include "engine/core/Registry.h"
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
    st::ClassRegistry::Get().Add<LevelScript_35>("LevelScript_35").Field("_Boat", &LevelScript_35::_Boat);
}
