// Levels 11 to 20 and their level components: the edge cases of each trick.
#include <set>

#include <gtest/gtest.h>

#include "LevelSupport.h"
#include "TestSupport.h"
#include "app/Replay.h"
#include "core/QuestionManagers.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "levels/LevelScript_11.h"
#include "levels/LevelScript_16.h"
#include "levels/LevelScript_19.h"
#include "mechanics/Cigarette.h"
#include "mechanics/DropOnTarget.h"

// Levels 11 to 15 and their level components: the edge cases of each trick.

using namespace st;
using testing_support::PlayScene;
using testing_support::Tapper;
using level_support::At;
using testing_support::WorldFinger;

namespace {

struct HensTest : ::testing::Test {
    PlayScene play;
    Tapper tap{play};
    LevelScript_11* hens = nullptr;
    Object* chick = nullptr;
    void Load(uint32_t seed) {
        Random::Seed(seed);
        play.Load({}, 10);
        play.Frames(2);
        hens = play.engine->FindObjectOfType<LevelScript_11>();
        ASSERT_NE(hens, nullptr);
        chick = hens->_chick.get();
        ASSERT_NE(chick, nullptr);
    }
    Object* Hen(int i) const { return hens->_chickens[static_cast<size_t>(i)].get(); }
    Object* Hiding() const { return Hen(hens->idRight()); }
    // Presses on the hen's body, then moves sideways at `speed` screen widths per second for a few frames.
    void Swipe(Object* hen, float speed) {
        Vec2 at = tap.Screen(hen->transform.position().xy() + Vec2{0, 0.7f});
        float step = speed * play.engine->screenSize().x / 60;
        Input& in = play.engine->input();
        in.FingerDown(0, at);
        play.Frames(1);
        for (int i = 1; i <= 4; ++i) {
            in.FingerMove(0, at + Vec2{step * static_cast<float>(i), 0});
            play.Frames(1);
        }
        in.FingerUp(0);
        play.Frames(1);
    }
};

TEST_F(HensTest, OnlyAFastRubOnTheHidingHenBringsTheChickOut) {
    struct Case {
        bool hidingHen;
        float speed;
        bool out;
    } cases[] = {{true, 4.9f, false}, {true, 5.1f, true}, {true, 12, true}, {false, 12, false}, {false, 40, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hidingHen << " at " << c.speed);
        play.Reset();
        Load(7);
        EXPECT_FALSE(chick->activeSelf());
        if (c.hidingHen) {
            Swipe(Hiding(), c.speed);
        } else {
            for (int i = 0; i < 3; ++i)
                if (i != hens->idRight()) Swipe(Hen(i), c.speed);
        }
        EXPECT_EQ(chick->activeSelf(), c.out);
        EXPECT_EQ(play.controller->wrongVerdicts, 0) << "rubbing is no answer";
    }
}

TEST_F(HensTest, TheHidingHenChangesFromPlayToPlay) {
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        play.Reset();
        Load(seed);
        seen.insert(hens->idRight());
    }
    EXPECT_EQ(seen.size(), 3u);
}

// A bit of the chick peeks out from under the hen it hides under, whichever hen that is this play, facing
// her way and going where she goes; once a rub brings the chick out, the bit is gone.
TEST_F(HensTest, ABitOfTheChickPeeksOutFromUnderItsHenUntilItRunsOut) {
    std::set<int> hensSeen;
    for (uint32_t seed = 1; seed <= 12 && hensSeen.size() < 3; ++seed) {
        SCOPED_TRACE(seed);
        play.Reset();
        Load(seed);
        hensSeen.insert(hens->idRight());
        Object* peek = hens->_peek.get();
        ASSERT_NE(peek, nullptr);
        EXPECT_TRUE(peek->activeInHierarchy());
        Object* hen = Hiding();
        ASSERT_EQ(peek->transform.parent(), &hen->transform);
        // Under her, at her feet, on the side her tail is (a hen facing the other way has it mirrored).
        Vec3 p = peek->transform.position(), h = hen->transform.position();
        EXPECT_NEAR(p.y, h.y, 0.05f);
        float tail = hen->transform.localScale().x > 0 ? 1.f : -1.f;
        EXPECT_GT((p.x - h.x) * tail, 0.2f);
        EXPECT_LT(std::abs(p.x - h.x), 0.7f);
        hen->transform.SetPosition(h + Vec3{0.3f, 0, 0});
        EXPECT_NEAR(peek->transform.position().x, p.x + 0.3f, 1e-4f);
        hen->transform.SetPosition(h);
        Swipe(hen, 12);
        ASSERT_TRUE(chick->activeSelf());
        EXPECT_FALSE(peek->activeInHierarchy());
    }
    EXPECT_EQ(hensSeen.size(), 3u);
}

TEST_F(HensTest, TheChickRunsFromItsHenToTheOtherSideATenthOfTheWayEachTick) {
    Load(3);
    Object* hen = Hiding();
    hen->transform.SetPosition({1.5f, -0.2f, 0});
    Vec2 at = tap.Screen({1.5f, 0.5f});
    Input& in = play.engine->input();
    in.FingerDown(0, at);
    play.Frames(1);
    in.FingerMove(0, at + Vec2{play.engine->screenSize().x / 6, 0});  // ten screens a second
    play.Frames(1);
    ASSERT_TRUE(chick->activeSelf());
    Vec2 goal{-1.5f, -1}, p{1.5f, -0.2f};
    for (int tick = 0; tick < 3; ++tick) {
        p = p + (goal - p) * 0.1f;  // the tick that brings it out moves it too
        EXPECT_NEAR(chick->transform.position().x, p.x, 1e-4f) << tick;
        EXPECT_NEAR(chick->transform.position().y, p.y, 1e-4f) << tick;
        play.Frames(1);
    }
    in.FingerUp(0);
    play.Frames(120);
    EXPECT_NEAR(chick->transform.position().x, -1.5f, 0.01f);
    // Rubbed again, it stays out and is not put back under the hen.
    Swipe(hen, 12);
    EXPECT_TRUE(chick->activeSelf());
    EXPECT_NEAR(chick->transform.position().x, -1.5f, 0.01f);
    tap.At(chick->transform.position().xy() + Vec2{0, 0.3f});
    EXPECT_TRUE(play.controller->_checkComplete) << "the chick is the right answer";
}

TEST(Level13Test, TheThirdBirdIsOffTheScreenUntilTheCountrysideIsSlid) {
    PlayScene play;
    play.Load({}, 12);
    play.Frames(2);
    Tapper tap{play};
    auto onScreen = [&](const char* name) {
        Vec2 s = tap.Screen(play.engine->Find(name)->transform.position().xy());
        Vec2 size = play.engine->screenSize();
        return s.x >= 0 && s.x <= size.x && s.y >= 0 && s.y <= size.y;
    };
    EXPECT_TRUE(onScreen("BirdTree"));
    EXPECT_TRUE(onScreen("BirdBush"));
    EXPECT_FALSE(onScreen("BirdFar"));
    tap.On("BirdTree");
    tap.On("BirdBush");
    tap.On("Vane");  // a tin bird on the roof: wrong, and no find
    EXPECT_EQ(play.controller->wrongVerdicts, 1);
    EXPECT_FALSE(play.controller->_checkComplete);
    ReplayRunner run(*play.engine);
    ASSERT_TRUE(
        run.Run(nlohmann::json::parse(R"([{"press": [0, -3]}, {"drag": [-2.7, -3]}, {"release": true}])")))
        << run.error();
    EXPECT_TRUE(onScreen("BirdFar")) << "the slide stops where the third bird is in view";
    tap.On("BirdFar");
    EXPECT_TRUE(play.controller->_checkComplete);
}

TEST(LevelScript14Test, APressOnTheQuestionWinsAtOnceAndAfterTheWinItIsPlainTextAgain) {
    PlayScene play;
    play.Load({}, 13);
    play.Frames(2);
    Tapper tap{play};
    auto* question = play.ui->txt_Question.get();
    auto* role = question->gameObject().GetComponent<QuestionManagers>();
    ASSERT_TRUE(question->raycastTarget);
    ASSERT_TRUE(role->_isRight);
    tap.On("Chest");
    EXPECT_EQ(play.controller->wrongVerdicts, 1);
    Input& in = play.engine->input();
    Vec2 lo, hi;
    question->gameObject().GetComponent<UiRect>()->ScreenRect(lo, hi);
    in.FingerDown(0, (lo + hi) * 0.5f);
    play.Frames(1);
    EXPECT_TRUE(play.controller->_checkComplete) << "on the press, before any release";
    in.FingerUp(0);
    play.Frames(1);
    EXPECT_FALSE(question->raycastTarget);
    EXPECT_FALSE(role->_isRight);
}

TEST(LevelScript14Test, InOtherLevelsTheQuestionIsNoAnswer) {
    PlayScene play;
    play.Load({}, 12);
    play.Frames(2);
    EXPECT_FALSE(play.ui->txt_Question->raycastTarget);
    EXPECT_FALSE(play.ui->txt_Question->gameObject().GetComponent<QuestionManagers>()->_isRight);
}

// Levels 16 to 19 as they are built: each is won by its trick, and the obvious tries cost a wrong verdict.

struct LevelTest : level_support::LevelFixture {};

TEST_F(LevelTest, Level16_FruitGoesBackWrongAndTheMoonGlidesFromTheHandToTheMouth) {
    struct Case {
        const char* what;
        bool onHand;
        bool wins;
    } cases[] = {{"Apple", true, false}, {"Pear", true, false}, {"Moon", false, false}, {"Moon", true, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << (c.onHand ? " on the hand" : " elsewhere"));
        Open("Level_016");
        Object* item = Named(c.what);
        Object* hand = Named("Hand");
        Vec2 home = At(item);
        Vec2 to = c.onHand ? At(hand) : Vec2{0, 1};
        WorldFinger f{play};
        f.Down(home);
        f.Move((home + to) * 0.5f);
        f.Move(to);
        f.Up();
        play.Frames(240);
        EXPECT_EQ(won(), c.wins);
        EXPECT_EQ(wrong(), c.wins ? 0 : 1);
        if (!c.wins) {
            EXPECT_EQ(At(item), home);
            continue;
        }
        // It comes to rest on the monkey's face, up and to the left of the hand.
        auto b = Named("Monkey")->GetComponent<SpriteRenderer>()->bounds();
        Vec2 rest = play.engine->FindObjectOfType<LevelScript_16>()->tempPos();
        EXPECT_TRUE(b.Contains(rest));
        EXPECT_LT(rest.x, b.center().x);
        EXPECT_GT(rest.y, b.center().y);
        EXPECT_LE(drop::Distance(*item, rest), 0.5f);
    }
}

TEST_F(LevelTest, Level17_TheCheeseWillNotMoveButTheMouseBroughtToItWins) {
    Open("Level_017");
    Object* cheese = Named("Cheese");
    Object* mouse = Named("Mouse");
    Vec2 cheeseAt = At(cheese);
    // Dragging the cheese: nothing moves and nothing is said.
    ASSERT_TRUE(Run(R"([{"press": "Cheese"}, {"drag": [-1.5, 0.5]}, {"release": true}])"));
    EXPECT_EQ(At(cheese), cheeseAt);
    EXPECT_EQ(wrong(), 0);
    // Offering the cheese is a wrong try; the cat only answers with a word of its own.
    ASSERT_TRUE(Run(R"([{"tap": "Cheese"}, {"tap": "Cat"}])"));
    EXPECT_EQ(wrong(), 1);
    // The mouse let go short of the cheese stays there.
    ASSERT_TRUE(Run(R"([{"press": "Mouse"}, {"drag": [0, -1.7]}, {"release": true}, {"wait": 0.5}])"));
    EXPECT_FALSE(won());
    EXPECT_NEAR(At(mouse).x, 0, 0.05f);
    ASSERT_TRUE(Run(R"([{"press": "Mouse"}, {"drag": "Cheese"}, {"release": true}, {"wait": 2}])"));
    EXPECT_TRUE(won());
    EXPECT_LE(drop::Distance(*cheese, *mouse), 0.001f);
    EXPECT_EQ(wrong(), 1);
}

TEST_F(LevelTest, Level18_FiveTapsPutTheFlameOutAndAWrongTapLightsItAgain) {
    struct Case {
        const char* steps;
        float opacity;
        int wrong;
        bool won;
    } cases[] = {
        {R"([{"tap": "Flame"}, {"tap": "Flame"}, {"tap": "Flame"}, {"tap": "Flame"}])", 0.2f, 0, false},
        {R"([{"tap": "Flame"}, {"tap": "Flame"}, {"tap": "Flame"}, {"tap": "Flame"}, {"tap": "Flame"}])", 0, 0, true},
        {R"([{"tap": "Flame"}, {"tap": "Flame"}, {"tap": "Flame"}, {"tap": "Glass"}, {"tap": "Flame"}])", 0.8f, 1, false},
        {R"([{"tap": "Flame"}, {"tap": "Cake"}, {"tap": "Fan"}])", 1, 2, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.steps);
        Open("Level_018");
        ASSERT_TRUE(Run(c.steps));
        play.Frames(2);
        EXPECT_NEAR(Named("Flame")->GetComponent<Cigarette>()->opacity(), c.opacity, 1e-5f);
        EXPECT_EQ(wrong(), c.wrong);
        EXPECT_EQ(won(), c.won);
    }
}

TEST_F(LevelTest, Level18_TappingEverythingInTurnNeverWins) {
    Open("Level_018");
    for (int round = 0; round < 12; ++round)
        ASSERT_TRUE(Run(R"([{"tap": "Fan"}, {"tap": "Cake"}, {"tap": "Candle"}, {"tap": "Flame"}, {"tap": "Glass"}])"));
    play.Frames(60);
    EXPECT_FALSE(won());
}

TEST_F(LevelTest, Level19_TheButtonAloneLosesHoweverFastItIsTapped) {
    Open("Level_019");
    // A tap every other frame, far beyond any finger, for as long as the race lasts.
    for (int i = 0; i < 240 && wrong() == 0; ++i) ASSERT_TRUE(Run(R"([{"click": "Btn_Race"}])"));
    EXPECT_EQ(wrong(), 1);
    EXPECT_FALSE(won());
}

TEST_F(LevelTest, Level19_OneFingerBetweenTheMonkeyAndThePonyHoldsBoth) {
    Open("Level_019");
    auto* race = play.engine->FindObjectOfType<LevelScript_19>();
    ASSERT_TRUE(Run(R"([{"click": "Btn_Race"}])"));
    // What a mouse does: a right click pins one finger on the line between their lanes.
    Object* monkey = Named("Monkey");
    Object* pony = Named("Pony");
    Vec2 between = (At(monkey) + At(pony)) * 0.5f;
    WorldFinger pin{play, 9};
    pin.Down(between + Vec2{1.2f / 60, 0});
    EXPECT_TRUE(race->monkeyHeld());
    EXPECT_TRUE(race->ponyHeld());
    // The monkey's and the pony's pictures each take a finger on their middle too.
    for (const char* runner : {"Monkey", "Pony"}) {
        Open("Level_019");
        race = play.engine->FindObjectOfType<LevelScript_19>();
        ASSERT_TRUE(Run(R"([{"click": "Btn_Race"}])"));
        Object* o = Named(runner);
        WorldFinger f{play, 3};
        f.Down(o->GetComponent<SpriteRenderer>()->bounds().center() + Vec2{1.5f / 60, 0});
        EXPECT_TRUE(std::string(runner) == "Monkey" ? race->monkeyHeld() : race->ponyHeld()) << runner;
    }
}

}  // namespace
