// Levels 16 to 19 as they are built: each is won by its trick, and the obvious tries cost a wrong verdict.
#include <gtest/gtest.h>

#include "LevelSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "levels/LevelScript_16.h"
#include "levels/LevelScript_19.h"
#include "mechanics/Cigarette.h"
#include "mechanics/DropOnTarget.h"

using namespace st;
using level_support::At;
using testing_support::PlayScene;
using testing_support::WorldFinger;

namespace {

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
    ASSERT_TRUE(Run(R"([{"tap": "Cheese"}, {"tap": "Cat"}])"));
    EXPECT_EQ(wrong(), 2);
    // The mouse let go short of the cheese stays there.
    ASSERT_TRUE(Run(R"([{"press": "Mouse"}, {"drag": [0, -1.7]}, {"release": true}, {"wait": 0.5}])"));
    EXPECT_FALSE(won());
    EXPECT_NEAR(At(mouse).x, 0, 0.05f);
    ASSERT_TRUE(Run(R"([{"press": "Mouse"}, {"drag": "Cheese"}, {"release": true}, {"wait": 2}])"));
    EXPECT_TRUE(won());
    EXPECT_LE(drop::Distance(*cheese, *mouse), 0.001f);
    EXPECT_EQ(wrong(), 2);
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
