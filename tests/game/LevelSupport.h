#pragma once
// A fixture for the tests of whole levels: opens a level template or a fixture level in the real play
// scene, finds its objects by name and plays inline replay steps.
#include <string>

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
