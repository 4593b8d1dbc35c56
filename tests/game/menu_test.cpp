// The menu scene: the level grid and its scroll, choosing levels, the settings panel and language, the key
// counter, the back key, the open counter and the rating prompt.
#include <gtest/gtest.h>

#include "ShellSupport.h"
#include "core/GameControllers.h"
#include "core/KeySave.h"
#include "engine/ads/RatingPrompt.h"
#include "engine/core/Log.h"
#include "engine/data/Content.h"
#include "shell/MenuControl.h"
#include "shell/btLevel.h"

using namespace st;
using shell_support::Shell;

namespace {

// Opens the menu scene with chosen saved values and checks what the player then sees, hears and
// finds stored. Tests that need saved progress or a language write it to the store first; Open
// then loads the scene, sets the level count and runs the first frame, in which the menu builds
// its grid. Loops over cases call Reset before the next Open, so that no case inherits the saves
// of another. The last two tests do without the fixture: one compares the level counts authored in
// two scenes, the other follows a skip from the play scene back to the menu.
struct MenuTest : ::testing::Test {
    Shell shell;
    MenuControl* menu = nullptr;

    // Loads the menu; `maxLevel` replaces the authored count before the first frame when given.
    void Open(std::optional<int> maxLevel = std::nullopt) {
        shell.Load("Menu");
        menu = MenuControl::Instance.get();
        ASSERT_NE(menu, nullptr);
        // The grid is built from MaxLevel during the first frame, so the new count has to be in
        // place before Frames runs.
        if (maxLevel) menu->MaxLevel = *maxLevel;
        shell.Frames(1);
    }
    btLevel* Button(int index) {
        // Object names count from 0 while the captions count from 1: Level0 shows "1". An unknown
        // index gives null.
        Object* o = shell.engine->Find("Level" + std::to_string(index));
        return o ? o->GetComponent<btLevel>() : nullptr;
    }
    int Unlocked() {
        int n = 0;
        // Adds 1 for an unlocked button and 0 for a locked or missing one.
        for (int i = 0; i < menu->MaxLevel; ++i) n += Button(i) && Button(i)->isUnlock;
        return n;
    }
};

TEST_F(MenuTest, AFirstRunOpensOnlyLevelOneAtTheTopOfTheGrid) {
    // The capture has to exist before Open, since the line is written while the menu starts.
    LogCapture log;
    Open(10);
    EXPECT_TRUE(log.Contains("LevelWin:0maxlevel:10temp:1 VL :0", LogLevel::Info));
    EXPECT_FLOAT_EQ(menu->scrollVertical->value, 0);
    ASSERT_EQ(menu->parentLevel->transform.childCount(), 10);
    for (int i = 0; i < 10; ++i) {
        btLevel* b = Button(i);
        ASSERT_NE(b, nullptr) << "Level" << i;
        // Name and place must agree: the button called Level0 is also the grid's first child, and
        // so on down the list.
        EXPECT_EQ(&b->gameObject(), &menu->parentLevel->transform.GetChild(i)->gameObject());
        EXPECT_EQ(b->txtnumLevel->text, std::to_string(i + 1));
        EXPECT_EQ(b->numberLevel, i);
        EXPECT_EQ(b->isUnlock, i == 0);
        EXPECT_EQ(b->imLock->activeSelf(), i != 0);
        EXPECT_EQ(b->imUnlock->activeSelf(), i == 0);
        if (i == 0)  // the open level breathes about its resting scale of 1
            EXPECT_NEAR(b->transform().localScale().x, 1, 0.08);
        else
            EXPECT_EQ(b->transform().localScale(), (Vec3{1, 1, 1}));
    }
    // With nothing saved, the counter shows the keys a new player starts with.
    EXPECT_EQ(menu->txtKey->text, "3");
    EXPECT_EQ(menu->txtSound->text, "Sound");
    EXPECT_EQ(shell.store().GetInt(KeySave::Language, 0), 1);
    EXPECT_FALSE(menu->panelVideos->activeSelf());
    // The saved language is applied through its button's operation, which clicks once.
    EXPECT_EQ(shell.Played("click"), 1);
    // The first row sits at the top of the view.
    Vec2 lo, hi, vlo, vhi;
    Button(0)->gameObject().GetComponent<UiRect>()->ScreenRect(lo, hi);
    shell.engine->Find("LevelScroll")->GetComponent<UiRect>()->ScreenRect(vlo, vhi);
    // The y axis points up, so hi is the top edge. The button has to lie below the view's top
    // edge, but with its lower edge no more than 250 pixels down.
    EXPECT_LT(hi.y, vhi.y);
    EXPECT_GT(lo.y, vhi.y - 250);
}

TEST_F(MenuTest, ProgressSetsTheLocksTheScrollValueAndOneLogLine) {
    // The expected figures fit temp = (levelWin - 6) / maxlevel, with a result outside 0 to 1
    // becoming 1, and VL = 1 - temp. For 26 of 40 that is 20 / 40 = 0.5. For 8 of 10 it is 0.2, so
    // VL is 0.8. For 50 of 40 it is 1.1, which becomes 1 and gives VL 0.
    struct Case {
        int levelWin, maxLevel, unlocked;
        float value;
        const char* line;
    } cases[] = {
        {26, 40, 27, 0.5f, "LevelWin:26maxlevel:40temp:0.5 VL :0.5"},
        {6, 40, 7, 1, "LevelWin:6maxlevel:40temp:0 VL :1"},
        // x = -0.1 clamps to 1, not 0; value 0 is the grid's end, so the first row is then scrolled into
        // view (24 of the 1800 pixels the grid scrolls).
        {2, 40, 3, 1 - 24.f / 1800, "LevelWin:2maxlevel:40temp:1 VL :0"},
        {50, 40, 40, 0, "LevelWin:50maxlevel:40temp:1 VL :0"},
        {5, 10, 6, 0, "LevelWin:5maxlevel:10temp:1 VL :0"},
        {8, 10, 9, 0.8f, "LevelWin:8maxlevel:10temp:0.2 VL :0.8"},
    };
    for (auto& c : cases) {
        shell.Reset();
        shell.store().SetInt(KeySave::levelWin, c.levelWin);
        LogCapture log;
        Open(c.maxLevel);
        // One level more than the number won is open, but never more than there are: 50 wins with
        // 40 levels open 40.
        EXPECT_EQ(Unlocked(), c.unlocked) << c.levelWin;
        EXPECT_NEAR(menu->scrollVertical->value, c.value, 1e-5) << c.levelWin;
        int lines = 0;
        // Searching backwards from position 0 can match only at the very start, so this counts the
        // lines that begin with the prefix.
        for (auto& l : log.lines()) lines += l.text.rfind("LevelWin:", 0) == 0;
        EXPECT_EQ(lines, 1);
        EXPECT_TRUE(log.Contains(c.line, LogLevel::Info)) << c.line;
    }
}

TEST_F(MenuTest, NoLevelsMeansNoButtonsNoScrollAndNoLine) {
    LogCapture log;
    shell.Load("Menu");
    menu = MenuControl::Instance.get();
    menu->MaxLevel = 0;
    // An arbitrary value that the menu would not produce here by itself: finding it unchanged
    // shows that the scroll was left alone.
    menu->scrollVertical->value = 0.25f;
    shell.Frames(1);
    EXPECT_EQ(menu->parentLevel->transform.childCount(), 0);
    EXPECT_FLOAT_EQ(menu->scrollVertical->value, 0.25f);
    for (auto& l : log.lines()) EXPECT_NE(l.text.rfind("LevelWin:", 0), 0u);
}

TEST_F(MenuTest, AnUnlockedButtonStartsItsLevelAndALockedOneOnlyClicks) {
    shell.store().SetInt(KeySave::levelWin, 1);
    // The 7 is a marker. A locked button must leave it as it is, and the open one must replace it
    // with its own index.
    shell.store().SetInt(KeySave::levelPlay, 7);
    Open(10);
    // Opening the menu has already played one click for the language, so the record is cleared
    // before counting.
    shell.engine->audio().ClearPlayed();
    // One win opens Level0 and Level1, which makes Level2 the first locked button.
    shell.Run(R"([{"click": "Level2"}])");  // locked
    EXPECT_EQ(shell.engine->sceneName(), "Menu");
    EXPECT_EQ(shell.store().GetInt(KeySave::levelPlay, 0), 7);
    EXPECT_EQ(shell.Played("click"), 1);
    shell.Run(R"([{"click": "Level1"}])");
    EXPECT_EQ(shell.Played("click"), 2);
    EXPECT_EQ(shell.store().GetInt(KeySave::levelPlay, 0), 1);
    EXPECT_FALSE(shell.store().dirty());  // saved at once
    EXPECT_EQ(shell.engine->sceneName(), "GamePlay");
    shell.Frames(1);
    ASSERT_TRUE(GameControllers::Instance);
    // The play scene has to pick up the index just saved, which is the second level.
    EXPECT_EQ(GameControllers::Instance->_level, 1);
}

TEST_F(MenuTest, WonOpenAndLockedLevelsLookApart) {
    shell.store().SetInt(KeySave::levelWin, 2);
    Open(6);
    struct Case {
        int index;
        const char* tile;
        bool star, lock, breathes;
    } cases[] = {
        {0, "level_tile_solved", true, false, false}, {1, "level_tile_solved", true, false, false},
        {2, "level_tile", false, false, true},        {3, "level_tile_locked", false, true, false},
        {5, "level_tile_locked", false, true, false},
    };
    for (auto& c : cases) {
        btLevel* b = Button(c.index);
        ASSERT_NE(b, nullptr) << c.index;
        auto* image = b->gameObject().GetComponent<UiImage>();
        ASSERT_TRUE(image && image->sprite) << c.index;
        EXPECT_EQ(image->sprite->name, c.tile) << c.index;
        EXPECT_EQ(b->imSolved->activeSelf(), c.star) << c.index;
        EXPECT_EQ(b->imLock->activeSelf(), c.lock) << c.index;
        EXPECT_EQ(b->gameObject().GetComponent<UiAnim>()->playing(), c.breathes) << c.index;
    }
    // The one open level keeps breathing: something moves while the player chooses.
    Vec3 before = Button(2)->transform().localScale();
    shell.Seconds(0.4f);
    EXPECT_NE(Button(2)->transform().localScale(), before);
}

TEST_F(MenuTest, ALockedLevelShakesAndRattles) {
    shell.store().SetInt(KeySave::levelWin, 0);
    Open(4);
    shell.engine->audio().ClearPlayed();
    shell.Run(R"([{"click": "Level3"}])");
    EXPECT_EQ(shell.Played("lock"), 1);
    auto* anim = Button(3)->gameObject().GetComponent<UiAnim>();
    EXPECT_TRUE(anim->playing());
    // Checked straight after the click, while the shake still has the button tilted.
    EXPECT_NE(Button(3)->transform().localEulerAngles().z, 0.f);
    shell.Seconds(0.5f);
    EXPECT_FALSE(anim->playing());
    EXPECT_EQ(Button(3)->transform().localEulerAngles().z, 0.f);  // back to rest
    // Clicking an open level leaves the menu for the play scene, so this step comes last and no
    // button is read after it.
    shell.Run(R"([{"click": "Level0"}])");
    EXPECT_EQ(shell.Played("lock"), 1);  // an open level does not rattle
}

TEST_F(MenuTest, TheScrollBarShowsOnlyWhenTheGridScrolls) {
    struct Case {
        int levels;
        bool bar;
    } cases[] = {{3, false}, {12, false}, {15, true}, {40, true}};
    for (auto& c : cases) {
        shell.Reset();
        Open(c.levels);
        EXPECT_EQ(menu->scrollVertical->gameObject().activeSelf(), c.bar) << c.levels;
    }
}

TEST_F(MenuTest, DraggingOverTheGridScrollsItInsteadOfStartingALevel) {
    // All levels are open, so Level3 would start if the press counted as a click. Staying in the
    // menu therefore proves that the drag took over.
    shell.store().SetInt(KeySave::levelWin, 40);
    Open(40);
    // Starting at the top leaves room to scroll down, which lowers the value from 1.
    menu->scrollVertical->SetValue(1);  // the top
    shell.Frames(1);
    ReplayRunner run(*shell.engine);
    ASSERT_TRUE(run.Run(nlohmann::json::parse(
        R"([{"press": "Level3"}, {"drag": {"screen": [360, 900]}, "seconds": 0.3}, {"release": true}])")))
        << run.error();
    shell.Frames(1);
    EXPECT_EQ(shell.engine->sceneName(), "Menu");
    EXPECT_LT(menu->scrollVertical->value, 1);
}

TEST_F(MenuTest, TheFirstLevelNotWonIsInViewWhenTheMenuOpens) {
    Vec2 vlo, vhi;
    for (int maxLevel : {20, 80}) {
        // Goes through every number of wins from none to all, 21 and then 81 openings, because the
        // rule for the scroll value changes at its ends.
        for (int levelWin = 0; levelWin <= maxLevel; ++levelWin) {
            SCOPED_TRACE(std::to_string(levelWin) + " of " + std::to_string(maxLevel));
            shell.Reset();
            shell.store().SetInt(KeySave::levelWin, levelWin);
            Open(maxLevel);
            shell.Frames(1);
            shell.engine->Find("LevelScroll")->GetComponent<UiRect>()->ScreenRect(vlo, vhi);
            // When everything is won there is no next level, so the last button takes its place.
            // For 80 of 80 that is index 79.
            btLevel* b = Button(std::min(levelWin, maxLevel - 1));
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->isUnlock);
            Vec2 lo, hi;
            b->gameObject().GetComponent<UiRect>()->ScreenRect(lo, hi);
            // Half a pixel of tolerance absorbs rounding in the layout.
            EXPECT_GE(lo.y, vlo.y - 0.5f);
            EXPECT_LE(hi.y, vhi.y + 0.5f);
        }
    }
}

TEST_F(MenuTest, TheSavedLanguageIsAppliedAndWrittenBack) {
    struct Case {
        std::optional<int> saved;
        int written;
        const char* sound;
        const char* music;
        const char* language;
        const char* ads;
    } cases[] = {
        {std::nullopt, 1, "Sound", "Music", "Language", "Watch a video to get 1 key"},
        {1, 1, "Sound", "Music", "Language", "Watch a video to get 1 key"},
        {2, 2, "Ses", "M\u00fczik", "Dil", "1 anahtar almak i\u00e7in videolar\u0131 izleyin"},
        {0, 2, "Ses", "M\u00fczik", "Dil", "1 anahtar almak i\u00e7in videolar\u0131 izleyin"},
        {7, 2, "Ses", "M\u00fczik", "Dil", "1 anahtar almak i\u00e7in videolar\u0131 izleyin"},
    };
    for (auto& c : cases) {
        shell.Reset();
        if (c.saved) shell.store().SetInt(KeySave::Language, *c.saved);
        Open();
        // The fallback of -1 cannot be mistaken for a language, so an entry that was never written
        // fails the check.
        EXPECT_EQ(shell.store().GetInt(KeySave::Language, -1), c.written);
        EXPECT_FALSE(shell.store().dirty());
        EXPECT_EQ(menu->txtSound->text, c.sound);
        EXPECT_EQ(menu->txtMusic->text, c.music);
        EXPECT_EQ(menu->txtLanguage->text, c.language);
        EXPECT_EQ(menu->txtADS->text, c.ads);
        Object* chosen = c.written == 1 ? &menu->btLanguage1->gameObject() : &menu->btLanguage2->gameObject();
        // The choice marker has to sit exactly on the button of the language in use.
        EXPECT_EQ(menu->imChoiceLanguage->transform.position(), chosen->transform.position());
    }
    // Back to the first language in the same visit: the offer caption returns to its authored text.
    shell.Run(R"([{"click": "BtnSettings"}, {"click": "BtnLanguage1"}])");
    EXPECT_EQ(shell.store().GetInt(KeySave::Language, -1), 1);
    EXPECT_EQ(menu->txtADS->text, "Watch a video to get 1 key");
    EXPECT_EQ(menu->imChoiceLanguage->transform.position(), menu->btLanguage1->transform().position());
}

TEST_F(MenuTest, TheSettingsAndVideoPanelsOpenAndCloseWithAClickEach) {
    Open();
    shell.engine->audio().ClearPlayed();
    shell.Run(R"([{"click": "BtnSettings"}])");
    EXPECT_TRUE(menu->panelSettings->activeSelf());
    shell.Run(R"([{"click": "BtnClose"}])");  // the settings panel's; the video panel is hidden
    EXPECT_FALSE(menu->panelSettings->activeSelf());
    shell.Run(R"([{"click": "BtnVideo"}])");
    EXPECT_TRUE(menu->panelVideos->activeSelf());
    // One click each for opening the settings, closing them and opening the video offer.
    EXPECT_EQ(shell.Played("click"), 3);
    // Watching asks for a video and closes the offer at once: two clicks.
    shell.Run(R"([{"click": "BtnWatch"}])");
    EXPECT_FALSE(menu->panelVideos->activeSelf());
    EXPECT_EQ(shell.Played("click"), 5);
}

TEST_F(MenuTest, TheBackKeyQuits) {
    Open();
    bool quit = false;
    // The hook records the request, so the test itself goes on running.
    shell.engine->onQuit = [&] { quit = true; };
    shell.Frames(3);
    EXPECT_FALSE(quit);
    shell.engine->input().KeyDown(Key::Escape);
    shell.Frames(1);
    EXPECT_TRUE(quit);
}

TEST_F(MenuTest, EveryOpeningCountsAndTheRatingPromptShowsAtTheConfiguredCounts) {
    Open();
    // Each load of the menu adds one to the counter, also when the scene is loaded again within
    // the same run, as below.
    EXPECT_EQ(shell.store().GetInt("gameOpenCounter", 0), 1);
    EXPECT_FALSE(shell.Shown("RatingPanel"));
    shell.engine->LoadScene("Menu");
    shell.SceneIn();
    EXPECT_EQ(shell.store().GetInt("gameOpenCounter", 0), 2);
    EXPECT_FALSE(shell.Shown("RatingPanel"));
    shell.engine->LoadScene("Menu");
    shell.SceneIn();
    EXPECT_EQ(shell.store().GetInt("gameOpenCounter", 0), 3);  // 3 is in data/config/rating.json
    EXPECT_TRUE(shell.Shown("RatingPanel"));
}

TEST_F(MenuTest, RateLaterAndNever) {
    struct Case {
        const char* button;
        int state;  // remembered afterwards
        bool opened;
        bool askedAgain;  // at the next configured count
    } cases[] = {{"BtnRate", RatingPrompt::kRated, true, false},
                 {"BtnLater", 0, false, true},
                 {"BtnNever", RatingPrompt::kNever, false, false}};
    for (auto& c : cases) {
        shell.Reset();
        // Opening the menu raises the saved 2 to 3, the first count at which the prompt is due.
        shell.store().SetInt("gameOpenCounter", 2);
        std::string opened;
        // Set again for each case, after the Reset and before the click, so that opened holds only
        // what this case asked for.
        shell.engine->openUrl = [&](const std::string& u) { opened = u; };
        Open();
        ASSERT_TRUE(shell.Shown("RatingPanel")) << c.button;
        shell.Run((std::string(R"([{"click": ")") + c.button + R"("}])").c_str());
        shell.Frames(1);
        EXPECT_FALSE(shell.Shown("RatingPanel")) << c.button;
        // Putting the prompt off stores no decision: the state reads 0, the same as when nothing
        // was ever saved.
        EXPECT_EQ(shell.store().GetInt(RatingPrompt::kStateKey, 0), c.state) << c.button;
        EXPECT_EQ(opened, c.opened ? "https://sidethink.example/rate" : "") << c.button;
        // The next opening makes it 10, where the prompt is due again unless the player has rated
        // or refused.
        shell.store().SetInt("gameOpenCounter", 9);
        shell.engine->LoadScene("Menu");
        shell.SceneIn();
        EXPECT_EQ(shell.Shown("RatingPanel"), c.askedAgain) << c.button;
    }
}

TEST_F(MenuTest, RateWithoutAPlatformHookIsLogged) {
    // No openUrl hook is set in this test, so the click on the rate button has to end in the log.
    shell.store().SetInt("gameOpenCounter", 2);
    Open();
    LogCapture log;
    shell.Run(R"([{"click": "BtnRate"}])");
    EXPECT_TRUE(log.Contains("open url https://sidethink.example/rate", LogLevel::Info));
}

TEST(MenuContentTest, TheMenuHasAButtonForEveryLevelTemplate) {
    RegisterGameClasses();
    Engine engine;
    const auto* menu = engine.content().Scene("Menu");
    const auto* play = engine.content().Scene("GamePlay");
    ASSERT_TRUE(menu && play);
    // Starts at -1 and the other count at 0, so the test also fails if neither scene holds its
    // component.
    int maxLevel = -1;
    size_t levels = 0;
    // Reads the authored values straight from the scene contents. No frame is run, so nothing can
    // have changed them.
    for (Object* o : *menu)
        if (auto* m = o->GetComponent<MenuControl>()) maxLevel = m->MaxLevel;
    for (Object* o : *play)
        if (auto* g = o->GetComponent<GameControllers>()) levels = g->_ArrLevel.size();
    EXPECT_EQ(maxLevel, static_cast<int>(levels))
        << "set \"MaxLevel\" of MenuControl in data/scenes/Menu.json to " << levels
        << ", the length of _ArrLevel in data/scenes/GamePlay.json";
}

}  // namespace

namespace {

TEST(MenuPlayTest, ASkipForTwoKeysCountsAsWonInTheMenu) {
    Shell shell;
    // Exactly the price of one skip, so the key count has to end at 0 and not merely drop.
    shell.store().SetInt(KeySave::KeyHelp, 2);
    shell.Load("GamePlay");
    shell.Frames(1);
    shell.Run(R"([{"click": "BtnSkip"}, {"click": "BtnConfirm"}, {"wait": 0.3}])");
    EXPECT_EQ(shell.store().GetInt(KeySave::KeyHelp, KeySave::defaultKeys), 0);
    EXPECT_EQ(shell.store().GetInt(KeySave::levelWin, 0), 1);
    ASSERT_TRUE(GameControllers::Instance);
    // The skip also moves on: the play scene is now at index 1, the second level.
    EXPECT_EQ(GameControllers::Instance->_level, 1);
    EXPECT_EQ(GameControllers::Instance->txtKey->text, "0");
    GameControllers::Instance->Btn_BackHome();
    shell.SceneIn();
    ASSERT_EQ(shell.engine->sceneName(), "Menu");
    MenuControl::Instance->MaxLevel = 10;
    shell.Frames(1);
    Object* second = shell.engine->Find("Level1");
    Object* third = shell.engine->Find("Level2");
    ASSERT_TRUE(second && third);
    // Level1 is the second button. It being open and Level2 still locked shows that the skip
    // counted as exactly one win.
    EXPECT_TRUE(second->GetComponent<btLevel>()->isUnlock);
    EXPECT_FALSE(third->GetComponent<btLevel>()->isUnlock);
    EXPECT_EQ(MenuControl::Instance->txtKey->text, "0");
}

}  // namespace
