#pragma once
// Holds every finger off the game while its object comes in (a screen's entrance, the complete panel),
// so a tap meant for what was there before cannot land on what comes next.
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

class InputHold : public st::Component {
  public:
    float seconds = 0.4f;
    // A cover for scene changes: at the run's first scene there is nothing to cover, so it hides at once.
    bool onSceneChangeOnly = false;
    bool hideAfter = false;  // hide the object once the hold ends
    // And on until no finger has come down for this long: taps as quick as a finger goes, meant for what
    // was there before, run out before the fingers reach what came.
    float quiet = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Let();
    bool holding() const { return holding_; }
    static void Register();

  private:
    bool holding_ = false;
    unsigned downs_ = 0;
    double lastDown_ = 0;
};

// Plays the old screen out before the next one loads: when a scene is asked for, the cover fades up over
// this one with fingers held, and only then does the change go ahead (the next screen's cover fades it in).
class ScreenExit : public st::Component {
  public:
    st::Ref<st::Object> cover;
    std::string state = "Out";  // the cover's animation state for the way out
    float seconds = 0.15f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Go();
    bool leaving() const { return leaving_; }
    static void Register();

  private:
    bool leaving_ = false;
    bool holdingScene_ = false;
    bool watching_ = false;
};
