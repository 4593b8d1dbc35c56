// The controller's pointer operations: the pick rule, the grab, the tap-or-drag release, pinch and wheel
// scaling, and the swipe speed, on the real play scene.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "mechanics/AnswerManagers.h"

namespace {

using st::Vec2;
using st::Vec3;

// Feeds raw finger and wheel input to the play scene and reads what the controller makes of it:
// the picked object, drag positions, verdicts, scales and swipe speed. Input is given in screen
// pixels, so the helpers turn world points into pixels and most of them run one frame for the
// controller to act on the event. Answer settings go on the authored level before the first frame,
// while checks use the live objects. Cases in a table each build a fresh scene, so no pick or
// finger carries over.
struct Touchy : testing_support::PlayScene {
    Vec2 Screen(Vec2 w) const { return engine->camera().WorldToScreenPoint({w.x, w.y, 0}).xy(); }
    // Runs no frame, unlike Press, so that several fingers can go down within the same one.
    void Down(Vec2 world, int finger = 0) { engine->input().FingerDown(finger, Screen(world)); }
    void Press(Vec2 world, int finger = 0) {
        Down(world, finger);
        Frames(1);
    }
    void MoveScreen(Vec2 screen, int finger = 0) {
        engine->input().FingerMove(finger, screen);
        Frames(1);
    }
    void Move(Vec2 world, int finger = 0) { MoveScreen(Screen(world), finger); }
    void Release(int finger = 0) {
        engine->input().FingerUp(finger);
        Frames(1);
    }
    st::Object* Live(const std::string& name) const { return engine->Find(name); }
    // No pick becomes an empty name, which lets the case tables write "nothing" as "".
    std::string Picked() const { return controller->_curentObject ? controller->_curentObject->name : ""; }
    // The answer component of the template's object, set before the level is made.
    AnswerManagers* Proto(const std::string& name) {
        // Must be used before the first frame: the running level is made from this authored one,
        // and later changes here would come too late.
        return controller->_ArrLevel[0]->transform.Find(name)->gameObject().GetComponent<AnswerManagers>();
    }
};

struct PickCase {
    const char* name;
    Vec2 at;
    const char* picked;  // "" for nothing
};

TEST(PointerPick, PickRuleAmongOverlappingSprites) {
    const PickCase cases[] = {
        {"orders 2 and 5: 5 wins", {-1.5f, 1}, "Order5"},
        {"orders 5 and 2 in the other query order: 5 still wins", {-1.5f, -1}, "Order5First"},
        {"layer id -7 beats id 0 whatever the orders", {1.5f, 1}, "BackgroundLow"},
        {"first hit without a renderer is picked", {1.5f, -1}, "NoSprite"},
        {"a later hit without a renderer ends the scan", {0, -3}, "BeforeBare"},
        {"the ignore-raycast layer is not picked", {0, 3}, "UnderIgnored"},
        {"nothing under the finger", {2.2f, 3.5f}, ""},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Touchy t;
        t.Load({"touch/Pick.json"});
        t.Frames(1);
        // Starting with an object already picked shows that a press on nothing clears the pick
        // instead of leaving it.
        t.controller->_curentObject = t.Live("Order2");  // a stale pick must be replaced
        t.Press(tc.at);
        EXPECT_EQ(t.Picked(), tc.picked);
        // Dragging follows only a real pick off the UI.
        st::Object* probe = t.Live("Order2");
        Vec3 before = probe->transform.position();
        t.engine->input().FingerMove(0, t.Screen(tc.at + Vec2{0.5f, 0.5f}));
        t.Frames(1);
        // The probe need not be the picked object. DragObject moves whatever it is given as long
        // as the press picked something, so the probe stays put exactly in the case with an empty
        // name.
        t.controller->DragObject(probe);
        Vec3 after = probe->transform.position();
        EXPECT_EQ(after == before, std::string(tc.picked).empty()) << after.x << ", " << after.y;
        // The touch effect appears once for each press, even when nothing was hit.
        EXPECT_EQ(t.Count("EffectTouch(Clone)"), 1);
    }
}

TEST(PointerPick, PressOnUiPicksTheSpriteButDoesNotDrag) {
    Touchy t;
    t.Load({"touch/Pick.json"});
    t.Frames(1);
    st::Object* under = t.Live("UnderUi");
    Vec2 screen = t.Screen(under->transform.position().xy());
    t.engine->input().FingerDown(0, screen);
    t.Frames(1);
    // A precondition: if the button no longer covered the sprite, the rest would test an ordinary
    // press.
    ASSERT_TRUE(t.engine->ui().IsPointerOverUi());  // the skip button lies over it
    EXPECT_TRUE(t.controller->IsMouseOverUi());
    EXPECT_EQ(t.Picked(), "UnderUi");
    EXPECT_EQ(t.Count("EffectTouch(Clone)"), 1);
    Vec3 before = under->transform.position();
    t.MoveScreen(screen + Vec2{0, 60});
    // The pick exists and the finger has moved 60 pixels, so the press having started on the UI is
    // what holds the object still.
    t.controller->DragObject(under);
    EXPECT_EQ(under->transform.position(), before);
}

TEST(PointerPick, WithTwoFingersTheLastOneDecides) {
    Touchy t;
    t.Load({"touch/Pick.json"});
    t.Frames(1);
    // Both fingers go down before the frame runs, so the controller sees two new touches at once.
    // The second lies over BackgroundLow and wins over the first.
    t.Down({-1.5f, 1}, 0);
    t.Down({1.5f, 1}, 1);
    t.Frames(1);
    EXPECT_EQ(t.Picked(), "BackgroundLow");
    EXPECT_EQ(t.controller->ChooseObject()->name, "BackgroundLow");
}

TEST(PointerDrag, GrabOffsetKeepsThePointUnderTheFinger) {
    Touchy t;
    t.Load({"touch/Pick.json"});
    t.Frames(1);
    st::Object* o = t.Live("Order5");  // at (-1.5, 1)
    // The press is (0.2, 0.1) away from the object's centre, and that offset must last through the
    // drag. With the finger at the origin the centre belongs at (-0.2, -0.1); without the offset
    // it would jump to (0, 0).
    t.Press({-1.3f, 1.1f});
    ASSERT_EQ(t.Picked(), "Order5");
    t.Move({0, 0});
    t.controller->DragObject(o);
    Vec3 p = o->transform.position();
    EXPECT_NEAR(p.x, -0.2f, 1e-4f);
    EXPECT_NEAR(p.y, -0.1f, 1e-4f);
    EXPECT_EQ(p.z, 0);
    t.controller->DragObject(nullptr);  // nothing to move: no harm
}

struct ReleaseCase {
    const char* name;
    Vec2 move;  // pixels from the press
    bool verdict;
};

TEST(PointerRelease, TapWithinTenPixelsGivesTheVerdict) {
    // The straight distance counts, not each axis: (6, 8) is exactly 10 pixels and still a tap,
    // while (6.3, 8.4) is 10.5 and a drag.
    const ReleaseCase cases[] = {
        {"in place", {0, 0}, true},
        {"exactly 10 px", {6, 8}, true},
        {"10.5 px is a drag", {6.3f, 8.4f}, false},
        {"far", {0, -200}, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Touchy t;
        t.Load({"touch/Answers.json"});
        t.Proto("Answer")->_canCheck = true;
        t.Proto("Answer")->_isRight = true;
        t.Frames(1);
        t.Press({0, 0});
        // Confirms that the press at the world origin is pixel (360, 640), the point the moves
        // below are measured from.
        ASSERT_EQ(t.Screen({0, 0}), (Vec2{360, 640}));
        t.MoveScreen(Vec2{360, 640} + tc.move);
        t.Release();
        EXPECT_EQ(t.controller->_checkComplete, tc.verdict);
        EXPECT_EQ(t.Picked(), "");  // the release of a checked answer clears the pick either way
    }
}

struct ScaleCase {
    const char* name;
    Vec3 startScale;
    float pinchPixels;  // > 0 spreads the two fingers, < 0 brings them together; 0: one finger
    float wheel;        // per frame, for 3 frames
    float expected;
};

TEST(PointerScale, PinchAndWheelBounds) {
    // Pinching changes the scale by 0.01 per pixel: 50 pixels wider gives 1 + 0.5, and 400 would
    // give 5 but is held at 3. The wheel runs the other way round, with positive values shrinking,
    // and unlike the pinch it may go below 1.
    const ScaleCase cases[] = {
        {"spreading 50 px grows by 0.5", {1, 1, 1}, 50, 0, 1.5f},
        {"spreading far stops at the maximum", {1, 1, 1}, 400, 0, 3},
        {"a pinch stops at 1.0, not the minimum 0.5", {2, 2, 2}, -300, 0, 1},
        {"the wheel goes down to the minimum 0.5", {1, 1, 1}, 0, 0.3f, 0.5f},
        {"a negative wheel grows up to the maximum", {1, 1, 1}, 0, -2, 3},
        {"a scale of (1, 2, 1) is made uniform when held", {1, 2, 1}, 0, 0, 1},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Touchy t;
        t.Load({"touch/Answers.json"});
        AnswerManagers* a = t.Proto("Answer");
        a->_canScale = true;
        a->_minScale = 0.5f;
        a->_maxScale = 3;
        t.controller->_ArrLevel[0]->transform.Find("Answer")->SetLocalScale(tc.startScale);
        t.Frames(1);
        st::Object* o = t.Live("Answer");
        t.Press({0, 0});
        if (tc.pinchPixels != 0) {
            // The second finger starts 260 pixels from the first. The -300 case carries it past
            // the first to 40 pixels on the other side, so the gap shrinks by 220 and would take
            // the scale from 2 to below 0 without the stop at 1.
            Vec2 second{360, 900};
            t.engine->input().FingerDown(1, second);
            t.Frames(1);
            t.MoveScreen(second + Vec2{0, tc.pinchPixels}, 1);
        } else {
            // A case with neither pinch nor wheel also comes through here. It just holds the
            // finger for three frames, enough to make the uneven scale uniform.
            for (int i = 0; i < 3; ++i) {
                t.engine->input().AddScroll(tc.wheel);
                t.Frames(1);
            }
        }
        Vec3 s = o->transform.localScale();
        EXPECT_NEAR(s.x, tc.expected, 1e-4f);
        EXPECT_EQ(s.y, s.x);
        EXPECT_EQ(s.z, s.x);
    }
}

TEST(PointerSpeed, SwipeSpeedInScreensPerSecond) {
    Touchy t;
    t.Load();
    t.Frames(1);
    t.engine->input().FingerDown(0, {100, 600});
    t.Frames(1);
    // There is no earlier position to compare with yet, so the jump to the pressed point must not
    // count as speed.
    EXPECT_EQ(t.controller->GetSpeedMouseDrag(), 0);  // the press frame
    // A quarter of the 720 px width in 0.5 s: 6 px a frame for 30 frames.
    for (int i = 1; i <= 30; ++i) {
        t.MoveScreen({100.f + 6.f * static_cast<float>(i), 600});
        // 6 pixels are 1/120 of the width, and at 60 frames a second that makes 0.5 widths per
        // second on each frame, not just on average.
        EXPECT_NEAR(t.controller->GetSpeedMouseDrag(), 0.5f, 1e-3f) << "frame " << i;
    }
    // `delta` is the move of one frame as a share of the screen width, before it is divided by
    // time.
    EXPECT_NEAR(t.controller->delta.x, 6.f / 720.f, 1e-6f);
    EXPECT_EQ(t.controller->delta.y, 0);
    // A frame without a move brings the speed straight to 0; earlier frames are not averaged in.
    t.Frames(1);
    EXPECT_EQ(t.controller->GetSpeedMouseDrag(), 0);  // held still
    t.Release();
    EXPECT_EQ(t.controller->GetSpeedMouseDrag(), 0);
    EXPECT_NEAR(t.controller->delta.x, 0, 1e-6f);  // kept from the last call while held
}

}  // namespace
