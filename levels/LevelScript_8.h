#pragma once
// The owl wakes, and the level is won, when the sun is let go below its parent's y - 5: the template puts
// that line on the horizon.
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

class LevelScript_8 : public st::Component {
  public:
    st::Ref<st::Object> _theSun;
    st::Ref<st::Object> _owl;
    const st::Sprite* _spriteWake = nullptr;

    void Update() override;
    static void Register();
};
