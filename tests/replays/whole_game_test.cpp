// The whole game as a new player meets it: from a fresh install, each level of the list solved by its
// replay and left through Next, to the game-complete screen, every level won and the keys as they were,
// and home to a menu where every level is open and won.
#include <gtest/gtest.h>

#include <cstdio>

#include "TestSupport.h"
#include "app/GameClasses.h"
#include "app/Replay.h"
#include "core/GameControllers.h"
#include "core/KeySave.h"
#include "engine/ads/AdCard.h"
#include "engine/data/Resources.h"
#include "shell/AdsManager.h"
#include "shell/MenuControl.h"
#include "shell/btLevel.h"

namespace {

TEST(WholeGameTest, AFreshInstallPlaysEveryLevelThroughNextToTheGameCompleteScreen) {
    testing_support::TempDir dir;
    RegisterGameClasses();
    AdsManager::numLevelShow = 1;
    st::Engine engine({"", dir / "settings.json", {720, 1280}});
    ASSERT_TRUE(engine.LoadSceneNow("Menu"));
    ReplayRunner run(engine);
    run.Frames(2);
    ASSERT_TRUE(run.Run(nlohmann::json::parse(R"([{"click": "Level0"}])"))) << run.error();
    ASSERT_TRUE(GameControllers::Instance);
    int count = static_cast<int>(GameControllers::Instance->_ArrLevel.size());
    ASSERT_GT(count, 0);
    auto closeAdvert = nlohmann::json::parse(R"([{"click": "AdClose"}])");
    for (int level = 0; level < count; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        ASSERT_TRUE(GameControllers::Instance);
        ASSERT_EQ(GameControllers::Instance->_level, level);
        // Next asks for an advert; the player closes it before playing on.
        if (st::AdCard::Current()) {
            ASSERT_TRUE(run.Run(closeAdvert)) << run.error();
        }
        char name[64];
        std::snprintf(name, sizeof name, "replays/Level_%03d", level + 1);
        const st::Resources::Entry* e = engine.resources().Find(name);
        ASSERT_NE(e, nullptr) << name;
        ASSERT_TRUE(run.RunFile(e->path, "solve")) << run.error();
        ASSERT_TRUE(run.WaitForComplete(2.f));
        ASSERT_TRUE(run.Run(nlohmann::json::parse(R"([{"click": "Btn_Next"}])"))) << run.error();
    }
    ASSERT_TRUE(engine.Find("PanelGameComplete"));
    EXPECT_FALSE(engine.Find("PanelGamePlay"));
    st::SettingsStore onDisk(dir / "settings.json");
    EXPECT_EQ(onDisk.GetInt(KeySave::levelWin, 0), count);
    EXPECT_EQ(onDisk.GetInt(KeySave::KeyHelp, KeySave::defaultKeys), KeySave::defaultKeys);
    EXPECT_EQ(onDisk.GetInt(KeySave::levelPlay, 0), count);
    // Home from there: the menu shows every level, each won and open.
    run.Frames(60);
    if (st::AdCard::Current()) {
        ASSERT_TRUE(run.Run(closeAdvert)) << run.error();
    }
    ASSERT_TRUE(run.Run(nlohmann::json::parse(R"([{"click": "BtnHome"}, {"wait": 1}])"))) << run.error();
    ASSERT_EQ(engine.sceneName(), "Menu");
    ASSERT_TRUE(MenuControl::Instance);
    EXPECT_EQ(MenuControl::Instance->MaxLevel, count);
    for (int i = 0; i < count; ++i) {
        st::Object* tile = engine.Find("Level" + std::to_string(i));
        btLevel* b = tile ? tile->GetComponent<btLevel>() : nullptr;
        ASSERT_NE(b, nullptr) << "no tile for level " << i + 1;
        EXPECT_TRUE(b->isUnlock) << "level " << i + 1;
        EXPECT_TRUE(b->imSolved->activeSelf()) << "level " << i + 1 << " shows no star";
    }
}

}  // namespace
