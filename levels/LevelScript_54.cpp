#include "levels/LevelScript_54.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void LevelScript_54::Update() {
    if (!play::Playing()) return;
    const st::Input& in = engine().input();
    float rubbed = rub_.Step(in, engine().screenSize(), engine().deltaTime(), kRubSpeed);
    st::Object* picked = play::Picked();
    if (!picked) return;
    if (in.pointerHeld() && _objectCanDrag && picked->name == _objectCanDrag->name) _timeCount -= rubbed;
    if (_timeCount <= RubMeter::kSlack && !_checkDone) {
        _checkDone = true;
        st::SetShown(_objectDone, true);
        return;
    }
    if (_objectDone && picked->name == _objectDone->name) play::Verdict(true);
}

void LevelScript_54::Register() {
    ST_REGISTER(LevelScript_54, _objectCanDrag, _objectDone);
}
