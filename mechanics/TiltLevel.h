#pragma once
// What the levels played by moving the phone share: once the level is won, or once their own verdict is
// given, they stand still; they read how the phone is held; their verdicts are given at the origin; and
// what moves by itself slides a fifth of the remaining way each tick.
#include "engine/core/Engine.h"
#include "engine/core/Input.h"

class TiltLevel : public st::Component {
  public:
    static constexpr float kSlide = 0.2f;
    // Read from gravity alone, the phone counts as held only while it reads about 1 g: a shake passes
    // through every orientation at 2 g and more, and a falling phone reads next to nothing.
    static constexpr float kSteadyG = 0.3f;

    bool checkDone() const { return _checkDone; }

  protected:
    // The level is still played and this level's verdict does not stand.
    bool Playing() const;
    // The phone is held so: as the platform reports it, or else as gravity reads it while steady.
    bool Held(st::DeviceOrientation o) const;
    // Gives the verdict at the origin and stops the level until `_checkDone` is cleared.
    void Verdict(bool right);
    // One tick of sliding `o` towards `p`; z becomes 0.
    static void SlideTowards(st::Object& o, st::Vec2 p);

    bool _checkDone = false;
};
