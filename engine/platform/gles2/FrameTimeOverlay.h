#pragma once
// The frame-time readout: a smoothed frame time shown in red as "12.3 ms (81 fps)" in a screen-wide
// label whose corner sits at (0, screen height - 200).
#include <string>

#include "engine/core/Math.h"

namespace st {

class DrawList;

class FrameTimeOverlay {
  public:
    bool shown = false;

    // Once per frame tick with that frame's delta time.
    void Tick(float deltaTime);
    float smoothed() const { return smoothed_; }
    const std::string& text() const { return text_; }

    // The label's rectangle and font size for a screen.
    static void Rect(Vec2 screen, Vec2& min, Vec2& size, float& fontSize);
    void AddTo(DrawList& list) const;

  private:
    float smoothed_ = 0;
    std::string text_;
};

}  // namespace st
