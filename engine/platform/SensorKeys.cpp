#include "engine/platform/SensorKeys.h"

#include <algorithm>

#include "engine/draw/DrawList.h"

namespace st {

namespace {
constexpr DeviceOrientation kTurns[] = {DeviceOrientation::Portrait,      DeviceOrientation::PortraitUpsideDown,
                                        DeviceOrientation::LandscapeLeft, DeviceOrientation::LandscapeRight,
                                        DeviceOrientation::FaceUp,        DeviceOrientation::FaceDown};
constexpr Key kNums[] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5, Key::Num6};
}  // namespace

void SensorKeys::Turn(Input& in, int index) {
    if (index < 0 || index > 5) return;
    in.SetOrientation(kTurns[index]);
    in.SetAcceleration(GravityFor(kTurns[index]));
    badge_ = kTurns[index];
    in.KeyDown(kNums[index]);
}

void SensorKeys::Shake(Input& in) {
    if (frame_ < 0) rest_ = in.acceleration();
    frame_ = 0;
    in.KeyDown(Key::S);
}

void SensorKeys::Step(Input& in) {
    if (frame_ < 0) return;
    if (frame_ < kJoltFrames) {
        in.SetAcceleration({rest_.x + kJolt[frame_], rest_.y, rest_.z});
        ++frame_;
    } else {
        in.SetAcceleration(rest_);
        frame_ = -1;
    }
}

void SensorKeys::AddBadge(DrawList& list, float uiScale) const {
    if (badge_ == DeviceOrientation::Unknown) return;
    float h = std::max(18.f, 28 * uiScale);
    Vec2 lo{6, 6}, size{h * 7.5f, h * 1.3f};
    list.AddQuad(lo, lo + size, {0, 0, 0, 0.55f});
    list.AddText(OrientationName(badge_), lo, size, h * 0.8f, TextAlign::Center, false, {1, 1, 1, 1});
}

}  // namespace st
