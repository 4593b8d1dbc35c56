// One headless frame of the heavier levels while they are played, against a floor timed in the same run:
// a frame of level 1, five pictures and nothing moving.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/GameClasses.h"
#include "core/GameControllers.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/Content.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Played {
    st::Engine engine;
    GameControllers* controller = nullptr;

    // The play scene with `level` as its one level, a second in, a finger held on `hold` if given.
    Played(const char* level, const char* hold) {
        RegisterGameClasses();
        st::Random::Seed(1);
        engine.LoadSceneNow("GamePlay");
        controller = GameControllers::Instance.get();
        st::Object* t = engine.content().Template(level);
        if (!t) return;
        controller->_ArrLevel = {t};
        for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
        if (st::Object* o = hold ? engine.Find(hold) : nullptr) {
            st::Vec3 s = engine.camera().WorldToScreenPoint(o->transform.position());
            engine.input().FingerDown(0, {s.x, s.y});
            engine.Frame(kFrame);
        }
    }
    bool ready() const { return controller && !controller->_ArrLevel.empty(); }
};

double MicrosPerFrame(st::Engine& engine, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void LevelFrame(benchmark::State& state, const char* level, const char* hold) {
    Played floor("Level_001", nullptr);
    double floorUs = MicrosPerFrame(floor.engine, 2000);
    Played played(level, hold);
    if (!played.ready()) {
        state.SkipWithError((std::string(level) + " is not in this build").c_str());
        return;
    }
    auto t0 = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state) {
        played.engine.Frame(kFrame);
        ++frames;
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
                static_cast<double>(frames);
    state.counters["frame_us"] = us;
    state.counters["floor_us"] = floorUs;
    state.counters["x_floor"] = us / floorUs;
}

BENCHMARK_CAPTURE(LevelFrame, Butterfly_28, "Level_028", "Butterfly");
BENCHMARK_CAPTURE(LevelFrame, Apples_30, "Level_030", "Tree");

}  // namespace
