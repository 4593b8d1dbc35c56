// One headless frame of each mini-game while it is being played, on the test fixtures.
#include <benchmark/benchmark.h>

#include <string>

#include "app/GameClasses.h"
#include "core/GameControllers.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/Content.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// The play scene with the fixture as its one level, a finger held on the object `hold` after a second.
void MiniGameFrame(benchmark::State& state, const char* fixture, const char* hold) {
    RegisterGameClasses();
    st::Random::Seed(1);
    st::Engine engine;
    engine.LoadSceneNow("GamePlay");
    GameControllers* c = GameControllers::Instance.get();
    c->_ArrLevel = {engine.content().LoadFile(std::string(SIDETHINK_FIXTURES) + "/minigames/" + fixture)[0]};
    for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    st::Vec3 s = engine.camera().WorldToScreenPoint(engine.Find(hold)->transform.position());
    engine.input().FingerDown(0, {s.x, s.y});
    engine.Frame(kFrame);
    for (auto _ : state) {
        if (c->_checkComplete) state.SkipWithError("the level was won during the run");
        engine.Frame(kFrame);
    }
}

// The rabbit walks left on its ground (its physics, the picture between steps) for as long as it runs;
// it would reach the edge after two seconds, so it is put back now and then outside the timing.
void RabbitFrame(benchmark::State& state) {
    RegisterGameClasses();
    st::Engine engine;
    engine.LoadSceneNow("GamePlay");
    GameControllers* c = GameControllers::Instance.get();
    c->_ArrLevel = {engine.content().LoadFile(std::string(SIDETHINK_FIXTURES) + "/minigames/Rabbit.json")[0]};
    for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    st::Object* rabbit = engine.Find("Rabbit");
    st::Vec3 s = engine.camera().WorldToScreenPoint(engine.Find("Btn_Next")->transform.position());
    engine.input().FingerDown(0, {s.x, s.y});
    int frames = 0;
    for (auto _ : state) {
        engine.Frame(kFrame);
        if (++frames % 60 == 0) {
            state.PauseTiming();
            rabbit->transform.SetPosition({-2, -1, 0});
            state.ResumeTiming();
        }
    }
}
BENCHMARK(RabbitFrame);

void MoleFrame(benchmark::State& state) { MiniGameFrame(state, "Mole.json", "Mole"); }
BENCHMARK(MoleFrame);

void SlicerFrame(benchmark::State& state) { MiniGameFrame(state, "Slicer.json", "00"); }
BENCHMARK(SlicerFrame);

void WireFrame(benchmark::State& state) { MiniGameFrame(state, "Wire.json", "WireA"); }
BENCHMARK(WireFrame);

}  // namespace
