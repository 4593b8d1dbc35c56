// The end of the game: past the last level of the list lies the game-complete screen, whatever the number
// of levels, and progress saved past the end by earlier builds reads as every level won.
#include <gtest/gtest.h>

#include <string>

#include "ShellSupport.h"
#include "core/GameControllers.h"
#include "core/KeySave.h"
#include "core/UiControllers.h"
#include "engine/ads/AdCard.h"
#include "engine/core/Log.h"
#include "engine/data/Content.h"
#include "shell/MenuControl.h"
#include "shell/btLevel.h"

using shell_support::Shell;

namespace {

int LevelCount(Shell& shell) {
    const auto* play = shell.engine->content().Scene("GamePlay");
    if (!play) return 0;
    for (st::Object* o : *play)
        if (auto* g = o->GetComponent<GameControllers>()) return static_cast<int>(g->_ArrLevel.size());
    return 0;
}

std::string Text(Shell& shell, const std::string& name) {
    st::Object* o = shell.engine->Find(name);
    auto* t = o ? o->GetComponent<st::UiText>() : nullptr;
    return t ? t->text : "(not shown)";
}

TEST(GameEndTest, NextOnTheLastLevelOpensTheGameCompleteScreenInEitherLanguage) {
    struct Case {
        int language;
        const char* title;
        const char* menu;
        const char* thanks;
    } cases[] = {{1, "You solved them all!", "Menu", "Thank you for playing!"},
                 {2, "Hepsini \u00e7\u00f6zd\u00fcn!", "Men\u00fc",
                  "Oynad\u0131\u011f\u0131n i\u00e7in te\u015fekk\u00fcrler!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Shell shell;
        int last = LevelCount(shell) - 1;
        ASSERT_GT(last, 0);
        shell.store().SetInt(KeySave::Language, c.language);
        shell.store().SetInt(KeySave::levelWin, last);
        shell.store().SetInt(KeySave::levelPlay, last);
        shell.Load("GamePlay");
        shell.Frames(2);
        GameControllers::Instance->EffectCheck(true, {0, 0}, true);
        shell.Seconds(1.5f);
        shell.Run(R"([{"click": "Btn_Next"}])");
        EXPECT_EQ(shell.store().GetInt(KeySave::levelWin, 0), last + 1);
        ASSERT_TRUE(UiControllers::Instance);
        EXPECT_TRUE(shell.Shown("PanelGameComplete"));
        EXPECT_FALSE(shell.Shown("PanelGamePlay"));  // no question, no hint, no skip
        EXPECT_FALSE(GameControllers::Instance->_objectLevel);
        EXPECT_EQ(Text(shell, "TxtGameComplete"), c.title);
        EXPECT_EQ(Text(shell, "TxtMenu"), c.menu);
        EXPECT_EQ(Text(shell, "TxtThanks"), c.thanks);
        shell.Seconds(1);
        if (st::AdCard::Current()) shell.Run(R"([{"click": "AdClose"}])");  // Next's advert
        shell.Run(R"([{"click": "BtnHome"}])");
        EXPECT_EQ(shell.engine->sceneName(), "Menu");
    }
}

// Next asks for an advert between two levels, but not after the last one: the game-complete screen
// follows the finale directly.
TEST(GameEndTest, NextAsksForAnAdvertBetweenLevelsButNotAfterTheLast) {
    struct Case {
        int fromEnd;  // the level Next is pressed on, counted back from the last (0)
        bool advert;
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromEnd);
        Shell shell;
        int level = LevelCount(shell) - 1 - c.fromEnd;
        ASSERT_GE(level, 0);
        shell.store().SetInt(KeySave::levelWin, level);
        shell.store().SetInt(KeySave::levelPlay, level);
        shell.Load("GamePlay");
        shell.Frames(2);
        GameControllers::Instance->EffectCheck(true, {0, 0}, true);
        shell.Seconds(1.5f);
        st::LogCapture log;
        shell.Run(R"([{"click": "Btn_Next"}])");
        EXPECT_EQ(log.Contains("Call Interstial ADS", st::LogLevel::Info), c.advert);
        EXPECT_EQ(shell.store().GetInt(KeySave::levelWin, 0), level + 1);
    }
}

// --level N stores index N - 1 and opens the play scene; files of earlier builds hold levelWin one past
// the end and levelPlay two past it (the empty level after the last, then a skip of it).
TEST(GameEndTest, ALevelPastTheLastOpensTheGameCompleteScreenAndOldProgressReadsAllWon) {
    struct Case {
        const char* name;
        int levelWin, levelPlay;  // past the count by these
    } cases[] = {
        {"--level one past the last", 0, 0},
        {"an earlier build's file", 1, 2},
        {"far past", 1, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell shell;
        int count = LevelCount(shell);
        int win = count + c.levelWin, play = count + c.levelPlay;
        shell.store().SetInt(KeySave::levelWin, win);
        shell.store().SetInt(KeySave::levelPlay, play);
        shell.Load("GamePlay");
        shell.Frames(2);
        EXPECT_TRUE(shell.Shown("PanelGameComplete"));
        EXPECT_FALSE(shell.Shown("PanelGamePlay"));
        shell.Seconds(1);
        shell.Run(R"([{"click": "BtnHome"}])");
        ASSERT_EQ(shell.engine->sceneName(), "Menu");
        int solved = 0, open = 0, buttons = 0;
        shell.engine->ForEachObject([&](st::Object& o) {
            if (auto* b = o.GetComponent<btLevel>(); b && !o.isDestroyed()) {
                ++buttons;
                solved += b->isSolved;
                open += b->isUnlock;
            }
        });
        EXPECT_EQ(buttons, count);
        EXPECT_EQ(solved, count);
        EXPECT_EQ(open, count);
        // Nothing lost: what was saved stays as it was.
        EXPECT_EQ(shell.store().GetInt(KeySave::levelWin, 0), win);
    }
}

}  // namespace
