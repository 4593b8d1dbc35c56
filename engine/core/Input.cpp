/*
 * Gathers raw input events between frames and turns them into one snapshot per frame, and converts
 * device orientations to and from gravity vectors and names. The finger calls only edit fingers_;
 * BeginFrame then walks that list once, gives each reportable finger a phase, follows the primary
 * pointer and swaps in the queued keys and text. Events must therefore arrive before the
 * BeginFrame that is to show them.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cmath>

namespace st {

Vec3 GravityFor(DeviceOrientation o) {
    switch (o) {
        case DeviceOrientation::PortraitUpsideDown: return {0, 1, 0};
        case DeviceOrientation::LandscapeLeft: return {-1, 0, 0};
        case DeviceOrientation::LandscapeRight: return {1, 0, 0};
        case DeviceOrientation::FaceUp: return {0, 0, -1};
        case DeviceOrientation::FaceDown: return {0, 0, 1};
        default: return {0, -1, 0};
    }
}

// The axis with the largest magnitude decides and its sign picks the side; ties go to z, then y.
// So (-0.7, -0.6, 0.1) gives LandscapeLeft, while (0.5, -0.5, 0) gives Portrait.
DeviceOrientation OrientationFromGravity(Vec3 g) {
    float ax = std::fabs(g.x), ay = std::fabs(g.y), az = std::fabs(g.z);
    if (ax < 0.2f && ay < 0.2f && az < 0.2f) return DeviceOrientation::Unknown;  // free fall or a jolt
    if (az >= ax && az >= ay) return g.z < 0 ? DeviceOrientation::FaceUp : DeviceOrientation::FaceDown;
    if (ay >= ax) return g.y < 0 ? DeviceOrientation::Portrait : DeviceOrientation::PortraitUpsideDown;
    return g.x < 0 ? DeviceOrientation::LandscapeLeft : DeviceOrientation::LandscapeRight;
}

namespace {
// Must keep the order of the DeviceOrientation enumerators, whose values serve as indices here.
constexpr const char* kOrientationNames[] = {"Unknown",        "Portrait", "PortraitUpsideDown", "LandscapeLeft",
                                             "LandscapeRight", "FaceUp",   "FaceDown"};
}

const char* OrientationName(DeviceOrientation o) { return kOrientationNames[static_cast<int>(o)]; }

// Matching is exact, case included. "Unknown" parses as a success, and `out` keeps its value when
// nothing matches.
bool ParseOrientation(const std::string& name, DeviceOrientation& out) {
    for (int i = 0; i < 7; ++i)
        if (name == kOrientationNames[i]) {
            out = static_cast<DeviceOrientation>(i);
            return true;
        }
    return false;
}

void Input::FingerDown(int id, Vec2 p) {
    for (auto& f : fingers_)
        if (f.id == id && !f.up) {  // a repeated down without an up: treat as a move
            f.pos = p;
            return;
        }
    fingers_.push_back({id, p, p});
    ++downs_;
}

void Input::FingerMove(int id, Vec2 p) {
    for (auto& f : fingers_)
        if (f.id == id && !f.up) f.pos = p;
}

// Only marks the finger: it stays listed so that BeginFrame can report its last touch before
// erasing it.
void Input::FingerUp(int id, bool canceled) {
    for (auto& f : fingers_)
        if (f.id == id && !f.up) {
            f.up = true;
            f.canceled = canceled;
        }
}

// Raises no release for a pointer that was down. Holds and queued scroll, keys and text are kept.
void Input::Reset() {
    fingers_.clear();
    touches_.clear();
    pressed_ = held_ = released_ = false;
    primary_ = -1;
}

void Input::BeginFrame() {
    // Fingers listed as ended last frame leave now.
    touches_.clear();
    pressed_ = released_ = false;
    if (holds_ > 0) {
        for (Finger& f : fingers_) f.swallowed = true;
        primary_ = -1;  // a finger held across the start of a hold is dropped, not released
    }
    // Taken before the loop clears isNew. A finger already reported, even one ending now, keeps a
    // new touch from becoming primary, so a second finger never takes over the pointer.
    bool anyDown = std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.isNew && !f.swallowed; });
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& f = *it;
        if (f.swallowed) {
            // Stays listed without a touch until its up arrives, even if the hold has ended by
            // then.
            it = f.up ? fingers_.erase(it) : it + 1;
            continue;
        }
        Touch t{f.id, f.pos, f.pos - f.lastPos, TouchPhase::Stationary};
        if (f.isNew) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = {};
            f.isNew = false;  // an up in the same gap is reported next frame
        } else if (f.up) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        } else if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) {
            t.phase = TouchPhase::Moved;
        }
        f.lastPos = f.pos;
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (multiTouchEnabled || touches_.empty()) touches_.push_back(t);
        if (t.phase == TouchPhase::Began && !anyDown && primary_ < 0) {
            primary_ = f.id;
            pressed_ = true;
        }
        if (f.id == primary_) {
            pointerPos_ = f.pos;
            if (ended) {
                released_ = true;
                primary_ = -1;
            }
        }
        it = ended ? fingers_.erase(it) : it + 1;
    }
    held_ = primary_ >= 0;
    scroll_ = pendingScroll_;
    pendingScroll_ = 0;
    // The swap hands over the queue and the clear drops last frame's keys, so each press shows for
    // one frame.
    keys_.swap(pendingKeys_);
    pendingKeys_.clear();
    text_.swap(pendingText_);
    pendingText_.clear();
}

DeviceOrientation Input::orientation() const {
    return reportedOrientation_ != DeviceOrientation::Unknown ? reportedOrientation_ : OrientationFromGravity(acceleration_);
}

bool Input::KeyPressed(Key k) const { return std::find(keys_.begin(), keys_.end(), k) != keys_.end(); }

}  // namespace st
