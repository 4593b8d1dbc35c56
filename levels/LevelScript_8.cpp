#include "levels/LevelScript_8.h"

#include "core/GameControllers.h"
#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"

void LevelScript_8::Update() {
    GameControllers* c = GameControllers::Instance.get();
    if (!c || c->_checkComplete || !_theSun || !engine().input().pointerReleased()) return;
    if (!(_theSun->transform.localPosition().y < -5)) return;
    if (auto* r = _owl ? _owl->GetComponent<st::SpriteRenderer>() : nullptr) r->sprite = _spriteWake;
    c->EffectCheck(true, {0, 0}, true);
}

void LevelScript_8::Register() {
    st::ClassRegistry::Get()
        .Add<LevelScript_8>("LevelScript_8")
        .Field("_theSun", &LevelScript_8::_theSun)
        .Field("_owl", &LevelScript_8::_owl)
        .Field("_spriteWake", &LevelScript_8::_spriteWake);
}
