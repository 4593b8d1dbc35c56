#pragma once
// How long a finger has been rubbing, in seconds of play, whatever the frame rate. A frame counts when the
// primary pointer is held and moves faster than a set speed, in screen sizes per second; a finger held
// still never counts. Touch reports can come less often than frames (a 60 Hz touch screen drawn at
// 120 fps): a move is then measured over the time since the previous one, and that whole time counts, so
// the frames between two reports are not lost. A pause longer than kBridge is a stop, not a slow move.
#include "engine/core/Input.h"
#include "engine/core/Math.h"

class RubMeter {
  public:
    static constexpr float kBridge = 0.05f;  // seconds; touch reports come at 20 Hz or faster
    // Frame times are floats: a countdown of rubbing is done this close to 0, so that rubbing exactly the
    // time asked for reaches it at every frame rate.
    static constexpr float kSlack = 1e-4f;

    // One frame: the pointer as the input shows it, the screen in pixels and the frame's time. Gives the
    // seconds of rubbing this frame adds.
    float Step(const st::Input& in, st::Vec2 screen, float dt, float minSpeed);
    // The same from the pointer's own state, for what is not an st::Input.
    float Step(bool pressed, bool held, st::Vec2 position, st::Vec2 screen, float dt, float minSpeed);

  private:
    bool down_ = false;
    st::Vec2 last_;        // the pointer at its last move (or the press)
    float sinceMove_ = 0;  // seconds since then
};
