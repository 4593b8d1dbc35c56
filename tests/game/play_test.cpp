// The level code's view of the controller: taps against drags, the release frame, the wrong flag that is
// taken once, a verdict that ends the level, and every call safe where there is no controller.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/Play.h"

namespace {

using st::Vec2;

struct PlayView : testing_support::PlayScene {
    Vec2 Screen(Vec2 w) const { return engine->camera().WorldToScreenPoint({w.x, w.y, 0}).xy(); }
    void Open() {
        Load({"touch/Pick.json"});
        Frames(1);
    }
};

TEST(PlayView, WithoutAControllerNothingIsPlayedAndNothingBreaks) {
    testing_support::PlayScene scene;  // an engine, but no play scene loaded
    ASSERT_FALSE(GameControllers::Instance);
    EXPECT_FALSE(play::InPlay());
    EXPECT_FALSE(play::Playing());
    EXPECT_FALSE(play::Won());
    EXPECT_EQ(play::Picked(), nullptr);
    EXPECT_EQ(play::Released(), nullptr);
    EXPECT_EQ(play::UnderPointer(), nullptr);
    EXPECT_EQ(play::RightEffect(), nullptr);
    EXPECT_FALSE(play::TappedOn(nullptr));
    EXPECT_FALSE(play::TakeWrong());
    EXPECT_EQ(play::WrongVerdicts(), 0);
    EXPECT_EQ(play::DragSpeed(), 0);
    play::Verdict(true);
    play::VerdictAtScreen(false, {1, 1});
    play::VerdictOnTap(true, {0, 0});
    play::TakePick();
    play::PickAgain();
    play::StopDragging();
    play::SetAnswersDone();
    play::ButtonAnim();
    EXPECT_FALSE(play::DragStopped());
    EXPECT_FALSE(play::AnswersDone());
}

struct TapCase {
    const char* name;
    Vec2 move;  // pixels from the press before the release
    bool tap;
};

TEST(PlayView, ATapIsAReleaseOnThePickWithinTenPixels) {
    const TapCase cases[] = {
        {"in place", {0, 0}, true},
        {"exactly 10 px", {6, 8}, true},
        {"10.5 px is a drag", {6.3f, 8.4f}, false},
        {"dragged across the object", {0, 30}, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        PlayView t;
        t.Open();
        st::Object* target = t.engine->Find("Order5");
        ASSERT_NE(target, nullptr);
        Vec2 at = t.Screen({-1.5f, 1});
        t.engine->input().FingerDown(0, at);
        t.Frames(1);
        EXPECT_EQ(play::Picked(), target);
        EXPECT_EQ(play::Released(), nullptr);  // held, not released
        EXPECT_FALSE(play::TappedOn(target));
        t.engine->input().FingerMove(0, at + tc.move);
        t.Frames(1);
        t.engine->input().FingerUp(0);
        t.Frames(1);
        EXPECT_EQ(play::Released(), target);
        EXPECT_EQ(play::TappedOn(target), tc.tap);
        EXPECT_FALSE(play::TappedOn(t.engine->Find("Order2")));  // under it, but not what the press picked
        t.Frames(1);
        EXPECT_EQ(play::Released(), nullptr);  // only on the release frame
        EXPECT_FALSE(play::TappedOn(target));
    }
}

TEST(PlayView, TakingThePickLeavesNothingForLaterComponents) {
    PlayView t;
    t.Open();
    t.engine->input().FingerDown(0, t.Screen({-1.5f, 1}));
    t.Frames(1);
    t.engine->input().FingerUp(0);
    t.Frames(1);
    ASSERT_NE(play::Released(), nullptr);
    play::TakePick();
    EXPECT_EQ(play::Picked(), nullptr);
    EXPECT_EQ(play::Released(), nullptr);
    EXPECT_FALSE(play::TappedOn(t.engine->Find("Order5")));
}

TEST(PlayView, TheWrongFlagIsTakenOnceAndARightVerdictEndsTheLevel) {
    PlayView t;
    t.Open();
    EXPECT_TRUE(play::InPlay());
    EXPECT_TRUE(play::Playing());
    EXPECT_FALSE(play::TakeWrong());
    play::Verdict(false);
    play::Verdict(false, {1, 1});
    EXPECT_EQ(play::WrongVerdicts(), 2);
    EXPECT_TRUE(play::TakeWrong());
    EXPECT_FALSE(play::TakeWrong());  // two wrong verdicts, one flag: taken once
    play::Verdict(true);
    EXPECT_TRUE(play::Won());
    EXPECT_FALSE(play::Playing());
    play::Verdict(false);  // after the win, verdicts are ignored
    EXPECT_EQ(play::WrongVerdicts(), 2);
    EXPECT_FALSE(play::TakeWrong());
}

}  // namespace
