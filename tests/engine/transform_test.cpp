// Transforms, the camera's conversions, the random generator and the log.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace st;

namespace {

// Checks the engine's conversions against figures worked out by hand. The transform tests share a
// fixture that gives each test its own engine, through which objects are made and parented, while
// the camera, random and log tests need no engine. Vectors are compared one component at a time,
// so a failure names the axis, and with a tolerance, because float rotation and scaling do not
// come out exact.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct TransformTest : ::testing::Test {
    Engine engine;
    Object* Make(const char* name, Transform* parent = nullptr) { return engine.CreateObject(name, parent); }
};

TEST_F(TransformTest, WorldFollowsParentPositionRotationAndScale) {
    Object* p = Make("p");
    p->transform.SetLocalPosition({1, 1, 0});
    p->transform.SetLocalEulerAngles({0, 0, 90});
    p->transform.SetLocalScale({2, 2, 1});
    Object* c = Make("c", &p->transform);
    c->transform.SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then position: (1, 0, 0) doubles to (2, 0, 0), turns to
    // (0, 2, 0) and moves by (1, 1, 0) to (1, 3, 0).
    ExpectNear(c->transform.position(), {1, 3, 0});
    EXPECT_NEAR(c->transform.eulerAngles().z, 90, 1e-3);
    c->transform.SetPosition({1, 1, 0});
    ExpectNear(c->transform.localPosition(), {0, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementUnlessAsked) {
    Object* a = Make("a");
    a->transform.SetLocalPosition({3, 0, 0});
    a->transform.SetLocalScale({2, 2, 1});
    Object* b = Make("b");
    b->transform.SetLocalPosition({1, 1, 0});
    // Keeping the world place means solving for the local one: (1 - 3) / 2 = -1 across and 1 / 2 =
    // 0.5 up.
    b->transform.SetParent(&a->transform, true);
    ExpectNear(b->transform.position(), {1, 1, 0});
    ExpectNear(b->transform.localPosition(), {-1, 0.5f, 0});
    ExpectNear(b->transform.lossyScale(), {1, 1, 1});
    Object* d = Make("d");
    d->transform.SetLocalPosition({1, 1, 0});
    // Here the local numbers stay and the world ones follow: 1 * 2 + 3 = 5 across, 1 * 2 + 0 = 2
    // up.
    d->transform.SetParent(&a->transform, false);
    ExpectNear(d->transform.position(), {5, 2, 0});
    EXPECT_EQ(a->transform.childCount(), 2);
    EXPECT_EQ(a->transform.GetChild(1), &d->transform);
}

TEST_F(TransformTest, MovingAlongOwnAxesTurnsAndMirrorsButDoesNotScale) {
    struct Case {
        Vec3 euler, scale, move, expected;
    } cases[] = {
        {{0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {1, 0, 0}},
        {{0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 180, 0}, {1, 1, 1}, {1, 0, 0}, {-1, 0, 0}},  // mirror turn about y flips x
        {{180, 0, 0}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0}},  // mirror turn about x flips y
        {{0, 0, 0}, {3, 3, 1}, {1, 0, 0}, {1, 0, 0}},     // unscaled
    };
    for (auto& c : cases) {
        Object* o = Make("o");
        o->transform.SetLocalEulerAngles(c.euler);
        o->transform.SetLocalScale(c.scale);
        o->transform.Translate(c.move);
        ExpectNear(o->transform.position(), c.expected);
    }
}

TEST_F(TransformTest, ZAngleReadsFrom0To360) {
    // Whole turns drop out: -90 + 360 = 270 and 725 - 720 = 5. A full 360 has to read as 0, since
    // the comparison below does not wrap around.
    struct Case {
        float set, read;
    } cases[] = {{-90, 270}, {360, 0}, {725, 5}, {0, 0}, {359.5f, 359.5f}};
    for (auto& c : cases) {
        Object* o = Make("o");
        o->transform.SetLocalEulerAngles({0, 0, c.set});
        EXPECT_NEAR(o->transform.localEulerAngles().z, c.read, 1e-3) << c.set;
        EXPECT_NEAR(o->transform.eulerAngles().z, c.read, 1e-2) << c.set;
    }
}

TEST(CameraTest, KeepsTheWorldBoxInViewOnEveryScreen) {
    // The view has two least half extents, 5 up and 2.8125 (5 * 9 / 16) across. At 1280x720 the
    // width grows to 5 * 1280 / 720 = 8.8889; at 600x1600 the height grows to 2.8125 * 1600 / 600
    // = 7.5.
    struct Case {
        float w, h, halfW, halfH;
    } cases[] = {
        {720, 1280, 2.8125f, 5},     // 9:16
        {450, 800, 2.8125f, 5},
        {1280, 720, 8.8889f, 5},     // landscape shows more across
        {600, 1600, 2.8125f, 7.5f},  // taller shows more up and down
    };
    for (auto& c : cases) {
        Camera cam;
        cam.SetScreenSize(c.w, c.h);
        EXPECT_NEAR(cam.halfWidth(), c.halfW, 1e-3);
        EXPECT_NEAR(cam.halfHeight(), c.halfH, 1e-3);
        // The view's top right corner lands on (w, h), so screen y grows upwards.
        Vec3 corner = cam.WorldToScreenPoint({c.halfW, c.halfH, 0});
        EXPECT_NEAR(corner.x, c.w, 1e-2);
        EXPECT_NEAR(corner.y, c.h, 1e-2);
        Vec3 back = cam.ScreenToWorldPoint({c.w / 4, c.h / 3, 10});
        Vec3 again = cam.WorldToScreenPoint(back);
        EXPECT_NEAR(again.x, c.w / 4, 1e-2);
        EXPECT_NEAR(again.y, c.h / 3, 1e-2);
        EXPECT_NEAR(back.z, 0, 1e-5);  // depth 10 from the camera at z = -10
    }
}

TEST(RandomTest, SeededRangesExcludeTheUpperBound) {
    Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) first.push_back(Random::Range(0, 3));
    // The same seed restarts the sequence, so these draws must repeat the first 200 one by one.
    Random::Seed(42);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(Random::Range(0, 3), first[static_cast<size_t>(i)]);
    EXPECT_EQ(*std::max_element(first.begin(), first.end()), 2);
    EXPECT_EQ(*std::min_element(first.begin(), first.end()), 0);
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(-3, -2), -3);
}

TEST(LogTest, CapturesInformationAndErrorLines) {
    LogCapture log;
    Log::Info("hello");
    Log::Error("broken thing");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.Contains("hello", LogLevel::Info));
    EXPECT_TRUE(log.Contains("broken", LogLevel::Error));
    EXPECT_FALSE(log.Contains("hello", LogLevel::Error));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
