#include "levels/LevelScript_42.h"

#include <algorithm>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void LevelScript_42::Update() {
    const st::Input& in = engine().input();
    if (in.pointerPressed()) samples_.clear();
    // The release frame counts too: a quick flick's last moves often arrive with the finger's lift.
    if (!in.pointerHeld() && !in.pointerReleased()) {
        samples_.clear();
        return;
    }
    st::Vec2 screen = engine().screenSize();
    st::Vec2 p = in.pointerPosition();
    double now = engine().time();
    samples_.push_back({now, {screen.x > 0 ? p.x / screen.x : 0, screen.y > 0 ? p.y / screen.y : 0}});
    // Keep one sample at or before the window's start, so the span is a whole window once there is one.
    while (samples_.size() > 2 && samples_[1].time <= now - kWindow) samples_.pop_front();
    Judge();
    if (in.pointerReleased()) samples_.clear();
}

void LevelScript_42::Judge() {
    st::Object* picked = play::Picked();
    // Watched from the press on, so the speed always starts from that press.
    if (!play::Playing() || !picked || !_objectDone || picked->name != _objectDone->name) return;
    const Sample& from = samples_.front();
    double span = std::max(samples_.back().time - from.time, kShortest);
    if (st::Vec2::Distance(samples_.back().at, from.at) / span > 1) play::Verdict(true);
}

void LevelScript_42::Register() {
    ST_REGISTER(LevelScript_42, _objectDone);
}
