#pragma once
#include <functional>
#include <memory>
// The game's command line.
#include <optional>
#include <string>

struct CommandLine {
    std::optional<int> level;  // 1-based, as the player sees it
    std::string lang;          // "en" or "tr"
    bool reset = false;
    std::string settings, data;
    int width = 450, height = 800;
    bool fullscreen = false, fps = false, headless = false, demo = false, help = false, version = false;
    std::optional<long> frames;
    std::string screenshot;
    std::string frameStats;  // a file for the run's frame counts and the screens they filled
    std::optional<unsigned long> seed;
    std::string ads;
    // --monkey N plays N random steps, --monkey Ns plays for N seconds.
    long monkeySteps = 0;
    double monkeySeconds = 0;
    bool monkey() const { return monkeySteps > 0 || monkeySeconds > 0; }

    // False with `error` set for a bad argument.
    static bool Parse(int argc, char** argv, CommandLine& out, std::string& error);
    static const char* Usage();
};

namespace st {
class Engine;
struct FrameTotals;
}  // namespace st

// Registers the game's classes, makes the engine and loads its first scene; null (having said why) when
// the scene does not load. It touches nothing of the platform, so a window runner may call it on a thread
// of its own.
using ContentLoader = std::function<std::unique_ptr<st::Engine>()>;
// Runs the windowed game on the engine `load` gives; returns the exit code.
using WindowRunner = int (*)(const CommandLine& cl, const ContentLoader& load);

// Runs the game as the command line asks; returns the exit code. Without a window runner (a build with
// no desktop platform) a windowed run falls back to headless.
int RunGame(const CommandLine& cl, WindowRunner window = nullptr);

// Plays level N's replay from data/replays/ ("solve" list, then waits for the level-complete panel).
// False with `why` set when it did not solve the level.
bool PlayDemo(st::Engine& engine, int level, std::string& why);
// Writes a run's frame counts as JSON: frames, drawn, shown, whole, screens_drawn, screens_filled and
// screens_filled_whole (in all). False with a log line when the file cannot be written.
bool WriteFrameStats(const std::string& path, const st::FrameTotals& totals);
// Prints "solved level N" or "not solved level N: <why>".
void ReportDemo(bool ok, int level, const std::string& why);
