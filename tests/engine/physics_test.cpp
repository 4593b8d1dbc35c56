// Physics: shapes and queries, bodies and forces, collision and press notices, the data blocks.
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/data/Content.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using st::Vec2;
using st::Vec3;

// Shorter than the 0.02 s physics step, so frames and steps do not line up: the first frame runs
// no step, and 60 frames run 50.
constexpr float kFrame = 1.f / 60.f;

// Records what the physics world tells its object.
class PhysicsProbe : public st::Component {
  public:
    std::vector<st::Collision2D> collisions;
    int downs = 0, ups = 0;
    // Copies the notice, so a test can inspect it after the frames have run.
    void OnCollisionEnter2D(const st::Collision2D& c) override { collisions.push_back(c); }
    void OnMouseDown() override { ++downs; }
    void OnMouseUp() override { ++ups; }
};

// Each test builds its own engine, so step counts, creation order and colliders start afresh.
struct World {
    st::Engine engine;
    // The box is centred on the object: the default size at the origin covers -0.5 to 0.5 on both
    // axes. The object comes back active and without a body, so a test adds a Rigidbody2D where it
    // wants movement.
    st::Object* Box(const std::string& name, Vec3 at, Vec2 size = {1, 1}) {
        st::Object* o = engine.CreateObject(name);
        o->transform.SetLocalPosition(at);
        o->AddComponent<st::Collider2D>()->SetBox(size);
        return o;
    }
    // The empty direction turns the ray into a point query, which reports what covers p. Names
    // keep the order of the hits, so comparing the vectors checks order as well as membership.
    std::vector<std::string> HitNames(Vec2 p, int mask = st::PhysicsWorld::kDefaultRaycastLayers) {
        std::vector<std::string> names;
        for (auto& h : engine.physics().RaycastAll(p, {}, st::PhysicsWorld::kInfinity, mask))
            names.push_back(h.gameObject()->name);
        return names;
    }
    bool Hit(Vec2 p) { return static_cast<bool>(engine.physics().Raycast(p)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Input takes screen positions, so tests choose a world point and let the camera convert it.
    // This keeps them independent of the view's size.
    Vec2 Screen(Vec2 w) { return engine.camera().WorldToScreenPoint({w.x, w.y, 0}).xy(); }
};

// The set-up runs after the collider was added to an object at the origin. An inside x of exactly
// 5 marks a shape that must not be hit at either point.
struct ShapeCase {
    const char* name;
    std::function<void(st::Object&, st::Collider2D&)> setUp;
    Vec2 inside, outside;
};

TEST(PhysicsShapes, PointQueriesFollowShapeAndWorldPlacement) {
    const ShapeCase cases[] = {
        {"box",
         [](st::Object&, st::Collider2D& c) {
             c.SetBox({2, 1});
         },
         {0.9f, 0.4f},
         {1.1f, 0}},
        {"turned box",
         [](st::Object& o, st::Collider2D& c) {
             c.SetBox({2, 1});
             // A quarter turn swaps the half extents from 1 by 0.5 to 0.5 by 1, so 0.9 is inside
             // along y and outside along x.
             o.transform.SetLocalEulerAngles({0, 0, 90});
         },
         {0, 0.9f},
         {0.9f, 0}},
        {"scaled box",
         [](st::Object& o, st::Collider2D& c) {
             c.SetBox({1, 1});
             // The half extents become 1 and 0.25. The outside point fails on y alone: 0.3 is
             // above 0.25.
             o.transform.SetLocalScale({2, 0.5f, 1});
         },
         {0.9f, 0.2f},
         {0.2f, 0.3f}},
        {"offset box",
         [](st::Object&, st::Collider2D& c) {
             c.SetBox({1, 1});
             // The box now spans x from 0.5 to 1.5. The outside point at -0.4 would be inside if
             // the offset were ignored.
             c.offset = {1, 0};
         },
         {1.4f, 0},
         {-0.4f, 0}},
        {"circle",
         [](st::Object& o, st::Collider2D& c) {
             c.SetCircle(0.5f);
             // The outside point is within the circle's bounding square, but 0.4 off on both axes
             // is about 0.57 from the centre, more than the radius.
             o.transform.SetLocalPosition({2, 3, 0});
         },
         {2.4f, 3},
         {2.4f, 3.4f}},
        {"circle takes the larger scale",
         [](st::Object& o, st::Collider2D& c) {
             c.SetCircle(0.5f);
             // The radius becomes 0.5 * 3 = 1.5 in every direction, even along x, where the scale
             // is 1.
             o.transform.SetLocalScale({1, 3, 1});
         },
         {1.4f, 0},
         {1.6f, 0}},
        {"polygon",
         [](st::Object&, st::Collider2D& c) {
             // The slanted side is x + y = 1: the inside point sums to 0.4, the outside one to
             // 1.2.
             c.SetPolygon({{0, 0}, {1, 0}, {0, 1}});
         },
         {0.2f, 0.2f},
         {0.6f, 0.6f}},
        {"mirror turn flips the offset",
         [](st::Object& o, st::Collider2D& c) {
             c.SetBox({1, 1});
             c.offset = {1, 0};
             // Half a turn about y carries the offset from x = 1 to x = -1, so the box must be
             // found on the other side of the object.
             o.transform.SetLocalEulerAngles({0, 180, 0});
         },
         {-1, 0},
         {1, 0}},
        {"parent scale and place",
         [](st::Object& o, st::Collider2D& c) {
             c.SetBox({1, 1});
             st::Object* parent = o.engine()->CreateObject("Parent");
             parent->transform.SetLocalPosition({1, 0, 0});
             parent->transform.SetLocalScale({2, 2, 1});
             // Passing false keeps the local values, so the parent's scale acts on them. The
             // child's centre lands at 1 + 2 * 1 = 3 with half extents of 1, covering x from 2 to
             // 4.
             o.transform.SetParent(&parent->transform, false);
             o.transform.SetLocalPosition({1, 0, 0});
         },
         {3.9f, 0.9f},
         {1.9f, 0}},
        {"zero-size box is never hit",
         [](st::Object&, st::Collider2D& c) {
             c.SetBox({0, 1});
         },
         {5, 5},
         {0, 0}},
        {"degenerate polygon is never hit",
         [](st::Object&, st::Collider2D& c) {
             // The three points lie on one line, so the polygon has no area. The outside point is
             // on that line and must still miss.
             c.SetPolygon({{0, 0}, {1, 1}, {2, 2}});
         },
         {5, 5},
         {0.5f, 0.5f}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        World w;
        st::Object* o = w.engine.CreateObject("Shape");
        auto* c = o->AddComponent<st::Collider2D>();
        tc.setUp(*o, *c);
        // For these cases the first check below turns into a second miss check.
        bool degenerate = tc.inside.x == 5;
        EXPECT_EQ(w.Hit(tc.inside), !degenerate);
        EXPECT_FALSE(w.Hit(tc.outside));
    }
}

TEST(PhysicsQueries, AllHitsInCreationOrderWithLayerMask) {
    World w;
    st::Object* a = w.Box("A", {0, 0, 0});
    // A is hidden while B and C are made and is shown last. If order followed the moment of
    // showing, A would come after C in the lists below.
    a->SetActive(false);  // tracked only when shown, yet created first
    st::Object* b = w.Box("B", {0.2f, 0, 0});
    b->layer = st::PhysicsWorld::kIgnoreRaycastLayer;
    w.Box("C", {-0.2f, 0, 0});
    a->SetActive(true);
    EXPECT_EQ(w.HitNames({0, 0}), (std::vector<std::string>{"A", "C"}));
    // A mask of -1 has every layer bit set, so B is found too. The default mask above leaves out
    // B's layer, and 1 << 2 below selects that layer alone.
    EXPECT_EQ(w.HitNames({0, 0}, -1), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(w.HitNames({0, 0}, 1 << 2), (std::vector<std::string>{"B"}));
    // B spans x from -0.3 to 0.7, while A ends at 0.5 and C at 0.3.
    EXPECT_EQ(w.HitNames({0.6f, 0}, -1), (std::vector<std::string>{"B"}));
    // The single query gives the same object as the first entry of the full list.
    EXPECT_EQ(w.engine.physics().Raycast({0, 0}).gameObject(), a);
    EXPECT_TRUE(w.HitNames({5, 5}).empty());
    EXPECT_FALSE(w.engine.physics().Raycast({5, 5}));
}

TEST(PhysicsQueries, VisitingAPointGoesInQueryOrderAndStopsWhenAsked) {
    World w;
    w.Box("A", {0, 0, 0});
    w.Box("B", {0.2f, 0, 0});
    w.Box("C", {-0.2f, 0, 0});
    // The last value equals the number of boxes, so it covers a visit that reaches the end.
    for (size_t stopAfter : {size_t{1}, size_t{2}, size_t{3}}) {
        std::vector<std::string> seen;
        w.engine.physics().ForEachAt({0, 0}, st::PhysicsWorld::kDefaultRaycastLayers,
                                     [&](st::Collider2D& c, st::Object& o) {
                                         EXPECT_EQ(&c.gameObject(), &o);
                                         seen.push_back(o.name);
                                         // Returning true asks for the next collider. With
                                         // stopAfter 2 the first call gives 1 < 2 and goes on, the
                                         // second gives 2 < 2 and stops, leaving A and B.
                                         return seen.size() < stopAfter;
                                     });
        std::vector<std::string> all = {"A", "B", "C"};
        EXPECT_EQ(seen, std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(stopAfter)));
    }
}

TEST(PhysicsQueries, SkipsDisabledHiddenAndDestroyed) {
    World w;
    st::Object* disabled = w.Box("Disabled", {0, 0, 0});
    st::Object* parent = w.engine.CreateObject("Parent");
    st::Object* hidden = w.Box("Hidden", {0, 0, 0});
    hidden->transform.SetParent(&parent->transform);
    st::Object* gone = w.Box("Gone", {0, 0, 0});
    w.Box("Kept", {0, 0, 0});
    // Establishes that all four are found at first, so the misses below come from the changes.
    EXPECT_EQ(w.HitNames({0, 0}).size(), 4u);

    disabled->GetComponent<st::Collider2D>()->enabled = false;
    parent->SetActive(false);
    // Disabling and hiding act on the very next query, but destruction waits for the end of the
    // frame. That is why "Gone" is still listed once more.
    w.engine.Destroy(gone);
    EXPECT_EQ(w.HitNames({0, 0}), (std::vector<std::string>{"Gone", "Kept"}));  // found until the frame ends
    w.Frames(1);
    EXPECT_EQ(w.HitNames({0, 0}), (std::vector<std::string>{"Kept"}));

    disabled->GetComponent<st::Collider2D>()->enabled = true;
    parent->SetActive(true);
    // Objects that return take their old places by creation, ahead of "Kept", and are not
    // appended.
    EXPECT_EQ(w.HitNames({0, 0}), (std::vector<std::string>{"Disabled", "Hidden", "Kept"}));
}

TEST(PhysicsQueries, MovingOrResizingTakesEffectForTheNextQuery) {
    World w;
    st::Object* o = w.Box("Box", {0, 0, 0});
    // Querying before the move matters: otherwise the world would first meet the box at its new
    // place, and a stale position could not show.
    ASSERT_TRUE(w.Hit({0, 0}));
    o->transform.SetPosition({3, 1, 0});
    EXPECT_FALSE(w.Hit({0, 0}));
    EXPECT_TRUE(w.Hit({3, 1}));
    o->GetComponent<st::Collider2D>()->SetBox({4, 1});
    // The wider box is centred on x = 3 and spans 1 to 5, so the point at 4.9 needs both the
    // earlier move and the new size.
    EXPECT_TRUE(w.Hit({4.9f, 1}));
}

TEST(PhysicsQueries, RayMeetsCollidersNearestFirst) {
    World w;
    // Created farthest first, so creation order is the reverse of the expected distance order.
    w.Box("Far", {4, 0, 0});
    w.Box("Near", {2, 0, 0});
    w.Box("Start", {0, 0, 0});
    auto hits = w.engine.physics().RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject()->name, "Start");
    // The ray starts inside this box, which counts as a hit at distance 0. The next box is entered
    // at its left face, 2 - 0.5 = 1.5.
    EXPECT_FLOAT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[1].gameObject()->name, "Near");
    EXPECT_NEAR(hits[1].distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[1].point.x, 1.5f, 1e-4f);
    EXPECT_EQ(hits[2].gameObject()->name, "Far");
    // The third argument limits the length: a reach of 2 gets to the near face at 1.5 but not to
    // the far one at 3.5.
    EXPECT_EQ(w.engine.physics().RaycastAll({0, 0}, {1, 0}, 2).size(), 2u);  // the far box is out of reach
}

struct BodyCase {
    const char* name;
    st::BodyType type;
    float gravityScale;
    Vec2 startVelocity;
    Vec2 velocityAfter;  // after one second
    Vec2 positionAfter;  // from (0, 0)
};

TEST(PhysicsBodies, GravityVelocityAndWriteBack) {
    // Box2D's semi-implicit steps: after n steps of h, v = g n h and y = g h^2 n (n + 1) / 2.
    const float g = -9.81f, h = 0.02f, n = 50;
    // Gives about -5.003, where the continuous formula g t^2 / 2 gives -4.905. The gap is far
    // above the 1e-3 tolerance, so the stepped sum is needed.
    const float fall = g * h * h * n * (n + 1) / 2;
    const BodyCase cases[] = {
        {"dynamic", st::BodyType::Dynamic, 1, {}, {0, g}, {0, fall}},
        {"half gravity", st::BodyType::Dynamic, 0.5f, {}, {0, g / 2}, {0, fall / 2}},
        {"no gravity keeps its velocity", st::BodyType::Dynamic, 0, {1, 0}, {1, 0}, {1, 0}},
        {"kinematic ignores gravity", st::BodyType::Kinematic, 1, {0, 2}, {0, 2}, {0, 2}},
        {"static does not move", st::BodyType::Static, 1, {1, 1}, {0, 0}, {0, 0}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        World w;
        st::Object* o = w.Box("Body", {0, 0, 5});
        auto* rb = o->AddComponent<st::Rigidbody2D>();
        rb->type = tc.type;
        rb->gravityScale = tc.gravityScale;
        // Set before the first frame has run, so the start velocity must survive until the body is
        // simulated. For the static case it must have no effect.
        rb->SetVelocity(tc.startVelocity);
        long before = w.engine.physics().steps();
        w.Frames(60);
        // 60 frames of 1/60 s make one second, and one second divided by 0.02 is 50 steps. The
        // difference is taken so that the starting count does not matter.
        EXPECT_EQ(w.engine.physics().steps() - before, 50);
        EXPECT_NEAR(rb->velocity().x, tc.velocityAfter.x, 1e-3f);
        EXPECT_NEAR(rb->velocity().y, tc.velocityAfter.y, 1e-3f);
        Vec3 p = o->transform.position();
        EXPECT_NEAR(p.x, tc.positionAfter.x, 1e-3f);
        EXPECT_NEAR(p.y, tc.positionAfter.y, 1e-3f);
        EXPECT_FLOAT_EQ(p.z, 5);     // depth is the game's, not the body's
        EXPECT_TRUE(w.Hit(p.xy()));  // the collider went along
    }
}

TEST(PhysicsBodies, AddForceChangesVelocityByForceOverMassTimesStep) {
    World w;
    st::Object* o = w.Box("Body", {0, 0, 0});
    auto* rb = o->AddComponent<st::Rigidbody2D>();
    rb->mass = 2;
    rb->gravityScale = 0;
    // Called before any step has run. The force must be kept until a step consumes it, not dropped
    // at the end of the frame.
    rb->AddForce({10, 0});
    w.Frames(1);  // 1/60 s: no step yet, the force waits
    EXPECT_EQ(rb->velocity().x, 0);
    // Two frames make about 0.033 s, enough for one step of 0.02 s.
    w.Frames(1);
    ASSERT_EQ(w.engine.physics().steps(), 1);
    // 10 / 2 = 5 units per second squared, over 0.02 s, gives 0.1.
    EXPECT_NEAR(rb->velocity().x, 10.f / 2 * 0.02f, 1e-6f);
    // Five frames make about 0.083 s, so four steps have now run. A force applied again in each of
    // them would have brought the velocity to 0.4.
    w.Frames(3);  // the force was used up by its step
    EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-6f);
}

TEST(PhysicsBodies, MovingTheTransformMovesTheBody) {
    World w;
    st::Object* o = w.Box("Body", {0, 0, 0});
    auto* rb = o->AddComponent<st::Rigidbody2D>();
    rb->gravityScale = 0;
    rb->SetVelocity({1, 0});
    // Runs one step and leaves about 0.013 s pending, so the single frame after the move brings
    // exactly one more step.
    w.Frames(2);
    // The new place must reach the body before the next step. Otherwise the write-back after that
    // step would put the object back near its old path.
    o->transform.SetPosition({-2, 3, 0});
    w.Frames(1);
    Vec3 p = o->transform.position();
    EXPECT_NEAR(p.x, -2 + 0.02f, 1e-4f);  // one step on from where the game put it
    EXPECT_NEAR(p.y, 3, 1e-4f);
}

TEST(PhysicsBodies, AFrozenRotationKeepsABodyUprightOverAnEdge) {
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        World w;
        w.Box("Ledge", {-1, 0, 0}, {2, 0.2f});
        // Mostly beyond the ledge's right end: a free box tips over it.
        st::Object* o = w.Box("Body", {0.3f, 0.61f, 0}, {1, 1});
        auto* rb = o->AddComponent<st::Rigidbody2D>();
        rb->freezeRotation = frozen;
        w.Frames(30);
        float z = o->transform.eulerAngles().z;
        // Angles are read as 0 to 360, so a clockwise tilt of 10 degrees shows as 350. Taking the
        // smaller side gives 10 for either direction.
        float tilt = std::min(z, 360 - z);
        if (frozen) {
            EXPECT_NEAR(tilt, 0, 1e-3f);
        } else {
            EXPECT_GT(tilt, 5);
        }
    }
}

TEST(PhysicsBodies, PendingTimeIsWhatIsLeftTowardsTheNextStep) {
    World w;
    for (int frame = 1; frame <= 12; ++frame) {
        w.Frames(1);
        float elapsed = frame * kFrame;
        // After frame 2, for example, 0.0333 s have passed and one step has run, leaving 0.0133 s.
        // Reading the step count from the world keeps the sum right when rounding delays a step,
        // as it may at frame 6, where 0.1 s is five whole steps.
        EXPECT_NEAR(w.engine.physics().pendingTime(), elapsed - w.engine.physics().steps() * 0.02f, 1e-5f);
        EXPECT_LT(w.engine.physics().pendingTime(), 0.02f);
    }
}

TEST(PhysicsCollisions, BeginNoticeGoesOnceToBothObjects) {
    World w;
    // The top face is at -1 + 0.5 = -0.5. The crate's underside starts at 0, so it falls half a
    // unit before they touch.
    st::Object* ground = w.Box("Ground", {0, -1, 0}, {10, 1});
    st::Object* crate = w.Box("Crate", {0.5f, 0.5f, 0});
    crate->AddComponent<st::Rigidbody2D>();
    // The ground has no Rigidbody2D of its own, yet it must hold up the crate and receive the
    // notice.
    auto* groundProbe = ground->AddComponent<PhysicsProbe>();
    auto* crateProbe = crate->AddComponent<PhysicsProbe>();
    // Two seconds leave the crate lying on the ground for most of the time. One notice per object
    // shows that lasting contact does not repeat it.
    w.Frames(120);
    ASSERT_EQ(crateProbe->collisions.size(), 1u);
    ASSERT_EQ(groundProbe->collisions.size(), 1u);
    const st::Collision2D& c = crateProbe->collisions[0];
    // In a notice, gameObject and collider are the other party, while otherCollider is the
    // receiver's own.
    EXPECT_EQ(c.gameObject.get(), ground);
    EXPECT_EQ(c.collider.get(), ground->GetComponent<st::Collider2D>());
    EXPECT_EQ(c.otherCollider.get(), crate->GetComponent<st::Collider2D>());
    EXPECT_NEAR(c.point.y, -0.5f, 0.05f);  // on the ground's top face
    // A drop of half a unit ends at about 3 units per second, well above the limit of 1.
    EXPECT_GT(c.relativeVelocity.y, 1);    // the ground, seen from the falling crate, comes up
    EXPECT_EQ(groundProbe->collisions[0].gameObject.get(), crate);
    EXPECT_NEAR(crate->transform.position().y, 0, 0.05f);  // resting on the ground
}

TEST(PhysicsCollisions, HiddenObjectsDoNotCollide) {
    World w;
    st::Object* ground = w.Box("Ground", {0, -1, 0}, {10, 1});
    ground->SetActive(false);
    st::Object* crate = w.Box("Crate", {0, 0.5f, 0});
    crate->AddComponent<st::Rigidbody2D>();
    auto* probe = crate->AddComponent<PhysicsProbe>();
    w.Frames(60);
    EXPECT_TRUE(probe->collisions.empty());
    // In one second of free fall the crate drops about 5 units, to around -4.5. Had the hidden
    // ground held it, it would rest near 0.
    EXPECT_LT(crate->transform.position().y, -2);
}

TEST(PhysicsPointer, PressAndReleaseNotices) {
    World w;
    st::Object* low = w.Box("Low", {0, 0, 0});
    // Both boxes cover the same square, so the sorting order alone decides which one is pressed.
    low->AddComponent<st::SpriteRenderer>()->sortingOrder = 1;
    st::Object* high = w.Box("High", {0, 0, 0});
    high->AddComponent<st::SpriteRenderer>()->sortingOrder = 4;
    st::Object* ignored = w.Box("Ignored", {2, 0, 0});
    ignored->layer = st::PhysicsWorld::kIgnoreRaycastLayer;
    auto* lowProbe = low->AddComponent<PhysicsProbe>();
    auto* highProbe = high->AddComponent<PhysicsProbe>();
    auto* ignoredProbe = ignored->AddComponent<PhysicsProbe>();
    st::Input& in = w.engine.input();

    // The sprite on top is pressed; its release counts wherever the finger is.
    in.FingerDown(0, w.Screen({0, 0}));
    // The notices are checked after a frame, since the finger calls come first and the frame then
    // delivers what they caused.
    w.Frames(1);
    EXPECT_EQ(highProbe->downs, 1);
    EXPECT_EQ(lowProbe->downs, 0);
    // No box lies at this point. The release below must therefore go to the object that took the
    // press, not to whatever is under the finger.
    in.FingerMove(0, w.Screen({-2, 3}));
    w.Frames(1);
    EXPECT_EQ(highProbe->ups, 0);
    in.FingerUp(0);
    w.Frames(1);
    EXPECT_EQ(highProbe->ups, 1);
    EXPECT_EQ(lowProbe->ups, 0);

    // Nothing under the finger, or only the ignore-raycast layer: no notice.
    for (Vec2 at : {Vec2{-2, -3}, Vec2{2, 0}}) {
        in.FingerDown(0, w.Screen(at));
        w.Frames(1);
        in.FingerUp(0);
        w.Frames(1);
    }
    // Adding both counts checks in one go that neither a press nor a release arrived. The second
    // point lies at the centre of this box.
    EXPECT_EQ(ignoredProbe->downs + ignoredProbe->ups, 0);
    EXPECT_EQ(highProbe->downs, 1);
    EXPECT_EQ(highProbe->ups, 1);
}

// ---- data blocks ----

std::string WriteTemp(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("sidethink-physics-" + name + ".json");
    std::ofstream(path) << text;
    return path.string();
}

TEST(PhysicsContent, BlocksMakeCollidersAndBodies) {
    World w;
    st::Object* root =
        w.engine.content().LoadFile(std::string(SIDETHINK_TEST_DIR) + "/fixtures/touch/Bodies.json")[0];
    // The result of Find is dereferenced at once, so each name passed here must exist under the
    // fixture's root.
    auto child = [&](const char* n) { return &root->transform.Find(n)->gameObject(); };
    auto* crate = child("Crate");
    auto* c = crate->GetComponent<st::Collider2D>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->shape(), st::ColliderShape::Box);
    EXPECT_EQ(c->box.size, (Vec2{1, 0.5f}));
    EXPECT_EQ(c->offset, (Vec2{0.25f, 0}));
    auto* rb = crate->GetComponent<st::Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->type, st::BodyType::Dynamic);
    EXPECT_EQ(rb->mass, 2);
    EXPECT_EQ(rb->gravityScale, 0.5f);
    auto* ball = child("Ball")->GetComponent<st::Collider2D>();
    EXPECT_EQ(ball->shape(), st::ColliderShape::Circle);
    EXPECT_FALSE(ball->enabled);
    EXPECT_EQ(child("Ball")->GetComponent<st::Rigidbody2D>()->type, st::BodyType::Kinematic);
    EXPECT_EQ(child("Wedge")->GetComponent<st::Collider2D>()->shape(), st::ColliderShape::Polygon);
    // This object's data leads to a box of 1 by 1 with no size set by the test.
    EXPECT_EQ(child("Plain")->GetComponent<st::Collider2D>()->box.size, (Vec2{1, 1}));

    // Templates are not in the world; their copies are, with the copied fields.
    EXPECT_FALSE(w.Hit({1.1f, -0.9f}));
    w.engine.Instantiate(*root, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(w.HitNames({1.1f, -0.9f}), (std::vector<std::string>{"Wedge"}));
    EXPECT_EQ(w.HitNames({0.7f, 2}), (std::vector<std::string>{"Crate"}));
    // A mask with the single bit 4 still finds the crate, so its layer came along with the copy.
    EXPECT_EQ(w.HitNames({0.7f, 2}, 1 << 4), (std::vector<std::string>{"Crate"}));
    EXPECT_TRUE(w.HitNames({-1, 0}).empty());  // the disabled circle
}

TEST(PhysicsContent, BadBlocksNameTheField) {
    struct Case {
        const char* name;
        const char* object;
        const char* message;
    };
    const Case cases[] = {
        {"short polygon", R"("collider": {"polygon": [[0, 0], [1, 0]]})",
         "field \"collider.polygon\": a polygon needs 3 to 8 points"},
        {"negative radius", R"("collider": {"circle": -1})",
         "field \"collider.circle\": a radius cannot be negative"},
        {"box not a pair", R"("collider": {"box": 2})", "field \"collider.box\": expected [x, y]"},
        {"unknown shape", R"("collider": {"capsule": 2})",
         "field \"collider.capsule\": unknown field of Collider2D"},
        {"body type", R"("body": {"type": "floating"})",
         "field \"body.type\": expected one of: static, kinematic, dynamic"},
        {"mass not a number", R"("body": {"mass": "heavy"})", "field \"body.mass\": expected a number"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        World w;
        // Each case wraps its faulty block in an otherwise minimal template and reuses the same
        // file name, so the next case replaces the file.
        std::string path = WriteTemp(
            "bad", std::string(R"({"template": "Bad", "root": {"name": "Thing", )") + tc.object + "}}");
        try {
            w.engine.content().LoadFile(path);
            // Reached when no exception was thrown. Without it, a block that loads quietly would
            // pass.
            ADD_FAILURE() << "loaded";
        } catch (const st::ContentError& e) {
            // Searches within the message, so it may carry more text around this part. The
            // object's name and the field's path must stand together in exactly this form.
            EXPECT_NE(std::string(e.what()).find(std::string("object \"Thing\": ") + tc.message),
                      std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
