#pragma once
// The first advert network's client interface: exactly the calls the advert controller makes.
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/AdRequest.h"

namespace st {

class OrvaneInterstitial {
  public:
    virtual ~OrvaneInterstitial() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows it when loaded; otherwise nothing.
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    std::function<void()> OnAdOpening, OnAdClosed;
};

class OrvaneRewardedVideo {
  public:
    virtual ~OrvaneRewardedVideo() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    // Plays the loaded video; nothing when none is loaded.
    virtual void Show() = 0;
    // Raised once per video watched up to its reward; may come from another thread.
    std::function<void(const OrvaneRewardedVideo& sender, const AdReward& reward)> OnAdRewarded;
};

class OrvaneClient {
  public:
    virtual ~OrvaneClient() = default;
    virtual void Initialize(const std::string& appId) = 0;
    // The one rewarded-video object of the run.
    virtual OrvaneRewardedVideo& RewardedVideo() = 0;
    virtual std::unique_ptr<OrvaneInterstitial> CreateInterstitial(const std::string& unitId) = 0;
};

}  // namespace st
