// The shipped binary started as a player starts it: exit statuses, refused counts and the launch seed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/CommandLine.h"
#include "engine/core/Random.h"

using testing_support::TempDir;

namespace {

struct Outcome {
    bool exited = false;  // false: ended by a signal (a crash, a sanitizer abort)
    int code = -1;
    std::string output;  // standard output and error together
};

// Runs the binary with `args` and waits for it; `inChild` runs just before it starts (its surroundings).
Outcome Launch(const std::vector<std::string>& args, const std::function<void()>& inChild = {}) {
    int out[2];
    if (pipe(out) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        if (inChild) inChild();
        std::vector<char*> argv{const_cast<char*>(SIDETHINK_BINARY)};
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(SIDETHINK_BINARY, argv.data());
        std::_Exit(127);
    }
    close(out[1]);
    Outcome o;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) o.output.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    o.exited = WIFEXITED(status);
    o.code = o.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return o;
}

TEST(CliTest, FrameCountsBeyondAnIntAreRefusedWithTheUsage) {
    TempDir dir;
    struct Case {
        const char* frames;
        int code;
    } cases[] = {
        {"0", 0},
        {"3", 0},
        {"2147483648", 2},  // was cut to an int: no frame at all
        {"4294967297", 2},  // was cut to one frame
        {"9223372036854775808", 2},
        {"-1", 2},
        {"3x", 2},
        {"", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Outcome o = Launch({"--headless", "--frames", c.frames, "--settings", dir / "settings.json"});
        ASSERT_TRUE(o.exited) << o.output;
        EXPECT_EQ(o.code, c.code) << o.output;
        EXPECT_EQ(o.output.find("usage: sidethink") != std::string::npos, c.code == 2) << o.output;
    }
}

TEST(CliTest, EveryLaunchHasItsOwnSeedAndSeedRepeatsOne) {
    TempDir dir;
    auto seedOf = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless", "--frames", "1", "--settings", dir / "settings.json"};
        args.insert(args.end(), extra.begin(), extra.end());
        Outcome o = Launch(args);
        EXPECT_TRUE(o.exited && o.code == 0) << o.output;
        std::smatch m;
        if (!std::regex_search(o.output, m, std::regex("random seed ([0-9]+)"))) return std::string("none");
        return m[1].str();
    };
    std::string first = seedOf({}), second = seedOf({});
    EXPECT_NE(first, "none");
    EXPECT_NE(first, second);
    EXPECT_EQ(seedOf({"--seed", "42"}), "42");
    EXPECT_EQ(seedOf({"--seed", first}), first);
}

TEST(CliTest, AGivenSeedStartsTheGeneratorExactlyThere) {
    TempDir dir;
    std::string settings = dir / "settings.json";
    const char* argv[] = {"sidethink", "--headless", "--frames", "0",
                          "--seed",    "42",         "--settings", settings.c_str()};
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(CommandLine::Parse(8, const_cast<char**>(argv), cl, error)) << error;
    ASSERT_EQ(RunGame(cl), 0);
    int drawn = st::Random::Range(0, 1 << 30);
    st::Random::Seed(42);
    EXPECT_EQ(drawn, st::Random::Range(0, 1 << 30));
}

// A windowed run ends at once after its last frame, leaving the teardown to the system: what it printed
// and the code it ends with must still reach whoever started it (here through a pipe, which buffers),
// and what it saved must be in the file.
TEST(CliTest, AWindowedRunEndsWithItsCodeItsOutputAndWhatItSaved) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir dir;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        const char* says;
        const char* key;  // saved, with `value`
        int value;
    } cases[] = {
        {"a replay that solves its level", {"--level", "1", "--demo", "--frames", "2"}, 0, "solved level 1",
         "levelWin", 1},
        {"a picture that cannot be written", {"--lang", "tr", "--frames", "2", "--screenshot", dir / "missing/shot.png"},
         1, "cannot write", "Language", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string settings = dir / (std::string(c.name) + ".json");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--settings", settings});
        Outcome o = Launch(args);
        ASSERT_TRUE(o.exited) << o.output;
        EXPECT_EQ(o.code, c.code) << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
        std::ifstream saved(settings);
        ASSERT_TRUE(saved) << "nothing saved";
        nlohmann::json j = nlohmann::json::parse(saved, nullptr, false);
        ASSERT_TRUE(j.is_object()) << "the settings file is not whole";
        EXPECT_EQ(j.value(c.key, -1), c.value);
    }
}

// --frame-stats counts a run's frames: a counted windowed run shows its last frame too (its run ends at a
// picture on the screen), a headless one plans each as a window would, and a file that cannot be written
// fails the run.
TEST(CliTest, FrameStatsCountTheFramesDrawnShownAndFilled) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir dir;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        long frames, shown;  // -1: not counted
    } cases[] = {
        {"one windowed frame, shown", {"--frames", "1"}, 0, 1, 1},
        {"three windowed frames", {"--frames", "3"}, 0, 3, -1},
        {"headless frames, planned", {"--headless", "--frames", "30"}, 0, 30, -1},
        {"a file that cannot be written", {"--headless", "--frames", "2"}, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string stats = c.frames < 0 ? dir / "missing/stats.json" : dir / (std::string(c.name) + ".json");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--settings", dir / "settings.json", "--frame-stats", stats});
        Outcome o = Launch(args);
        ASSERT_TRUE(o.exited) << o.output;
        EXPECT_EQ(o.code, c.code) << o.output;
        if (c.frames < 0) continue;
        nlohmann::json j = nlohmann::json::parse(std::ifstream(stats), nullptr, false);
        ASSERT_TRUE(j.is_object()) << o.output;
        EXPECT_EQ(j.value("frames", -1L), c.frames);
        if (c.shown >= 0) {
            EXPECT_EQ(j.value("shown", -1L), c.shown);
        }
        // The first frame draws the whole screen, a clear and the menu over it: more than a screen filled.
        EXPECT_GE(j.value("drawn", 0L), 1);
        EXPECT_GE(j.value("screens_drawn", 0.0), 1.0);
        EXPECT_GT(j.value("screens_filled", 0.0), j.value("screens_drawn", 0.0));
        EXPECT_GE(j.value("whole", 0L), 1);
        EXPECT_GT(j.value("screens_filled_whole", 0.0), j.value("whole", 0.0));
        EXPECT_LE(j.value("whole", 0L), j.value("drawn", 0L));
    }
}

// With no home the game says so once and keeps the progress for the run: nothing is saved under the
// folder it was started from.
TEST(CliTest, WithNoHomeNothingIsSavedWhereTheGameWasStarted) {
    TempDir dir;
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        SCOPED_TRACE(home ? home : "(unset)");
        Outcome o = Launch({"--headless", "--frames", "3", "--lang", "tr", "--level", "2"}, [&] {
            unsetenv("XDG_DATA_HOME");
            if (home)
                setenv("HOME", home, 1);
            else
                unsetenv("HOME");
            if (chdir(dir.path.c_str()) != 0) std::_Exit(126);
        });
        ASSERT_TRUE(o.exited) << o.output;
        EXPECT_EQ(o.code, 0) << o.output;
        size_t said = o.output.find("progress is kept for this run only");
        EXPECT_NE(said, std::string::npos) << o.output;
        EXPECT_EQ(o.output.find("progress is kept for this run only", said + 1), std::string::npos)
            << o.output;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path))
            << std::filesystem::begin(std::filesystem::recursive_directory_iterator(dir.path))->path();
    }
}

TEST(CliTest, ABadArgumentExitsWithTwoAndTheUsage) {
    for (const char* bad : {"--no-such-flag", "--level", "--lang"}) {
        Outcome o = Launch({bad});
        ASSERT_TRUE(o.exited) << bad << ": " << o.output;
        EXPECT_EQ(o.code, 2) << bad;
        EXPECT_NE(o.output.find("usage: sidethink"), std::string::npos) << bad;
    }
}

}  // namespace
