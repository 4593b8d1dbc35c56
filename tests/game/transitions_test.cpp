// Screens coming in and moving: the cover between scenes, the complete panel's entrance, the fingers held
// off meanwhile so a quick second tap cannot land on what the first one opened, and the play screen's
// backdrop, one for each group of levels, with lights that drift while the player thinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ShellSupport.h"
#include "app/ReplayTarget.h"
#include "core/GameControllers.h"
#include "core/KeySave.h"
#include "core/UiControllers.h"
#include "engine/render/SpriteRenderer.h"

using namespace st;
using shell_support::Shell;

namespace {

int Touches(Shell& shell) { return shell.Count("EffectTouch(Clone)"); }

Vec2 ScreenOf(Shell& shell, const std::string& name) {
    Object* o = shell.engine->Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->transform.position().xy() : Vec2{};
}

TEST(TransitionsTest, ADoubleTapOnNextDoesNotReachTheNextLevel) {
    Shell shell;
    shell.Load("GamePlay");
    shell.Frames(2);
    shell.Run(R"([{"tap": "Sun"}, {"expect": "complete"}])");  // level 1's answer
    shell.Frames(30);                                          // the panel has come in
    Vec2 next = ScreenOf(shell, "Btn_Next");
    Input& in = shell.engine->input();
    // Taps 2 frames apart: the later ones fall while the old screen goes out and the new one comes in.
    for (int tap = 0; tap < 10; ++tap) {
        in.FingerDown(0, next);
        shell.Frames(1);
        in.FingerUp(0);
        shell.Frames(1);
        if (tap == 1) {
            EXPECT_EQ(shell.engine->sceneName(), "GamePlay");
            EXPECT_NE(shell.engine->sceneAsked(), nullptr);  // the old screen on its way out
            EXPECT_EQ(shell.store().GetInt(KeySave::levelPlay, 0), 1);  // saved once, by the first
        }
    }
    ASSERT_EQ(shell.engine->sceneAsked(), nullptr);
    GameControllers& gc = *GameControllers::Instance;
    EXPECT_EQ(gc._level, 1);
    EXPECT_EQ(shell.store().GetInt(KeySave::levelPlay, 0), 1);
    EXPECT_EQ(Touches(shell), 0);  // the second tap touched nothing
    EXPECT_FALSE(gc._curentObject);
    EXPECT_EQ(gc.wrongVerdicts, 0);
    EXPECT_FALSE(gc._checkComplete);
    EXPECT_TRUE(shell.Shown("Cover"));
    // Once the level is in, the same tap is felt.
    shell.Seconds(0.5f);
    EXPECT_FALSE(shell.Shown("Cover"));
    in.FingerDown(0, next);
    shell.Frames(1);
    in.FingerUp(0);
    shell.Frames(1);
    EXPECT_EQ(Touches(shell), 1);
}

// The old screen goes out under its cover before the next loads, fingers held: the same whether it was
// the run's first screen (its cover hidden before it ever drew) or one that came in behind it.
TEST(TransitionsTest, TheOldScreenFadesOutUnderItsCoverFirst) {
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "first screen" : "a later screen");
        Shell shell;
        shell.Load("GamePlay");
        shell.Frames(2);
        if (!first) {
            GameControllers::Instance->Btn_Reload();
            shell.SceneIn();
            shell.Seconds(0.5f);
        }
        Object* level = GameControllers::Instance->_objectLevel.get();
        GameControllers::Instance->Btn_Reload();
        float last = -1;
        int frames = 0;
        for (; shell.engine->sceneAsked() && frames < 60; ++frames) {
            shell.Frames(1);
            if (!shell.engine->sceneAsked()) break;
            Object* cover = shell.engine->Find("Cover");
            ASSERT_NE(cover, nullptr);
            float a = cover->GetComponent<UiImage>()->color.a;
            EXPECT_GE(a, last) << frames;  // only ever darker
            last = a;
            EXPECT_TRUE(shell.engine->input().held()) << frames;
            EXPECT_EQ(GameControllers::Instance->_objectLevel.get(), level) << frames;
        }
        EXPECT_GT(last, 0.8f);  // nearly covered when it goes
        EXPECT_GE(frames, 8);   // about 0.15 s
        EXPECT_LE(frames, 11);
        EXPECT_TRUE(shell.engine->input().held());  // and the new screen holds on
    }
}

TEST(TransitionsTest, TheCoverComesOnlyWithASceneChange) {
    struct Case {
        const char* first;
        const char* then;
    } cases[] = {{"Menu", "GamePlay"}, {"GamePlay", "Menu"}, {"GamePlay", "GamePlay"}};
    for (auto& c : cases) {
        Shell shell;
        shell.Load(c.first);
        shell.Frames(1);
        EXPECT_FALSE(shell.Shown("Cover")) << c.first;  // the run's first screen has nothing to cover
        EXPECT_FALSE(shell.engine->input().held()) << c.first;
        shell.engine->LoadScene(c.then);
        shell.Frames(2);
        EXPECT_TRUE(shell.Shown("Cover")) << c.then;
        EXPECT_TRUE(shell.engine->input().held()) << c.then;
        shell.Seconds(0.45f);
        EXPECT_FALSE(shell.Shown("Cover")) << c.then;
        EXPECT_FALSE(shell.engine->input().held()) << c.then;
    }
}

TEST(TransitionsTest, TheCompletePanelHoldsFingersWhileItComesIn) {
    Shell shell;
    shell.Load("GamePlay");
    shell.Frames(1);
    GameControllers::Instance->EffectCheck(true, {0, 0}, true);
    shell.Seconds(0.5f);
    ASSERT_TRUE(shell.Shown("PanelCompleteLv"));
    EXPECT_TRUE(shell.engine->input().held());
    Vec2 next = ScreenOf(shell, "Btn_Next");
    shell.engine->input().FingerDown(0, next);
    shell.Frames(1);
    shell.engine->input().FingerUp(0);
    shell.Frames(1);
    EXPECT_EQ(shell.store().GetInt(KeySave::levelPlay, 0), 0);  // a tap still meant for the level
    shell.Seconds(0.5f);
    EXPECT_FALSE(shell.engine->input().held());
}

// Taps kept up through a win, from then on as quick as a finger goes (0.1 s apart): on the answer, then
// where the complete panel's Next comes. They neither leave the panel nor reach the next level; once they
// stop, a tap on Next goes on.
TEST(TransitionsTest, FastTapsThroughAWinStayOnTheCompletePanel) {
    struct Case {
        const char* name;
        int level;                        // index
        std::vector<const char*> answer;  // tapped in turn; the last one over and over until the win
        int answerFrames;                 // from one answer tap to the next, as the level needs
        bool pinAfterFirst;               // a finger then holds a runner down, as the race wants
    } cases[] = {
        {"the race", 18, {"Btn_Race"}, 11, true},
        {"a keypad", 8, {"1", "2", "Btn_Ok"}, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell shell;
        shell.store().SetInt(KeySave::levelPlay, c.level);
        shell.Load("GamePlay");
        shell.Frames(2);
        Input& in = shell.engine->input();
        auto tapAt = [&](Vec2 at, int frames) {
            in.FingerDown(0, at);
            shell.Frames(2);
            in.FingerUp(0);
            shell.Frames(frames - 2);
        };
        auto point = [&](const char* name) {
            std::string why;
            auto at = FindReplayTarget(*shell.engine, name, why);
            EXPECT_TRUE(at) << why;
            return at.value_or(Vec2{});
        };
        size_t next = 0;
        int tapsOnPanel = 0;
        for (int tap = 0; tap < 200 && tapsOnPanel < 20; ++tap) {
            bool won = GameControllers::Instance->_checkComplete;
            if (shell.Shown("PanelCompleteLv")) {
                tapAt(point("Btn_Next"), 6);
                ++tapsOnPanel;
            } else {
                tapAt(point(c.answer[std::min(next++, c.answer.size() - 1)]), won ? 6 : c.answerFrames);
            }
            if (tap == 0 && c.pinAfterFirst) shell.Run(R"([{"pin": [-1.95, 0.72]}])");
            ASSERT_EQ(shell.engine->sceneAsked(), nullptr) << "left at tap " << tap;
        }
        ASSERT_EQ(tapsOnPanel, 20) << "never won";
        EXPECT_TRUE(shell.Shown("PanelCompleteLv"));
        EXPECT_EQ(GameControllers::Instance->_level, c.level);
        EXPECT_EQ(shell.store().GetInt(KeySave::levelPlay, -1), c.level);
        shell.Seconds(0.5f);
        shell.Run(R"([{"click": "Btn_Next"}])");
        EXPECT_EQ(GameControllers::Instance->_level, c.level + 1);
    }
}

TEST(BackdropTest, EachGroupOfFiveLevelsHasItsOwnBackdrop) {
    struct Case {
        int level;
        const char* sprite;
    } cases[] = {{0, "bg_play_1"},  {4, "bg_play_1"},  {5, "bg_play_2"},  {9, "bg_play_2"},
                 {10, "bg_play_3"}, {15, "bg_play_4"}, {19, "bg_play_4"}, {20, "bg_play_5"},
                 {24, "bg_play_5"}, {25, "bg_play_6"}, {30, "bg_play_7"}, {35, "bg_play_8"},
                 {39, "bg_play_8"}, {60, "bg_play_8"}};
    for (auto& c : cases) {
        Shell shell;
        shell.store().SetInt(KeySave::levelPlay, c.level);
        shell.Load("GamePlay");
        shell.Frames(1);
        Object* bg = shell.engine->Find("Background");
        ASSERT_NE(bg, nullptr);
        auto* sr = bg->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(sr && sr->sprite) << c.level;
        EXPECT_EQ(sr->sprite->name, c.sprite) << c.level;
    }
}

TEST(BackdropTest, ItsLightsDriftAndComeBackRound) {
    Shell shell;
    shell.Load("GamePlay");
    shell.Frames(1);
    Object* glow = shell.engine->Find("Glow1");
    ASSERT_NE(glow, nullptr);
    Vec3 start = glow->transform.localPosition();
    shell.Seconds(2);
    Vec3 later = glow->transform.localPosition();
    EXPECT_GT(Vec3(later.x - start.x, later.y - start.y, 0).Length(), 0.1f);
    shell.Seconds(9);  // one round of its 11 s
    Vec3 round = glow->transform.localPosition();
    EXPECT_LT(Vec3(round.x - start.x, round.y - start.y, 0).Length(), 0.05f);
}

// Idle motion moves only on the clock's idle steps, all of it on the same frames, and the backdrop's lights
// by whole screen pixels: the frames between steps are unchanged and nothing is drawn again.
TEST(IdleMotionTest, ItStepsTogetherInWholePixelsAndRestsBetween) {
    struct Case {
        const char* scene;
        std::vector<const char*> moving;
    } cases[] = {{"GamePlay", {"Glow1", "Glow2", "Glow3"}}, {"Menu", {"Title"}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Shell shell;
        shell.Load(c.scene);
        shell.Frames(1);
        std::vector<Object*> objects;
        for (const char* name : c.moving) {
            objects.push_back(shell.engine->Find(name));
            ASSERT_NE(objects.back(), nullptr) << name;
        }
        auto placement = [](Object* o) {
            Vec3 p = o->transform.localPosition(), e = o->transform.localEulerAngles(), s = o->transform.localScale();
            return std::vector<float>{p.x, p.y, e.z, s.x};
        };
        float ppu = shell.engine->camera().pixelsPerUnit();
        std::vector<std::vector<float>> last;
        for (Object* o : objects) last.push_back(placement(o));
        int moves = 0;
        for (int f = 0; f < 120; ++f) {
            long before = long(std::floor(shell.engine->time() / kIdleStep + 1e-6));
            shell.Frames(1);
            bool step = long(std::floor(shell.engine->time() / kIdleStep + 1e-6)) != before;
            for (size_t i = 0; i < objects.size(); ++i) {
                std::vector<float> now = placement(objects[i]);
                bool moved = now != last[i];
                moves += moved;
                EXPECT_TRUE(step || !moved) << c.moving[i] << " moved between steps at frame " << f;
                if (moved && std::string(c.scene) == "GamePlay")
                    for (int k = 0; k < 2; ++k) {
                        float px = (now[k] - last[i][k]) * ppu;
                        EXPECT_NEAR(px, std::round(px), 1e-3f) << c.moving[i] << " by a part of a pixel";
                    }
                last[i] = now;
            }
        }
        EXPECT_GT(moves, 20);  // it does move
    }
}

TEST(IdleMotionTest, TheBackdropRestsBehindTheCompletePanel) {
    Shell shell;
    shell.Load("GamePlay");
    shell.Frames(1);
    Object* glow = shell.engine->Find("Glow2");
    ASSERT_NE(glow, nullptr);
    GameControllers::Instance->EffectCheck(true, {0, 0}, true);
    shell.Seconds(1);
    ASSERT_TRUE(shell.Shown("PanelCompleteLv"));
    Vec3 at = glow->transform.localPosition();
    shell.Seconds(2);
    EXPECT_EQ(glow->transform.localPosition(), at);
    // The next level's backdrop sways again.
    GameControllers::Instance->Btn_OnPlay();
    shell.Seconds(1);
    glow = shell.engine->Find("Glow2");
    ASSERT_NE(glow, nullptr);
    at = glow->transform.localPosition();
    shell.Seconds(1);
    EXPECT_NE(glow->transform.localPosition(), at);
}

}  // namespace
