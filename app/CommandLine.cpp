/*
 * Turns the program's arguments into a CommandLine and runs the game they ask for. RunGame answers
 * help and version at once, then settles the seed and engine options. From there control goes to
 * the random player, to the window runner or to RunHeadless. The last two get their engine from
 * one loader, which writes the command line's choices into the settings before the first scene
 * loads. Parse has to succeed first, because later code leans on its checks, such as --demo always
 * coming with a level.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "app/GameClasses.h"
#include "app/Monkey.h"
#include "app/Replay.h"
#include "core/KeySave.h"
#include "engine/ads/AdsConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/draw/FramePlanner.h"
#include "engine/store/SettingsStore.h"

const char* CommandLine::Usage() {
    return "usage: sidethink [--level N] [--lang en|tr] [--reset] [--settings FILE] [--data DIR] [--size "
           "WxH]\n"
           "                 [--fullscreen] [--fps] [--headless] [--frames N] [--screenshot FILE.png] "
           "[--demo]\n"
           "                 [--seed N] [--ads orvane|telmi] [--frame-stats FILE] [--help] [--version]\n";
}

namespace {
// Takes the text only when all of it is a number that fits T. A null end pointer test refuses
// "12a", and from_chars itself refuses an empty string, leading spaces, a plus sign, a value out
// of range, and a minus sign when T is unsigned.
template <class T>
bool Number(const char* s, T& out) {
    auto [end, ec] = std::from_chars(s, s + std::strlen(s), out);
    return ec == std::errc() && *end == '\0';
}
}  // namespace

// Reads left to right and stops at the first bad argument, so fields set before it keep their new
// values. An option given twice keeps the last value.
bool CommandLine::Parse(int argc, char** argv, CommandLine& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the value, so the loop does not read it again as an option. Whatever
        // follows is taken as it stands: "--data --fps" names a directory "--fps".
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--level") {
            int n;
            if (!value(v)) return false;
            // The comma sets the message and then returns false; the other checks below use the
            // same form.
            if (!Number(v, n) || n < 1) return error = "--level needs a level number from 1", false;
            o.level = n;
        } else if (a == "--lang") {
            if (!value(v)) return false;
            o.lang = v;
            if (o.lang != "en" && o.lang != "tr") return error = "--lang is en or tr", false;
        } else if (a == "--reset") {
            o.reset = true;
        } else if (a == "--settings") {
            if (!value(v)) return false;
            o.settings = v;
        } else if (a == "--data") {
            if (!value(v)) return false;
            o.data = v;
        } else if (a == "--size") {
            if (!value(v)) return false;
            std::string s = v;
            auto x = s.find('x');
            // For "450x800" the x is at 3, giving "450" and "800". The split is at the first x, so
            // "450x800x2" fails on its second part. The limits are tested only once both numbers
            // have been read.
            if (x == std::string::npos || !Number(s.substr(0, x).c_str(), o.width) ||
                !Number(s.substr(x + 1).c_str(), o.height) || o.width < 64 || o.height < 64 ||
                o.width > 16384 || o.height > 16384)
                return error = "--size is WxH, for example 450x800", false;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--fps") {
            o.fps = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            // The runner counts frames in an int: a larger count is refused, not cut.
            int n;
            if (!value(v)) return false;
            if (!Number(v, n) || n < 0) return error = "--frames needs a count from 0 to 2147483647", false;
            o.frames = n;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            o.screenshot = v;
        } else if (a == "--frame-stats") {
            if (!value(v)) return false;
            o.frameStats = v;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--seed") {
            unsigned long n;
            if (!value(v)) return false;
            if (!Number(v, n)) return error = "--seed needs a number", false;
            o.seed = n;
        } else if (a == "--ads") {
            if (!value(v)) return false;
            o.ads = v;
            if (o.ads != "orvane" && o.ads != "telmi") return error = "--ads is orvane or telmi", false;
        } else if (a == "--monkey") {
            if (!value(v)) return false;
            std::string n = v;
            // A trailing s chooses seconds: "30s" becomes 30 and sets monkeySeconds, while "30"
            // sets monkeySteps. A lone "s" leaves an empty string, which Number refuses.
            bool seconds = !n.empty() && n.back() == 's';
            if (seconds) n.pop_back();
            long count = 0;
            if (!Number(n.c_str(), count) || count < 1)
                return error = "--monkey needs a count of steps, or of seconds as in 30s", false;
            if (seconds)
                o.monkeySeconds = static_cast<double>(count);
            else
                o.monkeySteps = count;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    // Rules between options wait until the loop is done, so the order of the arguments does not
    // matter. They hold for --help and --version too.
    if (o.demo && !o.level) return error = "--demo needs --level N", false;
    if (o.monkey() && (!o.headless || o.demo))
        return error = "--monkey plays headless, without --demo: add --headless", false;
    if (o.headless && !o.screenshot.empty())
        return error = "--screenshot needs the window, not --headless", false;
    return true;
}

// Level 7 looks up "replays/Level_007"; the resource name has no extension, so the message adds
// it. The scene in play must already be that level's, because nothing here loads it.
bool PlayDemo(st::Engine& engine, int level, std::string& why) {
    ReplayRunner runner(engine);
    char name[64];
    std::snprintf(name, sizeof name, "replays/Level_%03d", level);
    const st::Resources::Entry* e = engine.resources().Find(name);
    if (!e) {
        why = std::string("no replay data/") + name + ".json";
        return false;
    }
    // Gives the new scene frames to set itself up before the replay starts to touch it.
    runner.Frames(2);
    // The wait for the panel begins only if the whole list ran. With no error from the runner, the
    // wait is taken to be what failed. The text is filled in on success as well, so callers must
    // go by the returned bool.
    bool ok = runner.RunFile(e->path, "solve") && runner.WaitForComplete(2.f);
    why = runner.error().empty() ? "the level-complete panel did not show" : runner.error();
    return ok;
}

bool WriteFrameStats(const std::string& path, const st::FrameTotals& t) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        st::Log::Error("cannot write " + path);
        return false;
    }
    std::fprintf(f,
                 "{\"frames\": %ld, \"drawn\": %ld, \"shown\": %ld, \"whole\": %ld, \"screens_drawn\": %.4f, "
                 "\"screens_filled\": %.4f, \"screens_filled_whole\": %.4f}\n",
                 t.frames, t.drawn, t.shown, t.whole, t.screensDrawn, t.screensFilled, t.screensFilledWhole);
    // Output is buffered, so a full disk may show only when closing flushes it; the result of
    // fclose therefore decides success.
    bool ok = std::fclose(f) == 0;
    if (!ok) st::Log::Error("cannot write " + path);
    return ok;
}

void ReportDemo(bool ok, int level, const std::string& why) {
    if (ok)
        std::printf("solved level %d\n", level);
    else
        std::printf("not solved level %d: %s\n", level, why.c_str());
    std::fflush(stdout);
}

namespace {

// Returns 0, or 1 when the demo is not solved or the frame counts cannot be written.
int RunHeadless(const CommandLine& cl, st::Engine& engine) {
    // Counting frames, each is planned as a drawable that keeps its pixels would draw it, with no GPU.
    st::DrawList list;
    st::FramePlanner planner;
    st::NullDrawBackend backend;
    st::FrameTotals totals;
    planner.bufferAge = 1;
    if (!cl.frameStats.empty())
        engine.onDraw = [&](st::Engine& e) {
            list.Build(e);
            int w = static_cast<int>(e.screenSize().x), h = static_cast<int>(e.screenSize().y);
            planner.Plan(list, w, h, backend);
            totals.Add(planner.stats(), w, h);
            // No window presents anything here, so what the planner drew is counted as shown.
            totals.shown += planner.stats().drawn;
        };
    int code = 0;
    // Parse refuses --demo without --level, so cl.level holds a value here.
    if (cl.demo) {
        std::string why;
        bool ok = PlayDemo(engine, *cl.level, why);
        ReportDemo(ok, *cl.level, why);
        code = ok ? 0 : 1;
    } else {
        ReplayRunner runner(engine);
        // 600 frames unless --frames says otherwise. Parse keeps the count within an int, so the
        // cast loses nothing.
        runner.Frames(static_cast<int>(cl.frames.value_or(600)));
    }
    // The callback refers to the locals above, while the engine belongs to the caller and outlives
    // them; it must be gone before this returns.
    engine.onDraw = nullptr;
    // The file is written even after a failed demo, since the code is looked at last.
    if (!cl.frameStats.empty() && !WriteFrameStats(cl.frameStats, totals) && code == 0) code = 1;
    return code;
}

}  // namespace

int RunGame(const CommandLine& cl, WindowRunner window) {
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("sidethink %s\n", SIDETHINK_VERSION);
        return 0;
    }
    bool headless = cl.headless;
    if (!headless && !window) {
        st::Log::Info("this build has no desktop window; running headless");
        headless = true;
    }
    // Each launch deals its own random layouts; --seed repeats one.
    uint64_t seed = cl.seed ? *cl.seed : st::Random::LaunchSeed();
    // Seeded before an engine exists, so loading the first scene already draws from this sequence.
    // The choice above tests whether a seed was given, so --seed 0 counts as one.
    st::Random::Seed(seed);
    // Logged so that a run with a seed of its own choosing can be played again.
    st::Log::Info("random seed " + std::to_string(seed));
    st::AdsConfig::networkOverride = cl.ads;
    st::EngineOptions options;
    options.dataDir = cl.data;
    // A demo leaves the player's own progress alone unless a file is named.
    options.settingsPath =
        !cl.settings.empty() ? cl.settings : (cl.demo ? "" : st::SettingsStore::DefaultPath());
    options.screenSize = {static_cast<float>(cl.width), static_cast<float>(cl.height)};
    // The random player makes its own engines, so it leaves before the loader is built. The
    // default settings path is replaced here, which keeps the monkey off the player's saved
    // progress.
    if (cl.monkey()) {
        MonkeyOptions monkey;
        monkey.engine = options;
        monkey.engine.settingsPath = cl.settings;  // empty: a file of its own
        monkey.seed = seed;
        monkey.reset = cl.reset;
        RegisterGameClasses();
        return RunMonkey(monkey, cl.monkeySteps, cl.monkeySeconds);
    }
    // With no home the progress has nowhere to last: the game says so rather than leave it wherever it
    // happened to be started.
    bool homeless = cl.settings.empty() && !cl.demo && options.settingsPath.empty();
    // Holds cl by reference, so cl must outlive every call of the loader; options and homeless are
    // copies.
    ContentLoader load = [&cl, options, homeless]() -> std::unique_ptr<st::Engine> {
        // Here rather than before: a window runner loads beside the window's opening.
        RegisterGameClasses();
        auto engine = std::make_unique<st::Engine>(options);
        st::SettingsStore& store = engine->settings();
        if (homeless)
            store.KeepForRunOnly(
                "there is no home folder (HOME and XDG_DATA_HOME are unset or not absolute)");
        // The reset comes first, or it would wipe the language and level set next. Levels are
        // stored from 0, so --level 5 stores 4. All of this precedes the scene load, so the scene
        // starts with these values in the store.
        if (cl.reset) store.DeleteAll();
        if (!cl.lang.empty()) store.SetInt(KeySave::Language, cl.lang == "en" ? 1 : 2);
        if (cl.level) store.SetInt(KeySave::levelPlay, *cl.level - 1);
        if (store.dirty()) store.Save();
        if (!engine->LoadSceneNow(cl.level ? "GamePlay" : "Menu")) return nullptr;
        return engine;
    };
    // Tests the local flag, not cl.headless, so a build without a window runner never calls a null
    // pointer.
    if (!headless) return window(cl, load);
    std::unique_ptr<st::Engine> engine = load();
    if (!engine) return 1;
    return RunHeadless(cl, *engine);
}
