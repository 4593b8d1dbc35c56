// Buying with keys in the play scene: what the buttons say they cost, the panel shown when the keys do not
// suffice, nothing sold once the level is won, and a confirm that pays once however often it is pressed.
#include <gtest/gtest.h>

#include "ShellSupport.h"
#include "TestSupport.h"
#include "core/GameControllers.h"
#include "core/KeySave.h"
#include "core/UiControllers.h"

using namespace st;
using shell_support::Shell;

namespace {

struct KeysInPlayTest : ::testing::Test {
    Shell shell;
    void Open(int keys, int language = 1, int level = 0) {
        shell.store().SetInt(KeySave::KeyHelp, keys);
        shell.store().SetInt(KeySave::Language, language);
        shell.store().SetInt(KeySave::levelPlay, level);
        shell.Load("GamePlay");
        shell.Frames(1);
    }
    GameControllers& gc() { return *GameControllers::Instance; }
    // "Panel/Child/Label": the first name is a shown object, the rest a path below it.
    UiText* Label(const std::string& path) {
        size_t slash = path.find('/');
        Object* o = shell.engine->Find(path.substr(0, slash));
        Transform* t = o ? o->transform.Find(path.substr(slash + 1)) : nullptr;
        return t ? t->gameObject().GetComponent<UiText>() : nullptr;
    }
    int keys() { return shell.store().GetInt(KeySave::KeyHelp, 3); }
};

TEST_F(KeysInPlayTest, TheHintAndSkipButtonsShowTheirPrices) {
    Open(3);
    for (auto [path, price] : {std::pair{"BtnHint/Cost/TxtCost", "1"}, std::pair{"BtnSkip/Cost/TxtCost", "2"}}) {
        UiText* label = Label(path);
        ASSERT_NE(label, nullptr) << path;
        EXPECT_EQ(label->text, price) << path;
        EXPECT_TRUE(label->gameObject().activeInHierarchy()) << path;
    }
}

TEST_F(KeysInPlayTest, TheNoKeysPanelSaysWhyAndLeadsToTheVideoOffer) {
    struct Case {
        int language;
        const char* words;
    } cases[] = {{1, "Not enough keys"}, {2, "Yeterli anahtar"}};
    for (auto& c : cases) {
        shell.Reset();
        Open(0, c.language);
        shell.Run(R"([{"click": "BtnHint"}])");
        ASSERT_TRUE(shell.Shown("PanelNoKeys"));
        UiText* words = Label("PanelNoKeys/TxtNoKeys");
        ASSERT_NE(words, nullptr);
        EXPECT_NE(words->text.find(c.words), std::string::npos) << words->text;
        shell.Run(R"([{"click": "BtnWatch"}])");
        EXPECT_FALSE(shell.Shown("PanelNoKeys"));
        EXPECT_TRUE(shell.Shown("PanelVideos"));
        EXPECT_EQ(keys(), 0);
    }
}

// A right answer is followed by half a second before the complete panel: the buttons are still on screen.
TEST_F(KeysInPlayTest, NothingIsSoldOnceTheLevelIsWon) {
    struct Case {
        const char* steps;
    } cases[] = {
        {R"([{"click": "BtnHint"}, {"wait": 0.3}])"},
        {R"([{"click": "BtnSkip"}])"},
    };
    for (auto& c : cases) {
        shell.Reset();
        Open(3);
        gc().EffectCheck(true, {0, 0}, true);
        shell.Run(c.steps);
        EXPECT_EQ(keys(), 3) << c.steps;
        EXPECT_FALSE(shell.Shown("PanelTips")) << c.steps;
        EXPECT_FALSE(shell.Shown("PanelSkip")) << c.steps;
        EXPECT_FALSE(shell.Shown("PanelNoKeys")) << c.steps;
        shell.Seconds(0.5f);
        EXPECT_TRUE(shell.Shown("PanelCompleteLv")) << c.steps;
        EXPECT_TRUE(shell.Shown("Btn_Next")) << c.steps;
    }
}

TEST_F(KeysInPlayTest, TheSkipConfirmPaysOnceForAQuickDoublePress) {
    Open(5);
    shell.Run(R"([{"click": "BtnSkip"}, {"click": "BtnConfirm"}, {"click": "BtnConfirm"}])");
    EXPECT_EQ(keys(), 3);
    shell.Seconds(0.5f);
    EXPECT_EQ(GameControllers::Instance->_level, 1);
    EXPECT_EQ(shell.store().GetInt(KeySave::levelWin, 0), 1);
    EXPECT_EQ(shell.store().GetInt(KeySave::levelPlay, 0), 1);
}

TEST_F(KeysInPlayTest, TwoPressesOfNextInOneFrameLeaveOnce) {
    Open(3);
    gc().EffectCheck(true, {0, 0}, true);
    shell.Seconds(0.6f);
    int requests = AdsManager::numLevelShow;
    gc().Btn_OnPlay();
    gc().Btn_OnPlay();
    EXPECT_EQ(AdsManager::numLevelShow, requests + 1);
    EXPECT_EQ(shell.store().GetInt(KeySave::levelPlay, 0), 1);
    EXPECT_EQ(shell.store().GetInt(KeySave::levelWin, 0), 1);
}

// A tip paid for stays paid for on its level: shown again for nothing, after a restart and in a later run
// too, with no price on the button; another level's tip still costs its key.
TEST_F(KeysInPlayTest, ABoughtTipIsFreeOnItsLevelFromThenOn) {
    testing_support::TempDir dir;
    shell.Reset({"", dir / "settings.json", {720, 1280}});
    Open(3, 1, 10);  // level 11
    auto priced = [&] {
        UiText* price = Label("BtnHint/Cost/TxtCost");
        return price && price->gameObject().activeInHierarchy();
    };
    auto tip = [&](const char* when, int keysAfter) {
        SCOPED_TRACE(when);
        shell.Run(R"([{"click": "BtnHint"}, {"wait": 0.3}])");
        EXPECT_TRUE(shell.Shown("PanelTips"));
        EXPECT_FALSE(shell.Shown("PanelNoKeys"));
        EXPECT_EQ(keys(), keysAfter);
        EXPECT_EQ(gc().txtKey->text, std::to_string(keysAfter));
        EXPECT_FALSE(priced());  // no price on a bought tip
        shell.Run(R"([{"click": "BtnClose"}])");
        EXPECT_FALSE(shell.Shown("PanelTips"));
    };
    EXPECT_TRUE(priced());  // a price before it is bought
    tip("bought", 2);
    tip("opened again", 2);
    shell.Run(R"([{"click": "BtnRestart"}])");
    tip("after a restart", 2);
    shell.store().SetInt(KeySave::KeyHelp, 0);
    shell.store().Save();
    shell.Reset({"", dir / "settings.json", {720, 1280}});
    shell.Load("GamePlay");
    shell.Frames(1);
    tip("in a later run, with no keys left", 0);
    shell.store().SetInt(KeySave::KeyHelp, 2);
    shell.store().SetInt(KeySave::levelPlay, 11);
    shell.Run(R"([{"click": "BtnRestart"}])");
    ASSERT_EQ(gc()._level, 11);
    EXPECT_TRUE(priced());
    tip("on the next level", 1);
}

// An offer open when the level is won goes with the win, and cannot be opened in the half second before
// the complete panel: it would stand beside the panel and its Next.
TEST_F(KeysInPlayTest, AnOfferOpenAtTheWinClosesWithIt) {
    struct Case {
        int keys;
        const char* open;
        const char* panel;
        bool afterWin;
    } cases[] = {
        {3, "BtnSkip", "PanelSkip", false},
        {0, "BtnHint", "PanelNoKeys", false},
        {3, "BtnVideo", "PanelVideos", false},
        {3, "BtnVideo", "PanelVideos", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + (c.afterWin ? " after the win" : ""));
        shell.Reset();
        Open(c.keys);
        shell.Seconds(0.5f);
        if (c.afterWin) gc().EffectCheck(true, {0, 0}, true);
        shell.Run((std::string(R"([{"click": ")") + c.open + R"("}])").c_str());
        EXPECT_EQ(shell.Shown(c.panel), !c.afterWin);
        if (!c.afterWin) gc().EffectCheck(true, {0, 0}, true);
        shell.Frames(1);
        EXPECT_FALSE(shell.Shown(c.panel));
        shell.Seconds(1.5f);
        EXPECT_TRUE(shell.Shown("PanelCompleteLv"));
        EXPECT_FALSE(shell.Shown(c.panel));
        shell.Run(R"([{"click": "Btn_Next"}])");
        EXPECT_EQ(gc()._level, 1);
        EXPECT_EQ(keys(), c.keys);
    }
}

}  // namespace
