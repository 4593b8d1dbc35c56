#pragma once
// Won when the square is let go while it sticks out of the box x in [-3, 3], y in [-5, 5]: the frame the
// question means is the screen.
#include "engine/core/Engine.h"

class LevelScript_5 : public st::Component {
  public:
    st::Ref<st::Object> _square;

    void Start() override;
    void Update() override;
    static void Register();

  private:
    float _sizeX = 0, _sizeY = 0;  // half the square's picture, measured once
};
