#pragma once
// A fixture for the tests of whole levels: opens a level template or a fixture level in the real play
// scene, finds its objects by name, taps, drags and swipes as a finger does, and plays inline replay steps.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "app/Replay.h"

namespace level_support {

inline st::Vec2 At(const st::Object* o) { return o->transform.position().xy(); }

struct LevelFixture : ::testing::Test {
    testing_support::PlayScene play;
    // A level template of the game, by name, as the only level of the list.
    void Open(const char* level) {
        play.Reset();
        play.LoadTemplates({level});
        play.Frames(2);
    }
    // A level under tests/fixtures/.
    void OpenFixture(const char* file) {
        play.Reset();
        play.Load({file});
        play.Frames(2);
    }
    st::Object* Named(const char* name) {
        st::Object* o = play.engine->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    st::Vec2 Screen(st::Vec2 w) const {
        st::Vec3 s = play.engine->camera().WorldToScreenPoint({w.x, w.y, 0});
        return {s.x, s.y};
    }
    void Tap(st::Vec2 w) { testing_support::WorldFinger{play}.Tap(w); }
    // Presses at `from`, moves to `to` in `frames` even steps, one a frame, and lets go.
    void Drag(st::Vec2 from, st::Vec2 to, int frames = 20) {
        testing_support::WorldFinger f{play};
        f.Down(from);
        for (int i = 1; i <= frames; ++i)
            f.Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        f.Up();
    }
    // Presses on the middle of an object and drags it to `to` in four steps: it follows exactly, since the
    // press was on its own position.
    void DragTo(st::Object* o, st::Vec2 to) { Drag(At(o), to, 4); }
    // Holds the finger on `from` and moves it through `path`, a twentieth of a unit a frame, then lets go
    // unless told not to.
    void DragThrough(st::Vec2 from, const std::vector<st::Vec2>& path, bool release = true) {
        testing_support::WorldFinger f{play};
        f.Down(from);
        st::Vec2 at = from;
        for (st::Vec2 to : path) {
            int steps = std::max(1, static_cast<int>(st::Vec2::Distance(at, to) / 0.05f));
            for (int i = 1; i <= steps; ++i)
                f.Move(at + (to - at) * (static_cast<float>(i) / static_cast<float>(steps)));
            at = to;
        }
        if (release) f.Up();
    }
    // A finger that goes down at a world point, stays `still` frames, then moves at `perSecond` screen widths
    // and heights a second for `frames` frames; it stays down unless `release`.
    void Swipe(st::Vec2 from, st::Vec2 perSecond, int frames, bool release = true, int still = 0) {
        st::Input& in = play.engine->input();
        st::Vec2 p = Screen(from);
        st::Vec2 size = play.engine->screenSize();
        in.FingerDown(0, p);
        play.Frames(1 + still);
        for (int i = 0; i < frames; ++i) {
            p = p + st::Vec2{perSecond.x * size.x, perSecond.y * size.y} * (1.f / 60.f);
            in.FingerMove(0, p);
            play.Frames(1);
        }
        if (!release) return;
        in.FingerUp(0);
        play.Frames(1);
    }
    bool Run(const std::string& steps) {
        ReplayRunner run(*play.engine);
        bool ok = run.Run(nlohmann::json::parse(steps));
        EXPECT_TRUE(ok) << run.error();
        return ok;
    }
    int wrong() const { return play.controller->wrongVerdicts; }
    bool won() const { return play.controller->_checkComplete; }
};

}  // namespace level_support
