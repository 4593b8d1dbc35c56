// Levels 1 to 10 and their level components: the edge cases of each trick, and the level chain.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TestSupport.h"
#include "app/Replay.h"
#include "core/KeySave.h"
#include "engine/ads/AdCard.h"
#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "levels/LevelScript_2.h"
#include "levels/LevelScript_3.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/BtnProcess_1.h"
#include "mechanics/BtnProcess_3.h"

using namespace st;
using testing_support::PlayScene;
using testing_support::Tapper;

namespace {

// Pointer helpers on world positions.
struct Pointer {
    // Held by reference, so the scene must outlive the pointer. In MergeTest that is why `play` is
    // declared before `finger`.
    PlayScene& play;
    // The input takes screen points, so each world point is projected at z 0 through the camera as
    // it stands at the moment of the call.
    Vec2 Screen(Vec2 w) const {
        Vec3 s = play.engine->camera().WorldToScreenPoint({w.x, w.y, 0});
        return {s.x, s.y};
    }
    // Each event is followed by one frame, so the scripts get a tick with the finger in that state
    // before the next event. A Tap therefore spans two frames.
    void Down(Vec2 w) {
        play.engine->input().FingerDown(0, Screen(w));
        play.Frames(1);
    }
    void Move(Vec2 w) {
        play.engine->input().FingerMove(0, Screen(w));
        play.Frames(1);
    }
    // No position is passed: the finger lifts where the last Down or Move left it.
    void Up() {
        play.engine->input().FingerUp(0);
        play.Frames(1);
    }
    // With no Move between press and release the finger travels nothing, which keeps it under the
    // 10 pixels that part a tap from a drag.
    void Tap(Vec2 w) {
        Down(w);
        Up();
    }
};

Vec2 Xy(const Object* o) {
    return o->transform.position().xy();
}

TEST(LevelScript2Test, TheBallIsPlacedAnewOnEachPlayAtOneOfThePlacesOnly) {
    RegisterGameClasses();
    Engine engine;
    Random::Seed(3);
    Object* level = engine.content().Template("Level_002");
    ASSERT_NE(level, nullptr);
    // Keyed by the exact x, with no tolerance. The copies are made at the origin, so a ball's
    // world x can be looked up as it is; two places sharing an x would collapse into one and fail
    // the size check.
    std::set<float> placesX;
    const Transform* places = level->transform.Find("Places");
    for (int i = 0; i < places->childCount(); ++i) placesX.insert(places->GetChild(i)->position().x);
    ASSERT_EQ(placesX.size(), 3u);
    std::map<float, int> seen;
    // The seed above is fixed, so these 60 plays give the same draws on each run and the check
    // that all three places turn up cannot fail by chance now and then.
    for (int play = 0; play < 60; ++play) {
        Object* copy = engine.Instantiate(*level, {0, 0, 0}, {0, 0, 0});
        // The copy's scripts get one tick before the ball's position is read.
        engine.Frame(1 / 60.f);
        Object* ball = &copy->transform.Find("Ball")->gameObject();
        Vec3 p = ball->transform.position();
        ASSERT_TRUE(placesX.count(p.x)) << "ball at x " << p.x;
        // Compared with the first place alone, so this also requires the places the ball lands on
        // to lie at one height.
        EXPECT_FLOAT_EQ(p.y, places->GetChild(0)->position().y);
        ++seen[p.x];
        engine.Destroy(copy);
        engine.Frame(1 / 60.f);
    }
    EXPECT_EQ(seen.size(), 3u) << "every place shows up over many plays";
}

TEST(LevelScript2Test, TheBallHidesUnderACupUntilTheCupIsLifted) {
    PlayScene play;
    // The index counts from zero: 1 is level 2, just as 9 is level 10 further down.
    play.Load({}, 1);
    play.Frames(2);
    Pointer finger{play};
    Object* ball = play.engine->Find("Ball");
    ASSERT_NE(ball, nullptr);
    // Whatever cup covers it is picked first: a tap there is a guess, and wrong.
    finger.Tap(Xy(ball));
    EXPECT_EQ(play.controller->wrongVerdicts, 1);
    EXPECT_FALSE(play.controller->_checkComplete);
}

// Load fills the three pointers anew for each scene. A merge removes one of the two objects, so
// after a drop the tests look the survivor up by name instead of going on with `a` or `b`.
struct MergeTest : ::testing::Test {
    PlayScene play;
    Pointer finger{play};
    Object *a = nullptr, *b = nullptr;
    LevelScript_3* merge = nullptr;
    void Load(float scaleA, float scaleB, float distance) {
        play.Load({"levels/Merge.json"});
        play.Frames(2);
        a = play.engine->Find("A");
        b = play.engine->Find("B");
        merge = play.engine->FindObjectOfType<LevelScript_3>();
        ASSERT_TRUE(a && b && merge);
        a->transform.SetLocalScale({scaleA, scaleA, 1});
        b->transform.SetLocalScale({scaleB, scaleB, 1});
        // Apart along x only, so the gap is just the difference in x: a distance of 1.5 puts B at
        // 0, one of 1.51 puts it at 0.01.
        a->transform.SetPosition({-1.5f, 0, 0});
        b->transform.SetPosition({-1.5f + distance, 0, 0});
    }
    // Drags `from` onto the spot it was placed at, from one unit above: a drag, so no tap verdict.
    void DropOn(Object* from) {
        Vec2 spot = Xy(from);
        // Lifted by one and then dragged down by one, the object is let go at the very distance
        // Load set up. It is gripped at its middle, so finger and object end on the same spot.
        from->transform.SetPosition({spot.x, spot.y + 1, 0});
        finger.Down(spot + Vec2{0, 1});
        finger.Move(spot + Vec2{0, 0.5f});
        finger.Move(spot);
        finger.Up();
    }
    // Exactly one: a leftover duplicate fails this just as a missing object does.
    bool Alive(const char* name) const { return play.Count(name) == 1; }
};

TEST_F(MergeTest, DropsWithinOneAndAHalfMergeAndTheLargerOneGrowsByAThird) {
    // The target is the larger scale plus a third: 1 and 1 give 1.333, 2 and 1 give 2.333. A
    // distance of 1.5 still merges and 1.51 does not; a null survivor stands for no merge, and the
    // target then stays 0.
    struct Case {
        float scaleA, scaleB, distance;
        bool dropA;  // which one is released
        const char* survivor;
        float target;
    } cases[] = {
        {1, 1, 1.5f, true, "B", 1 + 1 / 3.f},  // equal scales: the group's child, the target, stays
        {1, 1, 1.5f, false, "A", 1 + 1 / 3.f},
        {2, 1, 1.5f, true, "A", 2 + 1 / 3.f},  // the larger stays whichever was dropped
        {2, 1, 1.5f, false, "A", 2 + 1 / 3.f},
        {1, 1, 1.51f, true, nullptr, 0},  // just too far: nothing
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scaleA << "/" << c.scaleB << " at " << c.distance);
        play.Reset();
        Load(c.scaleA, c.scaleB, c.distance);
        DropOn(c.dropA ? a : b);
        // Read right after the release frame: the target is set by the drop itself, while the
        // scale takes many ticks to follow.
        EXPECT_FLOAT_EQ(merge->valueScale(), c.target);
        if (!c.survivor) {
            EXPECT_TRUE(Alive("A") && Alive("B"));
            continue;
        }
        Object* kept = play.engine->Find(c.survivor);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(play.Count(std::string(c.survivor) == "A" ? "B" : "A"), 0);
        // The release has already run a frame, so growth may have begun. The next check therefore
        // works from the gap as it stands now, not from the scale given to Load.
        float start = kept->transform.localScale().x, before = start;
        play.Frames(1);
        // Each tick closes a tenth of the gap.
        EXPECT_NEAR(kept->transform.localScale().x, before + (c.target - before) * 0.1f, 1e-4f);
        // Sixty more ticks leave 0.9^60, about 0.0018, of the gap. Of a gap of 0.333 that is some
        // 0.0006, well inside the tolerance of 0.01.
        play.Frames(60);
        EXPECT_NEAR(kept->transform.localScale().x, c.target, 0.01f);
        EXPECT_GT(kept->transform.localScale().x, start);
        EXPECT_EQ(play.controller->wrongVerdicts, 0) << "a merge is no verdict";
    }
}

TEST_F(MergeTest, TheLastOneWinsOnATapButNotOnADrag) {
    Load(1, 1, 1.5f);
    DropOn(a);
    ASSERT_EQ(play.Count("A"), 0);
    // Thirty ticks leave about 4% of the growth, so the survivor is close to its final size when
    // it is pressed.
    play.Frames(30);
    Object* last = play.engine->Find("B");
    // A drag of more than 10 pixels is no tap.
    finger.Down(Xy(last));
    finger.Move(Xy(last) + Vec2{0.5f, 0});
    finger.Up();
    EXPECT_FALSE(play.controller->_checkComplete);
    EXPECT_EQ(play.controller->wrongVerdicts, 0);
    finger.Tap(Xy(last));
    EXPECT_TRUE(play.controller->_checkComplete);
}

// Raised while dragged, back where it was after: the last one, which a press does not raise, must not sink
// behind the scene a little more after every drag.
TEST_F(MergeTest, EveryDragLeavesTheDrawingOrderAsItWas) {
    struct Case {
        const char* what;
        int drags;
        bool lastOneLeft;
    } cases[] = {{"the last one, once", 1, true},
                 {"the last one, twice", 2, true},
                 {"the last one, five times", 5, true},
                 {"one of two, twice", 2, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        play.Reset();
        // 1.5 is within merging range, so the drop below leaves B alone; 3 is twice that range and
        // keeps both.
        Load(1, 1, c.lastOneLeft ? 1.5f : 3);
        if (c.lastOneLeft) {
            DropOn(a);
            play.Frames(30);
        }
        Object* dragged = play.engine->Find("B");
        auto* sprite = dragged->GetComponent<SpriteRenderer>();
        // Taken once, before the first drag, and compared after each one, so a drift of a single
        // step per drag shows up instead of being absorbed into a new baseline.
        int order = sprite->sortingOrder;
        for (int i = 0; i < c.drags; ++i) {
            finger.Down(Xy(dragged));
            if (!c.lastOneLeft) {
                EXPECT_EQ(sprite->sortingOrder, order + 5) << "drawn above the others";
            }
            // B moves away from A, half a unit per drag: in the case with two left the gap goes
            // from 3 to 4, so no release can merge them and spoil the comparison.
            finger.Move(Xy(dragged) + Vec2{0.5f, 0});
            finger.Up();
            EXPECT_EQ(sprite->sortingOrder, order) << "after drag " << i + 1;
        }
        EXPECT_FALSE(play.controller->_checkComplete);
    }
}

TEST_F(MergeTest, WithTwoLeftATapIsAWrongAnswer) {
    // Three units apart, the two are out of merging range, so the release that ends the tap is
    // judged with both still there.
    Load(1, 1, 3);
    finger.Tap(Xy(a));
    EXPECT_EQ(play.controller->wrongVerdicts, 1);
    EXPECT_TRUE(Alive("A") && Alive("B"));
}

TEST(LevelScript5Test, TheSquareMustStickOutOfTheScreenBoxWhenLetGo) {
    // The limits are 2.5 across and 4.5 up or down, and they are strict: at 2.5 the square still
    // counts as inside, at 2.6 it is out. Being past one limit is enough, as the other coordinate
    // is 0 in each case.
    struct Case {
        Vec2 at;
        bool wins;
    } cases[] = {
        {{2.6f, 0}, true}, {{2.5f, 0}, false}, {{-2.6f, 0}, true}, {{-2.5f, 0}, false},
        {{0, 4.6f}, true}, {{0, 4.5f}, false}, {{0, -4.6f}, true}, {{0, -4.5f}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        PlayScene play;
        play.Load({"levels/Square.json"});
        play.Frames(2);
        Pointer finger{play};
        Object* box = play.engine->Find("Box");
        ASSERT_NE(box, nullptr);
        box->transform.SetPosition({c.at.x, c.at.y, 0});
        // Anywhere: the check needs a release, not a pick.
        finger.Down({-1, -1});
        // Several frames with the square already in its place and the finger down: the position
        // alone must not decide, whatever the case expects.
        play.Frames(5);
        EXPECT_FALSE(play.controller->_checkComplete) << "held: no verdict yet";
        finger.Up();
        EXPECT_EQ(play.controller->_checkComplete, c.wins);
    }
}

TEST(LevelScript8Test, TheOwlWakesWhenTheSunIsLetGoBelowFiveUnderItsParent) {
    // The limit is strict: -5 leaves the owl asleep and -5.01 wakes it. -7 checks that being far
    // below counts as well.
    struct Case {
        float localY;
        bool wakes;
    } cases[] = {{-5.01f, true}, {-5.f, false}, {-4.f, false}, {-7.f, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.localY);
        PlayScene play;
        play.Load({"levels/Owl.json"});
        play.Frames(2);
        Pointer finger{play};
        Object* sun = play.engine->Find("Sun");
        auto* owl = play.engine->Find("Bird")->GetComponent<SpriteRenderer>();
        // Kept as a pointer: waking swaps in another sprite, so comparing addresses is enough to
        // tell the change.
        const Sprite* asleep = owl->sprite;
        // Set in local coordinates because the rule measures the drop from the sun's parent,
        // wherever that stands in the world.
        sun->transform.SetLocalPosition({0, c.localY, 0});
        finger.Down({-2, 2});
        play.Frames(3);
        EXPECT_FALSE(play.controller->_checkComplete) << "held there: nothing until the release";
        finger.Up();
        EXPECT_EQ(play.controller->_checkComplete, c.wakes);
        EXPECT_EQ(owl->sprite != asleep, c.wakes);
        if (c.wakes) {
            EXPECT_EQ(owl->sprite->name, "icon_unlock");
        }
    }
}

TEST(Level10Test, TheCardsMoveOnlyOnceTheWrongEffectHasGone) {
    PlayScene play;
    play.Load({}, 9);
    play.Frames(2);
    Object* shark = play.engine->Find("Shark");
    ASSERT_NE(shark, nullptr);
    Tapper{play}.On("Goldfish");  // a wrong answer
    ASSERT_EQ(play.controller->wrongVerdicts, 1);
    Vec3 before = shark->transform.position();
    // -1 means not seen yet. The loop ends at the first movement and gives up after 120 frames, so
    // a level that does not reshuffle fails the assertion below instead of hanging.
    int effectGone = -1, moved = -1;
    for (int frame = 0; frame < 120 && moved < 0; ++frame) {
        play.Frames(1);
        // Looked at before the cards, so an effect that goes in the very frame the cards move is
        // still recorded. That is why the last check accepts equal frame numbers.
        if (effectGone < 0 && play.Count("EffectWrong(Clone)") == 0) effectGone = frame;
        if (shark->transform.position() != before) moved = frame;
    }
    ASSERT_GE(effectGone, 0);
    ASSERT_GE(moved, 0) << "a wrong answer still reshuffles the cards";
    EXPECT_GE(moved, effectGone);
}

TEST(Level8Test, TheSkyFollowsTheSunFromDayThroughSunsetToNight) {
    PlayScene play;
    play.Load({}, 7);
    play.Frames(2);
    Object* sun = play.engine->Find("Sun");
    ASSERT_NE(sun, nullptr);
    // Looks the object up by name at each call and reads the alpha of its tint, which is what
    // fades one sky into the next.
    auto alpha = [&](const char* name) { return play.engine->Find(name)->GetComponent<SpriteRenderer>()->color.a; };
    struct Case {
        float localY;
        bool day, dusk, stars;
    } cases[] = {
        {-1.0f, true, false, false},  // where the level starts: broad day, not night
        {1.0f, true, false, false},   // dragged higher
        {-3.6f, false, true, false},  // low over the hills
        {-5.0f, false, false, true},  // down at the horizon
        {-6.5f, false, false, true},
    };
    // Each flag is compared both ways: a true one needs the alpha above its threshold, a false one
    // needs it at or below. At -3.6, for example, dusk must be above 0.5 while day and stars are
    // both no higher than 0.9.
    for (auto& c : cases) {
        sun->transform.SetLocalPosition({0, c.localY, 0});
        play.Frames(1);
        EXPECT_EQ(alpha("SkyDay") > 0.9f, c.day) << c.localY;
        EXPECT_EQ(alpha("SkyDusk") > 0.5f, c.dusk) << c.localY;
        EXPECT_EQ(alpha("Stars") > 0.9f, c.stars) << c.localY;
    }
    // Raised again, the day comes back.
    sun->transform.SetLocalPosition({0, -1, 0});
    // Coming straight up from -6.5, this shows that the sky depends on where the sun is now and
    // does not just run forward to night.
    play.Frames(1);
    EXPECT_GT(alpha("SkyDay"), 0.9f);
    EXPECT_LT(alpha("Stars"), 0.1f);
}

TEST(Level8Test, TheHorizonIsWhereTheSunCountsAsSet) {
    // The level puts the sun's parent five units above the hills' line, so the drop is "below the horizon".
    PlayScene play;
    play.Load({}, 7);
    play.Frames(2);
    Object* sun = play.engine->Find("Sun");
    ASSERT_NE(sun, nullptr);
    // The same five units as in the owl's rule: a local y of -5 is the parent's world y less 5.
    // That line has to cross the hills' picture between its lower and upper edge.
    float horizon = sun->transform.parent()->position().y - 5;
    Object* hills = play.engine->Find("Hills");
    auto b = hills->GetComponent<SpriteRenderer>()->bounds();
    EXPECT_GT(horizon, b.min.y);
    EXPECT_LT(horizon, b.max.y);
    EXPECT_GT(horizon, -3.6f) << "above the hint buttons, so a finger can take the sun there";
}

TEST(Level7Test, TheAntCanOnlyBeTappedOnceTheLeafIsEnlargedWithTwoFingers) {
    PlayScene play;
    play.Load({}, 6);
    play.Frames(2);
    Object* leaf = play.engine->Find("Leaf");
    Object* ant = play.engine->Find("Ant");
    ASSERT_TRUE(leaf && ant);
    // At its first size the ant is a few pixels wide: too small for a finger (about 40 pixels).
    Vec2 antSize = ant->GetComponent<SpriteRenderer>()->bounds().size();
    // The view is ten units high, so a screen 1280 pixels high has 128 pixels to the unit, and the
    // 20 pixels below are about 0.16 units.
    float pixelsPerUnit = play.engine->screenSize().y / 10;
    EXPECT_LT(antSize.x * pixelsPerUnit, 20);

    // Tapped at its first size, even dead on, the ant is not there to be found.
    Tapper tap{play};
    // Aimed at the exact centre, so a miss cannot be blamed on the aim. The tap gives no verdict
    // at all, neither right nor wrong.
    tap.At(ant->GetComponent<SpriteRenderer>()->bounds().center());
    EXPECT_FALSE(play.controller->_checkComplete);
    EXPECT_EQ(play.controller->wrongVerdicts, 0);

    // One finger dragging over the leaf neither moves nor grows it.
    ReplayRunner run(*play.engine);
    ASSERT_TRUE(
        run.Run(nlohmann::json::parse(R"([{"press": "Leaf"}, {"drag": [2, -0.6]}, {"release": true}])")))
        << run.error();
    EXPECT_FLOAT_EQ(leaf->transform.localScale().x, 1);
    EXPECT_EQ(Xy(leaf), (Vec2{0, -0.6f}));

    // A second finger pinned while the first spreads away: a pinch.
    ASSERT_TRUE(run.Run(nlohmann::json::parse(
        R"([{"press": "Leaf"}, {"pin": [-2.2, -0.6]}, {"drag": [2.2, -0.6]}, {"release": true}, {"unpin": true}])")))
        << run.error();
    float scale = leaf->transform.localScale().x;
    // The pinch must more than triple the leaf, and it may stop exactly at 4, so the upper bound
    // is inclusive.
    EXPECT_GT(scale, 3);
    EXPECT_LE(scale, 4);
    EXPECT_EQ(play.controller->wrongVerdicts, 0);
    // Now wider than the 40 pixels a finger needs, the same ant can be tapped by name, and that
    // tap wins.
    EXPECT_GT(ant->GetComponent<SpriteRenderer>()->bounds().size().x * pixelsPerUnit, 40);
    ASSERT_TRUE(run.Run(nlohmann::json::parse(R"([{"tap": "Ant"}])"))) << run.error();
    EXPECT_TRUE(play.controller->_checkComplete);
}

struct KeypadLevel {
    PlayScene play;
    // Built from `play.engine`, so it has to stay declared after `play`: members are initialised
    // in the order of their declaration.
    ReplayRunner run{*play.engine};
    explicit KeypadLevel(int index) {
        play.Load({}, index);
        play.Frames(2);
    }
    // Must return void, because ASSERT_TRUE leaves the function with a bare return when it fails.
    void Steps(const char* json) { ASSERT_TRUE(run.Run(nlohmann::json::parse(json))) << run.error(); }
};

TEST(Level4Test, TheCountIsTakenOnlyAfterLookingUnderThePadAndAMissCoversTheFishAgain) {
    const char* lift = R"([{"press": "LilyPad"}, {"drag": [-1.6, -0.5]}, {"release": true}])";
    // Five presses of plus count up from 0 to 5, the right number of fish. Whether it is accepted
    // depends on the pad having been lifted first.
    const char* five = R"([{"click": "Btn_Plus"}, {"click": "Btn_Plus"}, {"click": "Btn_Plus"}, {"click": "Btn_Plus"},
                           {"click": "Btn_Plus"}, {"wait": 0.3}, {"click": "Btn_Ok"}, {"wait": 0.3}])";
    struct Case {
        bool lifted;
        bool right;
    } cases[] = {{false, false}, {true, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.lifted);
        KeypadLevel level(3);
        if (c.lifted) level.Steps(lift);
        level.Steps(five);
        EXPECT_EQ(level.play.controller->_checkComplete, c.right);
        EXPECT_EQ(level.play.controller->wrongVerdicts, c.right ? 0 : 1);
    }
    KeypadLevel level(3);
    Object* pad = level.play.engine->Find("LilyPad");
    Vec2 start = Xy(pad);
    level.Steps(lift);
    // One press and OK answers 1: a miss even though the pad was lifted.
    level.Steps(R"([{"click": "Btn_Plus"}, {"wait": 0.3}, {"click": "Btn_Ok"}, {"wait": 0.3}])");
    ASSERT_EQ(level.play.controller->wrongVerdicts, 1);
    level.Steps(R"([{"wait": 0.7}])");  // half a second after the verdict, and the clear's own delay
    EXPECT_EQ(Xy(pad), start) << "the pad is put back over the fish";
    auto* keypad = level.play.engine->FindObjectOfType<BtnProcess_1>();
    // The number has to be cleared too, or the next five presses would count from 1 up to 6.
    EXPECT_EQ(keypad->number(), 0);
    level.Steps(five);
    EXPECT_FALSE(level.play.controller->_checkComplete) << "covered again: look again";
    level.Steps(lift);
    // Gives the keypad time to clear the refused 5, so that the last round counts from 0 again.
    level.Steps(R"([{"wait": 0.5}])");
    level.Steps(five);
    EXPECT_TRUE(level.play.controller->_checkComplete);
}

TEST(Level9Test, AMissBringsANewSumWhoseAnswerIsRightInstead) {
    // Seeded before the level is loaded, so the sums that replace the first one are the same on
    // each run.
    Random::Seed(11);
    KeypadLevel level(8);
    auto* sum = level.play.engine->Find("Sum")->GetComponent<UiText>();
    // The multiplication goes first, so the answer is 12 and the 7 typed next is a miss.
    EXPECT_EQ(sum->text, "3 + 3 \u00D7 3 = ?");
    level.Steps(R"([{"click": "7"}, {"wait": 0.2}, {"click": "Btn_Ok"}, {"wait": 0.8}])");
    ASSERT_EQ(level.play.controller->wrongVerdicts, 1);
    int a = 0, b = 0, c = 0;
    // Reads the three numbers back from the text on show. A result of 3 means all of them were
    // found, so a change in the wording fails here and not in the arithmetic below.
    ASSERT_EQ(std::sscanf(sum->text.c_str(), "%d + %d \u00D7 %d = ?", &a, &b, &c), 3) << sum->text;
    // At least 150, so the old answer of 12 cannot happen to be right for the new sum as well.
    EXPECT_GE(a + b * c, 150);
    EXPECT_EQ(level.play.engine->FindObjectOfType<BtnProcess_3>()->_numAnswer, a + b * c);
    level.Steps(R"([{"click": "1"}, {"wait": 0.2}, {"click": "2"}, {"wait": 0.2}, {"click": "Btn_Ok"}, {"wait": 0.8}])");
    EXPECT_EQ(level.play.controller->wrongVerdicts, 2) << "12 answered the old sum";
    // The second miss has changed the sum again, so the text is read anew and `a`, `b` and `c` are
    // overwritten.
    std::string next = sum->text;
    // Cuts off the open end: "3 + 3 × 3 = ?" would leave "3 + 3 × 3", to which the check at the
    // end adds " = 12".
    std::string digits = next.substr(0, next.find(" ="));
    ASSERT_EQ(std::sscanf(next.c_str(), "%d + %d \u00D7 %d = ?", &a, &b, &c), 3) << next;
    // Types the answer one key at a time from the left, so 150 would be clicks on 1, 5 and 0, with
    // a short wait after each.
    for (char d : std::to_string(a + b * c)) {
        std::string step = R"([{"click": ")" + std::string(1, d) + R"("}, {"wait": 0.2}])";
        level.Steps(step.c_str());
    }
    level.Steps(R"([{"click": "Btn_Ok"}, {"expect": "complete"}])");
    EXPECT_TRUE(level.play.engine->Find("Solved")->activeSelf());
    EXPECT_EQ(level.play.engine->Find("Solved")->GetComponent<UiText>()->text, digits + " = " + std::to_string(a + b * c));
}

TEST(NestedCanvasTest, ACanvasInsideAWorldTemplateIsLaidOutWhenItIsInstantiated) {
    RegisterGameClasses();
    Engine engine;  // 720 x 1280
    Object* proto = engine.content().LoadFile(testing_support::Fixture("levels/NestedCanvas.json"))[0];
    Object* copy = engine.Instantiate(*proto, {0, 0, 0}, {0, 0, 0});
    auto* box = copy->transform.Find("Panel/Box")->gameObject().GetComponent<UiRect>();
    Vec2 lo, hi;
    // No frame runs between Instantiate and this read, so the layout has to be done by the
    // instantiation itself.
    box->ScreenRect(lo, hi);
    // The corners must come out at 440 to 480 across and 570 to 610 in height. The middle of the
    // screen is (360, 640), so the box lies 100 and 50 pixels off it.
    EXPECT_EQ((lo + hi) * 0.5f, (Vec2{460, 590}));
    EXPECT_EQ(hi - lo, (Vec2{40, 40}));
}

TEST(LevelChainTest, AFreshInstallStartsAtLevelOneAndEachWinOpensTheNext) {
    PlayScene play;  // nothing saved: levelPlay and levelWin read their defaults
    ASSERT_TRUE(play.engine->LoadSceneNow("GamePlay"));
    int count = static_cast<int>(GameControllers::Instance->_ArrLevel.size());
    // Fewer than ten levels would also end the chain before the tenth next, where the
    // interstitials begin.
    ASSERT_GE(count, 10);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i + 1);
        play.Frames(2);
        // Fetched again for each level, since the scene reload after Btn_Next makes the previous
        // controller pointer stale.
        auto* c = GameControllers::Instance.get();
        ASSERT_NE(c, nullptr);
        char name[32];
        // The index counts from 0 and the names from 1: index 0 expects "Level_001(Clone)", and
        // its replay is "replays/Level_001".
        std::snprintf(name, sizeof name, "Level_%03d(Clone)", i + 1);
        ASSERT_TRUE(c->_objectLevel) << "no level object";
        EXPECT_EQ(c->_objectLevel->name, name);
        // Before level i + 1 is solved, exactly i wins are saved: 0 on the fresh install.
        EXPECT_EQ(play.engine->settings().GetInt(KeySave::levelWin, 0), i);
        char replay[32];
        std::snprintf(replay, sizeof replay, "replays/Level_%03d", i + 1);
        const auto* entry = play.engine->resources().Find(replay);
        ASSERT_NE(entry, nullptr) << "no replay " << replay;
        ReplayRunner run(*play.engine);
        ASSERT_TRUE(run.RunFile(entry->path, "solve")) << run.error();
        ASSERT_TRUE(run.WaitForComplete(2));
        ASSERT_TRUE(run.Run(nlohmann::json::parse(R"([{"click": "Btn_Next"}])"))) << run.error();
        play.Frames(2);  // the scene reloads at the end of the frame
        // From the tenth next on, every next shows an interstitial: the player closes it.
        if (AdCard* card = AdCard::Current()) card->Close();
        play.Frames(1);
        // Both saved values step up together: after the first win each is 1, the index of level 2.
        // After the last level both equal the number of levels.
        EXPECT_EQ(play.engine->settings().GetInt(KeySave::levelWin, 0), i + 1);
        EXPECT_EQ(play.engine->settings().GetInt(KeySave::levelPlay, 0), i + 1);
    }
}

}  // namespace
