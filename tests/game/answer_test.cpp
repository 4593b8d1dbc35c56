// Draggable answers and the fading tap target, on the real play scene.
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/Cigarette.h"

namespace {

using st::Vec2;
using st::Vec3;

// Exercises draggable answers and a tap target that fades, by feeding finger events to the play
// scene and checking positions, alpha and verdicts. The helpers take world points, convert them to
// screen points and run one frame after each event, so the game reacts before the next one. Tests
// load a fixture, change flags or colour on the level prototype, and run a frame before they touch
// the live objects. That order matters: settings made on the prototype show up in the live object
// only when they precede that first frame.
struct Touchy : testing_support::PlayScene {
    Vec2 Screen(Vec2 w) const { return engine->camera().WorldToScreenPoint({w.x, w.y, 0}).xy(); }
    void Press(Vec2 world, int finger = 0) {
        engine->input().FingerDown(finger, Screen(world));
        Frames(1);
    }
    void Move(Vec2 world, int finger = 0) {
        engine->input().FingerMove(finger, Screen(world));
        Frames(1);
    }
    void Release(int finger = 0) {
        engine->input().FingerUp(finger);
        Frames(1);
    }
    void Tap(Vec2 world) {
        Press(world);
        Release();
    }
    st::Object* Live(const std::string& name) const { return engine->Find(name); }
    // Looks in the first entry of the controller's level array, not in the running scene; use it
    // before the first frame, and Live() after it.
    st::Object& ProtoObject(const std::string& name) {
        return controller->_ArrLevel[0]->transform.Find(name)->gameObject();
    }
    AnswerManagers* Proto(const std::string& name) {
        return ProtoObject(name).GetComponent<AnswerManagers>();
    }
    Vec2 At(const std::string& name) const { return Live(name)->transform.position().xy(); }
};

// The tolerance absorbs float error from the world-to-screen conversion and from easing that ends
// close to its goal.
void ExpectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

struct DragCase {
    const char* name;
    std::function<void(AnswerManagers&)> flags;
    Vec2 dragTo;      // the pointer, pressed at the answer's centre (0, 0)
    Vec2 whileHeld;   // the answer, before the release
    Vec2 afterwards;  // the answer, a few frames after the release
    int wrong;
    bool complete;
};

TEST(AnswerDrag, HoldDragReleaseTable) {
    const DragCase cases[] = {
        {"stays without _canDrag", [](AnswerManagers&) {}, {1, 1}, {0, 0}, {0, 0}, 0, false},
        {"follows the finger",
         [](AnswerManagers& a) { a._canDrag = true; },
         {1, -2},
         {1, -2},
         {1, -2},
         0,
         false},
        {"kept inside the box: x 3 gives 2.5, y 4.5 gives 4",
         [](AnswerManagers& a) { a._canDrag = true; },
         {3, 4.5f},
         {2.5f, 4},
         {2.5f, 4},
         0,
         false},
        {"left of the box: x -2.7 gives -2.5",
         [](AnswerManagers& a) { a._canDrag = true; },
         {-2.7f, -4.9f},
         {-2.5f, -4.9f},
         {-2.5f, -4.9f},
         0,
         false},
        {"anywhere without the box",
         [](AnswerManagers& a) {
             a._canDrag = true;
             // The earlier cases are clamped without setting this flag, so the box is on unless
             // cleared; with it, this same drag would end at (2.5, 4).
             a._limitDrag = false;
         },
         {2.7f, 4.5f},
         {2.7f, 4.5f},
         {2.7f, 4.5f},
         0,
         false},
        {"springs back with a wrong verdict",
         [](AnswerManagers& a) {
             a._canDrag = true;
             // The wrong verdict comes with the spring-back itself: _canCheck is not set in this
             // case.
             a._isSavePos = true;
         },
         {1.5f, 1},
         {1.5f, 1},
         {0, 0},
         1,
         false},
        {"a dragged checked answer gives no verdict",
         [](AnswerManagers& a) {
             a._canDrag = true;
             a._canCheck = true;
             // The same pair of flags wins in the tap table below, where the finger does not move
             // between press and release.
             a._isRight = true;
         },
         {1, 1},
         {1, 1},
         {1, 1},
         0,
         false},
        {"eases onto a target 1.5 away",
         [](AnswerManagers& a) {
             a._canDrag = true;
             a._isDragToTarget = true;
             // The drop at (1, 2) is 1.5 from this point, near enough to be pulled in after the
             // release.
             a._posTarget = {2.5f, 2};
         },
         {1, 2},
         {1, 2},
         {2.5f, 2},
         0,
         false},
        {"stays 2.5 away from its target",
         [](AnswerManagers& a) {
             a._canDrag = true;
             a._isDragToTarget = true;
             // Same target, but the drop at (0, 2) is 2.5 away. The two cases only bracket the
             // snap distance between 1.5 and 2.5; they do not pin it.
             a._posTarget = {2.5f, 2};
         },
         {0, 2},
         {0, 2},
         {0, 2},
         0,
         false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // A new scene for each case, so no verdict count or moved answer carries over.
        Touchy t;
        t.Load({"touch/Answers.json"});
        tc.flags(*t.Proto("Answer"));
        t.Frames(1);
        t.Press({0, 0});
        // Five equal steps, the last exactly on dragTo: for {1, -2} the first goes to (0.2, -0.4).
        for (int i = 1; i <= 5; ++i) t.Move(tc.dragTo * (static_cast<float>(i) / 5.f));
        ExpectNear(t.At("Answer"), tc.whileHeld);
        t.Release();
        // Two seconds at 60 frames a second, time for the spring-back or the easing to finish.
        t.Frames(120);
        ExpectNear(t.At("Answer"), tc.afterwards);
        EXPECT_EQ(t.controller->wrongVerdicts, tc.wrong);
        EXPECT_EQ(t.controller->_checkComplete, tc.complete);
        EXPECT_EQ(t.Live("Answer")->transform.position().z, 0);
    }
}

struct TapCase {
    const char* name;
    bool canCheck, isRight, isSavePos;
    // Expected twice over: as the controller's verdict count and as the number of wrong effects in
    // the scene.
    int wrong;
    bool complete;
};

TEST(AnswerTap, VerdictsOfATap) {
    const TapCase cases[] = {
        {"right answer", true, true, false, 0, true},
        {"wrong answer", true, false, false, 1, false},
        {"not checked", false, true, false, 0, false},
        {"spring-back and wrong tap: two wrong effects", true, false, true, 2, false},
        {"spring-back and right tap: won, so no wrong effect", true, true, true, 0, true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Touchy t;
        t.Load({"touch/Answers.json"});
        AnswerManagers* a = t.Proto("Answer");
        a->_canCheck = tc.canCheck;
        a->_isRight = tc.isRight;
        a->_isSavePos = tc.isSavePos;
        t.Frames(1);
        t.Tap({0.2f, 0.2f});
        EXPECT_EQ(t.controller->wrongVerdicts, tc.wrong);
        EXPECT_EQ(t.Count("EffectWrong(Clone)"), tc.wrong);
        EXPECT_EQ(t.controller->_checkComplete, tc.complete);
        // 30 frames make half a second at 60 a second; one more gets past the delay.
        t.Frames(31);
        EXPECT_EQ(t.Shown(t.ui->_panelCompleteLv), tc.complete);  // half a second after a right verdict
        ExpectNear(t.At("Answer"), {0, 0});
    }
}

TEST(AnswerTap, ReleaseWithASecondFingerDownKeepsThePick) {
    Touchy t;
    t.Load({"touch/Answers.json"});
    t.Proto("Answer")->_canCheck = true;
    t.Proto("Answer")->_isRight = true;
    t.Frames(1);
    t.Press({0, 0}, 0);
    t.Press({2, -3}, 1);
    // Finger 1 is still down, so lifting finger 0 gives no verdict and the picked answer stays
    // current.
    t.Release(0);
    EXPECT_FALSE(t.controller->_checkComplete);
    ASSERT_TRUE(t.controller->_curentObject);
    EXPECT_EQ(t.controller->_curentObject->name, "Answer");
}

struct HaltCase {
    const char* name;
    // A pointer to member lets one loop raise a different controller flag in each case.
    bool GameControllers::*flag;
};

TEST(AnswerDrag, HeldAnswerStaysWhileTheLevelHaltsDragging) {
    const HaltCase cases[] = {
        {"_stopDrag", &GameControllers::_stopDrag},
        {"_checkDone", &GameControllers::_checkDone},
        {"_checkComplete", &GameControllers::_checkComplete},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Touchy t;
        t.Load({"touch/Answers.json"});
        t.Proto("Answer")->_canDrag = true;
        t.Frames(1);
        t.Press({0, 0});
        // Raised after the press, so the answer is already held and the next move has to be
        // ignored.
        t.controller->*tc.flag = true;
        t.Move({1, 1});
        ExpectNear(t.At("Answer"), {0, 0});
    }
}

TEST(AnswerDrag, AnswersNamedAlikeMoveTogether) {
    Touchy t;
    t.Load({"touch/Answers.json"});
    t.Frames(1);
    // The twins stand at (-1.5, 2.5) and (1.5, 2.5); grab the left one off-centre.
    t.Press({-1.3f, 2.4f});
    t.Move({0, 0});
    std::vector<Vec2> places;
    // Find() returns a single object, so both twins have to be gathered by walking the scene.
    t.engine->ForEachObject([&](st::Object& o) {
        if (o.name == "Twin") places.push_back(o.transform.position().xy());
    });
    ASSERT_EQ(places.size(), 2u);
    // The grab offset is (-1.5, 2.5) - (-1.3, 2.4) = (-0.2, 0.1). The right twin takes the same
    // place rather than keeping its distance of 3.
    ExpectNear(places[0], {-0.2f, 0.1f});
    ExpectNear(places[1], {-0.2f, 0.1f});  // pointer plus the grab offset of the pressed one
    ExpectNear(t.At("Answer"), {0, 0});
}

// ---- the fading tap target ----

TEST(CigaretteTarget, FourthTapOfAnOpaqueTargetDoesNotWinTheFifthDoes) {
    Touchy t;
    t.Load({"touch/Cigarette.json"});
    t.Frames(1);
    auto* renderer = t.Live("Butt")->GetComponent<st::SpriteRenderer>();
    // Each press takes 0.2 off the alpha; the literals carry the float rounding because the
    // comparison below is exact.
    const float alphas[] = {0.8f, 0.6f, 0.40000004f, 0.20000003f};
    for (float a : alphas) {
        t.Press({0, 0});
        EXPECT_EQ(renderer->color.a, a);
        t.Release();
        EXPECT_FALSE(t.controller->_checkComplete) << "at " << a;
    }
    t.Press({0, 0});
    // Taking 0.2 from 0.20000003 may leave a tiny remainder, hence a bound instead of zero.
    EXPECT_LT(renderer->color.a, 1e-6f);
    EXPECT_FALSE(t.controller->_checkComplete);  // judged at the release
    t.Release();
    EXPECT_TRUE(t.controller->_checkComplete);
    // Only the alpha fades; red keeps its full value.
    EXPECT_EQ(renderer->color.r, 1);
}

TEST(CigaretteTarget, HalfOpaqueWinsOnTheSecondTapEvenReleasedOutside) {
    Touchy t;
    t.Load({"touch/Cigarette.json"});
    // In steps of 0.2 this goes to 0.3 and then 0.1. So 0.1 is low enough to win, while the
    // 0.20000003 of the test above is not.
    t.ProtoObject("Butt").GetComponent<st::SpriteRenderer>()->color.a = 0.5f;
    t.Frames(1);
    t.Tap({0, 0});
    EXPECT_FALSE(t.controller->_checkComplete);
    t.Press({0.3f, 0.3f});
    t.Move({2, -3});
    // Let go at (2, -3), off the target: what counts is where the press began.
    t.Release();
    EXPECT_TRUE(t.controller->_checkComplete);
}

TEST(CigaretteTarget, ReleaseOfAPressElsewhereDoesNotCount) {
    Touchy t;
    t.Load({"touch/Cigarette.json"});
    // Already as low as the winning alpha above, so only the place of the press can hold back the
    // win.
    t.ProtoObject("Butt").GetComponent<st::SpriteRenderer>()->color.a = 0.1f;
    t.Frames(1);
    t.Press({2, 2});
    t.Move({0, 0});
    t.Release();
    EXPECT_FALSE(t.controller->_checkComplete);
    // Sliding onto the target does not fade it either.
    EXPECT_FLOAT_EQ(t.Live("Butt")->GetComponent<st::SpriteRenderer>()->color.a, 0.1f);
}

}  // namespace
