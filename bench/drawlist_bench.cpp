// Building the draw list of a play screen: the panel, its labels and a busy level of sprites.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "app/GameClasses.h"
#include "engine/core/Engine.h"
#include "engine/draw/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

// Counts heap allocations, to show that a warmed-up build makes none.
namespace {
long g_allocations = 0;
}
[[gnu::noinline]] void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// The play scene with `sprites` level objects spread over the sorting layers, as a level template makes them.
void FillLevel(st::Engine& engine, int sprites) {
    const char* pictures[] = {"star", "btn_round", "icon_key", "level_tile", "fx_touch"};
    const char* layers[] = {"Background", "Default", "Objects", "Front"};
    for (int i = 0; i < sprites; ++i) {
        st::Object* o = engine.CreateObject("Thing" + std::to_string(i));
        auto* sr = o->AddComponent<st::SpriteRenderer>();
        sr->sprite = engine.sprites().Find(pictures[i % 5]);
        sr->sortingLayer.id = engine.sprites().FindLayer(layers[i % 4])->id;
        sr->sortingOrder = (i * 7) % 11;
        o->transform.SetPosition(
            {-2.5f + 0.1f * static_cast<float>(i % 50), -4.f + 0.15f * static_cast<float>(i / 50), 0});
        o->transform.SetEulerAngles({0, 0, static_cast<float>(i * 13 % 360)});
    }
}

void BuildPlayScreenDrawList(benchmark::State& state) {
    RegisterGameClasses();
    st::Engine engine(st::EngineOptions{"", "", {450, 800}});
    engine.LoadSceneNow("GamePlay");
    FillLevel(engine, static_cast<int>(state.range(0)));
    for (int i = 0; i < 30; ++i) engine.Frame(1.f / 60.f);
    st::DrawList list;
    list.Build(engine);  // warms the buffers: later builds allocate nothing
    list.batches();
    long before = g_allocations;
    for (auto _ : state) {
        list.Build(engine);
        benchmark::DoNotOptimize(list.batches().data());
    }
    state.counters["allocs_per_build"] =
        static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
    state.counters["items"] = static_cast<double>(list.items().size());
    state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(BuildPlayScreenDrawList)->Arg(0)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
