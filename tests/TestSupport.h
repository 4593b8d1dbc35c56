#pragma once
// Shared set-up for tests that run the real play scene headless.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/GameClasses.h"
#include "core/FileControl.h"
#include "core/GameControllers.h"
#include "core/UiControllers.h"
#include "engine/core/Engine.h"
#include "engine/data/Content.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/SettingsStore.h"

namespace testing_support {

inline std::string Fixture(const std::string& rel) { return std::string(SIDETHINK_TEST_DIR) + "/fixtures/" + rel; }

// A fresh folder under the system's temporary folder, removed with the object. The process id keeps
// tests that ctest runs side by side out of each other's files.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        static int made = 0;
        path = std::filesystem::temp_directory_path() /
               ("sidethink-test-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// The play scene with its level list replaced by fixture templates, before the first frame.
struct PlayScene {
    std::unique_ptr<st::Engine> engine;
    GameControllers* controller = nullptr;
    UiControllers* ui = nullptr;

    explicit PlayScene(st::EngineOptions options = {}) { Reset(options); }
    // A new engine in place of the old one, which leaves first so its singletons count as absent.
    void Reset(st::EngineOptions options = {}) {
        RegisterGameClasses();
        engine.reset();
        engine = std::make_unique<st::Engine>(options);
    }
    // Loads "GamePlay"; `levels` are fixture files under tests/fixtures/.
    void Load(const std::vector<std::string>& levels = {}, int levelPlay = 0) {
        engine->settings().SetInt("levelPlay", levelPlay);
        ASSERT_TRUE(engine->LoadSceneNow("GamePlay"));
        controller = GameControllers::Instance.get();
        ui = UiControllers::Instance.get();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(ui, nullptr);
        if (!levels.empty()) {
            controller->_ArrLevel.clear();
            for (auto& l : levels) controller->_ArrLevel.push_back(engine->content().LoadFile(Fixture(l))[0]);
        }
    }
    // Loads "GamePlay" with the level templates named (wherever they stand in the level list) as its list.
    void LoadTemplates(const std::vector<std::string>& names) {
        engine->settings().SetInt("levelPlay", 0);
        ASSERT_TRUE(engine->LoadSceneNow("GamePlay"));
        controller = GameControllers::Instance.get();
        ui = UiControllers::Instance.get();
        ASSERT_TRUE(controller && ui);
        controller->_ArrLevel.clear();
        for (auto& n : names) {
            st::Object* t = engine->content().Template(n);
            ASSERT_NE(t, nullptr) << n;
            controller->_ArrLevel.push_back(t);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.f / 60.f);
    }
    // Frames until an asked-for scene is in (the old screen plays its way out first), then one more
    // for its first frame.
    void SceneIn() {
        for (int i = 0; i < 120 && engine->sceneAsked(); ++i) Frames(1);
        Frames(1);
    }
    bool Shown(const st::Ref<st::Object>& o) const { return o && o->activeInHierarchy(); }
    int Count(const std::string& name) const {
        int n = 0;
        engine->ForEachObject([&](st::Object& o) { n += o.name == name && !o.isDestroyed(); });
        return n;
    }
};

// One finger of the play scene, aimed at world points or at the middle of an object's picture wherever it
// stands now (shuffles move answers about); each step runs one frame unless told not to.
struct WorldFinger {
    PlayScene& play;
    int id = 0;
    st::Vec2 Screen(st::Vec2 w) const {
        st::Vec3 s = play.engine->camera().WorldToScreenPoint({w.x, w.y, 0});
        return {s.x, s.y};
    }
    void Down(st::Vec2 w, bool frame = true) {
        play.engine->input().FingerDown(id, Screen(w));
        if (frame) play.Frames(1);
    }
    void Move(st::Vec2 w, bool frame = true) {
        play.engine->input().FingerMove(id, Screen(w));
        if (frame) play.Frames(1);
    }
    void Up(bool frame = true) {
        play.engine->input().FingerUp(id);
        if (frame) play.Frames(1);
    }
    void Tap(st::Vec2 w) {
        Down(w);
        Up();
    }
    void At(st::Vec2 w) { Tap(w); }
    void On(const std::string& name) {
        st::Object* o = play.engine->Find(name);
        ASSERT_NE(o, nullptr) << name;
        auto* sprite = o->GetComponent<st::SpriteRenderer>();
        Tap(sprite && sprite->sprite ? sprite->bounds().center() : o->transform.position().xy());
    }
    // One tap per letter, each letter an object's name.
    void Word(const std::string& names) {
        for (char n : names) On(std::string(1, n));
    }
};

using Tapper = WorldFinger;

}  // namespace testing_support
