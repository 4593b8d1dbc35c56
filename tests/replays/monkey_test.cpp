// The random player: it covers the menu and every level, plays the same game from the same seed, and its
// rules catch a broken game with the seed and the step to play it again.
#include "app/Monkey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TestSupport.h"
#include "app/CommandLine.h"
#include "core/KeySave.h"
#include "engine/store/SettingsStore.h"
#include "shell/MenuControl.h"
#include "shell/btLevel.h"

using testing_support::TempDir;

namespace {

// The settings file lives in the caller's temporary folder, so a run starts without saved progress
// and leaves none for the next test. The folder must outlive the player, which is why the tests
// declare it first.
MonkeyOptions Options(const TempDir& dir, uint64_t seed) {
    // The game's classes are registered here, before a caller can build a player from these
    // options.
    RegisterGameClasses();
    MonkeyOptions o;
    o.engine.settingsPath = dir / "settings.json";
    o.engine.screenSize = {450, 800};
    o.seed = seed;
    return o;
}

// What a run leaves behind, held by value because the player and its folder are gone when Play
// returns.
struct Played {
    bool ok;
    std::string error, summary;
    uint64_t digest;
    MonkeyPlayer::Figures figures;
    int levels;
};

// One run at a time: the game's random numbers and singletons are the process's own.
Played Play(uint64_t seed, long steps) {
    TempDir dir;
    MonkeyPlayer m(Options(dir, seed));
    bool ok = m.Run(steps);
    return {ok, m.error(), m.Summary(), m.digest(), m.figures(), m.levelCount()};
}

TEST(MonkeyTest, ItVisitsTheMenuAndEveryLevelAndSeesRightAnswers) {
    TempDir dir;
    MonkeyPlayer m(Options(dir, 5));
    int levels = m.levelCount();
    // With no levels the loop below would not run and the comparison of counts would hold for
    // nothing.
    ASSERT_GT(levels, 0);
    // A round is the menu or one level, with its first step.
    const long bound = (levels + 1) * (MonkeyPlayer::kMaxRoundSteps + 1L);
    // The run goes in blocks of 50 steps and stops once as many levels have been visited as the
    // game has. The bound only keeps a player that misses a level from running forever; the
    // shortfall is then reported by the checks after the loop.
    while (static_cast<int>(m.figures().levels.size()) < levels && m.figures().steps < bound)
        ASSERT_TRUE(m.Run(50)) << m.error();
    EXPECT_TRUE(m.figures().menu);
    EXPECT_EQ(static_cast<int>(m.figures().levels.size()), levels) << m.Summary();
    EXPECT_GT(m.figures().rightAnswers, 0) << m.Summary();
}

TEST(MonkeyTest, TheSameSeedPlaysTheSameGame) {
    // The runs happen one after another, since each variable is fully initialized before the next
    // one starts.
    Played first = Play(5, 300), again = Play(5, 300), other = Play(6, 300);
    ASSERT_TRUE(first.ok && again.ok && other.ok) << first.error << again.error << other.error;
    EXPECT_EQ(first.digest, again.digest);
    EXPECT_EQ(first.summary, again.summary);
    // A digest that ignored the play would pass the equality above, so another seed must give
    // another digest.
    EXPECT_NE(first.digest, other.digest);
}

// Each case breaks one rule between two steps, the way a faulty game would.
TEST(MonkeyTest, EveryRuleCatchesItsFaultWithTheSeedAndTheStep) {
    // The function damages a running game through its player or through the settings file at the
    // given path, and the last field is a part of the message that the next check must give.
    struct Case {
        const char* name;
        std::function<void(MonkeyPlayer&, const std::string& settings)> breakIt;
        const char* says;
    } cases[] = {
        {"keys below 0", [](MonkeyPlayer& m, auto&) { m.engine().settings().SetInt(KeySave::KeyHelp, -1); },
         "the key count is -1"},
        {"levelWin taken back",
         [](MonkeyPlayer& m, auto&) {
             m.engine().settings().SetInt(KeySave::levelWin, 4);
             // The rule compares with the value seen at the last check, so 4 has to be checked
             // once before it drops to 3. A failed assertion in here leaves only this function,
             // not the test around it.
             ASSERT_TRUE(m.Check()) << m.error();
             m.engine().settings().SetInt(KeySave::levelWin, 3);
         },
         "levelWin went down from 4 to 3"},
        {"half a settings file",
         [](MonkeyPlayer&, const std::string& path) { std::ofstream(path) << R"({"levelWin": )"; },
         "is not a JSON object"},
        {"a value past 32 bits",
         [](MonkeyPlayer&, const std::string& path) { std::ofstream(path) << R"({"KeyHelp": 4294967296})"; },
         "holds KeyHelp: 4294967296"},
        {"a won level taken back in the file",
         [](MonkeyPlayer& m, const std::string& path) {
             std::ofstream(path) << R"({"levelWin": 2})";
             // No frame runs between the two writes, so what the check reads is exactly what was
             // written here. The drop is judged on the file's own contents and its message says
             // so.
             ASSERT_TRUE(m.Check()) << m.error();
             std::ofstream(path) << R"({"levelWin": 1})";
         },
         "the settings file's levelWin went down from 2 to 1"},
        {"no next button after a right answer",
         [](MonkeyPlayer& m, auto&) {
             st::Engine& e = m.engine();
             e.settings().SetInt(KeySave::levelPlay, 0);
             ASSERT_TRUE(e.LoadSceneNow("GamePlay"));
             e.Frame(1.f / 60);
             ASSERT_TRUE(m.Check()) << m.error();
             GameControllers::Instance->EffectCheck(true, {0, 0}, true);
             // Right after the answer the missing next button is not yet a fault, so this check
             // must still pass.
             ASSERT_TRUE(m.Check()) << m.error();
             // About two thirds of a second of play gives Btn_Next time to appear, so that hiding
             // it is what breaks the rule.
             for (int i = 0; i < 40; ++i) e.Frame(1.f / 60);
             e.Find("Btn_Next")->SetActive(false);
         },
         "no active Btn_Next"},
        {"no way home in play",
         [](MonkeyPlayer& m, auto&) {
             st::Engine& e = m.engine();
             ASSERT_TRUE(e.LoadSceneNow("GamePlay"));
             e.Frame(1.f / 60);
             e.Frame(1.f / 60);
             ASSERT_TRUE(m.Check()) << m.error();
             // The button stays visible and active as an object; being unable to press it is
             // enough to count as having no way home.
             e.Find("BtnHome")->GetComponent<st::UiButton>()->interactable = false;
         },
         "neither BtnHome nor Btn_Next is active"},
        {"no level to start in the menu",
         [](MonkeyPlayer& m, auto&) {
             st::Engine& e = m.engine();
             ASSERT_TRUE(e.LoadSceneNow("Menu"));
             for (int i = 0; i < 3; ++i) e.Frame(1.f / 60);
             ASSERT_TRUE(m.Check()) << m.error();
             // Every level button is locked, since a single unlocked one would still give the
             // player something to start.
             e.ForEachObject([](st::Object& o) {
                 if (auto* b = o.GetComponent<btLevel>()) b->isUnlock = false;
             });
         },
         "the menu has no unlocked level to start"},
    };
    for (auto& c : cases) {
        TempDir dir;
        // Each case gets its own folder and a new player with the same seed, so all of them are
        // broken from the same kind of start and no damage carries over.
        MonkeyPlayer monkey(Options(dir, 9));
        // The game must be sound for the first 30 steps, otherwise the error found later would not
        // come from the damage done here.
        ASSERT_TRUE(monkey.Run(30)) << monkey.error();
        c.breakIt(monkey, dir / "settings.json");
        EXPECT_FALSE(monkey.Check()) << c.name;
        EXPECT_NE(monkey.error().find(c.says), std::string::npos) << c.name << ": " << monkey.error();
        // Calling Check directly does not advance the step count, so the message still names step
        // 30, the last one played.
        EXPECT_NE(monkey.error().find("seed 9, step 30: "), std::string::npos)
            << c.name << ": " << monkey.error();
        // The message ends in a command that repeats the run, with the step at which it broke as
        // the count and the same seed.
        EXPECT_NE(monkey.error().find("again: sidethink --headless --monkey 30 --seed 9"), std::string::npos)
            << monkey.error();
        // The first broken rule ends the run.
        EXPECT_FALSE(monkey.Step()) << c.name;
    }
}

TEST(MonkeyTest, SettingsLostOnTheWayOutAreCaughtWhenTheGameStartsAgain) {
    TempDir dir;
    MonkeyPlayer monkey(Options(dir, 9));
    ASSERT_TRUE(monkey.Run(30)) << monkey.error();
    // A folder where the file was: the save on the way out cannot replace it.
    std::filesystem::remove(dir / "settings.json");
    // The inner folder keeps settings.json from being empty, so replacing it by a file fails where
    // an empty folder might give way.
    std::filesystem::create_directories(dir / "settings.json/x");
    // This value exists only in memory, and with saving blocked it can reach the next start in no
    // other way, so its loss is certain to show.
    monkey.engine().settings().SetInt("aKeyOfTheTest", 7);
    monkey.engine().Quit();
    // The step after Quit is the one that starts the game again and compares the settings with
    // those held before. That makes it step 31, one past the 30 already played.
    EXPECT_FALSE(monkey.Step());
    for (const char* says : {"step 31: the settings did not come back whole when the game started again:",
                             "aKeyOfTheTest was 7, now missing;"})
        EXPECT_NE(monkey.error().find(says), std::string::npos) << monkey.error();
}

// Building the player with a missing data folder must succeed; the failure is reported by Run,
// together with the error line the game itself logged, so the cause can be read from the message.
TEST(MonkeyTest, AGameThatDoesNotStartIsAFaultNotACrash) {
    TempDir dir;
    MonkeyOptions o = Options(dir, 3);
    o.engine.dataDir = dir / "no-data";
    MonkeyPlayer monkey(o);
    EXPECT_FALSE(monkey.Run(10));
    EXPECT_NE(monkey.error().find("the menu did not load"), std::string::npos) << monkey.error();
    EXPECT_NE(monkey.error().find("the game's error line: "), std::string::npos) << monkey.error();
}

// A plain number is a count of steps and a number ending in s is a time in seconds; the one not
// given stays 0. So "500" gives 500 steps and 0 seconds, "30s" gives 0 steps and 30 seconds.
TEST(MonkeyTest, TheCommandLineTakesStepsOrSeconds) {
    // A null error means the arguments must be accepted; otherwise it is a part of the expected
    // message, and the two numbers are not looked at.
    struct Case {
        std::vector<const char*> args;
        long steps;
        double seconds;
        const char* error;
    } cases[] = {
        {{"--headless", "--monkey", "500"}, 500, 0, nullptr},
        {{"--headless", "--monkey", "30s", "--seed", "4"}, 0, 30, nullptr},
        {{"--headless", "--monkey", "0"}, 0, 0, "--monkey needs a count"},
        {{"--headless", "--monkey", "s"}, 0, 0, "--monkey needs a count"},
        {{"--headless", "--monkey", "-3"}, 0, 0, "--monkey needs a count"},
        {{"--monkey", "10"}, 0, 0, "add --headless"},
        {{"--headless", "--demo", "--level", "1", "--monkey", "10"}, 0, 0, "without --demo"},
        {{"--headless", "--monkey"}, 0, 0, "--monkey needs a value"},
    };
    for (auto& c : cases) {
        // The program name takes the first place, as in main. The casts only fit the char**
        // signature: the strings are literals, so the parser must not write to them.
        std::vector<char*> argv{const_cast<char*>("sidethink")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        CommandLine cl;
        std::string error;
        bool ok = CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), cl, error);
        EXPECT_EQ(ok, c.error == nullptr) << c.args.back() << ": " << error;
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // After a refusal only the message counts, and the contents of cl are left unchecked.
            continue;
        }
        EXPECT_EQ(cl.monkeySteps, c.steps);
        EXPECT_EQ(cl.monkeySeconds, c.seconds);
    }
}

}  // namespace
