#pragma once
// Keys that stand in for a phone's sensors on a computer: 1 to 6 turn the phone, S shakes it. The desktop
// and the web platform share it, and replays shake the same way.
#include "engine/core/Input.h"

namespace st {

class DrawList;

class SensorKeys {
public:
    static constexpr float kJolt[] = {2.5f, -2.5f, 2.5f, -2.5f};  // g along x, one a frame
    static constexpr int kJoltFrames = 4;

    // Turns the phone to orientation `index`, 0 to 5 for keys 1 to 6, with its gravity and its badge.
    void Turn(Input& in, int index);
    // Starts a jolt; a shake during a shake keeps the first resting value.
    void Shake(Input& in);
    // Once a frame before the engine's frame: the next jolt of a shake in progress, then rest again.
    void Step(Input& in);
    bool shaking() const { return frame_ >= 0; }
    // Real sensors took over: no badge.
    void ClearBadge() { badge_ = DeviceOrientation::Unknown; }
    DeviceOrientation badge() const { return badge_; }
    // The badge naming the orientation, in the bottom-left corner.
    void AddBadge(DrawList& list, float uiScale) const;

private:
    int frame_ = -1;
    Vec3 rest_;
    DeviceOrientation badge_ = DeviceOrientation::Unknown;
};

}  // namespace st
