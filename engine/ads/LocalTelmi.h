#pragma once
// The second network, simulated: every placement is ready a load delay after initialisation and again a
// load delay after each of its shows; a show is a card (AdCard); results come within the frame loop.
#include <map>
#include <string>

#include "engine/ads/AdOutcome.h"
#include "engine/ads/TelmiClient.h"

namespace st {

class Engine;

class LocalTelmi : public TelmiClient {
  public:
    LocalTelmi(Engine& engine, float loadDelay, float interstitialSeconds, float videoSeconds);

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement) override;
    void Show(const std::string& placement, std::function<void(ShowResult)> result) override;

    // ---- for tests and diagnostics ----
    const std::string& gameId() const { return gameId_; }
    bool initialized() const { return initialized_; }
    int shows(const std::string& placement) const;
    AdOutcome script = AdOutcome::Play;

  private:
    Engine& engine_;
    float loadDelay_, interstitialSeconds_, videoSeconds_;
    std::string gameId_;
    bool initialized_ = false;
    double initTime_ = 0;
    std::map<std::string, double> readyAt_;  // placements shown so far: when they are loaded again
    std::map<std::string, int> shows_;
};

}  // namespace st
