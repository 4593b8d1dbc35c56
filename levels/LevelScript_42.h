#pragma once
// Won the moment the object is dragged faster than one screen a second: a flick, not a carry. The speed is
// the pointer's, in screen widths and heights per second, so a slow drag never wins however far it goes.
// It is measured over the last tenth of a second rather than one frame: touch reports come at their own
// rate, so at 120 frames a second, or when two reports land in one frame, a single frame's move reads
// double, and a slow carry would pass for a flick.
#include <deque>

#include "engine/core/Engine.h"

class LevelScript_42 : public st::Component {
  public:
    static constexpr double kWindow = 0.1;     // seconds of movement a speed is taken over
    static constexpr double kShortest = 0.05;  // just after the press, a shorter span counts as this long

    st::Ref<st::Object> _objectDone;

    void Update() override;
    static void Register();

  private:
    void Judge();

    struct Sample {
        double time;
        st::Vec2 at;  // in screen sizes
    };
    std::deque<Sample> samples_;  // since the press, the oldest at most one window old
};
