#pragma once
// The verdict of a sliding picture level: right once the picture of its AutoSpriteSlicer is whole.
#include "engine/core/Engine.h"
#include "minigames/AutoSpriteSlicer.h"

class SlidingPictureGoal : public st::Component {
  public:
    st::Ref<AutoSpriteSlicer> _slicer;  // empty: the one on this object

    void Start() override;
    void Update() override;
    static void Register();

  private:
    bool _given = false;
};
