#pragma once
// Shared set-up for tests of the application shell: a fresh engine with the real scenes, headless.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameClasses.h"
#include "app/Replay.h"
#include "engine/ads/AdsConfig.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "shell/AdsManager.h"

namespace shell_support {

struct Shell {
    std::unique_ptr<st::Engine> engine;

    explicit Shell(st::EngineOptions options = {}) { Reset(options); }
    // A new run of the application: the old engine leaves first, so its singletons count as absent.
    void Reset(st::EngineOptions options = {}) {
        RegisterGameClasses();
        engine.reset();
        st::AdsConfig::networkOverride.clear();
        AdsManager::numLevelShow = 1;
        engine = std::make_unique<st::Engine>(options);
    }
    st::SettingsStore& store() { return engine->settings(); }
    const std::vector<std::string>& played() { return engine->audio().played(); }
    int Played(const std::string& clip) {
        int n = 0;
        for (auto& p : played()) n += p == clip;
        return n;
    }
    void Load(const std::string& scene) { ASSERT_TRUE(engine->LoadSceneNow(scene)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(ReplayRunner::kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // Frames until an asked-for scene is in (the old screen plays its way out first), then one more
    // for its first frame.
    void SceneIn() {
        for (int i = 0; i < 120 && engine->sceneAsked(); ++i) Frames(1);
        Frames(1);
    }
    // Runs replay steps, e.g. R"([{"click": "BtnSettings"}])".
    void Run(const char* steps) {
        ReplayRunner run(*engine);
        ASSERT_TRUE(run.Run(nlohmann::json::parse(steps))) << run.error() << " in " << steps;
    }
    bool Shown(const std::string& name) const { return engine->Find(name) != nullptr; }
    int Count(const std::string& name) const {
        int n = 0;
        engine->ForEachObject([&](st::Object& o) { n += o.name == name && !o.isDestroyed(); });
        return n;
    }
};

}  // namespace shell_support
