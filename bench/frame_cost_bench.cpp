// Frame cost of the shipped game against a bare 2D program (a clear, 60 textured 64 x 64 sprites and a
// line of text), each its own process, 720 x 1280, 120 unpaced frames from start to exit, under Mesa's
// software GL (under an Xvfb of its own when there is no display, or SDL's offscreen driver without
// Xvfb or with SIDETHINK_BENCH_OFFSCREEN=1). The programs run one after another,
// interleaved over several rounds; each figure is the median over rounds of the ratio to the bare
// program's time in the same round. Counters:
//   menu, level_N (the play screen of level N): whole runs, start to exit
//   menu_80: the menu with 80 level buttons (a copy of the build's data with the menu's MaxLevel at 80)
//   menu_frames, menu_80_frames: the same less the run to the first frame, against the bare program's
//   complete: the level-complete panel, per frame (the replay that opens it timed out of the figure)
//   startup: process start to the first presented frame and exit, against the bare program's
//   memory: the highest peak resident memory of the game's runs against the bare program's
// SIDETHINK_BENCH_ROUNDS sets the rounds (default 3). SIDETHINK_BENCH_BASELINE names another build of the
// game to time in the same rounds, for a before-and-after on a busy machine: its figures come as base_*
// (its menu_80 from a copy of its own tree's data).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/Spawn.h"
#include "bench/XServer.h"

namespace {

constexpr const char* kSize = "720x1280";

std::vector<int> BuiltLevels() {
    std::vector<int> levels;
    for (auto& f : std::filesystem::directory_iterator(SIDETHINK_DATA "/levels")) {
        std::string name = f.path().filename().string();
        int n = 0;
        if (std::sscanf(name.c_str(), "Level_%d.json", &n) == 1 && n > 0) levels.push_back(n);
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::vector<std::string> Game(const std::string& binary, std::vector<std::string> extra, int frames) {
    std::vector<std::string> a = {binary, "--size", kSize, "--frames", std::to_string(frames),
                                  "--settings", bench::Settings()};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

// The data folder a build of the game reads: <tree>/data beside its <tree>/build/<preset>/sidethink.
std::filesystem::path DataOf(const std::string& binary) {
    std::filesystem::path tree = std::filesystem::path(binary).parent_path().parent_path().parent_path();
    return std::filesystem::is_directory(tree / "data") ? tree / "data" : std::filesystem::path(SIDETHINK_DATA);
}

// A copy of `data` whose menu lists `levels` buttons, for the menu as it will be with that many levels.
std::string MenuFixture(const std::filesystem::path& data, const std::string& name, int levels) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("sidethink_bench_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(data, dir, fs::copy_options::recursive);
    fs::path menu = dir / "scenes" / "Menu.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(menu));
    for (auto& o : scene["objects"])
        if (o.contains("components"))
            for (auto& c : o["components"])
                if (c.value("type", "") == "MenuControl") c["MaxLevel"] = levels;
    std::ofstream(menu) << scene.dump(1);
    return dir.string();
}

std::vector<std::string> Bare(int frames) {
    return {SIDETHINK_BARE_GL, std::to_string(frames), "sprites", kSize};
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
    const std::vector<int> levels = BuiltLevels();
    // The demo level that opens the complete panel: the first with a replay.
    const int panelLevel = levels.empty() ? 1 : levels.front();
    std::map<std::string, std::vector<double>> ratios;
    std::vector<std::pair<std::string, std::string>> builds = {{"", SIDETHINK_BINARY}};
    if (const char* base = std::getenv("SIDETHINK_BENCH_BASELINE"); base && *base) builds.push_back({"base_", base});
    std::map<std::string, std::string> menu80;
    for (const auto& [prefix, binary] : builds) menu80[prefix] = MenuFixture(DataOf(binary), prefix + "menu80", 80);
    long bareKb = 0;
    std::map<std::string, long> gameKb;  // by build prefix
    bool failed = false;
    auto run = [&](std::vector<std::string> args) {
        bench::Run r = bench::Spawn(std::move(args));
        if (r.status != 0) failed = true;
        return r;
    };
    for (auto _ : state) {
        for (int round = 0; round < rounds && !failed; ++round) {
            bench::Run bare = run(Bare(120));
            bench::Run bareStart = run(Bare(1));
            bench::Run bareNone = run(Bare(0));
            bareKb = std::max(bareKb, bare.maxRssKb);
            // Each build goes first in every other round, so a load that rises within a round weighs on both.
            std::vector<std::pair<std::string, std::string>> order = builds;
            if (round % 2) std::reverse(order.begin(), order.end());
            for (const auto& [prefix, binary] : order) {
                long& peakKb = gameKb[prefix];
                auto whole = [&](const std::string& name, bench::Run g) {
                    ratios[prefix + name].push_back(g.seconds / bare.seconds);
                    peakKb = std::max(peakKb, g.maxRssKb);
                };
                bench::Run menu = run(Game(binary, {}, 120));
                whole("menu", menu);
                bench::Run menu80Run = run(Game(binary, {"--data", menu80[prefix]}, 120));
                whole("menu_80", menu80Run);
                bench::Run start = run(Game(binary, {}, 1));
                ratios[prefix + "startup"].push_back(start.seconds / bareStart.seconds);
                // The frames alone, start-up taken out of both sides.
                double bareFrames = std::max(1e-6, bare.seconds - bareStart.seconds);
                ratios[prefix + "menu_frames"].push_back((menu.seconds - start.seconds) / bareFrames);
                ratios[prefix + "menu_80_frames"].push_back((menu80Run.seconds - start.seconds) / bareFrames);
                for (int n : levels)
                    whole("level_" + std::to_string(n), run(Game(binary, {"--level", std::to_string(n)}, 120)));
                // The panel's 120 frames: a replay to the panel plus 120 frames, less the replay alone.
                std::vector<std::string> demo = {"--level", std::to_string(panelLevel), "--demo"};
                bench::Run toPanel = run(Game(binary, demo, 1)), onPanel = run(Game(binary, demo, 121));
                peakKb = std::max(peakKb, onPanel.maxRssKb);
                double barePerFrames = std::max(1e-6, bare.seconds - bareNone.seconds);
                ratios[prefix + "complete"].push_back((onPanel.seconds - toPanel.seconds) / barePerFrames);
            }
        }
    }
    for (const auto& [prefix, dir] : menu80) std::filesystem::remove_all(dir);
    if (failed) {
        state.SkipWithError("a program failed");
        return;
    }
    for (auto& [name, v] : ratios) state.counters[name] = Median(v);
    for (const auto& [prefix, kb] : gameKb)
        state.counters[prefix + "memory"] = bareKb ? static_cast<double>(kb) / static_cast<double>(bareKb) : 0;
    state.counters["bare_kb"] = static_cast<double>(bareKb);
    state.counters["under_x"] = std::getenv("DISPLAY") ? 1 : 0;
}
BENCHMARK(FrameCostAgainstBare2D)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
