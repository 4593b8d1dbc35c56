// Levels 41 to 50 as they are built. Each helper keeps to their own section below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "LevelSupport.h"
#include "core/KeySave.h"
#include "engine/render/TextLayout.h"
#include "levels/CrossingLight.h"
#include "levels/LevelScript_42.h"
#include "levels/LevelScript_44.h"
#include "levels/PowerButton.h"
#include "levels/StoneSkip.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/BtnProcess_3.h"
#include "mechanics/TapWobble.h"

using namespace st;
using level_support::At;
using testing_support::WorldFinger;

namespace {

// ==== levels 41 to 45 ====

struct Levels41To45 : level_support::LevelFixture {
    float AngleZ(const char* name) {
        float z = Named(name)->transform.localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    // Level 42 opened and a finger put on the flat stone, one frame of `dt` run; gives the finger's point.
    Vec2 PressFlatStone(float dt) {
        Open("Level_042");
        Vec2 p = Screen(At(Named("FlatStone")));
        play.engine->input().FingerDown(0, p);
        play.engine->Frame(dt);
        return p;
    }
};

// ---- level 41: the crossing's walker turns green a while after its button ----

TEST_F(Levels41To45, TheBoyCrossesOnlyOnAGreenThatTheButtonAskedFor) {
    struct Case {
        const char* name;
        const char* steps;
        bool won;
        int wrong;
    } cases[] = {
        {"straight out on red", R"([{"tap": "Boy"}])", false, 1},
        {"button then wait", R"([{"tap": "Button"}, {"wait": 3}, {"tap": "Boy"}])", true, 0},
        {"too soon after the button", R"([{"tap": "Button"}, {"wait": 2}, {"tap": "Boy"}])", false, 1},
        // Stepping out on red starts the wait over: the green that was coming never comes.
        {"out on red, then waits", R"([{"tap": "Button"}, {"tap": "Boy"}, {"wait": 3}, {"tap": "Boy"}])",
         false, 2},
        {"out on red, presses again",
         R"([{"tap": "Button"}, {"tap": "Boy"}, {"tap": "Button"}, {"wait": 3}, {"tap": "Boy"}])", true, 1},
        // A second press while it waits does not put the green off.
        {"presses twice",
         R"([{"tap": "Button"}, {"wait": 2}, {"tap": "Button"}, {"wait": 0.8}, {"tap": "Boy"}])", true, 0},
        {"green has run out", R"([{"tap": "Button"}, {"wait": 9}, {"tap": "Boy"}])", false, 1},
        {"waits without the button", R"([{"wait": 4}, {"tap": "Boy"}])", false, 1},
        {"taps the walker light", R"([{"tap": "Walker"}, {"wait": 3}, {"tap": "Boy"}])", false, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("Level_041");
        ASSERT_TRUE(Run(c.steps));
        play.Frames(4 * 60);  // long enough to walk over
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(wrong(), c.wrong);
    }
}

TEST_F(Levels41To45, TheWinComesWhenTheBoyIsOverNotWhenHeSetsOff) {
    Open("Level_041");
    auto* crossing = play.engine->FindObjectOfType<CrossingLight>();
    ASSERT_NE(crossing, nullptr);
    Object* boy = Named("Boy");
    ASSERT_TRUE(Run(R"([{"tap": "Button"}])"));
    EXPECT_TRUE(play.Shown(crossing->_waitLamp));
    EXPECT_TRUE(play.Shown(crossing->_walkRed));
    ASSERT_TRUE(Run(R"([{"wait": 2.6}])"));
    EXPECT_TRUE(play.Shown(crossing->_walkGreen));
    EXPECT_FALSE(play.Shown(crossing->_waitLamp));
    ASSERT_TRUE(Run(R"([{"tap": "Boy"}])"));
    play.Frames(30);
    EXPECT_TRUE(crossing->walking());
    EXPECT_FALSE(won()) << "still on the road";
    // A tap on him halfway over changes nothing.
    ASSERT_TRUE(Run(R"([{"tap": "Boy"}])"));
    EXPECT_EQ(wrong(), 0);
    play.Frames(4 * 60);
    EXPECT_TRUE(won());
    EXPECT_LT(Vec2::Distance(At(boy), At(crossing->_farSide.get())), 1e-4f);
}

TEST_F(Levels41To45, AGreenThatRunsOutMidwayWaitsForTheBoy) {
    Open("Level_041");
    auto* crossing = play.engine->FindObjectOfType<CrossingLight>();
    ASSERT_NE(crossing, nullptr);
    crossing->_greenFor = 0.2f;
    ASSERT_TRUE(Run(R"([{"tap": "Button"}, {"wait": 2.55}, {"tap": "Boy"}])"));
    ASSERT_TRUE(crossing->walking());
    play.Frames(30);
    EXPECT_TRUE(crossing->green()) << "the lights keep green for someone on the road";
    play.Frames(4 * 60);
    EXPECT_TRUE(won());
    play.Frames(60);
    EXPECT_FALSE(crossing->green());
}

TEST_F(Levels41To45, CarsWaitAtTheirLinesOnGreenAndDriveOnRed) {
    Open("Level_041");
    auto* crossing = play.engine->FindObjectOfType<CrossingLight>();
    ASSERT_NE(crossing, nullptr);
    ASSERT_EQ(crossing->_cars.size(), 2u);
    Object* fromLeft = Named("CarRight");
    Object* fromRight = Named("CarLeft");
    float line = crossing->_stopLine;
    // On red both drive on, over the crossing.
    float x0 = At(fromLeft).x;
    play.Frames(10);
    EXPECT_GT(At(fromLeft).x, x0);
    crossing->GoGreen();
    // Put one car before its line and one already past it.
    fromLeft->transform.SetPosition({-line - 0.5f, At(fromLeft).y, 0});
    fromRight->transform.SetPosition({line - 0.5f, At(fromRight).y, 0});
    play.Frames(60);
    EXPECT_FLOAT_EQ(At(fromLeft).x, -line) << "waits at its line";
    EXPECT_LT(At(fromRight).x, line - 1.f) << "already past its line, it drives on";
    crossing->GoRed();
    play.Frames(10);
    EXPECT_GT(At(fromLeft).x, -line);
    // A car that leaves on one side comes back on the other.
    fromLeft->transform.SetPosition({crossing->_roadEnd - 0.01f, At(fromLeft).y, 0});
    play.Frames(2);
    EXPECT_LT(At(fromLeft).x, 0.f);
}

TEST_F(Levels41To45, ADecoyRocksOnATapAndRestsWhereItStood) {
    Open("Level_041");
    Object* tree = Named("Tree");
    auto* wobble = tree->GetComponent<TapWobble>();
    ASSERT_NE(wobble, nullptr);
    ASSERT_TRUE(Run(R"([{"tap": "Tree"}])"));
    EXPECT_TRUE(wobble->wobbling());
    float most = 0;
    for (int i = 0; i < 30; ++i, play.Frames(1)) most = std::max(most, std::fabs(AngleZ("Tree")));
    EXPECT_GT(most, 4.f);
    EXPECT_FALSE(wobble->wobbling());
    EXPECT_FLOAT_EQ(AngleZ("Tree"), 0.f);
    // A finger that slides off the tree is no tap; a tap elsewhere leaves it still.
    Vec2 t = At(tree) + Vec2{0, 0.95f};
    Drag(t, t + Vec2{1.2f, 0});
    EXPECT_FALSE(wobble->wobbling());
    ASSERT_TRUE(Run(R"([{"tap": "Boy"}])"));
    EXPECT_FALSE(wobble->wobbling());
    EXPECT_EQ(wrong(), 1);
}

// ---- level 42: only a flat stone thrown fast skips ----

TEST_F(Levels41To45, OnlyAFlickOfTheFlatStoneFasterThanAScreenASecondWins) {
    struct Case {
        const char* name;
        const char* from;  // an object, or nothing for the open water
        Vec2 perSecond;
        int frames;
        int still;  // frames held still after the press
        bool won;
    } cases[] = {
        {"slow and far", "FlatStone", {0, 0.9f}, 50, 0, false},
        {"slow sideways", "FlatStone", {0.9f, 0}, 40, 0, false},
        {"a quick flick up", "FlatStone", {0, 1.2f}, 12, 0, true},
        {"a quick flick down", "FlatStone", {0, -1.5f}, 8, 0, true},
        // The speed is along both axes together, each in its own screen size.
        {"slantwise, each axis slow", "FlatStone", {0.8f, 0.8f}, 15, 0, true},
        {"slantwise, slower", "FlatStone", {0.7f, 0.7f}, 15, 0, false},
        {"held, then flicked", "FlatStone", {0, 2}, 8, 30, true},
        {"the round stone", "RoundStone", {0, 3}, 10, 0, false},
        {"a swipe from the water over the stone", nullptr, {0, -3}, 12, 0, false},
        {"the duck", "Duck", {0, 3}, 8, 0, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("Level_042");
        Vec2 from = c.from ? At(Named(c.from)) : Vec2{0.8f, -0.6f};
        Swipe(from, c.perSecond, c.frames, false, c.still);
        EXPECT_EQ(won(), c.won) << "a flick wins while the finger is still down";
        WorldFinger{play}.Up();
        play.Frames(40);
        EXPECT_EQ(won(), c.won);
        // Stones let go without a win sink back to the shore, each a wrong try.
        bool stone = c.from && std::string(c.from).find("Stone") != std::string::npos;
        EXPECT_EQ(wrong(), !c.won && stone ? 1 : 0);
    }
}

TEST_F(Levels41To45, TheFlickIsJudgedByTheFingerNotByWhereTheStoneCanGo) {
    // The stone stops at the top of the play area; the finger going on past it still counts.
    Open("Level_042");
    Object* stone = Named("FlatStone");
    stone->transform.SetPosition({0.8f, 3.9f, 0});
    Swipe(At(stone), {0, 1.5f}, 6, false);
    EXPECT_LE(At(stone).y, 4.f);
    EXPECT_TRUE(won());
}

TEST_F(Levels41To45, TheFlickIsTimedOverATenthOfASecondWhateverTheFrameAndTouchRates) {
    // A touch screen reports at its own rate: at 120 frames a second a 60 Hz screen moves the finger every
    // other frame, and a busy frame can take two reports at once. One frame's move then reads double.
    struct Case {
        const char* name;
        int fps;
        int reportEvery;  // frames from one touch report to the next; each report carries the move since
        float perSecond;  // screen heights a second, upwards
        double seconds;
        bool won;
    } cases[] = {
        {"slow carry, 120 fps, 60 Hz reports", 120, 2, 0.6f, 0.6, false},
        {"slow carry, 60 fps, reports in pairs", 60, 2, 0.7f, 0.6, false},
        {"slow carry, 60 fps, a report in three frames", 60, 3, 0.5f, 0.6, false},
        {"flick, 120 fps, 60 Hz reports", 120, 2, 1.5f, 0.2, true},
        {"flick, 30 fps", 30, 1, 1.5f, 0.2, true},
        {"flick, 60 fps, reports in pairs", 60, 2, 1.3f, 0.2, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        float dt = 1.f / static_cast<float>(c.fps);
        Vec2 p = PressFlatStone(dt);
        Input& in = play.engine->input();
        float step = c.perSecond * play.engine->screenSize().y * dt;
        int frames = static_cast<int>(c.seconds * c.fps);
        for (int i = 1; i <= frames && !won(); ++i) {
            if (i % c.reportEvery == 0) {
                p.y -= step * static_cast<float>(c.reportEvery);
                in.FingerMove(0, p);
            }
            play.engine->Frame(dt);
        }
        EXPECT_EQ(won(), c.won);
        in.FingerUp(0);
        play.Frames(2);
    }
}

TEST_F(Levels41To45, AFlickWhoseLastMoveComesWithTheLiftStillCounts) {
    // On a slow phone a quick flick's moves and its lift reach the game in one frame.
    struct Case {
        const char* name;
        float screens;  // how far the finger went, upwards, in screen heights
        int fps;
        bool won;
    } cases[] = {
        {"half a screen at 12 fps", 0.5f, 12, true},
        {"half a screen at 60 fps", 0.5f, 60, true},
        {"a twentieth of a screen at 12 fps", 0.05f, 12, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        float dt = 1.f / static_cast<float>(c.fps);
        Vec2 p = PressFlatStone(dt);
        Input& in = play.engine->input();
        in.FingerMove(0, p - Vec2{0, c.screens * play.engine->screenSize().y});
        in.FingerUp(0);
        play.engine->Frame(dt);
        EXPECT_EQ(won(), c.won);
        play.Frames(40);
        EXPECT_EQ(wrong(), c.won ? 0 : 1) << "a lift that is no flick sinks the stone";
    }
}

TEST_F(Levels41To45, AStoneLetGoOverTheWaterSplashesAndComesBack) {
    struct Case {
        const char* stone;
        Vec2 to;
        bool splash;
    } cases[] = {{"FlatStone", {0.5f, 0.5f}, true},
                 {"RoundStone", {-1.f, -1.2f}, true},
                 {"FlatStone", {1.5f, -2.9f}, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.stone);
        Open("Level_042");
        auto* lake = play.engine->FindObjectOfType<StoneSkip>();
        ASSERT_NE(lake, nullptr);
        Object* stone = Named(c.stone);
        Vec2 home = At(stone);
        Drag(home, c.to, 90);
        EXPECT_EQ(play.Shown(lake->_splash), c.splash);
        if (c.splash) {
            EXPECT_LT(Vec2::Distance(At(lake->_splash.get()), c.to), 0.01f) << "where it went in";
        }
        EXPECT_EQ(At(stone), home);
        EXPECT_EQ(wrong(), 1);
        play.Frames(40);
        EXPECT_FALSE(play.Shown(lake->_splash));
    }
}

TEST_F(Levels41To45, TheFlickedStoneSkipsOverEachRingInTurnAndIsGone) {
    Open("Level_042");
    auto* lake = play.engine->FindObjectOfType<StoneSkip>();
    ASSERT_NE(lake, nullptr);
    ASSERT_EQ(lake->_hops.size(), 3u);
    for (auto& h : lake->_hops) EXPECT_FALSE(play.Shown(h));
    Swipe(At(Named("FlatStone")), {0, 2}, 5);
    ASSERT_TRUE(won());
    EXPECT_EQ(wrong(), 0) << "the release after the win is no throw";
    size_t seen = 0;
    for (int i = 0; i < 120 && lake->hop() < 3; ++i) {
        play.Frames(1);
        // A ring shows when the stone reaches it, never one ahead.
        for (size_t h = 0; h < 3; ++h) EXPECT_EQ(play.Shown(lake->_hops[h]), h < lake->hop());
        seen = lake->hop();
    }
    EXPECT_EQ(seen, 3u);
    play.Frames(2);
    EXPECT_FALSE(play.Shown(lake->_skipper)) << "gone over the far water";
    EXPECT_FALSE(lake->skipping());
}

// ---- level 43: the flyer's number is spelt in the letters of the phone's buttons ----

Object* Child(Object* o, const char* name) {
    for (int i = 0; o && i < o->transform.childCount(); ++i)
        if (Object* c = &o->transform.GetChild(i)->gameObject(); c->name == name) return c;
    return nullptr;
}

TEST_F(Levels41To45, TheFlyersWordTypedOnThePhonesLettersIsTheAnswerInBothLanguages) {
    // The answer must follow from what the level shows: each letter on exactly one button, as on phones of
    // that language, and the flyer's word spelt through them.
    struct Case {
        int lang;
        size_t letters;
        const char* word;
    } cases[] = {{1, 26, "PIZZA"}, {2, 32, "P\u0130ZZA"}};  // Turkish adds Ç Ğ İ Ö Ş Ü
    for (auto& c : cases) {
        SCOPED_TRACE(c.word);
        play.Reset();
        play.engine->settings().SetInt(KeySave::Language, c.lang);
        play.LoadTemplates({"Level_043"});
        play.Frames(2);
        auto* pad = play.engine->FindObjectOfType<BtnProcess_3>();
        ASSERT_NE(pad, nullptr);
        std::map<uint32_t, char> keyOf;
        for (char d = '0'; d <= '9'; ++d) {
            Object* letters = Child(Named(std::string(1, d).c_str()), "Letters");
            if (!letters) continue;
            std::vector<uint32_t> cps;
            TextLayout::DecodeUtf8(letters->GetComponent<UiText>()->text, cps);
            for (uint32_t l : cps) {
                EXPECT_EQ(keyOf.count(l), 0u) << l << " on two buttons";
                keyOf[l] = d;
            }
        }
        EXPECT_EQ(keyOf.size(), c.letters);
        std::string word = Named("Number")->GetComponent<UiText>()->text, number;
        EXPECT_EQ(word, c.word);
        std::vector<uint32_t> cps;
        TextLayout::DecodeUtf8(word, cps);
        for (uint32_t l : cps) number += keyOf.count(l) ? keyOf[l] : '?';
        EXPECT_EQ(number, std::to_string(pad->_numAnswer));
    }
}

TEST_F(Levels41To45, OnlyThePizzasNumberCallsAndAWrongOneClearsThePhone) {
    struct Case {
        const char* digits;
        bool won;
    } cases[] = {{"74992", true},  {"7499", false}, {"749992", false},
                 {"16926", false}, {"0", false},    {"074992", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.digits);
        Open("Level_043");
        auto* pad = play.engine->FindObjectOfType<BtnProcess_3>();
        ASSERT_NE(pad, nullptr);
        std::string steps = "[";
        for (const char* d = c.digits; *d; ++d)
            steps += std::string(R"({"click": ")") + *d + R"("}, {"wait": 0.15}, )";
        steps += R"({"click": "Btn_Ok"}])";
        ASSERT_TRUE(Run(steps));
        // The phone rings out at once, before the verdict.
        EXPECT_EQ(play.Shown(pad->_answer), c.won);
        EXPECT_EQ(play.Shown(pad->_question), !c.won);
        play.Frames(30);
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(wrong(), c.won ? 0 : 1);
        if (!c.won) {
            EXPECT_EQ(pad->_txtShowNum->text, "0") << "ready for another try";
        }
    }
}

// ---- level 44: the toy tunnel hides most of the longest train ----

TEST_F(Levels41To45, TheMiddleTrainIsRightOnlyOnceTheTunnelHasBeenMovedOffIt) {
    // The engine's front sticks out of the tunnel; the rest of the train is under it.
    const char* engine = R"({"tap": [2.0, -0.04]})";
    struct Case {
        const char* name;
        std::string steps;
        bool won;
        int wrong;
    } cases[] = {
        {"a guess while it is hidden", std::string("[") + engine + "]", false, 1},
        {"lifted off, then tapped",
         std::string(R"([{"press": "Tunnel"}, {"drag": [-0.75, 2.9]}, {"release": true}, )") + engine + "]",
         true, 0},
        {"a guess, then lifted and tapped",
         std::string("[") + engine + R"(, {"press": "Tunnel"}, {"drag": [-0.75, 2.9]}, {"release": true}, )" +
             engine + "]",
         true, 1},
        // Once off, it counts for good: put back, the train is still the answer.
        {"lifted and put back",
         std::string(
             R"([{"press": "Tunnel"}, {"drag": [-0.75, 2.9]}, {"release": true}, {"press": [-0.75, 2.9]}, )") +
             R"({"drag": [-0.75, 0.125]}, {"release": true}, )" + engine + "]",
         true, 0},
        {"the other trains stay wrong",
         std::string(
             R"([{"press": "Tunnel"}, {"drag": [-0.75, 2.9]}, {"release": true}, {"tap": "TrainTop"}, )") +
             R"({"tap": "TrainBottom"}])",
         false, 2},
        {"a tap on the tunnel does not lift it", R"([{"tap": "Tunnel"}, )" + std::string(engine) + "]", false,
         1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("Level_044");
        ASSERT_TRUE(Run(c.steps));
        play.Frames(40);
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(wrong(), c.wrong);
    }
}

TEST_F(Levels41To45, TheTunnelCountsAsMovedPastHalfAUnitAtARelease) {
    struct Case {
        Vec2 by;      // the tunnel moved this far from its start, by hand of the test
        bool picked;  // the release that follows picked something
        bool right;
    } cases[] = {
        {{0.5f, 0}, true, false},
        {{0, -0.5f}, true, false},
        {{0.3f, 0.4f}, true, false},  // exactly 0.5 is not off
        {{0.51f, 0}, true, true},
        {{0.36f, 0.36f}, true, true},
        {{-0.6f, 0}, true, true},
        {{2.f, 2.f}, false, false},  // a release that picked nothing checks nothing
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.by.x << ", " << c.by.y << (c.picked ? "" : " on nothing"));
        Open("Level_044");
        Object* tunnel = Named("Tunnel");
        auto* answer = Named("TrainMiddle")->GetComponent<AnswerManagers>();
        ASSERT_NE(answer, nullptr);
        ASSERT_FALSE(answer->_isRight);
        Vec2 start = At(tunnel);
        tunnel->transform.SetPosition({start.x + c.by.x, start.y + c.by.y, 0});
        ASSERT_TRUE(Run(c.picked ? R"([{"tap": "Teddy"}])" : R"([{"tap": [2.2, -2.8]}])"));
        EXPECT_EQ(answer->_isRight, c.right);
        EXPECT_EQ(wrong(), 0);
    }
}

// ---- level 45: a frozen computer goes off only when its power button is held down ----

TEST_F(Levels41To45, OnlyThePowerButtonHeldThreeSecondsWithoutABreakTurnsItOff) {
    // Each step: how long the finger stays on the button, then where it goes before it lifts.
    const char* onButton = R"({"press": "Power"}, {"wait": %s})";
    auto hold = [&](const char* seconds) {
        char buf[96];
        std::snprintf(buf, sizeof buf, onButton, seconds);
        return std::string(buf);
    };
    struct Case {
        const char* name;
        std::string steps;
        bool won;
        int wrong = 0;
    } cases[] = {
        {"a tap", R"([{"tap": "Power"}])", false},
        {"just short", "[" + hold("2.9") + R"(, {"release": true}])", false},
        {"long enough", "[" + hold("3.1") + "]", true},
        {"two holds that add up",
         "[" + hold("2") + R"(, {"release": true}, )" + hold("2") + R"(, {"release": true}])", false},
        // Slid off the button and back: the count starts over.
        {"slid off and back",
         "[" + hold("1.5") +
             R"(, {"drag": [0.3, -1.0], "seconds": 0.1}, {"drag": "Power", "seconds": 0.1}, )" +
             R"({"wait": 2.0}, {"release": true}])",
         false},
        {"pressed beside it, slid on",
         R"([{"press": [0.3, 0.5]}, {"drag": "Power", "seconds": 0.2}, {"wait": 4}, {"release": true}])",
         false},
        // Let go where it was pressed, the screen's button takes it as a click, and that is a wrong try.
        {"the screen's own button, held", R"([{"press": "ShutDown"}, {"wait": 4}, {"release": true}])", false,
         1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("Level_045");
        auto* power = play.engine->FindObjectOfType<PowerButton>();
        ASSERT_NE(power, nullptr);
        ASSERT_TRUE(Run(c.steps));
        play.Frames(2);
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(power->off(), c.won);
        EXPECT_EQ(play.Shown(power->_screenOff), c.won);
        EXPECT_EQ(play.Shown(power->_screenOn), !c.won);
        EXPECT_EQ(wrong(), c.wrong);
        if (!c.won) {
            play.Frames(30);
            EXPECT_TRUE(play.Shown(power->_lamp)) << "still on, its lamp lit";
        }
    }
}

TEST_F(Levels41To45, TheFrozenScreenKeepsSpinningAndItsOwnButtonIsAWrongTry) {
    Open("Level_045");
    auto* power = play.engine->FindObjectOfType<PowerButton>();
    ASSERT_NE(power, nullptr);
    float before = power->_spinner->transform.localEulerAngles().z;
    play.Frames(10);
    EXPECT_NE(power->_spinner->transform.localEulerAngles().z, before);
    // A short press on the power button answers with one blink of its lamp, and nothing more.
    ASSERT_TRUE(Run(R"([{"tap": "Power"}])"));
    EXPECT_FALSE(play.Shown(power->_lamp));
    play.Frames(20);
    EXPECT_TRUE(play.Shown(power->_lamp));
    EXPECT_FALSE(power->off());
    ASSERT_TRUE(Run(R"([{"tap": "ShutDown"}, {"tap": "ShutDown"}])"));
    EXPECT_EQ(wrong(), 2);
    EXPECT_FALSE(power->off());
    // Once off it stops: nothing on the dark screen moves.
    ASSERT_TRUE(Run(R"([{"press": "Power"}, {"wait": 3.2}, {"release": true}])"));
    ASSERT_TRUE(power->off());
    float still = power->_spinner->transform.localEulerAngles().z;
    play.Frames(10);
    EXPECT_EQ(power->_spinner->transform.localEulerAngles().z, still);
    EXPECT_FALSE(play.Shown(power->_lamp));
}

}  // namespace

// ======== levels 46 to 50 ========
// Their own includes stand here, so the two sections can grow apart.
#include "core/GameControllers.h"
#include "levels/LevelScript_49.h"
#include "levels/LiftOff.h"
#include "levels/MagnetFishing.h"
#include "levels/PlantCare.h"
#include "levels/RiverCrossing.h"
#include "levels/Snowman.h"
#include "mechanics/TiltLevel.h"

namespace levels_46_50 {

struct Levels46To50 : level_support::LevelFixture {
    static std::string Turn(const char* name) {
        return std::string(R"([{"orientation": ")") + name + R"("}])";
    }
    int rights() const { return play.Count("EffectRight(Clone)"); }
    // Presses at `grab`, moves through `path` in small steps as a finger does, and lets go.
    void Carry(Vec2 grab, std::initializer_list<Vec2> path) {
        WorldFinger f{play};
        Vec2 at = grab;
        f.Down(at);
        for (Vec2 to : path) {
            for (int i = 1; i <= 20; ++i) f.Move(at + (to - at) * (static_cast<float>(i) / 20.f));
            at = to;
        }
        f.Up();
    }
    // The same, picking the named object up at its position.
    void Carry(const char* name, std::initializer_list<Vec2> path) { Carry(At(Named(name)), path); }
};

// ---- what the levels played by moving the phone share ----

// Opens the protected pieces to the test, on an object of a real play scene.
struct TiltProbe : TiltLevel {
    using TiltLevel::Held;
    using TiltLevel::Playing;
    using TiltLevel::SlideTowards;
    using TiltLevel::Verdict;
    void ClearDone() { _checkDone = false; }
};

TEST_F(Levels46To50, ATiltLevelStandsStillOnceWonOrOnceItsOwnVerdictIsGivenUntilItIsCleared) {
    Open("Level_049");
    auto* probe = play.engine->CreateObject("Probe")->AddComponent<TiltProbe>();
    ASSERT_TRUE(probe->Playing());
    // A miss stops it, as a level that pauses after one does, and clearing the flag lets it play again.
    probe->Verdict(false);
    EXPECT_EQ(wrong(), 1);
    EXPECT_TRUE(probe->checkDone());
    EXPECT_FALSE(probe->Playing());
    EXPECT_FALSE(won());
    probe->ClearDone();
    EXPECT_TRUE(probe->Playing());
    // Won by anyone, it stands still even with its own flag clear.
    play.controller->EffectCheck(true, {0, 0}, true);
    EXPECT_FALSE(probe->Playing());
    probe->Verdict(false);
    EXPECT_EQ(wrong(), 1) << "a verdict after the win is ignored";
}

TEST_F(Levels46To50, HowThePhoneIsHeldIsThePlatformsReportElseWhatGravityReadsWhileSteady) {
    constexpr auto kNone = DeviceOrientation::Unknown;
    struct Case {
        DeviceOrientation reported;
        Vec3 gravity;
        DeviceOrientation held;  // kNone: no way of holding it counts
    } cases[] = {
        {DeviceOrientation::LandscapeLeft, {0, -1, 0}, DeviceOrientation::LandscapeLeft},
        {DeviceOrientation::LandscapeLeft,
         {-2.5f, -1, 0},
         DeviceOrientation::LandscapeLeft},  // shaken, as named
        {DeviceOrientation::Portrait, {-1, 0, 0}, DeviceOrientation::Portrait},
        {kNone, {-1, 0, 0}, DeviceOrientation::LandscapeLeft},
        {kNone, {-0.8f, -0.5f, -0.3f}, DeviceOrientation::LandscapeLeft},  // tipped a little
        {kNone, {-1.2f, -0.3f, 0.1f}, DeviceOrientation::LandscapeLeft},   // turning it, a little brisk
        {kNone, {-0.5f, -0.8f, -0.3f}, DeviceOrientation::Portrait},
        {kNone, {0.9f, 0.1f, 0}, DeviceOrientation::LandscapeRight},
        // Shaken upright or flat: a jolt along x reads landscape for a moment, but is no way of holding it.
        {kNone, {-2.5f, -1, 0}, kNone},
        {kNone, {2.5f, -1, 0}, kNone},
        {kNone, {-1.5f, 0, -1}, kNone},
        {kNone, {0, 0, 0}, kNone},  // falling
        {kNone, {-0.3f, 0.1f, 0}, kNone},
    };
    Open("Level_049");
    auto* probe = play.engine->CreateObject("Probe")->AddComponent<TiltProbe>();
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << OrientationName(c.reported) << " " << c.gravity.x << ", "
                                        << c.gravity.y << ", " << c.gravity.z);
        play.engine->input().SetOrientation(c.reported);
        play.engine->input().SetAcceleration(c.gravity);
        for (int i = 0; i <= static_cast<int>(DeviceOrientation::FaceDown); ++i) {
            auto o = static_cast<DeviceOrientation>(i);
            EXPECT_EQ(probe->Held(o), o == c.held && o != kNone) << OrientationName(o);
        }
    }
}

TEST_F(Levels46To50, WhatSlidesCoversAFifthOfTheRemainingWayEachTickOnTheFlat) {
    struct Case {
        Vec3 from;
        Vec2 to;
    } cases[] = {{{3, 0, 0}, {-2, 0}}, {{0, 4, 5}, {0, 0}}, {{-1, -1, 0}, {-1, -1}}, {{2, -3, -1}, {-2, 1}}};
    Open("Level_049");
    Object* o = play.engine->CreateObject("Thing");
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << ", " << c.from.y);
        o->transform.SetPosition(c.from);
        float before = Vec2::Distance(c.from.xy(), c.to);
        TiltProbe::SlideTowards(*o, c.to);
        EXPECT_NEAR(Vec2::Distance(At(o), c.to), before * 0.8f, 1e-5f);
        EXPECT_EQ(o->transform.position().z, 0.f);
        // Straight on: the rest of the way points the same way it did.
        Vec2 left = c.to - At(o), was = c.to - c.from.xy();
        EXPECT_NEAR(left.x * was.y - left.y * was.x, 0.f, 1e-5f);
    }
}

// ---- level 49: the picture lies on its side; turned to the left, the rocket stands up and takes off ----

TEST_F(Levels46To50, OnlyLandscapeLeftLaunchesTheRocket) {
    struct Case {
        const char* steps;
        bool won;
    } cases[] = {
        {R"([{"orientation": "Portrait"}])", false},
        {R"([{"orientation": "PortraitUpsideDown"}])", false},
        {R"([{"orientation": "LandscapeRight"}])", false},
        {R"([{"orientation": "FaceUp"}, {"orientation": "FaceDown"}])", false},
        {R"([{"shake": true}])", false},
        {R"([{"orientation": "LandscapeLeft"}])", true},
        {R"([{"orientation": "LandscapeRight"}, {"orientation": "LandscapeLeft"}])", true},
        // As a phone's browser gives it: gravity alone, the phone tipped a little back.
        {R"([{"accel": [-0.85, -0.3, -0.4]}])", true},
        {R"([{"accel": [0.85, -0.3, -0.4]}])", false},
        {R"([{"accel": [-0.3, -0.2, -0.9]}])", false},  // lying on its back, its left a little lower
        // A shake jolts the reading through landscape-left for a frame or two: no turn, no launch.
        {R"([{"accel": [-2.5, -1, 0]}, {"accel": [2.5, -1, 0]}, {"accel": [0, -1, 0]}])", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.steps);
        Open("Level_049");
        ASSERT_TRUE(Run(c.steps));
        play.Frames(5);
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(play.engine->FindObjectOfType<LevelScript_49>()->checkDone(), c.won);
        EXPECT_EQ(wrong(), 0) << "no way of holding the phone is a wrong answer";
    }
}

TEST_F(Levels46To50, HeldInLandscapeLeftTheRightVerdictComesOnTheFirstTickAndOnce) {
    Open("Level_049");
    play.engine->input().SetOrientation(DeviceOrientation::LandscapeLeft);
    play.Frames(1);
    EXPECT_TRUE(won());
    EXPECT_EQ(rights(), 1);
    play.Frames(20);
    EXPECT_EQ(rights(), 1) << "held there, it is not won again";
}

TEST_F(Levels46To50, TheLaunchButtonOfARocketLyingDownIsAMissAndTheTurnStillWins) {
    Open("Level_049");
    ASSERT_TRUE(Run(R"([{"tap": "Console"}, {"tap": "Console"}])"));
    EXPECT_EQ(wrong(), 2);
    EXPECT_FALSE(won());
    ASSERT_TRUE(Run(Turn("LandscapeLeft")));
    EXPECT_TRUE(won());
}

TEST_F(Levels46To50, TheRocketLightsItsEngineAndClimbsAlongItsOwnUpOnlyOnceWon) {
    Open("Level_049");
    Object* rocket = Named("Rocket");
    auto* lift = rocket->GetComponent<LiftOff>();
    ASSERT_NE(lift, nullptr);
    Vec2 start = At(rocket);
    EXPECT_FALSE(play.Shown(lift->_flame));
    ASSERT_TRUE(Run(R"([{"tap": "Rocket"}, {"orientation": "LandscapeRight"}, {"wait": 0.5}])"));
    EXPECT_LT(Vec2::Distance(At(rocket), start), 1e-4f)
        << "tapped or turned the wrong way, it stays on the pad";
    ASSERT_TRUE(Run(Turn("LandscapeLeft")));
    play.Frames(10);
    EXPECT_TRUE(play.Shown(lift->_flame));
    Vec2 a = At(rocket);
    play.Frames(10);
    Vec2 b = At(rocket);
    // Laid on its side with its nose to the right, its up is the screen's right: up, once the phone is
    // turned.
    EXPECT_GT(a.x, start.x);
    EXPECT_GT(b.x - a.x, a.x - start.x) << "faster and faster";
    EXPECT_NEAR(b.y, start.y, 1e-4f);
}

// ---- level 46: the fridge magnet fishes the key out of the bowl ----

struct MagnetLevel : Levels46To50 {
    MagnetFishing* magnet = nullptr;
    void OpenIt() {
        Open("Level_046");
        magnet = play.engine->FindObjectOfType<MagnetFishing>();
        ASSERT_NE(magnet, nullptr);
    }
    void CarryMagnet(Vec2 to) { Carry("Magnet", {to}); }
};

TEST_F(MagnetLevel, OnlyTheMagnetLetGoOverTheBowlLiftsTheKey) {
    struct Case {
        Vec2 fromWater;  // where the magnet is let go, from the water's middle
        bool lifts;
    } cases[] = {
        {{0, 0}, true}, {{0.5f, 0.5f}, true}, {{0, 0.79f}, true}, {{0, 0.9f}, false}, {{-1.4f, 1.0f}, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromWater.x << ", " << c.fromWater.y);
        OpenIt();
        Vec2 key = At(Named("Key"));
        CarryMagnet(At(Named("Water")) + c.fromWater);
        play.Frames(60);
        EXPECT_EQ(magnet->keyHeld(), c.lifts);
        if (c.lifts)
            EXPECT_NEAR(Vec2::Distance(At(Named("Key")), At(Named("Magnet")) + magnet->_poles), 0.f, 1e-4f);
        else
            EXPECT_EQ(At(Named("Key")), key) << "out of reach, the key stays on the bottom";
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(MagnetLevel, TheHeldKeyFollowsTheMagnetAndOpensTheDoorOnlyWhenLetGoAtTheLock) {
    OpenIt();
    CarryMagnet(At(Named("Water")));
    play.Frames(60);
    ASSERT_TRUE(magnet->keyHeld());
    // Let go away from the lock: the key just hangs there.
    CarryMagnet({0.3f, 1.2f});
    play.Frames(30);
    EXPECT_TRUE(magnet->keyHeld());
    EXPECT_NEAR(Vec2::Distance(At(Named("Key")), At(Named("Magnet")) + magnet->_poles), 0.f, 1e-4f);
    EXPECT_FALSE(won());
    // To the lock: in it goes, the door opens.
    Vec2 lock = At(Named("Lock"));
    CarryMagnet(lock - magnet->_poles);
    play.Frames(60);
    EXPECT_TRUE(magnet->keyIn());
    EXPECT_TRUE(won());
    EXPECT_LT(Vec2::Distance(At(Named("Key")), lock), 0.03f);
    EXPECT_TRUE(play.Shown(magnet->_doorOpen));
    EXPECT_FALSE(play.Shown(magnet->_doorShut));
}

TEST_F(MagnetLevel, WithoutTheKeyTheMagnetAtTheLockDoesNothingAndTheShutDoorIsAMiss) {
    OpenIt();
    EXPECT_FALSE(play.Shown(magnet->_doorOpen));
    CarryMagnet(At(Named("Lock")) - magnet->_poles);
    play.Frames(60);
    EXPECT_FALSE(won());
    EXPECT_FALSE(magnet->keyHeld());
    ASSERT_TRUE(Run(R"([{"tap": "DoorShut"}])"));
    EXPECT_EQ(wrong(), 1);
    // Taps on the bowl or the fish reach no key.
    ASSERT_TRUE(Run(R"([{"tap": "Bowl"}, {"tap": "Fish"}, {"wait": 0.5}])"));
    EXPECT_FALSE(magnet->keyHeld());
    EXPECT_EQ(wrong(), 1);
}

TEST_F(MagnetLevel, TheNoteFallsOnceTheMagnetLeavesTheFridgeAndStopsOnTheFloor) {
    OpenIt();
    Object* note = Named("Note");
    Vec2 pinned = At(note);
    ASSERT_TRUE(Run(R"([{"tap": "Magnet"}, {"wait": 0.5}])"));
    EXPECT_EQ(At(note), pinned) << "a tap does not take the magnet off";
    CarryMagnet(At(Named("Magnet")) + Vec2{0.9f, 0.5f});
    play.Frames(120);
    EXPECT_NEAR(At(note).y, magnet->_floorY, 0.02f);
    EXPECT_GE(At(note).y, magnet->_floorY);
    EXPECT_EQ(At(note).x, pinned.x);
}

// ---- level 47: the wolf, the goat and the cabbage cross the river one at a time ----

struct RiverLevel : Levels46To50 {
    RiverCrossing* river = nullptr;
    void OpenIt() {
        Open("Level_047");
        river = play.engine->FindObjectOfType<RiverCrossing>();
        ASSERT_NE(river, nullptr);
    }
    // Taps the named passengers and the farmer ("B", for the boat) in turn, letting each crossing end.
    void Taps(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            std::string name = std::string(n) == "B" ? "Farmer" : n;
            ASSERT_TRUE(Run(R"([{"tap": ")" + name + R"("}])"));
            if (name == "Farmer") play.Frames(60);
        }
    }
};

TEST_F(RiverLevel, WhoeverIsLeftAloneWithTheOneItEatsIsAMissAndEverythingStartsOver) {
    struct Case {
        std::vector<const char*> taps;
        const char* eaten;
    } cases[] = {
        {{"Wolf", "B"}, "Cabbage"},
        {{"Cabbage", "B"}, "Goat"},
        {{"B"}, "Goat"},
        // The goat left over with the wolf when the farmer rows back without her.
        {{"Goat", "B", "B", "Wolf", "B", "B"}, "Goat"},
        {{"Goat", "B", "B", "Cabbage", "B", "B"}, "Cabbage"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.eaten);
        OpenIt();
        std::vector<Vec2> start = {At(Named("Wolf")), At(Named("Goat")), At(Named("Cabbage"))};
        Vec2 boat = At(Named("Boat"));
        for (const char* t : c.taps) Taps({t});
        EXPECT_EQ(wrong(), 1);
        EXPECT_FALSE(won());
        play.Frames(80);
        EXPECT_EQ(river->boatSide(), 0) << "back to the start";
        EXPECT_EQ(At(Named("Boat")), boat);
        const char* names[] = {"Wolf", "Goat", "Cabbage"};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(play.Shown(river->_passengers[i])) << names[i];
            EXPECT_EQ(At(river->_passengers[i].get()), start[i]) << names[i];
            EXPECT_EQ(river->where(i), 0);
        }
    }
}

TEST_F(RiverLevel, TheGoatRowedBackWinsAndNoOtherPlanIsNeeded) {
    OpenIt();
    Taps({"Goat", "B", "B", "Wolf", "B", "Goat", "B", "Cabbage", "B", "B", "Goat", "B"});
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 0);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(river->where(i), 1);
}

TEST_F(RiverLevel, TheBoatHoldsOneAndOnlyWhatStandsByItBoards) {
    OpenIt();
    Vec2 wolf = At(Named("Wolf"));
    Taps({"Goat", "Wolf"});
    EXPECT_EQ(river->where(1), 2) << "the goat sits in the boat";
    EXPECT_EQ(river->where(0), 0) << "no seat left for the wolf";
    EXPECT_EQ(At(Named("Wolf")), wolf);
    Taps({"Goat"});
    EXPECT_EQ(river->where(1), 0) << "tapped again, she steps out";
    Taps({"Goat", "B"});
    ASSERT_EQ(river->where(1), 1);
    EXPECT_EQ(wrong(), 0);
    // From the far bank, with the boat gone back, the goat cannot board.
    Taps({"B", "Goat"});
    EXPECT_EQ(river->boatSide(), 0);
    EXPECT_EQ(river->where(1), 1);
}

TEST_F(RiverLevel, TapsWhileRowingChangeNothing) {
    OpenIt();
    ASSERT_TRUE(Run(R"([{"tap": "Goat"}, {"tap": "Farmer"}])"));
    ASSERT_TRUE(river->rowing());
    ASSERT_TRUE(Run(R"([{"tap": "Goat"}, {"tap": "Farmer"}, {"tap": "Boat"}, {"tap": "Wolf"}])"));
    play.Frames(60);
    EXPECT_FALSE(river->rowing());
    EXPECT_EQ(river->boatSide(), 1);
    EXPECT_EQ(river->where(1), 1);
    EXPECT_EQ(river->where(0), 0);
    EXPECT_EQ(wrong(), 0);
}

// ---- level 48: the plant blooms once watered and in the sunshine ----

struct PlantLevel : Levels46To50 {
    PlantCare* care = nullptr;
    void OpenIt() {
        Open("Level_048");
        care = play.engine->FindObjectOfType<PlantCare>();
        ASSERT_NE(care, nullptr);
    }
    // Carries the pot by its middle, so that its foot is let go at `foot`.
    void CarryPot(Vec2 foot) {
        Vec2 lift{0, 1.0f};
        Carry(At(Named("Pot")) + lift, {foot + lift});
    }
    Vec2 Soil() { return At(care->_soilWet.get()); }
    Vec2 Under() { return At(care->_tap.get()); }
    Vec2 Sill() { return At(care->_sill.get()); }
};

TEST_F(PlantLevel, ItBloomsOnlyWhenWateredAndInTheSunInEitherOrder) {
    struct Case {
        const char* what;
        bool fill, water, sun, waterFirst;
        bool won;
        int wrong;
    } cases[] = {
        {"watered in the dark corner", true, true, false, true, false, 0},
        {"in the sun, never watered", false, false, true, false, false, 0},
        {"in the sun, the can filled but not poured", true, false, true, false, false, 0},
        {"in the sun, watered from an empty can", false, true, true, false, false, 1},
        {"watered, then put in the sun", true, true, true, true, true, 0},
        {"put in the sun, then watered", true, true, true, false, true, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenIt();
        if (c.fill) {
            Carry("Can", {Under()});
            EXPECT_TRUE(care->canFull());
            EXPECT_TRUE(play.Shown(care->_canWater));
        }
        // Poured, the can goes back to where it stood.
        auto water = [&] {
            Carry("Can", {Soil() + Vec2{0, 0.3f}});
            play.Frames(40);
        };
        if (c.water && c.waterFirst) water();
        if (c.sun) {
            CarryPot(Sill());
            EXPECT_TRUE(care->inSun());
        }
        if (c.water && !c.waterFirst) water();
        play.Frames(5);
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(wrong(), c.wrong);
        EXPECT_EQ(play.Shown(care->_bloom), c.won);
        EXPECT_EQ(play.Shown(care->_bud), !c.won);
        EXPECT_EQ(play.Shown(care->_soilWet), c.water && c.fill);
    }
}

TEST_F(PlantLevel, OneCanfulWatersOnceAndThePotStaysOnTheSill) {
    OpenIt();
    Vec2 stood = At(Named("Can"));
    Carry("Can", {Under()});
    Carry("Can", {Soil() + Vec2{0, 0.3f}});
    EXPECT_TRUE(care->watered());
    EXPECT_FALSE(care->canFull()) << "poured out";
    EXPECT_FALSE(play.Shown(care->_canWater));
    play.Frames(60);
    EXPECT_LT(Vec2::Distance(At(Named("Can")), stood), 0.02f) << "poured, it goes back out of the plant's way";
    Carry("Can", {Soil() + Vec2{0, 0.3f}});
    EXPECT_EQ(wrong(), 1) << "the emptied can pours nothing";
    play.Frames(60);  // and it goes back again
    // Let go a little off the sill, the pot stands on it, and it is no longer dragged about.
    CarryPot(Sill() + Vec2{0.4f, 0.3f});
    EXPECT_EQ(At(Named("Pot")), Sill());
    EXPECT_TRUE(won());
}

TEST_F(PlantLevel, ThePotLetGoFarFromTheSillStaysWhereItFalls) {
    OpenIt();
    CarryPot(Sill() + Vec2{-1.0f, 0});
    EXPECT_FALSE(care->inSun());
    EXPECT_NEAR(Vec2::Distance(At(Named("Pot")), Sill() + Vec2{-1.0f, 0}), 0.f, 0.02f);
}

// ---- level 50: the snowman, finished with a rolled head, a swapped carrot and a borrowed hat ----

struct SnowmanLevel : Levels46To50 {
    Snowman* snowman = nullptr;
    void OpenIt() {
        Open("Level_050");
        snowman = play.engine->FindObjectOfType<Snowman>();
        ASSERT_NE(snowman, nullptr);
    }
    Vec2 Spot(const char* name) { return At(Named(name)); }
    void RollBig() { Carry("Ball", {{1.2f, -3.3f}, {-1.3f, -3.5f}, {1.2f, -3.3f}}); }
};

TEST_F(SnowmanLevel, TheBallGrowsOnlyWhileRolledThroughTheSnowAndUpToItsLargest) {
    OpenIt();
    Object* ball = Named("Ball");
    float start = snowman->ballScale();
    // Carried along above the snow, it stays as it is.
    ball->transform.SetPosition({-1.6f, 0.5f, 0});
    Carry("Ball", {{1.2f, 0.5f}, {-1.6f, 0.2f}});
    EXPECT_FLOAT_EQ(snowman->ballScale(), start);
    // Two units along the snow add two units' worth.
    ball->transform.SetPosition({-1.6f, -3.0f, 0});
    Carry("Ball", {{0.4f, -3.0f}});
    EXPECT_NEAR(snowman->ballScale(), start + 2.f * snowman->_grow, 0.02f);
    RollBig();
    RollBig();
    EXPECT_FLOAT_EQ(snowman->ballScale(), snowman->_maxScale);
    EXPECT_EQ(wrong(), 0);
}

TEST_F(SnowmanLevel, TooSmallAHeadRollsOffWithAMissAndABigEnoughOneStays) {
    OpenIt();
    Vec2 start = At(Named("Ball"));
    Carry("Ball", {Spot("Neck")});
    EXPECT_EQ(wrong(), 1);
    EXPECT_FALSE(snowman->headOn());
    EXPECT_EQ(At(Named("Ball")), start) << "back where it lay";
    EXPECT_FALSE(play.Shown(snowman->_face));
    RollBig();
    float big = snowman->ballScale();
    ASSERT_GE(big, snowman->_headScale);
    Carry("Ball", {Spot("Neck") + Vec2{0.3f, 0.3f}});
    EXPECT_TRUE(snowman->headOn());
    EXPECT_EQ(At(Named("Ball")), Spot("Neck"));
    EXPECT_FLOAT_EQ(snowman->ballScale(), snowman->_headScale) << "it settles at a head's size";
    EXPECT_TRUE(play.Shown(snowman->_face));
    // On for good: the head is no longer dragged off.
    Carry("Ball", {Spot("Neck") + Vec2{1.5f, -1.5f}});
    EXPECT_EQ(At(Named("Ball")), Spot("Neck"));
    EXPECT_EQ(wrong(), 1);
}

TEST_F(SnowmanLevel, TheRabbitGivesUpItsCarrotOnlyForTheLettuce) {
    struct Case {
        Vec2 fromPaws;
        bool swaps;
    } cases[] = {{{0, 0}, true}, {{0.4f, -0.4f}, true}, {{1.2f, 0}, false}, {{0, -1.5f}, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromPaws.x << ", " << c.fromPaws.y);
        OpenIt();
        ASSERT_FALSE(play.Shown(snowman->_carrot));
        Carry("Lettuce", {Spot("Paws") + c.fromPaws});
        EXPECT_EQ(snowman->swapped(), c.swaps);
        EXPECT_EQ(play.Shown(snowman->_carrot), c.swaps);
        EXPECT_EQ(play.Shown(snowman->_carrotHeld), !c.swaps);
        EXPECT_EQ(play.Shown(snowman->_lettuce), !c.swaps) << "eaten";
    }
}

TEST_F(SnowmanLevel, NoseAndHatGoOnOnlyOnceTheHeadIsOnAndThenItSmilesSnowsAndWinsAMomentLater) {
    OpenIt();
    Carry("Lettuce", {Spot("Paws")});
    Vec2 hatAt = Spot("NoseSpot") + Vec2{0.3f, 0.9f};
    Carry("Hat", {hatAt});
    Carry("Carrot", {Spot("NoseSpot") + Vec2{0.3f, 0}});
    EXPECT_FALSE(snowman->hatOn());
    EXPECT_FALSE(snowman->noseOn()) << "no head to put them on yet";
    RollBig();
    Carry("Ball", {Spot("Neck")});
    ASSERT_TRUE(snowman->headOn());
    Carry("Carrot", {Spot("NoseSpot") + Vec2{0.3f, 0}});
    EXPECT_TRUE(snowman->noseOn());
    EXPECT_EQ(At(Named("Carrot")), Spot("NoseSpot"));
    EXPECT_FALSE(snowman->done());
    Carry("Hat", {Spot("HatSpot") + Vec2{0, 0.3f}});
    EXPECT_TRUE(snowman->hatOn());
    EXPECT_TRUE(snowman->done());
    EXPECT_TRUE(play.Shown(snowman->_smile));
    EXPECT_FALSE(play.Shown(snowman->_face));
    EXPECT_TRUE(play.Shown(snowman->_snow));
    EXPECT_FALSE(won()) << "the smile first";
    Vec2 flake = At(Named("Flake1"));
    play.Frames(static_cast<int>(Snowman::kWinSeconds * 60) - 6);
    EXPECT_FALSE(won());
    EXPECT_LT(At(Named("Flake1")).y, flake.y) << "the snow falls";
    play.Frames(10);
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 0);
    // It keeps falling, coming round again from the top.
    play.Frames(600);
    for (int i = 1; i <= 10; ++i) {
        float y = At(Named(("Flake" + std::to_string(i)).c_str())).y;
        EXPECT_GE(y, snowman->_snowBottom - 0.1f);
        EXPECT_LE(y, snowman->_snowTop);
    }
}

}  // namespace levels_46_50
