#pragma once
// Fingers on world points and replays of inline step lists, for the mini-game tests.
#include <string>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "app/Replay.h"

namespace minigame_support {

using testing_support::PlayScene;

// Fingers by id on world points; each call runs one frame unless it says otherwise.
struct Fingers {
    PlayScene& play;
    st::Vec2 Screen(st::Vec2 w) const { return testing_support::Tapper{play}.Screen(w); }
    void Down(int id, st::Vec2 w, bool frame = true) {
        play.engine->input().FingerDown(id, Screen(w));
        if (frame) play.Frames(1);
    }
    void Move(int id, st::Vec2 w, bool frame = true) {
        play.engine->input().FingerMove(id, Screen(w));
        if (frame) play.Frames(1);
    }
    void Up(int id, bool frame = true) {
        play.engine->input().FingerUp(id);
        if (frame) play.Frames(1);
    }
    void Tap(st::Vec2 w) { testing_support::Tapper{play}.At(w); }
    // Press at `from`, move there in `steps` frames, release.
    void Drag(st::Vec2 from, st::Vec2 to, int steps = 10) {
        Down(0, from);
        for (int i = 1; i <= steps; ++i) Move(0, from + (to - from) * (static_cast<float>(i) / steps));
        Up(0);
    }
};

inline st::Vec2 Xy(const st::Object* o) { return o->transform.position().xy(); }

// Takes the level down within the scene, as a restart of the level would, and lets the frame end.
inline void TakeTheLevelDown(PlayScene& play) {
    play.engine->Destroy(play.controller->_objectLevel.get());
    play.Frames(1);
}

// Plays a step list written as JSON text through the runner that --demo uses.
inline testing::AssertionResult Replay(PlayScene& play, const nlohmann::json& steps) {
    ReplayRunner run(*play.engine);
    if (!run.Run(steps)) return testing::AssertionFailure() << run.error();
    return testing::AssertionSuccess();
}

}  // namespace minigame_support
