// One headless frame of the play scene, and loading "GamePlay" for the next level.
#include <benchmark/benchmark.h>

#include "app/GameClasses.h"
#include "core/GameControllers.h"
#include "engine/core/Engine.h"

namespace {

void PlaySceneFrame(benchmark::State& state) {
    RegisterGameClasses();
    st::Engine engine;
    engine.LoadSceneNow("GamePlay");
    for (int i = 0; i < 120; ++i) engine.Frame(1.f / 60.f);  // past the opening and its effects
    for (auto _ : state) engine.Frame(1.f / 60.f);
}
BENCHMARK(PlaySceneFrame);

void LoadGamePlayForTheNextLevel(benchmark::State& state) {
    RegisterGameClasses();
    st::Engine engine;
    engine.LoadSceneNow("GamePlay");
    engine.Frame(1.f / 60.f);
    for (auto _ : state) {
        // What the next-level button costs: the scene is rebuilt from its cached templates and the
        // controller's first frame instantiates the level.
        engine.LoadSceneNow("GamePlay");
        engine.Frame(1.f / 60.f);
    }
}
BENCHMARK(LoadGamePlayForTheNextLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
