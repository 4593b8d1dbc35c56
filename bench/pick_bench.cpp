// The pick among 1,000 overlapping colliders (budget 50 us): the ordered point query the controller runs
// on every press, with the bodies brought in step first.
#include <benchmark/benchmark.h>

#include "app/GameClasses.h"
#include "core/GameControllers.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {

void Stack(st::Engine& engine, int count) {
    const int layerIds[] = {-7, 0, 3, 5};
    for (int i = 0; i < count; ++i) {
        st::Object* o = engine.CreateObject("Card" + std::to_string(i));
        o->transform.SetLocalPosition({0.001f * static_cast<float>(i % 7), 0, 0});
        o->AddComponent<st::Collider2D>()->SetBox({1, 1});
        auto* r = o->AddComponent<st::SpriteRenderer>();
        r->sortingLayer.id = layerIds[i % 4];
        r->sortingOrder = (i * 37) % 101;
    }
}

void PickAmongOverlappingColliders(benchmark::State& state) {
    RegisterGameClasses();
    st::Engine engine;
    Stack(engine, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        st::RaycastHit2D hit =
            GameControllers::Raycast2DWithOrder({0.2f, 0.1f}, {0, 0}, st::PhysicsWorld::kInfinity, -5);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(PickAmongOverlappingColliders)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same pick when one collider moved since the last query (a dragged answer).
void PickAfterAMove(benchmark::State& state) {
    RegisterGameClasses();
    st::Engine engine;
    Stack(engine, static_cast<int>(state.range(0)));
    st::Object* moved = engine.Find("Card0");
    float x = 0;
    for (auto _ : state) {
        x = x > 0.5f ? 0 : x + 0.01f;
        moved->transform.SetPosition({x, 0, 0});
        st::RaycastHit2D hit =
            GameControllers::Raycast2DWithOrder({0.2f, 0.1f}, {0, 0}, st::PhysicsWorld::kInfinity, -5);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(PickAfterAMove)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
