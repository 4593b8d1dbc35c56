#pragma once
// Runs its calls whenever the level gets a wrong verdict, so that a wrong guess can cost something the
// player sees (a fading thing comes back, a board resets). Bound like button clicks: "@Path:Type.Method".
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

class OnWrongVerdict : public st::Component {
  public:
    // After the draggable answers, so a wrong verdict they give is answered in the same frame, before
    // the next press.
    static constexpr int kExecutionOrder = 200;

    std::vector<st::ButtonBinding> _calls;

    void Start() override;
    void Update() override;
    static void Register();

  private:
    int _seen = 0;
};
