// The race: who runs, who is held by which finger, the button's steps and the reset after a lost race.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/ui/Ui.h"
#include "app/Replay.h"
#include "levels/LevelScript_19.h"

using namespace st;
using testing_support::PlayScene;
using testing_support::WorldFinger;

namespace {

struct RaceTest : ::testing::Test {
    PlayScene play;
    LevelScript_19* race = nullptr;
    Object *monkey = nullptr, *pony = nullptr, *bunny = nullptr;
    UiText* caption = nullptr;

    void SetUp() override {
        play.Load({"levels/Race.json"});
        play.Frames(2);
        race = play.engine->FindObjectOfType<LevelScript_19>();
        monkey = play.engine->Find("Monkey");
        pony = play.engine->Find("Pony");
        bunny = play.engine->Find("Bunny");
        caption = play.engine->Find("Caption")->GetComponent<UiText>();
        ASSERT_TRUE(race && monkey && pony && bunny && caption);
    }
    WorldFinger Finger(int id) { return WorldFinger{play, id}; }
    static float X(const Object* o) { return o->transform.position().x; }
    static Vec2 At(const Object* o) { return o->transform.position().xy(); }
    // A moving tap, spaced like a quick finger.
    void Step() {
        race->ClickButton();
        play.Frames(10);
    }
};

TEST_F(RaceTest, NobodyHeldThePonyWinsAndOneSecondLaterEveryoneIsBackAtTheStart) {
    EXPECT_EQ(caption->text, "Start");
    race->ClickButton();
    EXPECT_EQ(caption->text, "Go");
    EXPECT_FLOAT_EQ(X(bunny), -2) << "the first tap only starts";
    int frames = 0;
    while (play.controller->wrongVerdicts == 0 && frames < 600) {
        play.Frames(1);
        ++frames;
    }
    ASSERT_EQ(play.controller->wrongVerdicts, 1);
    EXPECT_GT(X(pony), 1.5f);
    EXPECT_LT(X(monkey), 1.5f);
    EXPECT_NEAR(frames / 60.f, 3.5f / 1.5f, 0.05f);
    // Lost: nothing moves and the button is dead until the reset.
    Vec2 stopped = At(pony);
    race->ClickButton();
    play.Frames(30);
    EXPECT_EQ(At(pony), stopped);
    EXPECT_FALSE(race->isStarted());
    play.Frames(31);
    EXPECT_EQ(At(monkey), (Vec2{-2, 2}));
    EXPECT_EQ(At(pony), (Vec2{-2, 0}));
    EXPECT_EQ(caption->text, "Start");
    EXPECT_EQ(play.controller->wrongVerdicts, 1);
}

TEST_F(RaceTest, AFingerHoldsARunnerOnlyWhenItComesDownCloserThanHalfAUnit) {
    struct Case {
        Vec2 offset;  // from the pony, where the finger comes down
        bool holds;
    } cases[] = {{{0, 0}, true}, {{0.49f, 0}, true}, {{0, -0.5f}, false}, {{0.5f, 0}, false}, {{0.3f, 0.3f}, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        race->ClickButton();
        play.Frames(1);
        WorldFinger f = Finger(3);
        // Placed in the frame's gap, so the distance is measured from where the pony stands then.
        Vec2 at = At(pony) + Vec2{1.5f / 60, 0} + c.offset;
        f.Down(at);
        EXPECT_EQ(race->ponyHeld(), c.holds);
        f.Up();
        play.Frames(261);  // lost, and reset
        ASSERT_FALSE(race->isStarted());
    }
}

TEST_F(RaceTest, OneFingerNearBothHoldsBothAndSlidingOntoARunnerHoldsNothing) {
    race->ClickButton();
    play.Frames(1);
    // Runners stand where they are put; the finger comes down between two of them, 0.4 from each.
    monkey->transform.SetPosition({-1, 0.8f, 0});
    pony->transform.SetPosition({-1, 0, 0});
    WorldFinger slide = Finger(4);
    slide.Down({1, -3});
    slide.Move({-1, -2});  // onto the bunny's lane and on to the pony: never a hold
    slide.Move(At(pony));
    EXPECT_FALSE(race->ponyHeld());
    slide.Up();
    WorldFinger both = Finger(5);
    both.Down({-1 + 1 / 60.f, 0.4f});
    EXPECT_TRUE(race->monkeyHeld());
    EXPECT_TRUE(race->ponyHeld());
    Vec2 m = At(monkey), p = At(pony);
    play.Frames(30);
    EXPECT_EQ(At(monkey), m);
    EXPECT_EQ(At(pony), p);
    // Lifting lets both run on from where they stopped.
    both.Up();
    EXPECT_FALSE(race->monkeyHeld());
    EXPECT_FALSE(race->ponyHeld());
    play.Frames(6);
    EXPECT_NEAR(X(monkey), m.x + 6 / 60.f, 1e-4f);  // not in the frame the finger lifts
    EXPECT_NEAR(X(pony), p.x + 1.5f * 6 / 60.f, 1e-4f);
}

TEST_F(RaceTest, EachRunnerIsLetGoByItsOwnFingerWhateverOrderTheFingersLift) {
    race->ClickButton();
    play.Frames(1);
    WorldFinger onMonkey = Finger(1), onPony = Finger(2);
    onMonkey.Down(At(monkey) + Vec2{1 / 60.f, 0});
    onPony.Down(At(pony) + Vec2{1.5f / 60, 0});
    ASSERT_TRUE(race->monkeyHeld() && race->ponyHeld());
    // The monkey's finger, first in the touch list, lifts: the pony's finger becomes the first.
    onMonkey.Up();
    EXPECT_FALSE(race->monkeyHeld());
    EXPECT_TRUE(race->ponyHeld());
    play.Frames(5);
    EXPECT_TRUE(race->ponyHeld()) << "the pony's finger is still down";
    onPony.Up();
    EXPECT_FALSE(race->ponyHeld());
    // A cancelled finger keeps holding.
    WorldFinger cancelled = Finger(3);
    cancelled.Down(At(pony) + Vec2{1.5f / 60, 0});
    ASSERT_TRUE(race->ponyHeld());
    play.engine->input().FingerUp(3, true);
    play.Frames(3);
    EXPECT_TRUE(race->ponyHeld());
}

TEST_F(RaceTest, WithBothHeldTheBunnyNeedsEighteenStepsFromMinusTwo) {
    race->ClickButton();
    play.Frames(1);
    WorldFinger onMonkey = Finger(1), onPony = Finger(2);
    onMonkey.Down(At(monkey) + Vec2{1 / 60.f, 0}, false);
    onPony.Down(At(pony) + Vec2{1.5f / 60, 0});
    ASSERT_TRUE(race->monkeyHeld() && race->ponyHeld());
    for (int i = 1; i <= 17; ++i) Step();
    EXPECT_NEAR(X(bunny), 1.4f, 1e-4f);
    EXPECT_FALSE(play.controller->_checkComplete);
    Step();
    EXPECT_NEAR(X(bunny), 1.6f, 1e-4f);
    EXPECT_TRUE(play.controller->_checkComplete);
    EXPECT_EQ(play.controller->wrongVerdicts, 0);
}

TEST_F(RaceTest, TapsFasterThanAFingerCanDoNotOutRunThePony) {
    struct Case {
        int framesBetweenTaps;
        float bunnyAfterTen;
    } cases[] = {{2, 0.4f}, {8, 1.0f}, {10, 2.0f}};  // 0.15 s is 9 frames
    for (auto& c : cases) {
        SCOPED_TRACE(c.framesBetweenTaps);
        play.Reset();
        SetUp();
        race->ClickButton();
        WorldFinger onMonkey = Finger(1), onPony = Finger(2);
        onMonkey.Down(At(monkey) + Vec2{1 / 60.f, 0}, false);
        onPony.Down(At(pony) + Vec2{1.5f / 60, 0});
        for (int i = 0; i < 10; ++i) {
            race->ClickButton();
            play.Frames(c.framesBetweenTaps);
        }
        EXPECT_NEAR(X(bunny) + 2, c.bunnyAfterTen, 1e-4f);
    }
}

// Fingers put on the runners while the button still says Start hold them once the race runs.
TEST_F(RaceTest, ARunnerHeldBeforeTheStartStaysHeld) {
    struct Case {
        const char* held;
        bool monkey, pony;
    } cases[] = {{"monkey", true, false}, {"pony", false, true}, {"both", true, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.held);
        play.Reset();
        SetUp();
        WorldFinger onMonkey = Finger(1), onPony = Finger(2);
        if (c.monkey) onMonkey.Down(At(monkey));
        if (c.pony) onPony.Down(At(pony));
        play.Frames(20);
        race->ClickButton();
        play.Frames(30);
        EXPECT_EQ(race->monkeyHeld(), c.monkey);
        EXPECT_EQ(race->ponyHeld(), c.pony);
        EXPECT_EQ(X(monkey) == -2, c.monkey);
        EXPECT_EQ(X(pony) == -2, c.pony);
        if (c.monkey && c.pony) {
            for (int i = 1; i <= 18; ++i) Step();
            EXPECT_TRUE(play.controller->_checkComplete);
        } else {
            // Lifted after the start, the runner goes.
            (c.monkey ? onMonkey : onPony).Up();
            EXPECT_FALSE(race->monkeyHeld() || race->ponyHeld());
        }
    }
}

// The race level's own solve with its finger on both runners put down before the first tap.
TEST(RaceLevel, TheFingerPutDownBeforeStartHoldsThroughTheRace) {
    PlayScene play;
    play.LoadTemplates({"Level_019"});
    play.Frames(2);
    nlohmann::json steps = nlohmann::json::array({{{"pin", {-1.95, 0.72}}}, {{"click", "Btn_Race"}}});
    for (int i = 0; i < 18; ++i) steps.insert(steps.end(), {{{"wait", 0.15}}, {{"click", "Btn_Race"}}});
    steps.push_back({{"expect", "complete"}});
    ReplayRunner run(*play.engine);
    EXPECT_TRUE(run.Run(steps)) << run.error();
}

TEST_F(RaceTest, ABunnyAndAPonyOverTheLineInOneTickLoseTheRace) {
    race->ClickButton();
    play.Frames(1);
    bunny->transform.SetPosition({1.6f, -2, 0});
    pony->transform.SetPosition({1.49f, 0, 0});
    play.Frames(1);
    EXPECT_EQ(play.controller->wrongVerdicts, 1);
    EXPECT_FALSE(play.controller->_checkComplete);
}

TEST_F(RaceTest, TheRaceButtonStartsAndSteps) {
    ReplayRunner run(*play.engine);
    ASSERT_TRUE(run.Run(nlohmann::json::parse(R"([{"click": "Btn_Race"}])"))) << run.error();
    EXPECT_TRUE(race->isStarted());
    EXPECT_EQ(caption->text, "Go");
    float before = X(bunny);
    ASSERT_TRUE(run.Run(nlohmann::json::parse(R"([{"wait": 0.2}, {"click": "Btn_Race"}])"))) << run.error();
    EXPECT_NEAR(X(bunny), before + 0.2f, 1e-4f);
}

}  // namespace
