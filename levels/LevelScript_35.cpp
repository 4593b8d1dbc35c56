#include "levels/LevelScript_35.h"

#include "core/GameControllers.h"
#include "engine/core/Registry.h"
#include "mechanics/AnswerManagers.h"

void LevelScript_35::Start() {
    answerManagers = _Boat ? _Boat->GetComponent<AnswerManagers>() : nullptr;
    _checkDone = false;
}

void LevelScript_35::Update() {
    GameControllers* c = GameControllers::Instance.get();
    AnswerManagers* a = answerManagers.get();
    if (!c || c->_checkComplete || _checkDone || !a || !_Boat) return;
    // Exact on purpose: the scaling clamps to this very value, and nothing short of it counts.
    if (_Boat->transform.localScale().x == a->_maxScale) {
        c->EffectCheck(true, {0, 0}, true);
        _checkDone = true;
    }
}

void LevelScript_35::Register() {
    st::ClassRegistry::Get().Add<LevelScript_35>("LevelScript_35").Field("_Boat", &LevelScript_35::_Boat);
}
