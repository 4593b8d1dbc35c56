// The desktop under Mesa's software GL (SDL's offscreen driver when there is no display): cold start to
// the first presented menu frame, a drawn play-screen frame, and peak memory against a bare SDL2 + GL
// program.
#include <benchmark/benchmark.h>

#include "app/GameClasses.h"
#include "bench/Spawn.h"
#include "engine/core/Engine.h"
#include "engine/platform/desktop/DesktopPlatform.h"

namespace {

using bench::Run;
using bench::Settings;
using bench::Spawn;
using bench::UseOffscreenWithoutADisplay;

st::DesktopOptions Options() {
    st::DesktopOptions o;
    o.vsync = false;
    o.audio = false;
    return o;
}

// In one process: engine, menu scene, window, atlases, font, the first frame drawn and presented.
void ColdStartToFirstMenuFrame(benchmark::State& state) {
    UseOffscreenWithoutADisplay();
    RegisterGameClasses();
    for (auto _ : state) {
        st::Engine engine(st::EngineOptions{"", "", {450, 800}});
        engine.LoadSceneNow("Menu");
        st::DesktopPlatform platform;
        if (!platform.Open(engine, Options())) {
            state.SkipWithError("no window");
            return;
        }
        platform.PumpEvents();
        engine.Frame(1.f / 60.f);
        platform.Present();
        state.PauseTiming();
        platform.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(ColdStartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// A whole frame of a screen through GL: list, vertices, draw calls, present.
void DrawFrame(benchmark::State& state, const char* scene) {
    UseOffscreenWithoutADisplay();
    RegisterGameClasses();
    st::Engine engine(st::EngineOptions{"", "", {450, 800}});
    engine.LoadSceneNow(scene);
    st::DesktopPlatform platform;
    if (!platform.Open(engine, Options())) {
        state.SkipWithError("no window");
        return;
    }
    for (int i = 0; i < 10; ++i) engine.Frame(1.f / 60.f);
    for (auto _ : state) {
        platform.Draw();
        platform.Present();
    }
    state.counters["draw_calls"] = platform.renderer().drawCalls();
}
void DrawPlayScreenFrame(benchmark::State& state) { DrawFrame(state, "GamePlay"); }
BENCHMARK(DrawPlayScreenFrame)->Unit(benchmark::kMillisecond);

void DrawMenuFrame(benchmark::State& state) { DrawFrame(state, "Menu"); }
BENCHMARK(DrawMenuFrame)->Unit(benchmark::kMillisecond);

// The shipped binary from exec to exit after its first menu frame (an upper bound of cold start).
void ProcessStartToFirstFrameAndExit(benchmark::State& state) {
    UseOffscreenWithoutADisplay();
    for (auto _ : state) {
        Run r = Spawn({SIDETHINK_BINARY, "--frames", "1", "--settings", Settings()});
        if (r.status != 0) {
            state.SkipWithError("sidethink failed");
            return;
        }
        state.SetIterationTime(r.seconds);
    }
}
BENCHMARK(ProcessStartToFirstFrameAndExit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Peak resident memory of the game on its menu for 120 frames and of the bare program for as many.
void PeakMemoryAgainstBareSdlGl(benchmark::State& state) {
    UseOffscreenWithoutADisplay();
    Run game, bare, clearOnly;
    for (auto _ : state) {
        game = Spawn({SIDETHINK_BINARY, "--frames", "120", "--settings", Settings()});
        bare = Spawn({SIDETHINK_BARE_GL, "120"});
        clearOnly = Spawn({SIDETHINK_BARE_GL, "120", "clear"});
    }
    if (game.status != 0 || bare.status != 0 || clearOnly.status != 0) {
        state.SkipWithError("a program failed");
        return;
    }
    state.counters["game_kb"] = static_cast<double>(game.maxRssKb);
    state.counters["bare_kb"] = static_cast<double>(bare.maxRssKb);             // draws a textured quad
    state.counters["clear_only_kb"] = static_cast<double>(clearOnly.maxRssKb);  // never draws
    state.counters["above_bare_pct"] =
        100.0 * static_cast<double>(game.maxRssKb - bare.maxRssKb) / static_cast<double>(bare.maxRssKb);
}
BENCHMARK(PeakMemoryAgainstBareSdlGl)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
