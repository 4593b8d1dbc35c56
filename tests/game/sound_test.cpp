// The sound player: one for the whole run, music that runs on across scene loads, the two switches, and
// the click of the buttons.
#include <gtest/gtest.h>

#include <functional>

#include "ShellSupport.h"
#include "TestSupport.h"
#include "core/GameControllers.h"
#include "core/KeySave.h"
#include "shell/MenuControl.h"
#include "shell/SoundManager.h"

using namespace st;
using shell_support::Shell;

namespace {

// Plays through the menu and play scenes in a Shell and checks which sounds were started, how
// often and whether the music is running. SoundManager::Instance survives scene loads and holds
// the two switches, one for effects and one for music. Loading a scene can itself start sounds, so
// most tests call ClearPlayed just before the step they measure. Scene objects such as MenuControl
// are fetched again after a load, while the player stays the same.
TEST(SoundTest, OnePlayerForTheRunAndTheMusicRunsOnAcrossScenes) {
    Shell shell;
    shell.Load("Menu");
    shell.Frames(1);
    SoundManager* first = SoundManager::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().isPersistent());
    EXPECT_TRUE(shell.engine->audio().musicPlaying());
    EXPECT_EQ(shell.Played("music"), 1);
    // Covers loading the same scene again as well as changing to another one and back.
    for (const char* scene : {"Menu", "GamePlay", "Menu"}) {
        shell.engine->LoadScene(scene);
        shell.Frames(2);
        EXPECT_EQ(SoundManager::Instance.get(), first) << scene;
        EXPECT_EQ(shell.Count("Sound"), 1) << scene;  // the scene's own copy removed itself
    }
    EXPECT_EQ(shell.Played("music"), 1);  // never started over
    EXPECT_TRUE(shell.engine->audio().musicPlaying());
}

TEST(SoundTest, TheSwitchesSilenceEffectsAndStopOrStartTheMusicAtOnce) {
    Shell shell;
    shell.Load("Menu");
    shell.Frames(1);
    SoundManager& s = *SoundManager::Instance;
    Audio& audio = shell.engine->audio();
    audio.ClearPlayed();
    s.ChangeIsSound(false);
    s.PlayClick();
    s.PlayWin();
    // Playing a clip directly must obey the effects switch too, not only the named methods.
    s.PlayAud(s.audClick);
    EXPECT_TRUE(audio.played().empty());
    EXPECT_TRUE(audio.musicPlaying());  // effects off leaves the music alone
    s.ChangeIsMusic(false);
    EXPECT_FALSE(audio.musicPlaying());
    s.ChangeIsMusic(true);
    EXPECT_TRUE(audio.musicPlaying());
    s.ChangeIsSound(true);
    s.PlayWin();
    s.PlayClick();
    s.PlayClick();  // effects overlap: each is started
    // Stopping the music adds nothing to the list, and switching it on again adds "music". The
    // effects asked for while the switch was off are not made up for later.
    EXPECT_EQ(audio.played(), (std::vector<std::string>{"music", "win", "click", "click"}));
}

TEST(SoundTest, TheClickOfSoundOnIsHeardAndTheClickOfSoundOffIsNot) {
    Shell shell;
    shell.Load("Menu");
    shell.Frames(1);
    shell.Run(R"([{"click": "BtnSettings"}])");
    MenuControl* menu = MenuControl::Instance.get();
    shell.engine->audio().ClearPlayed();
    shell.Run(R"([{"click": "BtnSoundOff"}])");
    // The switch takes effect before the button's own click is played, so switching off is silent.
    // For the same reason switching on is heard further down.
    EXPECT_EQ(shell.Played("click"), 0);
    // The marker for the current choice sits exactly on the chosen button, so equal positions show
    // which one is selected.
    EXPECT_EQ(menu->imChoiceSound->transform.position(), menu->btOffSound->transform().position());
    shell.Run(R"([{"click": "BtnLanguage2"}, {"click": "BtnClose"}])");
    EXPECT_EQ(shell.Played("click"), 0);
    shell.engine->LoadScene("Menu");
    shell.SceneIn();
    EXPECT_EQ(shell.Played("click"), 0);  // the switch holds for the run
    shell.Run(R"([{"click": "BtnSettings"}, {"click": "BtnSoundOn"}])");
    // Opening the settings was still silent, so the single click counted here is that of
    // BtnSoundOn.
    EXPECT_EQ(shell.Played("click"), 1);
    // The old pointer belonged to the menu of the previous scene, which the load has replaced.
    menu = MenuControl::Instance.get();
    EXPECT_EQ(menu->imChoiceSound->transform.position(), menu->btOnSound->transform().position());
    shell.Run(R"([{"click": "BtnMusicOff"}])");
    EXPECT_FALSE(shell.engine->audio().musicPlaying());
    // Turning the music off does not silence the effects, so this button adds the second click.
    EXPECT_EQ(shell.Played("click"), 2);
    EXPECT_EQ(menu->imChoiceMusic->transform.position(), menu->btOffMusic->transform().position());
    // A fresh installation begins with both on.
    shell.Reset();
    shell.Load("Menu");
    shell.Frames(1);
    EXPECT_TRUE(shell.engine->audio().musicPlaying());
    // The one click is the menu's own at its opening, heard because Reset has put the switches
    // back to their defaults.
    EXPECT_EQ(shell.Played("click"), 1);
}

TEST(SoundTest, TheSwitchesAreRememberedAtTheNextStart) {
    struct Case {
        const char* steps;
        bool music, sound;
    } cases[] = {
        {R"([])", true, true},
        {R"([{"click": "BtnMusicOff"}])", false, true},
        {R"([{"click": "BtnSoundOff"}])", true, false},
        {R"([{"click": "BtnMusicOff"}, {"click": "BtnSoundOff"}, {"click": "BtnMusicOn"}])", true, false},
    };
    for (auto& c : cases) {
        // Each case has its own folder and so starts without saved settings. It is declared before
        // the Shell and therefore outlives it.
        testing_support::TempDir dir;
        EngineOptions options{"", dir / "settings.json", {720, 1280}};
        Shell shell(options);
        shell.Load("Menu");
        shell.Frames(1);
        shell.Run(R"([{"click": "BtnSettings"}])");
        shell.Run(c.steps);
        shell.Reset(options);  // the application is started again on the same settings file
        shell.Load("Menu");
        shell.Frames(1);
        SoundManager& s = *SoundManager::Instance;
        EXPECT_EQ(s.isMusicOn(), c.music) << c.steps;
        EXPECT_EQ(s.isSoundOn(), c.sound) << c.steps;
        EXPECT_EQ(shell.engine->audio().musicPlaying(), c.music) << c.steps;
        // The menu clicks while it opens, so a silent start shows that the saved switch is applied
        // before that click and not only afterwards.
        EXPECT_EQ(shell.Played("click"), c.sound ? 1 : 0) << c.steps;  // the menu's opening click
        MenuControl& menu = *MenuControl::Instance;
        EXPECT_EQ(menu.imChoiceMusic->transform.position(),
                  (c.music ? menu.btOnMusic : menu.btOffMusic)->transform().position())
            << c.steps;
        EXPECT_EQ(menu.imChoiceSound->transform.position(),
                  (c.sound ? menu.btOnSound : menu.btOffSound)->transform().position())
            << c.steps;
        // The saved keys of progress are left as they were.
        EXPECT_FALSE(shell.store().HasKey(KeySave::levelWin)) << c.steps;
    }
}

// Each moment has its own sound, and every one goes through the effect channel's switch (the key earned
// by a video: the advert tests).
TEST(SoundTest, VerdictsTheWinPurchasesAndEarnedKeysSound) {
    struct Case {
        const char* name;
        std::function<void(Shell&)> act;
        const char* clip;
    } cases[] = {
        {"right",
         [](Shell&) {
             GameControllers::Instance->EffectCheck(true, {0, 0}, true);
         },
         "right"},
        {"wrong",
         [](Shell&) {
             GameControllers::Instance->EffectCheck(false, {0, 0}, true);
         },
         "wrong"},
        {"complete",
         [](Shell& s) {
             GameControllers::Instance->EffectCheck(true, {0, 0}, true);
             s.Seconds(0.6f);
         },
         "win"},
        {"hint", [](Shell& s) { s.Run(R"([{"click": "BtnHint"}, {"wait": 0.3}])"); }, "hint"},
        {"skip", [](Shell& s) { s.Run(R"([{"click": "BtnSkip"}, {"click": "BtnConfirm"}])"); }, "skip"},
    };
    for (bool effectsOn : {true, false}) {
        for (auto& c : cases) {
            Shell shell;
            shell.Load("GamePlay");
            shell.Frames(1);
            SoundManager::Instance->ChangeIsSound(effectsOn);
            shell.engine->audio().ClearPlayed();
            c.act(shell);
            shell.Frames(1);
            EXPECT_EQ(shell.Played(c.clip), effectsOn ? 1 : 0) << c.name;
            if (!effectsOn) {
                EXPECT_TRUE(shell.played().empty()) << c.name;
            }
        }
    }
}

TEST(SoundTest, ThePlayScreensButtonsClick) {
    struct Case {
        const char* steps;
        // The total over all steps, including clicks that follow from a step without another
        // press.
        int clicks;
    } cases[] = {
        {R"([{"click": "BtnHint"}, {"wait": 0.3}])", 2},  // the purchase, then the tip 0.2 s later
        {R"([{"click": "BtnVideo"}])", 1},
        {R"([{"click": "BtnVideo"}, {"click": "BtnWatch"}])", 2},
        {R"([{"click": "BtnSkip"}, {"click": "BtnClose"}])", 2},
        {R"([{"click": "BtnRestart"}])", 1},
        {R"([{"click": "BtnHome"}])", 2},  // its own, and the menu's as it sets the language at its start
    };
    for (auto& c : cases) {
        // A new Shell for each case, since some steps leave the play scene or open a dialog that
        // would be in the way of the next one.
        Shell shell;
        shell.Load("GamePlay");
        shell.Frames(1);
        shell.engine->audio().ClearPlayed();
        shell.Run(c.steps);
        EXPECT_EQ(shell.Played("click"), c.clicks) << c.steps;
    }
}

// The finale's fanfare steps the music back while it plays and brings it back after: once, and to the
// volume it had, also when a second tune starts before the first has ended; sound off plays nothing and
// leaves the music as it was.
TEST(SoundTest, ATuneOverTheMusicStepsItBackWhileItPlays) {
    struct Case {
        const char* what;
        bool soundOn;
        float secondAt;  // seconds after the first tune a second starts, or below 0 for none
    } cases[] = {
        {"one tune", true, -1}, {"a second before the first ends", true, 1}, {"sound off", false, -1}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shell shell;
        shell.Load("Menu");
        shell.Frames(1);
        SoundManager& s = *SoundManager::Instance;
        Mixer& mixer = shell.engine->audio().mixer();
        const AudioClip* tune = shell.engine->audio().Clip("finale");
        ASSERT_NE(tune, nullptr);
        s.ChangeIsSound(c.soundOn);
        float full = mixer.musicVolume();
        shell.engine->audio().ClearPlayed();
        s.PlayOverMusic(tune);
        auto frames = [&](float seconds) { shell.Frames(static_cast<int>(seconds * 60)); };
        float ends = tune->seconds();
        if (c.secondAt >= 0) {
            frames(c.secondAt);
            s.PlayOverMusic(tune);
            ends += c.secondAt;
        }
        if (!c.soundOn) {
            EXPECT_TRUE(shell.engine->audio().played().empty());
            EXPECT_EQ(mixer.musicVolume(), full);
            continue;
        }
        EXPECT_FLOAT_EQ(mixer.musicVolume(), full * SoundManager::kDucked);
        frames(ends - (c.secondAt >= 0 ? c.secondAt : 0) - 0.1f);
        EXPECT_FLOAT_EQ(mixer.musicVolume(), full * SoundManager::kDucked) << "still playing";
        frames(0.2f);
        EXPECT_FLOAT_EQ(mixer.musicVolume(), full) << "back as it was";
        EXPECT_TRUE(shell.engine->audio().musicPlaying());
    }
}

}  // namespace
