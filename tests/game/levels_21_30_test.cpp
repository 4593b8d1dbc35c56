// Levels 21 to 30 as they are built: each is won by its trick, and the obvious tries are no win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSupport.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/InputField.h"
#include "levels/Flutter.h"
#include "levels/LevelScript_23.h"
#include "levels/LevelScript_24.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/CountNumber.h"
#include "mechanics/DropOnTarget.h"
#include "mechanics/Nivel_Manzanas.h"
#include "mechanics/ShakeControl.h"
#include "minigames/AutoSpriteSlicer.h"
#include "minigames/RabbitGame.h"
#include "minigames/WhackAMole.h"

// Levels 21 to 25 as they are built: each is won by its trick, and the obvious tries are no win.

using namespace st;
using level_support::At;
using testing_support::WorldFinger;
using testing_support::PlayScene;

namespace {

struct Levels21To25Test : level_support::LevelFixture {
    const Sprite* Picture(const char* name) { return Named(name)->GetComponent<SpriteRenderer>()->sprite; }
};

std::string Taps(const std::vector<std::string>& names) {
    std::string s = "[";
    for (auto& n : names) s += (s.size() > 1 ? ", " : "") + std::string(R"({"tap": ")") + n + "\"}";
    return s + "]";
}

TEST_F(Levels21To25Test, Level21_EachDieTakesTheDotsOfItsHiddenFaceNoMoreNoLess) {
    struct Case {
        const char* what;
        std::vector<std::string> taps;  // the tick follows
        bool wins;
    } cases[] = {
        {"the hidden faces: red 1, blue 3, green 2", {"DieRed", "DieBlue", "DieBlue", "DieBlue", "DieGreen", "DieGreen"}, true},
        {"the same in any order", {"DieGreen", "DieBlue", "DieRed", "DieBlue", "DieGreen", "DieBlue"}, true},
        {"the faces on top: red 6, blue 4, green 5",
         {"DieRed", "DieRed", "DieRed", "DieRed", "DieRed", "DieRed", "DieBlue", "DieBlue", "DieBlue", "DieBlue",
          "DieGreen", "DieGreen", "DieGreen", "DieGreen", "DieGreen"},
         false},
        {"one tap short", {"DieRed", "DieBlue", "DieBlue", "DieBlue", "DieGreen"}, false},
        {"one tap too many uses up the last count", {"DieRed", "DieRed", "DieBlue", "DieBlue", "DieBlue", "DieGreen", "DieGreen"}, false},
        {"each die once", {"DieRed", "DieBlue", "DieGreen"}, false},
        {"each die twice", {"DieRed", "DieRed", "DieBlue", "DieBlue", "DieGreen", "DieGreen"}, false},
        {"the tick alone", {}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open("Level_021");
        std::vector<std::string> taps = c.taps;
        taps.push_back("Btn_Tick");
        ASSERT_TRUE(Run(Taps(taps)));
        play.Frames(2);
        EXPECT_EQ(won(), c.wins);
        EXPECT_EQ(wrong(), c.wins ? 0 : 1);
    }
}

TEST_F(Levels21To25Test, Level21_AMiscountReshufflesTheDiceAndTheNextAttemptStartsAfresh) {
    Open("Level_021");
    auto* count = play.engine->FindObjectOfType<CountNumber>();
    ASSERT_TRUE(Run(Taps({"DieBlue", "DieBlue", "DieBlue", "Btn_Tick"})));
    EXPECT_EQ(wrong(), 1);
    ASSERT_TRUE(Run(R"([{"wait": 0.6}])"));
    EXPECT_EQ(count->count(), 0);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(play.ui->_arrTextShowCountNum[static_cast<size_t>(i)]->gameObject().activeSelf());
    // Blue's three taps of the lost attempt are forgotten: it needs all three again.
    ASSERT_TRUE(Run(Taps({"DieRed", "DieGreen", "DieGreen", "DieBlue", "DieBlue", "Btn_Tick"})));
    EXPECT_FALSE(won());
    ASSERT_TRUE(Run(R"([{"wait": 0.6}])"));
    ASSERT_TRUE(Run(Taps({"DieRed", "DieGreen", "DieGreen", "DieBlue", "DieBlue", "DieBlue", "Btn_Tick"})));
    EXPECT_TRUE(won());
}

TEST_F(Levels21To25Test, Level21_TheTickIsNoDieAndUsesUpNoCount) {
    Open("Level_021");
    auto* count = play.engine->FindObjectOfType<CountNumber>();
    ASSERT_TRUE(Run(Taps({"DieRed", "Btn_Tick"})));
    EXPECT_EQ(count->count(), 1);
    EXPECT_EQ(wrong(), 1);
}

TEST_F(Levels21To25Test, Level22_TwoFingersOnTheBareEndsCloseTheCircuitAndTheSwitchDoesNothing) {
    struct Case {
        const char* what;
        const char* pinned;   // the second finger, as a right click pins it
        const char* pressed;  // the mouse's finger, held
        bool wins;
    } cases[] = {
        {"left end pinned, right end pressed", "WireEndLeft", "WireEndRight", true},
        {"right end pinned, left end pressed", "WireEndRight", "WireEndLeft", true},
        {"both on one end", "WireEndLeft", "WireEndLeft", false},
        {"one end and the switch", "WireEndLeft", "Switch", false},
        {"one end and the lamp", "WireEndRight", "Lamp", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open("Level_022");
        WorldFinger pin{play, 7}, mouse{play, 0};
        pin.Down(At(Named(c.pinned)));
        mouse.Down(At(Named(c.pressed)));
        play.Frames(30);
        EXPECT_EQ(won(), c.wins);
        mouse.Up();
        pin.Up();
    }
    // One finger on an end, however long, and a tap on the switch, which is wrong.
    Open("Level_022");
    WorldFinger one{play};
    one.Down(At(Named("WireEndLeft")));
    play.Frames(300);
    one.Up();
    EXPECT_FALSE(won());
    EXPECT_EQ(wrong(), 0);
    ASSERT_TRUE(Run(R"([{"tap": "Switch"}])"));
    EXPECT_EQ(wrong(), 1);
    // The ends lie too far apart for one finger to cover both.
    EXPECT_GE(Vec2::Distance(At(Named("WireEndLeft")), At(Named("WireEndRight"))), 1.0f);
}

TEST_F(Levels21To25Test, Level23_ThreeCoinsThroughTheSlotThenATapBreaksThePiggyBank) {
    Open("Level_023");
    auto* bank = play.engine->FindObjectOfType<LevelScript_23>();
    Object* piggy = Named("Piggy");
    const Sprite* whole = Picture("Piggy");
    Vec2 slot = bank->slotPoint();
    // The slot is the top middle of the picture.
    auto b = piggy->GetComponent<SpriteRenderer>()->bounds();
    EXPECT_NEAR(slot.y, b.max.y, 1e-4f);
    EXPECT_NEAR(slot.x, b.center().x, 1e-4f);

    // Before any coin the piggy bank cannot be picked: a tap on it says nothing and breaks nothing.
    ASSERT_TRUE(Run(R"([{"tap": "Piggy"}])"));
    EXPECT_EQ(Picture("Piggy"), whole);
    EXPECT_FALSE(won());

    struct Case {
        const char* coin;
        Vec2 from;  // off the slot point
        bool goesIn;
    } cases[] = {
        {"Coin1", {0.51f, 0}, false}, {"Coin1", {0, 0.49f}, true},  {"Coin2", {-0.35f, -0.35f}, true},
        {"Coin3", {0.6f, -0.6f}, false}, {"Coin3", {0.49f, 0}, true},
    };
    int in = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coin << " at " << c.from.x << ", " << c.from.y);
        Object* coin = Named(c.coin);
        ASSERT_NE(coin, nullptr);
        DragTo(coin, slot + c.from);
        play.Frames(1);
        in += c.goesIn;
        EXPECT_EQ(play.Count(c.coin), c.goesIn ? 0 : 1);
        EXPECT_EQ(bank->countCoin(), in);
        EXPECT_EQ(piggy->GetComponent<Collider2D>()->enabled, in >= 3);
        EXPECT_EQ(wrong(), 0);
    }
    EXPECT_FALSE(won());
    ASSERT_TRUE(Run(R"([{"tap": "Piggy"}, {"expect": "complete"}])"));
    EXPECT_NE(Picture("Piggy"), whole);
    EXPECT_EQ(wrong(), 0);
}

TEST_F(Levels21To25Test, Level24_TheBirdSettlesOnlyOnceTheSnakeIsAwayFromTheNest) {
    struct Case {
        const char* what;
        Vec2 snakeTo;    // where the snake is dragged (none: left by the nest)
        bool moveSnake;
        bool birdFirst;  // the bird is put on the nest before the snake is moved
        bool wins;
    } cases[] = {
        {"the snake left by the nest", {}, false, true, false},
        {"the snake taken far away after the bird", {-1.6f, -2.6f}, true, true, true},
        {"the snake taken far away before the bird", {-1.6f, -2.6f}, true, false, true},
        {"the snake moved, but still within reach of the nest", {0.9f, 0.0f}, true, true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open("Level_024");
        Object* bird = Named("Bird");
        Object* nest = Named("Nest");
        Object* snake = Named("Snake");
        if (c.birdFirst) DragTo(bird, At(nest) + Vec2{0.1f, 0.2f});
        if (c.moveSnake) DragTo(snake, c.snakeTo);
        if (!c.birdFirst) DragTo(bird, At(nest) + Vec2{0.1f, 0.2f});
        play.Frames(180);
        EXPECT_EQ(won(), c.wins);
        EXPECT_EQ(wrong(), 0) << "carrying things about is no answer";
        if (c.wins) {
            EXPECT_LE(drop::Distance(*bird, *nest), 0.001f);
        }
    }
}

TEST_F(Levels21To25Test, Levels23And24_TheObviousTryMovesNothingAndThePokeIsWrong) {
    struct Case {
        const char* level;
        const char* tried;  // steps that move nothing and say nothing
        const char* still;
        const char* poked;  // a tap on it is wrong
    } cases[] = {
        {"Level_023", R"([{"press": "Hammer"}, {"drag": "Piggy"}, {"release": true}])", "Hammer", "Hammer"},
        {"Level_024", R"([{"tap": "Bird"}])", "Bird", "Snake"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        Open(c.level);
        Vec2 was = At(Named(c.still));
        ASSERT_TRUE(Run(c.tried));
        EXPECT_EQ(At(Named(c.still)), was);
        EXPECT_EQ(wrong(), 0);
        ASSERT_TRUE(Run(std::string(R"([{"tap": ")") + c.poked + "\"}]"));
        EXPECT_EQ(wrong(), 1);
        EXPECT_FALSE(won());
    }
}

// What a phone keyboard types: a capital first letter, a space after the word. The ship comes with every
// answer the keypad takes, and only with those.
TEST_F(Levels21To25Test, Level25_EveryAnswerTheKeypadTakesWinsAndBringsTheShip) {
    struct Case {
        const char* typed;
        bool wins;
        bool ship;
    } cases[] = {{"SOS", true, true},  {"sos", true, true},    {"Sos", true, true},   {"SOS ", true, true},
                 {" sOs", true, true}, {"HELP", false, false}, {"505", false, false}, {"SO S", false, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Open("Level_025");
        const Sprite* sea = Picture("Sea");
        ASSERT_TRUE(Run(std::string(R"([{"click": "Field"}, {"type": ")") + c.typed +
                        R"("}, {"click": "Btn_Ok"}, {"wait": 0.4}])"));
        EXPECT_EQ(won(), c.wins);
        EXPECT_EQ(wrong(), c.wins ? 0 : 1);
        EXPECT_EQ(Picture("Sea") != sea, c.ship);
    }
}

// A phone's keyboard sends the answer with its Enter key: the typed-word levels judge it as OK would.
TEST_F(Levels21To25Test, TypedWordLevels_EnterSendsTheAnswerAsTheOkButtonDoes) {
    struct Case {
        const char* level;
        const char* typed;
        bool wins;
    } cases[] = {{"Level_015", "10:25", true}, {"Level_015", "25:01", false},
                 {"Level_025", "sos", true}, {"Level_025", "HELP", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.typed);
        Open(c.level);
        ASSERT_TRUE(Run(std::string(R"([{"click": "Field"}, {"type": ")") + c.typed + R"("}])"));
        auto* field = Named("Field")->GetComponent<UiInputField>();
        ASSERT_TRUE(field->focused());
        play.engine->input().KeyDown(Key::Return);
        play.Frames(1);
        EXPECT_FALSE(field->focused()) << "Enter ends the edit";
        ASSERT_TRUE(Run(R"([{"wait": 0.4}])"));
        EXPECT_EQ(won(), c.wins);
        EXPECT_EQ(wrong(), c.wins ? 0 : 1);
    }
}

TEST_F(Levels21To25Test, Level25_TheShipComesAtTheNextReleaseEvenAfterTheWin) {
    Open("Level_025");
    const Sprite* sea = Picture("Sea");
    // Sent with the keyboard's Enter: no finger comes up, so nothing shows yet.
    ASSERT_TRUE(Run(R"([{"click": "Field"}, {"type": "sos"}])"));
    play.engine->input().KeyDown(Key::Return);
    ASSERT_TRUE(Run(R"([{"wait": 0.4}])"));
    ASSERT_TRUE(won());
    EXPECT_EQ(Picture("Sea"), sea);
    WorldFinger f{play};
    f.Tap({0, 4});
    EXPECT_NE(Picture("Sea"), sea);
}

// The piggy bank's rule on a bare fixture: whatever is let go over the slot goes in, a fourth coin too,
// and the bank once pickable shows its broken picture on every release over it.
TEST_F(Levels21To25Test, PiggyBank_AnythingDroppedOnTheSlotGoesInAndTheThirdMakesTheBankPickable) {
    OpenFixture("levels/Piggy.json");
    auto* bank = play.engine->FindObjectOfType<LevelScript_23>();
    ASSERT_NE(bank, nullptr);
    Object* piggy = Named("Bank");
    auto* picture = piggy->GetComponent<SpriteRenderer>();
    const Sprite* whole = picture->sprite;
    struct Step {
        const char* dropped;
        int count;
        bool pickable;
    } steps[] = {{"Key", 1, false}, {"CoinA", 2, false}, {"CoinB", 3, true}, {"CoinC", 4, true}};
    for (auto& s : steps) {
        SCOPED_TRACE(s.dropped);
        DragTo(Named(s.dropped), bank->slotPoint());
        play.Frames(1);
        EXPECT_EQ(play.Count(s.dropped), 0);
        EXPECT_EQ(bank->countCoin(), s.count);
        EXPECT_EQ(piggy->GetComponent<Collider2D>()->enabled, s.pickable);
        EXPECT_EQ(picture->sprite, whole);
    }
    WorldFinger f{play};
    f.Tap(At(piggy));
    EXPECT_NE(picture->sprite, whole);
    // Set back by hand, the next release over it breaks it again.
    picture->sprite = whole;
    f.Tap(At(piggy));
    EXPECT_NE(picture->sprite, whole);
    EXPECT_EQ(bank->countCoin(), 4);
}

// Levels 26 to 30 as they are built: each is won by its trick, and the obvious tries cost a wrong verdict.

struct Levels26To30 : level_support::LevelFixture {};

TEST_F(Levels26To30, ApplesHideUntilAShakeAndThreeFindsWinOnce) {
    Open("Level_030");
    auto* find = play.engine->FindObjectOfType<Nivel_Manzanas>();
    ASSERT_NE(find, nullptr);
    Object* apples = find->_listmanzanas.get();  // hidden, so not found by name
    ASSERT_NE(apples, nullptr);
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
    EXPECT_EQ(find->_numObject, 1) << "a found apple is not found twice";
    EXPECT_EQ(play.Count("EffectRight(Clone)"), 2);
    EXPECT_FALSE(won());
    ASSERT_TRUE(Run(R"([{"tap": "AppleRight"}, {"expect": "complete"}])"));
    EXPECT_EQ(wrong(), 0);
    // Won: the detector is no longer called, so its filter stands still whatever the phone does.
    Vec3 filtered = ShakeControl::Instance->lowPass();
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
    Vec3 s = play.engine->camera().WorldToScreenPoint({0, y, 0});
    play.ui->txt_Question->transform().SetPosition({s.x, s.y, 0});
    WorldFinger{play}.Tap({0, -3.5f});  // open grass: no collider, no button
}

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

// The butterfly beats its wings in short bursts and rests with them open between, so it reads as flying;
// its picture only ever changes on the screen's idle steps, and a tap still finds it mid-beat.
TEST_F(Levels26To30, TheButterflyBeatsItsWingsInBurstsAndRestsOpen) {
    Open("Level_028");
    play.Frames(40);  // past the screen's entrance
    Object* butterfly = Named("Butterfly");
    auto* sr = butterfly->GetComponent<SpriteRenderer>();
    auto* flutter = butterfly->GetComponent<Flutter>();
    ASSERT_TRUE(sr && flutter && flutter->_beat);
    // The picture it was made with: wings open (it may be mid-beat now).
    const Sprite* open = Named("Butterfly")->GetComponent<SpriteRenderer>()->sprite;
    for (int i = 0; i < 200 && open == flutter->_beat; ++i) play.Frames(1), open = sr->sprite;
    ASSERT_NE(open, flutter->_beat);
    int changes = 0, openFrames = 0, offStep = 0;
    const Sprite* last = sr->sprite;
    const int frames = 60 * 4;
    for (int i = 0; i < frames; ++i) {
        play.Frames(1);
        ASSERT_TRUE(sr->sprite == open || sr->sprite == flutter->_beat);
        openFrames += sr->sprite == open;
        if (sr->sprite != last) {
            ++changes;
            double step = play.engine->time() / kIdleStep;
            offStep += std::abs(step - std::round(step)) > 0.02;
        }
        last = sr->sprite;
    }
    // 4 s: two bursts at least, each of three beats (six changes).
    EXPECT_GE(changes, 12);
    EXPECT_EQ(offStep, 0);
    EXPECT_GT(openFrames, frames / 2) << "open most of the time";
    for (int i = 0; i < 200 && sr->sprite != flutter->_beat; ++i) play.Frames(1);
    ASSERT_EQ(sr->sprite, flutter->_beat);
    Tap(At(butterfly));
    EXPECT_EQ(wrong(), 1) << "mid-beat it is still there to tap";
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
    play.Frames(2);
    float halfway = Vec2::Distance(At(next), from);
    EXPECT_GT(halfway, 0.01f) << "it has started to move";
    EXPECT_LT(halfway, slicer->cellSize().x - 0.01f) << "it slides, it does not jump";
    play.Frames(15);
    EXPECT_LT(Vec2::Distance(At(next), gap), 1e-4f);
    EXPECT_FALSE(won());
}

TEST_F(Levels26To30, ASeededRestartDealsTheSamePictureEveryTime) {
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
        EXPECT_FALSE(won());
    }
}

}  // namespace
