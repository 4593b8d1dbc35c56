// The components of levels 71 to 80 on fixture levels, and the levels built on them. Each helper keeps
// its own section below.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "LevelSupport.h"
#include "core/LocalText.h"
#include "core/Play.h"
#include "core/UiControllers.h"
#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "levels/KeyUnderDoor.h"
#include "levels/LevelScript_74.h"
#include "levels/LevelScript_75.h"
#include "levels/LevelScript_78.h"
#include "levels/LevelScript_79.h"
#include "levels/LeverRock.h"
#include "levels/PrizeChest.h"
#include "levels/RisingSun.h"
#include "levels/RoundWorld.h"
#include "levels/SkyCamera.h"
#include "levels/StaticBalloon.h"
#include "mechanics/BtnProcess_3.h"

using namespace st;
using level_support::At;

namespace {

// ---- level 71: the camera is on the phone's back, and the balloon floats overhead ----

struct Camera71 : level_support::LevelFixture {
    // Set by Open71 each time the level is opened. A test that reopens the level has to do it
    // through Open71, or this pointer would still be the one found in the earlier opening.
    SkyCamera* cam = nullptr;
    void SetUp() override { Open71(); }
    // ASSERT_NE returns from this function alone. A failure during SetUp makes gtest skip the test
    // body, but a failure in a later call from inside a test does not stop that test by itself.
    void Open71() {
        Open("Level_071");
        cam = play.engine->FindObjectOfType<SkyCamera>();
        ASSERT_NE(cam, nullptr);
    }
    // The platform names the orientation, as a turn key or the system does.
    void Turn(DeviceOrientation o) {
        play.engine->input().SetOrientation(o);
        // The acceleration is set along with the orientation so that the two inputs tell the same
        // story; the tests on gravity alone go through Gravity instead.
        play.engine->input().SetAcceleration(GravityFor(o));
        play.Frames(2);
    }
    // Only gravity is known, as on the web.
    void Gravity(Vec3 g) {
        // Unknown takes the platform's answer away, so that the component has nothing but the
        // acceleration vector to judge by. The orientation set by an earlier Turn would otherwise
        // still stand.
        play.engine->input().SetOrientation(DeviceOrientation::Unknown);
        play.engine->input().SetAcceleration(g);
        play.Frames(2);
    }
    void Shoot() {
        Tap(At(Named("Shutter")));
        play.Frames(2);
    }
    // Looks below the level's own object through its transform. This also finds parts that are
    // switched off, which the callers need because they ask activeSelf of hidden views, photos and
    // the flash. It gives null when there is no such part.
    Object* Part(const char* name) {
        Transform* t = play.controller->_objectLevel->transform.Find(name);
        return t ? &t->gameObject() : nullptr;
    }
    // The view on show, checked against the component's own word for it.
    SkyCamera::View Shown() {
        Object* ahead = Part("ViewAhead");
        Object* down = Part("ViewDown");
        Object* up = Part("ViewUp");
        // An ASSERT macro cannot be used in a function that returns a value, so a missing part is
        // recorded by EXPECT_TRUE and the next line leaves before any null pointer is followed.
        EXPECT_TRUE(ahead && down && up);
        if (!ahead || !down || !up) return SkyCamera::View::Ahead;
        // The three flags add up as integers: 1 means exactly one view is on, 0 means a blank
        // picture and 2 or 3 mean views left on over each other.
        EXPECT_EQ(ahead->activeSelf() + down->activeSelf() + up->activeSelf(), 1) << "one view at a time";
        SkyCamera::View v = up->activeSelf()     ? SkyCamera::View::Up
                            : down->activeSelf() ? SkyCamera::View::Down
                                                 : SkyCamera::View::Ahead;
        EXPECT_EQ(v, cam->view());
        return v;
    }
    // Returns the first photo that is on, in the order ahead, down, up, or an empty string when
    // none is. An older photo left on in front of a newer one is therefore noticed: with
    // PhotoAhead still on, a test that expects PhotoDown gets PhotoAhead and fails.
    const char* Photo() {
        for (const char* name : {"PhotoAhead", "PhotoDown", "PhotoUp"})
            if (Part(name)->activeSelf()) return name;
        return "";
    }
};

// Each way of holding the phone is tried on a freshly opened level: the view must change without a
// verdict, and the verdict comes with the photo. FaceUp, for example, shows the view down, and the
// shot gives PhotoDown and one wrong try; FaceDown shows the view up, and the shot wins.
TEST_F(Camera71, TheViewFollowsHowThePhoneIsHeldAndOnlyAPhotoOfTheSkyWins) {
    using V = SkyCamera::View;
    struct Case {
        DeviceOrientation held;
        V view;
        const char* photo;
    } cases[] = {
        {DeviceOrientation::Portrait, V::Ahead, "PhotoAhead"},
        {DeviceOrientation::PortraitUpsideDown, V::Ahead, "PhotoAhead"},
        {DeviceOrientation::LandscapeLeft, V::Ahead, "PhotoAhead"},
        {DeviceOrientation::LandscapeRight, V::Ahead, "PhotoAhead"},
        {DeviceOrientation::FaceUp, V::Down, "PhotoDown"},
        {DeviceOrientation::FaceDown, V::Up, "PhotoUp"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(OrientationName(c.held));
        Open71();
        EXPECT_EQ(Shown(), V::Ahead);
        EXPECT_STREQ(Photo(), "") << "no photo before the first";
        Turn(c.held);
        EXPECT_EQ(Shown(), c.view);
        EXPECT_FALSE(won());
        Shoot();
        EXPECT_STREQ(Photo(), c.photo);
        EXPECT_EQ(cam->photos(), 1);
        EXPECT_EQ(won(), c.view == V::Up);
        EXPECT_EQ(wrong(), c.view == V::Up ? 0 : 1);
    }
}

// The vectors lie on both sides of two conditions. The length must be near 1: 2.5 is a shake and
// 0.15 a fall, though both point along z. The direction must also be mostly z: {0.1, 0.45, 0.85}
// has length 0.97 with z at 0.88 of it and counts as the sky, while {0, -0.8, 0.55} has the same
// length with z at 0.57 of it and does not.
TEST_F(Camera71, ReadFromGravityAloneTheSkyShowsOnlyWhileThePhoneIsHeldSteadyScreenDown) {
    using V = SkyCamera::View;
    struct Case {
        const char* what;
        Vec3 g;
        V view;
    } cases[] = {
        {"flat, screen down", {0, 0, 1}, V::Up},
        {"overhead, tipped towards the face", {0.1f, 0.45f, 0.85f}, V::Up},
        {"flat, screen up", {0, 0, -1}, V::Down},
        {"upright", {0, -1, 0}, V::Ahead},
        {"shaken while screen down", {0, 0, 2.5f}, V::Ahead},
        {"falling", {0, 0, 0.15f}, V::Ahead},
        {"tipped past the edge", {0, -0.8f, 0.55f}, V::Ahead},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open71();
        Gravity(c.g);
        EXPECT_EQ(Shown(), c.view);
        Shoot();
        EXPECT_EQ(won(), c.view == V::Up);
    }
}

// Wrong photos add up but do not end the level. The count goes 1 for the view ahead, 2 for the
// view down, and stays at 2 when the sky is taken.
TEST_F(Camera71, AWrongPhotoFlashesAndLeavesTheLevelPlayingAndTheSkyStillWins) {
    Shoot();
    ASSERT_EQ(wrong(), 1);
    EXPECT_TRUE(Part("Flash")->activeSelf()) << "the flash of the photo";
    play.Frames(30);  // past the flash
    EXPECT_FALSE(Part("Flash")->activeSelf());
    Turn(DeviceOrientation::FaceUp);
    Shoot();
    EXPECT_EQ(wrong(), 2);
    EXPECT_STREQ(Photo(), "PhotoDown") << "the newest photo shows, only it";
    Turn(DeviceOrientation::FaceDown);
    Shoot();
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 2);
    EXPECT_STREQ(Photo(), "PhotoUp");
}

TEST_F(Camera71, OnlyATapOnTheShutterTakesAPhoto) {
    // The phone is held screen down first, so that a photo taken by mistake in the steps below
    // would win the level and show up in won() as well as in photos().
    Turn(DeviceOrientation::FaceDown);
    Vec2 shutter = At(Named("Shutter"));
    // The two drags cover the two halves of a tap: here the finger lifts on the shutter but was
    // put down elsewhere, and in the next one it goes down on the shutter but lifts elsewhere.
    // Neither may count.
    Drag({0, 1}, shutter, 10);                     // from the view onto the shutter
    Drag(shutter, {1.5f, 1.5f}, 10);               // off it again
    Tap(At(Named("Camera")) + Vec2{2.3f, -3.2f});  // the dark frame beside it
    play.Frames(5);
    EXPECT_EQ(cam->photos(), 0);
    EXPECT_FALSE(won());
    EXPECT_EQ(wrong(), 0);
}

// Turning to Portrait would show the view ahead in a level still in play, and a shot of it would
// be a wrong try. After the win the view must stay up, the photo count must stay at 1 and no wrong
// try may be added.
TEST_F(Camera71, OnceWonTheSkyStaysInViewAndTheShutterIsDone) {
    Turn(DeviceOrientation::FaceDown);
    Shoot();
    ASSERT_TRUE(won());
    Turn(DeviceOrientation::Portrait);  // the phone is brought back down to see the photo
    play.Frames(20);
    EXPECT_EQ(Shown(), SkyCamera::View::Up);
    Shoot();
    EXPECT_EQ(cam->photos(), 1);
    EXPECT_EQ(wrong(), 0);
}

TEST_F(Camera71, ThePuddleAndTheSnailAnswerATapWithNoVerdict) {
    ExpectEachRocksOnATap({"Puddle", "Snail"});
    EXPECT_EQ(wrong(), 0);
    EXPECT_EQ(cam->photos(), 0);
}

TEST_F(Camera71, ItsReplaySolvesItAndItsWrongTryIsWrong) {
    CheckReplay("Level_071", "solve");
    // The level is opened again because the first replay has just solved it, and the wrong try
    // needs a level that is still in play.
    Open71();
    CheckReplay("Level_071", "wrong");
}

// ---- level 72: a lever needs something to turn on ----

struct Lever72 : level_support::LevelFixture {
    LeverRock* lever = nullptr;
    // tip is the spot under the rock where the right end of a lever belongs. pivot is the top of
    // the log once it is placed: the log's centre raised by its radius, the point a lever lying on
    // the log turns about.
    Vec2 tip, pivot;
    void SetUp() override { Open72(); }
    void Open72() {
        Open("Level_072");
        lever = play.engine->FindObjectOfType<LeverRock>();
        ASSERT_NE(lever, nullptr);
        tip = At(Named("TipAt"));
        pivot = At(Named("LogAt")) + Vec2{0, lever->_logRadius};
    }
    // Carries the log to its marked place by the rock and lets go there. The order against Lay
    // matters: a plank laid first stays flat even when the log comes after it.
    void PlaceLog() { DragTo(Named("Log"), At(Named("LogAt"))); }
    // Carried level by its middle and let go with its right end under the rock.
    void Lay(const char* name) { DragTo(Named(name), tip - Vec2{lever->_length / 2, 0}); }
    // The end of a lever away from the rock, as it lies now.
    Vec2 FarEnd(const char* name) {
        Object* o = Named(name);
        // The transform keeps degrees and the trigonometric functions take radians; 57.29578 is
        // the number of degrees in one radian.
        float a = o->transform.localEulerAngles().z / 57.29578f;
        // Goes back from the lever's middle by half its length along its own direction. At angle 0
        // this is simply the middle less half the length in x, the left end.
        return At(o) - Vec2{std::cos(a), std::sin(a)} * (lever->_length / 2);
    }
    // A finger on the lever a little in from its far end, moved straight down by `drop`.
    void Push(const char* name, float drop, bool release = true) {
        Object* o = Named(name);
        float a = o->transform.localEulerAngles().z / 57.29578f;
        // The finger lands 0.3 in from the end, measured along the tilted lever, so that the press
        // is on the lever itself and not on its very edge.
        Vec2 at = FarEnd(name) + Vec2{std::cos(a), std::sin(a)} * 0.3f;
        testing_support::WorldFinger f{play};
        f.Down(at);
        // The way down is cut into moves of about 0.05, so a drop of 0.6 takes about 12 of them
        // and the lever is led down instead of jumping. The lower limit of 1 keeps a drop of 0
        // from dividing by zero below and still makes one move.
        int steps = std::max(1, static_cast<int>(std::fabs(drop) / 0.05f));
        for (int i = 1; i <= steps; ++i)
            f.Move(at - Vec2{0, drop * static_cast<float>(i) / static_cast<float>(steps)});
        // With release false the finger stays down after this function returns, so that the caller
        // can look at the lever while it is held. The caller then has to lift it before the next
        // push.
        if (release) f.Up();
    }
    float RockTurn() { return Named("Rock")->transform.localEulerAngles().z; }
};

// The cases take the steps out of order, leave one out or stop halfway, and only the full sequence
// wins. None of them counts as a wrong try, so a failed attempt with the plank or the log costs
// the player nothing.
TEST_F(Lever72, OnlyThePlankLaidOverTheLogAndPushedDownTipsTheRock) {
    using L = LeverRock::Lay;
    struct Case {
        const char* what;
        // The moves get the fixture as an argument, and the comma operator strings several calls
        // into one expression, run from left to right. That order is part of the case.
        std::function<void(Lever72&)> moves;
        L plank;
        bool won;
    } cases[] = {
        {"the log, the plank over it, its far end pushed to the ground",
         [](Lever72& t) { t.PlaceLog(), t.Lay("Plank"), t.Push("Plank", 2); }, L::OnLog, true},
        {"the plank with no log lies flat and lifts nothing",
         [](Lever72& t) { t.Lay("Plank"), t.Push("Plank", 0.5f), t.Push("Plank", 2); }, L::Loose, false},
        {"the plank laid first, then the log: the plank still lies flat",
         [](Lever72& t) { t.Lay("Plank"), t.PlaceLog(); }, L::Flat, false},
        {"pushed halfway and let go", [](Lever72& t) { t.PlaceLog(), t.Lay("Plank"), t.Push("Plank", 0.6f); },
         L::OnLog, false},
        {"the plank let go short of the rock goes back to the grass",
         [](Lever72& t) {
             // DragTo sets the plank's middle down at this point, 2.5 to the left of the tip. Lay
             // puts the middle half a length to the left, which is what brings the plank's end
             // exactly under the rock.
             t.PlaceLog(), t.DragTo(t.Named("Plank"), t.tip - Vec2{2.5f, 0});
         },
         L::Loose, false},
        {"the log let go far from the rock goes back, and the plank lies flat",
         [](Lever72& t) {
             t.DragTo(t.Named("Log"), {-1.5f, -1.15f}), t.Lay("Plank");
         },
         L::Flat, false},
        {"the rock dragged hard",
         [](Lever72& t) {
             t.Drag(At(t.Named("Rock")) + Vec2{-0.8f, 0.6f}, {-2, 0}, 30);
         },
         L::Loose, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open72();
        // Taken before the moves, so that the comparison below also catches a rock that was
        // shifted and then stood still.
        Vec2 rock = At(Named("Rock"));
        c.moves(*this);
        // Time for a lever that was let go to spring back and for the rock to settle, since the
        // checks below ask for the state at rest.
        play.Frames(30);
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(wrong(), 0);
        EXPECT_EQ(lever->plank(), c.plank);
        EXPECT_EQ(At(Named("Rock")), rock) << "the rock never slides";
        // A winning push leaves the plank down and the rock tipped, so the checks for springing
        // back apply to the other cases alone.
        if (!c.won) {
            EXPECT_EQ(lever->push(), 0) << "a lever let go springs back up";
            EXPECT_NEAR(RockTurn(), 0, 1e-3f) << "and the rock settles";
        }
    }
}

TEST_F(Lever72, TheFarEndFollowsTheFingerDownWhileTheMiddleRestsOnTheLogAndTheRockTipsAsItGoes) {
    PlaceLog();
    Lay("Plank");
    ASSERT_EQ(lever->plank(), LeverRock::Lay::OnLog);
    Vec2 rest = FarEnd("Plank");
    float ground = tip.y;
    // Both start below anything the first round can give. With a drop of 0 the push and the turn
    // may be 0 and still have to be greater than the last value.
    float last = -1, lastTurn = -1;
    for (float drop : {0.f, 0.2f, 0.5f, 0.9f, 1.2f}) {
        SCOPED_TRACE(drop);
        // A drop that would bring the far end to the ground would win the level, and this loop
        // checks the way there. The final push after the loop goes to the ground.
        if (rest.y - drop <= ground) break;
        Push("Plank", drop, false);
        Vec2 far = FarEnd("Plank");
        EXPECT_NEAR(far.y, rest.y - drop, 0.03f) << "the far end is where the finger took it";
        // The plank's line passes over the log's top.
        Vec2 mid = At(Named("Plank"));
        // The vector from the far end to the middle is divided by its length, so along has length
        // 1. This makes the cross product below a plain distance in world units.
        Vec2 along = (mid - far) * (1 / Vec2::Distance(mid, far));
        Vec2 off = pivot - far;
        // The cross product of off with the unit vector along is the distance from the top of the
        // log to the line of the plank. Near 0 means the plank still passes through its resting
        // point, whatever its tilt.
        EXPECT_NEAR(off.x * along.y - off.y * along.x, 0, 0.02f) << "it turns about the log";
        EXPECT_GT(lever->push(), last);
        EXPECT_GT(RockTurn(), lastTurn);
        last = lever->push(), lastTurn = RockTurn();
        EXPECT_FALSE(won());
        // Lifts the finger that Push left down, then waits for the lever to spring back, so that
        // every drop is measured from the same rest position and not from the one before it.
        testing_support::WorldFinger{play}.Up();
        play.Frames(40);
    }
    // The 0.05 past the ground makes sure the far end gets there despite rounding. The finger is
    // still down when the win is checked, so the win comes from reaching the ground and not from
    // letting go.
    Push("Plank", rest.y - ground + 0.05f, false);
    EXPECT_TRUE(won()) << "the far end on the ground";
    EXPECT_NEAR(RockTurn(), lever->_rockTips, 0.01f);
}

// The same lay and push that work with the plank are tried with the stick. A drop of 0.15 is borne
// without a verdict; a drop of 1.0 snaps it, costs one wrong try and puts it back where it began,
// while the log keeps its place. The plank can then still win.
TEST_F(Lever72, TheDryStickBendsALittleThenSnapsAWrongTryAndIsBackInTheGrass) {
    Vec2 home = At(Named("Stick"));
    PlaceLog();
    Lay("Stick");
    ASSERT_EQ(lever->stick(), LeverRock::Lay::OnLog);
    Push("Stick", 0.15f);
    play.Frames(5);
    EXPECT_EQ(wrong(), 0) << "a little push it bears";
    Push("Stick", 1.0f);
    play.Frames(40);  // past the wrong answer's shake
    EXPECT_EQ(wrong(), 1);
    EXPECT_EQ(lever->stick(), LeverRock::Lay::Loose);
    EXPECT_EQ(At(Named("Stick")), home);
    EXPECT_NEAR(RockTurn(), 0, 1e-3f);
    EXPECT_TRUE(lever->logPlaced()) << "the log stays by the rock";
    Lay("Plank");
    Push("Plank", 2);
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 1);
}

TEST_F(Lever72, OneLeverAtATimeGoesUnderTheRockAndOneLiftedOffTheLogIsCarriedAgain) {
    Vec2 plankHome = At(Named("Plank"));
    PlaceLog();
    Lay("Stick");
    // The place under the rock is already taken by the stick, so the plank has to go back to where
    // it started and not end up on top of it.
    Lay("Plank");
    EXPECT_EQ(lever->plank(), LeverRock::Lay::Loose) << "no room while the stick is there";
    EXPECT_EQ(At(Named("Plank")), plankHome);
    // Taken up off the log and carried away, then the log is free to move again.
    Vec2 at = FarEnd("Stick") + Vec2{0.3f, 0.1f};
    // The direction of the drag decides what a press on a laid lever does: pulled down it tips the
    // rock, as in Push, and pulled up by 1.2 it comes off the log and is carried.
    Drag(at, at + Vec2{0, 1.2f}, 12);
    EXPECT_EQ(lever->stick(), LeverRock::Lay::Loose);
    EXPECT_EQ(wrong(), 0);
    Lay("Plank");
    EXPECT_EQ(lever->plank(), LeverRock::Lay::OnLog);
}

// Pulling the log out from under the plank would leave the plank resting on nothing, so the drag
// must leave the log exactly where it was.
TEST_F(Lever72, TheLogIsPinnedUnderALeverOnIt) {
    PlaceLog();
    Lay("Plank");
    Vec2 log = At(Named("Log"));
    Drag(log, log + Vec2{0, -1.5f}, 12);
    EXPECT_EQ(At(Named("Log")), log);
    EXPECT_TRUE(lever->logPlaced());
}

// After the win the ball must end at least 1 unit nearer to the dog than it began, and the rock
// must keep its tipped angle. Laying the stick then has no effect, which shows that the levers no
// longer answer.
TEST_F(Lever72, OnceWonTheBallRollsOutToTheDogAndNothingMovesAgain) {
    Vec2 ball = At(Named("Ball"));
    PlaceLog();
    Lay("Plank");
    Push("Plank", 2);
    ASSERT_TRUE(won());
    float turn = RockTurn();
    play.Frames(90);
    EXPECT_LT(Vec2::Distance(At(Named("Ball")), At(Named("Dog"))), Vec2::Distance(ball, At(Named("Dog"))) - 1)
        << "out from under the rock to the dog";
    EXPECT_EQ(RockTurn(), turn);
    Lay("Stick");
    EXPECT_EQ(lever->stick(), LeverRock::Lay::Loose);
}

TEST_F(Lever72, TheDogAndTheBallAnswerATapWithNoVerdict) {
    ExpectEachRocksOnATap({"Dog", "Ball"});
    EXPECT_EQ(wrong(), 0);
    EXPECT_FALSE(won());
}

TEST_F(Lever72, TouchingEverythingInTurnWinsNothing) {
    for (int each : {1, 2}) {
        SCOPED_TRACE(each);
        Open72();
        // Each object is also dragged to the mirrored side and 2 units up: from (1, -1), for
        // example, to (-1, 1). This catches a win by chance through carrying things about, not
        // just through tapping.
        TapEachInTurn(each, [&](Vec2 at) { Drag(at, {-at.x, at.y + 2}); });
        play.Frames(60);
        EXPECT_FALSE(won());
    }
}

TEST_F(Lever72, ItsReplaySolvesItAndItsWrongTryIsWrong) {
    CheckReplay("Level_072", "solve");
    Open72();
    CheckReplay("Level_072", "wrong");
}

// ---- level 73: grandpa's safe opens with the year he was born ----

struct Safe73 : level_support::LevelFixture {
    void SetUp() override { Open("Level_073"); }
    // Types `code` on the safe's keypad as a finger does, then the tick.
    void Type(const std::string& code) {
        // Builds a replay script: one click and a wait of 0.2 s for each digit, then the Ok button
        // and 0.4 s. The digit is used as the name of the key to click, so the code may hold
        // digits only. Each digit's step ends with a comma, and the Ok step always follows, which
        // keeps the list well formed.
        std::string steps = "[";
        for (char d : code) steps += std::string(R"({"click": ")") + d + R"("}, {"wait": 0.2}, )";
        steps += R"({"click": "Btn_Ok"}, {"wait": 0.4}])";
        Run(steps);
    }
    Object* Part(const char* name) {
        Transform* t = play.controller->_objectLevel->transform.Find(name);
        return t ? &t->gameObject() : nullptr;
    }
    // The text on the safe's display, reached by its path inside the level. It reads "0" when
    // nothing has been typed or after a wrong code was wiped.
    std::string Display() { return Part("Safe/Keypad/Display/TxtNum")->GetComponent<UiText>()->text; }
};

// The calendar shows 2026 and the cake 80, so the answer is 2026 - 80 = 1946. The wrong codes are
// the likely slips: one of the two numbers alone, the sum 2106, a year too many or too few. That
// 01946 opens it too shows that the code is compared as a number and not as text.
TEST_F(Safe73, OnlyTheYearHeWasBornOpensTheSafe) {
    struct Case {
        const char* code;
        bool opens;
    } cases[] = {
        {"1946", true},   {"01946", true},  // a leading nought is no other number
        {"2026", false},                    // the calendar's year
        {"80", false},                      // his age
        {"1947", false},                    // born the year after: not 80 yet today
        {"1945", false},  {"2106", false},  // the year added, not taken away
        {"19460", false}, {"0", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.code);
        Open("Level_073");
        Type(c.code);
        play.Frames(120);  // past the payoff
        EXPECT_EQ(won(), c.opens);
        EXPECT_EQ(wrong(), c.opens ? 0 : 1);
        // The closed and the open safe are two separate objects, and exactly one of them may be
        // on. Checking both catches a win that shows them together or shows neither.
        EXPECT_EQ(Part("Safe")->activeSelf(), !c.opens);
        EXPECT_EQ(Part("SafeOpen")->activeSelf(), c.opens);
        if (!c.opens) {
            EXPECT_EQ(Display(), "0") << "a wrong code is wiped";
        }
    }
}

TEST_F(Safe73, AfterAWrongCodeTheRightOneStillOpensItAndGrandpaIsGlad) {
    auto* grandpa = Named("Grandpa")->GetComponent<SpriteRenderer>();
    // The sprite pointer is kept to compare with later. The test asks just that grandpa's picture
    // changes on the win, not which picture it becomes.
    const Sprite* puzzled = grandpa->sprite;
    Type("2026");
    ASSERT_EQ(wrong(), 1);
    Type("1946");
    EXPECT_TRUE(won());
    play.Frames(2);
    EXPECT_NE(grandpa->sprite, puzzled);
    EXPECT_FALSE(Part("Note")->activeSelf());
}

// Ties the keypad's stored answer to the text in the scene. If the year on the calendar is edited
// without the answer, this fails, where the test with fixed codes would still accept the old
// number.
TEST_F(Safe73, TheCodeIsTheCalendarsYearLessTheCandlesEighty) {
    // The answer is made from what the scene shows: a new calendar needs a new code.
    auto* keypad = play.engine->FindObjectOfType<BtnProcess_3>();
    ASSERT_NE(keypad, nullptr);
    Object* year = Part("Calendar/Year/TxtYear");
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(keypad->_numAnswer, std::stoi(year->GetComponent<UiText>()->text) - 80);
    auto* local = year->GetComponent<LocalText>();
    ASSERT_NE(local, nullptr);
    // If the texts differed, switching the language would change the year on the calendar while
    // the keypad kept its one answer.
    EXPECT_EQ(local->en, local->tr) << "the year reads the same in both languages";
}

TEST_F(Safe73, GrandpaTheCakeTheCalendarAndTheNoteAnswerATapWithNoVerdict) {
    ExpectEachRocksOnATap({"Grandpa", "Cake", "Calendar", "Note"});
    EXPECT_EQ(wrong(), 0);
    EXPECT_FALSE(won());
    // The display still at 0 shows that the taps on the scenery did not reach the keypad.
    EXPECT_EQ(Display(), "0");
}

TEST_F(Safe73, ItsReplaySolvesItAndItsWrongTryIsWrong) {
    CheckReplay("Level_073", "solve");
    Open("Level_073");
    CheckReplay("Level_073", "wrong");
}

// ---- levels 74 and 75: hold to copy, and the running light ----

// The frame-rate fixture, with a hold.
struct Timed : level_support::TimedFixture {
    // A hold of `seconds` on `w`: the press frame and the frames after it, then the lift.
    void Hold(Vec2 w, double seconds) {
        // Down already runs one frame, so one fewer follows. A second at 60 fps is the press frame
        // and 59 more. The frame of the lift does not count towards the hold.
        Down(w);
        Frames(FramesIn(seconds) - 1);
        Up();
    }
};

struct HoldToCopy : Timed {
    LevelScript_74* s = nullptr;
    // The frame rate is set after the fixture is opened, and s is looked up anew with every
    // opening, so tests that loop over frame rates call this at the start of each round.
    void Open74(int fps = 60) {
        OpenFixture("levels/Copy74.json");
        s = Script<LevelScript_74>();
        ASSERT_NE(s, nullptr);
        Use(fps);
    }
    Vec2 Cone() { return At(Named("Cone")); }
    // The engine's Find does not return an object that is switched off, so null stands for a
    // hidden button here.
    bool PasteShown() { return play.engine->Find("Paste") != nullptr; }
};

// One second must be reached in a single hold that began on the object. The cases come close from
// several sides: a frame too few, 1.2 s in two halves, many short taps, the wrong object, and a
// finger that slid onto the right one. All run at three frame rates, so a rule that counts frames
// instead of time would fail.
TEST_F(HoldToCopy, OnlyOneUnbrokenSecondOnTheObjectMakesTheCopyAtAnyFrameRate) {
    struct Case {
        const char* what;
        std::function<void(HoldToCopy&)> play;
        bool copies;
    } cases[] = {
        {"held one second", [](HoldToCopy& f) { f.Hold(f.Cone(), 1); }, true},
        {"held on after the second", [](HoldToCopy& f) { f.Hold(f.Cone(), 3); }, true},
        {"one frame short of a second",
         [](HoldToCopy& f) {
             f.Down(f.Cone());
             // One frame for the press and FramesIn(1) - 2 more make 59 frames at 60 fps. The
             // frame in which the finger lifts would be the 60th, and it must not complete the
             // second.
             f.Frames(f.FramesIn(1) - 2);
             f.Up();
         },
         false},
        {"two holds of 0.6 s",
         [](HoldToCopy& f) {
             // Together 1.2 s, but the lift in between has to throw the first 0.6 s away.
             f.Hold(f.Cone(), 0.6);
             f.Hold(f.Cone(), 0.6);
         },
         false},
        {"many taps",
         [](HoldToCopy& f) {
             for (int i = 0; i < 120; ++i) f.Hold(f.Cone(), 0);
         },
         false},
        {"held on the plate", [](HoldToCopy& f) { f.Hold(At(f.Named("Plate")), 3); }, false},
        {"pressed on the plate and slid onto the object",
         [](HoldToCopy& f) {
             f.Down(At(f.Named("Plate")));
             // The finger is moved without running a frame of its own. What counts is where it
             // went down, so three seconds over the cone give no copy.
             f.play.engine->input().FingerMove(0, f.Screen(f.Cone()));
             f.Wait(3);
             f.Up();
         },
         false},
    };
    for (auto& c : cases) {
        for (int fps : {30, 60, 120}) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << fps << " fps");
            Open74(fps);
            c.play(*this);
            EXPECT_EQ(s->copied(), c.copies);
            EXPECT_EQ(s->copy() != nullptr, c.copies);
            EXPECT_EQ(PasteShown(), c.copies);
            EXPECT_EQ(play.Count("Cone(Clone)"), c.copies ? 1 : 0) << "one copy, however long the hold";
            EXPECT_FALSE(won());
        }
    }
}

TEST_F(HoldToCopy, TheCopyComesOnTheFrameTheSecondIsReachedWhileTheFingerIsStillDown) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        Open74(fps);
        Down(Cone());
        // At 30 fps this is the press and 28 frames, 29 in all, with no copy yet. The next Frame
        // is the 30th and must make it, with the finger still down. This pins the copy to the
        // moment the second is reached and not to the lift.
        Frames(FramesIn(1) - 2);
        EXPECT_FALSE(s->copied());
        Frame();
        EXPECT_TRUE(s->copied()) << "at one second, included";
        EXPECT_TRUE(PasteShown());
    }
}

// The copy has to cover the original exactly, with the same place, angle and picture, yet be an
// object of its own under the level. The player therefore sees nothing move until the button is
// pressed, and a second hold must not stack another copy on top.
TEST_F(HoldToCopy, TheCopyLiesExactlyOnTheObjectTurnedAsItIsUnderTheLevelAndIsNotTheObject) {
    Open74();
    Object* cone = Named("Cone");
    Hold(Cone(), 1);
    Object* copy = s->copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, cone);
    EXPECT_NE(copy->name, cone->name);
    EXPECT_EQ(copy->transform.position(), (Vec3{0.5f, -1, 0}));
    EXPECT_NEAR(copy->transform.eulerAngles().z, cone->transform.eulerAngles().z, 1e-3);
    EXPECT_EQ(copy->transform.parent(), &play.controller->_objectLevel->transform);
    EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->sprite, cone->GetComponent<SpriteRenderer>()->sprite);

    // Holding them again makes no second copy and moves nothing: only the button pulls them apart.
    Hold(Cone(), 3);
    EXPECT_EQ(play.Count("Cone(Clone)"), 1);
    EXPECT_EQ(cone->transform.position(), (Vec3{0.5f, -1, 0}));
    EXPECT_EQ(copy->transform.position(), (Vec3{0.5f, -1, 0}));
}

TEST_F(HoldToCopy, OnePressOnTheButtonPullsThemApartRightAndLeftUntilTheyAreOnePointEightApart) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        Open74(fps);
        Object* cone = Named("Cone");
        Hold(Cone(), 1);
        Object* copy = s->copy();
        ASSERT_NE(copy, nullptr);
        Tap("Paste");
        // Tap runs two frames, one for the press and one for the lift, and the two objects already
        // move in both. Leaving them out would make the time measured below too short.
        int frames = 2;  // the press and the lift pull too
        float lastGap = 0;
        // The limit of five seconds ends the loop if the objects never part far enough; the ASSERT
        // after it then reports the missing win.
        while (!won() && frames < FramesIn(5)) {
            Vec2 a = At(cone), b = At(copy);
            EXPECT_GT(a.x, 0.5f);
            EXPECT_LT(b.x, 0.5f);
            EXPECT_EQ(a.y, -1);
            EXPECT_EQ(b.y, -1);
            // Both start at x = 0.5, so equal distances from 0.5 mean that they move at the same
            // speed in opposite directions.
            EXPECT_NEAR(a.x - 0.5f, 0.5f - b.x, 1e-5) << "they part alike";
            float gap = Vec2::Distance(a, b);
            EXPECT_GT(gap, lastGap);
            // The gap seen before each step must be short of kApart. Together with the check after
            // the loop this places the win on the very frame that reaches it.
            EXPECT_LT(gap, LevelScript_74::kApart) << "no verdict yet";
            lastGap = gap;
            Frame();
            ++frames;
        }
        ASSERT_TRUE(won());
        EXPECT_GE(Vec2::Distance(At(cone), At(copy)), LevelScript_74::kApart);
        EXPECT_NEAR(frames * dt, 2.3, 0.1) << "about 2.3 s after the press";
        EXPECT_EQ(wrong(), 0);
        Vec2 end = At(cone);
        Wait(1);
        EXPECT_EQ(At(cone), end) << "nothing moves after the win";
    }
}

TEST_F(HoldToCopy, APressOnSomethingElseStopsThePullAndTheButtonGoesOnFromThere) {
    Open74();
    Object* cone = Named("Cone");
    Hold(Cone(), 1);
    Tap("Paste");
    Wait(0.5);
    // Pressing the plate takes the pick away from the button, and the pull stops where it is. The
    // next press on the button goes on from that gap, so the 0.5 s already pulled are not lost.
    Tap("Plate");
    Vec2 stopped = At(cone);
    Wait(3);
    EXPECT_EQ(At(cone), stopped);
    EXPECT_FALSE(won());
    Tap("Paste");
    Wait(2.5);
    EXPECT_TRUE(won());
}

TEST_F(HoldToCopy, TheHiddenButtonCannotBePressedBeforeTheCopy) {
    Open74();
    Vec2 cone = Cone();
    // The finger goes down where the button will appear and stays for three seconds, longer than a
    // copy needs. A hidden button must neither take the press nor start anything.
    Down({0, 2});  // where the button will be
    Wait(3);
    Up();
    EXPECT_FALSE(s->copied());
    EXPECT_EQ(Cone(), cone);
}

TEST_F(HoldToCopy, WithoutAButtonItSaysSoAndTheHoldStillCopiesSafely) {
    // The capture has to exist before the level is opened, because the message is written while it
    // starts up.
    LogCapture log;
    OpenEdited("levels/Copy74.json",
               [](Object& root) { root.GetComponent<LevelScript_74>()->_buttonShow = nullptr; });
    EXPECT_TRUE(log.Contains("LevelScript_74 on \"Copy74(Clone)\": needs _objectDone and _buttonShow"));
    // This local s stands in front of the fixture's member of the same name. Open74 is not called
    // in this test, so the member is still null and must not be used here.
    auto* s = Script<LevelScript_74>();
    ASSERT_NE(s, nullptr);
    Hold(At(Named("Cone")), 1);
    EXPECT_TRUE(s->copied());
    Wait(3);
    EXPECT_FALSE(won());
}

struct RunningLight : Timed {
    LevelScript_75* s = nullptr;
    void Open75(int fps = 60, int bulbs = 5) {
        // The row of bulbs is cut to the wanted number before the level starts. The first bulbs
        // keep their order, so in any row of three or more the bulb at index 2 is the same one.
        OpenEdited("levels/Light75.json", [bulbs](Object& root) {
            root.GetComponent<LevelScript_75>()->_arrBulb.resize(static_cast<size_t>(bulbs));
        });
        s = Script<LevelScript_75>();
        ASSERT_NE(s, nullptr);
        Use(fps);
    }
    // The glow is switched off until the light runs, so it is looked up through the level's
    // transform, which also finds hidden children.
    Object* Glow() {
        Transform* t = play.controller->_objectLevel->transform.Find("Glow");
        return t ? &t->gameObject() : nullptr;
    }
    // Starts the light and plays until it has just lit bulb `bulb` for the `visit`-th time (1 = first).
    void RunTo(int bulb, int visit = 1) {
        // Go both starts and stops the light, so this function must be called while the light
        // stands still. Called on a running light it would stop it and then wait in vain.
        Tap("Go");
        int seen = 0, last = -1;
        for (int i = 0; i < FramesIn(30); ++i) {
            // A visit is counted when lit() changes to the wanted bulb, not for every frame it
            // stays on. The return comes before the next Frame, so the caller is on the first
            // frame of that bulb. As last begins at -1, a bulb already lit after the tap counts as
            // a visit too.
            if (s->lit() != last && s->lit() == bulb && ++seen == visit) return;
            last = s->lit();
            Frame();
        }
        // ADD_FAILURE does not end the test; the steps after the call still run, on a light that
        // never reached the bulb.
        ADD_FAILURE() << "bulb " << bulb << " never lit";
    }
};

TEST_F(RunningLight, TheLightVisitsTheBulbsInOrderHalfASecondEachButATenthOnBulbTwoAtAnyFrameRate) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        Open75(fps);
        Object* glow = Glow();
        ASSERT_NE(glow, nullptr);
        EXPECT_FALSE(glow->activeSelf()) << "hidden until it runs";
        Wait(1);
        EXPECT_FALSE(glow->activeSelf());
        Tap("Go");  // the press frame starts it; the light comes on with the lift's frame
        std::vector<int> order;
        std::vector<int> frames;
        // One lap takes four times 0.5 s and once 0.1 s, 2.1 s in all, so 4.2 s cover two laps and
        // ten visits.
        for (int i = 0; i < FramesIn(4.2); ++i) {
            // The first look is taken at the state the tap left, without a frame in between.
            // Stepping first would miss the frame in which bulb 0 came on.
            if (i > 0) Frame();
            ASSERT_TRUE(glow->activeSelf());
            ASSERT_GE(s->lit(), 0);
            if (order.empty() || order.back() != s->lit()) {
                order.push_back(s->lit());
                frames.push_back(0);
            }
            ++frames.back();
            EXPECT_EQ(glow->transform.position(),
                      s->_arrBulb[static_cast<size_t>(s->lit())]->transform.position());
        }
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
        // Each visit is held against its exact number of frames: at 60 fps 6 for bulb 2 and 30 for
        // the others, at 30 fps 3 and 15. The last visit is left out because the loop, and not the
        // light, ends its count.
        for (size_t i = 0; i + 1 < frames.size(); ++i)
            EXPECT_EQ(frames[i], FramesIn(order[i] == 2 ? 0.1 : 0.5))
                << "bulb " << order[i] << ", visit " << i;
        EXPECT_FALSE(won()) << "running on never wins";
    }
}

// The bounds of the winning moment are checked to the frame. At 30 fps the short flash lasts 3
// frames, so presses after 0 and 2 frames on bulb 2 win. A press after 14 frames on bulb 1, its
// last, and one on the first frame of bulb 3 just pause the light.
TEST_F(RunningLight, AStopInTheShortFlashWinsAndAStopAFrameEitherSideOnlyPauses) {
    struct Case {
        const char* what;
        int bulb;      // the bulb just lit
        int framesOn;  // frames after it lit before the press
        bool wins;
    };
    for (int fps : {30, 60, 120}) {
        // The rate is set before the cases are made, because FramesIn depends on it and the frame
        // counts in the table differ from rate to rate.
        Use(fps);
        int shortFrames = FramesIn(0.1);
        Case cases[] = {
            {"as the short flash comes", 2, 0, true},
            {"in its last frame", 2, shortFrames - 1, true},
            {"in the last frame before it", 1, static_cast<int>(std::lround(0.5 * fps)) - 1, false},
            {"in the first frame after it", 3, 0, false},
            {"on the first bulb", 0, 3, false},
        };
        for (auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << fps << " fps");
            Open75(fps);
            RunTo(c.bulb);
            Frames(c.framesOn);
            // Makes sure the light is where the case says just before the press. The press frame
            // does not step the light, so this is also the bulb the stop is judged by.
            ASSERT_EQ(s->lit(), c.bulb);
            Tap("Go");
            EXPECT_EQ(won(), c.wins);
            EXPECT_EQ(wrong(), 0) << "no stop is wrong";
            EXPECT_FALSE(s->running());
        }
    }
}

// After 0.2 s on bulb 4 a pause must keep the remaining 0.3 s, neither starting the half second
// again nor letting the three seconds of waiting use it up.
TEST_F(RunningLight, AStopPausesTheLightWhereItStandsAndTheNextPressGoesOnWithTheTimeItHadLeft) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        Open75(fps);
        RunTo(4);
        Wait(0.2);
        Tap("Go");  // the press frame does not step the light
        Vec3 at = Glow()->transform.position();
        Wait(3);
        EXPECT_EQ(s->lit(), 4);
        EXPECT_EQ(Glow()->transform.position(), at);
        EXPECT_TRUE(Glow()->activeSelf()) << "it stays lit where it stopped";
        Tap("Go");  // the lift's frame is the first step again
        // At 60 fps 0.3 s are 18 frames: one in the lift of the tap, 16 here, and the 18th in the
        // single Frame below, which moves the light on to bulb 0.
        Frames(FramesIn(0.3) - 2);
        EXPECT_EQ(s->lit(), 4);
        Frame();
        EXPECT_EQ(s->lit(), 0) << "on to the next bulb when its half second is used up";
        EXPECT_FALSE(won());
    }
}

TEST_F(RunningLight, OnlyAPressOnTheButtonStartsOrStopsIt) {
    Open75();
    RunTo(2);
    Down(At(Named("Prize")));
    Up();
    EXPECT_TRUE(s->running());
    // A finger put down elsewhere and slid onto the button presses nothing.
    Open75();
    Down(At(Named("Prize")));
    play.engine->input().FingerMove(0, Screen(At(Named("Go"))));
    Wait(1);
    Up();
    EXPECT_FALSE(s->running());
    EXPECT_FALSE(Glow()->activeSelf());
}

TEST_F(RunningLight, EveryRowWithAShortBulbCanBeWonAndAShorterOneSaysSoWithoutHarm) {
    struct Case {
        int bulbs;
        std::vector<int> order;  // the first visits
        bool winnable;
    } cases[] = {
        {0, {}, false},
        {2, {0, 1, 0, 1}, false},
        // The short bulb is the last: the light comes back to the first from it, and a stop on it wins.
        {3, {0, 1, 2, 0}, true},
        {4, {0, 1, 2, 3, 0}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bulbs << " bulbs");
        LogCapture log;
        Open75(60, c.bulbs);
        // The error in the log and the chance to win exclude each other: rows of 0 and 2 bulbs
        // have no bulb at index 2 and must report it, while rows of 3 and 4 must not.
        EXPECT_EQ(log.Contains("needs at least three bulbs", LogLevel::Error), !c.winnable);
        Tap("Go");
        std::vector<int> order;
        for (int i = 0; i < FramesIn(2.5); ++i) {
            Frame();
            // lit() is negative while no bulb is on, which is how a row without bulbs leaves the
            // list empty.
            if (s->lit() >= 0 && (order.empty() || order.back() != s->lit())) order.push_back(s->lit());
        }
        // The light visits more bulbs in 2.5 s than the table names, so only the first visits are
        // compared. Taking the smaller size keeps a list that came out too short from being padded
        // with zeros and passing by accident.
        order.resize(std::min(order.size(), c.order.size()));
        EXPECT_EQ(order, c.order);
        if (c.winnable) {
            // Stops the light, which is still running from the loop above, because RunTo begins
            // with a press of its own. The last tap then stops it on the short bulb.
            Tap("Go");
            RunTo(2);
            Tap("Go");
        }
        EXPECT_EQ(won(), c.winnable);
    }
}

TEST_F(RunningLight, AFrameLongerThanTheShortFlashPassesItUnseenAndAStopThenDoesNotWin) {
    Open75();
    RunTo(1);
    Frames(FramesIn(0.5) - 1);  // one frame left on bulb 1
    play.engine->Frame(0.2f);   // 1/60 s to bulb 2's light, its tenth, then bulb 3
    // Of the 0.2 s, 1/60 s finishes bulb 1 and 0.1 s is the whole flash, so about 0.08 s are
    // already spent on bulb 3. The stop is judged by the bulb that is lit now and not by one
    // passed on the way.
    EXPECT_EQ(s->lit(), 3);
    Tap("Go");
    EXPECT_FALSE(won());
}

// ---- level 79: steered with four arrow buttons; the ship on a map of the round world ----

using Dir = LevelScript_79::Object_State;

struct Steer : Timed {
    LevelScript_79* steer = nullptr;
    void SetUp() override { OpenSteer(); }
    void OpenSteer() {
        OpenFixture("levels/Steer79.json");
        steer = play.engine->FindObjectOfType<LevelScript_79>();
        ASSERT_NE(steer, nullptr);
    }
    Vec2 Boat() const { return steer->transform().position().xy(); }
    // Holds a finger on `button` for `seconds` of frames, the press frame included, then lets go unless
    // told not to.
    void HoldOn(const char* button, double seconds, bool release = true) {
        Down(At(Named(button)));
        // The press frame moves the object too, so a hold of 1.5 s at 60 fps is 90 moving frames
        // in all, and the frame of the lift adds nothing.
        Frames(FramesIn(seconds) - 1);
        if (release) Up();
    }
};

// The distance is the speed of 2 times the seconds: 1.5 s give 3 units at 30, 60 and 120 fps, and
// 0.6 s at 45 fps are 27 frames and 1.2 units. The last two cases turn the object first, so that
// up leads to the left after a quarter turn and right leads to the left when it is mirrored.
TEST_F(Steer, AHeldArrowMovesTwoUnitsASecondAlongTheObjectsOwnAxesAtAnyFrameRate) {
    struct Case {
        const char* button;
        double seconds;
        int fps;
        float turn;   // the object's own z angle
        bool mirror;  // turned 180 degrees about y
        Vec2 moved;
    } cases[] = {
        {"Btn_Up", 1.5, 60, 0, false, {0, 3}},
        {"Btn_Up", 1.5, 30, 0, false, {0, 3}},
        {"Btn_Up", 1.5, 120, 0, false, {0, 3}},
        {"Btn_Down", 1, 60, 0, false, {0, -2}},
        {"Btn_Next", 0.6, 45, 0, false, {1.2f, 0}},
        {"Btn_Prev", 0.75, 60, 0, false, {-1.5f, 0}},
        {"Btn_Up, turned a quarter left", 1, 60, 90, false, {-2, 0}},
        {"Btn_Next, mirrored", 1, 60, 0, true, {-2, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.button);
        SCOPED_TRACE(c.fps);
        OpenSteer();
        Use(c.fps);
        steer->transform().SetLocalEulerAngles({0, c.mirror ? 180.f : 0.f, c.turn});
        Vec2 from = Boat();
        std::string button(c.button);
        // The text before the comma is the button's name and the rest just labels the case.
        // Without a comma find gives npos, and substr then takes the whole text.
        HoldOn(button.substr(0, button.find(',')).c_str(), c.seconds);
        Vec2 moved = Boat() - from;
        EXPECT_NEAR(moved.x, c.moved.x, 1e-3);
        EXPECT_NEAR(moved.y, c.moved.y, 1e-3);
        EXPECT_EQ(steer->_State, Dir::Idle) << "letting go stops it";
        Frames(30);
        EXPECT_EQ(Boat() - from, moved) << "and it stays where it stopped";
    }
}

TEST_F(Steer, OnlyANewPressOnAnArrowChangesTheDirection) {
    struct Case {
        const char* what;
        const char* press;
        const char* slideTo;  // while held; null for none
        Vec2 moved;           // after a second
    } cases[] = {
        {"slid from up onto right, it keeps going up", "Btn_Up", "Btn_Next", {0, 2}},
        {"slid from left onto down", "Btn_Prev", "Btn_Down", {-2, 0}},
        {"slid off the arrows into empty space", "Btn_Next", nullptr, {2, 0}},
        {"a press on a rock", "Rock", nullptr, {0, 0}},
        {"a press on empty space", nullptr, nullptr, {0, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenSteer();
        Vec2 from = Boat();
        testing_support::WorldFinger f{play};
        // Without a named object the finger goes down at (-2, 2), a spot where nothing is to be
        // picked.
        Vec2 at = c.press ? At(Named(c.press)) : Vec2{-2, 2};
        play.engine->input().FingerDown(0, f.Screen(at));
        Frames(1);
        // Without a target the finger still slides, a little to the right and 1.5 up, so that a
        // case with no second arrow also tests a moving finger.
        Vec2 to = c.slideTo ? At(Named(c.slideTo)) : at + Vec2{0.3f, 1.5f};
        for (int i = 1; i <= 10; ++i) {
            play.engine->input().FingerMove(0, f.Screen(at + (to - at) * (static_cast<float>(i) / 10)));
            Frames(1);
        }
        // One frame for the press, ten for the slide and these 49 make 60, one second, so an arrow
        // that stays in charge moves the object exactly 2 units.
        Frames(49);
        Up();
        Vec2 moved = Boat() - from;
        EXPECT_NEAR(moved.x, c.moved.x, 1e-3);
        EXPECT_NEAR(moved.y, c.moved.y, 1e-3);
    }
}

// The first finger holds Up for 30, 10 and 20 frames, one second in all. If the second finger's
// press turned the object there would be some x in the result, and if its lift stopped it the 2
// units would not be reached.
TEST_F(Steer, ASecondFingerOnAnotherArrowNeitherTurnsNorStopsIt) {
    testing_support::WorldFinger first{play, 0}, second{play, 1};
    Vec2 from = Boat();
    play.engine->input().FingerDown(0, first.Screen(At(Named("Btn_Up"))));
    Frames(30);
    play.engine->input().FingerDown(1, second.Screen(At(Named("Btn_Next"))));
    Frames(10);
    play.engine->input().FingerUp(1);
    Frames(20);
    EXPECT_EQ(steer->_State, Dir::Up);
    Up();
    EXPECT_NEAR((Boat() - from).x, 0, 1e-3);
    EXPECT_NEAR((Boat() - from).y, 2, 1e-3);
}

TEST_F(Steer, LettingGoStopsItEvenWhenThePickWasEmptiedMeanwhile) {
    // Something took the pick while the arrow was held: the release must still stop the object, or the
    // next press on anything that is not an arrow would set it off again.
    HoldOn("Btn_Up", 0.5, false);
    // This names the namespace play and not the fixture's member play: before a double colon C++
    // looks for namespaces and types, so the member does not get in the way.
    play::TakePick();
    Up();
    EXPECT_EQ(steer->_State, Dir::Idle);
    Vec2 from = Boat();
    HoldOn("Rock", 1);
    EXPECT_EQ(Boat(), from);
}

// Done is called while the arrow is still held, and the object must stop at once without waiting
// for the lift. The second call, after the lift, must add no verdict.
TEST_F(Steer, OnceDoneItStopsAndTheLevelIsWonOnce) {
    HoldOn("Btn_Up", 0.5, false);
    steer->Done();
    EXPECT_TRUE(won());
    Vec2 from = Boat();
    Frames(20);
    EXPECT_EQ(Boat(), from) << "a held arrow no longer moves it";
    Up();
    steer->Done();
    EXPECT_EQ(wrong(), 0);
}

struct Voyage : level_support::LevelFixture {
    // Where the ship lies when the level opens, and where it is towed back to after running
    // aground.
    static constexpr Vec2 kPort{1.5f, 1.7f};
    LevelScript_79* steer = nullptr;
    RoundWorld* world = nullptr;
    void SetUp() override { Open79(); }
    void Open79() {
        Open("Level_079");
        steer = play.engine->FindObjectOfType<LevelScript_79>();
        world = play.engine->FindObjectOfType<RoundWorld>();
        ASSERT_TRUE(steer && world);
    }
    Vec2 Ship() const { return steer->transform().position().xy(); }
    // Holds a finger on `button` for `seconds`, or until the ship runs aground when `untilAground`.
    void Hold(const char* button, double seconds, bool untilAground = false) {
        testing_support::WorldFinger f{play};
        play.engine->input().FingerDown(0, f.Screen(At(Named(button))));
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
            play.Frames(1);
            // Leaves the loop in the frame the ship grounds, so that the test can look at the
            // stuck ship before it is towed home. The finger is still lifted below.
            if (untilAground && world->aground()) break;
        }
        play.engine->input().FingerUp(0);
        play.Frames(1);
    }
};

// Asks the map about single points without sailing there. Pairs close together mark the coast: at
// y = 1.7 the point x = 0.65 is land and x = 0.75 is sea. The points near x = 2.45 and -2.45 must
// be open, as the ship crosses there from one side to the other.
TEST_F(Voyage, LandAndPolarIceStopTheShipAndTheSideEdgesDoNot) {
    struct Case {
        Vec2 at;
        bool aground;
    } cases[] = {
        {kPort, false},
        {{2.45f, 1.7f}, false},  // at the right edge: the sea goes on round the
                                 // world
        {{-2.45f, 1.7f}, false},
        {{-1.6f, 0.75f}, false},  // just off the island
        {{0.65f, 1.7f}, true},    // the coast of the long land
        {{0.75f, 1.7f}, false},
        {{0.5f, 0.0f}, true},
        {{-0.85f, 2.0f}, true},   // its west coast up north
        {{-0.85f, 0.5f}, false},  // the west coast runs further east down south
        {{1.5f, 2.5f}, true},     // the ice at the top
        {{-2.0f, -0.7f}, true},   // and at the bottom
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        EXPECT_EQ(world->Aground(c.at), c.aground);
    }
}

TEST_F(Voyage, SailingOffTheRightEdgeComesBackInAtTheLeftAndReachesTheIsland) {
    Hold("Btn_Next", 1.05);
    // The ship makes 2 units a second, so 1.05 s carry it from 1.5 to 3.6. The map is 5 wide, and
    // taking one width off puts it at -1.4, on the left side. The 0.75 s downwards that follow
    // take it at most 1.5 further, onto the island.
    EXPECT_NEAR(Ship().x, 1.5f + 2.1f - 5.f, 0.02f) << "round the world, in at the left edge";
    EXPECT_EQ(wrong(), 0);
    EXPECT_FALSE(won());
    Hold("Btn_Down", 0.75);
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 0);
    Vec2 at = Ship();
    Hold("Btn_Up", 0.5);
    EXPECT_EQ(Ship(), at) << "once in, it sails no more";
}

// Grounding must count once however long the arrow is held, lock the ship until it is back in
// port, and then let it sail again. In the last case 2.5 s are enough for 5 units, a whole lap, so
// the ship is sure to meet the land's other coast on the way.
TEST_F(Voyage, RunningAgroundIsAWrongTryAndTheShipIsTowedBackToPort) {
    struct Case {
        const char* what;
        const char* button;
        double seconds;
    } cases[] = {
        {"left into the long land", "Btn_Prev", 1.0},
        {"up into the ice", "Btn_Up", 1.0},
        {"down into the ice", "Btn_Down", 2.0},
        {"right round the world and on into the land's west coast", "Btn_Next", 2.5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open79();
        Hold(c.button, c.seconds, true);
        EXPECT_EQ(wrong(), 1);
        EXPECT_TRUE(world->aground());
        Vec2 stuck = Ship();
        Hold("Btn_Next", 0.3);
        EXPECT_EQ(Ship(), stuck) << "stuck until it is towed home";
        play.Frames(60);
        EXPECT_EQ(Ship(), kPort);
        EXPECT_FALSE(world->aground());
        EXPECT_EQ(wrong(), 1) << "one wrong try for one grounding";
        Hold("Btn_Next", 0.2);
        EXPECT_GT(Ship().x, kPort.x) << "and sails again";
    }
}

// The sign of the picture's x scale tells which way it faces: negative for left, positive for
// right. Sailing up must leave the sign as it was.
TEST_F(Voyage, TheShipFacesTheWayItSails) {
    Object* picture = Named("Picture");
    ASSERT_NE(picture, nullptr);
    Hold("Btn_Prev", 0.1);
    EXPECT_LT(picture->transform.localScale().x, 0);
    Hold("Btn_Next", 0.1);
    EXPECT_GT(picture->transform.localScale().x, 0);
    Hold("Btn_Up", 0.1);
    EXPECT_GT(picture->transform.localScale().x, 0) << "up and down keep the way it last faced";
}

TEST_F(Voyage, TheDecoysAnswerATapWithNoWrongVerdict) {
    for (const char* name : {"Globe", "Compass", "Island", "Picture"}) {
        SCOPED_TRACE(name);
        // The tap goes to the middle of the collider and not to the object's origin, which need
        // not lie inside the part that can be touched.
        Tap(level_support::LevelFixture::ColliderMiddle(*Named(name)));
        play.Frames(20);
    }
    EXPECT_EQ(wrong(), 0);
    EXPECT_FALSE(won());
    EXPECT_EQ(Ship(), kPort);
}

TEST_F(Voyage, ItsReplaySolvesItAndItsWrongTryIsWrong) {
    CheckReplay("Level_079", "solve");
    Open79();
    CheckReplay("Level_079", "wrong");
}

// Degrees count anticlockwise from straight right, the same way as the pointer's own angle: with
// the centre at (0, 0) and radius 1.2, 90 degrees give (0, 1.2) and 180 give (-1.2, 0).
Vec2 OnCircle(Vec2 centre, float degrees, float radius) {
    float a = degrees * kPi / 180;
    return centre + Vec2{std::cos(a), std::sin(a)} * radius;
}

// ---- level 78: an object turned to point at the finger, let go pointing left ----

struct Turn78 : level_support::LevelFixture {
    Object* arrow = nullptr;
    // The point the pointer turns about. In the fixture level it is the origin; the real level
    // sets it to where its pointer stands, so that Round works for both.
    Vec2 pin{0, 0};
    void SetUp() override { Open78(); }
    void Open78() {
        OpenFixture("levels/Turn78.json");
        arrow = Named("Arrow");
        ASSERT_NE(arrow, nullptr);
    }
    // The local z angle in degrees: 90 points straight up, as at the start, 180 to the left and 0
    // to the right.
    float Angle() const { return arrow->transform.localEulerAngles().z; }
    // Presses on the arrow's head (it starts pointing up) and goes round its pin at `radius` by `sweep`
    // degrees, anticlockwise when positive, five degrees a frame; lets go unless told not to.
    void Round(float sweep, float radius = 1.2f, bool release = true) {
        testing_support::WorldFinger f{play};
        f.Down(OnCircle(pin, Angle(), 1.2f));
        float from = Angle();
        // The finger first goes in or out to the wanted distance along the direction the pointer
        // already has, so this move turns nothing and the sweep begins from the true angle.
        f.Move(OnCircle(pin, from, radius));
        // A sweep of 90 takes 18 moves of five degrees; -113.7 takes 23 of slightly less than
        // five. The lower limit of 1 lets a sweep of 0 pass without dividing by zero.
        int steps = std::max(1, static_cast<int>(std::lround(std::fabs(sweep) / 5)));
        for (int i = 1; i <= steps; ++i)
            f.Move(OnCircle(pin, from + sweep * static_cast<float>(i) / static_cast<float>(steps), radius));
        if (release) f.Up();
    }
    int rights() const { return play.Count("EffectRight(Clone)"); }
};

// The pointer starts at 90, so a sweep of 90 ends at 180, straight left. Sweeps of 88 and 93 end
// at 178 and 183 and win, while 82 and 98 end at 172 and 188 and do not. -270 and 450 also come
// out at 180, so the way round and the number of turns play no part, nor does the finger's
// distance.
TEST_F(Turn78, LetGoPointingLeftWithinFiveDegreesWinsAndNowhereElse) {
    struct Case {
        const char* what;
        float sweep;  // from straight up, anticlockwise positive
        float radius;
        bool win;
    } cases[] = {
        {"straight left", 90, 1.2f, true},
        {"straight left, the finger far out", 90, 2.6f, true},
        {"straight left, the finger close to the pin", 90, 0.4f, true},
        {"straight left the long way round, through right and down", -270, 1.2f, true},
        {"two degrees above left", 88, 1.2f, true},
        {"three degrees below left", 93, 1.2f, true},
        {"eight degrees above left", 82, 1.2f, false},
        {"eight degrees below left", 98, 1.2f, false},
        {"left as it was, straight up", 0, 1.2f, false},
        {"straight right", -90, 1.2f, false},
        {"straight down", 180, 1.2f, false},
        {"once round and on to left", 450, 1.2f, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open78();
        Round(c.sweep, c.radius);
        play.Frames(40);
        EXPECT_EQ(won(), c.win) << "pointing at " << Angle();
        EXPECT_EQ(wrong(), 0) << "no release is a wrong answer";
    }
}

// The window is open at both ends: 175 and 185 exactly are outside it.
TEST_F(Turn78, TheEdgesOfTheWindowAreOutsideIt) {
    struct Case {
        float degrees;
        bool win;
    } cases[] = {{175, false}, {175.01f, true}, {180, true}, {184.99f, true},
                 {185, false}, {0, false},      {355, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        Open78();
        testing_support::WorldFinger f{play};
        // The finger takes the pointer by its head and does not move afterwards, so the angle set
        // below stays as given and the edges can be tried more finely than a finger could steer.
        f.Down({0, 1.2f});
        // Where it points as the finger lifts: the release frame reads the angle and turns nothing.
        arrow->transform.SetLocalEulerAngles({0, 0, c.degrees});
        f.Up();
        play.Frames(40);
        EXPECT_EQ(won(), c.win);
    }
}

TEST_F(Turn78, WhileHeldItFollowsTheFingerRoundAndRoundButOnlyTheLiftWins) {
    testing_support::WorldFinger f{play};
    f.Down({0, 1.2f});
    for (int step = 0; step <= 3 * 72; ++step) {  // three turns, through left each time
        float deg = 90 + 5.f * static_cast<float>(step);
        f.Move(OnCircle({0, 0}, deg, 1.5f));
        float want = std::fmod(deg, 360.f);
        // The plain difference of two angles can be near 360 when they are almost the same, for
        // example 359.99 and 0. remainder brings it back to the nearest full turn, here 0.01 off.
        float off = std::fabs(std::remainder(Angle() - want, 360.f));
        ASSERT_LT(off, 0.01f) << "at " << deg;
        ASSERT_FALSE(won()) << "at " << deg;
    }
    // The loop ends pointing straight up, so this move is what brings the pointer to the left. It
    // then rests there for 60 frames to show that time alone does not win.
    f.Move(OnCircle({0, 0}, 180, 1.5f));
    play.Frames(60);
    EXPECT_FALSE(won()) << "held pointing left";
    f.Up();
    play.Frames(40);
    EXPECT_TRUE(won());
    EXPECT_EQ(rights(), 1);
}

TEST_F(Turn78, OnlyAPressOnTheObjectItselfTurnsIt) {
    struct Case {
        const char* what;
        Vec2 press;
    } cases[] = {
        {"from the stone", {-1.5f, -2}},
        {"from the board beside it", {0.45f, -0.3f}},
        {"from empty space", {2, 3}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open78();
        // Had the press taken the pointer, the finger at (-1.5, 0) would have turned it to 180 and
        // the lift would have won, so both checks below would fail.
        DragThrough(c.press, {{-1.5f, 0}});
        play.Frames(40);
        EXPECT_NEAR(Angle(), 90, 1e-3f);
        EXPECT_FALSE(won());
        // A later press on the object turns it, however many presses picked something else before.
        Round(90);
        play.Frames(40);
        EXPECT_TRUE(won());
    }
}

// Very near the pin a finger gives no clear direction, so the angle is kept. The points tried are
// at most 0.12 from the pin; at 0.4, as in the test of the window, the pointer follows again.
// Lifting the finger inside this zone is judged by the angle that was kept.
TEST_F(Turn78, AFingerOnThePinLeavesItPointingWhereItWas) {
    testing_support::WorldFinger f{play};
    f.Down({0, 1.2f});
    f.Move(OnCircle({0, 0}, 135, 1.2f));
    ASSERT_NEAR(Angle(), 135, 0.01f);
    for (Vec2 p : {Vec2{0, 0.12f}, Vec2{0.05f, 0.05f}, Vec2{0, 0}, Vec2{-0.1f, -0.05f}}) {
        f.Move(p);
        EXPECT_NEAR(Angle(), 135, 0.01f) << p.x << ", " << p.y;
    }
    f.Move({-1, 0});
    EXPECT_NEAR(Angle(), 180, 0.01f) << "out from the pin again it follows";
    f.Move({-0.05f, 0.1f});  // pointing left, the finger lifted off the pin
    f.Up();
    play.Frames(40);
    EXPECT_TRUE(won());
}

TEST_F(Turn78, OnceTheAnswersAreDoneItNoLongerTurnsOrWins) {
    struct Case {
        const char* what;
        std::function<void(Turn78&)> before;
    } cases[] = {
        {"won by the turn itself", [](Turn78& t) { t.Round(90); }},
        {"done by another component", [](Turn78& t) { t.play.controller->_checkDone = true; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open78();
        c.before(*this);
        float at = Angle();
        Round(-60);
        Round(60);
        play.Frames(40);
        EXPECT_EQ(Angle(), at);
        // One effect is right for the case that won by turning and none for the case that was
        // merely marked done, so the upper limit serves both.
        EXPECT_LE(rights(), 1);
    }
}

TEST_F(Turn78, WithoutAnObjectToTurnNothingTurnsAndNothingBreaks) {
    play.Reset();
    play.Load({"levels/Turn78.json"});
    // The field is cleared on the level in the controller's list before any frame has run, so the
    // level starts without it. The arrow still stands in the scene, but the component does not
    // know it.
    play.controller->_ArrLevel[0]->GetComponent<LevelScript_78>()->_objectDone = nullptr;
    play.Frames(2);
    arrow = Named("Arrow");
    Round(90);
    play.Frames(40);
    EXPECT_NEAR(Angle(), 90, 1e-3f);
    EXPECT_FALSE(won());
}

// The level: a morning scene whose sun has just risen on the right, and the signpost's pointer.
struct Sunset78 : Turn78 {
    RisingSun* sun = nullptr;
    void SetUp() override { OpenLevel(); }
    void OpenLevel() {
        Open("Level_078");
        arrow = Named("Arrow");
        ASSERT_NE(arrow, nullptr);
        // Round in the base fixture turns the finger about pin, so it has to be the place of this
        // level's pointer and not the origin.
        pin = At(arrow);
        sun = play.engine->FindObjectOfType<RisingSun>();
        ASSERT_NE(sun, nullptr);
        play.Frames(40);  // past the pointer's first rock
    }
};

// Straight up is 90, so the sweeps end at 180 for left and at -23.7 for the sun. Straight right is
// 0, 23.7 degrees from the sun, and still a wrong try; 40 and -60 are 63.7 and 36.3 degrees away
// from it and give no verdict. The wrong zone thus ends somewhere between 23.7 and 36.3 degrees on
// either side.
TEST_F(Sunset78, LetGoLeftItWinsAndPointingWhereTheSunRoseIsAWrongTry) {
    struct Case {
        const char* what;
        float sweep;  // from straight up, anticlockwise positive
        bool win;
        int wrong;
    } cases[] = {
        {"left, away from the sun", 90, true, 0},
        // The sun stands 23.7 degrees below straight right, seen from the pin.
        {"at the sun", -113.7f, false, 1},
        {"twenty degrees above the sun", -93.7f, false, 1},
        {"straight right, where it rose", -90, false, 1},
        {"twenty degrees below the sun", -133.7f, false, 1},
        {"well above the sun", -50, false, 0},
        {"down at the barn", -150, false, 0},
        {"at the rooster", 129, false, 0},
        {"straight up, as it was", 0, false, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenLevel();
        Round(c.sweep, 1.6f);
        play.Frames(10);
        EXPECT_EQ(won(), c.win) << "pointing at " << Angle();
        EXPECT_EQ(wrong(), c.wrong) << "pointing at " << Angle();
    }
}

TEST_F(Sunset78, AfterAWrongTryItCanStillBeTurnedLeftAndWon) {
    Round(-90, 1.6f);
    play.Frames(30);
    ASSERT_EQ(wrong(), 1);
    // Round starts from the angle the pointer has now. It was left at 0, pointing right, so a half
    // turn of 180 brings it to the left.
    Round(180, 1.6f);
    play.Frames(10);
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 1);
}

TEST_F(Sunset78, UntouchedThePointerRocksNowAndThenAboutWhereItPointsAndOnceTakenNoMore) {
    OpenLevel();
    float lo = 1e9f, hi = -1e9f;
    int still = 0;
    for (int i = 0; i < 300; ++i) {  // five seconds: two rocks
        play.Frames(1);
        float a = Angle();
        lo = std::min(lo, a), hi = std::max(hi, a);
        // Counts the frames in which the pointer is at its own angle of 90. More than half of the
        // 300 must be such frames, so the rocking is short and the rest between is long.
        still += std::fabs(a - 90) < 1e-3f;
    }
    EXPECT_GT(hi - lo, 6.f) << "it shows it turns";
    EXPECT_LT(hi - lo, 16.f);
    EXPECT_GT(still, 150) << "and rests at its angle between rocks";
    EXPECT_FALSE(won());
    EXPECT_EQ(wrong(), 0);
    // The sweep of -30 leaves the pointer at 60, which neither wins nor is near the sun, so the
    // level goes on. The next 300 frames must then show exactly the same angle, with no rocking
    // about the new one.
    Round(-30, 1.6f);
    float at = Angle();
    for (int i = 0; i < 300; ++i) {
        play.Frames(1);
        ASSERT_EQ(Angle(), at) << "frame " << i;
    }
}

TEST_F(Sunset78, WonTheSunGoesOverTheSkyAndSetsBehindTheFarHillsAsTheSkyReddensBeforeTheCard) {
    Object* s = Named("Sun");
    Vec2 from = At(s);
    Round(90, 1.6f);
    ASSERT_TRUE(won());
    float top = from.y;
    bool cardEarly = false;
    for (int i = 0; i < 60 * 2; ++i) {
        play.Frames(1);
        top = std::max(top, At(s).y);
        // Collects over all 120 frames whether the card was ever shown, so a card that came up
        // early and went away again is noticed as well.
        cardEarly |= play.Shown(play.ui->_panelCompleteLv);
    }
    EXPECT_FALSE(cardEarly) << "the card waits for the sunset";
    // Start and end of the sun's path would look the same for a straight line through the scenery.
    // A highest point 1.5 above the start shows that it went over in an arc.
    EXPECT_GT(top, from.y + 1.5f) << "over the sky, not through the hills";
    play.Frames(60);
    Vec2 set = At(Named("Sunset"));
    EXPECT_LT(Vec2::Distance(At(s), set), 1e-3f);
    EXPECT_LT(set.x, 0) << "on the far side, to the left";
    auto* sky = Named("Sky")->GetComponent<SpriteRenderer>();
    EXPECT_LT(sky->color.b, 0.8f) << "the sky has reddened";
}

// ---- level 74: the twins' one ice cream ----

struct Twins : Timed {
    void SetUp() override { Open("Level_074"); }
    Object* Part(const char* path) {
        Transform* t = play.controller->_objectLevel->transform.Find(path);
        return t ? &t->gameObject() : nullptr;
    }
};

TEST_F(Twins, TheReplaysSolveAndGoWrong) {
    CheckReplay("Level_074", "solve");
    Open("Level_074");
    CheckReplay("Level_074", "wrong");
}

// Goes through the whole level with the real scene: the hold must bring up the button, the press
// must part the two cones, and each must end nearer to its own twin in x. The faces are checked a
// little after the win, when the sad ones must have given way to the smiles.
TEST_F(Twins, TheHeldIceCreamIsCopiedAndPastedOneToEachTwinAndBothSmile) {
    Object* boy = Named("Boy");
    Object* girl = Named("Girl");
    ASSERT_TRUE(boy && girl);
    Hold(At(Named("Cone")), 1.1);
    ASSERT_NE(play.engine->Find("Paste"), nullptr);
    Tap("Paste");
    Wait(2.5);
    ASSERT_TRUE(won());
    auto* s = play.engine->FindObjectOfType<LevelScript_74>();
    ASSERT_TRUE(s && s->copy());
    EXPECT_LT(std::abs(At(s->copy()).x - At(boy).x), std::abs(At(s->copy()).x - At(girl).x))
        << "the copy goes to him";
    EXPECT_LT(std::abs(At(Named("Cone")).x - At(girl).x), std::abs(At(Named("Cone")).x - At(boy).x));
    Wait(0.2);
    for (const char* kid : {"Boy", "Girl"}) {
        SCOPED_TRACE(kid);
        std::string at = kid;
        EXPECT_TRUE(Part((at + "/Smile").c_str())->activeSelf());
        EXPECT_FALSE(Part((at + "/Sad").c_str())->activeSelf());
    }
    EXPECT_EQ(play.engine->Find("Paste"), nullptr) << "the bubble goes once pasted";
}

TEST_F(Twins, TheTwinsAndTheSignOnlyWobbleAndTheKnifeIsAWrongTry) {
    for (const char* decoy : {"Boy", "Girl", "Sign", "Cone"}) {
        // The cone is among the decoys because a short tap is too little for the copy and must
        // give no verdict either.
        Tap(decoy);
        Wait(0.5);
    }
    EXPECT_EQ(wrong(), 0);
    EXPECT_FALSE(won());
    Tap("Knife");
    EXPECT_EQ(wrong(), 1);
    EXPECT_FALSE(won());
}

// ---- level 75: the rigged light at the fair ----

struct Fair : Timed {
    void SetUp() override { Open("Level_075"); }
};

TEST_F(Fair, TheReplaysSolveAndGoWrong) {
    CheckReplay("Level_075", "solve");
    Open("Level_075");
    CheckReplay("Level_075", "wrong");
}

TEST_F(Fair, TheLightFlashesOnlyBrieflyOverTheBearAndAStopThereHandsItOver) {
    auto* s = play.engine->FindObjectOfType<LevelScript_75>();
    ASSERT_NE(s, nullptr);
    Object* bear = Named("Bear");
    ASSERT_NE(bear, nullptr);
    ASSERT_EQ(s->_arrBulb.size(), 5u);
    EXPECT_NEAR(s->_arrBulb[LevelScript_75::kShortBulb]->transform.position().x, At(bear).x, 1e-4)
        << "the short bulb hangs over the bear";
    Tap("Button");
    while (s->lit() != LevelScript_75::kShortBulb) Frame();
    // One more frame puts the press inside the flash and not on the frame it begins.
    Frame();
    Tap("Button");
    ASSERT_TRUE(won());
    Vec2 from = At(bear);
    Wait(1.5);
    EXPECT_LT(At(bear).y, from.y - 1) << "the bear comes down to the counter";
    EXPECT_NE(play.engine->Find("Confetti"), nullptr);
    EXPECT_EQ(wrong(), 0);
}

TEST_F(Fair, TheSmallPrizesOnlyWobbleAndAStopOnOneOnlyPauses) {
    for (const char* decoy : {"Lolly", "Ball", "Duck", "Yoyo"}) {
        Tap(decoy);
        Wait(0.5);
    }
    Tap("Button");
    // Bulb 0 has its half second first, so after 0.7 s the light is on bulb 1, one of the long
    // ones, and the stop there is a mere pause.
    Wait(0.7);
    Tap("Button");
    EXPECT_FALSE(won());
    EXPECT_EQ(wrong(), 0);
    // Tapping the bear directly is the one wrong try in this test; the taps and the stop before it
    // must have left the count at 0.
    Tap("Bear");
    EXPECT_EQ(wrong(), 1) << "taking the bear without winning it";
}

// ---- level 77: a balloon rubbed on the woollen jumper clings to the wall ----

struct Balloon77 : level_support::LevelFixture {
    static constexpr Vec2 kHome{-0.6f, -2.35f};
    static constexpr Vec2 kWool{1.6f, -0.75f};
    static constexpr Vec2 kWall{-0.3f, 1.4f};
    StaticBalloon* s = nullptr;
    Object* balloon = nullptr;
    // The length of a frame for all of this fixture's helpers. Open77 leaves it alone, so a test
    // that changes it keeps its rate through reopening the level.
    float dt = 1.f / 60;
    void SetUp() override { Open77(); }
    void Open77() {
        Open("Level_077");
        s = play.engine->FindObjectOfType<StaticBalloon>();
        ASSERT_NE(s, nullptr);
        balloon = Named("Balloon");
    }
    void Frame() { play.engine->Frame(dt); }
    void Still(double seconds) {
        for (long i = std::lround(seconds / dt); i > 0; --i) Frame();
    }
    void FingerTo(Vec2 w) {
        play.engine->input().FingerMove(0, Screen(w));
        Frame();
    }
    // Takes the balloon by its middle, puts it on `over` and holds it still a moment, strokes it back and
    // forth there for `seconds` at `speed` world units a second (half a unit either way), holds it still
    // again, then puts it on `to` in one move and lets go. A move after a pause counts only its own frame,
    // so the strokes alone count as rubbing.
    void Rub(Vec2 over, double seconds, float speed, Vec2 to) {
        Input& in = play.engine->input();
        in.FingerDown(0, Screen(At(balloon)));
        Frame();
        FingerTo(over);
        // The pause keeps the quick move from the floor to the jumper from being counted as a
        // stroke.
        Still(0.2);
        float x = 0, dir = 1;
        for (long i = std::lround(seconds / dt); i > 0; --i) {
            // At 60 fps and a speed of 6 the finger goes 0.1 a frame. Past half a unit it is set
            // back to exactly 0.5 on that side and the direction changes. With a speed of 0 it
            // stays on the spot, and with 0 seconds the loop is skipped and the balloon is merely
            // carried.
            x += dir * speed * dt;
            if (std::fabs(x) > 0.5f) x = std::copysign(0.5f, x), dir = -dir;
            FingerTo(over + Vec2{x, 0});
        }
        Still(0.2);
        FingerTo(to);
        in.FingerUp(0);
        Frame();
    }
};

// Charging and placing are judged apart. 1.2 s at speed 6 on the jumper charge the balloon; 0.7 s,
// a still finger, a speed of 1 or the wall in place of the jumper do not. Let go on the wall, a
// charged balloon wins and an uncharged one is a wrong try. Let go elsewhere it just falls,
// keeping its charge and giving no verdict.
TEST_F(Balloon77, RubbedASecondOnTheJumperItClingsToTheWallAndUnchargedItDropsAWrongTry) {
    struct Case {
        const char* what;
        Vec2 over;
        double seconds;
        float speed;
        Vec2 to;
        bool charged;
        bool win;
        int wrong;
    } cases[] = {
        {"rubbed on the jumper, put on the wall", kWool, 1.2, 6, kWall, true, true, 0},
        {"rubbed, put high on the wall by the bunting", kWool, 1.2, 6, {2.2f, 2.2f}, true, true, 0},
        {"rubbed, put low on the wall by the skirting", kWool, 1.2, 6, {0.2f, -1.1f}, true, true, 0},
        {"rubbed, put on the window", kWool, 1.2, 6, {-1.7f, 1.2f}, true, true, 0},
        {"rubbed too short", kWool, 0.7, 6, kWall, false, false, 1},
        {"not rubbed at all", kWool, 0, 6, kWall, false, false, 1},
        {"held still on the jumper", kWool, 2, 0, kWall, false, false, 1},
        {"stroked too slowly on the jumper", kWool, 2, 1, kWall, false, false, 1},
        {"rubbed on the wall, not the jumper", {-0.5f, 0.8f}, 2, 6, kWall, false, false, 1},
        {"rubbed, but let go on the jumper", kWool, 1.2, 6, kWool, true, false, 0},
        {"rubbed, but let go over the table", kWool, 1.2, 6, {-1.7f, -1.6f}, true, false, 0},
        {"rubbed, but let go on the floor", kWool, 1.2, 6, {0, -3.0f}, true, false, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open77();
        Rub(c.over, c.seconds, c.speed, c.to);
        EXPECT_EQ(s->charged(), c.charged) << s->rubbed();
        EXPECT_EQ(ShownInLevel("Balloon/Sparks"), c.charged) << "a charged balloon crackles";
        Still(2);
        EXPECT_EQ(won(), c.win);
        EXPECT_EQ(wrong(), c.wrong);
        Vec2 at = At(balloon);
        if (c.win) {
            EXPECT_LT(Vec2::Distance(at, c.to), 1e-3f) << "it stays where it was put";
        } else {
            // A wrong try's shake may leave it a little aside as it falls.
            EXPECT_NEAR(at.x, c.to.x, 0.1f) << "it drops straight down";
            // The floor it falls to is at the height where it lay at the start. From the table at
            // -1.6 it drops to -2.35, while a balloon put down at -3.0 is already lower and stays
            // there, hence the smaller of the two.
            EXPECT_NEAR(at.y, std::min(c.to.y, kHome.y), 1e-3f) << "to the floor";
        }
    }
}

TEST_F(Balloon77, ASecondOfRubbingChargesItAtAnyFrameRateAndRubbingAddsUpOverStrokes) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        // Changes the rate before the level is opened. Still and Rub work out their frame counts
        // from it, so the same seconds give twice as many, shorter strokes at twice the rate.
        dt = 1.f / static_cast<float>(fps);
        Open77();
        Rub(kWool, 0.9, 6, kWool);
        EXPECT_FALSE(s->charged()) << s->rubbed();
        Open77();
        Rub(kWool, 1.0, 6, kWool);
        EXPECT_TRUE(s->charged()) << s->rubbed();
        Open77();
        Rub(kWool, 0.5, 6, kWool);  // let go on the jumper: it drops to the floor, and keeps its charge
        Still(1);
        // Takes the balloon up from wherever it has dropped to. The two halves of 0.5 s add up to
        // the full second, so neither letting go nor the fall may clear what was rubbed before.
        Rub(kWool, 0.5, 6, kWall);
        Still(1);
        EXPECT_TRUE(won());
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Balloon77, AWrongTryLeavesItOnTheFloorToBeRubbedAndPutUpAgain) {
    // With 0 seconds the balloon is carried over the jumper and straight to the wall. The wrong
    // try that follows must not lock the level: the balloon is taken from the floor and charged in
    // the second attempt.
    Rub(kWool, 0, 6, kWall);
    Still(2);
    ASSERT_EQ(wrong(), 1);
    EXPECT_NEAR(At(balloon).y, kHome.y, 1e-3f);
    Rub(kWool, 1.2, 6, kWall);
    Still(2);
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 1);
}

TEST_F(Balloon77, ATapOnTheJumperCracklesAMomentAndTheDecoysGiveNoWrongVerdict) {
    ASSERT_FALSE(ShownInLevel("Jumper/Crackle"));
    Tap(At(Named("Jumper")));
    EXPECT_TRUE(ShownInLevel("Jumper/Crackle"));
    Still(0.6);
    EXPECT_FALSE(ShownInLevel("Jumper/Crackle"));
    for (const char* name : {"Tape", "Gift", "Cat", "Table", "Jumper"}) {
        Tap(level_support::LevelFixture::ColliderMiddle(*Named(name)));
        // Each decoy is also dragged onto the wall, the place that wins for a charged balloon, to
        // show that nothing but the balloon is judged there.
        Drag(level_support::LevelFixture::ColliderMiddle(*Named(name)), kWall);
    }
    Still(2);
    EXPECT_FALSE(won());
    EXPECT_EQ(wrong(), 0);
    EXPECT_FALSE(s->charged());
}

TEST_F(Balloon77, OnceItClingsItStaysPutTheCatWakesAndTheCardWaitsForIt) {
    auto* cat = Named("Cat")->GetComponent<SpriteRenderer>();
    const Sprite* asleep = cat->sprite;
    Rub(kWool, 1.2, 6, kWall);
    ASSERT_TRUE(won());
    Frame();
    EXPECT_NE(cat->sprite, asleep) << "the cat looks up at it";
    EXPECT_FALSE(play.Shown(play.ui->_panelCompleteLv));
    // Tries to pull the balloon off the wall again after the win. It must stay, and the card, held
    // back at first, must be up three seconds later.
    Drag(kWall, kHome);
    Still(3);
    EXPECT_LT(Vec2::Distance(At(balloon), kWall), 1e-3f);
    EXPECT_TRUE(play.Shown(play.ui->_panelCompleteLv));
}

// ---- levels 77 and 78 as a player meets them ----

struct Levels77And78 : level_support::LevelFixture {
    static constexpr const char* kLevels[] = {"Level_077", "Level_078"};
};

TEST_F(Levels77And78, EachReplaySolvesItsLevelAndItsWrongAttemptIsWrong) {
    for (const char* level : kLevels)
        for (const char* list : {"solve", "wrong"}) {
            SCOPED_TRACE(testing::Message() << level << " " << list);
            Open(level);
            CheckReplay(level, list);
        }
}

// Tapping every object in turn, each once and each twice running, twice through, and dragging each across
// the screen, wins neither.
TEST_F(Levels77And78, TouchingEverythingInTurnWinsNeither) {
    for (const char* level : kLevels)
        for (int each : {1, 2}) {
            SCOPED_TRACE(testing::Message() << level << ", each tapped " << each << " times running");
            Open(level);
            TapEachInTurn(each, [&](Vec2 at) { Drag(at, {-at.x, at.y + 2}); });
            play.Frames(120);
            EXPECT_FALSE(won());
        }
}

// ---- level 80, the finale: the chest on its lid, the dusty lock, the key behind the question ----

struct Finale : level_support::LevelFixture {
    PrizeChest* chest = nullptr;
    Object* dust = nullptr;  // found while shown
    void SetUp() override { Open80(); }
    void Open80() {
        Open("Level_080");
        chest = play.engine->FindObjectOfType<PrizeChest>();
        // Named finds an object while it is on, and rubbing the lock clean switches the dust off.
        // The pointer is therefore taken at the opening and kept for the checks that come
        // afterwards.
        dust = Named("Dust");
        ASSERT_TRUE(chest && dust);
    }
    // Sets the orientation without running a frame, so the caller decides how long the phone is
    // held that way.
    void Turn(DeviceOrientation o) { play.engine->input().SetOrientation(o); }
    void TurnOver() {
        // The phone is held upside down for 45 frames, long enough for the chest to tumble, and
        // then turned back. The chest stays upright after that, which the later steps rely on.
        Turn(DeviceOrientation::PortraitUpsideDown);
        play.Frames(45);
        Turn(DeviceOrientation::Portrait);
        play.Frames(2);
    }
    // Rubs back and forth across the lock for `frames` frames at 60 fps, a tenth of a unit a frame.
    void RubLock(int frames, float step = 0.1f) {
        Vec2 at = At(Named("Lock"));
        testing_support::WorldFinger f{play};
        f.Down(at);
        // Down runs the first frame, so one fewer move is made. The offsets go 0, 0.1, 0.2, 0.3 to
        // the right, then 0, -0.1, -0.2, -0.3 to the left and over again, which keeps the finger
        // within 0.3 of the lock. With a step of 0 it stays still.
        for (int i = 0; i < frames - 1; ++i)
            f.Move(
                at +
                Vec2{(i / 4) % 2 ? -step * static_cast<float>(i % 4) : step * static_cast<float>(i % 4), 0});
        f.Up();
    }
    void MoveQuestionAside() {
        Run(R"([{"press": "TxtQuestion"}, {"drag": [-1.6, 0.6], "seconds": 0.4}, {"release": true}])");
    }
    void KeyToLock() { DragTo(Named("Key"), At(Named("Lock"))); }
    // How much of the dust can be seen: the alpha of its colour, 1 when untouched and falling as
    // the lock is rubbed.
    float LockDust() { return dust->GetComponent<SpriteRenderer>()->color.a; }
};

// Being upright and being clean are independent conditions, and the two may be met in either
// order. The key is tried once in each case: it wins if both hold, otherwise it costs one wrong
// try and goes back to where it lay.
TEST_F(Finale, TheKeyOpensTheChestOnlyOnceItIsUprightAndItsLockClean) {
    struct Case {
        const char* what;
        bool turn, rub, rubFirst;
        bool won;
    } cases[] = {
        {"turned over and rubbed clean", true, true, false, true},
        {"rubbed clean while still on its lid, then turned over", true, true, true, true},
        {"upright, the lock still dusty", true, false, false, false},
        {"clean, but still on its lid", false, true, false, false},
        {"neither", false, false, false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open80();
        if (c.rub && c.rubFirst) RubLock(80);
        if (c.turn) TurnOver();
        if (c.rub && !c.rubFirst) RubLock(80);
        EXPECT_EQ(chest->upright(), c.turn);
        EXPECT_EQ(chest->clean(), c.rub);
        MoveQuestionAside();
        // Taken after the question was moved aside, just before the key is first touched, so it is
        // the place the key must return to.
        Vec2 home = At(Named("Key"));
        KeyToLock();
        play.Frames(40);  // past the wrong answer's shake of the key
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(wrong(), c.won ? 0 : 1);
        if (!c.won) {
            EXPECT_EQ(At(Named("Key")), home) << "a key that will not turn goes back";
        }
    }
}

TEST_F(Finale, OnlyThePhoneHeldUpsideDownTumblesTheChestAndItStaysUpright) {
    struct Case {
        const char* what;
        DeviceOrientation reported;
        Vec3 gravity;  // read when nothing is reported
        bool upright;
    } cases[] = {
        {"turned upside down", DeviceOrientation::PortraitUpsideDown, {0, -1, 0}, true},
        {"upside down, read from gravity", DeviceOrientation::Unknown, {0, 1, 0}, true},
        {"a shake through upside down", DeviceOrientation::Unknown, {0, 2.6f, 0}, false},
        {"landscape-left", DeviceOrientation::LandscapeLeft, {0, -1, 0}, false},
        {"landscape-right", DeviceOrientation::LandscapeRight, {0, -1, 0}, false},
        {"face down", DeviceOrientation::FaceDown, {0, -1, 0}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open80();
        Object* box = Named("Chest");
        play.engine->input().SetAcceleration(c.gravity);
        Turn(c.reported);
        // The orientation is given for one single frame, and both inputs go back to upright before
        // the 60 frames that follow. One frame upside down must be enough for the chest to turn
        // the whole way, and a shake of 2.6 must not count even though it points the same way.
        play.Frames(1);
        play.engine->input().SetAcceleration({0, -1, 0});
        Turn(DeviceOrientation::Portrait);
        play.Frames(60);
        EXPECT_EQ(chest->upright(), c.upright);
        // The chest stands on its lid at 180 degrees and is upright at 0, so a tumble that stopped
        // on the way would be noticed here.
        EXPECT_NEAR(box->transform.localEulerAngles().z, c.upright ? 0 : 180, 0.01f);
        EXPECT_NEAR(At(box).y, -1.6f, 1e-4) << "it lands where it stood";
        EXPECT_EQ(wrong(), 0);
    }
}

// 73 frames are the press and 72 moves, 1.2 s at 60 fps; 70 frames hold 69 moves, 1.15 s, and the
// lock stays dusty. The finger that rests on it for 120 frames cleans nothing.
TEST_F(Finale, OnlyAMovingFingerOnTheLockRubsTheDustOff) {
    struct Case {
        const char* what;
        int frames;
        float step;
        const char* on;
        bool clean;
    } cases[] = {
        {"1.2 s of rubbing", 73, 0.1f, "Lock", true},
        {"just short of it", 70, 0.1f, "Lock", false},
        {"a still finger", 120, 0, "Lock", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open80();
        RubLock(c.frames, c.step);
        EXPECT_EQ(chest->clean(), c.clean);
        EXPECT_EQ(dust->activeSelf(), !c.clean);
        if (!c.clean) {
            // The dust fades in proportion to the time rubbed: after 0.6 s of the 1.2 the alpha
            // would be 0.5. With a still finger nothing is rubbed and it stays at 1.
            EXPECT_NEAR(LockDust(), 1 - chest->rubbed() / 1.2f, 1e-4) << "the dust fades as it goes";
        }
    }
    // Rubbing the chest beside the lock cleans nothing.
    Open80();
    Vec2 side = At(Named("Chest")) + Vec2{-0.9f, 0.3f};
    DragThrough(side, {side + Vec2{0.5f, 0}, side, side + Vec2{0.5f, 0}, side, side + Vec2{0.5f, 0}, side});
    EXPECT_EQ(chest->rubbed(), 0);
}

// The same drag is tried before and after the question is moved. At first the words lie over the
// key and take the finger, so the key must not stir; afterwards the key follows and stays where it
// is put, and setting it down away from the chest is no wrong try.
TEST_F(Finale, TheKeyIsOutOfReachUntilTheQuestionIsDraggedAside) {
    Object* key = Named("Key");
    Vec2 home = At(key);
    DragTo(key, {0, 0});
    EXPECT_EQ(At(key), home) << "behind the words, a finger takes the question";
    EXPECT_EQ(wrong(), 0);
    MoveQuestionAside();
    DragTo(key, {-1.5f, 0.5f});
    EXPECT_NEAR(At(key).x, -1.5f, 0.02f) << "put down away from the chest, it stays";
    EXPECT_NEAR(At(key).y, 0.5f, 0.02f);
    EXPECT_EQ(wrong(), 0);
}

TEST_F(Finale, OnEveryScreenTheKeyLiesBehindTheQuestionUntilTheQuestionIsMoved) {
    for (Vec2 size : {Vec2{720, 1280}, Vec2{720, 1600}, Vec2{540, 1200}, Vec2{960, 1280}, Vec2{1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        EngineOptions options;
        options.screenSize = size;
        // Starts again with another screen size. chest and dust were set for the level opened in
        // SetUp, so this test looks up what it needs anew and does not use them.
        play.Reset(options);
        play.LoadTemplates({"Level_080"});
        play.Frames(2);
        Object* key = Named("Key");
        auto* question = UiControllers::Instance->txt_Question->gameObject().GetComponent<UiRect>();
        ASSERT_TRUE(key && question);
        // The question belongs to the interface and the key to the world, so the key is turned
        // into screen coordinates before the two are compared. The tall and the wide sizes shift
        // them against each other, which is why this is checked on several screens.
        Vec2 lo, hi, at = Screen(At(key));
        question->ScreenRect(lo, hi);
        EXPECT_TRUE(at.x > lo.x && at.x < hi.x && at.y > lo.y && at.y < hi.y)
            << "the key at " << at.x << ", " << at.y << " is out from behind the question";
        Vec2 home = At(key);
        DragTo(key, {0, 0});
        EXPECT_EQ(At(key), home) << "a finger on it takes the question";
        play.Frames(2);
        EXPECT_EQ(At(key), home) << "and the key stays where the question was";
    }
}

TEST_F(Finale, TheOpenChestPlaysTheCelebration) {
    TurnOver();
    RubLock(80);
    MoveQuestionAside();
    Object* teddy = Named("Teddy");
    Vec2 teddyAt = At(teddy);
    KeyToLock();
    ASSERT_TRUE(won());
    play.Frames(1);
    Object* confetti = Named("Confetti");
    // Reads the height of every piece of confetti in child order, so two readings a frame apart
    // can be compared piece by piece.
    auto heights = [&] {
        std::vector<float> y;
        for (int i = 0; i < confetti->transform.childCount(); ++i)
            y.push_back(At(&confetti->transform.GetChild(i)->gameObject()).y);
        return y;
    };
    bool hopped = false;
    for (int i = 0; i < 60; ++i) {
        play.Frames(1);
        EXPECT_GE(At(teddy).y, teddyAt.y - 1e-4);
        // Remembers a single frame in which the teddy was more than 0.1 above its place, since at
        // the end of the loop it may be back on the ground between two hops.
        hopped = hopped || At(teddy).y > teddyAt.y + 0.1f;
    }
    EXPECT_TRUE(hopped) << "the cast jumps for joy";
    EXPECT_TRUE(confetti->activeInHierarchy());
    std::vector<float> before = heights();
    play.Frames(1);
    std::vector<float> after = heights();
    int fell = 0;
    for (size_t i = 0; i < before.size(); ++i) fell += after[i] < before[i];
    EXPECT_GE(fell, static_cast<int>(before.size()) - 2)
        << "the confetti falls (a piece or two starts again at the top)";
    EXPECT_TRUE(Named("Trophy")->activeInHierarchy());
    EXPECT_TRUE(Named("TheEnd")->activeInHierarchy());
    EXPECT_FALSE(UiControllers::Instance->txt_Question->gameObject().activeSelf())
        << "the question leaves the stage";
    const auto& played = play.engine->audio().played();
    EXPECT_NE(std::find(played.begin(), played.end(), "finale"), played.end());
    EXPECT_FALSE(play.Shown(UiControllers::Instance->_panelCompleteLv)) << "the card waits for the show";
    // Five more seconds, after which the show must be over and the card up. The check before it
    // makes sure the card did not cover the celebration a second after the win.
    play.Frames(5 * 60);
    EXPECT_TRUE(play.Shown(UiControllers::Instance->_panelCompleteLv));
}

// A tap on the chest makes it jump, which must not be taken for the turn that sets it upright. 20
// frames are enough for the jump to end at the height it began.
TEST_F(Finale, TheCastAndTheChestAnswerATapWithNoWrongVerdict) {
    for (const char* name : {"Teddy", "Penguin", "Chick", "Dog", "Owl", "Duck", "Chest"}) {
        SCOPED_TRACE(name);
        Tap(level_support::LevelFixture::ColliderMiddle(*Named(name)));
        play.Frames(20);
    }
    EXPECT_EQ(wrong(), 0);
    EXPECT_FALSE(chest->upright()) << "a tap does not turn the chest over";
    EXPECT_NEAR(At(Named("Chest")).y, -1.6f, 1e-4) << "its jump lands where it stood";
}

TEST_F(Finale, ItsReplaySolvesItAndItsWrongTryIsWrong) {
    CheckReplay("Level_080", "solve");
    Open80();
    CheckReplay("Level_080", "wrong");
}

// ---- level 76: the key on the far side of the door ----

struct FarKey : level_support::LevelFixture {
    KeyUnderDoor* door = nullptr;
    void SetUp() override { Open76(); }
    void Open76() {
        Open("Level_076");
        door = play.engine->FindObjectOfType<KeyUnderDoor>();
        ASSERT_NE(door, nullptr);
    }
    Vec2 Spot(const char* name) { return At(Named(name)); }
    // Puts the paper down at the gap under the door. This has to come before Push, or the key
    // falls on the bare floor on the far side.
    void PaperUnder() { DragTo(Named("Paper"), Spot("Gap")); }
    void Push() { DragTo(Named("Pencil"), Spot("Keyhole")); }
    // Pressed on the part that sticks out on this side, and pulled down towards the room.
    void PullPaper(Vec2 to = {-1.0f, -2.8f}) { Drag(Spot("Gap") + Vec2{0, -0.17f}, to, 6); }
    void KeyIn() { DragTo(Named("Key"), Spot("Keyhole")); }
    // Whether the key can be seen in the lock. It is looked up through the transform because the
    // part is still there, switched off, once the key has been pushed out.
    bool KeyEndShown() {
        Transform* t = play.controller->_objectLevel->transform.Find("KeyEnd");
        return t && t->gameObject().activeSelf();
    }
    int PaperOrder() { return Named("Paper")->GetComponent<SpriteRenderer>()->sortingOrder; }
};

TEST_F(FarKey, TheReplaysSolveAndGoWrong) {
    CheckReplay("Level_076", "solve");
    Open76();
    CheckReplay("Level_076", "wrong");
}

// The order of the three steps decides. A push with no paper under the door loses the key and is a
// wrong try, whether the paper was never there, was taken back too early or lies elsewhere. A
// pencil that misses the keyhole, or a paper pushed further in, costs nothing but brings no key.
TEST_F(FarKey, OnlyThePaperUnderTheDoorThenThePencilThenThePaperPulledBackBringsTheKey) {
    struct Case {
        const char* what;
        std::function<void(FarKey&)> play;
        bool keyOut;
        int wrong;
    } cases[] = {
        {"paper, pencil, pull", [](FarKey& f) { f.PaperUnder(), f.Push(), f.PullPaper(); }, true, 0},
        {"the pencil with no paper under the door", [](FarKey& f) { f.Push(), f.PullPaper(); }, false, 1},
        {"the paper pulled back before the push", [](FarKey& f) { f.PaperUnder(), f.PullPaper(), f.Push(); },
         false, 1},
        {"the paper let go on the floor away from the door",
         [](FarKey& f) {
             f.DragTo(f.Named("Paper"), {1.8f, -2.8f}), f.Push();
         },
         false, 1},
        {"the pencil let go on the door, not at the keyhole",
         [](FarKey& f) {
             f.PaperUnder(), f.DragTo(f.Named("Pencil"), {0, 1.2f}), f.PullPaper();
         },
         false, 0},
        {"the paper pushed on up under the door, not pulled back",
         [](FarKey& f) {
             f.PaperUnder(), f.Push(), f.PullPaper({0.3f, 0.5f});
         },
         false, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open76();
        c.play(*this);
        EXPECT_EQ(door->keyOut(), c.keyOut);
        // Find returns the key just when it is shown, so this checks what the player sees against
        // what the component reports.
        EXPECT_EQ(play.engine->Find("Key") != nullptr, c.keyOut);
        EXPECT_EQ(wrong(), c.wrong);
        EXPECT_FALSE(won());
        play.Frames(60);  // a wrong try's mark shakes what was touched for a moment
        EXPECT_EQ(Spot("Pencil"), (Vec2{-1.6f, -0.47f})) << "the pencil is back on its shelf";
    }
}

// The paper's drawing order is compared with the door's at each stage: in front at the start,
// behind while it lies in the gap, and in front again once pulled out. The key must stay hidden
// until that last step and then lie on the paper.
TEST_F(FarKey, ThePaperLiesBehindTheDoorWhileUnderItAndTheKeyOnItComesOutWithIt) {
    EXPECT_GT(PaperOrder(), Named("Door")->GetComponent<SpriteRenderer>()->sortingOrder);
    PaperUnder();
    EXPECT_TRUE(door->paperUnder());
    EXPECT_EQ(Spot("Paper"), Spot("Gap"));
    EXPECT_LT(PaperOrder(), Named("Door")->GetComponent<SpriteRenderer>()->sortingOrder);
    Push();
    EXPECT_TRUE(door->keyOnPaper());
    EXPECT_FALSE(KeyEndShown()) << "pushed out of the lock";
    EXPECT_EQ(play.engine->Find("Key"), nullptr) << "it lies on the far half, out of sight";
    PullPaper();
    ASSERT_TRUE(door->keyOut());
    EXPECT_GT(PaperOrder(), Named("Door")->GetComponent<SpriteRenderer>()->sortingOrder);
    // The key rides on the paper until a finger takes it.
    DragTo(Named("Paper"), {1.5f, -2.9f});
    // The paper is carried to another spot, and the key must still be within 0.3 of it. The same
    // holds after the key was let go in the wrong place: it returns to the paper where that now
    // lies, not to where it first came out.
    EXPECT_LT(Vec2::Distance(Spot("Key"), Spot("Paper")), 0.3f);
    DragTo(Named("Key"), {0, 1});
    EXPECT_FALSE(won()) << "let go away from the keyhole";
    EXPECT_LT(Vec2::Distance(Spot("Key"), Spot("Paper")), 0.3f) << "back on the paper";
    KeyIn();
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 0);
    play.Frames(10);
    EXPECT_NE(play.engine->Find("DoorOpen"), nullptr);
    EXPECT_EQ(play.engine->Find("Door"), nullptr);
}

TEST_F(FarKey, AKeyLostOnTheFarFloorIsBackInTheLockASecondLaterAndTheLevelCanStillBeWon) {
    Push();
    EXPECT_EQ(wrong(), 1);
    EXPECT_FALSE(KeyEndShown());
    // The key is on the far floor and the lock is empty, so a second push has nothing to act on
    // and must not be counted as another wrong try.
    Push();
    EXPECT_EQ(wrong(), 1) << "nothing in the lock to push";
    // 62 frames are just over a second, the time after which the key is back in the lock and the
    // right order can be tried from the beginning.
    play.Frames(62);
    EXPECT_TRUE(KeyEndShown());
    PaperUnder();
    Push();
    PullPaper();
    KeyIn();
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 1);
}

TEST_F(FarKey, TheHandleTheBellAndThePlantOnlyWobble) {
    for (const char* decoy : {"Handle", "Bell", "Plant"}) {
        Tap(LevelFixture::ColliderMiddle(*Named(decoy)));
        play.Frames(30);
    }
    EXPECT_EQ(wrong(), 0);
    EXPECT_FALSE(won());
    // The key must still be in the lock: tapping the handle beside it or the other decoys may not
    // dislodge it.
    EXPECT_TRUE(KeyEndShown());
}

}  // namespace
