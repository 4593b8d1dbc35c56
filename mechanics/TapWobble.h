#pragma once
// A picture that is not the answer rocks for a moment and clicks when it is tapped, so a decoy answers a
// finger and never reads as broken, with no wrong verdict and nothing spent. A drag across it does nothing.
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

class TapWobble : public st::Component {
  public:
    float degrees = 9;  // the first swing; it dies away over `seconds`
    float seconds = 0.4f;
    float hz = 6;
    const st::AudioClip* clip = nullptr;  // its own sound; the click when none

    void Update() override;
    bool wobbling() const { return t_ >= 0; }
    static void Register();

  private:
    float t_ = -1;  // time into the wobble, negative while still
    float baseZ_ = 0;
};
