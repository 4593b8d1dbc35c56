// Levels 31 and 33 as they are built: the snow globe that only a shake held upright wins, and the sun, the
// ice and the car.
#include <gtest/gtest.h>

#include "LevelSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "levels/LevelScript_33.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/ShakeControl.h"

using namespace st;
using level_support::At;
using testing_support::WorldFinger;

namespace {

// Plays two built levels through simulated sensors and fingers and checks on which tick their
// rules take effect. The snow globe tests feed orientations and accelerations and follow a shake
// from the pending flag to the verdict one tick later. The sun, ice and car tests place clouds,
// release a finger to start the melt or the drive, and step frames up to the crash, the reset or
// the finish. Both fixtures open their level before each test, and tests that run a table open it
// again for each case.
struct SnowGlobe : level_support::LevelFixture {
    void SetUp() override { Open("Level_031"); }
    Input& in() { return play.engine->input(); }
    // Reaches the snow through its parent, so it can be asked for its state while it is still
    // hidden.
    bool snowing() { return Named("Globe")->transform.Find("Snow")->gameObject().activeSelf(); }
};

TEST_F(SnowGlobe, OnlyAShakeHeldUprightInPortraitMakesItSnow) {
    // The waits of 1.5 s let the filtered gravity settle in the new position before the jolt.
    // Without them a case could be judged by the position held before it.
    struct Case {
        const char* what;
        const char* steps;
        bool wins;
    } cases[] = {
        {"held upright", R"([{"shake": true}])", true},
        {"lying on its back", R"([{"orientation": "FaceUp"}, {"wait": 1.5}, {"shake": true}])", false},
        {"lying on its face", R"([{"orientation": "FaceDown"}, {"wait": 1.5}, {"shake": true}])", false},
        {"sideways, left", R"([{"orientation": "LandscapeLeft"}, {"wait": 1.5}, {"shake": true}])", false},
        {"sideways, right", R"([{"orientation": "LandscapeRight"}, {"wait": 1.5}, {"shake": true}])", false},
        {"upside down", R"([{"orientation": "PortraitUpsideDown"}, {"wait": 1.5}, {"shake": true}])", false},
        {"flat first, then upright a while", R"([{"orientation": "FaceUp"}, {"wait": 1.5}, {"orientation": "Portrait"},
             {"wait": 1.5}, {"shake": true}])", true},
        // Real sensors: the orientation comes from each reading, and a flat phone jolted along its length
        // reads upright for a moment; the filtered gravity still lies flat.
        {"flat, jolted along its length", R"([{"accel": [0, 0, -1]}, {"wait": 1.5}, {"accel": [0, -3, -1]},
             {"accel": [0, 2, -1]}, {"accel": [0, -3, -1]}, {"accel": [0, -3, -1]}, {"accel": [0, 0, -1]}])", false},
        {"upright, jolted along its length", R"([{"accel": [0, -1, 0]}, {"wait": 1.5}, {"accel": [0, -3.5, 0]},
             {"accel": [0, -1, 0]}])", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open("Level_031");
        ASSERT_TRUE(Run(c.steps));
        play.Frames(20);
        EXPECT_EQ(won(), c.wins);
        EXPECT_EQ(snowing(), c.wins);
        // A shake in the wrong position is ignored and costs no wrong verdict.
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(SnowGlobe, AShakeIsJudgedInTheNextTickAndClearedOnceWon) {
    in().SetOrientation(DeviceOrientation::Portrait);
    // The sideways 2.5 is the jolt and the -1 along y is gravity on an upright phone.
    in().SetAcceleration({2.5f, -1, 0});
    play.Frames(1);
    EXPECT_TRUE(ShakeControl::Instance->_checkShake);
    EXPECT_FALSE(won());
    // Back to rest before the second tick, so the win can only come from the shake already pending
    // and not from a new jolt.
    in().SetAcceleration({0, -1, 0});
    play.Frames(1);
    EXPECT_TRUE(won());
    EXPECT_FALSE(ShakeControl::Instance->_checkShake) << "the pending shake is cleared";
}

TEST_F(SnowGlobe, AShakeFollowedByATurnFlatIsJudgedAfresh) {
    in().SetOrientation(DeviceOrientation::Portrait);
    in().SetAcceleration({2.5f, -1, 0});
    play.Frames(1);
    ASSERT_TRUE(ShakeControl::Instance->_checkShake);
    // The phone turns flat between the tick that notes the shake and the tick that would judge it.
    // The shake must be dropped then, not kept until the phone is upright again.
    in().SetOrientation(DeviceOrientation::FaceUp);
    in().SetAcceleration({0, 0, -1});
    play.Frames(1);
    EXPECT_FALSE(won());
    EXPECT_FALSE(ShakeControl::Instance->_checkShake) << "asked again at once, and no jolt this time";
    in().SetOrientation(DeviceOrientation::Portrait);
    play.Frames(10);
    EXPECT_FALSE(won()) << "the old shake does not count once the phone is back upright";
}

TEST_F(SnowGlobe, ATapOnTheGlobeIsAWrongAnswer) {
    ASSERT_TRUE(Run(R"([{"tap": "Globe"}])"));
    EXPECT_EQ(wrong(), 1);
    EXPECT_FALSE(won());
}

struct SunIceCar : level_support::LevelFixture {
    // These point into the level that is open now, so they have to be fetched again whenever it is
    // reopened. Table tests therefore call OpenLevel and not Open.
    LevelScript_33* script = nullptr;
    Object *sun = nullptr, *left = nullptr, *right = nullptr, *ice = nullptr, *car = nullptr;
    Vec2 carStart, leftStart, rightStart;

    void SetUp() override { OpenLevel(); }
    void OpenLevel() {
        Open("Level_033");
        script = play.engine->FindObjectOfType<LevelScript_33>();
        ASSERT_NE(script, nullptr);
        sun = Named("Sun");
        left = Named("CloudLeft");
        right = Named("CloudRight");
        ice = Named("Ice");
        car = Named("Car");
        // The reset after a crash is checked against these positions, so they are taken before any
        // test moves something.
        carStart = At(car);
        leftStart = At(left);
        rightStart = At(right);
    }
    float alpha() { return ice->GetComponent<SpriteRenderer>()->color.a; }
    bool iceShown() { return ice->activeSelf(); }
    // The question text stops taking touches from the crash until the reset, which makes this a
    // sign of whether the level is waiting.
    bool textDraggable() { return play.ui->txt_Question->raycastTarget; }
    // The clouds put at these offsets from the sun, well apart from each other.
    void Clouds(Vec2 offLeft, Vec2 offRight) {
        Vec2 s = At(sun);
        left->transform.SetPosition({s.x + offLeft.x, s.y + offLeft.y, 0});
        right->transform.SetPosition({s.x + offRight.x, s.y + offRight.y, 0});
    }
    // Pressing and releasing a cloud where it lies gives the level a release with something
    // picked, without moving the cloud. A tap takes two frames, with the release in the second.
    void TapCloud(Object* cloud) { WorldFinger{play}.Tap(At(cloud)); }
    // Aims 0.45 above the car's position, so that point has to stay on the car if its picture or
    // collider changes.
    void TapCar() { WorldFinger{play}.Tap(At(car) + Vec2{0, 0.45f}); }
    // This spot must stay free of anything that can be picked, or the case of a release with
    // nothing picked would test something else.
    void TapNothing() { WorldFinger{play}.Tap({-2.2f, -0.8f}); }
    void Uncover() {
        // Puts the clouds 1.8 and about 2.12 from the sun, both beyond the limit of 1.0. The tap
        // then supplies the release, and the melt takes its first step in that same tick.
        Clouds({-1.8f, 0}, {1.5f, -1.5f});
        TapCloud(left);
        ASSERT_TRUE(script->melting());
    }
};

TEST_F(SunIceCar, TheSunIsUncoveredOnlyByAReleaseWithEveryCloudMoreThanOneAway) {
    enum Release { None, OnLeft, OnRight, OnNothing, OnCar };
    // Two rules are crossed here: the melt needs a release with something picked and both clouds
    // more than 1.0 away, while the car drives off when tapped, whether the sun is covered or not.
    struct Case {
        const char* what;
        float left, right;  // distances from the sun, along x to the left and along y downwards
        Release release;
        bool melts, drives;
    } cases[] = {
        {"one cloud 1.2 away, one 0.8", 1.2f, 0.8f, OnLeft, false, false},
        {"both more than 1.0 away", 1.2f, 1.01f, OnRight, true, false},
        {"one exactly 1.0 away still covers", 1.2f, 1.0f, OnRight, false, false},
        {"both away but no release", 1.2f, 1.5f, None, false, false},
        {"both away, released with nothing picked", 1.2f, 1.5f, OnNothing, false, false},
        {"both away, released on the car", 1.5f, 1.5f, OnCar, true, true},
        {"covered, released on the car", 0.5f, 0.5f, OnCar, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenLevel();
        sun->transform.SetPosition({0, 1.5f, 0});  // so that 1.0 away is exactly 1.0 in floats
        Clouds({-c.left, 0}, {0, -c.right});
        // Compares exactly on purpose, because a rounding error in the distance would move the
        // case at 1.0 to the other side of the limit.
        ASSERT_EQ(Vec2::Distance(At(right), At(sun)), c.right);
        switch (c.release) {
            // Runs as many frames as a tap takes, so this case differs from the others only in
            // having no release.
            case None: play.Frames(2); break;
            case OnLeft: TapCloud(left); break;
            case OnRight: TapCloud(right); break;
            case OnNothing: TapNothing(); break;
            case OnCar: TapCar(); break;
        }
        play.Frames(3);
        EXPECT_EQ(script->melting(), c.melts);
        EXPECT_EQ(alpha() < 1, c.melts);
        EXPECT_EQ(script->driving(), c.drives);
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(SunIceCar, TheReleaseIsSeenBeforeADraggableAnswerThatEmptiesThePick) {
    // A cloud whose answer gives verdicts empties the pick on its release; the level reads it first.
    right->GetComponent<AnswerManagers>()->_canCheck = true;
    Clouds({-1.8f, 0}, {0.3f, 0.2f});
    WorldFinger f{play};
    f.Down(At(right));
    // Ten moves of (0.15, -0.15) take the cloud from (0.3, 0.2) to (1.8, -1.3) off the sun, about
    // 2.2 away and clear of it.
    for (int i = 1; i <= 10; ++i) f.Move(At(sun) + Vec2{0.3f, 0.2f} + Vec2{0.15f, -0.15f} * static_cast<float>(i));
    f.Up();
    // Has to hold first, since the test shows nothing about the order if the pick is still there.
    ASSERT_EQ(play.controller->_curentObject.get(), nullptr) << "the answer emptied the pick";
    EXPECT_GT(Vec2::Distance(At(right), At(sun)), LevelScript_33::kCover);
    EXPECT_TRUE(script->melting());
    EXPECT_EQ(wrong(), 0) << "a drag is no tap";
}

TEST_F(SunIceCar, TheIceFadesInASecondAndGoesTheTickAfterAndACloudBackDoesNotStopIt) {
    Uncover();
    // The release tick took the first step already.
    int ticks = 1;
    Clouds({0, 0}, {0.2f, 0});
    TapCloud(right);
    // The tap above ran two frames, and the melt went on through both.
    ticks += 2;
    EXPECT_TRUE(script->melting()) << "a cloud back over the sun does not stop the melt";
    while (alpha() > 0 && ticks < 100) {
        play.Frames(1);
        ++ticks;
    }
    // The margin of one tick leaves room for the rounding of sixty float steps of 1/60.
    EXPECT_NEAR(ticks, 60, 1) << "1.0 a second at 60 frames a second";
    EXPECT_TRUE(iceShown()) << "still there in the tick it reaches 0";
    play.Frames(1);
    EXPECT_FALSE(iceShown());
    EXPECT_EQ(alpha(), 1) << "opaque again for a later start";
}

TEST_F(SunIceCar, TheCarTappedAtOnceCrashesAndHalfASecondLaterEverythingIsBack) {
    // Moves a cloud off its start so that the reset has something visible to put back.
    left->transform.SetPosition({-1.5f, 0.5f, 0});  // moved, still covering nothing in particular
    TapCar();
    ASSERT_TRUE(script->driving());
    float before = At(car).x;
    int frames = 0;
    while (wrong() == 0 && frames < 200) {
        // Keeps the car's position from before each tick. When the loop ends it holds where the
        // car stood as the crash tick began, which is the position the crash is judged by.
        before = At(car).x;
        play.Frames(1);
        ++frames;
    }
    ASSERT_EQ(wrong(), 1);
    EXPECT_LE(Vec2::Distance(Vec2{before, At(car).y}, At(ice)), LevelScript_33::kCrash) << "within reach as the tick began";
    EXPECT_NEAR(At(car).x - before, 1.f / 60.f, 1e-4f) << "one more step in the crash tick";
    EXPECT_FALSE(script->driving());
    EXPECT_FALSE(textDraggable());
    float crashed = At(car).x;
    // Half a second is 30 frames. After 27 the car must stand still with the clouds not yet put
    // back, and the 5 frames below lead past the reset.
    play.Frames(27);
    EXPECT_EQ(At(car).x, crashed) << "stopped, and not yet reset";
    EXPECT_NE(At(left), leftStart);
    play.Frames(5);
    EXPECT_EQ(At(car), carStart);
    EXPECT_EQ(At(left), leftStart);
    EXPECT_EQ(At(right), rightStart);
    EXPECT_TRUE(textDraggable());
    EXPECT_TRUE(iceShown());
    EXPECT_EQ(wrong(), 1);
    EXPECT_FALSE(won());
}

// A crash stops the melt: in the half second to the reset the ice stays as the crash found it, and the reset
// shows it so, under the clouds again, whether it was barely touched or nearly gone. The melt goes on from
// there once the sun is uncovered again.
TEST_F(SunIceCar, ACrashDuringTheMeltStopsItAndTheResetShowsTheIceAsTheCrashLeftIt) {
    // Uncover takes two frames and the melt starts in the second. With 76 frames waited, about 7
    // steps of 1/60 fit before the crash near frame 84 and leave about 0.88. After 50 some 33
    // steps leave 0.45, and after 28 some 55 leave 0.08.
    struct Case {
        int uncoverAfter;  // frames after the tap on the car; the crash comes some 84 frames after it
        float lo, hi;      // the ice's opacity at the crash
    } cases[] = {{76, 0.8f, 0.95f}, {50, 0.4f, 0.6f}, {28, 0.02f, 0.2f}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.uncoverAfter);
        OpenLevel();
        TapCar();
        play.Frames(c.uncoverAfter);
        Uncover();
        int frames = 0;
        while (wrong() == 0 && frames < 100) {
            play.Frames(1);
            ++frames;
        }
        ASSERT_EQ(wrong(), 1);
        float atCrash = alpha();
        EXPECT_GT(atCrash, c.lo);
        EXPECT_LT(atCrash, c.hi);
        EXPECT_FALSE(script->melting()) << "the crash stops the melt";
        // 25 frames stay short of the reset at 30, and the 15 below go past it, so the opacity is
        // compared on both sides of the reset.
        play.Frames(25);
        EXPECT_TRUE(iceShown());
        EXPECT_EQ(alpha(), atCrash) << "before the reset";
        play.Frames(15);
        EXPECT_EQ(At(left), leftStart) << "reset";
        EXPECT_TRUE(iceShown());
        EXPECT_EQ(alpha(), atCrash) << "after the reset";
        EXPECT_FALSE(script->melting()) << "the reset covers the sun again";
        play.Frames(20);
        EXPECT_EQ(alpha(), atCrash);
        Uncover();
        // One step below the opacity at the crash shows that the melt resumes from there and does
        // not start again from full.
        EXPECT_NEAR(alpha(), atCrash - 1.f / 60.f, 1e-4f);
        EXPECT_EQ(wrong(), 1);
    }
}

TEST_F(SunIceCar, AfterTheMeltTheCarDrivesToTheFinishAndWinsTheTickAfterReachingIt) {
    Uncover();
    // The melt needs about 60 frames and one more to hide the ice, so 70 leaves the road free
    // before the car starts.
    play.Frames(70);
    ASSERT_FALSE(iceShown());
    TapCar();
    int frames = 0;
    while (At(car).x < LevelScript_33::kFinishX && frames < 400) {
        // Checked before each frame, so a win given ahead of the finish line fails here.
        EXPECT_FALSE(won());
        play.Frames(1);
        ++frames;
    }
    // The drive time must equal distance over speed, within 0.05 s or three frames.
    EXPECT_NEAR(frames / 60.f, (LevelScript_33::kFinishX - carStart.x) / LevelScript_33::kSpeed, 0.05f);
    EXPECT_FALSE(won()) << "the move that got it there gives no verdict";
    play.Frames(1);
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 0);
}

}  // namespace
