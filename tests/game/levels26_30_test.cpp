// Levels 26 to 30 as they are built: each is won by its trick, and the obvious tries cost a wrong verdict.
#include <gtest/gtest.h>

#include "LevelSupport.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/Nivel_Manzanas.h"
#include "mechanics/ShakeControl.h"
#include "minigames/AutoSpriteSlicer.h"
#include "minigames/RabbitGame.h"
#include "minigames/WhackAMole.h"

using namespace st;
using level_support::At;
using testing_support::PlayScene;
using testing_support::WorldFinger;

namespace {

// Plays levels 26 to 30 in a running engine, with JSON steps through Run for scripted input and a
// WorldFinger where a test needs its own point or timing. Open starts the verdicts afresh; after
// that wrong() adds up, so the expected numbers are running totals and the order of the steps
// matters. Components are read directly for what verdicts cannot show, such as the apples left,
// the empty cell or the mole's hole.
struct Levels26To30 : level_support::LevelFixture {};

TEST_F(Levels26To30, ApplesHideUntilAShakeAndThreeFindsWinOnce) {
    Open("Level_030");
    auto* find = play.engine->FindObjectOfType<Nivel_Manzanas>();
    ASSERT_NE(find, nullptr);
    Object* apples = find->_listmanzanas.get();  // hidden, so not found by name
    ASSERT_NE(apples, nullptr);
    // Taken before any apple is found: finding one changes its name, so the repeat tap further
    // down can reach it only by position.
    Vec2 where = find->_arrObject[0]->transform.position().xy();
    EXPECT_FALSE(apples->activeInHierarchy());
    // Hidden apples cannot be pressed: a tap where one lies finds nothing.
    WorldFinger f{play};
    f.Tap(where);
    f.Tap(where);
    EXPECT_EQ(find->_numObject, 3);
    EXPECT_FALSE(apples->activeInHierarchy());
    // A slow turn to landscape is no shake.
    ASSERT_TRUE(Run(R"([{"accel": [-0.5, -0.8, 0]}, {"wait": 0.2}, {"orientation": "LandscapeLeft"}, {"wait": 0.2}])"));
    EXPECT_FALSE(apples->activeInHierarchy());
    ASSERT_TRUE(Run(R"([{"orientation": "Portrait"}, {"wait": 1.5}, {"shake": true}])"));
    EXPECT_TRUE(apples->activeInHierarchy());
    ASSERT_TRUE(Run(R"([{"tap": "AppleLeft"}])"));
    f.Tap(where);  // it is called "DoneOB" now
    ASSERT_TRUE(Run(R"([{"tap": "AppleMiddle"}])"));
    // Three taps have landed by now, two of them on the same apple: 3 - 2 = 1. Were the repeat
    // counted, this would read 0.
    EXPECT_EQ(find->_numObject, 1) << "a found apple is not found twice";
    EXPECT_EQ(play.Count("EffectRight(Clone)"), 2);
    EXPECT_FALSE(won());
    ASSERT_TRUE(Run(R"([{"tap": "AppleRight"}, {"expect": "complete"}])"));
    EXPECT_EQ(wrong(), 0);
    // Won: the detector is no longer called, so its filter stands still whatever the phone does.
    Vec3 filtered = ShakeControl::Instance->lowPass();
    // A jolt and a turn would both move a filter that is still being fed, so an unchanged value
    // shows that the detector was not asked.
    ASSERT_TRUE(Run(R"([{"shake": true}, {"orientation": "FaceUp"}, {"wait": 0.3}])"));
    EXPECT_EQ(ShakeControl::Instance->lowPass(), filtered);
    EXPECT_TRUE(apples->activeInHierarchy()) << "shown for good";
}

TEST_F(Levels26To30, ApplesCostAWrongVerdictOnlyForTheTreeAndTheBasket) {
    Open("Level_030");
    ASSERT_TRUE(Run(R"([{"tap": "Tree"}, {"tap": "Basket"}, {"tap": [0, -4.6]}])"));
    EXPECT_EQ(wrong(), 2);
    EXPECT_FALSE(won());
}

// Puts the question text so that its centre is at world height y, then lets go of a finger elsewhere.
void DropTextAt(PlayScene& play, float y) {
    // The question text is placed in screen pixels and the butterfly in world units, so the wanted
    // height goes through the camera first. The tap below then supplies the release at which the
    // level compares the two.
    Vec3 s = play.engine->camera().WorldToScreenPoint({0, y, 0});
    play.ui->txt_Question->transform().SetPosition({s.x, s.y, 0});
    WorldFinger{play}.Tap({0, -3.5f});  // open grass: no collider, no button
}

// The limit itself does not count: with the butterfly at 1.0, a text let go at 0.5 is refused and
// one at 0.48 is accepted. A negative distance puts the text above the butterfly.
TEST_F(Levels26To30, TheButterflyIsRightOnlyOnceTheTextIsLetGoWellBelowIt) {
    struct Case {
        float below;  // how far below the butterfly the text is let go
        bool right;
    } cases[] = {{-1.0f, false}, {0, false}, {0.5f, false}, {0.52f, true}, {2.0f, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.below);
        Open("Level_028");
        Object* butterfly = Named("Butterfly");
        butterfly->transform.SetPosition({0.5f, 1.0f, 0});  // 0.5 below it is 0.5: exact in floats
        Vec3 s = play.engine->camera().WorldToScreenPoint({0, 0.5f, 0});
        ASSERT_EQ(play.engine->camera().ScreenToWorldPoint(s).y, 0.5f) << "the boundary case needs an exact round trip";
        DropTextAt(play, 1.0f - c.below);
        EXPECT_EQ(butterfly->GetComponent<AnswerManagers>()->_isRight, c.right);
        EXPECT_EQ(wrong(), 0);
        // Back up above it: what was made right stays right.
        DropTextAt(play, 3.5f);
        EXPECT_EQ(butterfly->GetComponent<AnswerManagers>()->_isRight, c.right);
    }
}

TEST_F(Levels26To30, TheQuestionTextDraggedUnderTheButterflyMakesItsTapWin) {
    Open("Level_028");
    ASSERT_TRUE(Run(R"([{"tap": "Butterfly"}, {"tap": "FlowerLeft"}])"));
    EXPECT_EQ(wrong(), 2);
    ASSERT_TRUE(Run(R"([{"press": "TxtQuestion"}, {"drag": [0, 2.6]}, {"release": true}, {"tap": "Butterfly"}])"));
    EXPECT_EQ(wrong(), 3) << "moved, but still above the butterfly";
    ASSERT_TRUE(Run(R"([{"press": "TxtQuestion"}, {"drag": [0, -2]}, {"release": true}, {"tap": "Butterfly"}])"));
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 3);
}

TEST_F(Levels26To30, SlidingPiecesGlideIntoTheGapAndTheFramedPictureIsNoAnswer) {
    Open("Level_026");
    auto* slicer = play.engine->FindObjectOfType<AutoSpriteSlicer>();
    ASSERT_NE(slicer, nullptr);
    ASSERT_TRUE(Run(R"([{"tap": "Guide"}])"));
    EXPECT_EQ(wrong(), 1) << "looking at the finished picture is not putting it together";
    // The piece just left of the gap starts as piece 00, by the deal.
    Vec2 gap = slicer->emptyCell();
    Object* next = nullptr;
    play.engine->ForEachObject([&](Object& o) {
        if (o.activeInHierarchy() && Vec2::Distance(o.transform.position().xy(), gap - Vec2{slicer->cellSize().x, 0}) < 0.01f &&
            o.transform.parent() && o.transform.parent()->gameObject().GetComponent<AutoSpriteSlicer>())
            next = &o;
    });
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name, "00");
    Vec2 from = At(next);
    WorldFinger f{play};
    f.Tap(from);
    // Two frames catch the piece part-way, more than 0.01 from either end of its one-cell path.
    // Fifteen more must bring it to rest, so a glide that takes longer than these 17 frames fails
    // below.
    play.Frames(2);
    float halfway = Vec2::Distance(At(next), from);
    EXPECT_GT(halfway, 0.01f) << "it has started to move";
    EXPECT_LT(halfway, slicer->cellSize().x - 0.01f) << "it slides, it does not jump";
    play.Frames(15);
    EXPECT_LT(Vec2::Distance(At(next), gap), 1e-4f);
    EXPECT_FALSE(won());
}

TEST_F(Levels26To30, ASeededRestartDealsTheSamePictureEveryTime) {
    // Returns the deal as text, with positions rounded to tenths: 1.23 is written as 12. The
    // lambda uses EXPECT because gtest's ASSERT leaves with a bare return, which a function
    // returning a string cannot have.
    auto deal = [&](int seed) {
        Open("Level_026");
        ReplayRunner run(*play.engine);
        EXPECT_TRUE(run.Run(nlohmann::json::parse(R"([{"seed": )" + std::to_string(seed) + "}]"))) << run.error();
        // The level again, in the same scene.
        play.engine->Destroy(play.controller->_objectLevel.get());
        play.controller->InitLevel(0);
        play.Frames(2);
        std::string where;
        for (const char* n : {"00", "01", "02", "10", "11", "12", "20", "21"}) {
            Object* o = play.engine->Find(n);
            if (!o) return std::string("no piece ") + n;
            Vec2 p = At(o);
            where += std::to_string(std::lround(p.x * 10)) + "," + std::to_string(std::lround(p.y * 10)) + " ";
        }
        return where;
    };
    std::string first = deal(26);
    EXPECT_EQ(deal(26), first);
    EXPECT_NE(deal(27), first) << "another seed, another deal";
}

// A tap and a carry begin with the same press on the mole; the place of the release tells them
// apart. The hole is read before each tap, so the mole must change holes and not merely duck.
TEST_F(Levels26To30, TheMoleDodgesEveryTapAndIsCaughtOnlyWhenCarriedToTheHammer) {
    Open("Level_027");
    auto* mole = play.engine->FindObjectOfType<WhackAMole>();
    ASSERT_NE(mole, nullptr);
    for (int i = 0; i < 6; ++i) {
        int hole = mole->hole();
        ASSERT_TRUE(Run(R"([{"wait": 0.4}, {"tap": "Mole"}])"));
        EXPECT_NE(mole->hole(), hole) << "tap " << i;
    }
    EXPECT_FALSE(won());
    EXPECT_EQ(wrong(), 0) << "a dodged tap costs nothing";
    ASSERT_TRUE(Run(R"([{"wait": 0.4}, {"press": "Mole"}, {"drag": [-1.8, -3.0], "seconds": 0.4}, {"release": true}])"));
    EXPECT_FALSE(won()) << "let go away from the hammer";
    ASSERT_TRUE(Run(R"([{"tap": "Hammer"}])"));
    EXPECT_EQ(wrong(), 1);
    ASSERT_TRUE(Run(R"([{"wait": 0.4}, {"press": "Mole"}, {"drag": "Hammer", "seconds": 0.5}, {"release": true}])"));
    EXPECT_TRUE(won());
}

// The rise must be over by 1.2 s. A mole that kept covering a part of the remaining way would
// still shift during the next 0.3 s and fail the comparison.
TEST_F(Levels26To30, TheRisenMoleRestsInsteadOfCreepingOnEveryFrame) {
    Open("Level_027");
    Object* mole = Named("Mole");
    ASSERT_NE(mole, nullptr);
    ASSERT_TRUE(Run(R"([{"wait": 1.2}])"));
    Vec3 risen = mole->transform.position();
    ASSERT_TRUE(Run(R"([{"wait": 0.3}])"));
    EXPECT_EQ(mole->transform.position(), risen);
    ASSERT_TRUE(Run(R"([{"tap": "Mole"}, {"wait": 3}])"));
    EXPECT_NE(mole->transform.position(), risen) << "it rose again in another hole";
}

// Walking for 3 s ends in the gap, and the 0.6 s after it leaves time for the restart. A jump on
// the spot costs nothing and crosses nothing. The third run walks 1.2 s to the edge, jumps, and
// walks on for 1.4 s to land beyond.
TEST_F(Levels26To30, TheRabbitWalkingIntoTheGapFallsAndStartsAgainButAJumpFromTheEdgeCrosses) {
    struct Case {
        const char* steps;
        int wrong;
        bool across;  // on the far side of the gap afterwards
    } cases[] = {
        {R"([{"press": "Btn_Next"}, {"wait": 3}, {"release": true}, {"wait": 0.6}])", 1, false},
        {R"([{"press": "Btn_Jump"}, {"wait": 0.1}, {"release": true}, {"wait": 1.5}])", 0, false},
        {R"([{"press": "Btn_Next"}, {"wait": 1.2}, {"release": true}, {"press": "Btn_Jump"}, {"wait": 0.1},
             {"release": true}, {"press": "Btn_Next"}, {"wait": 1.4}, {"release": true}, {"wait": 0.5}])", 0, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.steps);
        Open("Level_029");
        auto* game = play.engine->FindObjectOfType<RabbitGame>();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(Run(c.steps));
        EXPECT_EQ(wrong(), c.wrong);
        Vec2 rabbit = At(Named("Rabbit"));
        EXPECT_EQ(rabbit.x > Named("GroundRight")->transform.position().x - 1.2f, c.across) << rabbit.x;
        if (c.wrong) {
            EXPECT_LT(Vec2::Distance(rabbit, game->startPosition()), 0.1f) << "back at the start";
        }
        // Crossing the gap does not finish the level, so even the third case has no win here.
        EXPECT_FALSE(won());
    }
}

}  // namespace
