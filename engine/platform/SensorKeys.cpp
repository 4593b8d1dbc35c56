/*
 * Feeds made-up orientation and acceleration into the engine's input and draws a badge of the
 * current pose. Turn sets a lasting pose at once, while Shake only arms a jolt that Step plays
 * out, one value per call, so Step has to run every frame. The two share frame_: negative means
 * idle, otherwise it indexes the next jolt value.
 */
#include "engine/platform/SensorKeys.h"

#include <algorithm>

#include "engine/draw/DrawList.h"

namespace st {

namespace {
constexpr DeviceOrientation kTurns[] = {DeviceOrientation::Portrait,      DeviceOrientation::PortraitUpsideDown,
                                        DeviceOrientation::LandscapeLeft, DeviceOrientation::LandscapeRight,
                                        DeviceOrientation::FaceUp,        DeviceOrientation::FaceDown};
// Parallel to kTurns: Turn uses one index for both, so they must keep the same length and order.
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
    // Read only when idle: mid-shake the input holds a jolted value, which would then be restored
    // as the resting one.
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
        // The fifth Step after a Shake lands here; until then shaking() stays true, even with all
        // four jolts played.
        in.SetAcceleration(rest_);
        frame_ = -1;
    }
}

void SensorKeys::AddBadge(DrawList& list, float uiScale) const {
    if (badge_ == DeviceOrientation::Unknown) return;
    // The emulated phone's own indicator: a small phone drawn the way it is held, with its name.
    const Color ink{0.176f, 0.165f, 0.29f, 0.88f}, body{0.85f, 0.83f, 0.93f, 1}, screen{0.56f, 0.83f, 1, 1},
        cream{1, 0.957f, 0.878f, 1};
    float h = std::max(18.f, 28 * uiScale);
    Vec2 lo{6, 6}, size{h * 8.2f, h * 1.6f};
    list.AddQuad(lo, lo + size, ink);
    list.AddQuad({lo.x, lo.y + size.y - 2}, lo + size, {1, 1, 1, 0.2f});
    // The phone: long side up for portrait, across for landscape; its speaker marks the top.
    bool across = badge_ == DeviceOrientation::LandscapeLeft || badge_ == DeviceOrientation::LandscapeRight;
    float l = h * 1.2f, w = h * 0.68f;
    Vec2 c{lo.x + h * 0.95f, lo.y + size.y * 0.5f};
    Vec2 half = across ? Vec2{l * 0.5f, w * 0.5f} : Vec2{w * 0.5f, l * 0.5f};
    list.AddQuad(c - half, c + half, body);
    float m = h * 0.1f;
    bool faceDown = badge_ == DeviceOrientation::FaceDown;
    if (!faceDown) list.AddQuad(c - half + Vec2{m, m}, c + half - Vec2{m, m}, screen);
    Vec2 top;  // where the speaker sits
    switch (badge_) {
        case DeviceOrientation::PortraitUpsideDown: top = {0, -1}; break;
        case DeviceOrientation::LandscapeLeft: top = {-1, 0}; break;
        case DeviceOrientation::LandscapeRight: top = {1, 0}; break;
        default: top = {0, 1}; break;
    }
    // Half a margin inside the edge, so the strip fills the border beside the screen: at h = 28, m
    // is 2.8 and a portrait speaker sits 16.8 - 1.4 = 15.4 above c.
    Vec2 spk = c + Vec2{top.x * (half.x - m * 0.5f), top.y * (half.y - m * 0.5f)};
    Vec2 spkHalf = top.x != 0 ? Vec2{m * 0.5f, w * 0.18f} : Vec2{w * 0.18f, m * 0.5f};
    list.AddQuad(spk - spkHalf, spk + spkHalf, ink);
    if (faceDown) list.AddQuad(c + Vec2{-m, half.y - 4 * m}, c + Vec2{m, half.y - 2 * m}, ink);  // the camera
    Vec2 textLo{lo.x + h * 1.8f, lo.y};
    // Starting 1.8 h in and 1.9 h narrower than the band, the text leaves 0.1 h free on the right.
    list.AddText(OrientationName(badge_), textLo, {size.x - h * 1.9f, size.y}, h * 0.8f, TextAlign::Left, false, cream);
}

}  // namespace st
