#pragma once
// A random player for finding faults. It plays the menu and every level with random events of every kind
// a player makes (played as replay steps), goes from round to round through the menu and the level list,
// and checks after every step what must always hold. The same seed plays the same game, so a failure can
// be played again up to its step.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameRules.h"
#include "app/Replay.h"
#include "engine/core/Engine.h"

namespace st {
class LogCapture;
}
class GameControllers;

struct MonkeyOptions {
    st::EngineOptions engine;  // its settings file is the one the checks read back
    uint64_t seed = 1;
    bool reset = false;      // forget the saved progress first
    double hangSeconds = 0;  // above 0: this long without a finished frame is reported as a hang
};

class MonkeyPlayer {
  public:
    struct Figures {
        long steps = 0, frames = 0;
        double gameSeconds = 0;
        int launches = 0, rightAnswers = 0, adverts = 0, maxObjects = 0;
        long logErrors = 0;
        bool menu = false;
        std::set<int> levels;               // indices played
        std::map<std::string, long> kinds;  // steps of each kind ("tap", "fingers", "round", ...)
    };

    static constexpr int kMaxRoundSteps = 160;  // the menu or a level is played this many steps at most

    explicit MonkeyPlayer(MonkeyOptions options);
    ~MonkeyPlayer();

    // Plays `steps` more steps, or for `wallSeconds` when that is above 0. False at the first broken rule,
    // with error() naming the seed, the step and the rule.
    bool Run(long steps, double wallSeconds = 0);
    // One step (a random event, a step of a level's replay, or the start of the next round), then Check().
    bool Step();
    // The rules that hold after every step.
    bool Check();

    st::Engine& engine() { return *engine_; }
    const Figures& figures() const { return figures_; }
    const std::string& error() const { return error_; }
    // What a run covered: one line, then the steps of each kind and the first error lines of the log.
    std::string Summary() const;
    std::string Details() const;
    // A digest of every step played: runs that played the same steps have the same digest.
    uint64_t digest() const { return digest_; }
    int levelCount() const { return levelCount_; }

  private:
    using json = nlohmann::json;
    struct Spot {
        st::Vec2 lo, hi;  // on the screen
    };
    struct Scene {
        std::vector<Spot> buttons, sprites, labels;
    };

    void Launch();
    void NextRound();
    json RandomStep();
    json PointerStep(const Scene& scene);
    bool Play(const json& step, bool scripted);
    void AfterFrame();
    Scene Look() const;
    st::Vec2 Pick(const Scene& scene, int buttonsWeight = 45);
    st::Vec2 Around(st::Vec2 c, float radius);
    json At(st::Vec2 p) const;
    float Seconds();
    float FrameTime();
    bool Fail(const std::string& why);
    bool CheckSettingsFile();
    bool CheckWayOn();
    const json* Solve(int level);

    // Random numbers of the player's own (the game has its own generator, seeded from the same seed).
    int Int(int lo, int hi);  // [lo, hi]
    float Real(float lo, float hi);
    bool Chance(int percent) { return Int(1, 100) <= percent; }

    MonkeyOptions options_;
    std::mt19937_64 rng_;
    std::unique_ptr<st::Engine> engine_;
    std::unique_ptr<ReplayRunner> runner_;
    Figures figures_;
    std::string error_, frameError_;
    uint64_t digest_ = 1469598103934665603ull;
    int levelCount_ = 0;
    long round_ = 0;
    int roundSteps_ = 0;
    std::deque<json> scripted_;  // steps of a level's replay: they may fail once random steps got in
    std::deque<json> pending_;   // quick repeats
    json last_;
    std::deque<std::string> recent_;
    bool pinned_ = false;
    st::Vec2 finger_;
    std::map<int, std::optional<json>> solves_;
    GameRules rules_;
    bool corruptBefore_ = false;
    st::Ref<st::Component> card_;
    std::unique_ptr<st::LogCapture> log_;  // keeps the game's lines off the terminal, counts its errors
    std::set<std::string> logErrors_;
};

// `sidethink --headless --monkey N|Ns`: plays N steps or N seconds and prints what it found; the exit code
// is 0 when nothing broke.
int RunMonkey(const MonkeyOptions& options, long steps, double wallSeconds);
