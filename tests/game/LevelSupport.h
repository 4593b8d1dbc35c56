#pragma once
// A fixture for the tests of whole levels: opens a level template or a fixture level in the real play
// scene, finds its objects by name, taps, drags and swipes as a finger does, and plays inline replay steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Replay.h"
#include "engine/physics/Collider2D.h"
#include "mechanics/TapWobble.h"

namespace level_support {

inline st::Vec2 At(const st::Object* o) {
    return o->transform.position().xy();
}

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
    // Plays the named list of the level's replay in data/replays/, as --demo does, and checks its outcome:
    // "solve" reaches the complete panel with no wrong verdict; any other list gives one and does not win.
    void CheckReplay(const std::string& level, const std::string& list) {
        ReplayRunner run(*play.engine);
        ASSERT_TRUE(run.RunFile(std::string(SIDETHINK_DATA_DIR) + "/replays/" + level + ".json", list))
            << run.error();
        if (list == "solve") {
            EXPECT_TRUE(run.WaitForComplete(2.f));
            EXPECT_EQ(run.WrongVerdicts(), 0);
        } else {
            EXPECT_GE(run.WrongVerdicts(), 1);
            EXPECT_FALSE(run.LevelComplete());
        }
    }
    // The objects of the open level a finger can tap: those with a collider, in the template's order.
    std::vector<st::Ref<st::Object>> Tappable() {
        std::vector<st::Collider2D*> colliders;
        play.controller->_objectLevel->GetComponentsInChildren(colliders);
        std::vector<st::Ref<st::Object>> targets;
        for (auto* c : colliders) targets.push_back(&c->gameObject());
        return targets;
    }
    // The middle of an object's collider, wherever the object stands now.
    static st::Vec2 ColliderMiddle(const st::Object& o) {
        const st::Collider2D* c = o.GetComponent<st::Collider2D>();
        st::Vec2 off = c ? c->offset : st::Vec2{0, 0};
        return o.transform.TransformPoint({off.x, off.y, 0}).xy();
    }
    // Taps every tappable object of the level in turn, `each` times running, twice through, with 14 frames
    // after each tap (keypads judge a moment later); `second` runs after each tap of the second pass.
    void TapEachInTurn(int each, const std::function<void(st::Vec2)>& second = {}) {
        std::vector<st::Ref<st::Object>> targets = Tappable();
        ASSERT_GE(targets.size(), 3u);
        for (int pass = 0; pass < 2; ++pass)
            for (auto& t : targets)
                for (int k = 0; k < each && t && t->activeInHierarchy(); ++k) {
                    st::Vec2 at = ColliderMiddle(*t);
                    Tap(at);
                    play.Frames(14);
                    if (pass == 1 && second) second(at);
                }
    }
    // An object of the open level by its path below the level's root, shown or hidden (Find sees only the
    // shown ones).
    st::Object* InLevel(const char* path) {
        st::Transform* t = play.controller->_objectLevel->transform.Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->gameObject() : nullptr;
    }
    // Is it on show?
    bool ShownInLevel(const char* path) {
        st::Object* o = InLevel(path);
        return o && o->activeInHierarchy();
    }
    // Taps each decoy in the middle of its collider: it rocks, and is left to settle before the next.
    void ExpectEachRocksOnATap(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            SCOPED_TRACE(name);
            st::Object* o = Named(name);
            ASSERT_NE(o, nullptr);
            Tap(ColliderMiddle(*o));
            play.Frames(1);
            auto* wobble = o->GetComponent<TapWobble>();
            ASSERT_NE(wobble, nullptr);
            EXPECT_TRUE(wobble->wobbling());
            play.Frames(40);
        }
    }
    int wrong() const { return play.controller->wrongVerdicts; }
    bool won() const { return play.controller->_checkComplete; }
};

// A level played at a chosen frame rate, one finger, in play seconds: a gesture timed at several rates must
// give the same result at the same moment.
struct TimedFixture : LevelFixture {
    float dt = 1.f / 60;
    long frame = 0;  // frames played since the gesture's clock was set

    void Use(int fps) {
        dt = 1.f / static_cast<float>(fps);
        frame = 0;
    }
    int FramesIn(double seconds) const { return static_cast<int>(std::lround(seconds / dt)); }
    void Frame() {
        play.engine->Frame(dt);
        ++frame;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Wait(double seconds) { Frames(FramesIn(seconds)); }
    void Down(st::Vec2 w) {
        play.engine->input().FingerDown(0, Screen(w));
        Frame();
    }
    void Up() {
        play.engine->input().FingerUp(0);
        Frame();
    }
    void Tap(st::Vec2 w) {
        Down(w);
        Up();
    }
    void Tap(const char* name) { Tap(At(Named(name))); }
    template <class T>
    T* Script() {
        T* s = play.engine->FindObjectOfType<T>();
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Opens a fixture level after changing its template (fields, colours) as `edit` says.
    void OpenEdited(const char* file, const std::function<void(st::Object& root)>& edit) {
        play.Reset();
        play.Load({file});
        edit(*play.controller->_ArrLevel[0]);
        play.Frames(2);
    }
};

}  // namespace level_support
