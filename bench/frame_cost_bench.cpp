// Frame cost of the shipped game against a bare 2D program (a clear, 60 textured 64 x 64 sprites and a
// line of text), like for like: each its own process, 720 x 1280, unpaced, under Mesa's software GL (under
// an Xvfb of its own when there is no display, or SDL's offscreen driver without Xvfb or with
// SIDETHINK_BENCH_OFFSCREEN=1), both windows made the same way (EGL under X11). The programs run one after
// another, interleaved over several rounds; each figure is the median over rounds of its ratio to the bare
// program's figure of the same round. Every run starts from the same fresh settings.
//
// Changing frames, wall time per frame, against the bare program moving all its sprites every frame
// ((its run of 121 frames less its run of 1) / 120: its first frame, which builds its shaders, counts no
// more than the game's setup does). A case is a replay played twice, with and without
// the frames that change, and the difference is divided by their count:
//   change_menu_scroll  the menu dragged by a finger, every frame
//   change_drag         a peg of the peg board carried around, every frame
//   change_rabbit       the rabbit walking and jumping
//   change_panel        the complete panel's entrance, from the frame it opens
// Idle runs, the processor time of the whole run (start to exit, 120 frames) against the bare program
// that skips the frames where nothing moved (it moves every fourth): idle_cpu_menu, idle_cpu_menu_80 (80
// level buttons, a copy of the data with the menu's MaxLevel at 80), idle_cpu_level_N, and idle_cpu_panel
// (the panel's 120 frames after its entrance, less the run up to them, against the bare program's 121 less
// its first).
// Fill, from the game's own count (--frame-stats): fill_<screen> is the screens of pixels a frame of it
// writes drawn whole (every layer over a pixel writing it again: its overdraw; each drawn frame is planned
// whole beside its real plan to count it); depth_<screen> is the
// pixels written per pixel drawn over across the run, the frames drawn only where they changed too. The
// bare program's are both its clear, sprites and glyphs: 1.28. change_cpu_<case> is the changing frames'
// processor time against the bare program's, steadier than wall time on a busy machine.
//   startup: process start to the first picture shown, and exit, against the bare program's
//   memory: the highest peak resident memory of the game's runs against the bare program's
// SIDETHINK_BENCH_ROUNDS sets the rounds (default 3). SIDETHINK_BENCH_BASELINE names another build of the
// game to time in the same rounds, for a before-and-after on a busy machine: its figures come as base_*
// (its data copies from its own tree's data; fill only where it counts it).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/Spawn.h"
#include "bench/XServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kSize = "720x1280";
constexpr int kFrames = 120;
// The complete panel's entrance, in frames at 60 a second: the star lands at 0.6 s.
constexpr int kPanelEntrance = 36;

// The levels of a data folder's level list (the play scene's _ArrLevel), 1 to its length: a level drawn
// ahead of its place in the list is not one the player can reach.
std::vector<int> ListedLevels(const fs::path& data) {
    std::vector<int> levels;
    json scene = json::parse(std::ifstream(data / "scenes" / "GamePlay.json"), nullptr, false);
    if (!scene.is_object()) return levels;
    for (const auto& o : scene.value("objects", json::array()))
        for (const auto& c : o.value("components", json::array()))
            if (c.is_object() && c.contains("_ArrLevel") && c["_ArrLevel"].is_array())
                for (size_t i = 0; i < c["_ArrLevel"].size(); ++i) levels.push_back(static_cast<int>(i) + 1);
    return levels;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The data folder a build of the game reads: <tree>/data beside its <tree>/build/<preset>/sidethink.
fs::path DataOf(const std::string& binary) {
    fs::path tree = fs::path(binary).parent_path().parent_path().parent_path();
    return fs::is_directory(tree / "data") ? tree / "data" : fs::path(SIDETHINK_DATA);
}

fs::path Scratch(const std::string& name) {
    return fs::temp_directory_path() / ("sidethink_bench_" + name + "_" + std::to_string(getpid()));
}

fs::path CopyOf(const fs::path& data, const std::string& name) {
    fs::path dir = Scratch(name);
    fs::remove_all(dir);
    fs::copy(data, dir, fs::copy_options::recursive);
    return dir;
}

// A copy of `data` whose menu lists `levels` buttons, for the menu as it will be with that many levels.
std::string MenuFixture(const fs::path& data, const std::string& name, int levels) {
    fs::path dir = CopyOf(data, name);
    fs::path menu = dir / "scenes" / "Menu.json";
    json scene = json::parse(std::ifstream(menu));
    for (auto& o : scene["objects"])
        if (o.contains("components"))
            for (auto& c : o["components"])
                if (c.value("type", "") == "MenuControl") c["MaxLevel"] = levels;
    std::ofstream(menu) << scene.dump(1);
    return dir.string();
}

// A changing case: the demo of `level` plays `setup`, then, in the run that counts them, `frames` frames
// of `changing`. Each list ends in a step no runner knows, so the demo stops there, at once, without
// waiting for a panel (the run then reports the level unsolved: exit status 1).
struct Change {
    std::string name;
    int level;
    json setup, changing;
    int frames;  // of `changing`
};

std::vector<Change> Changes(const std::vector<int>& levels) {
    auto has = [&](int n) { return std::find(levels.begin(), levels.end(), n) != levels.end(); };
    std::vector<Change> c;
    // Home from level 1, the menu in, the finger down on the list; then up the screen for 2 s.
    c.push_back({"menu_scroll", 1,
                 json::parse(R"([{"click": "BtnHome"}, {"wait": 1.0}, {"press": {"screen": [360, 300]}}])"),
                 json::parse(R"([{"drag": {"screen": [360, 1000]}, "seconds": 2}])"), kFrames});
    // The peg board: a peg picked up and carried about, never let go.
    if (has(32))
        c.push_back({"drag", 32, json::parse(R"([{"wait": 1.0}, {"press": "10"}])"),
                     json::parse(R"([{"drag": [1.5, 1.0], "seconds": 1}, {"drag": [-1.5, -3.0], "seconds": 1}])"),
                     kFrames});
    // The rabbit walks, jumps and walks on.
    if (has(29))
        c.push_back({"rabbit", 29, json::parse(R"([{"wait": 1.0}])"),
                     json::parse(R"([{"press": "Btn_Next"}, {"wait": 1.2}, {"release": true}, {"press": "Btn_Jump"},
                                     {"wait": 0.1}, {"release": true}, {"press": "Btn_Next"}, {"wait": 0.7}])"),
                     kFrames});
    return c;
}

// Two copies of `data` whose replays of the cases' levels are the cases: "setup" without the changing
// frames, "full" with them.
std::map<std::string, std::string> ChangeFixtures(const fs::path& data, const std::string& name,
                                                  const std::vector<Change>& changes) {
    std::map<std::string, std::string> dirs;
    for (bool full : {false, true}) {
        fs::path dir = CopyOf(data, name + (full ? "_full" : "_setup"));
        for (const Change& c : changes) {
            json steps = c.setup;
            if (full)
                for (const json& s : c.changing) steps.push_back(s);
            steps.push_back({{"stop", true}});
            char file[64];
            std::snprintf(file, sizeof file, "Level_%03d.json", c.level);
            std::ofstream(dir / "replays" / file) << json{{"solve", steps}}.dump(1);
        }
        dirs[full ? "full" : "setup"] = dir.string();
    }
    return dirs;
}

// Whether a build counts its frames (--frame-stats): an older one would refuse the argument.
bool CountsFrames(const std::string& binary) {
    fs::path out = Scratch("help.txt");
    std::string cmd = "'" + binary + "' --help > '" + out.string() + "' 2>&1";
    bool yes = std::system(cmd.c_str()) == 0 &&
               std::string(std::istreambuf_iterator<char>(std::ifstream(out).rdbuf()), {}).find("--frame-stats") !=
                   std::string::npos;
    fs::remove(out);
    return yes;
}

struct Counted {
    bench::Run run;
    long frames = 0, whole = 0;
    double drawn = 0, filled = 0, filledWhole = 0;  // screens drawn over and filled, when counted
};

std::vector<std::string> Bare(int frames, const char* mode) {
    return {SIDETHINK_BARE_GL, std::to_string(frames), mode, kSize};
}

void FrameCostAgainstBare2D(benchmark::State& state) {
    // Under an X server of its own where there is none and Xvfb is here, as a desktop runs it;
    // SIDETHINK_BENCH_OFFSCREEN=1 keeps SDL's offscreen driver.
    xserver::XServer x;
    bool ownX = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && xserver::XServer::Available() &&
                !std::getenv("SIDETHINK_BENCH_OFFSCREEN") && x.Start();
    if (ownX) {
        setenv("DISPLAY", x.display.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
    }
    bench::UseOffscreenWithoutADisplay();
    int rounds = 3;
    if (const char* r = std::getenv("SIDETHINK_BENCH_ROUNDS")) rounds = std::max(1, std::atoi(r));
    const std::vector<int> levels = ListedLevels(SIDETHINK_DATA);
    const std::vector<Change> changes = Changes(levels);
    // The demo level that opens the complete panel: the first with a replay.
    const int panelLevel = levels.empty() ? 1 : levels.front();
    struct Build {
        std::string prefix, binary;
        bool counts = false;
        int levels = 0;
        std::string menu80;
        std::map<std::string, std::string> changes;
    };
    std::vector<Build> builds(1);
    builds[0].binary = SIDETHINK_BINARY;
    if (const char* base = std::getenv("SIDETHINK_BENCH_BASELINE"); base && *base) {
        builds.emplace_back();
        builds.back().prefix = "base_", builds.back().binary = base;
    }
    for (Build& b : builds) {
        b.counts = CountsFrames(b.binary);
        b.levels = static_cast<int>(ListedLevels(DataOf(b.binary)).size());
        b.menu80 = MenuFixture(DataOf(b.binary), b.prefix + "menu80", 80);
        b.changes = ChangeFixtures(DataOf(b.binary), b.prefix + "changes", changes);
    }
    std::map<std::string, std::vector<double>> ratios;
    // The changing frames of each case as a build that counts frames counted them (the replays play the
    // same in every build); until then, as the case says.
    std::map<std::string, int> changingFrames;
    for (const Change& c : changes) changingFrames[c.name] = c.frames;
    long bareKb = 0;
    std::map<std::string, long> gameKb;  // by build prefix
    std::string failed;
    const fs::path settings = bench::Settings(), stats = Scratch("stats.json");
    // `mayFail`: a changing case's demo stops unsolved, by design.
    auto run = [&](std::vector<std::string> args, bool counted, bool mayFail = false) {
        fs::remove(settings);
        fs::remove(stats);
        if (counted) args.insert(args.end(), {"--frame-stats", stats.string()});
        Counted c;
        c.run = bench::Spawn(args);
        if (c.run.status != 0 && !(mayFail && c.run.status == 1) && failed.empty()) failed = args[0];
        if (counted && fs::exists(stats)) {
            json s = json::parse(std::ifstream(stats), nullptr, false);
            if (s.is_object()) {
                c.frames = s.value("frames", 0L), c.whole = s.value("whole", 0L);
                c.drawn = s.value("screens_drawn", 0.0), c.filled = s.value("screens_filled", 0.0);
                c.filledWhole = s.value("screens_filled_whole", 0.0);
            }
        }
        return c;
    };
    for (auto _ : state) {
        for (int round = 0; round < rounds && failed.empty(); ++round) {
            // The frames after the first, as the game's changing and idle frames come after its first: the
            // first frame builds the shaders and first touches the drawable.
            Counted idle = run(Bare(kFrames, "idle"), false), idleOn = run(Bare(1 + kFrames, "idle"), false);
            Counted moving = run(Bare(1 + kFrames, "moving"), false), first = run(Bare(1, "moving"), false);
            Counted start = run(Bare(1, "sprites"), false);
            bareKb = std::max({bareKb, idle.run.maxRssKb, moving.run.maxRssKb});
            const double barePerFrame = std::max(1e-6, (moving.run.seconds - first.run.seconds) / kFrames);
            const double bareCpuPerFrame =
                std::max(1e-6, (moving.run.cpuSeconds - first.run.cpuSeconds) / kFrames);
            const double bareIdleCpu = std::max(1e-6, idle.run.cpuSeconds);
            const double bareIdleFramesCpu = std::max(1e-6, idleOn.run.cpuSeconds - first.run.cpuSeconds);
            // Each build goes first in every other round, so a load that rises within a round weighs on both.
            std::vector<Build> order = builds;
            if (round % 2) std::reverse(order.begin(), order.end());
            for (const Build& b : order) {
                long& peakKb = gameKb[b.prefix];
                auto game = [&](std::vector<std::string> extra, int frames, bool mayFail = false) {
                    std::vector<std::string> a = {b.binary, "--size", kSize, "--frames", std::to_string(frames),
                                                  "--settings", settings.string()};
                    a.insert(a.end(), extra.begin(), extra.end());
                    // Timed uncounted; counted once, in a run of its own: counting plans each frame twice.
                    Counted c = run(a, false, mayFail);
                    peakKb = std::max(peakKb, c.run.maxRssKb);
                    if (b.counts && round == 0) {
                        Counted k = run(a, true, mayFail);
                        c.frames = k.frames, c.whole = k.whole;
                        c.drawn = k.drawn, c.filled = k.filled, c.filledWhole = k.filledWhole;
                    }
                    return c;
                };
                // The frames of `more` that `less` has not.
                auto fill = [&](const std::string& name, const Counted& more, const Counted* less = nullptr) {
                    if (!b.counts || round != 0) return;
                    double drawn = more.drawn - (less ? less->drawn : 0), filled = more.filled - (less ? less->filled : 0);
                    double whole = static_cast<double>(more.whole - (less ? less->whole : 0));
                    double filledWhole = more.filledWhole - (less ? less->filledWhole : 0);
                    if (drawn > 0) ratios[b.prefix + "depth_" + name].push_back(filled / drawn);
                    if (whole > 0) ratios[b.prefix + "fill_" + name].push_back(filledWhole / whole);
                };
                auto idleRun = [&](const std::string& name, std::vector<std::string> extra) {
                    Counted c = game(std::move(extra), kFrames);
                    ratios[b.prefix + "idle_cpu_" + name].push_back(c.run.cpuSeconds / bareIdleCpu);
                    fill(name, c);
                };
                idleRun("menu", {});
                idleRun("menu_80", {"--data", b.menu80});
                // Each build's own levels: an older one has fewer.
                for (int n : levels)
                    if (n <= b.levels) idleRun("level_" + std::to_string(n), {"--level", std::to_string(n)});
                Counted first = game({}, 1);
                ratios[b.prefix + "startup"].push_back(first.run.seconds / std::max(1e-6, start.run.seconds));
                // The panel: the replay to it, then its entrance, then its idle frames.
                std::vector<std::string> demo = {"--level", std::to_string(panelLevel), "--demo"};
                Counted toPanel = game(demo, 1), entered = game(demo, 1 + kPanelEntrance),
                        onPanel = game(demo, 1 + kPanelEntrance + kFrames);
                ratios[b.prefix + "change_panel"].push_back((entered.run.seconds - toPanel.run.seconds) /
                                                            kPanelEntrance / barePerFrame);
                ratios[b.prefix + "change_cpu_panel"].push_back(
                    (entered.run.cpuSeconds - toPanel.run.cpuSeconds) / kPanelEntrance / bareCpuPerFrame);
                fill("panel_entrance", entered, &toPanel);
                ratios[b.prefix + "idle_cpu_panel"].push_back((onPanel.run.cpuSeconds - entered.run.cpuSeconds) /
                                                              bareIdleFramesCpu);
                fill("panel", onPanel, &entered);
                for (const Change& c : changes) {
                    std::vector<std::string> args = {"--level", std::to_string(c.level), "--demo", "--data"};
                    args.push_back(b.changes.at("setup"));
                    Counted setup = game(args, 1, true);
                    args.back() = b.changes.at("full");
                    Counted full = game(args, 1, true);
                    if (b.counts && round == 0 && full.frames > setup.frames)
                        changingFrames[c.name] = static_cast<int>(full.frames - setup.frames);
                    ratios[b.prefix + "change_" + c.name].push_back((full.run.seconds - setup.run.seconds) /
                                                                    changingFrames[c.name] / barePerFrame);
                    ratios[b.prefix + "change_cpu_" + c.name].push_back(
                        (full.run.cpuSeconds - setup.run.cpuSeconds) / changingFrames[c.name] / bareCpuPerFrame);
                    fill(c.name, full, &setup);
                }
            }
        }
    }
    for (const Build& b : builds) {
        fs::remove_all(b.menu80);
        for (const auto& [kind, dir] : b.changes) fs::remove_all(dir);
    }
    fs::remove(settings);
    if (!failed.empty()) {
        state.SkipWithError(("a program failed: " + failed).c_str());
        return;
    }
    std::map<std::string, double> figures;
    for (auto& [name, v] : ratios) figures[name] = Median(v);
    // Over every level, and over every screen of each kind.
    for (const Build& b : builds) {
        for (const char* kind : {"idle_cpu_level_", "fill_level_", "depth_level_"}) {
            std::vector<double> all;
            for (int n : levels)
                if (auto it = figures.find(b.prefix + kind + std::to_string(n)); it != figures.end())
                    all.push_back(it->second);
            if (all.empty()) continue;
            std::string k = b.prefix + std::string(kind);
            k.back() = 's';  // idle_cpu_levels_median, not idle_cpu_level_s_median
            figures[k + "_median"] = Median(all);
            figures[k + "_highest"] = *std::max_element(all.begin(), all.end());
        }
        figures[b.prefix + "memory"] =
            bareKb ? static_cast<double>(gameKb[b.prefix]) / static_cast<double>(bareKb) : 0;
    }
    for (const auto& [name, v] : figures) state.counters[name] = v;
    state.counters["bare_kb"] = static_cast<double>(bareKb);
    state.counters["under_x"] = std::getenv("DISPLAY") ? 1 : 0;
    // The table of the figures the targets name, this build beside the other.
    std::printf("\n%-28s %8s %8s\n", "figure", "now", builds.size() > 1 ? "base" : "");
    for (const auto& [name, v] : figures) {
        // Each level's own figures are counters; the table gives their median and highest.
        bool oneLevel = (name.rfind("idle_cpu_level_", 0) == 0 || name.rfind("fill_level_", 0) == 0 ||
                         name.rfind("depth_level_", 0) == 0) &&
                        name.find("levels") == std::string::npos;
        if (name.rfind("base_", 0) == 0 || oneLevel) continue;
        auto base = figures.find("base_" + name);
        if (base != figures.end())
            std::printf("%-28s %8.2f %8.2f\n", name.c_str(), v, base->second);
        else
            std::printf("%-28s %8.2f\n", name.c_str(), v);
    }
}
BENCHMARK(FrameCostAgainstBare2D)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
