#pragma once
// A see-through plate under a label of the play screen, laid out where the label's own place is, so the
// label reads there on every backdrop and over whatever a player drags beneath it. It shows only while
// the label is shown, has words and sits at that place, upright and at its size: words a level lets the
// player drag off (onto a butterfly, into a box, as a bridge for the rabbit) leave the plate behind, and
// it is not drawn without them.
#include "engine/core/Engine.h"

namespace st {
class UiText;
}

class Backing : public st::Component {
  public:
    // After everything that moves the label in a frame, so the plate is never a frame behind it.
    static constexpr int kExecutionOrder = 2000;
    static constexpr float kHome = 6;  // reference pixels: a label this near its place is at home
    st::Ref<st::UiText> _label;

    void Start() override;
    void Update() override;
    bool shown() const;
    static void Register();

  private:
    void Follow();
};
