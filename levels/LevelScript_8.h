#pragma once
// The owl wakes, and the level is won, when the sun is let go below its parent's y - 5: the template puts
// that line on the horizon. The sky follows the sun: day while it is up, a sunset as it nears the hills,
// stars once it has gone.
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

class LevelScript_8 : public st::Component {
  public:
    st::Ref<st::Object> _theSun;
    st::Ref<st::Object> _owl;
    const st::Sprite* _spriteWake = nullptr;
    st::Ref<st::SpriteRenderer> _skyDay, _skyDusk, _stars;

    // 1 with the sun at its start or higher, 0 once it is down at the horizon.
    static float Daylight(float sunLocalY);

    void Update() override;
    static void Register();

  private:
    void SetSky(float day);
};
