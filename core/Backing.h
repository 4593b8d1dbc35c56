#pragma once
// A see-through plate under a label of the play screen, so the label reads on every backdrop and over
// whatever a player drags beneath it. It goes where the label goes (some levels drag, turn or hide the
// question) and is hidden while the label is hidden or empty.
#include "engine/core/Engine.h"

namespace st {
class UiText;
}

class Backing : public st::Component {
  public:
    // After everything that moves the label in a frame, so the plate is never a frame behind it.
    static constexpr int kExecutionOrder = 2000;
    st::Ref<st::UiText> _label;

    void Start() override;
    void Update() override;
    static void Register();

  private:
    void Follow();
};
