// Levels 31 to 40 as they are built: each is won by its trick, and the obvious tries are no win.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "LevelSupport.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "levels/FridgeDoor.h"
#include "levels/LevelScript_33.h"
#include "levels/LevelScript_35.h"
#include "levels/LevelScript_37.h"
#include "levels/LevelScript_39.h"
#include "levels/PourToFloat.h"
#include "levels/StrikeMatch.h"
#include "levels/TvRemote.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/FitInSlot.h"
#include "mechanics/ShakeControl.h"

// Levels 31 and 33 as they are built: the snow globe that only a shake held upright wins, and the sun, the
// ice and the car.

using namespace st;
using level_support::At;
using testing_support::WorldFinger;
using testing_support::PlayScene;

namespace {

struct SnowGlobe : level_support::LevelFixture {
    void SetUp() override { Open("Level_031"); }
    Input& in() { return play.engine->input(); }
    bool snowing() { return Named("Globe")->transform.Find("Snow")->gameObject().activeSelf(); }
};

TEST_F(SnowGlobe, OnlyAShakeHeldUprightInPortraitMakesItSnow) {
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
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(SnowGlobe, AShakeIsJudgedInTheNextTickAndClearedOnceWon) {
    in().SetOrientation(DeviceOrientation::Portrait);
    in().SetAcceleration({2.5f, -1, 0});
    play.Frames(1);
    EXPECT_TRUE(ShakeControl::Instance->_checkShake);
    EXPECT_FALSE(won());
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
        carStart = At(car);
        leftStart = At(left);
        rightStart = At(right);
    }
    float alpha() { return ice->GetComponent<SpriteRenderer>()->color.a; }
    bool iceShown() { return ice->activeSelf(); }
    bool textDraggable() { return play.ui->txt_Question->raycastTarget; }
    // The clouds put at these offsets from the sun, well apart from each other.
    void Clouds(Vec2 offLeft, Vec2 offRight) {
        Vec2 s = At(sun);
        left->transform.SetPosition({s.x + offLeft.x, s.y + offLeft.y, 0});
        right->transform.SetPosition({s.x + offRight.x, s.y + offRight.y, 0});
    }
    void TapCloud(Object* cloud) { WorldFinger{play}.Tap(At(cloud)); }
    void TapCar() { WorldFinger{play}.Tap(At(car) + Vec2{0, 0.45f}); }
    void TapNothing() { WorldFinger{play}.Tap({-2.2f, -0.8f}); }
    void Uncover() {
        Clouds({-1.8f, 0}, {1.5f, -1.5f});
        TapCloud(left);
        ASSERT_TRUE(script->melting());
    }
};

TEST_F(SunIceCar, TheSunIsUncoveredOnlyByAReleaseWithEveryCloudMoreThanOneAway) {
    enum Release { None, OnLeft, OnRight, OnNothing, OnCar };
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
        ASSERT_EQ(Vec2::Distance(At(right), At(sun)), c.right);
        switch (c.release) {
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
    for (int i = 1; i <= 10; ++i) f.Move(At(sun) + Vec2{0.3f, 0.2f} + Vec2{0.15f, -0.15f} * static_cast<float>(i));
    f.Up();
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
    ticks += 2;
    EXPECT_TRUE(script->melting()) << "a cloud back over the sun does not stop the melt";
    while (alpha() > 0 && ticks < 100) {
        play.Frames(1);
        ++ticks;
    }
    EXPECT_NEAR(ticks, 60, 1) << "1.0 a second at 60 frames a second";
    EXPECT_TRUE(iceShown()) << "still there in the tick it reaches 0";
    play.Frames(1);
    EXPECT_FALSE(iceShown());
    EXPECT_EQ(alpha(), 1) << "opaque again for a later start";
}

TEST_F(SunIceCar, TheCarTappedAtOnceCrashesAndHalfASecondLaterEverythingIsBack) {
    left->transform.SetPosition({-1.5f, 0.5f, 0});  // moved, still covering nothing in particular
    TapCar();
    ASSERT_TRUE(script->driving());
    float before = At(car).x;
    int frames = 0;
    while (wrong() == 0 && frames < 200) {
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
        EXPECT_NEAR(alpha(), atCrash - 1.f / 60.f, 1e-4f);
        EXPECT_EQ(wrong(), 1);
    }
}

TEST_F(SunIceCar, AfterTheMeltTheCarDrivesToTheFinishAndWinsTheTickAfterReachingIt) {
    Uncover();
    play.Frames(70);
    ASSERT_FALSE(iceShown());
    TapCar();
    int frames = 0;
    while (At(car).x < LevelScript_33::kFinishX && frames < 400) {
        EXPECT_FALSE(won());
        play.Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.f, (LevelScript_33::kFinishX - carStart.x) / LevelScript_33::kSpeed, 0.05f);
    EXPECT_FALSE(won()) << "the move that got it there gives no verdict";
    play.Frames(1);
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 0);
}

// Levels 34 to 37 as they are built: each is won by its trick, and the obvious tries are not.

struct Levels34To37 : level_support::LevelFixture {
    // A press and release where nothing can be picked: only "a release happened" reaches the level.
    void ReleaseOnNothing(Vec2 at = {-2.3f, -4.6f}) { WorldFinger{play}.Tap(at); }
    bool Collides(const char* name) {
        auto* c = Named(name)->GetComponent<Collider2D>();
        return c && c->enabled;
    }
};

// --- 34: the ball in the pipe ---

TEST_F(Levels34To37, TheBallAtTheBottomOfThePipeIsOutOfReach) {
    Open("Level_034");
    Vec2 ball = At(Named("Ball"));
    EXPECT_FALSE(Collides("Ball"));
    WorldFinger{play}.Tap(ball);
    EXPECT_EQ(wrong(), 1) << "the tap lands on the pipe";
    EXPECT_FALSE(won());
    ASSERT_TRUE(Run(R"([{"tap": "Jug"}, {"wait": 2}])"));
    EXPECT_EQ(play.engine->FindObjectOfType<PourToFloat>()->state(), PourToFloat::State::Waiting) << "a tap pours nothing";
    EXPECT_EQ(At(Named("Ball")), ball);
}

TEST_F(Levels34To37, TheJugPoursOnlyWhenLetGoCloserThanItsReachToTheMouth) {
    struct Case {
        float off;  // from the mouth, sideways, where the jug is let go
        bool pours;
    } cases[] = {{0, true}, {0.79f, true}, {0.8f, false}, {2.0f, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.off);
        Open("Level_034");
        auto* pour = play.engine->FindObjectOfType<PourToFloat>();
        Vec2 mouth = At(Named("Mouth"));
        Named("Jug")->transform.SetPosition({mouth.x - c.off, mouth.y, 0});
        ReleaseOnNothing();
        play.Frames(1);
        EXPECT_EQ(pour->state() != PourToFloat::State::Waiting, c.pours);
        EXPECT_EQ(pour->_water->activeSelf(), c.pours);
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Levels34To37, TheWaterRisesWithTheBallWhichCanBeTakenOnlyAtTheTop) {
    Open("Level_034");
    auto* pour = play.engine->FindObjectOfType<PourToFloat>();
    Object* ball = Named("Ball");
    float bottom = At(ball).y, top = At(Named("Mouth")).y;
    ASSERT_TRUE(Run(R"([{"press": "Jug"}, {"drag": [0.9, -0.3], "seconds": 0.5}, {"release": true}, {"wait": 0.6}])"));
    EXPECT_EQ(pour->state(), PourToFloat::State::Pouring);
    EXPECT_FALSE(Collides("Jug")) << "it pours by itself; no finger takes it away";
    EXPECT_GT(At(ball).y, bottom + 0.5f);
    EXPECT_LT(At(ball).y, top - 0.5f);
    EXPECT_NEAR(Named("Water")->transform.localScale().y, pour->fill(), 1e-6f);
    WorldFinger{play}.Tap(At(ball));
    EXPECT_EQ(wrong(), 1) << "half way up it is still in the pipe";
    play.Frames(60);
    EXPECT_EQ(pour->state(), PourToFloat::State::Floated);
    EXPECT_FLOAT_EQ(At(ball).y, top);
    EXPECT_TRUE(Collides("Ball"));
    ASSERT_TRUE(Run(R"([{"tap": "Ball"}, {"expect": "complete"}])"));
    EXPECT_EQ(wrong(), 1);
}

// --- 35: the toy boat ---

TEST_F(Levels34To37, TheBoatWinsAtItsLargestScaleExactlyAndNothingShortOfIt) {
    struct Case {
        float maxScale, scale;
        bool won;
    } cases[] = {{3, 3.0f, true}, {3, 2.99f, false}, {3, 2.9999998f, false}, {3, 1, false}, {2.5f, 2.5f, true},
                 {2.5f, 3.0f, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxScale << " " << c.scale);
        Open("Level_035");
        Object* boat = Named("Boat");
        boat->GetComponent<AnswerManagers>()->_maxScale = c.maxScale;
        boat->transform.SetLocalScale({c.scale, c.scale, 1});
        play.Frames(3);
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(play.engine->FindObjectOfType<LevelScript_35>()->checkDone(), c.won);
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Levels34To37, PinchingOrTheWheelEnlargesTheBoatUpToTheClampAndWinsOnce) {
    struct Case {
        const char* steps;
        bool won;
    } cases[] = {
        // A short pinch enlarges it, not enough. A boat won by the first of two pinches sails off: the
        // second presses where it was.
        {R"([{"press": "Boat"}, {"pin": [-0.4, -0.8]}, {"drag": [0.9, -0.8], "seconds": 0.3}, {"release": true}, {"unpin": true}])",
         false},
        {R"([{"press": "Boat"}, {"pin": [-2.2, -0.8]}, {"drag": [2.2, -0.8], "seconds": 0.5}, {"release": true}, {"unpin": true},
             {"press": [0.3, -0.8]}, {"pin": [-2.2, -0.8]}, {"drag": [2.4, -0.6], "seconds": 0.5}, {"release": true}, {"unpin": true}])",
         true},
        {R"([{"press": "Boat"}, {"wheel": -1}, {"wheel": -1}, {"wheel": -1}, {"release": true}])", true},
        {R"([{"tap": "Boat"}, {"tap": "Boat"}, {"wait": 1}])", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.steps);
        Open("Level_035");
        Object* boat = Named("Boat");
        ASSERT_TRUE(Run(c.steps));
        play.Frames(2);
        EXPECT_EQ(won(), c.won);
        if (c.won) {
            EXPECT_EQ(boat->transform.localScale().x, 3.0f) << "held at the clamp";
            EXPECT_LE(play.Count("EffectRight(Clone)"), 1);  // one, or gone already while the boat sails
        } else {
            EXPECT_LT(boat->transform.localScale().x, 3.0f);
        }
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Levels34To37, ThoseWaitingAreNoAnswer) {
    Open("Level_035");
    ASSERT_TRUE(Run(R"([{"tap": "Family"}, {"tap": "Dog"}, {"tap": "Goat"}])"));
    EXPECT_EQ(wrong(), 3);
    EXPECT_FALSE(won());
}

// --- 36: the match and the candle ---

TEST_F(Levels34To37, OnlyOneLongEnoughStrokeAlongTheStripLightsTheMatch) {
    // Head positions on the strip's middle line, from its left end; the match is held by its middle.
    struct Case {
        const char* what;
        std::vector<float> along;  // x of the head along the strip, in order; NAN leaves the strip
        bool lit;
    } cases[] = {
        {"a short rub", {0.3f, 0.8f}, false},
        {"straight across, no rub", {0.5f, NAN}, false},
        {"one long rub", {0.3f, 1.1f}, true},
        {"back and forth", {0.4f, 0.8f, 0.5f}, true},
        {"two short rubs with a lift between", {0.3f, 0.7f, NAN, 0.3f, 0.7f}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open("Level_036");
        auto* strike = play.engine->FindObjectOfType<StrikeMatch>();
        Object* match = Named("Match");
        Vec2 head = strike->HeadPoint(), grip = At(match);
        Vec2 strip = At(Named("Strip"));
        float left = strip.x - strike->_stripSize.x * 0.5f;
        // It comes to the strip and leaves it straight up and down, which strikes nothing by itself.
        std::vector<Vec2> heads;
        bool off = true;
        for (float x : c.along) {
            if (std::isnan(x)) {
                heads.push_back({heads.back().x, strip.y + 1.0f});
                off = true;
                continue;
            }
            if (off) heads.push_back({left + x, strip.y + (heads.empty() ? -1.0f : 1.0f)});
            heads.push_back({left + x, strip.y});
            off = false;
        }
        std::vector<Vec2> path;
        for (Vec2 h : heads) path.push_back(grip + (h - head));
        DragThrough(grip, path);
        EXPECT_EQ(strike->lit(), c.lit);
        EXPECT_EQ(strike->_matchFlame->activeSelf(), c.lit);
        EXPECT_FALSE(won());
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Levels34To37, AStruckMatchLightsTheWickWithinReachAnUnstruckOneNever) {
    struct Case {
        bool struck;
        float off;  // from the wick, sideways, where the head is brought, beyond the reach
        bool won;
    } cases[] = {{false, -0.5f, false}, {true, -0.5f, true}, {true, -0.01f, true}, {true, 0.01f, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.struck << " " << c.off);
        Open("Level_036");
        auto* strike = play.engine->FindObjectOfType<StrikeMatch>();
        Object* match = Named("Match");
        Vec2 head = strike->HeadPoint(), grip = At(match);
        Vec2 strip = At(Named("Strip")), wick = At(Named("Wick"));
        std::vector<Vec2> path;
        if (c.struck)
            for (float dx : {-0.6f, 0.6f}) path.push_back(grip + (Vec2{strip.x + dx, strip.y} - head));
        path.push_back(grip + (Vec2{wick.x - strike->_reach - c.off, wick.y} - head));
        DragThrough(grip, path, false);
        play.Frames(1);
        EXPECT_EQ(strike->lit(), c.struck);
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(strike->_candleFlame->activeSelf(), c.won);
        WorldFinger{play}.Up();
        EXPECT_EQ(wrong(), 0) << "an unlit match at the wick does nothing, not even a wrong verdict";
    }
}

TEST_F(Levels34To37, AStruckMatchStaysLitWhenLetGoAndTheCandleAndBoxAreNoAnswer) {
    Open("Level_036");
    ASSERT_TRUE(Run(R"([{"tap": "Candle"}, {"tap": "Matchbox"}])"));
    EXPECT_EQ(wrong(), 2);
    ASSERT_TRUE(Run(R"([{"press": "Match"}, {"drag": [-2.4, -2.22], "seconds": 0.4}, {"drag": [-1.2, -2.22], "seconds": 0.4},
                        {"release": true}, {"wait": 1}])"));
    EXPECT_TRUE(play.engine->FindObjectOfType<StrikeMatch>()->lit());
    EXPECT_FALSE(won());
    ASSERT_TRUE(Run(R"([{"press": "Match"}, {"drag": [0.62, -1.3], "seconds": 0.5}, {"expect": "complete"}])"));
    EXPECT_EQ(wrong(), 2);
}

// --- 37: everything into the box ---

struct Box37 : Levels34To37 {
    LevelScript_37* box = nullptr;
    Vec2 boxAt;
    void Open37() {
        Open("Level_037");
        box = play.engine->FindObjectOfType<LevelScript_37>();
        ASSERT_NE(box, nullptr);
        boxAt = At(Named("Box"));
    }
    void Put(const char* name, Vec2 off = {}) { Named(name)->transform.SetPosition({boxAt.x + off.x, boxAt.y + off.y, 0}); }
    void PutText(Vec2 off = {}) {
        Vec3 s = play.engine->camera().WorldToScreenPoint({boxAt.x + off.x, boxAt.y + off.y, 0});
        play.ui->txt_Question->transform().SetPosition({s.x, s.y, 0});
    }
    Object* Text() { return &play.ui->txt_Question->gameObject(); }
};

TEST_F(Box37, AReleaseTakesTheLastAnswerInReachAndTheQuestionTextAboveAll) {
    struct Case {
        std::vector<const char*> near;  // answers put 0.5 from the box
        bool text;                      // the question text too
        const char* taken;              // nullptr: nothing
    } cases[] = {
        {{}, false, nullptr},
        {{"BeachBall"}, false, "BeachBall"},
        {{"BeachBall", "Teddy"}, false, "Teddy"},
        {{"Teddy", "BeachBall"}, false, "Teddy"},  // child order, not the order they came
        {{"BeachBall", "ToyCar"}, true, "TxtQuestion"},
        {{}, true, "TxtQuestion"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.taken ? c.taken : "nothing");
        Open37();
        for (const char* n : c.near) Put(n, {0.5f, 0});
        if (c.text) PutText({-0.5f, 0});
        ReleaseOnNothing();
        Object* taken = box->objectSelected();
        if (!c.taken) {
            EXPECT_EQ(taken, nullptr);
        } else {
            ASSERT_NE(taken, nullptr);
            EXPECT_EQ(taken->name, c.taken);
        }
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Box37, OnlyStrictlyWithinOneOfTheBoxGoesIn) {
    struct Case {
        float off;
        bool taken;
    } cases[] = {{0.99f, true}, {1.0f, false}, {1.5f, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.off);
        Open37();
        Put("Teddy", {0, c.off});
        ReleaseOnNothing();
        EXPECT_EQ(box->objectSelected() != nullptr, c.taken);
    }
}

TEST_F(Box37, AnAnswerSpinsTenDegreesATickAndIsGoneAfterAboutEightTenthsOfASecond) {
    Open37();
    Object* teddy = Named("Teddy");
    Put("Teddy");
    WorldFinger f{play};
    f.Down({-2.3f, -4.6f});
    f.Up();  // the release frame is the first tick into the box
    EXPECT_FLOAT_EQ(teddy->transform.localEulerAngles().z, 10);
    play.Frames(4);
    EXPECT_FLOAT_EQ(teddy->transform.localEulerAngles().z, 50);
    EXPECT_NEAR(teddy->transform.localScale().x, 1 - 5 / 60.f, 1e-5f);
    play.Frames(41);  // 46 ticks, 0.77 s
    EXPECT_TRUE(teddy->activeSelf());
    play.Frames(4);  // 50 ticks, 0.83 s
    EXPECT_FALSE(teddy->activeSelf());
    EXPECT_EQ(box->count(), 1);
    EXPECT_FALSE(won());
}

TEST_F(Box37, OneAtATimeAndAllThreeToysAndTheQuestionTextMakeOneRightVerdict) {
    Open37();
    Put("BeachBall");
    ReleaseOnNothing();
    Put("Teddy");
    play.Frames(10);
    ReleaseOnNothing();  // the ball is still going in: the teddy waits
    EXPECT_EQ(box->objectSelected()->name, "BeachBall");
    EXPECT_EQ(Named("Teddy")->transform.localEulerAngles().z, 0);
    play.Frames(60);
    EXPECT_EQ(box->count(), 1);
    EXPECT_TRUE(Named("Teddy")->activeSelf()) << "not taken without a new release";
    ReleaseOnNothing();
    play.Frames(60);
    Put("ToyCar");
    ReleaseOnNothing();
    play.Frames(60);
    EXPECT_EQ(box->count(), 3);
    EXPECT_FALSE(won()) << "three answers need four objects in the box";
    EXPECT_EQ(play.Count("EffectRight(Clone)"), 0);
    PutText();
    ReleaseOnNothing();
    play.Frames(60);
    EXPECT_FALSE(Text()->activeSelf());
    EXPECT_EQ(box->count(), 4);
    EXPECT_TRUE(won());
    EXPECT_EQ(play.Count("EffectRight(Clone)"), 1);
    EXPECT_EQ(wrong(), 0);
}

TEST_F(Box37, AWrongVerdictReshufflesNothingAndTheQuestionTextCanBeDraggedIn) {
    Open37();
    Vec2 ball = At(Named("BeachBall")), car = At(Named("ToyCar"));
    ASSERT_TRUE(Run(R"([{"tap": "Box"}, {"tap": "Teddy"}, {"wait": 1.5}])"));
    EXPECT_EQ(wrong(), 1) << "a toy tapped is no answer, and no verdict";
    EXPECT_EQ(At(Named("BeachBall")), ball);
    EXPECT_EQ(At(Named("ToyCar")), car);
    ASSERT_TRUE(Run(R"([{"press": "TxtQuestion"}, {"drag": [0, -2.5], "seconds": 0.6}, {"release": true}, {"wait": 1}])"));
    EXPECT_FALSE(Text()->activeSelf());
    EXPECT_EQ(box->count(), 1);
    EXPECT_FALSE(won());
}

// Levels 38 to 40 as they are built: the battery taken from the clock for the remote, the key that falls
// out when the phone is turned over, and the elephant pinched small enough for the fridge.

struct Levels38To40 : level_support::LevelFixture {
    std::string Orientation(const char* name) { return std::string(R"([{"orientation": ")") + name + R"("}])"; }
};

// ---- level 38: the remote runs on the clock's battery ----

TEST_F(Levels38To40, TheRemoteWithoutItsBatteryOnlyLightsItsEmptyBayAndCostsAWrongVerdict) {
    Open("Level_038");
    auto* remote = play.engine->FindObjectOfType<TvRemote>();
    ASSERT_NE(remote, nullptr);
    ASSERT_FALSE(play.Shown(remote->_cueEmpty));
    ASSERT_TRUE(Run(R"([{"tap": "Button"}])"));
    EXPECT_EQ(wrong(), 1);
    EXPECT_TRUE(play.Shown(remote->_cueEmpty));
    EXPECT_FALSE(play.Shown(remote->_screenOn)) << "no power, no picture";
    // A second press in the middle of the cue keeps it lit for its full time from that press.
    play.Frames(24);
    ASSERT_TRUE(Run(R"([{"tap": "Button"}])"));
    EXPECT_EQ(wrong(), 2);
    play.Frames(30);
    EXPECT_TRUE(play.Shown(remote->_cueEmpty));
    play.Frames(10);
    EXPECT_FALSE(play.Shown(remote->_cueEmpty));
    // A drag that starts on the button and ends off it presses nothing.
    Drag(At(Named("Button")), At(Named("Button")) + Vec2{0.8f, 0.6f});
    EXPECT_EQ(wrong(), 2);
    ASSERT_TRUE(Run(R"([{"tap": "Tv"}])"));
    EXPECT_EQ(wrong(), 3) << "the TV itself has no switch";
    EXPECT_FALSE(won());
}

TEST_F(Levels38To40, TheBatteryIsUnderTheClocksLidUntilTheLidIsDraggedOff) {
    Open("Level_038");
    Object* battery = Named("Battery");
    Object* lid = Named("Lid");
    Vec2 start = At(battery);
    // Pressed where the battery lies, the lid is what comes away.
    Drag(start, start + Vec2{1.2f, 0.6f});
    EXPECT_EQ(At(battery), start);
    EXPECT_GT(Vec2::Distance(At(lid), start), 1.f);
    Drag(start, {0.5f, 0.5f});
    EXPECT_LT(Vec2::Distance(At(battery), {0.5f, 0.5f}), 0.01f) << "the battery is free now";
}

TEST_F(Levels38To40, OnlyABatteryLetGoOverTheBayGoesIn) {
    struct Case {
        Vec2 fromBay;  // where the battery is let go, from the bay's middle
        bool in;
    } cases[] = {{{0, 0}, true}, {{0.4f, 0.4f}, true}, {{0.6f, 0.1f}, false}, {{-1.2f, 1.0f}, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromBay.x << ", " << c.fromBay.y);
        Open("Level_038");
        auto* slot = play.engine->FindObjectOfType<FitInSlot>();
        ASSERT_NE(slot, nullptr);
        Object* battery = Named("Battery");
        Vec2 bay = At(Named("Bay"));
        ASSERT_TRUE(Run(R"([{"press": "Lid"}, {"drag": [-0.2, 2.3]}, {"release": true}])"));
        Drag(At(battery), bay + c.fromBay);
        play.Frames(60);
        EXPECT_EQ(slot->fitted(), c.in);
        EXPECT_EQ(wrong(), 0) << "a battery always fits; a miss is no try";
        if (c.in) {
            EXPECT_LT(Vec2::Distance(At(battery), bay), 1e-4f) << "it rests in the bay";
            // In for good: a drag from where it lies moves nothing.
            Drag(bay, bay + Vec2{0, 1.5f});
            EXPECT_LT(Vec2::Distance(At(battery), bay), 1e-4f);
        } else {
            EXPECT_LT(Vec2::Distance(At(battery), bay + c.fromBay), 0.01f) << "it stays where it was let go";
        }
        ASSERT_TRUE(Run(R"([{"tap": "Button"}])"));
        EXPECT_EQ(won(), c.in);
        EXPECT_EQ(wrong(), c.in ? 0 : 1);
        auto* remote = play.engine->FindObjectOfType<TvRemote>();
        EXPECT_EQ(play.Shown(remote->_screenOn), c.in) << "the TV lights with the win";
    }
}

TEST_F(Levels38To40, ThePressRightAfterTheDropCountsWhileTheBatteryStillGlidesIn) {
    Open("Level_038");
    auto* slot = play.engine->FindObjectOfType<FitInSlot>();
    ASSERT_TRUE(Run(R"([{"press": "Lid"}, {"drag": [-0.2, 2.3]}, {"release": true}])"));
    Drag(At(Named("Battery")), At(Named("Bay")) + Vec2{0.3f, 0.3f});
    ASSERT_TRUE(slot->fitted());
    ASSERT_FALSE(slot->resting());
    ASSERT_TRUE(Run(R"([{"tap": "Button"}])"));
    EXPECT_TRUE(won());
    play.Frames(60);
    EXPECT_TRUE(slot->resting()) << "the win does not stop it halfway";
}

// ---- level 39: turned upside down, the key falls out of the pot ----

struct KeyAndLock {
    LevelScript_39* script;
    Object* key;
    Object* lock;
};

KeyAndLock Parts(level_support::LevelFixture& f) {
    auto* s = f.play.engine->FindObjectOfType<LevelScript_39>();
    EXPECT_NE(s, nullptr);
    if (!s) return {};
    return {s, s->_key.get(), s->_lock.get()};
}

TEST_F(Levels38To40, TheKeyShowsOnlyOnceThePhoneHasBeenUpsideDownAndThenStaysShown) {
    struct Case {
        const char* steps;
        bool shown;
    } cases[] = {
        {R"([{"orientation": "Portrait"}])", false},
        {R"([{"orientation": "LandscapeLeft"}, {"orientation": "LandscapeRight"}])", false},
        {R"([{"orientation": "FaceUp"}, {"orientation": "FaceDown"}])", false},
        {R"([{"shake": true}])", false},
        // Read from gravity alone, as a phone's browser gives it: upside down, tipped a little.
        {R"([{"accel": [0.2, 0.9, -0.3]}])", true},
        {R"([{"accel": [0, 0.4, -0.9]}])", false},  // lying on its back, top a little lower
        // A shake read from gravity alone jolts through upside down for a frame: no turn, no key.
        {R"([{"accel": [0.3, 2.5, 0]}, {"accel": [0, -2.5, 0]}, {"accel": [0, -1, 0]}])", false},
        {R"([{"accel": [0, 1.5, 0]}])", false},
        {R"([{"accel": [0, 0.5, 0]}])", false},  // falling, top first
        {R"([{"accel": [0, 1.25, -0.2]}])", true},  // turned over briskly, still about 1 g
        // One frame upside down is enough, and turning back hides nothing.
        {R"([{"orientation": "PortraitUpsideDown"}, {"orientation": "Portrait"}])", true},
        {R"([{"orientation": "PortraitUpsideDown"}, {"orientation": "FaceDown"}])", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.steps);
        Open("Level_039");
        KeyAndLock k = Parts(*this);
        ASSERT_TRUE(k.key && k.lock);
        ASSERT_FALSE(k.key->activeInHierarchy());
        ASSERT_TRUE(Run(c.steps));
        ASSERT_TRUE(Run(Orientation("Portrait")));
        play.Frames(30);
        EXPECT_EQ(k.key->activeInHierarchy(), c.shown);
        EXPECT_EQ(k.script->checkShowKey(), c.shown);
        play.Frames(200);
        EXPECT_EQ(won(), c.shown) << "the shown key lies within reach of the lock and slides in";
        EXPECT_TRUE(!c.shown || k.key->activeInHierarchy());
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Levels38To40, TheKeySlidesInFromExactlyOneAwayButNotFromFarther) {
    struct Case {
        float away;
        bool slides;
    } cases[] = {{0.5f, true}, {1.0f, true}, {1.01f, false}, {2.0f, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.away);
        Open("Level_039");
        KeyAndLock k = Parts(*this);
        ASSERT_TRUE(k.key && k.lock);
        Vec2 lock = At(k.lock);
        Vec2 start{lock.x + c.away, lock.y};  // along x only, so the distance is exactly `away`
        k.key->transform.SetPosition({start.x, start.y, 0});
        ASSERT_EQ(Vec2::Distance(At(k.key), lock), c.away);
        ASSERT_TRUE(Run(Orientation("PortraitUpsideDown")));
        play.Frames(300);
        EXPECT_EQ(won(), c.slides);
        EXPECT_EQ(k.script->checkdone(), c.slides);
        if (c.slides) {
            EXPECT_LE(Vec2::Distance(At(k.key), lock), LevelScript_39::kArrived);
        } else {
            EXPECT_EQ(At(k.key), start) << "out of reach it lies where it fell";
        }
    }
}

TEST_F(Levels38To40, FromOneAwayTheKeyTakesAbout138TicksAt60FpsAndWinsOnTheFirstTickWithinReach) {
    Open("Level_039");
    KeyAndLock k = Parts(*this);
    ASSERT_TRUE(k.key && k.lock);
    Vec2 lock = At(k.lock);
    k.key->transform.SetPosition({lock.x + 1.0f, lock.y, 0});
    ASSERT_TRUE(Run(Orientation("PortraitUpsideDown")));  // shows the key; the glide starts next tick
    int ticks = 0;
    float before = Vec2::Distance(At(k.key), lock);
    while (!won() && ticks < 400) {
        before = Vec2::Distance(At(k.key), lock);
        play.Frames(1);
        ++ticks;
    }
    EXPECT_GE(ticks, 136);
    EXPECT_LE(ticks, 139);
    EXPECT_NEAR(static_cast<float>(ticks) / 60.f, 2.3f, 0.05f);
    EXPECT_GT(before, LevelScript_39::kArrived) << "not won a tick late";
    float at = Vec2::Distance(At(k.key), lock);
    EXPECT_LE(at, LevelScript_39::kArrived);
    // Won: the key stops where it was.
    play.Frames(30);
    EXPECT_EQ(Vec2::Distance(At(k.key), lock), at);
}

TEST_F(Levels38To40, AKeyDraggedOutOfReachWaitsThereAndSlidesInOnceBroughtBack) {
    Open("Level_039");
    KeyAndLock k = Parts(*this);
    ASSERT_TRUE(k.key && k.lock);
    ASSERT_TRUE(Run(Orientation("PortraitUpsideDown")));
    Vec2 lock = At(k.lock);
    const Vec2 grip{-0.3f, 0};  // on the key's shaft, a little off its tip
    Drag(At(k.key) + grip, lock + Vec2{-1.8f, 2.4f});
    Vec2 left = At(k.key);
    ASSERT_GT(Vec2::Distance(left, lock), 2.f);
    play.Frames(120);
    EXPECT_EQ(At(k.key), left);
    EXPECT_FALSE(won());
    Drag(left + grip, lock + Vec2{0.3f, 0.4f} + grip);
    play.Frames(240);
    EXPECT_TRUE(won());
}

// The pot is too heavy to carry off and only rattles when tapped; the chest says it is locked; the lock
// wants a key, and a tap on it is the wrong try. None of it shows the key.
TEST_F(Levels38To40, ThePotStaysPutAndTheLockWantsAKey) {
    Open("Level_039");
    Object* pot = Named("Pot");
    Vec2 start = At(pot);
    Drag(start + Vec2{0, 0.4f}, start + Vec2{1.5f, 1.0f});
    EXPECT_EQ(At(pot), start);
    play.engine->audio().ClearPlayed();
    Tap(start + Vec2{0, 0.4f});
    const auto& played = play.engine->audio().played();
    EXPECT_TRUE(std::find(played.begin(), played.end(), "lock") != played.end()) << "it rattles";
    Tap(At(Named("Chest")) + Vec2{1.0f, 0.5f});
    EXPECT_EQ(wrong(), 0);
    ASSERT_TRUE(Run(R"([{"tap": "Lock"}])"));
    EXPECT_EQ(wrong(), 1);
    EXPECT_FALSE(Parts(*this).key->activeInHierarchy());
}

// ---- level 40: the elephant, pinched small, into the fridge ----

struct Fridge {
    FitInSlot* slot;
    FridgeDoor* door;
    Object* elephant;
    Object* shelf;
};

Fridge FridgeParts(level_support::LevelFixture& f) {
    Fridge p{f.play.engine->FindObjectOfType<FitInSlot>(), f.play.engine->FindObjectOfType<FridgeDoor>(),
             f.play.engine->Find("Elephant"), f.play.engine->Find("Shelf")};
    EXPECT_TRUE(p.slot && p.door && p.elephant && p.shelf);
    return p;
}

float ScaleOf(const Object* o) { return o->transform.localScale().x; }

TEST_F(Levels38To40, APinchShrinksTheElephantDownToItsNaturalSizeAndNoFurther) {
    struct Case {
        const char* steps;
        float scale;
    } cases[] = {
        // Two fingers closing, far past what it takes.
        {R"([{"press": "Elephant"}, {"pin": [0.6, -1.85]}, {"drag": [-0.3, -1.85], "seconds": 0.6}, {"release": true},
             {"unpin": true}])", 1.0f},
        // The second finger first, on the elephant, and the first one closing on it.
        {R"([{"pin": [-1.0, -1.85]}, {"press": [-2.4, -1.85]}, {"drag": [-1.2, -1.85]}, {"release": true},
             {"unpin": true}])", 1.0f},
        // Spread apart, it never grows past its size.
        {R"([{"press": "Elephant"}, {"pin": [-1.0, -1.85]}, {"drag": [-2.6, -1.85]}, {"release": true},
             {"unpin": true}])", 2.2f},
        // The wheel, while it is held.
        {R"([{"press": "Elephant"}, {"wheel": 0.5}, {"release": true}])", 1.7f},
        {R"([{"press": "Elephant"}, {"wheel": 5}, {"release": true}])", 1.0f},
        {R"([{"press": "Elephant"}, {"wheel": -3}, {"release": true}])", 2.2f},
        {R"([{"wheel": 5}])", 2.2f},  // not held, nothing
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.steps);
        Open("Level_040");
        Fridge p = FridgeParts(*this);
        ASSERT_EQ(ScaleOf(p.elephant), 2.2f);
        ASSERT_TRUE(Run(c.steps));
        EXPECT_NEAR(ScaleOf(p.elephant), c.scale, 1e-4f);
        EXPECT_EQ(p.slot->Fits(), false) << "the door is still shut";
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Levels38To40, TheElephantGoesInOnlySmallEnoughThroughAnOpenDoorAndElseBouncesBack) {
    struct Case {
        float scale;
        bool open;
        Vec2 fromShelf;  // where it is let go, from the shelf's middle
        bool in;
        int wrong;
    } cases[] = {
        {2.2f, true, {0, 0}, false, 1},          // full size
        {1.25f, true, {0, 0}, false, 1},         // a little too big
        {1.2f, true, {0, 0}, true, 0},           // just small enough
        {1.0f, true, {0.85f, 0}, true, 0},       // let go near the edge of the shelf
        {1.0f, false, {0, 0}, false, 1},         // against the shut door
        {1.0f, true, {0.95f, 0}, false, 0},      // beside the fridge: no try at all
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << (c.open ? " open " : " shut ") << c.fromShelf.x);
        Open("Level_040");
        Fridge p = FridgeParts(*this);
        if (c.open) {
            ASSERT_TRUE(Run(R"([{"tap": "DoorClosed"}])"));
        }
        ASSERT_EQ(p.door->isOpen(), c.open);
        p.elephant->transform.SetLocalScale({c.scale, c.scale, c.scale});
        Vec2 start = At(p.elephant), shelf = At(p.shelf), drop = shelf + c.fromShelf;
        Drag(start, drop);
        EXPECT_EQ(p.slot->fitted(), c.in);
        EXPECT_EQ(wrong(), c.wrong);
        if (c.wrong) {
            EXPECT_TRUE(p.slot->bouncing());
            EXPECT_GT(Vec2::Distance(At(p.elephant), start), 0.5f) << "it bounces back, it does not jump";
        }
        play.Frames(60);
        if (c.in) {
            EXPECT_LT(Vec2::Distance(At(p.elephant), shelf), 1e-4f);
        } else if (c.wrong) {
            EXPECT_LT(Vec2::Distance(At(p.elephant), start), 0.011f) << "back where it was picked up";
        } else {
            EXPECT_LT(Vec2::Distance(At(p.elephant), drop), 0.01f);
        }
        EXPECT_FALSE(won()) << "the door is not shut on it yet";
    }
}

TEST_F(Levels38To40, AGrabInTheMiddleOfTheBounceStopsIt) {
    Open("Level_040");
    Fridge p = FridgeParts(*this);
    ASSERT_TRUE(Run(R"([{"tap": "DoorClosed"}])"));
    Vec2 start = At(p.elephant);
    Drag(start, At(p.shelf));
    play.Frames(3);
    Vec2 mid = At(p.elephant);
    ASSERT_GT(Vec2::Distance(mid, start), 0.2f);
    WorldFinger f{play};
    f.Down(mid);
    play.Frames(20);
    EXPECT_LT(Vec2::Distance(At(p.elephant), mid), 1e-4f);
    f.Up();
    EXPECT_FALSE(p.slot->bouncing());
}

TEST_F(Levels38To40, InsideTheElephantHidesBehindTheShutDoorAndCannotBeTakenOut) {
    Open("Level_040");
    Fridge p = FridgeParts(*this);
    ASSERT_TRUE(Run(R"([{"tap": "DoorClosed"}])"));
    p.elephant->transform.SetLocalScale({1, 1, 1});
    Drag(At(p.elephant), At(p.shelf));
    play.Frames(60);
    ASSERT_TRUE(p.slot->resting());
    auto* door = p.door->_closed->GetComponent<SpriteRenderer>();
    auto* elephant = p.elephant->GetComponent<SpriteRenderer>();
    EXPECT_EQ(elephant->sortingLayerID(), door->sortingLayerID());
    EXPECT_LT(elephant->sortingOrder, door->sortingOrder);
    EXPECT_GT(elephant->sortingOrder, Named("Fridge")->GetComponent<SpriteRenderer>()->sortingOrder)
        << "but in front of the inside";
    EXPECT_FALSE(p.elephant->GetComponent<Collider2D>()->enabled);
    Vec2 shelf = At(p.shelf);
    Drag(shelf, {-1.5f, -1.5f});
    EXPECT_LT(Vec2::Distance(At(p.elephant), shelf), 1e-4f);
    EXPECT_FALSE(won());
}

TEST_F(Levels38To40, TheDoorSwingsAtEachTapOrDragAndShuttingItOnTheElephantWins) {
    Open("Level_040");
    Fridge p = FridgeParts(*this);
    Object* closed = p.door->_closed.get();
    Object* open = p.door->_open.get();
    EXPECT_FALSE(p.door->isOpen());
    EXPECT_TRUE(closed->activeInHierarchy());
    EXPECT_FALSE(open->activeInHierarchy());
    ASSERT_TRUE(Run(R"([{"tap": "DoorClosed"}])"));
    EXPECT_TRUE(p.door->isOpen());
    EXPECT_FALSE(closed->activeInHierarchy());
    EXPECT_TRUE(open->activeInHierarchy());
    // A drag that starts on the open door swings it shut, wherever it ends.
    Drag(At(open) + Vec2{0, 2}, {-1.5f, 2.5f});
    EXPECT_FALSE(p.door->isOpen());
    EXPECT_FALSE(won()) << "shut on an empty shelf";
    ASSERT_TRUE(Run(R"([{"tap": "DoorClosed"}])"));
    p.elephant->transform.SetLocalScale({1.1f, 1.1f, 1.1f});
    Drag(At(p.elephant), At(p.shelf));
    ASSERT_TRUE(p.slot->fitted());
    EXPECT_FALSE(won()) << "in, but the door stands open";
    // Shut while it still glides in: it is in.
    ASSERT_TRUE(Run(R"([{"tap": "DoorOpen"}])"));
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 0);
}

TEST_F(Levels38To40, TappingAboutNeverMovesTheElephant) {
    Open("Level_040");
    Fridge p = FridgeParts(*this);
    Vec2 start = At(p.elephant);
    ASSERT_TRUE(Run(R"([{"tap": "Elephant"}, {"tap": "DoorClosed"}, {"tap": "Elephant"}, {"tap": "DoorOpen"},
                        {"tap": "Elephant"}])"));
    EXPECT_EQ(At(p.elephant), start);
    EXPECT_EQ(ScaleOf(p.elephant), 2.2f);
    EXPECT_FALSE(p.door->isOpen());
    EXPECT_EQ(wrong(), 0);
    EXPECT_FALSE(won());
}

}  // namespace
