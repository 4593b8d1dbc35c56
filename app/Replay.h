#pragma once
// Plays a replay: a list of scripted input steps and expectations, one fixed 1/60 s frame at a time.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

class ReplayRunner {
public:
    static constexpr float kFrame = 1.f / 60.f;
    static constexpr size_t kMaxFingers = 5;  // of one "fingers" step

    explicit ReplayRunner(st::Engine& engine) : engine_(engine) {}

    // Runs one step list ("solve" or "wrong"). False with `error()` set when a step fails.
    bool Run(const nlohmann::json& steps);
    // Loads data/replays/<name>.json and runs its list.
    bool RunFile(const std::string& path, const std::string& list);
    void Frames(int n);
    // Waits up to `seconds` for the level-complete panel.
    bool WaitForComplete(float seconds);
    bool LevelComplete() const;
    int WrongVerdicts() const;
    const std::string& error() const { return error_; }
    // The finger of "press" is down.
    bool fingerDown() const { return down_; }
    // At most this many frames in all (a negative count: no limit); a replay that runs past it fails.
    void SetFrameBudget(long frames) { frameBudget_ = frames; }
    // Targets off the screen are refused, as no finger reaches them; a mouse dragged out of the window
    // does report such points, and the random player plays that too.
    void AllowOffScreen(bool allow) { offScreen_ = allow; }

  private:
    bool Step(const nlohmann::json& step);
    bool StepOnce(const nlohmann::json& step);
    bool Fingers(const nlohmann::json& step);
    bool Target(const nlohmann::json& what, st::Vec2& screen);
    void Hold(st::Vec2 to, float seconds);
    bool Fail(const std::string& why);
    bool OverBudget() const;

    st::Engine& engine_;
    st::Vec2 finger_;
    bool down_ = false;
    std::string error_;
    long frameBudget_ = -1;
    long framesRun_ = 0;
    bool offScreen_ = false;
};
