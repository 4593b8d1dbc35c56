// Whack-a-mole: taps never catch the mole, it dodges into another hole; carried to the hammer it is caught.
#include <gtest/gtest.h>

#include <set>

#include "MiniGameSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/WhackAMole.h"

using namespace st;
using minigame_support::Fingers;
using minigame_support::PlayScene;
using minigame_support::Xy;

namespace {

// Load must come before Start, and a test that edits the level's template does so between the two.
// The object pointers stay null until Start has run, and each later Start looks them up again,
// because Reset and Load replace the scene.
struct MoleTest : ::testing::Test {
    PlayScene play;
    Fingers fingers{play};
    WhackAMole* game = nullptr;
    Object *mole = nullptr, *hammer = nullptr;

    // Start's first frames bring the level to life from this template, so a change made here after
    // Load and before Start shows up in the running game.
    WhackAMole& Template() { return *play.controller->_ArrLevel[0]->GetComponent<WhackAMole>(); }
    void Load(uint64_t seed = 1) {
        // Seeding comes before the reset and load, so the random choice of hole is the same for a
        // given seed whatever ran earlier.
        Random::Seed(seed);
        play.Reset();
        play.Load({"minigames/Mole.json"});
    }
    // With the mole closing a tenth of its gap per frame, the default 60 frames leave about 0.2%
    // of it, so tests see a mole at rest. A smaller settle catches it while still rising.
    void Start(int settle = 60) {
        play.Frames(2);
        game = play.engine->FindObjectOfType<WhackAMole>();
        mole = play.engine->Find("Mole");
        hammer = play.engine->Find("Hammer");
        ASSERT_TRUE(game && mole && hammer);
        play.Frames(settle);
    }
    Vec2 HolePos(int i) const { return Xy(game->_arrHole[static_cast<size_t>(i)].get()); }
    int order() const { return mole->GetComponent<SpriteRenderer>()->sortingOrder; }
    // Presses on the mole where it is and carries it to `to` in `steps` frames, without letting go.
    void Carry(Vec2 to, int steps = 10) {
        // The start point is read once, before the press, so the steps run along a fixed straight
        // line even though the mole moves with the finger; the last step lands on the target.
        Vec2 from = Xy(mole);
        fingers.Down(0, from);
        for (int i = 1; i <= steps; ++i) fingers.Move(0, from + (to - from) * (static_cast<float>(i) / steps));
    }
};

TEST_F(MoleTest, TheMoleStartsInARandomHoleAndRisesATenthOfTheWayEachFrame) {
    std::set<int> holes;
    // The seeds are fixed, so the result is repeatable. With an even pick among three holes, 30
    // draws would miss one about twice in 100,000.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        Load(seed);
        Start(0);
        holes.insert(game->hole());
        Vec2 hole = HolePos(game->hole());
        Vec2 goal = hole + Vec2{0, WhackAMole::kRise};
        Vec2 before = Xy(mole);
        EXPECT_NEAR(before.x, hole.x, 1e-5f);
        play.Frames(1);
        Vec2 after = Xy(mole);
        // The step is a share of the remaining gap, not a constant speed: a gap of 0.5 closes by
        // 0.05 in this frame and by 0.045 in the next.
        EXPECT_NEAR(after.y, before.y + (goal.y - before.y) * 0.1f, 1e-5f);
        // After 91 frames a gap of 1 has shrunk to about 0.00007, well inside the tolerance below.
        play.Frames(90);
        EXPECT_NEAR(Xy(mole).y, goal.y, 1e-3f) << "it peeks out 0.8 above its hole";
    }
    EXPECT_EQ(holes.size(), 3u);
}

TEST_F(MoleTest, ATappedMoleDodgesIntoAnotherHoleEveryTime) {
    Load();
    Start();
    std::set<int> used;
    for (int tap = 0; tap < 40; ++tap) {
        int before = game->hole();
        fingers.Tap(Xy(mole));
        // The new hole must already be chosen when the tap returns; no frame is played in between.
        ASSERT_NE(game->hole(), before) << "tap " << tap;
        used.insert(game->hole());
        Vec2 hole = HolePos(game->hole());
        EXPECT_NEAR(Xy(mole).x, hole.x, 1e-4f);
        EXPECT_LT(Xy(mole).y, hole.y + 0.2f) << "it starts low in its new hole";
        // Gives the mole time to climb, leaving about 4% of its gap, so the next tap meets it near
        // the top.
        play.Frames(30);
    }
    EXPECT_EQ(used.size(), 3u);
    EXPECT_FALSE(play.controller->_checkComplete);
    EXPECT_EQ(play.controller->wrongVerdicts, 0) << "no wrong verdict, however often";
}

TEST_F(MoleTest, CarriedToTheHammerItIsCaughtOnlyWithinHalfAUnit) {
    struct Case {
        Vec2 offset;  // from the hammer, where the mole is let go
        // The diagonal case is 0.42 from the hammer (the root of 0.09 + 0.09), so it counts as
        // near although both axes are off. The misses begin at 0.55, close above the limit.
        bool caught;
    } cases[] = {{{0.4f, 0}, true},    {{0, -0.45f}, true}, {{0.3f, 0.3f}, true},
                 {{0.55f, 0}, false},  {{0.6f, 0}, false},  {{0, 0.6f}, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        Load();
        Start();
        int before = game->hole();
        Carry(Xy(hammer) + c.offset);
        fingers.Up(0);
        EXPECT_EQ(play.controller->_checkComplete, c.caught);
        EXPECT_EQ(game->caught(), c.caught);
        if (c.caught) {
            EXPECT_EQ(play.Count("EffectRight(Clone)"), 1);
            Vec2 at = Xy(mole);
            // A mole still in play would move towards its hole during these frames, so an
            // unchanged position shows the catch has ended its motion.
            play.Frames(30);
            EXPECT_EQ(Xy(mole), at) << "a caught mole stays";
        } else {
            EXPECT_NE(game->hole(), before) << "let go short of the hammer it dodges";
        }
    }
}

// On the real level, grabbed by its picture as a finger does: let go anywhere on the hammer's picture (its
// turned head and handle) it is caught; off the picture it dodges.
TEST_F(MoleTest, LetGoAnywhereOnTheHammersPictureItIsCaught) {
    // The ends of the head lie about 0.74 from the hammer's origin (0.55 across, 0.5 up) and must
    // still catch, so a plain half-unit distance between the two origins would not pass here.
    struct Case {
        const char* where;
        Vec2 local;  // the finger's release point in the hammer's own frame, world units
        bool caught;
    } cases[] = {
        {"middle", {0, 0}, true},
        {"head, left end", {-0.55f, 0.5f}, true},
        {"head, right end", {0.55f, 0.5f}, true},
        {"top of the head", {0, 0.7f}, true},
        {"towards the head", {0, 0.3f}, true},
        {"foot of the handle", {0.02f, -0.7f}, true},
        {"above the head", {0, 1.3f}, false},
        {"right of it", {1.1f, 0}, false},
        {"below the handle", {0, -1.5f}, false},
        {"left of the head", {-1.1f, 0.5f}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.where);
        Random::Seed(3);
        play.Reset();
        play.LoadTemplates({"Level_027"});
        Start();
        // The hammer is turned, so the local offset has to go through its transform to reach the
        // same spot on the picture in the world.
        Vec3 drop = hammer->transform.TransformPoint({c.local.x, c.local.y, 0});
        // The picture's centre need not be the mole's own position, so the path below is measured
        // for the finger, which ends exactly on the drop point.
        Vec2 grab = mole->GetComponent<SpriteRenderer>()->bounds().center();
        int before = game->hole();
        fingers.Down(0, grab);
        for (int i = 1; i <= 20; ++i)
            fingers.Move(0, grab + (drop.xy() - grab) * (static_cast<float>(i) / 20));
        fingers.Up(0);
        EXPECT_EQ(game->caught(), c.caught);
        EXPECT_EQ(play.controller->_checkComplete, c.caught);
        if (!c.caught) {
            EXPECT_NE(game->hole(), before);
        }
    }
}

TEST_F(MoleTest, PressesOnOtherPickablesMakeItDodgeButEmptySpaceDoesNot) {
    struct Case {
        const char* what;
        Vec2 at;
        bool dodges;
    } cases[] = {
        {"the hammer", {0, 2}, true},
        {"a hole with a collider", {1.6f, -2.3f}, true},
        {"a hole without one", {-1.6f, -2.3f}, false},
        {"empty space", {-2, 3.5f}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(7);
        Start();
        int before = game->hole();
        fingers.Down(0, c.at);
        // Every case releases at this same point, so only what was pressed can account for the
        // different outcomes.
        fingers.Move(0, {-2, 0});
        EXPECT_EQ(game->hole(), before) << "nothing until the release";
        fingers.Up(0);
        EXPECT_EQ(game->hole() != before, c.dodges);
    }
}

TEST_F(MoleTest, ADraggedMoleComesForwardOnlyWhileHeldAndOnlyFromBelowFive) {
    // A dragged mole gains 5 while held, 3 becoming 8 and 4 becoming 9, and returns to its
    // authored order on release. From 5 upwards nothing is added.
    struct Case {
        int authored;
        bool quick;
        int held, after;
    } cases[] = {
        {3, true, 8, 3}, {4, true, 9, 4}, {3, false, 3, 3},  // a still finger is no drag
        {5, true, 5, 5}, {7, true, 7, 7},                    // already in front: left alone
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.authored << (c.quick ? " quick" : " still"));
        Load();
        // The order is set on the template before Start, so the game meets it as if the level had
        // been authored that way.
        play.controller->_ArrLevel[0]->transform.Find("Mole")->gameObject().GetComponent<SpriteRenderer>()->sortingOrder =
            c.authored;
        Start();
        if (c.quick) {
            // Carry leaves the finger down, which lets the held order be read before the release.
            Carry(Xy(mole) + Vec2{1.5f, 1.5f}, 6);
        } else {
            fingers.Down(0, Xy(mole));
            play.Frames(10);
        }
        EXPECT_EQ(order(), c.held);
        fingers.Up(0);
        EXPECT_EQ(order(), c.after);
    }
}

TEST_F(MoleTest, ASecondFingerLiftingIsNoRelease) {
    Load();
    Start();
    int before = game->hole();
    fingers.Down(0, Xy(mole));
    // The second finger lands on empty space while the first still holds the mole; only the lift
    // of the first may count as letting go.
    fingers.Down(1, {-2, 3.5f});
    fingers.Up(1);
    play.Frames(5);
    EXPECT_EQ(game->hole(), before);
    fingers.Up(0);
    EXPECT_NE(game->hole(), before);
}

TEST_F(MoleTest, TheMoleStopsOnceTheLevelIsWonByAnything) {
    Load();
    // Five frames leave more than half of the remaining gap open, so the mole is still rising when
    // the win comes. Standing still afterwards then means it was stopped, not that it had arrived.
    Start(5);
    play.controller->EffectCheck(true, {0, 0}, true);
    Vec2 at = Xy(mole);
    int hole = game->hole();
    fingers.Tap(Xy(mole));
    play.Frames(10);
    EXPECT_EQ(Xy(mole), at);
    EXPECT_EQ(game->hole(), hole);
}

TEST_F(MoleTest, ItDucksWithMotion) {
    Load();
    Start();
    Vec2 was = Xy(mole);
    fingers.Tap(was);
    Object* drop = play.engine->Find("Mole_Drop");
    ASSERT_NE(drop, nullptr) << "its picture stays behind to sink";
    EXPECT_EQ(drop->GetComponent<Collider2D>(), nullptr) << "and cannot be picked";
    auto* r = drop->GetComponent<SpriteRenderer>();
    float y = Xy(drop).y, a = r->color.a;
    int frames = 0;
    // The cap of 60 ends the loop if the picture never disappears, and the upper bound below then
    // fails instead of the test hanging.
    while (play.engine->Find("Mole_Drop") && frames < 60) {
        play.Frames(1);
        ++frames;
        // The picture may be destroyed during the frame just played, so it is looked up again
        // before the old pointers are used.
        if (!play.engine->Find("Mole_Drop")) break;
        EXPECT_LT(Xy(drop).y, y);
        EXPECT_LT(r->color.a, a);
        y = Xy(drop).y, a = r->color.a;
    }
    EXPECT_GE(frames, 5) << "over several frames";
    EXPECT_LE(frames, 12);
    // Here y holds the last height seen while the picture still existed.
    EXPECT_GT(was.y - y, 0.5f) << "it sinks out of sight";
}

TEST_F(MoleTest, APictureHalfwayDownGoesWithTheLevel) {
    Load();
    Start();
    fingers.Tap(Xy(mole));
    ASSERT_EQ(play.Count("Mole_Drop"), 1);
    // No frame has passed since the tap, so the picture is still sinking when the level goes.
    minigame_support::TakeTheLevelDown(play);
    EXPECT_EQ(play.Count("Mole_Drop"), 0);
    EXPECT_EQ(play.Count("Mole"), 0);
}

TEST_F(MoleTest, BadHolesAreReported) {
    struct Case {
        const char* what;
        int holes;
        bool noMole;
        const char* error;
    } cases[] = {
        {"one hole", 1, false, "needs at least two holes"},
        {"no holes", 0, false, "_arrHole has no holes"},
        {"no mole", 3, true, "_mole is not set"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture has to exist before the level starts, since the errors are logged on the way
        // up.
        LogCapture log;
        Load();
        Template()._arrHole.resize(static_cast<size_t>(c.holes));
        // Only the reference is cleared; the Mole object stays in the scene, so the lookups in
        // Start and below still find it.
        if (c.noMole) Template()._mole = nullptr;
        Start();
        EXPECT_TRUE(log.Contains(c.error));
        Object* m = play.engine->Find("Mole");
        Vec2 at = Xy(m);
        fingers.Tap(at);  // must not hang looking for another hole
        play.Frames(30);
        // With one hole the mole has nowhere else to go and climbs again from the same place.
        // After 30 frames a gap of 1 is down to about 0.04, which fits the tolerance.
        if (c.holes == 1) {
            EXPECT_NEAR(Xy(m).y, HolePos(0).y + WhackAMole::kRise, 0.05f) << "back up in its one hole";
        }
        EXPECT_FALSE(play.controller->_checkComplete);
    }
}

TEST(MoleReplayTest, TapsMissAndCarryingItToTheHammerThroughTheRunnerWins) {
    PlayScene play;
    Random::Seed(4);
    play.Load({"minigames/Mole.json"});
    play.Frames(40);
    // The tap on the hammer matters too: pressing it only makes the mole dodge, and must count
    // neither as a catch nor as a wrong answer.
    EXPECT_TRUE(minigame_support::Replay(play, nlohmann::json::parse(R"([
        {"tap": "Mole"}, {"wait": 0.5}, {"tap": "Mole"}, {"wait": 0.5}, {"tap": "Hammer"}, {"wait": 0.5},
        {"expect": "wrong", "count": 0}
    ])")));
    EXPECT_FALSE(play.controller->_checkComplete);
    // This goes on in the same scene, so the win also shows that the earlier taps left the level
    // playable.
    EXPECT_TRUE(minigame_support::Replay(play, nlohmann::json::parse(R"([
        {"press": "Mole"}, {"drag": "Hammer", "seconds": 0.6}, {"release": true}, {"expect": "complete"}
    ])")));
}

}  // namespace
