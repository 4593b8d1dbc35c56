#include "levels/LevelScript_68.h"

#include "core/Play.h"
#include "engine/core/Log.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/ShakeControl.h"

void LevelScript_68::Start() {
    // Without a detector no shake is ever seen and the level cannot be won: say so to whoever made it.
    if (!ShakeControl::Instance)
        st::Log::Error("LevelScript_68 on \"" + gameObject().name + "\": no ShakeControl in the scene");
}

void LevelScript_68::Update() {
    if (!Playing()) return;
    ShakeControl* shake = ShakeControl::Instance.get();
    if (!shake) return;
    shake->CheckShake();
    if (!shake->_checkShake) return;
    _checkDone = true;
    st::SetShown(_listStars, true);
    Invoke<&LevelScript_68::Done>(kVerdictDelay);
}

void LevelScript_68::Done() {
    play::Verdict(true);
}

void LevelScript_68::Register() {
    ST_REGISTER(LevelScript_68, _listStars).Method("Done", &LevelScript_68::Done);
}
