#pragma once
// A bird that drums on a trunk: every `period` seconds it gives `beats` quick pecks within `seconds`, each
// a nod of its head forward and back, so the rhythm a level asks for is there to be seen. A tap on it
// starts a round at once (unless one is under way). Timed in play seconds, so it looks alike at any frame
// rate.
#include "engine/core/Engine.h"

class Drumming : public st::Component {
  public:
    int beats = 4;
    float seconds = 0.6f;  // from the first peck's start to the last one's end
    float period = 3;      // from the start of one round to the next
    float degrees = 18;    // each nod, towards the trunk
    float firstAfter = 1;  // seconds to the first round

    void Start() override;
    void Update() override;
    // The peck under way now (0 .. beats - 1), or -1 between rounds.
    int beat() const;
    static void Register();

  private:
    double t_ = 0;  // time into the current period, negative before the first round
    float restZ_ = 0;
};
