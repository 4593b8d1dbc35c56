// The pick among 1,000 overlapping colliders: the ordered point query the controller runs on every press,
// with the bodies brought in step first. Budgets in microseconds do not carry between machines, so each
// pick figure is also a ratio to floors timed in the same run over the same fixtures in a bare Box2D world:
// ratio_to_box2d is to Box2D's point test of every fixture (TestPoint on each, the hits kept), the
// stricter floor; ratio_to_box2d_query is to a broad-phase query for the point and TestPoint on what it
// reports, the way a Box2D program picks.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <functional>
#include <vector>

#include "app/GameClasses.h"
#include "core/GameControllers.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr st::Vec2 kPoint{0.2f, 0.1f};

float CardX(int i) { return 0.001f * static_cast<float>(i % 7); }

void Stack(st::Engine& engine, int count) {
    const int layerIds[] = {-7, 0, 3, 5};
    for (int i = 0; i < count; ++i) {
        st::Object* o = engine.CreateObject("Card" + std::to_string(i));
        o->transform.SetLocalPosition({CardX(i), 0, 0});
        o->AddComponent<st::Collider2D>()->SetBox({1, 1});
        auto* r = o->AddComponent<st::SpriteRenderer>();
        r->sortingLayer.id = layerIds[i % 4];
        r->sortingOrder = (i * 37) % 101;
    }
}

// The same boxes as static bodies of a bare Box2D world.
struct BareWorld {
    b2World world{b2Vec2(0, 0)};
    explicit BareWorld(int count) {
        for (int i = 0; i < count; ++i) {
            b2BodyDef def;
            def.position.Set(CardX(i), 0);
            b2PolygonShape box;
            box.SetAsBox(0.5f, 0.5f);
            fixtures.push_back(world.CreateBody(&def)->CreateFixture(&box, 1));
        }
    }
    size_t TestEach(b2Vec2 p) {
        hits.clear();
        for (b2Fixture* f : fixtures)
            if (f->TestPoint(p)) hits.push_back(f);
        return hits.size();
    }
    size_t PointTest(b2Vec2 p) {
        struct Query : b2QueryCallback {
            b2Vec2 p;
            std::vector<b2Fixture*>* hits;
            bool ReportFixture(b2Fixture* f) override {
                if (f->TestPoint(p)) hits->push_back(f);
                return true;
            }
        } q;
        hits.clear();
        q.p = p;
        q.hits = &hits;
        b2AABB box;
        box.lowerBound = p;
        box.upperBound = p;
        world.QueryAABB(&q, box);
        return hits.size();
    }
    std::vector<b2Fixture*> fixtures, hits;
};

// Seconds per call, over enough calls to pass 20 ms.
double SecondsPerCall(const std::function<void()>& f) {
    using clock = std::chrono::steady_clock;
    for (long n = 64;; n *= 2) {
        auto t0 = clock::now();
        for (long i = 0; i < n; ++i) f();
        double s = std::chrono::duration<double>(clock::now() - t0).count();
        if (s > 0.02) return s / static_cast<double>(n);
    }
}

// The pick, timed by the framework; `moveOne` moves one collider before each pick (a dragged answer).
void Pick(benchmark::State& state, bool moveOne) {
    RegisterGameClasses();
    st::Engine engine;
    const int count = static_cast<int>(state.range(0));
    Stack(engine, count);
    BareWorld bare(count);
    st::Object* moved = engine.Find("Card0");
    float x = 0;
    auto pick = [&] {
        if (moveOne) {
            x = x > 0.5f ? 0 : x + 0.01f;
            moved->transform.SetPosition({x, 0, 0});
        }
        st::RaycastHit2D hit = GameControllers::Raycast2DWithOrder(kPoint, {0, 0}, st::PhysicsWorld::kInfinity, -5);
        benchmark::DoNotOptimize(hit);
    };
    const b2Vec2 p(kPoint.x, kPoint.y);
    auto each = [&] { benchmark::DoNotOptimize(bare.TestEach(p)); };
    auto query = [&] { benchmark::DoNotOptimize(bare.PointTest(p)); };
    for (auto _ : state) pick();
    // Side by side after the timed loop, alternating, so all see the same machine.
    double pickS = 0, eachS = 0, queryS = 0;
    for (int round = 0; round < 3; ++round) {
        pickS += SecondsPerCall(pick);
        eachS += SecondsPerCall(each);
        queryS += SecondsPerCall(query);
    }
    state.counters["box2d_point_test_us"] = eachS / 3 * 1e6;
    state.counters["ratio_to_box2d"] = pickS / eachS;
    state.counters["ratio_to_box2d_query"] = pickS / queryS;
}

void PickAmongOverlappingColliders(benchmark::State& state) { Pick(state, false); }
BENCHMARK(PickAmongOverlappingColliders)->Arg(1000)->Unit(benchmark::kMicrosecond);

void PickAfterAMove(benchmark::State& state) { Pick(state, true); }
BENCHMARK(PickAfterAMove)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
