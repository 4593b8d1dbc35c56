#pragma once
// The advert controller: the one component that talks to the advert networks. Full-screen adverts at
// some level changes, rewarded videos for keys. Kept alive across scene loads once a scene carries it.
#include <any>
#include <map>
#include <memory>
#include <string>

#include "engine/ads/AdsConfig.h"
#include "engine/ads/OrvaneClient.h"
#include "engine/ads/TelmiClient.h"
#include "engine/core/Engine.h"

enum class typeADS { Orvane = 0, Telmi = 1 };

class AdsManager : public st::Component {
  public:
    static inline st::Ref<AdsManager> Instance;

    // From data/config/ads.json when the controller is made (the command line may pick the network).
    typeADS yourTypeADS = typeADS::Orvane;
    int keyBonues = 1;
    // Counts ShowFull calls over the whole run; never reset.
    static inline int numLevelShow = 1;
    static inline const std::string idADSTelmiReward = "rewardedVideo";
    static inline const std::string idADSTelmi5s = "video";

    void Awake() override;
    void Start() override;

    void ShowFull();
    void ShowRewardVideo();
    // The first network's reward notice; may arrive on another thread.
    void HandleRewardBasedVideoRewarded(const st::OrvaneRewardedVideo& sender, const st::AdReward& reward);
    bool CheckLoadRewardTELMI();
    void ShowRewardVideoTelmi();
    void ShowVIdeoADStelmi();
    void ShowInterstital();
    void ShowRewardOrvane();

    // The networks' clients (local simulations); null before set-up. Tests script them.
    st::OrvaneClient* orvane() const { return orvane_.get(); }
    st::TelmiClient* telmi() const { return telmi_.get(); }
    static void Register();

  private:
    void SettupInfor();
    void InitTelmi();
    void BonuesVideosADS();
    void Delaytime();
    void ShowTelmiAdsReward();
    void ShowTelmiAds5s();
    void HandleShowResult(st::ShowResult result);
    void RequestInterstitial();
    void Interstitial_OnAdOpening() {}
    void Interstitial_OnAdClosed() {}
    st::AdRequest CreateAdRequest();
    void ShowOrvaneInterstitial();
    void RequestRewardBasedVideo();
    void ShowInterstitialNow();

    bool IsShowORV = false;
    bool IsShowTelmi = false;
    std::string gameId;
    std::map<std::string, std::any> tempdic;
    std::unique_ptr<st::OrvaneInterstitial> interstitial;
    bool justShowOrvane = false;
    st::OrvaneRewardedVideo* rewardBasedVideo = nullptr;
    std::string appId;
    std::string adUnitId;
    std::string adUnitIdRw;

    st::Engine* engine_ = nullptr;  // for the reward notice from another thread
    st::Ref<AdsManager> self_;
    st::AdsConfig config_;
    // Last, so they go first: the first network's worker is joined while the rest is still whole.
    std::unique_ptr<st::TelmiClient> telmi_;
    std::unique_ptr<st::OrvaneClient> orvane_;
};
