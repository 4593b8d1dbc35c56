#pragma once
// A picture that is not the answer rocks for a moment when it is tapped, so a decoy answers a finger and
// never reads as broken. A drag across it does nothing.
#include "engine/core/Engine.h"

class TapWobble : public st::Component {
  public:
    float degrees = 9;  // the first swing; it dies away over `seconds`
    float seconds = 0.4f;
    float hz = 6;

    void Update() override;
    bool wobbling() const { return t_ >= 0; }
    static void Register();

  private:
    float t_ = -1;  // time into the wobble, negative while still
    float baseZ_ = 0;
};
