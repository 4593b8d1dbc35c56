#pragma once
// Holds every finger off the game while its object comes in (a screen's entrance, the complete panel),
// so a tap meant for what was there before cannot land on what comes next.
#include "engine/core/Engine.h"

class InputHold : public st::Component {
  public:
    float seconds = 0.4f;
    // A cover for scene changes: at the run's first scene there is nothing to cover, so it hides at once.
    bool onSceneChangeOnly = false;
    bool hideAfter = false;  // hide the object once the hold ends

    void Awake() override;
    void OnDestroy() override;
    void Let();
    bool holding() const { return holding_; }
    static void Register();

  private:
    bool holding_ = false;
};
