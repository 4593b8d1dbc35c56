#pragma once
// The per-frame input snapshot. Platforms report raw events between frames (fingers, wheel, sensors, keys);
// BeginFrame turns them into this frame's view: touches with phases, the primary pointer, the wheel.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace st {

// Finger ids every source of input agrees on: the mouse (and a replay's finger), the second finger a right
// click or a replay's "pin" holds down, and real touches from 100 up. Ids in between are a replay's
// multi-finger taps.
constexpr int kMouseFinger = 0;
constexpr int kPinnedFinger = 9;
constexpr int kTouchFingerBase = 100;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

enum class Key { Unknown, Escape, Backspace, Return, F3, F11, S, Num1, Num2, Num3, Num4, Num5, Num6 };

// Gravity in g as the phone reads it in each orientation (upright portrait at rest reads (0, -1, 0)).
Vec3 GravityFor(DeviceOrientation o);
DeviceOrientation OrientationFromGravity(Vec3 g);
const char* OrientationName(DeviceOrientation o);
bool ParseOrientation(const std::string& name, DeviceOrientation& out);

class Input {
public:
    // ---- platform side: events since the last frame ----
    void FingerDown(int id, Vec2 screenPos);
    void FingerMove(int id, Vec2 screenPos);
    void FingerUp(int id, bool canceled = false);
    void AddScroll(float amount) { pendingScroll_ += amount; }
    void SetAcceleration(Vec3 g) { acceleration_ = g; }
    // Unknown means: derive it from gravity.
    void SetOrientation(DeviceOrientation o) { reportedOrientation_ = o; }
    void KeyDown(Key k) { pendingKeys_.push_back(k); }
    void AddText(const std::string& utf8) { pendingText_ += utf8; }
    // Builds this frame's snapshot from the events.
    void BeginFrame();
    // Forgets every finger (a lost window focus, a scene reset in tests).
    void Reset();

    // ---- game side ----
    bool pointerPressed() const { return pressed_; }    // the primary pointer went down this frame
    bool pointerHeld() const { return held_; }          // it is down (including the press frame)
    bool pointerReleased() const { return released_; }  // it came up this frame
    Vec2 pointerPosition() const { return pointerPos_; }
    int primaryFingerId() const { return primary_; }    // -1 when no primary pointer
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    float scroll() const { return scroll_; }
    Vec3 acceleration() const { return acceleration_; }
    DeviceOrientation orientation() const;
    // The platform names the orientation itself (a turn key, the system); otherwise it is read from gravity.
    bool orientationReported() const { return reportedOrientation_ != DeviceOrientation::Unknown; }
    bool KeyPressed(Key k) const;
    const std::string& text() const { return text_; }
    bool multiTouchEnabled = true;
    // Fingers play on this screen. False on a computer, where a mouse and keys stand in for them: the
    // tips then speak of those. A platform sets it at start, and a real finger makes it true.
    bool touchScreen = true;
    // While any hold is on (a screen coming in), fingers are tracked but reported to nobody, and a finger
    // that touched during a hold stays unreported until it is lifted: a double tap cannot reach the
    // screen that the first tap opened.
    void Hold() { ++holds_; }
    void Release() { holds_ = holds_ > 0 ? holds_ - 1 : 0; }
    bool held() const { return holds_ > 0; }
    // Fingers that have come down so far, held or not: a hold can wait for a burst of taps to end.
    unsigned fingerDowns() const { return downs_; }
    // A text field has the keyboard: platforms then leave the keys that stand in for sensors to the text.
    // The UI answers through the hook (the runtime wires it); without one nothing has the keyboard.
    std::function<bool()> typingQuery;
    bool typing() const { return typingQuery && typingQuery(); }

private:
    struct Finger {
        int id;
        Vec2 pos, lastPos;
        bool isNew = true;
        bool up = false;
        bool canceled = false;
        bool swallowed = false;  // touched during a hold
    };
    std::vector<Finger> fingers_;  // oldest first
    std::vector<Touch> touches_;
    bool pressed_ = false, held_ = false, released_ = false;
    Vec2 pointerPos_;
    int primary_ = -1;
    int holds_ = 0;
    unsigned downs_ = 0;
    float pendingScroll_ = 0, scroll_ = 0;
    Vec3 acceleration_{0, -1, 0};
    DeviceOrientation reportedOrientation_ = DeviceOrientation::Unknown;
    std::vector<Key> pendingKeys_, keys_;
    std::string pendingText_, text_;
};

}  // namespace st
