#pragma once
// Won the moment the object is dragged faster than one screen a second: a flick, not a carry. The speed is
// the pointer's, in screen widths and heights per second, so a slow drag never wins however far it goes.
#include "engine/core/Engine.h"

class LevelScript_42 : public st::Component {
  public:
    st::Ref<st::Object> _objectDone;

    void Update() override;
    static void Register();
};
