#pragma once
// What must hold at every moment of play, whoever plays: the keys never below 0, a won level never taken
// back, the saved settings readable as 32-bit integers, and a way on always there (Next after a right
// answer, home in play, a level to start in the menu). The random player checks them after every step,
// on the desktop and in the browser. Each check returns the rule it found broken, empty when all hold.
#include <optional>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

class GameControllers;

class GameRules {
  public:
    // levelWin as first seen: from here it may only grow.
    void Start(int levelWin) { maxWin_ = maxSavedWin_ = levelWin; }
    // The store's values (after every frame).
    std::string Store(st::Engine& e);
    // The saved text read back (nullopt: nothing saved yet), named in a broken rule as the `kind`
    // ("settings file") and its `name`.
    std::string Saved(const std::optional<std::string>& text, const std::string& kind,
                      const std::string& name);
    // The way on from the screen that is up.
    std::string WayOn(st::Engine& e);

    int maxWin() const { return maxWin_; }
    // What WayOn has seen so far.
    int rightAnswers() const { return rightAnswers_; }
    const std::set<int>& levels() const { return levels_; }
    bool menu() const { return menu_; }

  private:
    int maxWin_ = 0, maxSavedWin_ = 0;
    st::Ref<GameControllers> controller_;
    std::optional<double> rightAt_;
    int rightAnswers_ = 0;
    std::set<int> levels_;
    bool menu_ = false;
};
