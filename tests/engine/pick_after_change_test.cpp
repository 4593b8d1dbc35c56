// The pick keeps the bodies of objects that did not change as they were and copies shapes and companions
// beside them; every way a collider can change between two picks must still reach the next pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pointer/PointerPick.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using st::Vec2;
using st::Vec3;

// "Top" (order 5, a 1 x 1 box) lies over "Floor" (order 1, 4 x 4), both at the origin; "Far" is a parent
// well away from both, and "Holder" a parent at the origin holding "Held" (order 3).
struct Stage {
    st::Engine engine;
    // The engine creates and destroys these objects, and the stage just points at them. After the
    // "destroyed" case has run its frame, top must not be used again.
    st::Object *top, *floor, *far, *holder, *held;
    Stage() {
        // Floor is made before Top, so Top wins at the origin by its higher order and not by being
        // first in creation order.
        floor = Sprite("Floor", {0, 0, 0}, {4, 4}, 1);
        top = Sprite("Top", {0, 0, 0}, {1, 1}, 5);
        far = engine.CreateObject("Far");
        far->transform.SetPosition({10, 0, 0});
        holder = engine.CreateObject("Holder");
        // Covers y from 1 to 2, above Top's edge at 0.5 but still over Floor, so Floor is what
        // remains when Held leaves.
        held = Sprite("Held", {0, 1.5f, 0}, {1, 1}, 3);
        held->transform.SetParent(&holder->transform);
    }
    st::Object* Sprite(const std::string& name, Vec3 at, Vec2 size, int order) {
        st::Object* o = engine.CreateObject(name);
        o->transform.SetPosition(at);
        o->AddComponent<st::Collider2D>()->SetBox(size);
        o->AddComponent<st::SpriteRenderer>()->sortingOrder = order;
        return o;
    }
    // The hit is tested before its object is asked for, because a pick may find nothing.
    std::string Pick(Vec2 at) {
        st::RaycastHit2D hit = st::PickSpriteOrdered(engine.physics(), at);
        return hit ? hit.gameObject()->name : "";
    }
};

// A change may pick for itself halfway through, to fill the caches with an intermediate state
// before the step under test.
struct ChangeCase {
    const char* name;
    Vec2 at;
    const char* before;  // the pick before the change, which fills the caches
    std::function<void(Stage&)> change;
    const char* after;
};

TEST(PickAfterChange, EveryChangeReachesTheNextPick) {
    const ChangeCase cases[] = {
        {"moved away", {0, 0}, "Top", [](Stage& s) { s.top->transform.SetPosition({3, 3, 0}); }, "Floor"},
        {"moved onto the point", {1.5f, -1.5f}, "Floor",
         [](Stage& s) { s.top->transform.SetPosition({1.5f, -1.5f, 0}); }, "Top"},
        {"moved by its local position", {0, 0}, "Top",
         [](Stage& s) { s.top->transform.SetLocalPosition({-3, 0, 0}); }, "Floor"},
        {"its parent moved", {0, 1.5f}, "Held", [](Stage& s) { s.holder->transform.SetPosition({-1, -8, 0}); },
         "Floor"},
        {"its parent turned", {0, 1.5f}, "Held",
         [](Stage& s) { s.holder->transform.SetEulerAngles({0, 0, 90}); }, "Floor"},
        {"turned: a long thin box across the point no more", {1.2f, 0}, "Floor",
         [](Stage& s) {
             s.top->GetComponent<st::Collider2D>()->SetBox({3, 0.2f});
             // The box now reaches x = 1.5 and covers the point. Picking here stores the new
             // shape, so the turn that follows is the single change left to notice. Turned, the
             // box reaches just 0.1 along x.
             EXPECT_EQ(s.Pick({1.2f, 0}), "Top");
             s.top->transform.SetEulerAngles({0, 0, 90});
         },
         "Floor"},
        {"re-parented under a parent far away, local place kept", {0, 0}, "Top",
         [](Stage& s) { s.top->transform.SetParent(&s.far->transform, false); }, "Floor"},
        {"re-parented, then the new parent moved onto the point", {1.5f, 1.5f}, "Floor",
         [](Stage& s) {
             // Keeping the local place of (0, 0) puts Top at the far parent, x = 10. Moving that
             // parent afterwards must carry Top along, so a position remembered from the old chain
             // of parents would miss.
             s.top->transform.SetParent(&s.far->transform, false);
             s.far->transform.SetPosition({1.5f, 1.5f, 0});
         },
         "Top"},
        {"re-parented away from a parent that then moved", {0, 1.5f}, "Held",
         [](Stage& s) {
             // Held keeps its world place at (0, 1.5) once it has no parent. The old parent's
             // later move must no longer reach it.
             s.held->transform.SetParent(nullptr);
             s.holder->transform.SetPosition({-1, -8, 0});
         },
         "Held"},
        {"scaled down off the point", {0.4f, 0.4f}, "Top",
         [](Stage& s) { s.top->transform.SetLocalScale({0.5f, 0.5f, 1}); }, "Floor"},
        {"scaled up over the point", {1.5f, 0}, "Floor",
         [](Stage& s) { s.top->transform.SetLocalScale({4, 1, 1}); }, "Top"},
        {"its parent scaled", {0, 1.5f}, "Held", [](Stage& s) { s.holder->transform.SetLocalScale({3, 3, 1}); },
         "Floor"},
        {"hidden", {0, 0}, "Top", [](Stage& s) { s.top->SetActive(false); }, "Floor"},
        {"hidden and shown again", {0, 0}, "Top",
         [](Stage& s) {
             s.top->SetActive(false);
             // This pick runs without Top, so showing it again has to bring it back into a world
             // that has already been queried without it.
             s.Pick({0, 0});
             s.top->SetActive(true);
         },
         "Top"},
        {"its parent hidden", {0, 1.5f}, "Held", [](Stage& s) { s.holder->SetActive(false); }, "Floor"},
        {"destroyed", {0, 0}, "Top",
         [](Stage& s) {
             s.engine.Destroy(s.top);
             // Destruction takes effect at the end of a frame, so one frame must run before the
             // next pick.
             s.engine.Frame(1 / 60.f);
         },
         "Floor"},
        {"newly made on top", {0, 0}, "Top", [](Stage& s) { s.Sprite("New", {0, 0, 0}, {1, 1}, 9); }, "New"},
        {"newly made inside a hidden parent", {0, 0}, "Top",
         [](Stage& s) {
             s.far->SetActive(false);
             st::Object* o = s.Sprite("New", {0, 0, 0}, {1, 1}, 9);
             // With order 9, New would beat Top if it were picked. The parent is already hidden,
             // so joining it must take New out of the pick although New itself was never switched
             // off.
             o->transform.SetParent(&s.far->transform);
         },
         "Top"},
        {"a collider added to a sprite", {3, 3}, "",
         [](Stage& s) {
             st::Object* o = s.engine.CreateObject("Late");
             o->AddComponent<st::SpriteRenderer>();
             o->transform.SetPosition({3, 3, 0});
             // The sprite has no collider yet, so this pick finds nothing there. Adding one
             // afterwards must count although the object has already been through a pick.
             s.Pick({3, 3});
             o->AddComponent<st::Collider2D>();
         },
         "Late"},
        {"a sprite added to a bare collider that ended the scan", {0, 0}, "Top",
         [](Stage& s) {
             st::Object* o = s.engine.CreateObject("Bare");
             o->AddComponent<st::Collider2D>();
             s.Pick({0, 0});  // still "Top": a later hit without a sprite ends the scan
             // The pick above has already seen this object without a renderer. That absence must
             // not be remembered: order 9 now beats Top's 5.
             o->AddComponent<st::SpriteRenderer>()->sortingOrder = 9;
         },
         "Bare"},
        {"its sorting order lowered", {0, 0}, "Top",
         [](Stage& s) { s.top->GetComponent<st::SpriteRenderer>()->sortingOrder = 0; }, "Floor"},
        {"its sorting layer id raised", {0, 0}, "Top",
         [](Stage& s) { s.top->GetComponent<st::SpriteRenderer>()->sortingLayer.id = 3; }, "Floor"},
        {"the collider disabled", {0, 0}, "Top",
         [](Stage& s) { s.top->GetComponent<st::Collider2D>()->enabled = false; }, "Floor"},
        {"the box shrunk", {0.4f, 0.4f}, "Top",
         [](Stage& s) { s.top->GetComponent<st::Collider2D>()->box.size = {0.5f, 0.5f}; }, "Floor"},
        {"the offset moved", {0, 0}, "Top",
         [](Stage& s) { s.top->GetComponent<st::Collider2D>()->offset = {1.5f, 0}; }, "Floor"},
        {"a circle instead of the box", {0.45f, 0.45f}, "Top",
         [](Stage& s) { s.top->GetComponent<st::Collider2D>()->SetCircle(0.5f); }, "Floor"},
        {"a polygon point moved", {0.4f, 0.4f}, "Top",
         [](Stage& s) {
             auto* c = s.top->GetComponent<st::Collider2D>();
             c->SetPolygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.1f}});
             // The triangle's tip is at y = 0.1, so the point at 0.4 is above it.
             EXPECT_EQ(s.Pick({0.4f, 0.4f}), "Floor");
             // Writes straight into the points without calling SetPolygon, so the change must be
             // noticed from the data itself. The point now lies on the edge between (-0.5, -0.5)
             // and (0.5, 0.5), which counts as a hit.
             c->polygon.points[2] = {0.5f, 0.5f};
         },
         "Top"},
        {"put on the ignore-raycast layer", {0, 0}, "Top",
         [](Stage& s) { s.top->layer = st::PhysicsWorld::kIgnoreRaycastLayer; }, "Floor"},
        {"fallen by its own weight", {5, 5}, "",
         [](Stage& s) {
             s.top->transform.SetPosition({5, 5, 0});
             // Picks Top at rest before the body exists, so the fall has to replace a stored
             // place. One second of falling brings it down by about 5 units.
             EXPECT_EQ(s.Pick({5, 5}), "Top");
             s.top->AddComponent<st::Rigidbody2D>();
             for (int i = 0; i < 60; ++i) s.engine.Frame(1 / 60.f);
             EXPECT_LT(s.top->transform.position().y, 3);
         },
         ""},
        {"carried by its velocity onto the point", {1.5f, 1.5f}, "Floor",
         [](Stage& s) {
             auto* body = s.top->AddComponent<st::Rigidbody2D>();
             body->type = st::BodyType::Kinematic;
             // Lets the engine take up the kinematic body before the velocity is set. A frame of
             // 1/60 s is too short for a physics step, so nothing has moved yet.
             s.engine.Frame(1 / 60.f);
             body->SetVelocity({1.5f, 1.5f});
             // Steps physics directly instead of running frames, so the new place must reach the
             // pick without the rest of a frame's work. 50 steps of 0.02 s at 1.5 units per second
             // carry Top from the origin to (1.5, 1.5).
             for (int i = 0; i < 50; ++i) s.engine.physics().Simulate(st::PhysicsWorld::kFixedStep);
         },
         "Top"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // A fresh stage for each case keeps one change from leaking into the next.
        Stage s;
        // Needed for more than the comparison: without this first pick nothing would be stored,
        // and the second could not be stale.
        EXPECT_EQ(s.Pick(tc.at), tc.before);
        tc.change(s);
        EXPECT_EQ(s.Pick(tc.at), tc.after);
        // A ray query from the same point sees the same world.
        std::vector<std::string> hits;
        // The ray is just 0.01 long, so it meets little beyond what covers its start.
        for (auto& h : s.engine.physics().RaycastAll(tc.at, {1, 0}, 0.01f)) hits.push_back(h.gameObject()->name);
        if (*tc.after) {
            // A ray query does not sort by sprite, so the picked object may stand anywhere in the
            // list. Being present is what counts.
            EXPECT_NE(std::find(hits.begin(), hits.end(), tc.after), hits.end());
        }
    }
}

}  // namespace
