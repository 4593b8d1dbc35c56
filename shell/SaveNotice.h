#pragma once
// Tells the player, once a run, that their progress will not outlast it: there is nowhere to keep it, or
// keeping it failed. A line across the top that fingers pass through, gone after a while.
#include "engine/core/Engine.h"

class SaveNotice : public st::Component {
  public:
    st::Ref<st::Object> toast;  // hidden until told
    float seconds = 5;

    void Start() override;
    void Update() override;
    void Hide();
    static void Register();
};
