#pragma once
// The local networks' advert: a full-screen card over everything, with a countdown and a close control.
// It survives scene loads (an interstitial is shown as the next level loads). Watched to the end it
// reports finished; closed before that, not finished.
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace st {

class UiText;

class AdCard : public Component {
  public:
    // Builds and shows a card; `done` runs once, with true when the countdown ran out.
    static AdCard* Show(Engine& engine, const std::string& title, float seconds,
                        std::function<void(bool)> done);
    // The card on screen, if any.
    static AdCard* Current();

    float remaining() const { return remaining_; }
    void Close();  // the close control
    void Update() override;

  private:
    void Finish(bool finished);
    float remaining_ = 0;
    bool done_ = false;
    std::function<void(bool)> onDone_;
    Ref<UiText> countdown_;
};

}  // namespace st
