// Levels 34 to 37 as they are built: each is won by its trick, and the obvious tries are not.
#include <gtest/gtest.h>

#include <vector>

#include "LevelSupport.h"
#include "engine/physics/Collider2D.h"
#include "levels/LevelScript_35.h"
#include "levels/LevelScript_37.h"
#include "levels/PourToFloat.h"
#include "levels/StrikeMatch.h"
#include "mechanics/AnswerManagers.h"

using namespace st;
using level_support::At;
using testing_support::PlayScene;
using testing_support::WorldFinger;

namespace {

// Plays levels 34 to 37 through simulated fingers and scripted steps, then checks the win, the
// count of wrong verdicts and the state of the scene's objects. Some tests put an object straight
// where it matters and then release on nothing, which isolates the rule applied at the release;
// others make the whole drag. Tests with a table of cases open the level anew for each row, so
// objects are looked up again after each Open and no row builds on the one before. Box37 extends
// the fixture with placement relative to the box and with the question text, which lives in screen
// space.
struct Levels34To37 : level_support::LevelFixture {
    // A press and release where nothing can be picked: only "a release happened" reaches the level.
    void ReleaseOnNothing(Vec2 at = {-2.3f, -4.6f}) { WorldFinger{play}.Tap(at); }
    // Holds the finger on `from` and moves it through `path`, a little each frame, then lets go.
    void DragThrough(Vec2 from, const std::vector<Vec2>& path, bool release = true) {
        WorldFinger f{play};
        f.Down(from);
        Vec2 at = from;
        for (Vec2 to : path) {
            // About 0.05 units a step, rounded down: a leg of 0.52 gives 10 steps of 0.052. The
            // floor of one step keeps a leg shorter than 0.05 from being skipped and the division
            // below from having a zero divisor.
            int steps = std::max(1, static_cast<int>(Vec2::Distance(at, to) / 0.05f));
            for (int i = 1; i <= steps; ++i) f.Move(at + (to - at) * (static_cast<float>(i) / static_cast<float>(steps)));
            at = to;
        }
        // With `release` false no Up is sent here, so the caller can look at the level while the
        // finger is still down and must lift it itself.
        if (release) f.Up();
    }
    bool Collides(const char* name) {
        // An object without a collider counts as not colliding, the same as one whose collider is
        // switched off.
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
        // The two middle cases pin the limit: 0.79 pours and 0.8 does not, so the jug has to be
        // strictly closer than 0.8.
        float off;  // from the mouth, sideways, where the jug is let go
        bool pours;
    } cases[] = {{0, true}, {0.79f, true}, {0.8f, false}, {2.0f, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.off);
        Open("Level_034");
        auto* pour = play.engine->FindObjectOfType<PourToFloat>();
        Vec2 mouth = At(Named("Mouth"));
        // The jug is placed without a finger holding it, and the release then happens elsewhere.
        // What decides is where the jug stands at a release, not what the finger let go of.
        Named("Jug")->transform.SetPosition({mouth.x - c.off, mouth.y, 0});
        ReleaseOnNothing();
        play.Frames(1);
        EXPECT_EQ(pour->state() != PourToFloat::State::Waiting, c.pours);
        EXPECT_EQ(pour->_water->activeSelf(), c.pours);
        // A jug let go too far away is no wrong answer either; the level just goes on waiting.
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Levels34To37, TheWaterRisesWithTheBallWhichCanBeTakenOnlyAtTheTop) {
    Open("Level_034");
    auto* pour = play.engine->FindObjectOfType<PourToFloat>();
    Object* ball = Named("Ball");
    float bottom = At(ball).y, top = At(Named("Mouth")).y;
    // The 0.6 s wait is chosen to catch the ball on its way: the checks below want it more than
    // 0.5 from both ends of its path.
    ASSERT_TRUE(Run(R"([{"press": "Jug"}, {"drag": [0.9, -0.3], "seconds": 0.5}, {"release": true}, {"wait": 0.6}])"));
    EXPECT_EQ(pour->state(), PourToFloat::State::Pouring);
    EXPECT_FALSE(Collides("Jug")) << "it pours by itself; no finger takes it away";
    EXPECT_GT(At(ball).y, bottom + 0.5f);
    EXPECT_LT(At(ball).y, top - 0.5f);
    // The water's vertical scale is the fill itself, so the drawn level and the number behind it
    // cannot drift apart.
    EXPECT_NEAR(Named("Water")->transform.localScale().y, pour->fill(), 1e-6f);
    WorldFinger{play}.Tap(At(ball));
    EXPECT_EQ(wrong(), 1) << "half way up it is still in the pipe";
    play.Frames(60);
    EXPECT_EQ(pour->state(), PourToFloat::State::Floated);
    EXPECT_FLOAT_EQ(At(ball).y, top);
    EXPECT_TRUE(Collides("Ball"));
    ASSERT_TRUE(Run(R"([{"tap": "Ball"}, {"expect": "complete"}])"));
    // Still the one from the tap half way up; the winning tap adds none.
    EXPECT_EQ(wrong(), 1);
}

// --- 35: the toy boat ---

TEST_F(Levels34To37, TheBoatWinsAtItsLargestScaleExactlyAndNothingShortOfIt) {
    struct Case {
        // The win asks for equality, with no tolerance on either side. 2.9999998f is the float
        // just below 3 and does not win, and neither does scale 3 when the maximum is 2.5. The 2.5
        // rows also show that the limit is read from `_maxScale` and is not a fixed 3.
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
        // No finger touches anything here: the scale alone brings the win, without a release.
        play.Frames(3);
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(play.engine->FindObjectOfType<LevelScript_35>()->checkDone(), c.won);
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Levels34To37, PinchingOrTheWheelEnlargesTheBoatUpToTheClampAndWinsOnce) {
    struct Case {
        // `press` puts one finger on the boat, `pin` holds a second one still, and `drag` moves
        // the first away from it. The wheel works on the pressed boat, and negative turns enlarge
        // it.
        const char* steps;
        bool won;
    } cases[] = {
        // A short pinch enlarges it, not enough.
        {R"([{"press": "Boat"}, {"pin": [-0.4, -0.8]}, {"drag": [0.9, -0.8], "seconds": 0.3}, {"release": true}, {"unpin": true}])", false},
        {R"([{"press": "Boat"}, {"pin": [-2.2, -0.8]}, {"drag": [2.2, -0.8], "seconds": 0.5}, {"release": true}, {"unpin": true},
             {"press": "Boat"}, {"pin": [-2.2, -0.8]}, {"drag": [2.4, -0.6], "seconds": 0.5}, {"release": true}, {"unpin": true}])", true},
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
            // Compared exactly on purpose: the win needs the scale to equal the maximum, so a
            // clamp that stopped a hair short would leave the level unwinnable.
            EXPECT_EQ(boat->transform.localScale().x, 3.0f) << "held at the clamp";
            // The scale stays at the maximum in the frames after the win, so the condition goes on
            // holding; a single effect shows that it is acted on once.
            EXPECT_EQ(play.Count("EffectRight(Clone)"), 1);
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
        // What counts is the distance rubbed in one contact, in either direction. 0.3 to 0.8 is
        // 0.5 and too short; 0.4 to 0.8 and back to 0.5 is 0.4 + 0.3 = 0.7 and enough, though the
        // head ends only 0.1 from its start. Two rubs of 0.4 add up to 0.8 but do not light it,
        // because the lift between them starts the count again.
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
        // Both are read before the drag. The finger holds the match by its middle while the head
        // does the striking, so the offset between the two turns head positions into finger
        // positions.
        Vec2 head = strike->HeadPoint(), grip = At(match);
        Vec2 strip = At(Named("Strip"));
        float left = strip.x - strike->_stripSize.x * 0.5f;
        // It comes to the strip and leaves it straight up and down, which strikes nothing by itself.
        std::vector<Vec2> heads;
        bool off = true;
        for (float x : c.along) {
            if (std::isnan(x)) {
                // A lift goes straight up from the last head position, so NAN cannot come first in
                // a row.
                heads.push_back({heads.back().x, strip.y + 1.0f});
                off = true;
                continue;
            }
            // The first approach is from below, later ones from above, where the lift left the
            // head. For 0.3, 0.7, NAN, 0.3, 0.7 the way back from 0.7 to 0.3 is therefore made 1.0
            // above the strip and adds no rubbing.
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
        // A stroke of 1.2 along the strip's middle line, well over the 0.7 that is enough in the
        // test above.
        if (c.struck)
            for (float dx : {-0.6f, 0.6f}) path.push_back(grip + (Vec2{strip.x + dx, strip.y} - head));
        // This leaves the head at a distance of `_reach` + `off` from the wick: -0.01 is just
        // inside the reach, 0.01 just outside.
        path.push_back(grip + (Vec2{wick.x - strike->_reach - c.off, wick.y} - head));
        // The finger stays down, so the checks below show that the candle catches while the match
        // is still held.
        DragThrough(grip, path, false);
        play.Frames(1);
        EXPECT_EQ(strike->lit(), c.struck);
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(strike->_candleFlame->activeSelf(), c.won);
        // Lifted before the last check, so that a verdict given on release would be counted too.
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
    // The match is picked up again from where it was dropped and goes straight to the candle,
    // without a second stroke.
    ASSERT_TRUE(Run(R"([{"press": "Match"}, {"drag": [0.62, -1.3], "seconds": 0.5}, {"expect": "complete"}])"));
    EXPECT_EQ(wrong(), 2);
}

// --- 37: everything into the box ---

struct Box37 : Levels34To37 {
    LevelScript_37* box = nullptr;
    Vec2 boxAt;
    // Run it at the start of every case: `box` and `boxAt` belong to the scene just opened. It
    // returns void because ASSERT_NE can only be used in such a function.
    void Open37() {
        Open("Level_037");
        box = play.engine->FindObjectOfType<LevelScript_37>();
        ASSERT_NE(box, nullptr);
        boxAt = At(Named("Box"));
    }
    void Put(const char* name, Vec2 off = {}) { Named(name)->transform.SetPosition({boxAt.x + off.x, boxAt.y + off.y, 0}); }
    void PutText(Vec2 off = {}) {
        // The question text is placed in screen coordinates, unlike the toys, so the world point
        // beside the box goes through the camera first. The depth that comes back is dropped.
        Vec3 s = play.engine->camera().WorldToScreenPoint({boxAt.x + off.x, boxAt.y + off.y, 0});
        play.ui->txt_Question->transform().SetPosition({s.x, s.y, 0});
    }
    Object* Text() { return &play.ui->txt_Question->gameObject(); }
};

TEST_F(Box37, AReleaseTakesTheLastAnswerInReachAndTheQuestionTextAboveAll) {
    struct Case {
        // With several in reach the last in the scene's child order is taken, so BeachBall and
        // Teddy give Teddy whichever was put there first. The text wins over any toy.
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
        // The reach is strict: at exactly 1.0 the toy stays out.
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
    // Four more ticks make five with the release frame: 5 × 10 = 50 degrees, and a scale of 1 -
    // 5/60, about 0.917, since a tick takes off one sixtieth.
    play.Frames(4);
    EXPECT_FLOAT_EQ(teddy->transform.localEulerAngles().z, 50);
    EXPECT_NEAR(teddy->transform.localScale().x, 1 - 5 / 60.f, 1e-5f);
    // 1 + 4 + 41 = 46 ticks so far. The toy is still there now and gone by tick 50, which brackets
    // the time without tying the test to one exact tick.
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
    // No turn at all, so the second release neither started the teddy nor queued it.
    EXPECT_EQ(Named("Teddy")->transform.localEulerAngles().z, 0);
    // 60 frames outlast the 50 ticks or fewer that a toy needs, so the box is free again before
    // the next release.
    play.Frames(60);
    EXPECT_EQ(box->count(), 1);
    EXPECT_TRUE(Named("Teddy")->activeSelf()) << "not taken without a new release";
    ReleaseOnNothing();
    play.Frames(60);
    Put("ToyCar");
    ReleaseOnNothing();
    play.Frames(60);
    EXPECT_EQ(box->count(), 3);
    // Three toys in the box must give no verdict at all, neither right nor wrong; the text is the
    // fourth object.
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
    // Kept to compare after the wrong verdict, which must leave the untouched toys where they
    // were.
    Vec2 ball = At(Named("BeachBall")), car = At(Named("ToyCar"));
    ASSERT_TRUE(Run(R"([{"tap": "Box"}, {"tap": "Teddy"}, {"wait": 1.5}])"));
    // The one wrong verdict comes from the tap on the box.
    EXPECT_EQ(wrong(), 1) << "a toy tapped is no answer, and no verdict";
    EXPECT_EQ(At(Named("BeachBall")), ball);
    EXPECT_EQ(At(Named("ToyCar")), car);
    // Here the text travels by a real drag, not by PutText, which shows that a finger can pick it
    // up. The one second wait covers its way into the box.
    ASSERT_TRUE(Run(R"([{"press": "TxtQuestion"}, {"drag": [0, -2.5], "seconds": 0.6}, {"release": true}, {"wait": 1}])"));
    EXPECT_FALSE(Text()->activeSelf());
    EXPECT_EQ(box->count(), 1);
    EXPECT_FALSE(won());
}

}  // namespace
