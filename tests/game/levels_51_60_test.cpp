// The components of levels 51 to 60 on fixture levels: rubbing an object clean, rubbing to reveal, holding,
// four quick taps and the two-colour count. Rubbing, holding and quick taps are timed in play seconds, so
// each gesture is played at several frame rates and must give the same result at the same moment.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "LevelSupport.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "levels/CatScale.h"
#include "levels/Drumming.h"
#include "levels/LevelScript_52.h"
#include "levels/LevelScript_53.h"
#include "levels/LevelScript_54.h"
#include "levels/LevelScript_57.h"
#include "levels/LevelScript_58.h"
#include "levels/LevelScript_59.h"
#include "levels/StuckLid.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/RubMeter.h"

using namespace st;
using level_support::At;

namespace {

// A frame rate, and how often the touch screen reports a moving finger (every frame, or every other
// one: a 60 Hz touch screen drawn at 120 fps).
struct Rate {
    int fps;
    int reportEvery = 1;
};
std::ostream& operator<<(std::ostream& os, const Rate& r) {
    return os << r.fps << " fps, reports every " << r.reportEvery;
}

const Rate kRates[] = {{30}, {60}, {120}, {120, 2}};

struct Levels51To60 : level_support::TimedFixture {
    int reportEvery = 1;

    void Use(Rate r) {
        TimedFixture::Use(r.fps);
        reportEvery = r.reportEvery;
    }

    // A finger rubbing back and forth through `centre`, half a unit either side, at a steady 5 world units
    // a second, turning every 0.2 s (on a frame at each of the rates); it goes down at the left end, or at
    // `pressAt`, and starts moving on the next frame. Plays `seconds` of rubbing, or until `stop` holds,
    // and gives the frames rubbed (the press frame not counted), or -1 when `stop` never held. The finger
    // stays down.
    int Rub(Vec2 centre, double seconds, const std::function<bool()>& stop = {},
            const Vec2* pressAt = nullptr) {
        Down(pressAt ? *pressAt : centre - Vec2{0.5f, 0});
        return RubOn(centre, seconds, stop);
    }
    // The same with the finger already down.
    int RubOn(Vec2 centre, double seconds, const std::function<bool()>& stop = {}) {
        int n = FramesIn(seconds);
        for (int i = 1; i <= n; ++i) {
            if (i % reportEvery == 0) {
                double t = i * static_cast<double>(dt), phase = std::fmod(t, 0.4);
                float x = static_cast<float>(phase < 0.2 ? phase * 5 : 2 - phase * 5);  // 0 .. 1 .. 0
                play.engine->input().FingerMove(0, Screen({centre.x + x - 0.5f, centre.y}));
            }
            Frame();
            if (stop && stop()) return i;
        }
        return stop ? -1 : n;
    }
    // The finger going slowly one way: `speed` in world units a second across the screen.
    void Drift(Vec2 from, double seconds, float speed) {
        Down(from);
        int n = FramesIn(seconds);
        for (int i = 1; i <= n; ++i) {
            play.engine->input().FingerMove(0, Screen({from.x + speed * dt * static_cast<float>(i), from.y}));
            Frame();
        }
    }
    SpriteRenderer* Renderer(const char* name) {
        Object* o = Named(name);
        return o ? o->GetComponent<SpriteRenderer>() : nullptr;
    }
};

Object* Child(Object& root, const char* name) {
    for (int i = 0; i < root.transform.childCount(); ++i)
        if (root.transform.GetChild(i)->gameObject().name == name)
            return &root.transform.GetChild(i)->gameObject();
    return nullptr;
}

// ---- the rub meter ----

TEST(RubMeter, CountsTheTimeOfAMoveFasterThanTheSpeedWhateverTheFramesAndReports) {
    const Vec2 screen{720, 1280};
    struct Case {
        const char* what;
        float dt;
        int reportEvery;
        float pixelsPerSecond;  // along x
        float rubbed;           // seconds counted out of one second of it
    } cases[] = {
        {"fast, 60 fps", 1.f / 60, 1, 720, 1},
        {"fast, 30 fps", 1.f / 30, 1, 720, 1},
        {"fast, 120 fps, reported at 60 Hz", 1.f / 120, 2, 720, 1},
        {"fast, 120 fps, reported at 30 Hz", 1.f / 120, 4, 720, 1},
        {"just over the speed", 1.f / 60, 1, 72 * 1.05f, 1},
        {"just under the speed", 1.f / 60, 1, 72 * 0.95f, 0},
        {"still", 1.f / 60, 1, 0, 0},
        // Reports 0.1 s apart are no rub at 10 Hz: only the frames that move count.
        {"fast, reported at 10 Hz", 1.f / 60, 6, 720, 10.f / 60},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        RubMeter m;
        Vec2 p{100, 600};
        EXPECT_EQ(m.Step(true, true, p, screen, c.dt, 0.1f), 0) << "the press frame has not moved yet";
        double sum = 0;
        int n = static_cast<int>(std::lround(1 / c.dt));
        for (int i = 1; i <= n; ++i) {
            if (i % c.reportEvery == 0) p.x = 100 + c.pixelsPerSecond * c.dt * static_cast<float>(i);
            sum += m.Step(false, true, p, screen, c.dt, 0.1f);
        }
        EXPECT_NEAR(sum, c.rubbed, 1e-4);
    }
}

TEST(RubMeter, ALiftedFingerAndAPauseStartTheMeasureAgain) {
    const Vec2 screen{720, 1280};
    const float dt = 1.f / 60;
    RubMeter m;
    Vec2 p{100, 600};
    m.Step(true, true, p, screen, dt, 0.1f);
    p.x += 12;
    EXPECT_FLOAT_EQ(m.Step(false, true, p, screen, dt, 0.1f), dt);
    // Lifted, then down elsewhere without a press frame seen: the jump to the new place is no rub.
    EXPECT_EQ(m.Step(false, false, p, screen, dt, 0.1f), 0);
    EXPECT_EQ(m.Step(false, true, {600, 100}, screen, dt, 0.1f), 0);
    // Still for half a second, then one fast move: only its own frame counts, not the pause.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(m.Step(false, true, {600, 100}, screen, dt, 0.1f), 0);
    EXPECT_FLOAT_EQ(m.Step(false, true, {612, 100}, screen, dt, 0.1f), dt);
    // Back and forth in one frame's report is still a move.
    EXPECT_FLOAT_EQ(m.Step(false, true, {600, 100}, screen, dt, 0.1f), dt);
}

// ---- level 52: rub the object until it fades ----

TEST_F(Levels51To60, RubbingFadesTheObjectAFifthEachHalfSecondAndWinsAfterTwoAndAHalfAtAnyFrameRate) {
    for (Rate r : kRates) {
        SCOPED_TRACE(r);
        OpenFixture("levels/Rub52.json");
        auto* s = Script<LevelScript_52>();
        SpriteRenderer* stain = Renderer("Stain");
        ASSERT_TRUE(s && stain);
        Use(r);
        // Each fade step lands when another half second of rubbing is done, not a frame later.
        const float alphas[] = {0.8f, 0.6f, 0.4f, 0.2f};
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(step);
            int frames = Rub(At(Named("Stain")), 1,
                             [&] { return s->valueA() < (step == 0 ? 1.f : alphas[step - 1]) - 0.01f; });
            EXPECT_EQ(frames, FramesIn(0.5));
            EXPECT_NEAR(stain->color.a, alphas[step], 1e-5);
            EXPECT_FALSE(won());
            Up();
        }
        int frames = Rub(At(Named("Stain")), 1, [&] { return won(); });
        EXPECT_EQ(frames, FramesIn(0.5)) << "the fifth step wins";
        EXPECT_TRUE(s->checkDone());
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Levels51To60, OneLongRubWinsOnTheFirstFrameThatReachesTwoAndAHalfSeconds) {
    struct Case {
        Rate rate;
        int frames;
    } cases[] = {{{30}, 75},
                 {{60}, 150},
                 {{120}, 300},
                 {{120, 2}, 300},
                 // Frames that do not divide a fade step: what one rubs past a step counts towards the next.
                 {{45}, 113}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.rate);
        OpenFixture("levels/Rub52.json");
        Use(c.rate);
        EXPECT_EQ(Rub(At(Named("Stain")), 4, [&] { return won(); }), c.frames);
    }
}

TEST_F(Levels51To60, WhatIsNotAMovingRubOnTheObjectNeverFadesIt) {
    struct Case {
        const char* what;
        std::function<void(Levels51To60&)> play;
    } cases[] = {
        {"pressed and held still", [](Levels51To60& f) { f.Down(At(f.Named("Stain"))), f.Wait(5); }},
        {"rubbing the cloth beside it", [](Levels51To60& f) { f.Rub(At(f.Named("Cloth")), 5); }},
        // The rub is the finger's that pressed: one that starts on the cloth and rubs over the stain is not.
        {"rubbing that started on the cloth",
         [](Levels51To60& f) {
             Vec2 cloth = At(f.Named("Cloth"));
             f.Rub(At(f.Named("Stain")), 5, {}, &cloth);
         }},
        // 0.05 world units a second is about a hundredth of a screen width a second.
        {"a slow creep across it",
         [](Levels51To60& f) {
             f.Drift(At(f.Named("Stain")) - Vec2{1, 0}, 5, 0.05f);
         }},
        {"taps, many",
         [](Levels51To60& f) {
             for (int i = 0; i < 60; ++i) f.Tap("Stain");
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFixture("levels/Rub52.json");
        auto* s = Script<LevelScript_52>();
        ASSERT_NE(s, nullptr);
        c.play(*this);
        EXPECT_EQ(s->valueA(), 1);
        EXPECT_EQ(Renderer("Stain")->color.a, 1);
        EXPECT_FALSE(won());
    }
}

TEST_F(Levels51To60, ShortRubsAndRubsWithPausesAddUpToTheSameTime) {
    OpenFixture("levels/Rub52.json");
    // Ten rubs of 0.2 s, each let go, then a rub with a long still pause in the middle of it.
    for (int i = 0; i < 10; ++i) {
        Rub(At(Named("Stain")), 0.2);
        Up();
    }
    EXPECT_FALSE(won());
    Rub(At(Named("Stain")), 0.3);
    Wait(3);  // the finger stays down, still
    EXPECT_FALSE(won()) << "2.3 s rubbed";
    EXPECT_EQ(RubOn(At(Named("Stain")), 1, [&] { return won(); }), FramesIn(0.2));
}

TEST_F(Levels51To60, AnObjectAlreadyFaintNeedsFewerStepsAndOneBelowAFifthWinsAtOnce) {
    struct Case {
        float alpha;
        double seconds;  // of rubbing to the win
    } cases[] = {{0.15f, 0}, {0.5f, 1.0}, {0.7f, 1.5}, {1.0f, 2.5}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        OpenEdited("levels/Rub52.json", [&](Object& root) {
            Child(root, "Stain")->GetComponent<SpriteRenderer>()->color.a = c.alpha;
        });
        if (c.seconds == 0) {
            EXPECT_TRUE(won()) << "on its first frame, untouched";
            continue;
        }
        EXPECT_FALSE(won());
        EXPECT_EQ(Rub(At(Named("Stain")), 4, [&] { return won(); }), FramesIn(c.seconds));
    }
}

TEST_F(Levels51To60, TheFadeStopsWithTheWin) {
    OpenFixture("levels/Rub52.json");
    Rub(At(Named("Stain")), 3);
    ASSERT_TRUE(won());
    float a = Renderer("Stain")->color.a;
    Rub(At(Named("Stain")), 2);
    EXPECT_EQ(Renderer("Stain")->color.a, a);
    EXPECT_NEAR(a, 0, 1e-5) << "faded to nothing, not below";
}

// ---- level 54: rub for a second to reveal, then press what showed ----

TEST_F(Levels51To60, ASecondOfRubbingInAllRevealsTheHiddenObjectAtAnyFrameRate) {
    for (Rate r : kRates) {
        SCOPED_TRACE(r);
        OpenFixture("levels/Reveal54.json");
        auto* s = Script<LevelScript_54>();
        ASSERT_NE(s, nullptr);
        Object* shell = play.engine->Find("Shell");
        EXPECT_EQ(shell, nullptr) << "hidden at first";
        Use(r);
        // Three rubs: 0.4 s, 0.4 s, and the rest.
        Rub(At(Named("Sand")), 0.4);
        Up();
        Rub(At(Named("Sand")), 0.4);
        Up();
        EXPECT_FALSE(s->checkDone());
        int frames = Rub(At(Named("Sand")), 1, [&] { return s->checkDone(); });
        EXPECT_EQ(frames, FramesIn(0.2));
        ASSERT_NE(play.engine->Find("Shell"), nullptr);
        // Rubbing on, or pressing the sand again, is not the answer.
        Rub(At(Named("Sand")), 0.5);
        Up();
        Tap("Sand");
        EXPECT_FALSE(won());
        // The press on the revealed object wins on its own frame, before it is let go.
        Down(At(Named("Shell")));
        EXPECT_TRUE(won());
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Levels51To60, NothingButMovingRubOnTheRightObjectReveals) {
    struct Case {
        const char* what;
        std::function<void(Levels51To60&)> play;
    } cases[] = {
        {"held still on the sand", [](Levels51To60& f) { f.Down(At(f.Named("Sand"))), f.Wait(3); }},
        {"rubbing the rock", [](Levels51To60& f) { f.Rub(At(f.Named("Rock")), 3); }},
        {"taps on the sand",
         [](Levels51To60& f) {
             for (int i = 0; i < 40; ++i) f.Tap("Sand");
         }},
        {"a press where the hidden object lies",
         [](Levels51To60& f) {
             f.Tap(At(f.Named("Sand")) + Vec2{0, -3.5f});
         }},
        {"0.9 s of rubbing", [](Levels51To60& f) { f.Rub(At(f.Named("Sand")), 0.9); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFixture("levels/Reveal54.json");
        auto* s = Script<LevelScript_54>();
        ASSERT_NE(s, nullptr);
        c.play(*this);
        EXPECT_FALSE(s->checkDone());
        EXPECT_EQ(play.engine->Find("Shell"), nullptr);
        EXPECT_FALSE(won());
    }
}

// A coin dragged with its middle over the scratch patch scratches it as a finger does; anywhere else it is
// only a coin being moved.
TEST_F(Levels51To60, TheScratcherRubsOnlyWithItsMiddleOverTheObject) {
    struct Case {
        const char* where;
        Vec2 centre;
        bool reveals;
    } cases[] = {
        {"over the sand", {0, 0}, true},
        {"over the sand's edge, its middle inside", {1.0f, 1.4f}, true},
        {"over the rock", {0, 3.5f}, false},
        {"beside the sand", {2.3f, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        OpenFixture("levels/Reveal54.json");
        auto* s = Script<LevelScript_54>();
        ASSERT_NE(s, nullptr);
        Vec2 coin = At(Named("Coin"));
        Rub(
            c.centre, 1.5, [&] { return s->checkDone(); }, &coin);
        Up();
        EXPECT_EQ(s->checkDone(), c.reveals);
        EXPECT_EQ(play.engine->Find("Shell") != nullptr, c.reveals);
        EXPECT_FALSE(won()) << "the coin reveals; only a press on what showed wins";
    }
}

// ---- level 58: hold the object 4.5 s in all ----

TEST_F(Levels51To60, HoldingReddensTheObjectAndWinsAtFourAndAHalfSecondsAtAnyFrameRate) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        OpenFixture("levels/Hold58.json");
        auto* s = Script<LevelScript_58>();
        SpriteRenderer* stove = Renderer("Stove");
        ASSERT_TRUE(s && stove);
        Use({fps});
        Down(At(Named("Stove")));  // the press frame counts: the finger is on it
        Frames(FramesIn(2) - 1);
        EXPECT_NEAR(stove->color.g, 0.6f, 1e-4);
        EXPECT_EQ(stove->color.g, stove->color.b);
        EXPECT_EQ(stove->color.r, 1);
        Frames(FramesIn(2.5) - 1);
        EXPECT_FALSE(won()) << "one frame short";
        Frame();
        EXPECT_TRUE(won());
        EXPECT_NEAR(s->value(), 0.1f, 1e-4);
    }
}

TEST_F(Levels51To60, ThreeHoldsOfOnePointSixSecondsWinDuringTheThirdAndTheObjectIsWhiteBetween) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        OpenFixture("levels/Hold58.json");
        SpriteRenderer* stove = Renderer("Stove");
        ASSERT_NE(stove, nullptr);
        Use({fps});
        for (int hold = 0; hold < 2; ++hold) {
            Down(At(Named("Stove")));
            Frames(FramesIn(1.6) - 1);
            EXPECT_LT(stove->color.g, 1);
            Up();
            EXPECT_EQ(stove->color, (Color{1, 1, 1, 1})) << "white while let go";
            Wait(0.7);
            EXPECT_FALSE(won());
        }
        Down(At(Named("Stove")));
        EXPECT_NEAR(stove->color.g, 1 - 0.2f * (3.2f + dt), 1e-4) << "the shade goes on from where it was";
        Frames(FramesIn(1.3) - 2);
        EXPECT_FALSE(won());
        Frame();
        EXPECT_TRUE(won()) << "at 1.3 s into the third hold";
    }
}

TEST_F(Levels51To60, AHoldCountsOnlyWhenTheFingerWentDownOnTheObject) {
    struct Case {
        const char* what;
        std::function<void(Levels51To60&)> play;
        double held;  // seconds counted
    } cases[] = {
        {"held on the pan", [](Levels51To60& f) { f.Down(At(f.Named("Pan"))), f.Wait(6); }, 0},
        {"pressed on the pan and slid onto it",
         [](Levels51To60& f) {
             f.Down(At(f.Named("Pan")));
             f.play.engine->input().FingerMove(0, f.Screen(At(f.Named("Stove"))));
             f.Wait(6);
         },
         0},
        // A tap holds it for its one frame: 200 of them are 3.3 s.
        {"tapped many times",
         [](Levels51To60& f) {
             for (int i = 0; i < 200; ++i) f.Tap("Stove");
         },
         200.0 / 60},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFixture("levels/Hold58.json");
        auto* s = Script<LevelScript_58>();
        ASSERT_NE(s, nullptr);
        c.play(*this);
        EXPECT_FALSE(won());
        EXPECT_NEAR(s->heldSeconds(), c.held, 1e-4);
        if (c.held == 0) {
            EXPECT_EQ(Renderer("Stove")->color, (Color{1, 1, 1, 1}));
        }
    }
}

TEST_F(Levels51To60, TheColumnRisesWithTheTimeHeldKeepsItsHeightBetweenHoldsAndTopsOutAtTheWin) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        OpenEdited("levels/Hold58.json", [](Object& root) {
            auto* c = root.GetComponent<LevelScript_58>();
            c->_objectRise = Child(root, "Column");
            c->_riseTo = 4;
        });
        Object* column = Named("Column");
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->transform.localScale().y, 0.5f) << "as authored";
        Use({fps});
        Down(At(Named("Stove")));
        Frames(FramesIn(1.5) - 1);  // a third of the time needed
        EXPECT_NEAR(column->transform.localScale().y, 0.5f * 2, 1e-3);
        EXPECT_EQ(column->transform.localScale().x, 0.5f) << "it only grows upwards";
        Up();
        Wait(1);
        EXPECT_NEAR(column->transform.localScale().y, 0.5f * 2, 1e-3) << "let go, it stays";
        Down(At(Named("Stove")));
        Frames(FramesIn(3) - 1);
        EXPECT_TRUE(won());
        EXPECT_NEAR(column->transform.localScale().y, 0.5f * 4, 1e-3);
    }
}

// ---- level 59: four taps within one second ----

TEST_F(Levels51To60, FourTapsWakeTheObjectOnlyWhenTheFirstAndFourthAreLessThanASecondApart) {
    struct Case {
        double spacing;  // seconds from one press to the next
        bool wakes;
    } cases[] = {
        {0.1, true},       {0.3, true},
        {29.0 / 90, true},  // 29/30 s from the first to the fourth, one frame short at 30 fps
        {1.0 / 3, false},   // a second exactly
        {0.4, false},
    };
    for (auto& c : cases) {
        for (int fps : {30, 60, 120}) {
            SCOPED_TRACE(testing::Message() << c.spacing << " s apart at " << fps << " fps");
            OpenFixture("levels/Taps59.json");
            auto* s = Script<LevelScript_59>();
            ASSERT_NE(s, nullptr);
            Use({fps});
            for (int tap = 0; tap < 4; ++tap) {
                int at = static_cast<int>(std::lround(tap * c.spacing * fps));
                Frames(at - static_cast<int>(frame));
                ASSERT_EQ(frame, at);
                Down(At(Named("Cat")));
                if (tap < 3) {
                    EXPECT_FALSE(won());
                }
                Up();
            }
            EXPECT_EQ(won(), c.wakes);
            if (c.wakes) {
                EXPECT_TRUE(s->checkDone());
                EXPECT_STREQ(Renderer("Cat")->sprite->name.c_str(), "icon_unlock");
                EXPECT_NEAR(s->seriesTime(), 3 * c.spacing, 1e-4);
            } else {
                EXPECT_EQ(s->count(), 0) << "the slow series is over";
                EXPECT_STREQ(Renderer("Cat")->sprite->name.c_str(), "icon_lock");
            }
        }
    }
}

TEST_F(Levels51To60, ASlowSeriesEndsAtItsFourthTapAndFourNewTapsAreNeeded) {
    OpenFixture("levels/Taps59.json");
    auto* s = Script<LevelScript_59>();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 4; ++i) {
        Tap("Cat");
        Wait(0.4);
    }
    EXPECT_EQ(s->count(), 0);
    // Three quick ones would have made four with the slow series' last tap: not enough.
    for (int i = 0; i < 3; ++i) Tap("Cat");
    EXPECT_FALSE(won());
    EXPECT_EQ(s->count(), 3);
    Tap("Cat");
    EXPECT_TRUE(won());
}

TEST_F(Levels51To60, OnlyPressesOnTheObjectItselfCount) {
    OpenFixture("levels/Taps59.json");
    auto* s = Script<LevelScript_59>();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 6; ++i) Tap("Basket");
    // A press on the basket dragged onto the cat and let go there is no tap on the cat.
    Down(At(Named("Basket")));
    play.engine->input().FingerMove(0, Screen(At(Named("Cat"))));
    Frame();
    Up();
    EXPECT_EQ(s->count(), 0);
    Tap("Cat");
    Tap("Basket");
    Tap("Cat");
    Tap("Cat");
    EXPECT_FALSE(won());
    Tap("Cat");
    EXPECT_TRUE(won()) << "taps elsewhere between do not break the series";
}

// The woodpecker's drumming, the cue of level 59: four pecks within the second, as the bear needs.
TEST_F(Levels51To60, TheDrummerPecksItsBeatsInItsSecondsEveryPeriodAtAnyFrameRateAndOnATap) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        OpenFixture("levels/Taps59.json");
        auto* d = Named("Basket")->AddComponent<Drumming>();
        d->beats = 4, d->seconds = 0.6f, d->period = 3, d->degrees = 18, d->firstAfter = 1;
        Use({fps});
        Frame();  // its first frame
        // Which beat is under way, frame by frame, for 4.1 s: rests, 0 1 2 3 in 0.6 s, rests, again at 4 s.
        std::vector<std::pair<double, int>> seen;  // (time, beat) at each change
        int last = -2;
        float most = 0;
        for (int i = 0; i < FramesIn(4.1); ++i) {
            Frame();
            int b = d->beat();
            most = std::max(most, Named("Basket")->transform.localEulerAngles().z);
            if (b != last) seen.push_back({frame * static_cast<double>(dt), b}), last = b;
        }
        std::vector<int> beats;
        for (auto& s : seen) beats.push_back(s.second);
        EXPECT_EQ(beats, (std::vector<int>{-1, 0, 1, 2, 3, -1, 0})) << "one round, then the next";
        ASSERT_EQ(seen.size(), 7u);
        EXPECT_NEAR(seen[1].first, 1.0, dt + 1e-6) << "the first round after a second";
        EXPECT_NEAR(seen[5].first - seen[1].first, 0.6, dt + 1e-6) << "four pecks in 0.6 s";
        EXPECT_NEAR(seen[6].first - seen[1].first, 3.0, dt + 1e-6);
        EXPECT_GT(most, 18 * 0.9f) << "each peck a full nod";
        // Between rounds a tap on it starts one at once.
        Wait(1);
        ASSERT_EQ(d->beat(), -1);
        Tap("Basket");
        EXPECT_EQ(d->beat(), 0);
    }
}

// ---- level 53: yellow then blue ----

struct TwoColour : Levels51To60 {
    LevelScript_53* s = nullptr;
    void SetUp() override { Open53(3, 5); }
    void Open53(int one, int two) {
        OpenEdited("levels/TwoColour53.json", [&](Object& root) {
            auto* c = root.GetComponent<LevelScript_53>();
            c->_numOne = one;
            c->_numTwo = two;
        });
        s = Script<LevelScript_53>();
        ASSERT_NE(s, nullptr);
    }
    UiText* first() { return LevelScript_53::FirstLabel(); }
    Color sea() { return Renderer("Sea")->color; }
    Vec2 LabelPoint(const char* image) { return Screen(At(Named(image)) - Vec2{1, 0}); }
    void Taps(const char* name, int n) {
        for (int i = 0; i < n; ++i) Tap(name);
    }
};

TEST_F(TwoColour, TheImagesStartYellowAndBlueWithNoCounterShown) {
    EXPECT_EQ(Renderer("Sun")->color, LevelScript_53::kYellow);
    EXPECT_EQ(sea(), LevelScript_53::kBlue);
    ASSERT_NE(first(), nullptr);
    EXPECT_FALSE(first()->gameObject().activeInHierarchy());
    EXPECT_EQ(s->txt2(), nullptr);
}

TEST_F(TwoColour, TheYellowCounterCountsUpAndATapTooManyIsWrongAndEmptiesIt) {
    for (int i = 1; i <= 3; ++i) {
        Tap("Sun");
        EXPECT_EQ(first()->text, std::to_string(i));
    }
    EXPECT_TRUE(first()->gameObject().activeInHierarchy());
    Vec2 p = first()->transform().position().xy();
    EXPECT_NEAR(p.x, LabelPoint("Sun").x, 1e-3);
    EXPECT_NEAR(p.y, LabelPoint("Sun").y, 1e-3);
    EXPECT_EQ(wrong(), 0);
    Tap("Sun");
    EXPECT_EQ(wrong(), 1);
    EXPECT_EQ(first()->text, "");
    EXPECT_TRUE(first()->gameObject().activeInHierarchy()) << "emptied, not hidden";
    EXPECT_EQ(s->count1(), 0);
    // The count starts again from the top: three and then the blue ones.
    Taps("Sun", 3);
    EXPECT_EQ(first()->text, "3");
    Taps("Sea", 3);
    Wait(1.1);
    Taps("Sea", 2);
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 1);
}

TEST_F(TwoColour, ABlueTapWhileTheYellowOwesTapsMakesItsCounterThenIsWrong) {
    struct Case {
        int yellowFirst;
    } cases[] = {{0}, {2}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.yellowFirst);
        Open53(3, 5);
        Taps("Sun", c.yellowFirst);
        Tap("Sea");
        EXPECT_EQ(wrong(), 1);
        ASSERT_NE(s->txt2(), nullptr) << "the blue counter is made on its first tap";
        EXPECT_TRUE(s->txt2()->gameObject().activeInHierarchy());
        EXPECT_EQ(s->txt2()->text, "");
        EXPECT_EQ(first()->text, "");
        Vec2 p = s->txt2()->transform().position().xy();
        EXPECT_NEAR(p.x, LabelPoint("Sea").x, 1e-3);
        EXPECT_NEAR(p.y, LabelPoint("Sea").y, 1e-3);
        EXPECT_EQ(s->count1(), 0);
        EXPECT_EQ(s->count2(), 0);
        // One counter copy only, however often it is reset.
        Tap("Sea");
        EXPECT_EQ(wrong(), 2);
        EXPECT_EQ(play.Count(first()->gameObject().name + "(Clone)"), 1);
    }
}

TEST_F(TwoColour, TheBlueImageTurnsYellowForOneSecondTwoTapsBeforeTheEndAtAnyFrameRate) {
    struct Case {
        int fps;
        double wait;  // after the third blue tap
        bool wrongNext;
    } cases[] = {{30, 0.9, true},  {60, 0.9, true},  {120, 0.9, true},
                 {30, 1.1, false}, {60, 1.1, false}, {120, 1.1, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, " << c.wait << " s");
        Open53(3, 5);
        Use({c.fps});
        Taps("Sun", 3);
        Taps("Sea", 2);
        EXPECT_EQ(sea(), LevelScript_53::kBlue);
        Tap("Sea");
        EXPECT_EQ(sea(), LevelScript_53::kYellow);
        EXPECT_EQ(s->txt2()->text, "3");
        Wait(c.wait);
        EXPECT_EQ(sea(), c.wrongNext ? LevelScript_53::kYellow : LevelScript_53::kBlue);
        Tap("Sea");
        EXPECT_EQ(wrong(), c.wrongNext ? 1 : 0);
        if (c.wrongNext) {
            EXPECT_EQ(s->txt2()->text, "");
            continue;
        }
        EXPECT_FALSE(won());
        Tap("Sea");
        EXPECT_TRUE(won());
    }
}

TEST_F(TwoColour, AfterTheWinTheBlueCounterLeavesHalfASecondLaterAndNothingCounts) {
    Taps("Sun", 3);
    Taps("Sea", 3);
    Wait(1.1);
    Taps("Sea", 2);
    ASSERT_TRUE(won());
    ASSERT_NE(s->txt2(), nullptr);
    EXPECT_EQ(s->txt2()->text, "5");
    Wait(0.4);
    EXPECT_NE(s->txt2(), nullptr);
    Wait(0.2);
    EXPECT_EQ(s->txt2(), nullptr);
    // Nothing counts after the win.
    Tap("Sun");
    EXPECT_EQ(first()->text, "3");
    EXPECT_EQ(wrong(), 0);
}

TEST_F(TwoColour, WithTwoBlueTapsItNeverTurnsYellowUnlessAWrongBlueTapRestoresTheTwo) {
    Open53(1, 2);
    Tap("Sea");  // the yellow still owes a tap
    EXPECT_EQ(wrong(), 1);
    EXPECT_EQ(sea(), LevelScript_53::kYellow) << "the restored 2 turns it yellow";
    Wait(1.1);
    EXPECT_EQ(sea(), LevelScript_53::kBlue);
    Tap("Sun");
    Tap("Sea");
    EXPECT_EQ(sea(), LevelScript_53::kBlue);
    Tap("Sea");
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 1);
}

TEST_F(TwoColour, OtherTapsChangeNothingButWinOnceNoBlueTapsAreOwed) {
    struct Case {
        int numTwo;
        bool wins;
    } cases[] = {{5, false}, {0, true}, {-1, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.numTwo);
        Open53(3, c.numTwo);
        Tap("Boat");
        Tap(At(Named("Boat")) + Vec2{0, 3});  // nothing there
        EXPECT_EQ(won(), c.wins);
        EXPECT_EQ(wrong(), 0);
        EXPECT_EQ(s->count1(), 0);
        EXPECT_FALSE(first()->gameObject().activeInHierarchy());
    }
}

TEST_F(TwoColour, APressOnAnImageLetGoElsewhereIsATapOnIt) {
    Down(At(Named("Sun")));
    play.engine->input().FingerMove(0, Screen(At(Named("Boat"))));
    Frame();
    Up();
    EXPECT_EQ(s->count1(), 1);
    EXPECT_EQ(first()->text, "1");
    // And a press elsewhere let go on an image is not.
    Down(At(Named("Boat")));
    play.engine->input().FingerMove(0, Screen(At(Named("Sun"))));
    Frame();
    Up();
    EXPECT_EQ(s->count1(), 1);
}

TEST_F(TwoColour, TheBlueCounterLeavesWithTheLevel) {
    Taps("Sun", 3);
    Tap("Sea");
    ASSERT_NE(s->txt2(), nullptr);
    Ref<UiText> label = s->txt2();
    play.engine->Destroy(play.controller->_objectLevel.get());
    Frame();
    EXPECT_FALSE(label) << "it hangs on the play screen, but belongs to the level";
}

// Opens one of the game's levels and gives its level component (null when it has none).
template <class T>
T* OpenLevel(level_support::LevelFixture& f, const char* level) {
    f.Open(level);
    return f.play.controller->_objectLevel->GetComponent<T>();
}

// ---- level 51: the cat weighed in the man's arms ----

namespace weighing {

struct CatOnScale : level_support::LevelFixture {
    CatScale* scale = nullptr;
    void SetUp() override {
        scale = OpenLevel<CatScale>(*this, "Level_051");
        ASSERT_NE(scale, nullptr);
    }
    std::string Reading() { return Named("Reading")->GetComponent<UiText>()->text; }
    Vec2 Home(const char* name) { return At(Named(name)); }
    // Taps the named objects in turn, then types `typed` (if any) and confirms it.
    void Play(const std::vector<std::string>& taps, const char* typed = nullptr) {
        for (const auto& t : taps) {
            // The man by his legs: the cat in his arms covers his chest.
            if (t == "Man")
                Tap(Home("Man") + Vec2{0, 0.4f});
            else
                ASSERT_TRUE(Run(R"([{"tap": ")" + t + R"("}])"));
        }
        std::string steps = "[";
        if (typed)
            for (const char* d = typed; *d; ++d) steps += R"({"click": ")" + std::string(1, *d) + R"("}, )";
        if (typed) steps += R"({"wait": 0.2}, {"click": "Btn_Ok"}, )";
        steps += R"({"wait": 0.6}])";  // past the cat's leap
        ASSERT_TRUE(Run(steps));
    }
};

// What the scale reads after each way of tapping the man and the cat, and where they end up.
TEST_F(CatOnScale, TheScaleReadsWhatStandsOnIt) {
    struct Case {
        std::vector<std::string> taps;
        const char* reading;
        bool manOn, holding;
    } cases[] = {
        {{}, "0", false, false},
        {{"Man"}, "78", true, false},
        {{"Man", "Cat"}, "83", true, true},
        {{"Man", "Cat", "Cat"}, "78", true, false},  // he puts it down again
        {{"Man", "Cat", "Man"}, "0", false, false},  // he steps off and lets it go
        {{"Man", "Man"}, "0", false, false},
        {{"Cat"}, "0", false, false},  // it leaps off before anything settles
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.taps.size() << " taps, reading " << c.reading);
        scale = OpenLevel<CatScale>(*this, "Level_051");
        Vec2 manHome = Home("Man"), catHome = Home("Cat");
        Play(c.taps);
        EXPECT_EQ(Reading(), c.reading);
        EXPECT_EQ(scale->manOn(), c.manOn);
        EXPECT_EQ(scale->holding(), c.holding);
        EXPECT_EQ(Vec2::Distance(Home("Man"), manHome) > 0.1f, c.manOn);
        EXPECT_EQ(Vec2::Distance(Home("Cat"), catHome) > 0.1f, c.holding);
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(CatOnScale, TheCatAloneOnTheScaleNeverGivesAReading) {
    Vec2 catHome = Home("Cat");
    ASSERT_TRUE(Run(R"([{"tap": "Cat"}])"));
    EXPECT_TRUE(scale->hopping());
    EXPECT_EQ(Reading(), "--");
    EXPECT_LT(Vec2::Distance(Home("Cat"), At(Named("Deck"))), 0.01f);
    ASSERT_TRUE(Run(R"([{"tap": "Cat"}, {"tap": "Man"}])"));  // both ignored while it is up there
    EXPECT_FALSE(scale->manOn());
    ASSERT_TRUE(Run(R"([{"wait": 0.6}])"));
    EXPECT_FALSE(scale->hopping());
    EXPECT_EQ(Reading(), "0");
    EXPECT_LT(Vec2::Distance(Home("Cat"), catHome), 0.01f);
}

// The cat's weight counts only once both readings have been taken since the start or the last wrong try.
TEST_F(CatOnScale, TheWeightIsRightOnlyAfterBothWeighings) {
    struct Case {
        std::vector<std::string> taps;
        const char* typed;
        bool right;
    } cases[] = {
        {{}, "5", false},
        {{"Man"}, "5", false},
        {{"Cat"}, "5", false},
        {{"Man", "Cat"}, "83", false},
        {{"Man", "Cat"}, "78", false},
        {{"Man", "Cat"}, "4", false},
        {{"Man", "Cat"}, "5", true},
        {{"Man", "Cat", "Man"}, "5", true},  // read and stepped off: the readings were seen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.taps.size() << " taps, then " << c.typed);
        Open("Level_051");
        Play(c.taps, c.typed);
        EXPECT_EQ(won(), c.right);
        EXPECT_EQ(wrong(), c.right ? 0 : 1);
    }
}

TEST_F(CatOnScale, AWrongAnswerPutsBothBackAndTheWeighingStartsOver) {
    Vec2 manHome = Home("Man"), catHome = Home("Cat");
    Play({"Man", "Cat"}, "6");
    EXPECT_EQ(wrong(), 1);
    EXPECT_FALSE(scale->manOn());
    EXPECT_FALSE(scale->weighedBoth());
    EXPECT_EQ(Reading(), "0");
    EXPECT_LT(Vec2::Distance(Home("Man"), manHome), 0.01f);
    EXPECT_LT(Vec2::Distance(Home("Cat"), catHome), 0.01f);
    Play({}, "5");
    EXPECT_FALSE(won()) << "the answer remembered from before is not enough";
    EXPECT_EQ(wrong(), 2);
    Play({"Man", "Cat"}, "5");
    EXPECT_TRUE(won());
}

}  // namespace weighing

// ---- level 57: hold one object still, in landscape-left, while the other slides to the target ----

// The sled slides to (-2, 0) by itself, 4 units away; the pup, hidden, waits 3.6 units away.
struct Slide : Levels51To60 {
    LevelScript_57* s = nullptr;
    Object* sled = nullptr;
    Object* pup = nullptr;
    void SetUp() override { Open57(); }
    void Open57(const std::function<void(Object& root)>& edit = {}) {
        OpenEdited("levels/Slide57.json", [&](Object& root) {
            if (edit) edit(root);
        });
        s = Script<LevelScript_57>();
        sled = Named("Sled");
        pup = Child(*play.controller->_objectLevel, "Pup");  // hidden, so not found by name
        ASSERT_TRUE(s && sled && pup);
    }
    void Turn(DeviceOrientation o) { play.engine->input().SetOrientation(o); }
    static float ToTarget(const Object* o) { return Vec2::Distance(At(o), {-2, 0}); }
};

TEST_F(Slide, TurnedAnyOtherWayNothingMovesWhateverIsHeld) {
    for (auto o :
         {DeviceOrientation::Unknown, DeviceOrientation::Portrait, DeviceOrientation::PortraitUpsideDown,
          DeviceOrientation::LandscapeRight, DeviceOrientation::FaceUp, DeviceOrientation::FaceDown}) {
        for (const char* held : {"", "Sled", "Rock"}) {
            SCOPED_TRACE(testing::Message() << OrientationName(o) << ", holding \"" << held << "\"");
            Open57();
            Turn(o);
            if (*held) Down(At(Named(held)));
            Wait(2);
            if (*held) Up();
            EXPECT_EQ(At(sled), (Vec2{2, 0}));
            EXPECT_FALSE(pup->activeSelf());
            EXPECT_EQ(wrong(), 0);
            EXPECT_FALSE(won());
        }
    }
}

TEST_F(Slide, LeftAloneTheLooseObjectClosesAFifthOfTheWayEachFrameThenMissesAndGoesBack) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        Open57();
        Use({fps});
        Turn(DeviceOrientation::LandscapeLeft);
        float d = ToTarget(sled);
        int frames = 0;
        while (d > LevelScript_57::kReach) {
            Frame();
            ++frames;
            ASSERT_NEAR(ToTarget(sled), d * 0.8f, 1e-4) << "frame " << frames;
            d = ToTarget(sled);
            EXPECT_EQ(wrong(), 0);
        }
        EXPECT_EQ(frames, 10) << "4 units times 0.8 to the tenth is 0.43";
        Frame();  // within reach: the miss
        EXPECT_EQ(wrong(), 1);
        EXPECT_EQ(At(sled), (Vec2{2, 0})) << "back at its start";
        EXPECT_FALSE(pup->activeSelf());
        // Paused for a second, then sliding again.
        Frames(FramesIn(1) - 1);
        EXPECT_EQ(At(sled), (Vec2{2, 0}));
        Frames(2);
        EXPECT_LT(ToTarget(sled), 4 * 0.9f);
        Frames(10);
        EXPECT_EQ(wrong(), 2);
        EXPECT_FALSE(won());
    }
}

TEST_F(Slide, HeldTheObjectStaysAndTheHiddenOneComesOutSlidesAndWinsWithinReachIncluded) {
    struct Case {
        const char* what;
        Vec2 pupAt;
        int framesToWin;  // from the first frame held in landscape-left
    } cases[] = {
        {"3.6 units away", {0, 3}, 10},
        {"exactly at reach", {-2, 0.5f}, 1},
        {"a hair past reach", {-2, 0.5f + 1e-4f}, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open57([&](Object& root) { Child(root, "Pup")->transform.SetPosition({c.pupAt.x, c.pupAt.y, 0}); });
        Object* hint = Named("PupWaiting");
        Down(At(sled));  // held in portrait first: nothing yet
        EXPECT_FALSE(pup->activeSelf());
        Turn(DeviceOrientation::LandscapeLeft);
        for (int i = 1; i < c.framesToWin; ++i) {
            float d = ToTarget(pup);
            Frame();
            EXPECT_NEAR(ToTarget(pup), d * 0.8f, 1e-4) << "frame " << i;
            EXPECT_FALSE(won());
        }
        Frame();
        EXPECT_TRUE(won());
        EXPECT_TRUE(pup->activeSelf());
        EXPECT_FALSE(hint->activeSelf()) << "the waiting picture gave way to the one that slides";
        EXPECT_EQ(At(sled), (Vec2{2, 0})) << "held still";
        EXPECT_EQ(wrong(), 0);
        // Won: let go, and nothing moves any more.
        Vec2 pupAt = At(pup);
        Up();
        Wait(1);
        EXPECT_EQ(At(sled), (Vec2{2, 0}));
        EXPECT_EQ(At(pup), pupAt);
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Slide, OnlyAPressOnTheLooseObjectHoldsIt) {
    Turn(DeviceOrientation::LandscapeLeft);
    // Pressed on the rock and slid onto the sled: the pick is the rock, so the sled goes on and misses.
    Down(At(Named("Rock")));
    play.engine->input().FingerMove(0, Screen(At(sled)));
    Frames(11);
    EXPECT_EQ(wrong(), 1);
    EXPECT_FALSE(pup->activeSelf());
    Up();
}

TEST_F(Slide, LetGoHalfWayTheOtherStopsWhereItIsAndGoesOnFromThereAtTheNextHold) {
    Turn(DeviceOrientation::LandscapeLeft);
    Frames(11);  // the first miss, on the eleventh frame
    ASSERT_EQ(wrong(), 1);
    Down(At(sled));  // pressed during the pause: the slide starts when it ends
    Frames(FramesIn(1) - 2);
    EXPECT_FALSE(pup->activeSelf());
    Frames(4);
    ASSERT_TRUE(pup->activeSelf());
    Vec2 stopped = At(pup);
    EXPECT_LT(ToTarget(pup), 3.6f * 0.8f * 0.8f);
    Up();
    Frames(11);
    EXPECT_EQ(wrong(), 2) << "the loose sled got there again";
    EXPECT_EQ(At(pup), stopped) << "nothing moves it while it is not held for";
    Frames(FramesIn(1));
    Down(At(sled));
    Frames(8);
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 2);
}

TEST_F(Slide, TurnedAwayMidSlideItStopsAndGoesOnFromThereWhenTurnedBack) {
    Turn(DeviceOrientation::LandscapeLeft);
    Frames(3);
    Vec2 at = At(sled);
    Turn(DeviceOrientation::Portrait);
    Wait(2);
    EXPECT_EQ(At(sled), at);
    Turn(DeviceOrientation::LandscapeLeft);
    Frame();
    EXPECT_NEAR(ToTarget(sled), Vec2::Distance(at, {-2, 0}) * 0.8f, 1e-4);
}

// Opened with the phone already in landscape-left, the player first gets to read the scene: nothing
// slides until a finger comes down (the win when it holds the sled, a miss otherwise) or the phone is
// turned away and back.
TEST_F(Slide, OpenedAlreadyTurnedNothingSlidesBeforeAFingerOrATurn) {
    struct Case {
        const char* what;
        const char* press;  // where the first finger comes down, or nothing
        bool turnAway;
        bool wins;
        int misses;
    } cases[] = {
        {"the first finger holds the sled", "Sled", false, true, 0},
        {"the first finger on the rock", "Rock", false, false, 1},
        {"turned away and back, untouched", "", true, false, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open57([&](Object&) { Turn(DeviceOrientation::LandscapeLeft); });  // before the level starts
        ASSERT_TRUE(play.engine->input().orientation() == DeviceOrientation::LandscapeLeft);
        Wait(2);
        EXPECT_EQ(At(sled), (Vec2{2, 0})) << "waiting for the player";
        EXPECT_EQ(wrong(), 0);
        if (c.turnAway) {
            Turn(DeviceOrientation::Portrait);
            Frame();
            Turn(DeviceOrientation::LandscapeLeft);
        }
        if (*c.press) Down(At(Named(c.press)));
        Frames(12);
        if (*c.press) Up();
        EXPECT_EQ(won(), c.wins);
        EXPECT_EQ(wrong(), c.misses);
    }
}

TEST_F(Slide, AMissPutsTheObjectBackAtItsSavedStartOrElseWhereItStood) {
    struct Case {
        const char* what;
        bool answer;  // the sled's answer saves its start
        Vec2 back;
    } cases[] = {{"a saved answer, its start moved", true, {1, 1}},
                 {"an answer that saves nothing", false, {2, 0}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open57([&](Object& root) {
            Child(root, "Sled")->GetComponent<AnswerManagers>()->_isSavePos = c.answer;
        });
        if (c.answer) sled->GetComponent<AnswerManagers>()->_tempPos = {1, 1};
        Turn(DeviceOrientation::LandscapeLeft);
        Frames(11);
        EXPECT_EQ(wrong(), 1);
        EXPECT_EQ(At(sled), c.back);
        EXPECT_EQ(sled->transform.position().z, 0);
    }
}

// ---- level 55: the stuck lid loosened with hot water ----

namespace jar {

struct StuckJar : level_support::LevelFixture {
    StuckLid* jar = nullptr;
    void SetUp() override {
        jar = OpenLevel<StuckLid>(*this, "Level_055");
        ASSERT_NE(jar, nullptr);
    }
    static constexpr const char* kPour =
        R"({"press": "Kettle"}, {"drag": "PourAt", "seconds": 0.5}, {"release": true}, {"wait": 1.0})";
    static constexpr const char* kPullLid =
        R"({"press": "Lid"}, {"drag": [2.1, 2.0], "seconds": 0.5}, {"release": true})";
    Vec2 Seat() { return At(Named("Lid")); }
};

// Everything short of hot water leaves the lid on its seat; only a cold pour is a wrong try.
TEST_F(StuckJar, TheLidStaysOnUntilHotWaterIsPouredOverIt) {
    struct Case {
        const char* what;
        std::string steps;
        int wrong;
    } cases[] = {
        {"pulled hard", std::string("[") + kPullLid + "]", 0},
        {"a cold pour", std::string("[") + kPour + ", " + kPullLid + "]", 1},
        {"poured before the kettle is hot",
         std::string(R"([{"tap": "Knob"}, {"wait": 0.5}, )") + kPour + ", " + kPullLid + "]", 1},
        {"the stove lit and put out again at once",
         std::string(R"([{"tap": "Knob"}, {"tap": "Knob"}, {"wait": 2}, )") + kPour + "]", 1},
        {"a hot kettle let go beside the jar",
         R"([{"tap": "Knob"}, {"wait": 2}, {"press": "Kettle"}, {"drag": [-0.5, -2.5], "seconds": 0.4}, {"release": true}, )" +
             std::string(kPullLid) + "]",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        jar = OpenLevel<StuckLid>(*this, "Level_055");
        Vec2 seat = Seat(), kettle = At(Named("Kettle"));
        ASSERT_TRUE(Run(c.steps));
        EXPECT_FALSE(jar->loose());
        EXPECT_LT(Vec2::Distance(Seat(), seat), 0.01f) << "the lid never left its seat";
        EXPECT_LT(Vec2::Distance(At(Named("Kettle")), kettle), 0.01f) << "the kettle is back on the stove";
        EXPECT_FALSE(won());
        EXPECT_EQ(wrong(), c.wrong);
    }
}

// The stuck lid answers a finger: it rattles on its seat for a moment, and comes to rest level.
TEST_F(StuckJar, TheStuckLidRattlesWhenTouchedAndComesToRestLevel) {
    Object* lid = Named("Lid");
    Vec2 seat = Seat();
    testing_support::WorldFinger f{play};
    f.Down(seat);
    for (int i = 1; i <= 20; ++i)
        f.Move(seat + Vec2{0.04f * static_cast<float>(i), 0.05f * static_cast<float>(i)});
    EXPECT_TRUE(jar->rattling());
    EXPECT_LT(Vec2::Distance(Seat(), seat), 0.01f) << "pulled, it stays put";
    f.Up();
    play.Frames(6);
    EXPECT_TRUE(jar->rattling()) << "a moment after the finger lifts";
    play.Frames(30);
    EXPECT_FALSE(jar->rattling());
    Tap(seat);
    play.Frames(6);
    EXPECT_TRUE(jar->rattling()) << "a tap rattles it too";
    play.Frames(30);
    EXPECT_FALSE(jar->rattling());
    EXPECT_EQ(lid->transform.localEulerAngles().z, 0);
    EXPECT_EQ(wrong(), 0);
}

TEST_F(StuckJar, TheKettleSteamsOnlyAfterItsTimeOnTheLitStoveAndKeepsItsHeat) {
    EXPECT_EQ(play.engine->Find("Steam"), nullptr);
    EXPECT_EQ(play.engine->Find("Flame"), nullptr);
    ASSERT_TRUE(Run(R"([{"tap": "Knob"}, {"wait": 1.2}])"));
    EXPECT_TRUE(jar->lit());
    EXPECT_NE(play.engine->Find("Flame"), nullptr);
    EXPECT_FALSE(jar->hot());
    // Carried about, it does not warm.
    ASSERT_TRUE(Run(R"([{"press": "Kettle"}, {"drag": [0, -2.5], "seconds": 1.0}, {"release": true}])"));
    EXPECT_FALSE(jar->hot());
    ASSERT_TRUE(Run(R"([{"wait": 0.4}])"));
    EXPECT_TRUE(jar->hot());
    EXPECT_NE(play.engine->Find("Steam"), nullptr);
    ASSERT_TRUE(Run(R"([{"tap": "Knob"}, {"wait": 3}])"));
    EXPECT_FALSE(jar->lit());
    EXPECT_TRUE(jar->hot()) << "a kettle just off the boil is still hot";
}

TEST_F(StuckJar, HotWaterLoosensTheLidAndOnlyALidTakenWellClearOpensTheJar) {
    Vec2 seat = Seat();
    ASSERT_TRUE(Run(std::string(R"([{"tap": "Knob"}, {"wait": 1.6}, )") + kPour + "]"));
    EXPECT_TRUE(jar->loose());
    EXPECT_EQ(wrong(), 0);
    // Lifted a little and let go, it settles back on the jar.
    ASSERT_TRUE(Run(R"([{"press": "Lid"}, {"drag": [1.35, 1.2], "seconds": 0.3}, {"release": true}])"));
    EXPECT_FALSE(won());
    EXPECT_LT(Vec2::Distance(Seat(), seat), 0.01f);
    ASSERT_TRUE(Run(std::string("[") + kPullLid + "]"));
    EXPECT_TRUE(won());
}

}  // namespace jar

// ---- the levels drafted on these components, played from their templates ahead of the level list ----

namespace drafts {

const char* const kDrafts[] = {"Level_052", "Level_053", "Level_054", "Level_056",
                               "Level_057", "Level_058", "Level_059", "Level_060"};
// The levels with a decoy that is a wrong answer; in the others no tap is a wrong try.
bool TapsCanBeWrong(const std::string& level) {
    return level != "Level_057" && level != "Level_060";
}

struct DraftLevels : level_support::LevelFixture {};

TEST_F(DraftLevels, EachReplaySolvesItsLevelAndItsWrongAttemptIsWrong) {
    for (const char* level : kDrafts) {
        for (const char* list : {"solve", "wrong"}) {
            SCOPED_TRACE(testing::Message() << level << " " << list);
            Open(level);
            CheckReplay(level, list);
        }
    }
}

// Tapping every object of the level in turn, in order and each twice running, twice through, wins none of
// them: each asks for its own gesture. Only the decoys marked as wrong answers give wrong verdicts, and
// where there are none, no tap is a wrong try.
TEST_F(DraftLevels, TappingEverythingInTurnWinsNone) {
    for (const char* level : kDrafts) {
        for (int each : {1, 2}) {
            SCOPED_TRACE(testing::Message() << level << ", each tapped " << each << " times running");
            Open(level);
            TapEachInTurn(each);
            play.Frames(60);
            EXPECT_FALSE(won());
            if (TapsCanBeWrong(level)) {
                EXPECT_GT(wrong(), 0) << "the taps reach the level";
            } else {
                EXPECT_EQ(wrong(), 0);
            }
        }
    }
}

TEST_F(DraftLevels, TheDogLooksUpHappyAndItsFliesLeaveOnlyWithTheWin) {
    Open("Level_052");
    SpriteRenderer* dog = Named("Dog")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(Run(R"([{"tap": "Bone"}, {"tap": "Ball"}])"));
    EXPECT_EQ(wrong(), 2);
    EXPECT_EQ(dog->sprite->name, "l52_dog");
    EXPECT_NE(play.engine->Find("Flies"), nullptr);
    ReplayRunner run(*play.engine);
    ASSERT_TRUE(run.RunFile(std::string(SIDETHINK_DATA_DIR) + "/replays/Level_052.json", "solve"))
        << run.error();
    EXPECT_EQ(dog->sprite->name, "l52_dog_happy");
    EXPECT_EQ(play.engine->Find("Flies"), nullptr);
}

// The sheet hangs upside down: its notes as drawn, left to right, are the tune backwards.
TEST_F(DraftLevels, TheBellsPlayTheSheetReadTheRightWayUpOnly) {
    struct Case {
        std::vector<const char*> bells;
        bool wins;
        int wrong;
    } cases[] = {
        {{"BellGreen", "BellRed", "BellBlue", "BellYellow", "BellPurple"}, false, 1},  // as drawn
        {{"BellRed", "BellYellow", "BellGreen", "BellBlue", "BellPurple"}, false, 1},  // as they first stand
        {{"BellPurple", "BellYellow", "BellBlue", "BellGreen", "BellRed"}, false, 1},  // the last two swapped
        {{"BellPurple", "BellYellow", "BellBlue", "BellRed", "BellGreen"}, true, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bells[0] << " first, wins " << c.wins);
        Open("Level_056");
        std::string steps = "[";
        for (const char* b : c.bells) steps += R"({"tap": ")" + std::string(b) + R"("}, )";
        steps += R"({"wait": 0.2}])";
        ASSERT_TRUE(Run(steps));
        EXPECT_EQ(won(), c.wins);
        EXPECT_EQ(wrong(), c.wrong);
    }
}

// The river is too wide to jump from anywhere on the near bank, with the rabbit steered on in the air;
// the question text dragged down between the banks, a little high or low, carries it over.
TEST_F(DraftLevels, TheRabbitCannotJumpTheRiverButCrossesOnTheQuestionText) {
    for (double walk : {0.9, 1.1, 1.3, 1.5, 1.6}) {
        SCOPED_TRACE(testing::Message() << "jumps after " << walk << " s");
        Open("Level_060");
        std::string steps = R"([{"press": "Btn_Next"}, {"wait": )" + std::to_string(walk) +
                            R"(}, {"release": true}, {"press": "Btn_Jump"}, {"wait": 0.05}, {"release": true},
            {"press": "Btn_Next"}, {"wait": 3}, {"release": true}, {"wait": 0.6}])";
        ASSERT_TRUE(Run(steps));
        EXPECT_FALSE(won());
        EXPECT_GE(wrong(), 1);
    }
    for (float y : {-1.0f, -0.7f, -0.9f}) {
        SCOPED_TRACE(testing::Message() << "the question's middle dropped at y " << y);
        Open("Level_060");
        ASSERT_TRUE(Run(R"([{"press": "TxtQuestion"}, {"drag": [0.05, )" + std::to_string(y) +
                        R"(], "seconds": 0.6}, {"release": true},
            {"press": "Btn_Next"}, {"wait": 1}, {"release": true}, {"tap": "Btn_Jump"},
            {"press": "Btn_Next"}, {"wait": 4.5}, {"release": true}])"));
        EXPECT_TRUE(won());
        EXPECT_EQ(wrong(), 0);
    }
}

}  // namespace drafts

}  // namespace
