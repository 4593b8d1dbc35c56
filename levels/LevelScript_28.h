#pragma once
// The question text can be dragged: let go of it below the butterfly and the butterfly becomes the right
// answer, for good.
#include "engine/core/Engine.h"

class LevelScript_28 : public st::Component {
  public:
    st::Ref<st::Object> _butterfly;

    void Start() override;
    void Update() override;
    static void Register();
};
