// Saved values at the ends of the 32-bit range: a stored value may be anything a file held, and each
// count that moves stops at the end instead of wrapping.
#include <gtest/gtest.h>

#include <climits>

#include "ShellSupport.h"
#include "core/GameControllers.h"
#include "core/KeySave.h"
#include "core/UiControllers.h"
#include "engine/ads/OrvaneClient.h"
#include "engine/core/Log.h"
#include "shell/MenuControl.h"

using namespace st;
using shell_support::Shell;

namespace {

// Puts values at or next to INT_MIN and INT_MAX into play and checks that every result stays
// inside the range. The first test calls SavedPlus directly. The others write their keys into a
// Shell's store before Load, because the scene under test starts from what is stored, then run
// frames and let the menu's opening, a rewarded advert or the skip button do the counting. The
// store, the log and the labels are read back afterwards.
TEST(SavedLimitsTest, CountsStopAtTheEndsOfTheRange) {
    // The last row adds the two opposite ends: 2147483647 + -2147483648 is -1, an ordinary sum
    // that must not be clamped just because its operands are extreme.
    struct Case {
        int32_t value, by, sum;
    } cases[] = {{5, 1, 6}, {INT_MAX, 1, INT_MAX}, {INT_MAX - 1, 1, INT_MAX}, {INT_MAX, 3, INT_MAX},
                 {INT_MIN, -1, INT_MIN}, {INT_MIN, 1, INT_MIN + 1}, {-3, 2, -1}, {INT_MAX, INT_MIN, -1}};
    for (const Case& c : cases) EXPECT_EQ(SavedPlus(c.value, c.by), c.sum) << c.value << " + " << c.by;
}

TEST(SavedLimitsTest, TheMenuOpensOverProgressAndACounterAtTheEnds) {
    struct Case {
        int32_t levelWin, openCounter;
        const char* line;
    } cases[] = {
        {INT_MIN, INT_MAX, "LevelWin:-2147483648maxlevel:"},
        {INT_MAX, INT_MAX - 1, "LevelWin:2147483647maxlevel:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelWin);
        Shell shell;
        shell.store().SetInt(KeySave::levelWin, c.levelWin);
        // One case starts at the end and must stay there, the other starts one below it and must
        // reach it, so both are expected to read INT_MAX after one opening.
        shell.store().SetInt("gameOpenCounter", c.openCounter);
        LogCapture log;
        shell.Load("Menu");
        shell.Frames(2);
        EXPECT_TRUE(log.Contains(c.line, LogLevel::Info));
        // The scroll position must be a usable fraction from 0 to 1 whichever end of the range
        // levelWin holds.
        float value = MenuControl::Instance->scrollVertical->value;
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 1);
        EXPECT_EQ(shell.store().GetInt("gameOpenCounter", 0), INT_MAX);
    }
}

TEST(SavedLimitsTest, ARewardOnTheLargestKeyCountKeepsIt) {
    Shell shell;
    shell.store().SetInt(KeySave::KeyHelp, INT_MAX);
    shell.Load("Menu");
    shell.Frames(1);
    ASSERT_TRUE(AdsManager::Instance);
    shell.Seconds(2);  // the networks are set up
    ASSERT_TRUE(AdsManager::Instance->orvane());
    AdsManager* ads = AdsManager::Instance.get();
    // The reward handler is called directly, so the test needs no video to be shown and closed
    // first.
    ads->HandleRewardBasedVideoRewarded(ads->orvane()->RewardedVideo(), AdReward{});
    shell.Frames(1);
    EXPECT_EQ(shell.store().GetInt(KeySave::KeyHelp, 0), INT_MAX);
    EXPECT_EQ(MenuControl::Instance->txtKey->text, "2147483647");
}

// The last level number there is lies past the last level: nothing is sold there, and nothing moves on.
TEST(SavedLimitsTest, TheLastLevelNumberSellsNoSkip) {
    Shell shell;
    // --level 2147483647, and keys for two skips.
    shell.store().SetInt(KeySave::levelPlay, INT_MAX - 1);
    shell.store().SetInt(KeySave::KeyHelp, 4);
    shell.Load("GamePlay");
    shell.Frames(1);
    for (int skip = 0; skip < 2; ++skip) {
        SCOPED_TRACE(skip);
        ASSERT_TRUE(GameControllers::Instance);
        GameControllers::Instance->Btn_Tips1();
        shell.Seconds(0.5f);
        shell.Frames(2);
        EXPECT_EQ(shell.store().GetInt(KeySave::levelPlay, 0), INT_MAX - 1);
        EXPECT_EQ(shell.store().GetInt(KeySave::levelWin, 0), 0);
        EXPECT_TRUE(shell.Shown("PanelGameComplete"));
    }
    EXPECT_EQ(shell.store().GetInt(KeySave::KeyHelp, 0), 4);
}

}  // namespace
