#pragma once
// The first network, simulated: adverts are cards (AdCard), loads become ready after a delay, and the
// reward notice of a finished video comes from a worker thread, as the real package may deliver it.
#include <memory>
#include <string>
#include <thread>

#include "engine/ads/AdOutcome.h"
#include "engine/ads/OrvaneClient.h"

namespace st {

class Engine;

class LocalOrvane : public OrvaneClient {
  public:
    LocalOrvane(Engine& engine, float loadDelay, float interstitialSeconds, float videoSeconds);
    ~LocalOrvane() override;

    void Initialize(const std::string& appId) override;
    OrvaneRewardedVideo& RewardedVideo() override;
    std::unique_ptr<OrvaneInterstitial> CreateInterstitial(const std::string& unitId) override;

    // ---- for tests and diagnostics ----
    const std::string& appId() const { return appId_; }
    bool initialized() const { return initialized_; }
    int interstitialsShown() const { return interstitialsShown_; }
    int videosShown() const { return videosShown_; }
    AdOutcome script = AdOutcome::Play;
    // Waits for the reward notice of the last finished video to have been delivered.
    void JoinWorker();

  private:
    class Interstitial;
    class Rewarded;
    Engine& engine_;
    float loadDelay_, interstitialSeconds_, videoSeconds_;
    std::string appId_;
    bool initialized_ = false;
    int interstitialsShown_ = 0, videosShown_ = 0;
    std::unique_ptr<Rewarded> rewarded_;
};

}  // namespace st
