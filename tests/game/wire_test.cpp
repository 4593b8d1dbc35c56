// The wire level's component: two fingers resting on the two ends at once, and nothing else, win.
#include <gtest/gtest.h>

#include <vector>

#include "MiniGameSupport.h"
#include "engine/core/Log.h"

using namespace st;
using minigame_support::Fingers;
using minigame_support::PlayScene;

namespace {

// The ends as the level loads, 3 units apart: a finger resting on one is far outside the reach of
// 0.5 of the other.
const Vec2 kA{-1.5f, 0}, kB{1.5f, 0};

struct WireTest : ::testing::Test {
    PlayScene play;
    // Built from play, so it must stay declared after it: members are initialised in the order
    // they are declared.
    Fingers fingers{play};
    // The two frames let the component note where the ends are before a test moves them. The table
    // test also calls this by hand to reload the level.
    void SetUp() override {
        play.Load({"minigames/Wire.json"});
        play.Frames(2);
    }
    bool won() const { return play.controller->_checkComplete; }
};

TEST_F(WireTest, OnlyTheFirstTwoFingersOnTheTwoEndsCloseTheCircuit) {
    // The reach is a circle, and its edge is already outside: 0.49 away wins and 0.5 does not. The
    // diagonal case is within 0.5 on each axis, but sqrt(0.36² + 0.36²) is about 0.51.
    struct Case {
        const char* what;
        std::vector<Vec2> fingers;  // put down in this order, one frame apart
        bool wins;
    } cases[] = {
        {"first finger on A, second on B", {kA, kB}, true},
        {"first finger on B, second on A", {kB, kA}, true},
        {"both on A", {kA, kA + Vec2{0.1f, 0}}, false},
        {"both on B", {kB, kB}, false},
        {"just inside the reach", {kA + Vec2{0.49f, 0}, kB + Vec2{0, -0.49f}}, true},
        {"one exactly at the reach", {kA + Vec2{0.5f, 0}, kB}, false},
        {"one diagonally beyond it", {kA + Vec2{0.36f, 0.36f}, kB}, false},
        {"a third finger on an end does not count", {kA, Vec2{0, 2}, kB}, false},
        {"a third finger elsewhere does not spoil it", {kA, kB, Vec2{0, 2}}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a fresh level the win of one case would still stand in the next, which may
        // expect none.
        play.Reset();
        SetUp();
        // The index is the finger's id, so the entry at index 2 is the third finger, which must
        // neither help nor hurt.
        for (size_t i = 0; i < c.fingers.size(); ++i) fingers.Down(static_cast<int>(i), c.fingers[i]);
        play.Frames(3);
        EXPECT_EQ(won(), c.wins);
        EXPECT_EQ(play.controller->wrongVerdicts, 0) << "the wire never gives a wrong verdict";
    }
}

TEST_F(WireTest, OneFingerNeverWinsHoweverLongItRests) {
    fingers.Down(0, kA);
    play.Frames(300);
    EXPECT_FALSE(won());
    fingers.Up(0);
    // The other end is touched after the first was released, so a component that remembered
    // touched ends would win here.
    fingers.Down(0, kB);
    play.Frames(60);
    EXPECT_FALSE(won());
}

TEST_F(WireTest, FingersPutDownOneAfterTheOtherNeedBothDownAtOnce) {
    fingers.Tap(kA);
    fingers.Tap(kB);
    EXPECT_FALSE(won());
    // Two fingers that touched the ends in turn but never together.
    fingers.Down(0, kA);
    // Starts clear of both ends, so the circuit is not closed while finger 0 still rests on A.
    fingers.Down(1, Vec2{0, 3});
    fingers.Up(0);
    fingers.Move(1, kB);
    fingers.Down(2, kA);
    EXPECT_FALSE(won()) << "the second and third fingers rest on the ends, but the primary pointer is gone";
}

TEST_F(WireTest, TheEndsCountWhereTheyWereOnTheFirstFrame) {
    play.engine->Find("WireA")->transform.SetPosition({-2, -3, 0});
    play.engine->Find("WireB")->transform.SetPosition({2, -3, 0});
    fingers.Down(0, {-2, -3});
    fingers.Down(1, {2, -3});
    EXPECT_FALSE(won());
    // Both are lifted first so that the next touches are again the first two fingers, not a third
    // and fourth.
    fingers.Up(0);
    fingers.Up(1);
    fingers.Down(0, kA);
    fingers.Down(1, kB);
    EXPECT_TRUE(won());
}

TEST_F(WireTest, TheVerdictIsGivenOnceAndTheCompletePanelFollows) {
    fingers.Down(0, kA);
    fingers.Down(1, kB);
    ASSERT_TRUE(won());
    play.Frames(20);
    EXPECT_EQ(play.Count("EffectRight(Clone)"), 1) << "fingers still resting there give no second verdict";
    play.Frames(20);
    EXPECT_TRUE(play.Shown(play.ui->_panelCompleteLv));
}

TEST(WireDataTest, AMissingEndIsReportedAndTheLevelStillRuns) {
    LogCapture log;
    PlayScene play;
    play.Load({"minigames/WireNoEnd.json"});
    play.Frames(2);
    EXPECT_TRUE(log.Contains("needs both _firstWire and _secondWire"));
    Fingers fingers{play};
    fingers.Down(0, kA);
    // If the missing end were taken to be at the origin, this touch would complete the circuit.
    fingers.Down(1, {0, 0});
    play.Frames(2);
    EXPECT_FALSE(play.controller->_checkComplete);
}

TEST(WireReplayTest, TwoRealTouchesThroughTheDemoRunnerSolveIt) {
    PlayScene play;
    play.Load({"minigames/Wire.json"});
    play.Frames(2);
    EXPECT_TRUE(minigame_support::Replay(play, nlohmann::json::parse(R"([
        {"tap": "WireA"}, {"tap": "WireB"}, {"wait": 0.5}
    ])")));
    // The second replay goes on in the same scene, so the failed try must leave the level
    // solvable.
    EXPECT_FALSE(play.controller->_checkComplete) << "one end after the other is not a circuit";
    EXPECT_TRUE(minigame_support::Replay(play, nlohmann::json::parse(R"([
        {"touches": ["WireA", "WireB"], "seconds": 0.2}, {"expect": "complete"}
    ])")));
}

}  // namespace
